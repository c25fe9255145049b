// The demonstration session: its readings, the data check's findings in them, and the window
// started on them without touching the user's settings file or data folder.
#include "check/core/FolderCheck.h"
#include "logic/DemoData.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSpinBox>
#include <map>

namespace {

class DemoSessionTest : public MainWindowTest {
protected:
    QString DemoFolder() const { return Home() + QStringLiteral("/../demo"); }
    // Every file below folder with its bytes.
    static std::map<QString, QByteArray> Snapshot(const QString& folder) {
        std::map<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            files[f] = testutil::ReadFile(f);
        }
        return files;
    }
};

// A year up to the moment of the start, quarter hours, the same readings for the same end; the
// gap and the spike are what the check finds, and the meters of gas and water never go back.
TEST_F(DemoSessionTest, AYearOfThreeSensorsWithAGapAndASpike) {
    const TDateTime end = EncodeDateTime(2026, 12, 21, 18, 52);
    ASSERT_TRUE(MakeDemoFolder(DemoFolder(), end).ok());
    const QString data = DemoPlaces(DemoFolder()).DataFolder;
    const auto files = ListMonthFiles(data);
    ASSERT_TRUE(files.ok());
    EXPECT_EQ(files->size(), 3u * 13u); // December 2025 to December 2026
    for (const int sensor : DemoSensors) {
        const TZArray r = DemoReadings(sensor, end);
        EXPECT_EQ(r.size(), 365u * 96u + 1u - 24u) << sensor; // six hours missing
        EXPECT_NEAR(r.back().Zeit, EncodeDateTime(2026, 12, 21, 18, 45), 1e-6);
        EXPECT_EQ(DemoReadings(sensor, end).back().E, r.back().E);
        double sum = 0;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].Nr, sensor);
            EXPECT_EQ(r[i].Iv, 15);
            EXPECT_GE(r[i].E, 0.0f);
            if (sensor != 1 && i > 0) {
                EXPECT_GE(r[i].P, r[i - 1].P);
            }
            sum += r[i].E;
        }
        // A household's year: some 3000 kWh, some 1500 m³ of gas, some 100 m³ of water.
        const std::pair<double, double> plausible = sensor == 1   ? std::pair{1500.0, 6000.0}
                                                    : sensor == 9 ? std::pair{500.0, 4000.0}
                                                                  : std::pair{40.0, 250.0};
        EXPECT_GT(sum, plausible.first) << sensor;
        EXPECT_LT(sum, plausible.second) << sensor;
    }
    const auto checked = CheckFolder(data, {}, TCheckLimits{});
    ASSERT_TRUE(checked.ok());
    std::map<int, std::map<TFindingKind, int>> found;
    for (const TFileCheck& f : checked.value()) {
        EXPECT_TRUE(f.Error.isEmpty());
        for (const TFinding& finding : f.Check.Findings)
            if (finding.Kind != fkDst) ++found[f.File.Sensor][finding.Kind];
    }
    EXPECT_EQ(found[1], (std::map<TFindingKind, int>{{fkGap, 1}, {fkSpike, 1}}));
    EXPECT_EQ(found[9], (std::map<TFindingKind, int>{{fkGap, 1}}));
    EXPECT_EQ(found[17], (std::map<TFindingKind, int>{{fkGap, 1}}));
}

// The window on the demonstration's places shows its readings and says so in the title; the
// user's settings file and month files stay as they were, byte for byte, and the settings of
// the session go to its own file.
TEST_F(DemoSessionTest, TheWindowShowsTheReadingsAndLeavesTheUsersFilesAlone) {
    WriteIni(QStringLiteral("[Config]\nSensor=5\nFrom=01.03.2024 00:00:00\n"));
    WriteMonth(QStringLiteral("EM05-202403.dat"), {Reading(EncodeDateTime(2024, 3, 5, 10, 15), 5)});
    const auto before = Snapshot(Home());
    ASSERT_TRUE(MakeDemoFolder(DemoFolder()).ok());
    const TDemoPlaces places = DemoPlaces(DemoFolder());
    TStartInfo start;
    start.ProgramFile = QStringLiteral("/opt/strovia/strovia");
    start.SettingsFile = places.SettingsFile;
    start.DataFolder = places.DataFolder;
    start.TitleNote = DemoTitleNote();
    W = std::make_unique<TfrmMain>(start);
    W->show();
    W->FormActivate();
    QApplication::processEvents();
    EXPECT_EQ(W->Sensor(), 1);
    EXPECT_EQ(W->Doc->DataPath(), places.DataFolder);
    EXPECT_GT(W->Doc->MLen(), 0);
    EXPECT_TRUE(W->Doc->DataName().startsWith(places.DataFolder));
    EXPECT_TRUE(W->windowTitle().endsWith(QStringLiteral(" – Demonstrationsdaten")))
        << W->windowTitle().toStdString();
    W->edtSensor->setValue(9);
    QApplication::processEvents();
    Stop();
    EXPECT_EQ(Snapshot(Home()), before);
    EXPECT_TRUE(testutil::ReadFile(places.SettingsFile).contains("Sensor=9"));
}

} // namespace
