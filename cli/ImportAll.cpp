// import FILE --all: every sensor and month of a text export into its month file at once.
#include "ImportAll.h"

#include "import/core/BulkImport.h"
#include "import/core/BulkSummary.h"
#include "import/core/Merge.h"
#include "import/core/TextImport.h"
#include "platform/FormatSettings.h"

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {

constexpr int kBulkWaitMs = 60'000;

// A bar on one line of the terminal, redrawn in place and wiped at the end, so that the
// summary after it stands alone; nothing at all when standard error is a file or a pipe.
class TProgressBar {
public:
    TProgressBar() : FShown(isatty(STDERR_FILENO) == 1) {}
    ~TProgressBar() {
        if (FLast >= 0) Draw(QString(kWidth + 8, QLatin1Char(' ')) + QLatin1Char('\r'));
    }
    bool operator()(int permille) {
        std::lock_guard lock(FMutex);
        const int percent = permille / 10;
        if (!FShown || percent == FLast) return true;
        FLast = percent;
        const int filled = percent * kWidth / 100;
        Draw(QStringLiteral("[%1%2] %3 %")
                 .arg(QString(filled, QLatin1Char('#')), QString(kWidth - filled, QLatin1Char(' ')))
                 .arg(percent, 3));
        return true;
    }

    // A line of its own above the bar (from any thread); the bar follows at the next step.
    void Note(const QString& message) {
        std::lock_guard lock(FMutex);
        if (FLast >= 0) Draw(QString(kWidth + 8, QLatin1Char(' ')) + QLatin1Char('\r'));
        FLast = -1;
        PrintError(message);
    }

private:
    static constexpr int kWidth = 40;
    static void Draw(const QString& text) {
        const QByteArray bytes = (QLatin1Char('\r') + text).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }
    bool FShown;
    int FLast = -1;
    std::mutex FMutex;
};

} // namespace

int ImportAll(const TCliContext& context, const QString& file, const TImportOptions& options,
              bool json) {
    TResult<TBulkOutcome> got = [&] {
        TProgressBar bar;
        TBulkWriters writers;
        // Another import or the window may be writing the same months; their saves are short.
        writers.WaitMs = kBulkWaitMs;
        writers.Waiting = [&bar](const QString& name) {
            bar.Note(
                QStringLiteral("Warte auf %1: ein anderes Programm schreibt die Datei.").arg(name));
        };
        return BulkImport(file, options, context.DataPath, std::ref(bar), writers);
    }();
    if (!got) return Fail(got.error());
    const TBulkOutcome& outcome = got.value();
    if (outcome.Months.empty()) {
        if (const QString skipped = SkippedLinesText(outcome); !skipped.isEmpty())
            PrintError(skipped);
        return Fail(file + QStringLiteral(": ") + QLatin1String(NoDataText));
    }
    WriteOut(json ? BulkSummaryJson(outcome)
                  : BulkSummaryTable(outcome, FormatSettings().DecimalSeparator).toUtf8());
    // A month whose readings were already there is done; one left unwritten is a failure.
    int code = ecOk;
    for (const TBulkMonth& m : outcome.Months)
        if (!m.Skipped.isEmpty() && m.Skipped != QLatin1String(DuplicateText)) {
            PrintError(m.Skipped);
            code = ecFailed;
        }
    return code;
}
