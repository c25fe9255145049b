#pragma once
// Reading PDF files the tests wrote, through poppler's command-line tools.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace outputtest {

// Standard output of a tool; fails the test when it does not run.
inline QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString PdfText(const QString& file) {
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

// A line of pdfinfo's output ("Pages", "Page size", ...), without its name.
inline QString PdfInfo(const QString& file, const QString& key) {
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {file}).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':'))) return line.mid(key.size() + 1).trimmed();
    return {};
}

} // namespace outputtest
