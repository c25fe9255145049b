// The common end of the tool's imports: the month loaded, the readings merged and saved.
#include "MonthImport.h"

#include "import/core/TextImport.h"

int ImportIntoMonth(const TCliContext& context, int sensor, TDateTime month,
                    const std::function<TResult<int>(TMonthState&)>& merge) {
    TResult<TMonthState> loaded = LoadMonthFiles(context.DataPath, sensor, month);
    if (!loaded) return Fail(loaded.error());
    TMonthState& state = loaded.value();
    const TMonthState before = state;
    const TResult<int> taken = merge(state);
    if (!taken) return Fail(taken.error());
    if (SameRecords(state, before)) {
        PrintError(QLatin1String(DuplicateText)); // a note: the month file is as it was
        PrintImported(sensor, month, 0, before.MLen);
        return ecOk;
    }
    int count = taken.value();
    bool already = false;
    // Another writer came between the load and the save: the readings go into its file.
    TSaveOptions options;
    options.Reapply = [&](TMonthState& now) -> TResult<bool> {
        const TMonthState fresh = now;
        const TResult<int> again = merge(now);
        if (!again) return TError{again.error()};
        count = again.value();
        already = SameRecords(now, fresh);
        return !already;
    };
    if (const TStatus saved = SaveMonthFile(state, month, options); !saved)
        return Fail(saved.error());
    if (already) PrintError(QLatin1String(DuplicateText));
    PrintImported(sensor, month, already ? 0 : count, RecordsInMonth(state, month));
    return ecOk;
}
