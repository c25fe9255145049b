/*
 * Gives import tests a displayed month, a temporary CSV file and a host built from plain fields. A
 * test fills the month with SetMonth and the file with Write, then Run hands both to ImportFile.
 * The import works directly on mdata and mlen, so Month reads the result from the same fields that
 * SetMonth filled. The host's callbacks also read and change the fixture: answer is the reply to
 * the question about moving the display, and asked collects the time spans it was asked about.
 */
#pragma once
// A month on display and a text file to import, on plain values.
#include "import/core/TextImport.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"

#include <QTemporaryDir>
#include <functional>
#include <utility>
#include <vector>

using testdata::Reading;
using testdata::Rows;

inline std::vector<TDateTime> Times(const TDataArray& d) {
    std::vector<TDateTime> t;
    for (const TSData& s : d) t.push_back(TDateTime(s.Data.Zeit));
    return t;
}

// What an import run gave: its result, or the read error it reported.
struct ImportOutcome {
    TImportStatus Status = isNoData;
    int Position = 0, Count = 0;
    bool ReadError = false;
    QString Error;
};

struct ImportRun {
    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in order of
    // declaration.
    QString path = dir.filePath(QStringLiteral("import.csv"));
    TDataArray mdata;
    int mlen = 0;
    TDateTime adt = EncodeDateTime(2024, 3, 1, 0, 0);
    int sensor = 3;
    TDisplayMode mode = dmStrom;
    TDateTime now = EncodeDateTime(2024, 6, 10, 12, 0);
    bool answer = false;
    std::vector<std::pair<TDateTime, TDateTime>> asked;
    // What the window does on yes: move the display to the date of the first time.
    std::function<void(TDateTime)> onMove = [this](TDateTime first) { adt = DateOf(first); };

    // The rows of next follow the month in mdata but are not counted in mlen: two readings plus
    // one of the next month give three rows and mlen 2.
    void SetMonth(const TZArray& month, const TZArray& next = {}) {
        mdata = Rows(month);
        mlen = int(month.size());
        const TDataArray n = Rows(next);
        mdata.insert(mdata.end(), n.begin(), n.end());
    }

    void Write(const QByteArray& bytes) { testutil::WriteFile(path, bytes); }

    ImportOutcome Run(const TImportOptions& o) {
        TImportHost host;
        host.Sensor = sensor;
        host.Mode = mode;
        host.DisplayStart = [this] { return adt; };
        host.AskMoveDisplay = [this](TDateTime first, TDateTime last) {
            asked.emplace_back(first, last);
            // The move comes before the return, so a later DisplayStart call already sees the new
            // adt.
            if (answer) onMove(first);
            return answer;
        };
        const TResult<TImportResult> r = ImportFile(path, o, host, mdata, mlen);
        ImportOutcome out;
        // On a read error Status keeps its default isNoData, so test ReadError before relying on
        // Status.
        if (!r) {
            out.ReadError = true;
            out.Error = r.error();
            return out;
        }
        out.Status = r->Status;
        out.Position = r->Position;
        out.Count = r->Count;
        return out;
    }

    TZArray Month() const {
        TZArray z;
        for (int i = 0; i < mlen; ++i) z.push_back(mdata[size_t(i)].Data);
        return z;
    }
};

// Here cols comes before tmKorr, while MakeImportOptions takes them the other way round.
inline TImportOptions Options(char delim, char quote, char dec, int fline,
                              TDatColOrder cols = {1, 2, 3, 4}, int tmKorr = 0) {
    return MakeImportOptions(QLatin1Char(delim), QLatin1Char(quote), QLatin1Char(dec), fline,
                             tmKorr, cols);
}
