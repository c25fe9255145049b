// The numbers and dates the tool prints take one form per locale: that of the locale's format
// settings (C, German, US English), whatever command prints them.
#include "tests/cli/CliFixture.h"
#include "tests/support/MonthData.h"

#include <QDir>

namespace {

// Runs four commands under three locales against one small month file and compares the printed
// text with literal forms. SetUp writes the readings, the power limit and the tariff once per
// test; the commands then run on that same data, so differences in the expected text come from the
// locale alone. Each output must contain its own command's forms and none of the forms listed as
// foreign to the locale.
class CliLocaleFormsTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        // 1.5 kWh in four readings of 4 kW: spikes above the limit of the check.
        const TDateTime d = EncodeDateTime(2024, 3, 5, 10, 0);
        // Quarter-hour steps from 10:00 to 10:45. 0.375 kWh in 15 minutes is 0.375 * 4 = 1.5 kW,
        // the power the check is expected to print against the limit of 0.5. The tariff gives 1.5
        // * 0.3 = 0.45 €, and the expected base price of 0.39 € is 12 / 31, rounded.
        std::vector<TZData> r;
        for (int i = 0; i < 4; ++i) r.push_back(Reading(d + i * 15 * OneMinute, 3, 0.375f, 4.0f));
        QDir().mkpath(DataFolder());
        testutil::WriteFile(MonthPath(QStringLiteral("EM03-202403.dat")), MonthFile(r));
        WriteIni(QStringLiteral("[Check]\nMaxPower=0,5\n[Tarife]\nStrom1=2024-01-01;0.3;12\n"));
    }
};

// What each command prints under each locale, and forms of the other locales it must not print.
TEST_F(CliLocaleFormsTest, EveryCommandPrintsTheFormsOfTheLocale) {
    // The order matters: shown[k] in each case below belongs to commands[k], so a new command
    // needs an entry at the same position in every case and a larger array and loop bound.
    const char* const commands[] = {"costs", "check", "totals", "profile"};
    const struct {
        const char* locale;
        std::vector<const char*> shown[4];
        std::vector<const char*> absent;
    } cases[] = {
        {"C.UTF-8",
         {{"1 Mar 2024 bis 31 Mar 2024", "1.500 kWh zu 0.3000 € = 0.45 €", "Grundpreis: 0.39 €"},
          {"5 Mar 2024 10:00:00", "Leistung 1.5 kW über der Grenze 0.5 kW", "100.0 %"},
          {"Gesamtverbrauch: 1.50 kWh", "5 Mar 2024  1.13 kWh"},
          {"1 Mar 2024 bis 31 Mar 2024"}},
         {"05.03.2024", "3/5/2024", "0,45", "1,5 kW"}},
        {"de_DE.UTF-8",
         {{"01.03.2024 bis 31.03.2024", "1,500 kWh zu 0,3000 € = 0,45 €", "Grundpreis: 0,39 €"},
          {"05.03.2024 10:00:00", "Leistung 1,5 kW über der Grenze 0,5 kW", "100,0 %"},
          {"Gesamtverbrauch: 1,50 kWh", "05.03.2024  1,13 kWh"},
          {"01.03.2024 bis 31.03.2024"}},
         {"Mar 2024", "3/5/2024", "0.45", "1.5 kW", "100.0"}},
        {"en_US.UTF-8",
         {{"3/1/2024 bis 3/31/2024", "1.500 kWh zu 0.3000 € = 0.45 €", "Grundpreis: 0.39 €"},
          {"3/5/2024 10:00:00 AM", "Leistung 1.5 kW über der Grenze 0.5 kW", "100.0 %"},
          {"Gesamtverbrauch: 1.50 kWh", "3/5/2024  1.13 kWh"},
          {"3/1/2024 bis 3/31/2024"}},
         {"05.03.2024", "Mar 2024", "0,45", "1,5 kW"}},
    };
    for (const auto& c : cases) {
        // absent is checked against all four outputs, not just one. Its entries must therefore not
        // occur inside a correct form: "1.5 kW" is no part of "1.500 kWh" or "1.50 kWh", so it
        // catches only the power value.
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::string(c.locale) + " " + commands[k]);
            const TCliRun run =
                CliWithEnv({QString::fromLatin1(commands[k]), QStringLiteral("--sensor=3"),
                            QStringLiteral("--month=2024-03")},
                           {QStringLiteral("LC_ALL=") + QLatin1String(c.locale),
                            QStringLiteral("LANG=") + QLatin1String(c.locale)});
            // A failing exit code ends the whole test here, while a missing or foreign form below
            // is reported and the remaining commands and locales still run.
            ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
            const QString out = QString::fromUtf8(run.Out);
            for (const char* s : c.shown[k])
                EXPECT_TRUE(out.contains(QString::fromUtf8(s))) << s << "\n"
                                                                << run.Out.toStdString();
            for (const char* s : c.absent)
                EXPECT_FALSE(out.contains(QString::fromUtf8(s))) << s << "\n"
                                                                 << run.Out.toStdString();
        }
    }
}

} // namespace
