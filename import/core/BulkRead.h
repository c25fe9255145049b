#pragma once
// The reading half of the bulk import: the file cut into stretches at line starts, a pool of
// workers (started once) that parse a stretch each and group its readings by sensor and month,
// and the stretches' groups joined in file order without another pass over the readings.
//
// Memory stays bounded by the months still open: an export is in time order in practice, so
// once the stretches joined have moved past a month (every sensor), its group is handed on and
// its readings leave the reader. A month that has lines after that (a file not in time order)
// is read again at the end, whole, from the stretches that hold it.
#include "import/core/BulkImport.h"
#include "store/Records.h"

#include <functional>
#include <memory>
#include <vector>

// The readings of one sensor and month, in file order, with the interval the single import
// would give them.
struct TBulkGroup {
    int Sensor = 0;
    int Month = 0;              // year * 12 + month - 1
    TDateTime From = 0, To = 0; // the calendar month
    uint16_t Iv = 5;
    size_t Count = 0;
    // Handed on a second time, whole: the first time it lacked lines that came later.
    bool Again = false;
    // The readings in pieces (a stretch's run each, or of a fixed size): growing never copies
    // them, and memory stays close to what they need.
    std::vector<TZArray> Pieces;

    void Add(const TZData& r);
    const TZData& First() const { return Pieces.front().front(); }
    // All of them in file order, each with the group's interval.
    TZArray Readings() const;
    // The same into all, whose memory is used again.
    void Readings(TZArray& all) const;
};

// Told of groups on the reading thread, in the order of their first lines.
using TBulkGroups = std::function<void(std::vector<TBulkGroup>& groups)>;

class TBulkReader {
public:
    TBulkReader(const QString& fileName, const TImportOptions& options,
                qint64 stretchBytes = kBulkStretchBytes);
    ~TBulkReader();

    // Reads the file. finished, when given, is told of the months finished while reading;
    // rest gets the groups left at the end. False: stopped through progress (0..499).
    TResult<bool> Read(const TBulkProgress& progress, std::vector<TBulkGroup>& rest,
                       const TBulkGroups& finished = {});
    // Lines whose address is not a whole number from 1 to 23, left out.
    size_t BadAddressLines() const;
    // The months handed on before their last line (Again), read once more whole, in batches
    // of about maxReadings readings, each batch told to again.
    TResult<bool> ReadAgain(const TBulkGroups& again, size_t maxReadings = size_t(1) << 21);

    class TImpl;

private:
    std::unique_ptr<TImpl> FImpl;
};

// Every group in the order of its first line, nothing handed on early. False: stopped
// through progress (0..499).
TResult<bool> ReadBulkGroups(const QString& fileName, const TImportOptions& options,
                             const TBulkProgress& progress, std::vector<TBulkGroup>& groups,
                             size_t* badAddressLines = nullptr,
                             qint64 stretchBytes = kBulkStretchBytes);
