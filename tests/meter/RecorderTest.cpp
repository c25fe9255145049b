// The recorder on a pseudo-terminal pair: frames fed at the protocol's pace through a clock the
// test sets, so that hours of readings take a second; the month files held against the
// readings the registers give.
#include "meter/core/Recorder.h"
#include "platform/DateFormat.h"
#include "store/MonthStore.h"
#include "tests/support/MeterFrames.h"
#include "tests/support/SystemSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace testmeter;

namespace {

const TDateTime kDay = EncodeDate(2024, 3, 10);

// The read head: the test writes the meter's side; the recorder opens the device by a link
// that can be pointed at a new pair (the device unplugged and plugged in again).
class TPtyHead {
public:
    explicit TPtyHead(const QString& link) : FLink(link) { Plug(); }
    ~TPtyHead() { Unplug(); }
    // Empty when the device is there; otherwise why not.
    QString Unavailable() const { return FPty ? FPty->Unavailable() : QString(); }
    void Plug() {
        FPty = std::make_unique<testutil::TPseudoTerminal>();
        if (!FPty->Unavailable().isEmpty()) return;
        QFile::remove(FLink);
        EXPECT_TRUE(QFile::link(FPty->DeviceName(), FLink));
    }
    void Unplug() { FPty.reset(); }
    void Write(const QByteArray& b) { ASSERT_TRUE(FPty && FPty->Write(b)); }
    // What the recorder sent.
    QByteArray Read() { return FPty ? FPty->Read() : QByteArray(); }
    // Bytes still waiting for the recorder.
    int Pending() const { return FPty ? FPty->Pending() : 0; }

private:
    QString FLink;
    std::unique_ptr<testutil::TPseudoTerminal> FPty;
};

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Data = Dir.path() + QStringLiteral("/data");
        QDir().mkpath(Data);
        Head = std::make_unique<TPtyHead>(Device());
        if (!Head->Unavailable().isEmpty()) GTEST_SKIP() << Head->Unavailable().toStdString();
    }
    QString Device() const { return Dir.path() + QStringLiteral("/ttyIR"); }

    std::unique_ptr<TRecorder> Make(TMeterProtocol protocol, int sensor, int gas = 0, int iv = 5) {
        TRecorderConfig c;
        c.Device = Device();
        c.Protocol = protocol;
        c.Sensor = sensor;
        c.GasSensor = gas;
        c.Interval = iv;
        c.DataPath = Data;
        c.StateFile = Dir.path() + QStringLiteral("/state.ini");
        TRecorderEvents e;
        e.Problem = [this](const QString& t) { Problems << t; };
        return std::make_unique<TRecorder>(
            c, [this] { return Now; }, e);
    }
    // The clock at second s of the test's day.
    void At(int s) { Now = kDay + s / 86400.0; }
    // The clock at a moment as Berlin's clock shows it.
    void AtUtc(const QDateTime& utc) {
        const int offset = QTimeZone("Europe/Berlin").offsetFromUtc(utc);
        Now = TLocalTime(double(utc.toSecsSinceEpoch() + offset) / 86400.0 + 25569, offset);
    }
    // One frame at second s: written, then read by the recorder.
    void Frame(TRecorder& r, int s, const QByteArray& bytes) {
        At(s);
        Head->Write(bytes);
        r.Step(200);
        for (int i = 0; i < 50 && Head->Pending() > 0; ++i) r.Step(20);
    }
    TDataArray Month(int sensor) const {
        TDataArray d;
        (void)LoadDataFile(
            Data + QStringLiteral("/EM%1-202403.dat").arg(sensor, 2, 10, QLatin1Char('0')), d);
        return d;
    }

    QTemporaryDir Dir;
    QString Data;
    std::unique_ptr<TPtyHead> Head;
    TLocalTime Now = kDay;
    QStringList Problems;
};

// A register that rises faster through the day, in kWh at second s.
double Reg(int s) {
    return 1000 + 0.0003 * s + 1e-9 * double(s) * s;
}
double Power(int s) {
    return 0.25 + 0.05 * (s / 60 % 7);
}
int Seconds(TDateTime t) {
    return int(std::lround((t - kDay) * 86400));
}

} // namespace

// SML every four seconds from 08:00 to 20:00: the meter silent from 10:00 to 11:00, replaced
// at 15:02 (its register starts again at 10 kWh), the read head unplugged from 18:00 to
// 18:20, and a frame with a broken CRC now and then.
TEST_F(RecorderTest, SmlDayWithGapsFallAndUnplug) {
    auto rec = Make(mpSml, 2);
    const int fall = 15 * 3600 + 120;
    auto reg = [&](int s) { return s < fall ? Reg(s) : 10 + (Reg(s) - Reg(fall)); };
    int broken = 0;
    const int from = 8 * 3600, to = 20 * 3600;
    for (int s = from; s <= to; s += 4) {
        if (s > 10 * 3600 && s < 11 * 3600) continue;
        if (s == 18 * 3600 + 4) {
            Head->Unplug();
            At(s);
            rec->Step(10);
            EXPECT_FALSE(rec->Connected());
        }
        if (s > 18 * 3600 && s < 18 * 3600 + 1200) {
            // Retries fail until the head is back, shortly before 18:20.
            if (s == 18 * 3600 + 1188) Head->Plug();
            At(s);
            rec->Step(0);
            EXPECT_EQ(rec->Connected(), s >= 18 * 3600 + 1188);
            continue;
        }
        if (s % 1000 == 500) {
            Frame(*rec, s, BrokenSml({reg(s), 3.5, Power(s)}));
            ++broken;
        }
        Frame(*rec, s, SmlFrame({reg(s), 3.5, Power(s)}));
    }
    EXPECT_EQ(rec->Dropped(), broken);
    const TDataArray d = Month(2);
    // 144 intervals, less the eleven in the silent hour and the three while unplugged.
    ASSERT_EQ(d.size(), 144u - 11 - 3);
    int prev = from;
    for (const TSData& x : d) {
        const TZData r = x.Data;
        const int end = Seconds(r.Zeit);
        SCOPED_TRACE(end);
        ASSERT_EQ(end % 300, 0);
        const int gap = end == 11 * 3600 ? 3600 : end == 18 * 3600 + 1200 ? 1200 : 300;
        EXPECT_EQ(end - prev, gap);
        EXPECT_EQ(r.Iv, gap / 60);
        EXPECT_EQ(r.Nr, 2);
        const double e = end == 15 * 3600 + 300
                             ? (Reg(fall - 4) - Reg(prev)) + (Reg(end) - Reg(fall))
                             : reg(end) - reg(prev);
        EXPECT_NEAR(r.E, e, 2e-4);
        EXPECT_GE(r.E, 0);
        double peak = 0;
        for (int s = prev; s < end; s += 4)
            if (!(s > 10 * 3600 && s < 11 * 3600) && !(s > 18 * 3600 && s < 18 * 3600 + 1200))
                peak = std::max(peak, Power(s));
        EXPECT_NEAR(r.P, peak, 1e-5);
        prev = end;
    }
    EXPECT_EQ(prev, to);
    EXPECT_EQ(Problems.filter(QStringLiteral("gefallen")).size(), 1)
        << Problems.join(u'\n').toStdString();
    EXPECT_EQ(Problems.filter(QStringLiteral("nicht mehr erreichbar")).size(), 1);
    EXPECT_EQ(Problems.filter(QStringLiteral("wieder da")).size(), 1);
}

// IEC mode D pushes every ten seconds; the 00:00 reading of the next day goes to its month.
TEST_F(RecorderTest, IecModeDIntoTwoMonths) {
    const TDateTime start = EncodeDate(2024, 3, 31) + EncodeTime(23, 0);
    const int base = Seconds(start);
    auto rec = Make(mpIec, 1, 0, 15);
    for (int s = base; s <= base + 7200; s += 10)
        Frame(*rec, s, IecModeD({Reg(s), 0, std::nullopt}));
    const TDataArray march = Month(1);
    TDataArray april;
    EXPECT_TRUE(LoadDataFile(Data + QStringLiteral("/EM01-202404.dat"), april));
    ASSERT_EQ(march.size(), 3u); // 23:15, 23:30, 23:45
    ASSERT_EQ(april.size(), 5u); // 00:00 .. 01:00
    EXPECT_EQ(april[0].Data.Zeit, EncodeDate(2024, 4, 1));
    for (const TDataArray* m : std::initializer_list<const TDataArray*>{&march, &april})
        for (const TSData& x : *m) {
            const int end = Seconds(x.Data.Zeit);
            EXPECT_EQ(x.Data.Iv, 15);
            EXPECT_NEAR(x.Data.E, Reg(end) - Reg(end - 900), 2e-4);
            // No power sent: the mean power.
            EXPECT_NEAR(x.Data.P, x.Data.E * 4, 1e-4);
        }
}

// IEC mode C: the recorder asks, acknowledges the baud rate named, and reads the data block.
TEST_F(RecorderTest, IecModeCExchange) {
    auto rec = Make(mpIec, 4);
    std::vector<int> readouts;
    QByteArray sent;
    for (int s = 0; s <= 3600; ++s) {
        At(s);
        rec->Step(0);
        sent += Head->Read();
        if (sent.contains("/?!\r\n")) {
            sent.clear();
            Head->Write(IecIdentification());
            rec->Step(200);
            sent += Head->Read();
            ASSERT_EQ(sent, QByteArray("\x06"
                                       "050\r\n"));
            sent.clear();
            Head->Write(IecModeCData({Reg(s), 0, Power(s)}));
            rec->Step(200);
            readouts.push_back(s);
        }
    }
    ASSERT_GT(readouts.size(), 300u); // one about every six seconds
    const TDataArray d = Month(4);
    ASSERT_EQ(d.size(), 11u); // 00:10 .. 01:00: the first readout after 00:05 starts the count
    // Each reading runs from the first readout at or after one end to the first after the next.
    auto first = [&](int b) { return *std::lower_bound(readouts.begin(), readouts.end(), b); };
    for (const TSData& x : d) {
        const int end = Seconds(x.Data.Zeit);
        EXPECT_NEAR(x.Data.E, Reg(first(end)) - Reg(first(end - 300)), 2e-4);
    }
}

// DSMR 5 every second and DSMR 4 every ten seconds with its gas meter; the recorder stopped
// for 25 minutes in between carries on from its state, the first reading spanning the gap.
TEST_F(RecorderTest, DsmrWithGasAndRestart) {
    auto gasAt = [](int s) { return 700 + 0.004 * (s / 3600) + 0.001 * (s / 300); };
    {
        auto rec = Make(mpDsmr, 5, 12);
        for (int s = 0; s <= 3600; ++s)
            Frame(*rec, s,
                  DsmrTelegram(5, kDay + s / 86400.0, {Reg(s), 0, Power(s)}, gasAt(s / 300 * 300),
                               kDay + (s / 300 * 300) / 86400.0));
    }
    {
        auto rec = Make(mpDsmr, 5, 12);
        for (int s = 5100; s <= 7200; s += 10)
            Frame(*rec, s,
                  DsmrTelegram(4, kDay + s / 86400.0, {Reg(s), 0, Power(s)}, gasAt(s / 3600 * 3600),
                               kDay + (s / 3600 * 3600) / 86400.0));
    }
    const TDataArray p = Month(5), g = Month(12);
    ASSERT_EQ(p.size(), 12u + 1 + 7); // 00:05..01:00, 01:25 (spanning), 01:30..02:00
    ASSERT_EQ(g.size(), p.size());
    EXPECT_EQ(p[12].Data.Iv, 25);
    EXPECT_EQ(Seconds(p[12].Data.Zeit), 5100);
    int prev = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const int end = Seconds(p[i].Data.Zeit);
        EXPECT_NEAR(p[i].Data.E, Reg(end) - Reg(prev), 2e-3);
        const double gasEnd = end <= 3600 ? gasAt(end) : gasAt(end / 3600 * 3600);
        const double gasPrev = prev <= 3600 ? gasAt(prev) : gasAt(prev / 3600 * 3600);
        EXPECT_NEAR(g[i].Data.E, gasEnd - gasPrev, 1e-4) << end;
        EXPECT_NEAR(g[i].Data.P, gasPrev, 1e-3);
        EXPECT_EQ(g[i].Data.Nr, 12);
        prev = end;
    }
}

// The night the clocks go back, the recorder stopped and started again within the repeated
// hour: 02:05 .. 02:55 and 02:00 .. 02:30 once more, each five minutes of energy.
TEST_F(RecorderTest, RepeatedHourAcrossARestart) {
    if (!QTimeZone("Europe/Berlin").isValid()) GTEST_SKIP() << "no time zone Europe/Berlin here";
    const QDateTime from(QDate(2024, 10, 27), QTime(0, 0), QTimeZone::utc());
    const int restart = 70 * 60, to = 90 * 60;
    for (const auto& [first, last] : {std::pair{0, restart}, std::pair{restart + 4, to}}) {
        auto rec = Make(mpSml, 2);
        for (int s = first; s <= last; s += 4) {
            AtUtc(from.addSecs(s));
            Head->Write(SmlFrame({Reg(s), 0, Power(s)}));
            rec->Step(200);
            for (int i = 0; i < 50 && Head->Pending() > 0; ++i) rec->Step(20);
        }
    }
    TDataArray d;
    ASSERT_TRUE(LoadDataFile(Data + QStringLiteral("/EM02-202410.dat"), d));
    std::vector<std::string> stamps;
    for (const TSData& r : d)
        stamps.push_back(FormatDateTime(QStringLiteral("hh:nn"), r.Data.Zeit).toStdString());
    std::vector<std::string> want;
    for (int m = 5; m < 60; m += 5)
        want.push_back(QStringLiteral("02:%1").arg(m, 2, 10, QLatin1Char('0')).toStdString());
    for (int m = 0; m <= 30; m += 5)
        want.push_back(QStringLiteral("02:%1").arg(m, 2, 10, QLatin1Char('0')).toStdString());
    EXPECT_EQ(stamps, want);
    for (size_t i = 0; i < d.size(); ++i) {
        const int end = int(5 * (i + 1) * 60);
        EXPECT_EQ(d[i].Data.Iv, 5) << stamps[i];
        EXPECT_NEAR(d[i].Data.E, Reg(end) - Reg(end - 300), 2e-3) << stamps[i];
    }
}

// Another writer's readings stay; a month file that cannot be written keeps the reading
// waiting, told once, and it goes in once the file can be written again.
TEST_F(RecorderTest, MergesBesideOtherWritersAndRetries) {
    auto rec = Make(mpDsmr, 6);
    auto telegram = [](int s) { return DsmrTelegram(5, kDay + s / 86400.0, {Reg(s), 0, 1.0}); };
    for (int s = 0; s <= 300; s += 10) Frame(*rec, s, telegram(s));
    ASSERT_EQ(Month(6).size(), 1u);
    // The window adds a reading of its own before the recorder's next one.
    TDataArray d = Month(6);
    TSData other;
    other.Data = {kDay + EncodeTime(0, 7), 6, 5, 9.0f, 9.0f};
    d.push_back(other);
    const QString file = Data + QStringLiteral("/EM06-202403.dat");
    ASSERT_TRUE(SaveDataFile(d, 2, file, 3));
    for (int s = 310; s <= 600; s += 10) Frame(*rec, s, telegram(s));
    d = Month(6);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].Data.E, 9.0f);
    EXPECT_EQ(Seconds(d[2].Data.Zeit), 600);

    // A link in the month file's place is never written over.
    const QString aside = Dir.path() + QStringLiteral("/aside.dat");
    ASSERT_TRUE(QFile::rename(file, aside));
    ASSERT_TRUE(QFile::link(aside, file));
    for (int s = 610; s <= 900; s += 10) Frame(*rec, s, telegram(s));
    EXPECT_EQ(rec->Pending(), 1);
    for (int s = 910; s <= 1200; s += 10) Frame(*rec, s, telegram(s));
    EXPECT_EQ(rec->Pending(), 2);
    EXPECT_EQ(Problems.filter(QStringLiteral("Verknüpfung")).size(), 1)
        << Problems.join(u'\n').toStdString();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(aside, file));
    Frame(*rec, 1210, telegram(1210));
    EXPECT_EQ(rec->Pending(), 0);
    d = Month(6);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(Seconds(d[3].Data.Zeit), 900);
    EXPECT_EQ(Seconds(d[4].Data.Zeit), 1200);
    EXPECT_NEAR(d[4].Data.E, Reg(1200) - Reg(900), 2e-3);
}
