// The settings file shared by the window and the tool: the same file and data folder from the
// same environment, and values that survive a change of locale between the two.
#include "CliFixture.h"

#include "logic/ProgramSettings.h"
#include "store/MonthStore.h"

#include <QApplication>
#include <QDir>

namespace {

class CliSettingsTest : public CliTest {
protected:
    void TearDown() override {
        CliTest::TearDown();
        qunsetenv("XDG_CONFIG_HOME");
        SetFormatSettings(GermanFormatSettings());
    }
    // March 2024 of sensor 3 in folder: four readings of 1 kWh in 15 minutes (4 kW each).
    void MarchIn(const QString& folder) {
        const TDateTime d = EncodeDateTime(2024, 3, 5, 10, 0);
        std::vector<TZData> r;
        for (int i = 0; i < 4; ++i) r.push_back(Reading(d + i * 15 * OneMinute, 3, 1.0f, 4.0f));
        QDir().mkpath(folder);
        testutil::WriteFile(folder + QStringLiteral("/EM03-202403.dat"), MonthFile(r));
    }
    TCliRun Export(const QStringList& vars) const {
        return CliWithEnv({QStringLiteral("export"), QStringLiteral("--sensor=3"),
                           QStringLiteral("--month=2024-03")},
                          vars);
    }
};

// The window starts, names its settings file and data folder, and writes ";" as the export's
// separator at exit; the tool, started with the same HOME and XDG_*, exports with ";" (the same
// file) the readings of that folder (the same folder).
TEST_F(CliSettingsTest, TheWindowAndTheToolResolveTheSameFileAndFolder) {
    const QString documents = Home() + QStringLiteral("/Documents");
    const struct {
        const char* what;
        QString configHome; // empty: XDG_CONFIG_HOME unset
        QString storedPath; // empty: none stored
        QString settings, data;
    } cases[] = {
        {"plain home", QString(), QString(), IniPath(), DataFolder()},
        {"XDG folders", Home() + QStringLiteral("/cfg"), QString(),
         Home() + QStringLiteral("/cfg/Tarnwick/strovia.ini"),
         Home() + QStringLiteral("/Dokumente/Strovia")},
        {"unreachable folder", QString(), documents + QStringLiteral("/Platte/Strovia"), IniPath(),
         documents},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList vars;
        if (c.configHome.isEmpty()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", c.configHome.toUtf8());
            vars << QStringLiteral("XDG_CONFIG_HOME=") + c.configHome;
            QDir().mkpath(c.configHome);
            testutil::WriteFile(c.configHome + QStringLiteral("/user-dirs.dirs"),
                                "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
        }
        if (!c.storedPath.isEmpty()) {
            QDir().mkpath(documents);
            testutil::WriteFile(documents + QStringLiteral("/Platte"), "kein Ordner");
            WriteIni(QStringLiteral("[Config]\nPath=%1\n").arg(c.storedPath));
            ModalSeam::PushResult(QDialog::Accepted); // the note that it cannot be reached
        }
        TfrmMain& w = Start();
        EXPECT_EQ(w.IniName, c.settings);
        EXPECT_EQ(w.Doc->DataPath(), c.data);
        w.Sep = QLatin1Char(';');
        Stop();
        MarchIn(c.data);

        const TCliRun run = Export(vars);
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.startsWith("\"Zeit\";\"Adresse\";")) << run.Out.toStdString();
        EXPECT_TRUE(run.Out.contains("\"2024-03-05 10:45\";\"3\";\"1,000\";\"4,00\";\r\n"))
            << run.Out.toStdString();
        if (!c.storedPath.isEmpty()) {
            EXPECT_TRUE(run.Err.contains(QStringLiteral("Das Datenverzeichnis %1 ist nicht "
                                                        "erreichbar; stattdessen wird %2 verwendet")
                                             .arg(c.storedPath, documents)
                                             .toUtf8()))
                << run.Err.toStdString();
            // The stored folder stays the user's.
            EXPECT_EQ(TProgramSettings::Load(c.settings).Config.Path, c.storedPath);
            QFile::remove(documents + QStringLiteral("/Platte"));
        }
        QFile::remove(c.settings);
    }
}

// The check's limit written in the German form is read by the tool under the C locale, and
// the other way round; the readings of 4 kW are spikes above 0.5 kW and not above 50.
TEST_F(CliSettingsTest, TheToolReadsTheSettingsOfTheOtherLocale) {
    MarchIn(DataFolder());
    const struct {
        const char* limit;
        const char* locale;
        bool spikes;
    } cases[] = {{"0,5", "C.UTF-8", true},
                 {"0.5", "de_DE.UTF-8", true},
                 {"0,5", "de_DE.UTF-8", true},
                 {"50", "C.UTF-8", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + " " + c.locale);
        WriteIni(QStringLiteral("[Check]\nMaxPower=%1\n").arg(QLatin1String(c.limit)));
        const TCliRun run = CliWithEnv({QStringLiteral("check"), QStringLiteral("--json")},
                                       {QStringLiteral("LC_ALL=") + QLatin1String(c.locale)});
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out.contains("\"kind\":\"spike\""), c.spikes) << run.Out.toStdString();
    }
}

// A German file read by the window under the C locale keeps its scale and time range, is
// written back in the C forms, and reads back the same under German again: nothing is lost.
TEST_F(CliSettingsTest, TheWindowKeepsItsSettingsAcrossAChangeOfLocale) {
    WriteIni(QStringLiteral("[Config]\nRange=2,5\nGRange=150,0\n"
                            "From=05.03.2024 10:17:00\nTo=06.03.2024 11:00:00\n"));
    const TFormatSettings c = FormatSettingsFromLocale(QLocale::c());
    const TFormatSettings de = GermanFormatSettings();
    for (const TFormatSettings* fs : {&c, &de}) {
        SetFormatSettings(*fs);
        TfrmMain& w = Start();
        EXPECT_DOUBLE_EQ(w.SRg, 2.5);
        EXPECT_DOUBLE_EQ(w.GRg, 150);
        EXPECT_NEAR(w.Doc->ADt(), EncodeDateTime(2024, 3, 5, 10, 17), OneSecond / 2);
        EXPECT_NEAR(w.Doc->EDt(), EncodeDateTime(2024, 3, 6, 11, 0), OneSecond / 2);
        Stop();
        if (fs == &c) {
            EXPECT_TRUE(ReadIni().contains(QStringLiteral("\nRange=2.5\n")));
            EXPECT_TRUE(ReadIni().contains(QStringLiteral("\nFrom=5 Mar 2024 10:17:00\n")))
                << ReadIni().toStdString();
        }
    }
    EXPECT_TRUE(ReadIni().contains(QStringLiteral("\nRange=2,5\n")));
    EXPECT_TRUE(ReadIni().contains(QStringLiteral("\nFrom=05.03.2024 10:17:00\n")));
}

} // namespace
