// The check's formatter made once per run: its looked-up texts are those made afresh, in any
// locale's forms, and a run written in pieces is the table and JSON made whole.
#include "check/core/CheckFormat.h"
#include "check/core/CheckJson.h"
#include "check/core/CheckRun.h"
#include "check/core/CheckText.h"
#include "platform/DateTime.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts from the German settings and replaces just the short date and long time forms, so the
// forms built here differ from the German ones in nothing else.
TFormatSettings Forms(const char* date, const char* time) {
    TFormatSettings fs = GermanFormatSettings();
    fs.ShortDateFormat = QString::fromLatin1(date);
    fs.LongTimeFormat = QString::fromLatin1(time);
    return fs;
}

TEST(CheckFormatter, TimesAsFindingTimeTextInEveryForm) {
    const std::vector<TFormatSettings> forms = {
        GermanFormatSettings(), TFormatSettings(), Forms("d/m/yy", "h:nn:ss.zzz"),
        Forms("yyyy-mm-dd", "h:nn ampm"),
        // A date form that names the hour: cannot be split, still right.
        Forms("dd.mm.yyyy hh", "nn:ss")};
    // The list repeats a day with another time and a time with another day, so a text kept for one
    // must not be given for the other. 0.4 / 86400000 of a day is 0.4 ms, less than the finest
    // unit a form shows. 1899-12-30 is day 0 of TDateTime, and 1e300 lies beyond any calendar
    // date.
    const std::vector<TDateTime> times = {EncodeDate(2024, 3, 5) + EncodeTime(10, 0),
                                          EncodeDate(2024, 3, 5) + EncodeTime(23, 59, 59, 999),
                                          EncodeDate(2024, 3, 6) + EncodeTime(10, 0),
                                          EncodeDate(2024, 10, 27) + EncodeTime(2, 30, 0, 1),
                                          EncodeDate(1899, 12, 30),
                                          EncodeDate(2024, 3, 5) + EncodeTime(10, 0) +
                                              0.4 / 86400000.0,
                                          1e300};
    for (const TFormatSettings& fs : forms) {
        // One formatter serves both rounds of a form; making it inside the round loop would leave
        // the second round nothing to look up.
        TCheckFormatter format(fs);
        for (int round = 0; round < 2; ++round) // made, then looked up
            for (const TDateTime t : times) {
                // The message after the comparison prints just the time, so the trace adds which
                // form failed.
                SCOPED_TRACE(
                    (fs.ShortDateFormat + QLatin1Char('|') + fs.LongTimeFormat).toStdString());
                EXPECT_EQ(format.Time(t).toStdString(), FindingTimeText(t, fs).toStdString()) << t;
            }
    }
}

TEST(CheckRun, PiecesMakeTheWholeTableAndJson) {
    QTemporaryDir dir;
    // A meter that falls now and then, and one file that is no month file.
    TZArray readings;
    // The counter runs 0, 5, 10, 4, 9, 3, 8, 2, 7, 1, 6 and starts again, so it falls 5 times in
    // 11 readings, about 1800 times in 4000. The readings span just under 14 days and stay within
    // March.
    for (int i = 0; i < 4000; ++i)
        readings.push_back(testdata::Reading(EncodeDate(2024, 3, 1) + i * 5 * OneMinute, 9, 0.01f,
                                             float((i * 5) % 11), 5));
    testdata::WriteMonthFile(dir.path(), 9, 2024, 3, testdata::Rows(readings));
    // The name is a valid month file name but the content is not. Such a file still counts as
    // read, so the run is expected to return 0.
    testutil::WriteFile(dir.filePath(QStringLiteral("EM10-202403.dat")), "no month file");
    for (const bool json : {false, true}) {
        TCheckRequest r;
        r.DataPath = dir.path();
        r.Json = json;
        QByteArray whole, err;
        EXPECT_EQ(RunFolderCheck(r, whole, err), 0);
        int pieces = 0;
        QByteArray joined;
        RunFolderCheck(
            r,
            [&](const QByteArray& piece) {
                joined += piece;
                ++pieces;
            },
            [](const QByteArray&) {});
        EXPECT_EQ(joined, whole);
        EXPECT_GT(pieces, 2) << "written in pieces";
        const auto checked = CheckFolder(dir.path(), TCheckFilter(), TCheckLimits());
        ASSERT_TRUE(checked);
        // The reference is built from CheckFolder's results without RunFolderCheck, so the two
        // ways of running are not merely compared with each other.
        const QByteArray reference =
            json ? CheckJson(checked.value()) : CheckTableText(checked.value()).toUtf8();
        EXPECT_EQ(whole, reference);
        EXPECT_GT(checked.value()[0].Check.Findings.size(), 1000u);
    }
}

} // namespace
