#pragma once
// The reading half of the bulk import: the file cut into stretches at line starts, a pool of
// workers (started once) that parse a stretch each and group its readings by sensor and month,
// and the stretches' groups joined in file order without another pass over the readings.
#include "import/core/BulkImport.h"
#include "store/Records.h"

#include <vector>

// The readings of one sensor and month, in file order, with the interval the single import
// would give them.
struct TBulkGroup {
    int Sensor = 0;
    int Month = 0;              // year * 12 + month - 1
    TDateTime From = 0, To = 0; // the calendar month
    uint16_t Iv = 5;
    size_t Count = 0;
    // The readings in pieces (a stretch's run each, or of a fixed size): growing never copies
    // them, and memory stays close to what they need.
    std::vector<TZArray> Pieces;

    void Add(const TZData& r);
    const TZData& First() const { return Pieces.front().front(); }
    // All of them in file order, each with the group's interval.
    TZArray Readings() const;
};

// Groups in the order of their first line. False: stopped through progress (0..499). Lines
// whose address is not a whole number from 1 to 23 are left out and counted in
// badAddressLines. Each thread parses about stretchBytes of the file at a time (the result
// never depends on it).
TResult<bool> ReadBulkGroups(const QString& fileName, const TImportOptions& options,
                             const TBulkProgress& progress, std::vector<TBulkGroup>& groups,
                             size_t* badAddressLines = nullptr, qint64 stretchBytes = 2 << 20);
