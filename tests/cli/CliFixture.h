#pragma once
// Runs the built strovia-cli in the test's home folder, beside the window started in the
// same home, so that the tool's files can be held against the window's.
#include "tests/support/MainWindowFixture.h"

#include <QByteArray>
#include <QStringList>

struct TCliRun {
    int Code = -1;
    QByteArray Out, Err;
};

class CliTest : public MainWindowTest {
protected:
    // The tool with these arguments; German locale, the test's home, nothing else inherited.
    TCliRun Cli(const QStringList& args) const;
    // The same with these variables ("NAME=value") set or replaced, e.g. LC_ALL or XDG_*.
    TCliRun CliWithEnv(const QStringList& args, const QStringList& vars) const;
    // The same with input on its standard input.
    TCliRun CliWithInput(const QStringList& args, const QByteArray& input) const;
    // The same under a read-only view of folder (a private mount namespace, so that root is
    // refused as well); Code -1 when the system allows no such namespace.
    TCliRun CliWithReadOnly(const QString& folder, const QStringList& args) const;

    QString MonthPath(const QString& name) const { return DataFolder() + QLatin1Char('/') + name; }
    QByteArray MonthBytes(const QString& name) const { return testutil::ReadFile(MonthPath(name)); }
    // A text file in the home folder.
    QString TextFile(const QString& name, const QByteArray& text) const;
};
