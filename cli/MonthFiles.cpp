// The tool's way to the month files: a month loaded through the store, never a stand-in.
#include "MonthFiles.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

TResult<TMonthState> LoadMonthFiles(const QString& dataPath, int sensor, TDateTime month) {
    TMonthState state;
    state.DataPath = dataPath;
    SetDisplayMode(state, sensor);
    if (const TResult<bool> loaded = LoadMonth(state, true, month, sensor); !loaded)
        return TError{loaded.error()};
    return state;
}

int RecordsInMonth(const TMonthState& state, TDateTime month) {
    const int n = std::min(state.MLen, int(state.MData.size()));
    const int m = MonthOf(month);
    return int(std::count_if(state.MData.begin(), state.MData.begin() + n,
                             [m](const TSData& d) { return MonthOf(d.Data.Zeit) == m; }));
}

bool SameRecords(const TMonthState& state, const TMonthState& before) {
    if (state.MLen != before.MLen) return false;
    for (int i = 0; i < state.MLen; ++i) {
        TZData now = state.MData[size_t(i)].Data;
        const TZData& was = before.MData[size_t(i)].Data;
        // Gas and water: every load derives the meter reading of all but the first record.
        if (state.dm != dmStrom && i > 0) now.P = was.P;
        if (std::memcmp(&now, &was, sizeof(TZData)) != 0) return false;
    }
    return true;
}
