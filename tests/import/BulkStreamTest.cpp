// The bulk import writing months while it reads: the same month files and summary as one
// pass over the whole file, in any order of lines, and memory that does not grow with the file.
#include "ImportFixture.h"

#include "import/core/BulkImport.h"
#include "import/core/BulkSummary.h"
#include "store/MonthStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

using testdata::MonthFile;

// Sensors 3 (electricity), 10 (gas) and 20 (water) every six hours from February to April
// 2024, in time order; now and then a line leaves out its value, which it takes from the
// sensor's line before.
std::vector<QByteArray> Lines() {
    std::vector<QByteArray> lines;
    const TDateTime start = EncodeDateTime(2024, 2, 1, 0, 0);
    for (int step = 0; step < 89 * 4; ++step) {
        int y, mo, d, h, mi, s, ms;
        DecodeDateTime(start + step * 6.0 / 24, y, mo, d, h, mi, s, ms);
        for (const int adr : {3, 10, 20}) {
            char line[64];
            const int n =
                step % 17 == 5
                    ? std::snprintf(line, sizeof line, "%02d.%02d.%04d %02d:%02d;%d;\n", d, mo, y,
                                    h, mi, adr)
                    : std::snprintf(line, sizeof line, "%02d.%02d.%04d %02d:%02d;%d;%d.%d\n", d, mo,
                                    y, h, mi, adr, step % 7, adr);
            lines.emplace_back(line, n);
        }
    }
    return lines;
}

QByteArray Joined(const std::vector<QByteArray>& lines) {
    QByteArray b;
    for (const QByteArray& l : lines) b += l;
    return b;
}

struct StreamRun {
    QTemporaryDir dir;
    QString data = dir.filePath(QStringLiteral("daten"));
    QString path = dir.filePath(QStringLiteral("export.csv"));
    TImportOptions options = Options(';', 0, '.', 1, {1, 2, 3, 0});

    explicit StreamRun(const QByteArray& bytes) {
        QDir().mkpath(data);
        testutil::WriteFile(path, bytes);
        // Month files there before: readings inside and outside the file's span, a damaged
        // one.
        const TDateTime mar = EncodeDateTime(2024, 3, 1, 0, 0);
        testdata::WriteMonthFile(
            data, 3, 2024, 3,
            testdata::Rows({Reading(mar - 1.0 / 96, 3, 4), Reading(mar + 3.1, 3, 5),
                            Reading(mar + 30.99, 3, 6)}));
        testdata::WriteMonthFile(
            data, 10, 2024, 2,
            testdata::Rows({Reading(mar - 29 + 0.01, 10, 1, 50), Reading(mar - 0.001, 10, 2, 51)}));
        testutil::WriteFile(data + QStringLiteral("/EM20-202404.dat"), "EM1000 DATA FILX");
    }
    std::map<QString, QByteArray> Files() const {
        std::map<QString, QByteArray> m;
        for (const QString& n : QDir(data).entryList(QDir::Files | QDir::Hidden))
            m[n] = testutil::ReadFile(data + QLatin1Char('/') + n);
        return m;
    }
};

// The summary as the user reads it, with the file of each month (the folder left out).
std::vector<QStringList> Summary(const TBulkOutcome& out, const QString& data) {
    std::vector<QStringList> rows;
    for (const TBulkMonth& m : out.Months) {
        rows.push_back(BulkSummaryRow(m, QLatin1Char(',')) << QFileInfo(m.FileName).fileName());
        rows.back().replaceInStrings(data, QStringLiteral("D"));
    }
    return rows;
}

TEST(BulkStream, MonthsWrittenWhileReadingAreThoseOfOnePassInAnyOrderOfLines) {
    const std::vector<QByteArray> inOrder = Lines();
    std::vector<QByteArray> bySensor, lateMonth, reversed(inOrder.rbegin(), inOrder.rend()),
        shuffled = inOrder;
    for (const char* adr : {";3;", ";10;", ";20;"})
        for (const QByteArray& l : inOrder)
            if (l.contains(adr)) bySensor.push_back(l);
    std::vector<QByteArray> late; // the gas meter's March, at the end
    for (const QByteArray& l : inOrder)
        (l.contains(".03.2024") && l.contains(";10;") ? late : lateMonth).push_back(l);
    lateMonth.insert(lateMonth.end(), late.begin(), late.end());
    std::mt19937 random(7);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    struct Case {
        const char* name;
        const std::vector<QByteArray>& lines;
        bool streams; // months are written before the file is read to its end
    } cases[] = {
        {"in time order", inOrder, true},  {"sorted by sensor", bySensor, true},
        {"a late month", lateMonth, true}, {"reversed", reversed, false},
        {"shuffled", shuffled, true},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = Joined(c.lines);
        StreamRun whole(bytes), streamed(bytes);
        const size_t before = streamed.Files().size();
        bool firstTime = true, writtenWhileReading = false;
        const auto watch = [&](int permille) {
            if (firstTime && permille < 490 && streamed.Files().size() > before + 1)
                writtenWhileReading = true;
            return true;
        };
        // Twice: into the month files there before, then over what the first time wrote
        // (every month a duplicate).
        for (int time = 0; time < 2; ++time) {
            const TResult<TBulkOutcome> one =
                BulkImport(whole.path, whole.options, whole.data, {}, {}, qint64(1) << 30);
            const TResult<TBulkOutcome> cut =
                BulkImport(streamed.path, streamed.options, streamed.data, watch, {}, 97);
            ASSERT_TRUE(one.ok() && cut.ok()) << c.name;
            ASSERT_EQ(one->Months.size(), 9u) << c.name;
            EXPECT_EQ(Summary(cut.value(), streamed.data), Summary(one.value(), whole.data))
                << c.name << " " << time;
            EXPECT_EQ(streamed.Files(), whole.Files()) << c.name << " " << time;
            firstTime = false;
        }
        EXPECT_EQ(writtenWhileReading, c.streams) << c.name;
    }
}

// Resident memory of the process in kB: now (VmRSS) or the peak since the last reset (VmHWM).
long MemoryKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ')[0].toLong();
    return -1;
}

// The peak of resident memory in kB above what the process held before, while importing
// days of 23 sensors' hourly readings, and how much those readings take.
long PeakOfImportKb(int days, long& readingsKb) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    const QString data = dir.filePath(QStringLiteral("daten"));
    QDir().mkpath(data);
    size_t readings = 0;
    {
        QByteArray b;
        const TDateTime start = EncodeDate(2018, 1, 1);
        char line[64];
        for (int step = 0; step < days * 24; ++step) {
            int y, mo, d, h, mi, s, ms;
            DecodeDateTime(start + step / 24.0 + OneSecond, y, mo, d, h, mi, s, ms);
            for (int adr = 1; adr <= 23; ++adr) {
                b.append(line, std::snprintf(line, sizeof line, "%02d.%02d.%04d %02d:%02d;%d;%d\n",
                                             d, mo, y, h, mi, adr, step % 10));
                ++readings;
            }
        }
        testutil::WriteFile(path, b);
    }
    readingsKb = long(readings * sizeof(TZData) / 1024);
    const long before = MemoryKb("VmRSS:");
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return -1;
    reset.close();
    const TResult<TBulkOutcome> r =
        BulkImport(path, Options(';', 0, '.', 1, {1, 2, 3, 0}), data, {}, {}, 64 << 10);
    const long peak = MemoryKb("VmHWM:") - before;
    EXPECT_TRUE(r.ok() && !r->Months.empty()) << days;
    return peak;
}

TEST(BulkStream, MemoryStaysWithTheMonthsUnderWayNotTheFile) {
    long kb = 0;
    // Two months first, so that what any import sets up once (its threads' buffers, the
    // allocator's pools) is there before the peak is measured.
    if (PeakOfImportKb(61, kb) < 0 || MemoryKb("VmHWM:") < 0)
        GTEST_SKIP() << "no peak memory to be read here";
    const long peak = PeakOfImportKb(3 * 365, kb);
    // Holding the readings of the file would take more than they do themselves.
    EXPECT_LT(peak, kb) << "peak " << peak << " kB, of " << kb << " kB of readings";
}

} // namespace
