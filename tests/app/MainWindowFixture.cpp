/*
 * Runs a real main window on a temporary home folder, so that the settings and month files of a
 * test stay apart from the user's. SetUp redirects HOME and arms the dialog seam; a test then
 * writes its files, starts the window held in W and can read the settings back after Stop.
 * TearDown ends a window still running, checks for unexpected dialogs and restores HOME.
 */
#include "tests/app/MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstring>

void MainWindowTest::SetUp() {
    FOldHome = qgetenv("HOME");
    FHome = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(FHome->isValid());
    ASSERT_TRUE(QDir().mkpath(Home()));
    qputenv("HOME", Home().toUtf8());
    ModalSeam::Reset();
    ModalSeam::Arm();
}

void MainWindowTest::TearDown() {
    // The window must go while HOME still names the temporary folder and that folder exists,
    // because settings are written when a session ends.
    if (W) Stop();
    EXPECT_EQ(ModalSeam::Unexpected(), 0) << ModalSeam::Log().join(QLatin1Char('\n')).toStdString();
    ModalSeam::Reset();
    qputenv("HOME", FOldHome);
    FHome.reset();
}

void MainWindowTest::WriteIni(const QString& text) {
    QDir().mkpath(QFileInfo(IniPath()).absolutePath());
    testutil::WriteFile(IniPath(), text.toUtf8());
}

QString MainWindowTest::ReadIni() const {
    return QString::fromUtf8(testutil::ReadFile(IniPath()));
}

QByteArray MainWindowTest::MonthFile(const std::vector<TZData>& records) {
    // The signature takes 16 bytes; the records follow as they lie in memory. An empty list gives
    // the signature alone.
    QByteArray bytes("EM1000 DATA FILE");
    for (const TZData& r : records) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    return bytes;
}

void MainWindowTest::WriteMonth(const QString& name, const std::vector<TZData>& records) {
    QDir().mkpath(DataFolder());
    testutil::WriteFile(DataFolder() + QLatin1Char('/') + name, MonthFile(records));
}

TfrmMain& MainWindowTest::Start(const QStringList& args) {
    TStartInfo start;
    start.ProgramFile = QStringLiteral("/opt/strovia/strovia");
    start.Arguments = args;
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
    // %2 stands twice, so From and To get the same moment.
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

TZData Reading(TDateTime when, int sensor, float e, float p, int iv) {
    TZData r;
    r.Zeit = when;
    r.Nr = uint16_t(sensor);
    r.Iv = uint16_t(iv);
    r.E = e;
    r.P = p;
    return r;
}
