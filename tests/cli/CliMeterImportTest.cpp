// import --protocol dsmr: a recorded day of P1 telegrams into the month files of an electricity
// and a gas sensor, held against sums taken from the telegrams themselves.
#include "CliFixture.h"

#include "platform/DateFormat.h"
#include "store/MonthStore.h"
#include "tests/support/MeterFrames.h"

#include <cmath>
#include <map>

namespace {

const TDateTime kDay = EncodeDate(2024, 3, 10);
constexpr int kStep = 10; // seconds between telegrams, as DSMR 4 sends them

// The meter's registers at second s of the day, as the telegram writes them (three decimals).
double Register(int s) {
    const double kwh = 5000 + s / 3600.0 * 0.4 + 0.05 * std::sin(s / 5000.0); // rising
    return std::round(kwh * 1000) / 1000;
}
double PowerAt(int s) {
    return 0.3 + (s % 3600) / 3600.0;
}
double GasAt(int s) {
    const int k = s / 300;
    return std::round((800 + k * 0.01 + (k / 3) * 0.02) * 1000) / 1000;
}
bool InGap(int s) {
    return s > 10 * 3600 && s < 11 * 3600;
}

// The stream: telegrams every 10 s from 00:00 to 00:00:10 of the next day, with a gap from
// 10:00 to 11:00, a broken telegram every 997th, and line noise at the start.
QByteArray Stream(int& broken) {
    QByteArray s = "\x00\xff garbage\r\n";
    broken = 0;
    for (int t = 0; t <= 86400 + 10; t += kStep) {
        if (InGap(t)) continue;
        const TDateTime at = kDay + t / 86400.0;
        const testmeter::TMeterReading r{Register(t), 0, PowerAt(t)};
        if (t / kStep % 997 == 5) {
            s += testmeter::BrokenDsmr(at, r);
            ++broken;
        }
        const int gas = t / 300 * 300;
        s += testmeter::DsmrTelegram(5, at, r, GasAt(t), kDay + gas / 86400.0);
    }
    return s;
}

TDataArray Month(const QString& path) {
    TDataArray d;
    (void)LoadDataFile(path, d); // a missing file is an empty month
    return d;
}

} // namespace

using CliMeterImport = CliTest;

TEST_F(CliMeterImport, DayOfTelegramsGivesTheIntervalsAndIsIdempotent) {
    int broken = 0;
    const QString file = TextFile(QStringLiteral("p1.log"), Stream(broken));
    const QStringList args{QStringLiteral("import"),       file,
                           QStringLiteral("--protocol"),   QStringLiteral("dsmr"),
                           QStringLiteral("--sensor"),     QStringLiteral("3"),
                           QStringLiteral("--gas-sensor"), QStringLiteral("9")};
    const TCliRun run = Cli(args);
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("Sensor 3, 2024-03: 277 Messwerte übernommen, 277 in der "
                                 "Monatsdatei"))
        << run.Out.toStdString();
    EXPECT_TRUE(run.Err.contains(
        QStringLiteral("%1 Telegramme mit falscher Prüfsumme").arg(broken).toUtf8()))
        << run.Err.toStdString();

    const TDataArray power = Month(MonthPath(QStringLiteral("EM03-202403.dat")));
    const TDataArray gas = Month(MonthPath(QStringLiteral("EM09-202403.dat")));
    ASSERT_EQ(power.size(), 277u);
    ASSERT_EQ(gas.size(), 277u);
    double sum = 0;
    int prev = 0;
    for (size_t i = 0; i < power.size(); ++i) {
        const TZData r = power[i].Data, g = gas[i].Data;
        const int end = int(std::lround((r.Zeit - kDay) * 86400));
        SCOPED_TRACE(FormatDateTime(QStringLiteral("dd.mm. hh:nn"), r.Zeit).toStdString());
        // Every reading ends on the five minutes, the one after the gap spans it.
        ASSERT_EQ(end % 300, 0);
        EXPECT_EQ(end, prev + (end == 11 * 3600 ? 3600 : 300));
        EXPECT_EQ(r.Nr, 3);
        EXPECT_EQ(r.Iv, (end - prev) / 60);
        EXPECT_NEAR(r.E, Register(end) - Register(prev), 2e-4);
        double peak = 0;
        for (int t = prev; t < end; t += kStep)
            if (!InGap(t)) peak = std::max(peak, std::round(PowerAt(t) * 1000) / 1000);
        EXPECT_NEAR(r.P, peak, 1e-5);
        EXPECT_EQ(g.Nr, 9);
        EXPECT_EQ(g.Zeit, r.Zeit);
        EXPECT_EQ(g.Iv, r.Iv);
        EXPECT_NEAR(g.E, GasAt(end) - GasAt(prev), 1e-4);
        EXPECT_NEAR(g.P, GasAt(prev), 1e-3); // the meter reading before the interval
        sum += r.E;
        prev = end;
    }
    EXPECT_EQ(prev, 86400);
    EXPECT_NEAR(sum, Register(86400) - Register(0), 1e-3);

    // Again: the files stay as they are, byte for byte.
    const QByteArray powerBytes = MonthBytes(QStringLiteral("EM03-202403.dat"));
    const QByteArray gasBytes = MonthBytes(QStringLiteral("EM09-202403.dat"));
    const TCliRun again = Cli(args);
    ASSERT_EQ(again.Code, 0) << again.Err.toStdString();
    EXPECT_TRUE(again.Err.contains("bereits importiert")) << again.Err.toStdString();
    EXPECT_EQ(MonthBytes(QStringLiteral("EM03-202403.dat")), powerBytes);
    EXPECT_EQ(MonthBytes(QStringLiteral("EM09-202403.dat")), gasBytes);
}

TEST_F(CliMeterImport, KeepsOtherReadingsAndRefusesWrongCalls) {
    // A reading of the window before the stream's day stays.
    WriteMonth(QStringLiteral("EM03-202403.dat"),
               {Reading(EncodeDateTime(2024, 3, 1, 0, 15), 3, 1.0f, 2.0f)});
    QByteArray s;
    for (int t = 0; t <= 900; t += kStep)
        s += testmeter::DsmrTelegram(4, kDay + t / 86400.0, {Register(t), 0, 0.5});
    const QString file = TextFile(QStringLiteral("p1.log"), s);
    const TCliRun run = Cli({QStringLiteral("import"), file, QStringLiteral("--protocol"),
                             QStringLiteral("dsmr"), QStringLiteral("-s"), QStringLiteral("3"),
                             QStringLiteral("--interval"), QStringLiteral("15")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const TDataArray d = Month(MonthPath(QStringLiteral("EM03-202403.dat")));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].Data.Zeit, EncodeDateTime(2024, 3, 1, 0, 15));
    EXPECT_EQ(d[1].Data.Zeit, kDay + EncodeTime(0, 15));
    EXPECT_EQ(d[1].Data.Iv, 15);

    for (const QStringList& wrong :
         {QStringList{QStringLiteral("--protocol"), QStringLiteral("sml")},
          QStringList{QStringLiteral("--protocol"), QStringLiteral("dsmr"),
                      QStringLiteral("--interval"), QStringLiteral("61")},
          QStringList{QStringLiteral("--protocol"), QStringLiteral("dsmr"),
                      QStringLiteral("--gas-sensor"), QStringLiteral("3")}}) {
        const TCliRun bad = Cli(
            QStringList{QStringLiteral("import"), file, QStringLiteral("-s"), QStringLiteral("3")} +
            wrong);
        EXPECT_EQ(bad.Code, 2) << wrong.join(QLatin1Char(' ')).toStdString();
    }
}
