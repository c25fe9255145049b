// The program's settings: every key written and read back, across a change of locale, and the
// defaults for values outside their range or unreadable; where the file and the data folder are.
#include "logic/ProgramSettings.h"
#include "platform/IniFile.h"
#include "platform/SpecialFolders.h"
#include "tests/support/TestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using TSet = std::function<void(TProgramSettings&)>;
using TGet = std::function<QString(const TProgramSettings&)>;

// Takes the settings through real files: a table gives each key a setter, a getter that turns its
// value into text, and texts that must not be accepted. The table tests save and load every row
// under German and C format settings, then feed in the bad texts and expect the defaults. Numbers
// are compared as text with 17 significant digits, enough to tell any two different doubles apart.
// The remaining tests cover the written forms, lines the program does not know, a failing save,
// and where the settings file and data folder end up. Those on locations also work below
// HomeFolder(), outside the fixture's temporary folder.
QString Num(double v) {
    return QString::number(v, 'g', 17);
}
// The character's code as a number keeps a tab or a null character visible in a failure message;
// QChar() gives "0".
QString Code(QChar c) {
    return QString::number(c.unicode());
}
QString Cols(const TDatColOrder& c) {
    return QStringLiteral("%1 %2 %3 %4").arg(c[0]).arg(c[1]).arg(c[2]).arg(c[3]);
}

// One row per key. The value from set must differ from the default, or the read-back would prove
// nothing; EveryKeyComesBackUnderEitherLocale asserts this. Both bad texts must load as the
// default.
struct TKeyCase {
    const char* section;
    const char* key;
    TSet set;             // a value other than the default
    TGet get;             // the key's value, to compare
    const char* outside;  // a readable value outside the key's range; nullptr: there is none
    const char* unusable; // a value that cannot be read
};

// The odd seconds matter: the getters compare whole seconds, so a written form that dropped them
// would fail.
const TDateTime kFrom = EncodeDateTime(2024, 3, 5, 10, 17, 42);
const TDateTime kTo = EncodeDateTime(2031, 12, 31, 23, 59, 59);

// The rows stand in the order of ProgramSettingKeys(), because EveryKeyHasACase compares the two
// lists element by element. A new key needs its row at the same position.
std::vector<TKeyCase> Cases() {
    return {
        {"Config", "Path", [](auto& s) { s.Config.Path = QStringLiteral("/mnt/a b;c/Daten"); },
         [](const auto& s) { return s.Config.Path; }, nullptr, ""},
        {"Config", "Import", [](auto& s) { s.Config.Import = QStringLiteral("/tmp/ä=1.csv"); },
         [](const auto& s) { return s.Config.Import; }, nullptr, ""},
        {"Config", "MdbFile", [](auto& s) { s.Config.MdbFile = QStringLiteral("/x/EP.mdb"); },
         [](const auto& s) { return s.Config.MdbFile; }, nullptr, ""},
        {"Config", "Export", [](auto& s) { s.Config.Export = QStringLiteral("/x/m.csv"); },
         [](const auto& s) { return s.Config.Export; }, nullptr, ""},
        {"Config", "Sensor", [](auto& s) { s.Config.Sensor = 23; },
         [](const auto& s) { return QString::number(s.Config.Sensor); }, "24", "sieben"},
        {"Config", "Range", [](auto& s) { s.Config.Range = 2.5; },
         [](const auto& s) { return Num(s.Config.Range); }, "0,05", "2,5,0"},
        {"Config", "GRange", [](auto& s) { s.Config.GRange = 1000; },
         [](const auto& s) { return Num(s.Config.GRange); }, "1000,1", "viel"},
        {"Config", "WRange", [](auto& s) { s.Config.WRange = 0.1; },
         [](const auto& s) { return Num(s.Config.WRange); }, "-3", "1e"},
        {"Config", "From", [](auto& s) { s.Config.From = kFrom; },
         [](const auto& s) { return Num(std::round(s.Config.From / OneSecond)); },
         "01.01.1700 00:00:00", "31.02.2024 10:00:00"},
        {"Config", "To", [](auto& s) { s.Config.To = kTo; },
         [](const auto& s) { return Num(std::round(s.Config.To / OneSecond)); }, nullptr,
         "gestern"},
        {"Export", "Separator", [](auto& s) { s.Export.Sep = QLatin1Char('\t'); },
         [](const auto& s) { return Code(s.Export.Sep); }, "10", "Komma"},
        {"Export", "Colwidth", [](auto& s) { s.Export.CWidth = 999; },
         [](const auto& s) { return QString::number(s.Export.CWidth); }, "100000", "breit"},
        {"Export", "Fill", [](auto& s) { s.Export.Fill = true; },
         [](const auto& s) { return QString::number(s.Export.Fill); }, nullptr, "ja"},
        {"Export", "Enclose", [](auto& s) { s.Export.Enclose = false; },
         [](const auto& s) { return QString::number(s.Export.Enclose); }, nullptr, "nein"},
        {"Import", "ColSeparator", [](auto& s) { s.Import.ColSep = QChar(0x20AC); },
         [](const auto& s) { return Code(s.Import.ColSep); }, "0", ";"},
        {"Import", "QuoteCharacter", [](auto& s) { s.Import.QuoteChar = QChar(); },
         [](const auto& s) { return Code(s.Import.QuoteChar); }, "55296", "\""},
        {"Import", "DecSeparator", [](auto& s) { s.Import.DecSep = QLatin1Char('/'); },
         [](const auto& s) { return Code(s.Import.DecSep); }, "65536", ","},
        {"Import", "FirstLine", [](auto& s) { s.Import.FirstLine = 99999; },
         [](const auto& s) { return QString::number(s.Import.FirstLine); }, "0", "eins"},
        {"Import", "Columns",
         [](auto& s) {
             // Zero is accepted in the second and fourth place only. The row's outside text has 0
             // in the first and third place, and these must come back as the defaults 1 and 3.
             s.Import.Columns = {99, 0, 1, 0};
         },
         [](const auto& s) { return Cols(s.Import.Columns); }, "0,100,0,-1,", "a,b,c,d,"},
        {"Check", "MaxPower", [](auto& s) { s.Check.MaxPower = 62.5; },
         [](const auto& s) { return Num(s.Check.MaxPower); }, "0", "hoch"},
        {"Check", "MaxGasFlow", [](auto& s) { s.Check.MaxGasFlow = 0.001; },
         [](const auto& s) { return Num(s.Check.MaxGasFlow); }, "-1", "inf"},
        {"Check", "MaxWaterFlow", [](auto& s) { s.Check.MaxWaterFlow = 1e6; },
         [](const auto& s) { return Num(s.Check.MaxWaterFlow); }, "-0,5", "nan"},
        // A list of its own keys (logic/Tariffs): "*" stands for the whole line.
        {"Tarife", "*",
         [](auto& s) {
             TTariffPeriod p;
             p.Start = EncodeDate(2024, 1, 1);
             p.Price = 0.305;
             p.Base = 12;
             // The single period replaces the whole list.
             s.Tarife.Strom = {p};
         },
         [](const auto& s) {
             // Joins every period into one text, so one comparison covers the number of periods,
             // their order and their values. An empty list gives an empty text.
             QString t;
             for (const TTariffPeriod& p : s.Tarife.Strom)
                 t += Num(p.Start) + u' ' + Num(p.Price) + u' ' + Num(p.Base) + u';';
             return t;
         },
         nullptr, "Strom1=2024-01-01;teuer;12.00"},
        {"Meter", "Iv", [](auto& s) { s.Meter.Iv = 60; },
         [](const auto& s) { return QString::number(s.Meter.Iv); }, "61", "fünf"},
    };
}

// Each test gets its own temporary folder, removed with the fixture, so settings files in it do
// not carry over between tests.
class ProgramSettingsTest : public ::testing::Test {
protected:
    // Gives only the path; nothing is created.
    QString File(const QString& name = QStringLiteral("strovia.ini")) const {
        return FDir.filePath(name);
    }
    // Reads the raw text, so a test can check the written form without going through Load.
    QString Text(const QString& file) const { return QString::fromUtf8(testutil::ReadFile(file)); }
    QTemporaryDir FDir;
    // A fixed time instead of the clock, because the defaults of From and To are derived from it
    // and must be the same at each call.
    const TDateTime FNow = EncodeDateTime(2025, 6, 1, 12, 0);
    const TFormatSettings FGerman = GermanFormatSettings();
    // Differs from FGerman in the decimal sign and the date form, which makes the pair a real
    // change of locale.
    const TFormatSettings FC = FormatSettingsFromLocale(QLocale::c());
};

TEST_F(ProgramSettingsTest, EveryKeyHasACase) {
    QStringList listed, cased;
    for (const TSettingKey& k : ProgramSettingKeys()) listed << k.Section + u'/' + k.Name;
    for (const TKeyCase& c : Cases())
        cased << QLatin1String(c.section) + u'/' + QLatin1String(c.key);
    // Comparing ordered lists catches a missing row, a surplus one and one in the wrong place.
    EXPECT_EQ(cased, listed);
}

// Written under one locale's forms and read under another's, every key comes back, and its
// neighbours keep their defaults.
TEST_F(ProgramSettingsTest, EveryKeyComesBackUnderEitherLocale) {
    const TProgramSettings defaults = TProgramSettings::Defaults(FNow, FGerman);
    const struct {
        const char* what;
        const TFormatSettings* written;
        const TFormatSettings* read;
    } locales[] = {{"de -> de", &FGerman, &FGerman},
                   {"de -> C", &FGerman, &FC},
                   {"C -> de", &FC, &FGerman},
                   {"C -> C", &FC, &FC}};
    const std::vector<TKeyCase> cases = Cases();
    for (const auto& l : locales) {
        for (const TKeyCase& c : cases) {
            SCOPED_TRACE(std::string(l.what) + ": " + c.key);
            // Save keeps lines already in the file, so the file of the previous row has to go
            // first.
            QFile::remove(File());
            TProgramSettings s = TProgramSettings::Defaults(FNow, *l.written);
            c.set(s);
            // Guards the table itself: a setter that left the default in place would pass the
            // read-back even if the key were never written.
            ASSERT_NE(c.get(s), c.get(defaults));
            ASSERT_TRUE(s.Save(File(), *l.written));
            const TProgramSettings back = TProgramSettings::Load(File(), FNow, *l.read);
            EXPECT_EQ(c.get(back), c.get(s)) << Text(File()).toStdString();
            for (const TKeyCase& other : cases) {
                // The default of DecSeparator follows the locale, a comma in German and a point in
                // C. For "C -> de" the file holds the point while the German defaults hold the
                // comma, so this key cannot be compared as a neighbour.
                const bool ownDefault = QLatin1String(other.key) == QLatin1String("DecSeparator");
                if (other.key != c.key && !ownDefault) {
                    EXPECT_EQ(other.get(back), other.get(defaults)) << other.key;
                }
            }
        }
    }
}

TEST_F(ProgramSettingsTest, ValuesOutsideTheirRangeOrUnreadableAreTheDefaults) {
    for (const TKeyCase& c : Cases()) {
        for (const char* value : {c.outside, c.unusable}) {
            // A row without an outside value has nothing to test in that pass; any readable path,
            // for example, is in range.
            if (!value) continue;
            SCOPED_TRACE(std::string(c.key) + "=" + value);
            // The tariff row brings a complete line with its own key, such as Strom1=..., while
            // the other rows only give the text after the equals sign.
            const QString line = QLatin1String(c.key) == QLatin1String("*")
                                     ? QString::fromUtf8(value)
                                     : QLatin1String(c.key) + u'=' + QString::fromUtf8(value);
            testutil::WriteFile(
                File(), QStringLiteral("[%1]\n%2\n").arg(QLatin1String(c.section), line).toUtf8());
            // The expected defaults are built from the same format settings as the load, since the
            // default DecSeparator is not the same in both.
            for (const TFormatSettings* fs : {&FGerman, &FC})
                EXPECT_EQ(c.get(TProgramSettings::Load(File(), FNow, *fs)),
                          c.get(TProgramSettings::Defaults(FNow, *fs)));
        }
    }
}

// The ends of the ranges are the windows' own: the sensor selector, the scale box, the column
// width, the first line and the columns of the import options.
TEST_F(ProgramSettingsTest, TheEndsOfTheRangesAreTaken) {
    // The lines also mix notations on purpose: under German settings Range has a point and GRange
    // a comma, and Separator is the hexadecimal code of the space. All of them must be read.
    testutil::WriteFile(File(), "[Config]\nSensor=1\nRange=0.1\nGRange=1000,0\n"
                                "From=14.09.1752 00:00:00\nTo=31.12.9999 23:59:59\n"
                                "[Export]\nColwidth=1\nSeparator=0x20\n"
                                "[Import]\nFirstLine=1\nColumns=1,0,99,99\nQuoteCharacter=0\n");
    const TProgramSettings s = TProgramSettings::Load(File(), FNow, FGerman);
    EXPECT_EQ(s.Config.Range, 0.1);
    EXPECT_EQ(s.Config.GRange, 1000.0);
    // 14 September 1752 is the earliest date a QDateEdit takes by default. Midnight is a whole
    // number of days, so the comparison can be exact.
    EXPECT_EQ(s.Config.From, EncodeDate(1752, 9, 14));
    // A time of day is a binary fraction of a day, so it is compared to within half a second.
    EXPECT_NEAR(s.Config.To, EncodeDateTime(9999, 12, 31, 23, 59, 59), OneSecond / 2);
    EXPECT_EQ(s.Export.CWidth, 1);
    EXPECT_EQ(s.Export.Sep, QLatin1Char(' '));
    EXPECT_EQ(s.Import.Columns, (TDatColOrder{1, 0, 99, 99}));
    // Code 0 is a valid setting and means no quote character; it does not fall back to the
    // default.
    EXPECT_EQ(s.Import.QuoteChar, QChar());
}

// The forms a settings file may hold after a change of locale: German, ISO, the C locale's.
TEST_F(ProgramSettingsTest, DateTimesInTheGermanIsoAndCForms) {
    const TDateTime t = EncodeDateTime(2024, 3, 5, 10, 17, 42);
    for (const char* text : {"05.03.2024 10:17:42", "2024-03-05 10:17:42", "2024-03-05T10:17:42",
                             "5 Mar 2024 10:17:42"}) {
        testutil::WriteFile(File(), QByteArray("[Config]\nFrom=") + text + "\n");
        // Each form is read under both settings, so what can be read does not depend on the
        // current locale.
        for (const TFormatSettings* fs : {&FGerman, &FC})
            EXPECT_NEAR(TProgramSettings::Load(File(), FNow, *fs).Config.From, t, OneSecond / 2)
                << text;
    }
}

TEST_F(ProgramSettingsTest, DefaultsAndTheFormsWritten) {
    // No file exists yet, so Load returns pure defaults and does not fail.
    const TProgramSettings d = TProgramSettings::Load(File(), FNow, FGerman);
    EXPECT_EQ(d.Config.Path, DefaultDataPath());
    // The unit is one day: the default range is the 24 hours up to now.
    EXPECT_EQ(d.Config.From, FNow - 1);
    EXPECT_EQ(d.Config.To, FNow);
    EXPECT_EQ(d.Import.DecSep, QLatin1Char(','));
    EXPECT_EQ(TProgramSettings::Load(File(), FNow, FC).Import.DecSep, QLatin1Char('.'));
    ASSERT_TRUE(d.Save(File(), FGerman));
    const QString de = Text(File());
    // Each line shows one written form: scales with one decimal, dates with seconds, limits
    // without needless decimals, characters as codes, and columns with a comma at the end.
    for (const char* line : {"Range=1,0\n", "GRange=100,0\n", "From=31.05.2025 12:00:00\n",
                             "MaxPower=50\n", "DecSeparator=44\n", "Columns=1,2,3,4,\n"})
        EXPECT_TRUE(de.contains(QLatin1String(line))) << line;
    // The second save goes over the file just written in German forms, so its lines must be
    // replaced by the C forms.
    TProgramSettings c = d;
    c.Check.MaxWaterFlow = 2.5;
    ASSERT_TRUE(c.Save(File(), FC));
    // The leading line break ties the match to the whole key; without it GRange or WRange could
    // match too.
    EXPECT_TRUE(Text(File()).contains(QStringLiteral("\nRange=1.0\n")));
    EXPECT_TRUE(Text(File()).contains(QStringLiteral("\nMaxWaterFlow=2.5\n")));
}

// Keys of no section the program knows, and comments, stay as they are.
TEST_F(ProgramSettingsTest, WritingKeepsWhatItDoesNotKnow) {
    // Holds a comment, an unknown section, an unknown key in a known section, and a tariff list
    // whose numbering starts at 7.
    testutil::WriteFile(File(), "; Notiz\n[Eigenes]\nA=1\n[Config]\nSensor=3\nAlt=x\n"
                                "[Tarife]\nStrom7=2024-01-01;0.3;12\n");
    TProgramSettings s = TProgramSettings::Load(File(), FNow, FGerman);
    s.Config.Sensor = 4;
    ASSERT_TRUE(s.Save(File(), FGerman));
    const QString text = Text(File());
    // The start of the file must match exactly: Sensor changes in place, and the lines before it
    // keep their text and order.
    EXPECT_TRUE(text.startsWith(QStringLiteral("; Notiz\n[Eigenes]\nA=1\n[Config]\nSensor=4\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nAlt=x\n")));
    // A list nobody changed keeps its lines as they were written.
    EXPECT_TRUE(text.contains(QStringLiteral("[Tarife]\nStrom7=2024-01-01;0.3;12\n")));
    // The list has an entry although its only line is number 7, so gaps in the numbering do not
    // stop the reading. Changing a price makes Save write the list anew, numbered from 1: Strom7
    // becomes Strom1.
    s.Tarife.Strom.front().Price = 0.5;
    ASSERT_TRUE(s.Save(File(), FGerman));
    EXPECT_TRUE(Text(File()).contains(QStringLiteral("[Tarife]\nStrom1=2024-01-01;0.5")))
        << Text(File()).toStdString();
}

TEST_F(ProgramSettingsTest, ASaveThatFailsNamesTheFile) {
    // A folder under the file's name makes the write fail whatever rights the user running the
    // test has.
    const QString folder = File(QStringLiteral("ordner.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const TStatus saved = TProgramSettings::Defaults(FNow, FGerman).Save(folder, FGerman);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().contains(folder)) << saved.error().toStdString();
}

// The settings file: in the Tarnwick folder of the configuration folder; beside the program
// when that folder cannot be had. The tool, which makes nothing, finds the window's file.
TEST_F(ProgramSettingsTest, TheSettingsFileOfTheWindowIsTheToolsToo) {
    const QString config = HomeFolder() + QStringLiteral("/.config");
    // The path ends in a slash, because the file name is appended to it directly.
    const QString prg = File(QStringLiteral("bin/"));
    ASSERT_TRUE(QDir().mkpath(prg));
    const QString inConfig = config + QStringLiteral("/Tarnwick/strovia.ini");
    // This folder is below HomeFolder() and may remain from an earlier test, so it is removed
    // before the first call.
    QDir(config + QStringLiteral("/Tarnwick")).removeRecursively();
    // The last argument says whether the folder may be created. With false the same path comes
    // back, and the next check shows that nothing was made on disk.
    EXPECT_EQ(SettingsFileName(prg, QStringLiteral("strovia"), false), inConfig);
    EXPECT_FALSE(QFileInfo::exists(config + QStringLiteral("/Tarnwick")));
    EXPECT_EQ(SettingsFileName(prg, QStringLiteral("strovia"), true), inConfig);
    EXPECT_TRUE(QFileInfo(config + QStringLiteral("/Tarnwick")).isDir());
    EXPECT_EQ(SettingsFileName(prg, QStringLiteral("strovia"), false), inConfig);

    // A file where the folder should be: both take the program's folder.
    QDir(config + QStringLiteral("/Tarnwick")).removeRecursively();
    // A plain file of that name keeps the folder from being created, even for a user with all
    // rights.
    testutil::WriteFile(config + QStringLiteral("/Tarnwick"), "kein Ordner");
    EXPECT_EQ(SettingsFileName(prg, QStringLiteral("strovia"), true),
              prg + QStringLiteral("strovia.ini"));
    // The lookup without creating is checked with a settings file already beside the program, as
    // the window would have left it.
    testutil::WriteFile(prg + QStringLiteral("strovia.ini"), "[Config]\n");
    EXPECT_EQ(SettingsFileName(prg, QStringLiteral("strovia"), false),
              prg + QStringLiteral("strovia.ini"));
    // Removes the blocking file, or later tests could not create the folder in its place.
    QFile::remove(config + QStringLiteral("/Tarnwick"));
}

TEST_F(ProgramSettingsTest, AnUnreachableDataFolderGivesWayToTheDocuments) {
    const QString made = File(QStringLiteral("neu/Daten"));
    // A missing folder is created together with its parents; here neither neu nor Daten exists
    // before the call.
    EXPECT_EQ(SettleDataFolder(made).Path, made);
    EXPECT_TRUE(SettleDataFolder(made).Unreachable.isEmpty());
    EXPECT_TRUE(QFileInfo(made).isDir());
    // With a file as its parent the folder cannot be created, which stands for a disk that is out
    // of reach.
    testutil::WriteFile(File(QStringLiteral("Platte")), "x");
    const QString blocked = File(QStringLiteral("Platte/Strovia"));
    const TDataFolder f = SettleDataFolder(blocked);
    EXPECT_EQ(f.Path, HomeFolder() + QStringLiteral("/Documents"));
    // The requested path is returned beside the replacement, so a caller can name it to the user
    // and keep it.
    EXPECT_EQ(f.Unreachable, blocked);
}

} // namespace
