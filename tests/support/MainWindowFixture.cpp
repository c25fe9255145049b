// A fresh home folder per test and the main window started as the program starts it.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestRun.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstring>

// Each test gets its own home folder, and W holds the window that the start methods build and Stop
// destroys. Home is redirected before the base fixture sets up. Settings have to be on disk before
// the window is built, which is why StartIn writes them first.
void MainWindowTest::SetUp() {
    FOldHome = qgetenv("HOME");
    FHome = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(FHome->isValid());
    ASSERT_TRUE(QDir().mkpath(Home()));
    testutil::PointHomeAt(Home());
    SeamTest::SetUp();
}

void MainWindowTest::TearDown() {
    // The window goes while home still points at the temporary folder, so the settings it writes
    // land there. The old home comes back before the folder is deleted.
    if (W) Stop();
    SeamTest::TearDown();
    testutil::PointHomeAt(QString::fromUtf8(FOldHome));
    FHome.reset();
}

void MainWindowTest::WriteIni(const QString& text) {
    QDir().mkpath(QFileInfo(IniPath()).absolutePath());
    testutil::WriteFile(IniPath(), text.toUtf8());
}

QString MainWindowTest::ReadIni() const {
    return QString::fromUtf8(testutil::ReadFile(IniPath()));
}

void MainWindowTest::WriteMonth(const QString& name, const std::vector<TZData>& records) {
    QDir().mkpath(DataFolder());
    testutil::WriteFile(DataFolder() + QLatin1Char('/') + name, MonthFile(records));
}

TfrmMain& MainWindowTest::Start(const QStringList& args) {
    TStartInfo start;
    start.ProgramFile = QStringLiteral("/opt/strovia/strovia");
    start.Arguments = args;
    // The new window is built before the old one in W is destroyed, so starting twice without Stop
    // has both alive for a moment.
    W = std::make_unique<TfrmMain>(start);
    return *W;
}

TfrmMain& MainWindowTest::StartShown(const QStringList& args) {
    Start(args);
    W->show();
    W->FormActivate();
    QApplication::processEvents();
    return *W;
}

TfrmMain& MainWindowTest::StartIn(const char* from, int sensor) {
    // The second arg call fills both places marked %2, so From and To get the same text.
    WriteIni(QStringLiteral("[Config]\nSensor=%1\nFrom=%2\nTo=%2\n")
                 .arg(sensor)
                 .arg(QLatin1String(from)));
    TfrmMain& w = StartShown();
    QApplication::setActiveWindow(&w);
    return w;
}

void MainWindowTest::Stop() {
    W.reset();
}
