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
    if (const TStatus saved = SaveMonthFile(state, month); !saved) return Fail(saved.error());
    PrintImported(sensor, month, taken.value(), RecordsInMonth(state, month));
    return ecOk;
}
