#pragma once
// A fresh home folder per test, month files to order, and the main window started as the
// program would start it.
#include "app/SzMain.h"
#include "store/Records.h"
#include "tests/support/MonthData.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class MainWindowTest : public SeamTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One level below the temporary folder, so that even the folder above home is the test's own.
    QString Home() const { return FHome->path() + QStringLiteral("/home"); }
    QString IniPath() const { return Home() + QStringLiteral("/.config/Tarnwick/strovia.ini"); }
    QString DataFolder() const { return Home() + QStringLiteral("/Documents/Strovia"); }
    void WriteIni(const QString& text);
    QString ReadIni() const;

    // The month file of these readings, named name, in the data folder.
    void WriteMonth(const QString& name, const std::vector<TZData>& records);

    // Starts the main window with these command-line arguments (not shown).
    TfrmMain& Start(const QStringList& args = {});
    // Shows it and lets it activate, as after start-up.
    TfrmMain& StartShown(const QStringList& args = {});
    // Shown and active with this sensor and a range starting and ending at from (as saved).
    TfrmMain& StartIn(const char* from, int sensor);
    // Ends it: writes the settings.
    void Stop();

    std::unique_ptr<TfrmMain> W;

private:
    std::unique_ptr<QTemporaryDir> FHome;
    QByteArray FOldHome;
};

// The window tests build their months with the shared builder.
using testdata::MonthFile;
using testdata::Reading;
