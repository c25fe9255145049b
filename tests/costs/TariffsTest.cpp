// The [Tarife] section: read as written in the settings file, written back to the same
// lines, malformed lines named and kept aside.
#include "logic/Tariffs.h"
#include "tests/support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks that tariffs survive the way from ini text to TTariffs and back. Each test writes its
// text to a file in a temporary directory and reads it with ReadTariffs; two of them then change
// nothing or little, write it with WriteTariffs and UpdateFile, and compare the bytes of the file.
// The text below is already in the form the writer uses, so it serves as input and as expected
// output.
const char* const kSection = "[Tarife]\n"
                             "Strom1=2024-01-01;0.3050;12.00\n"
                             "Strom2=2024-03-16;0.3500;12.00\n"
                             "StromNT1=2024-01-01;0.2500;22:00;06:00\n"
                             "Gas1=2024-01-01;0.0980;15.00;0.9538;11.200\n"
                             "Wasser1=2024-01-01;4.50;8.00\n"
                             "Sensor2.1=2024-01-01;0.2600;9.50\n";

class TariffsTest : public ::testing::Test {
protected:
    // Writes the text to a fixed name and returns its path; a second call in the same test
    // replaces the file. The QFile is closed on return, so the data is on disk before the caller
    // opens it.
    QString Ini(const QByteArray& text) {
        const QString path = FDir.path() + QStringLiteral("/strovia.ini");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return path;
    }
    QByteArray Read(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // A new directory for each test, deleted with its contents when the fixture goes.
    QTemporaryDir FDir;
};

TEST_F(TariffsTest, ReadsTheSectionAndWritesTheSameLines) {
    const TIniFile ini(Ini(kSection));
    const TTariffs t = ReadTariffs(ini);
    EXPECT_TRUE(t.Malformed.empty());
    ASSERT_EQ(t.Strom.size(), 2u);
    EXPECT_EQ(t.Strom[1].Start, EncodeDate(2024, 3, 16));
    EXPECT_DOUBLE_EQ(t.Strom[1].Price, 0.35);
    EXPECT_DOUBLE_EQ(t.Strom[0].Base, 12);
    ASSERT_EQ(t.StromNT.size(), 1u);
    // Times of day are held as minutes: 22:00 is 1320.
    EXPECT_EQ(t.StromNT[0].From, 22 * 60);
    EXPECT_EQ(t.StromNT[0].To, 6 * 60);
    ASSERT_EQ(t.Gas.size(), 1u);
    EXPECT_DOUBLE_EQ(t.Gas[0].Zustandszahl, 0.9538);
    EXPECT_DOUBLE_EQ(t.Gas[0].Brennwert, 11.2);
    ASSERT_EQ(t.Wasser.size(), 1u);
    EXPECT_DOUBLE_EQ(t.Wasser[0].Price, 4.5);
    ASSERT_EQ(t.Sensors.count(2), 1u);
    EXPECT_DOUBLE_EQ(t.Sensors.at(2)[0].Base, 9.5);
    // Addresses are compared to show that PeriodsOf returns the list inside t and not a copy, so t
    // has to outlive the result.
    EXPECT_EQ(&PeriodsOf(t, 2), &t.Sensors.at(2));
    EXPECT_EQ(&PeriodsOf(t, 1), &t.Strom);
    // A sensor with its own periods loses electricity's night rate too; sensor 1 has none of its
    // own and keeps it.
    EXPECT_TRUE(LowRatesOf(t, 2).empty());
    EXPECT_EQ(LowRatesOf(t, 1).size(), 1u);
    EXPECT_EQ(&PeriodsOf(t, 12), &t.Gas);
    EXPECT_EQ(&PeriodsOf(t, 20), &t.Wasser);

    const QString out = FDir.path() + QStringLiteral("/neu.ini");
    {
        // The inner block ends the writer's life before the file is read again.
        TIniFile w(out);
        WriteTariffs(w, t);
        ASSERT_TRUE(w.UpdateFile());
    }
    EXPECT_EQ(Read(out), QByteArray(kSection));
    EXPECT_EQ(ReadTariffs(TIniFile(out)), t);
}

TEST_F(TariffsTest, CommasAndMoreDecimalsAreRead) {
    // Section and key in lower case, spaces around the equals sign, decimal commas and a number
    // without its leading zero are all accepted.
    const TIniFile ini(
        Ini("[tarife]\nstrom1 = 2024-01-01;0,30505;12,5\nWasser1=2024-01-01;2.345;,5\n"));
    const TTariffs t = ReadTariffs(ini);
    ASSERT_EQ(t.Strom.size(), 1u);
    EXPECT_DOUBLE_EQ(t.Strom[0].Price, 0.30505);
    EXPECT_DOUBLE_EQ(t.Strom[0].Base, 12.5);
    EXPECT_DOUBLE_EQ(t.Wasser[0].Base, 0.5);
    // Written in the section's own form, and nothing of the value lost.
    const QString out = FDir.path() + QStringLiteral("/neu.ini");
    {
        TIniFile w(out);
        WriteTariffs(w, t);
        ASSERT_TRUE(w.UpdateFile());
    }
    // Decimals are filled up to the usual number, 12.5 to 12.50, but never cut: 0.30505 keeps its
    // fifth place.
    EXPECT_EQ(Read(out), QByteArray("[Tarife]\nStrom1=2024-01-01;0.30505;12.50\n"
                                    "Wasser1=2024-01-01;2.345;0.50\n"));
}

TEST_F(TariffsTest, MalformedLinesAreNamedAndKept) {
    const char* bad[] = {
        "Strom2=2024-13-01;0.30;12.00",         // no such month
        "Strom3=2024-01-01;0.30",               // Grundpreis missing
        "Strom4=2024-02-01;-0.30;12.00",        // negative price
        "Strom5=2024-02-01;1e3;12.00",          // not a plain number
        "Strom6=2024-01-01;0.40;12.00",         // a second period on Strom1's day
        "Strom7=01.02.2024;0.30;12.00",         // not an ISO date
        "Gas1=2024-01-01;0.10;15.00",           // gas without its factors
        "Gas2=2024-01-01;0.10;15.00;0;11.2",    // Zustandszahl 0
        "StromNT1=2024-01-01;0.20;22:00;22:00", // an empty window
        "StromNT2=2024-01-01;0.20;25:00;06:00", // no such hour
        "Sensor24.1=2024-01-01;0.26;9.50",      // no such sensor
        "Sensor9.1=2024-01-01;0.26;9.50",       // a gas sensor without its factors
        "Heizung1=2024-01-01;0.26;9.50",        // no such kind
    };
    // The good Strom1 comes first, so that Strom6 with the same date has something to clash with.
    // Wasser1 after the bad lines shows that reading goes on past them.
    QByteArray text = "[Tarife]\nStrom1=2024-01-01;0.30;12.00\n";
    for (const char* line : bad) text += QByteArray(line) + '\n';
    text += "Wasser1=2024-01-01;4.50;8.00\n[Config]\nPath=/x\n";
    const QString path = Ini(text);
    const TTariffs t = ReadTariffs(TIniFile(path));
    ASSERT_EQ(t.Strom.size(), 1u);
    EXPECT_DOUBLE_EQ(t.Strom[0].Price, 0.30);
    EXPECT_EQ(t.Wasser.size(), 1u);
    EXPECT_TRUE(t.Gas.empty());
    EXPECT_TRUE(t.StromNT.empty());
    EXPECT_TRUE(t.Sensors.empty());
    QStringList named;
    // Key and value put together again must give the line as it was written, so the user can find
    // it in the file.
    for (const auto& [key, value] : t.Malformed) named << key + QLatin1Char('=') + value;
    QStringList want;
    for (const char* line : bad) want << QLatin1String(line);
    // Both lists are sorted, as the order in which malformed lines are collected is not part of
    // the check.
    named.sort();
    want.sort();
    EXPECT_EQ(named, want);
    const QString message = MalformedTariffsText(t);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Diese Zeilen im Abschnitt [Tarife]")));
    for (const char* line : bad) EXPECT_TRUE(message.contains(QLatin1String(line))) << line;

    // Written again: the good periods first, the malformed lines kept unless their key is taken.
    {
        TIniFile w(path);
        TTariffs more = t;
        // The period has no key yet; written as the second of its list it becomes Strom2. That key
        // belonged to a malformed line, which therefore gives way, while Strom3 stays.
        more.Strom.push_back({EncodeDate(2024, 5, 1), 0.31, 12, 1, 1, QString()});
        WriteTariffs(w, more);
        ASSERT_TRUE(w.UpdateFile());
    }
    const QByteArray after = Read(path);
    EXPECT_TRUE(after.contains("[Tarife]\nStrom1=2024-01-01;0.3000;12.00\n"
                               "Strom2=2024-05-01;0.3100;12.00\nWasser1=2024-01-01;4.50;8.00\n"
                               "Strom3=2024-01-01;0.30\n"))
        << after.constData();
    EXPECT_FALSE(after.contains("2024-13-01"));
    EXPECT_TRUE(after.contains("Heizung1=2024-01-01;0.26;9.50\n"));
    // Writing tariffs must leave the other sections of the settings file as they were.
    EXPECT_TRUE(after.contains("[Config]\nPath=/x\n"));
}

TEST_F(TariffsTest, NoSectionNoTariffs) {
    const TTariffs t = ReadTariffs(TIniFile(Ini("[Config]\nPath=/x\n")));
    // A missing section is not an error: the result equals a default TTariffs and there is nothing
    // to report.
    EXPECT_EQ(t, TTariffs());
    EXPECT_TRUE(MalformedTariffsText(t).isEmpty());
}

} // namespace
