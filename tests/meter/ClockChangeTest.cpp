// Readings across the nights the clocks change: real minutes in Iv, the energy of those
// minutes in E, stamped and ordered in the month file as the device's exports have them.
#include "check/core/MonthCheck.h"
#include "meter/core/DsmrImport.h"
#include "meter/core/MonthWrite.h"
#include "meter/core/ReadingBuilder.h"
#include "platform/DateFormat.h"
#include "store/MonthStore.h"
#include "tests/support/MeterFrames.h"
#include "tests/support/TimeZone.h"

#include <QTemporaryDir>
#include <cmath>

namespace {

constexpr double kPowerKw = 1.2; // drawn all the time
constexpr int kStep = 10;        // seconds between samples

struct TClockCase {
    const char* Name;
    QDateTime FromUtc;               // samples from here for 90 minutes
    std::vector<std::string> Stamps; // the month file's readings afterwards, in file order
    bool Dst;                        // the data check notes the clock change
};

void PrintTo(const TClockCase& c, std::ostream* os) {
    *os << c.Name;
}

QDateTime Utc(int month, int day, int h, int m) {
    return QDateTime(QDate(2024, month, day), QTime(h, m), QTimeZone::utc());
}

// The local time of a moment as the system's clock shows it, with its offset.
TLocalTime LocalAt(const QDateTime& utc) {
    const int offset = utc.toLocalTime().offsetFromUtc();
    return {double(utc.toSecsSinceEpoch() + offset) / 86400.0 + 25569, offset};
}

double Register(int secs) {
    return 500 + kPowerKw * secs / 3600.0;
}

std::string Hm(TDateTime t) {
    return FormatDateTime(QStringLiteral("hh:nn"), t).toStdString();
}

TDataArray MonthFile(const QString& data, const TZArray& some) {
    TDataArray d;
    (void)LoadDataFile(data + FormatDateTime(QStringLiteral("'/EM01-'yyyymm'.dat'"), some[0].Zeit),
                       d);
    return d;
}

class ClockChange : public BerlinZoneTest, public ::testing::WithParamInterface<TClockCase> {
protected:
    // The readings as the file has them: every mean power right, the register's rise whole.
    void ExpectMonth(const TDataArray& file, const TZArray& made) {
        const TClockCase& c = GetParam();
        std::vector<std::string> stamps;
        double sum = 0;
        for (const TSData& s : file) {
            const TZData r = s.Data;
            stamps.push_back(Hm(r.Zeit));
            EXPECT_EQ(r.Iv, 15) << Hm(r.Zeit);
            EXPECT_NEAR(r.E * 60 / r.Iv, kPowerKw, 1e-2) << Hm(r.Zeit);
            sum += r.E;
        }
        EXPECT_EQ(stamps, c.Stamps);
        EXPECT_NEAR(sum, kPowerKw * 1.5, 2e-3);
        const TDateTime t = made[0].Zeit;
        std::vector<TZData> records;
        for (const TSData& s : file) records.push_back(s.Data);
        const TMonthCheck m = CheckMonth(records, 1, YearOf(t), MonthOf(t), TCheckLimits());
        std::vector<TFindingKind> kinds;
        for (const TFinding& f : m.Findings) kinds.push_back(f.Kind);
        EXPECT_EQ(kinds, c.Dst ? std::vector<TFindingKind>{fkDst} : std::vector<TFindingKind>{});
    }
};

// The recorder's way: samples at the system clock, each reading written on its own after the
// one before it.
TEST_P(ClockChange, RecorderFollowsTheClock) {
    QTemporaryDir dir;
    TReadingBuilder b(1, 15, false);
    TZArray made;
    for (int s = 0; s <= 90 * 60; s += kStep) {
        const std::optional<TDateTime> before =
            b.Started() ? std::optional<TDateTime>(b.LastStamp()) : std::nullopt;
        if (auto r = b.Sample(LocalAt(GetParam().FromUtc.addSecs(s)), Register(s), kPowerKw)) {
            made.push_back(*r);
            ASSERT_TRUE(WriteMeterReadings(dir.path(), 1, {*r}, false, before));
        }
    }
    ASSERT_FALSE(made.empty());
    ExpectMonth(MonthFile(dir.path(), made), made);
}

// A recorded P1 stream, whose telegrams mark summer and winter time, imported twice.
TEST_P(ClockChange, DsmrImportReadsTheSeason) {
    QTemporaryDir dir;
    QByteArray stream;
    for (int s = 0; s <= 90 * 60; s += kStep) {
        const QDateTime at = GetParam().FromUtc.addSecs(s);
        const TLocalTime local = LocalAt(at);
        stream += testmeter::DsmrSeasonTelegram(local.Wall, at.toLocalTime().isDaylightTime(),
                                                {Register(s), 0, kPowerKw});
    }
    const TDsmrReadings got = ReadDsmrStream(stream, 1, 0, 15);
    ASSERT_FALSE(got.Electricity.empty());
    for (int round = 0; round < 2; ++round)
        ASSERT_TRUE(WriteMeterReadings(dir.path(), 1, got.Electricity, true));
    ExpectMonth(MonthFile(dir.path(), got.Electricity), got.Electricity);
}

// An interval that does not divide the hour: its grid restarts at midnight, so the other
// clock's grid has ends that were never reached; the reading after the change spans the
// real minutes up to the next end.
class OddIntervalClockChange : public BerlinZoneTest {};

TEST_F(OddIntervalClockChange, MeanPowerStaysRight) {
    const struct {
        QDateTime From;
        std::vector<std::string> Readings; // stamp and Iv
    } cases[] = {
        {Utc(3, 31, 0, 30),
         {"01:38/7", "01:45/7", "01:52/7", "01:59/7", "03:02/3", "03:09/7", "03:16/7", "03:23/7",
          "03:30/7"}},
        {Utc(10, 27, 0, 30),
         {"02:41/7", "02:48/7", "02:55/7", "02:06/11", "02:13/7", "02:20/7", "02:27/7"}},
    };
    for (const auto& c : cases) {
        TReadingBuilder b(1, 7, false);
        std::vector<std::string> got;
        for (int s = 0; s <= 3600; s += kStep)
            if (auto r = b.Sample(LocalAt(c.From.addSecs(s)), Register(s), kPowerKw)) {
                got.push_back(Hm(r->Zeit) + '/' + std::to_string(r->Iv));
                EXPECT_NEAR(r->E * 60 / r->Iv, kPowerKw, 1e-3) << got.back();
            }
        EXPECT_EQ(got, c.Readings);
    }
}

const TClockCase kClockCases[] = {
    {"NormalHour", Utc(3, 30, 0, 0), {"01:15", "01:30", "01:45", "02:00", "02:15", "02:30"}, false},
    // 01:59:59 is followed by 03:00:00: the reading after 01:45 is stamped 03:00.
    {"Spring", Utc(3, 31, 0, 0), {"01:15", "01:30", "01:45", "03:00", "03:15", "03:30"}, true},
    // 02:59:59 is followed by 02:00:00: 02:00 .. 02:30 once more, after 02:45.
    {"Autumn", Utc(10, 27, 0, 0), {"02:15", "02:30", "02:45", "02:00", "02:15", "02:30"}, true},
};

INSTANTIATE_TEST_SUITE_P(Berlin2024, ClockChange, ::testing::ValuesIn(kClockCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
