// The month document without a window: loading, the time range, saving, a file changed by
// another program, the meter-reading recalculation, and the signals each of them sends.
#include "logic/MonthDocument.h"
#include "platform/FormatSettings.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"
#include "util/FileUtils.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testdata::MonthFile;
using testdata::Reading;
using testdata::Series;

const TDateTime March = EncodeDate(2024, 3, 1);

class MonthDocumentTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TMonthDocument Doc;
    QSignalSpy Changing{&Doc, &TMonthDocument::MonthChanging};
    QSignalSpy Changed{&Doc, &TMonthDocument::MonthChanged};
    QSignalSpy Readings{&Doc, &TMonthDocument::ReadingsChanged};
    QSignalSpy Range{&Doc, &TMonthDocument::RangeChanged};

    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Doc.SetDataPath(Dir.path());
    }
    QString File(int sensor, TDateTime month) const {
        return AddPathDelim(Dir.path()) + GetDataFileName(sensor, month);
    }
    QString Write(int sensor, TDateTime month, const TDataArray& records) const {
        return testdata::WriteMonthFile(Dir.path(), sensor, YearOf(month), MonthOf(month), records);
    }
    void ClearSpies() {
        for (QSignalSpy* spy : {&Changing, &Changed, &Readings, &Range}) spy->clear();
    }
    // A load that read the month's own file.
    void Load(int sensor, TDateTime month) {
        Doc.SetDisplayMode(sensor);
        const TResult<bool> loaded = Doc.LoadMonth(true, month, sensor);
        ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
        ASSERT_TRUE(loaded.value());
        ClearSpies();
    }
};

TEST_F(MonthDocumentTest, LoadReadsTheMonthAndTheNextAndSignalsOnlyWhenItReads) {
    Write(9, March, Series(March, 3, 60, 9, 1.5f, 100.0f));
    Write(9, EncodeDate(2024, 4, 1), Series(EncodeDate(2024, 4, 1), 2, 60, 9, 1.0f, 7.0f));
    Doc.SetDisplayMode(9);
    const TResult<bool> loaded = Doc.LoadMonth(false, March + 14, 9);
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded.value());
    EXPECT_EQ(Doc.DataName(), File(9, March));
    EXPECT_EQ(Doc.MLen(), 3);
    EXPECT_EQ(Doc.MData().size(), 5u);
    EXPECT_EQ(Doc.MonStart(), March);
    EXPECT_EQ(Doc.Sensor(), 9);
    EXPECT_EQ(Doc.LoadedMonth(), 3);
    EXPECT_TRUE(Doc.New());
    // Gas: the running meter reading over the month's own records; April keeps its own.
    EXPECT_FLOAT_EQ(Doc.MData()[2].Data.P, 103.0f);
    EXPECT_FLOAT_EQ(Doc.MData()[3].Data.P, 7.0f);
    ASSERT_EQ(Changing.count(), 1);
    EXPECT_EQ(Changing.first().first().toString(), File(9, March));
    EXPECT_EQ(Changed.count(), 1);
    EXPECT_EQ(Range.count(), 0);

    // The same month again without force: nothing read, nothing sent.
    Doc.TableBuilt();
    ClearSpies();
    const TResult<bool> again = Doc.LoadMonth(false, March + 20, 9);
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again.value());
    EXPECT_FALSE(Doc.New());
    EXPECT_EQ(Changed.count() + Changing.count(), 0);
    // With force, or as Reload, it is read again.
    ASSERT_TRUE(Doc.Reload().value());
    EXPECT_TRUE(Doc.New());
    EXPECT_EQ(Changed.count(), 1);
}

TEST_F(MonthDocumentTest, AMissingMonthIsEmptyAndAForeignFileIsAnError) {
    Write(1, EncodeDate(2024, 4, 1), Series(EncodeDate(2024, 4, 1), 2, 60, 1));
    const TResult<bool> missing = Doc.LoadMonth(false, March, 1);
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing.value());
    EXPECT_EQ(Doc.MLen(), 0);
    EXPECT_EQ(Doc.MData().size(), 2u); // the following month is still shown
    EXPECT_EQ(Changed.count(), 1);

    testutil::WriteFile(File(1, March), "not a month file");
    const TResult<bool> foreign = Doc.LoadMonth(true, March, 1);
    ASSERT_FALSE(foreign.ok());
    EXPECT_EQ(foreign.error(), NotMonthFileText(File(1, March)));
    EXPECT_EQ(Doc.MLen(), 0);
    // It is kept: a change cannot be saved over it.
    Doc.ChangeReadings([](TDataArray& data, int& len) {
        data.insert(data.begin(), TSData{Reading(March, 1), false});
        len = 1;
        return true;
    });
    EXPECT_FALSE(Doc.Save().ok());
    EXPECT_EQ(testutil::ReadFile(File(1, March)), QByteArray("not a month file"));
}

TEST_F(MonthDocumentTest, TheRangeMovesWithItsLengthAndSignalsEachChange) {
    Doc.SetRange(EncodeDateTime(2024, 3, 31, 10, 30, 42), EncodeDateTime(2024, 4, 1, 12, 30, 42));
    EXPECT_EQ(Range.count(), 1);
    Doc.SetRange(Doc.ADt(), Doc.EDt()); // no change, no signal
    EXPECT_EQ(Range.count(), 1);

    // A new start day: the time of day to the minute, the length kept, the day clamped by the
    // caller's month arithmetic.
    Doc.SetStartDate(IncMonth(Doc.ADt(), 1));
    EXPECT_NEAR(Doc.ADt(), EncodeDateTime(2024, 4, 30, 10, 30), OneSecond / 10);
    EXPECT_NEAR(Doc.EDt() - Doc.ADt(), 1 + 2 * OneHour, OneSecond / 10);
    EXPECT_EQ(Range.count(), 2);

    Doc.MoveRangeStart(EncodeDate(2024, 5, 2), EncodeTime(6, 0));
    EXPECT_NEAR(Doc.ADt(), EncodeDateTime(2024, 5, 2, 6, 0), OneSecond / 10);
    EXPECT_NEAR(Doc.EDt(), EncodeDateTime(2024, 5, 3, 8, 0), OneSecond / 10);
    Doc.SetRangeEnd(EncodeDateTime(2024, 5, 2, 9, 0));
    EXPECT_NEAR(Doc.ADt(), EncodeDateTime(2024, 5, 2, 6, 0), OneSecond / 10);
    EXPECT_NEAR(Doc.EDt(), EncodeDateTime(2024, 5, 2, 9, 0), OneSecond / 10);
    EXPECT_EQ(Range.count(), 4);
    // Moving the range loads nothing.
    EXPECT_EQ(Changed.count() + Changing.count(), 0);
    EXPECT_TRUE(Doc.DataName().isEmpty());
}

// The month a save writes is the loaded one, wherever the range went since: March's readings
// never end up filtered by April's month number.
TEST_F(MonthDocumentTest, SaveWritesTheLoadedMonthAfterTheRangeMovedWithoutALoad) {
    const QString file = Write(1, March, Series(March, 4, 60, 1, 0.25f));
    Load(1, March);
    Doc.SetRange(EncodeDate(2024, 4, 10), EncodeDate(2024, 4, 11));
    TRecordEdit edit;
    edit.energy = 2;
    edit.lastValue = 5;
    Doc.EditRecord(1, edit, GermanFormatSettings());
    EXPECT_EQ(Readings.count(), 1);
    const TStatus saved = Doc.Save();
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    TDataArray expected = Series(March, 4, 60, 1, 0.25f);
    expected[1].Data.E = 2;
    expected[1].Data.P = 5;
    EXPECT_EQ(testutil::ReadFile(file), MonthFile(expected));
    EXPECT_EQ(Doc.LoadedMonth(), 3);
    // A save is no new month.
    EXPECT_EQ(Changed.count(), 0);
}

TEST_F(MonthDocumentTest, AFileChangedOutsideIsLoadedAgainInsteadOfWrittenOver) {
    const QString file = Write(1, March, Series(March, 2, 60, 1, 0.25f));
    Load(1, March);
    // Another program adds a reading.
    const QByteArray theirs = MonthFile(Series(March, 3, 60, 1, 0.5f));
    testutil::WriteFile(file, theirs);
    TRecordEdit edit;
    edit.energy = 9;
    Doc.EditRecord(0, edit, GermanFormatSettings());
    const TStatus saved = Doc.Save();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), ChangedOutsideText(file));
    EXPECT_EQ(testutil::ReadFile(file), theirs);
    // The document holds what is on disk now, and says so.
    EXPECT_EQ(Doc.MLen(), 3);
    EXPECT_FLOAT_EQ(Doc.MData()[0].Data.E, 0.5f);
    EXPECT_EQ(Changing.count(), 1);
    EXPECT_EQ(Changed.count(), 1);
    // The next change is saved over that state.
    Doc.EditRecord(0, edit, GermanFormatSettings());
    ASSERT_TRUE(Doc.Save().ok());
    TDataArray expected = Series(March, 3, 60, 1, 0.5f);
    expected[0].Data.E = 9;
    EXPECT_EQ(testutil::ReadFile(file), MonthFile(expected));
}

TEST_F(MonthDocumentTest, RecalculationStartsFromThePreviousMonthsLastDay) {
    // February ends on its last day at 40.5 with 0.25 consumed after that reading.
    Write(9, EncodeDate(2024, 2, 1),
          Series(EncodeDateTime(2024, 2, 29, 23, 0), 1, 60, 9, 0.25f, 40.5f));
    const QString file = Write(9, March, Series(March, 4, 60, 9, 1.0f, 3.0f));
    Load(9, March);
    // The range elsewhere does not change which month is "previous".
    Doc.SetRange(EncodeDate(2025, 7, 1), EncodeDate(2025, 7, 2));
    EXPECT_DOUBLE_EQ(Doc.MeterStartValue(), 40.75);
    Doc.SetMeterReading(100);
    EXPECT_EQ(Readings.count(), 1);
    EXPECT_FLOAT_EQ(Doc.MData()[0].Data.P, 100.0f);
    EXPECT_FLOAT_EQ(Doc.MData()[3].Data.P, 103.0f);
    ASSERT_TRUE(Doc.Save().ok());
    ASSERT_TRUE(Doc.Reload().value());
    EXPECT_FLOAT_EQ(Doc.MData()[0].Data.P, 100.0f);
    EXPECT_FLOAT_EQ(Doc.MData()[3].Data.P, 103.0f);

    // Without a previous month the month's own first reading is offered.
    QFile::remove(File(9, EncodeDate(2024, 2, 1)));
    EXPECT_DOUBLE_EQ(Doc.MeterStartValue(), 100.0);
}

TEST_F(MonthDocumentTest, ImportsChangeTheReadingsThroughOneDoor) {
    Write(1, March, Series(March, 2, 60, 1));
    Load(1, March);
    // A change that finds nothing to do leaves the month as it was.
    EXPECT_FALSE(Doc.ChangeReadings([](TDataArray&, int&) { return false; }));
    EXPECT_EQ(Readings.count(), 0);
    Doc.TableBuilt();
    EXPECT_TRUE(Doc.ChangeReadings([](TDataArray& data, int& len) {
        data.insert(data.begin() + len, TSData{Reading(March + 0.5, 1), false});
        ++len;
        return true;
    }));
    EXPECT_EQ(Doc.MLen(), 3);
    EXPECT_TRUE(Doc.New()); // the table is built anew
    EXPECT_EQ(Readings.count(), 1);

    TTableCursor cursor;
    Doc.ClickRecord(cursor, 2, false, false);
    EXPECT_TRUE(Doc.MData()[2].IsSelected);
    Doc.SetSelected(2, false);
    EXPECT_FALSE(Doc.MData()[2].IsSelected);
    EXPECT_EQ(Readings.count(), 3);
}

} // namespace
