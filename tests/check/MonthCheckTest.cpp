// The check of one month's records: each kind of finding alone, several together, the month's
// counts, and the two nights a German year changes its clocks.
#include "check/core/MonthCheck.h"
#include "check/core/CheckJson.h"
#include "check/core/CheckText.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"
#include "tests/support/TimeZone.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>

namespace {

using testdata::Reading;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TDateTime At(int day, int h, int m, int s = 0, int month = 3, int year = 2024) {
    return EncodeDateTime(year, month, day, h, m, s);
}

// count readings every iv minutes from t.
std::vector<TZData> Run(TDateTime t, int count, int iv = 5, float e = 0.1f) {
    std::vector<TZData> v;
    for (int i = 0; i < count; ++i) v.push_back(Reading(t + i * iv * OneMinute, 1, e, 0.0f, iv));
    return v;
}

std::vector<TZData> Join(std::initializer_list<std::vector<TZData>> parts) {
    std::vector<TZData> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// One line per finding: kind, from, to and the detail that matters for it.
std::string Line(const TFinding& f) {
    QString s = KindName(f.Kind) + QLatin1Char(' ') + IsoLocalTime(f.From) + QLatin1Char(' ') +
                IsoLocalTime(f.To);
    auto num = [](double v) { return QString::number(v, 'g', 7); };
    switch (f.Kind) {
    case fkGap:
        s += QStringLiteral(" missing=%1 iv=%2").arg(f.Missing).arg(f.Interval);
        break;
    case fkInterval:
        s += QStringLiteral(" iv=%1 count=%2").arg(f.Interval).arg(f.Count);
        break;
    case fkNegative:
    case fkSpike:
        s += QStringLiteral(" value=") + num(f.Value);
        break;
    case fkNonfinite:
        s += (f.Field == vfConsumption ? QStringLiteral(" E=") : QStringLiteral(" P=")) +
             num(f.Value);
        break;
    case fkMeter:
        s += QStringLiteral(" value=%1 previous=%2").arg(num(f.Value), num(f.Previous));
        break;
    case fkDst:
        s += QStringLiteral(" shift=%1").arg(f.ShiftMinutes);
        break;
    default:
        break;
    }
    return s.toStdString();
}

std::vector<std::string> Lines(const TMonthCheck& m) {
    std::vector<std::string> out;
    for (const TFinding& f : m.Findings) out.push_back(Line(f));
    return out;
}

struct TCase {
    const char* Name;
    int Sensor;
    std::vector<TZData> Records;
    std::vector<std::string> Findings;
    int64_t Expected;
    double Coverage;
    int Month = 3; // of 2024
};

void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.Name;
}

void ExpectCase(const TCase& c, const TMonthCheck& m) {
    EXPECT_EQ(Lines(m), c.Findings);
    EXPECT_EQ(m.Records, int64_t(c.Records.size()));
    EXPECT_EQ(m.Expected, c.Expected);
    EXPECT_DOUBLE_EQ(m.Coverage, c.Coverage);
}

class MonthCheckCases : public ::testing::TestWithParam<TCase> {};

TEST_P(MonthCheckCases, FindsWhatIsWrong) {
    const TCase& c = GetParam();
    std::vector<TZData> records = c.Records;
    for (TZData& r : records) r.Nr = uint16_t(c.Sensor);
    // March 2024 without a clock change: these cases do not depend on the zone of the machine.
    ExpectCase(c, CheckMonth(records, c.Sensor, 2024, c.Month, TCheckLimits(), {}));
}

const TCase kCases[] = {
    {"Clean", 1, Run(At(5, 10, 0), 12), {}, 12, 100.0},
    {"Empty", 1, {}, {}, 0, 0.0},
    {"OneReading", 1, {Reading(At(5, 10, 0), 1, 0.1f, 0.0f, 5)}, {}, 1, 100.0},
    {"Gap",
     1,
     Join({Run(At(5, 9, 50), 3), Run(At(5, 12, 0), 2)}),
     {"gap 2024-03-05T10:00:00 2024-03-05T12:00:00 missing=23 iv=5"},
     28,
     17.8},
    // 1.5 intervals apart is no gap yet; 2 intervals are one reading missing.
    {"GapThreshold",
     1,
     {Reading(At(5, 10, 0), 1, 0.1f, 0.0f, 5), Reading(At(5, 10, 7, 30), 1, 0.1f, 0.0f, 5),
      Reading(At(5, 10, 17, 30), 1, 0.1f, 0.0f, 5)},
     {"gap 2024-03-05T10:07:30 2024-03-05T10:17:30 missing=1 iv=5"},
     5,
     60.0},
    // The interval of the second reading decides: 30 minutes are one 15-minute reading missing,
    // 20 minutes none.
    {"GapByIntervalOfSecond",
     1,
     {Reading(At(5, 10, 0), 1, 0.1f, 0.0f, 5), Reading(At(5, 10, 5), 1, 0.1f, 0.0f, 5),
      Reading(At(5, 10, 35), 1, 0.1f, 0.0f, 15), Reading(At(5, 10, 55), 1, 0.1f, 0.0f, 15),
      Reading(At(5, 11, 0), 1, 0.1f, 0.0f, 5)},
     {"gap 2024-03-05T10:05:00 2024-03-05T10:35:00 missing=1 iv=15",
      "interval 2024-03-05T10:35:00 2024-03-05T10:55:00 iv=15 count=2"},
     13,
     38.4},
    // The first reading's interval is not the month's.
    {"UsualIsNotTheFirst",
     1,
     Join({{Reading(At(5, 10, 0), 1, 0.1f, 0.0f, 15)}, Run(At(5, 10, 15), 4)}),
     {"interval 2024-03-05T10:00:00 2024-03-05T10:00:00 iv=15 count=1",
      "gap 2024-03-05T10:00:00 2024-03-05T10:15:00 missing=2 iv=5"},
     7,
     71.4},
    // As many of two intervals: the shorter is the month's.
    {"UsualOfTwoAsFrequent",
     1,
     {Reading(At(5, 10, 0), 1, 0.1f, 0.0f, 15), Reading(At(5, 10, 15), 1, 0.1f, 0.0f, 15),
      Reading(At(5, 10, 20), 1, 0.1f, 0.0f, 5), Reading(At(5, 10, 25), 1, 0.1f, 0.0f, 5)},
     {"interval 2024-03-05T10:00:00 2024-03-05T10:15:00 iv=15 count=2"},
     6,
     66.6},
    {"Duplicate",
     1,
     {Reading(At(5, 10, 0), 1, 0.1f, 0.0f, 5), Reading(At(5, 10, 5), 1, 0.1f, 0.0f, 5),
      Reading(At(5, 10, 5), 1, 0.1f, 0.0f, 5), Reading(At(5, 10, 10), 1, 0.1f, 0.0f, 5)},
     {"duplicate 2024-03-05T10:05:00 2024-03-05T10:05:00"},
     3,
     100.0},
    // The reading after the one out of order is measured from the latest before it: no gap.
    {"Disorder",
     1,
     {Reading(At(5, 10, 0), 1, 0.1f, 0.0f, 5), Reading(At(5, 10, 5), 1, 0.1f, 0.0f, 5),
      Reading(At(5, 10, 10), 1, 0.1f, 0.0f, 5), Reading(At(5, 9, 30), 1, 0.1f, 0.0f, 5),
      Reading(At(5, 10, 15), 1, 0.1f, 0.0f, 5)},
     {"disorder 2024-03-05T09:30:00 2024-03-05T10:10:00"},
     10,
     50.0},
    // A run of one odd interval is one finding; an interval of 0 is odd too and counts no gap.
    {"Interval",
     1,
     Join({Run(At(5, 10, 0), 6),
           {Reading(At(5, 10, 30), 1, 0.1f, 0.0f, 0)},
           Run(At(5, 10, 40), 3, 10),
           Run(At(5, 11, 10), 6)}),
     {"interval 2024-03-05T10:30:00 2024-03-05T10:30:00 iv=0 count=1",
      "interval 2024-03-05T10:40:00 2024-03-05T11:00:00 iv=10 count=3",
      "gap 2024-03-05T11:00:00 2024-03-05T11:10:00 missing=1 iv=5"},
     20,
     80.0},
    // Without any interval the readings present are all that is expected.
    {"NoIntervalAtAll",
     1,
     {Reading(At(5, 10, 0), 1, 0.1f, 0.0f, 0), Reading(At(5, 10, 5), 1, 0.1f, 0.0f, 0),
      Reading(At(5, 10, 30), 1, 0.1f, 0.0f, 0)},
     {"interval 2024-03-05T10:00:00 2024-03-05T10:30:00 iv=0 count=3"},
     3,
     100.0},
    {"Negative",
     1,
     {Reading(At(5, 10, 0), 1, 0.1f, 0.0f, 5), Reading(At(5, 10, 5), 1, -0.25f, 0.0f, 5),
      Reading(At(5, 10, 10), 1, 0.1f, 0.0f, 5)},
     {"negative 2024-03-05T10:05:00 2024-03-05T10:05:00 value=-0.25"},
     3,
     100.0},
    {"Nonfinite",
     1,
     {Reading(At(5, 10, 0), 1, kNaN, 0.0f, 5), Reading(At(5, 10, 5), 1, 0.1f, -kInf, 5),
      Reading(At(5, 10, 10), 1, 0.1f, 0.0f, 5)},
     {"nonfinite 2024-03-05T10:00:00 2024-03-05T10:00:00 E=nan",
      "nonfinite 2024-03-05T10:05:00 2024-03-05T10:05:00 P=-inf"},
     3,
     100.0},
    // 5 kWh in 5 minutes are 60 kW, above 50 kW; 4 kWh are 48 kW.
    {"SpikePower",
     1,
     {Reading(At(5, 10, 0), 1, 4.0f, 0.0f, 5), Reading(At(5, 10, 5), 1, 5.0f, 0.0f, 5)},
     {"spike 2024-03-05T10:05:00 2024-03-05T10:05:00 value=60"},
     2,
     100.0},
    // Gas: 2 m³ in 5 minutes are 24 m³/h, above 20; water: 0.5 m³ are 6 m³/h, above 5.
    {"SpikeGas",
     9,
     {Reading(At(5, 10, 0), 1, 1.5f, 0.0f, 5), Reading(At(5, 10, 5), 1, 2.0f, 0.0f, 5)},
     {"spike 2024-03-05T10:05:00 2024-03-05T10:05:00 value=24"},
     2,
     100.0},
    {"SpikeWater",
     17,
     {Reading(At(5, 10, 0), 1, 0.4f, 0.0f, 5), Reading(At(5, 10, 5), 1, 0.5f, 0.0f, 5)},
     {"spike 2024-03-05T10:05:00 2024-03-05T10:05:00 value=6"},
     2,
     100.0},
    // Gas and water meters never run back; an electricity peak power may fall.
    {"MeterGas",
     9,
     {Reading(At(5, 10, 0), 1, 0.1f, 100.0f, 5), Reading(At(5, 10, 5), 1, 0.1f, 100.1f, 5),
      Reading(At(5, 10, 10), 1, 0.1f, 100.05f, 5)},
     {"meter 2024-03-05T10:10:00 2024-03-05T10:10:00 value=100.05 previous=100.1"},
     3,
     100.0},
    {"PeakPowerFalls",
     1,
     {Reading(At(5, 10, 0), 1, 0.1f, 3.0f, 5), Reading(At(5, 10, 5), 1, 0.1f, 1.0f, 5)},
     {},
     2,
     100.0},
    // Readings of another month or none take no part in gaps and order.
    {"Outside",
     1,
     {Reading(At(5, 10, 0), 1, 0.1f, 0.0f, 5), Reading(At(1, 0, 0, 0, 4), 1, 0.1f, 0.0f, 5),
      Reading(At(5, 10, 5), 1, 0.1f, 0.0f, 5), Reading(At(5, 10, 10, 0, 3, 2023), 1, 0.1f, 0.0f, 5),
      Reading(std::numeric_limits<double>::quiet_NaN(), 1, 0.1f, 0.0f, 5),
      Reading(At(5, 10, 10), 1, 0.1f, 0.0f, 5)},
     {"outside 2023-03-05T10:10:00 2023-03-05T10:10:00",
      "outside 2024-04-01T00:00:00 2024-04-01T00:00:00", "outside  "},
     3,
     100.0},
    {"SeveralTogether",
     9,
     {Reading(At(5, 10, 0), 1, 0.1f, 10.0f, 5), Reading(At(5, 10, 5), 1, -0.2f, 10.1f, 5),
      Reading(At(5, 10, 5), 1, 0.1f, 9.9f, 5), Reading(At(5, 11, 0), 1, 3.0f, 10.0f, 5),
      Reading(At(5, 10, 30), 1, 0.1f, 10.1f, 15)},
     {"negative 2024-03-05T10:05:00 2024-03-05T10:05:00 value=-0.2",
      "meter 2024-03-05T10:05:00 2024-03-05T10:05:00 value=9.9 previous=10.1",
      "duplicate 2024-03-05T10:05:00 2024-03-05T10:05:00",
      "gap 2024-03-05T10:05:00 2024-03-05T11:00:00 missing=10 iv=5",
      "interval 2024-03-05T10:30:00 2024-03-05T10:30:00 iv=15 count=1",
      "disorder 2024-03-05T10:30:00 2024-03-05T11:00:00",
      "spike 2024-03-05T11:00:00 2024-03-05T11:00:00 value=36"},
     13,
     30.7},
};

INSTANTIATE_TEST_SUITE_P(Kinds, MonthCheckCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MonthCheck, LimitsComeFromTheSettings) {
    TCheckLimits limits;
    limits.MaxPower = 100;
    const std::vector<TZData> records = {Reading(At(5, 10, 0), 1, 5.0f, 0.0f, 5),
                                         Reading(At(5, 10, 5), 1, 9.0f, 0.0f, 5)};
    EXPECT_EQ(Lines(CheckMonth(records, 1, 2024, 3, limits, {})),
              std::vector<std::string>{"spike 2024-03-05T10:05:00 2024-03-05T10:05:00 value=108"});
}

using BerlinTime = BerlinZoneTest;

TEST_F(BerlinTime, ClockChangesOfTheYear) {
    const std::vector<TClockChange> march = ClockChanges(2024, 3);
    ASSERT_EQ(march.size(), 1u);
    EXPECT_EQ(IsoLocalTime(march[0].Start), QStringLiteral("2024-03-31T02:00:00"));
    EXPECT_EQ(march[0].ShiftMinutes, 60);
    const std::vector<TClockChange> october = ClockChanges(2024, 10);
    ASSERT_EQ(october.size(), 1u);
    EXPECT_EQ(IsoLocalTime(october[0].Start), QStringLiteral("2024-10-27T03:00:00"));
    EXPECT_EQ(october[0].ShiftMinutes, -60);
    EXPECT_TRUE(ClockChanges(2024, 7).empty());
}

class DstNights : public BerlinTime, public ::testing::WithParamInterface<TCase> {};

TEST_P(DstNights, AreNoGapOrDisorder) {
    const TCase& c = GetParam();
    // The clock changes come from the system zone, Berlin's.
    ExpectCase(c, CheckMonth(c.Records, c.Sensor, 2024, c.Month, TCheckLimits()));
}

const TCase kDstCases[] = {
    // 01:55 is followed by 03:00: five minutes went by.
    {"Spring",
     1,
     Join({Run(At(31, 1, 0), 12), Run(At(31, 3, 0), 12)}),
     {"dst 2024-03-31T01:55:00 2024-03-31T03:00:00 shift=60"},
     24,
     100.0},
    // A real gap over the jump counts only the time that went by: 01:50 to 03:30 is 40 minutes.
    {"SpringWithGap",
     1,
     Join({Run(At(31, 1, 0), 11), Run(At(31, 3, 30), 6)}),
     {"dst 2024-03-31T01:50:00 2024-03-31T03:30:00 shift=60",
      "gap 2024-03-31T01:50:00 2024-03-31T03:30:00 missing=7 iv=5"},
     24,
     70.8},
    // 02:00 to 02:55 twice, the second time an hour later.
    {"Autumn",
     1,
     Join({Run(At(27, 1, 0, 0, 10), 24), Run(At(27, 2, 0, 0, 10), 12),
           Run(At(27, 3, 0, 0, 10), 12)}),
     {"dst 2024-10-27T02:00:00 2024-10-27T02:55:00 shift=-60"},
     48,
     100.0,
     10},
    // A device that keeps one clock all year shows nothing unusual on either night.
    {"SpringOneClock", 1, Run(At(31, 1, 0), 36), {}, 36, 100.0},
    {"AutumnOneClock", 1, Run(At(27, 1, 0, 0, 10), 36), {}, 36, 100.0, 10},
    // A reading going back by more than the repeated hour is out of order all the same.
    {"AutumnDisorder",
     1,
     Join({Run(At(27, 2, 0, 0, 10), 12), {Reading(At(27, 1, 0, 0, 10), 1, 0.1f, 0.0f, 5)}}),
     {"disorder 2024-10-27T01:00:00 2024-10-27T02:55:00"},
     24,
     54.1,
     10},
};

INSTANTIATE_TEST_SUITE_P(Berlin2024, DstNights, ::testing::ValuesIn(kDstCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
