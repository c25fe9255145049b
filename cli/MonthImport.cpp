// The tool's imports into one month: load, merge, save through the month document.
#include "MonthImport.h"

#include "import/core/TextImport.h"
#include "logic/MonthDocument.h"

#include <optional>

int ImportIntoMonth(const TCliContext& context, int sensor, TDateTime month,
                    const TMonthMerge& merge) {
    TMonthDocument doc;
    doc.SetDataPath(context.DataPath);
    doc.SetDisplayMode(sensor);
    // A file in the month file's place that is no month file is an error, never an empty month.
    if (const TResult<bool> loaded = doc.LoadMonth(true, month, sensor); !loaded)
        return Fail(loaded.error());
    const TMonthState before = doc.State();
    std::optional<TResult<int>> taken;
    doc.ChangeReadings([&](TDataArray& MData, int& MLen) {
        taken.emplace(merge(MData, MLen, doc.dm()));
        return taken->ok();
    });
    if (!*taken) return Fail(taken->error());
    if (SameRecords(doc.State(), before)) {
        PrintError(QLatin1String(DuplicateText)); // a note: the month file is as it was
        PrintImported(sensor, month, 0, before.MLen);
        return ecOk;
    }
    int count = taken->value();
    bool already = false;
    // Another writer came between the load and the save: the readings go into its file.
    TSaveOptions options;
    options.Reapply = [&](TMonthState& now) -> TResult<bool> {
        const TMonthState fresh = now;
        const TResult<int> again = merge(now.MData, now.MLen, now.dm);
        if (!again) return TError{again.error()};
        count = again.value();
        already = SameRecords(now, fresh);
        return !already;
    };
    if (const TStatus saved = doc.Save(options); !saved) return Fail(saved.error());
    if (already) PrintError(QLatin1String(DuplicateText));
    PrintImported(sensor, month, already ? 0 : count, RecordsInMonth(doc.State(), month));
    return ecOk;
}
