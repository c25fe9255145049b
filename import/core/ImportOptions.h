#pragma once
// How a delimited text file is read: the values the import options window edits and the
// text import receives.
#include "store/DatColumns.h"

#include <QChar>
#include <QString>

struct TImportOptions {
    QChar Delim = QLatin1Char('\t'); // column separator
    QChar Quote = QChar(0);          // field quote character; 0: fields are not quoted
    QChar Dec = QLatin1Char('.');    // decimal separator of the numbers in the file
    int FLine = 1;                   // first line read, counted from 1
    int TmKorr = 0;                  // hours added to every time read
    TDatColOrder Cols = DefaultColOrder();
};

inline TImportOptions MakeImportOptions(QChar delim, QChar quote, QChar dec, int fline, int tmKorr,
                                        const TDatColOrder& cols) {
    TImportOptions o;
    o.Delim = delim;
    o.Quote = quote;
    o.Dec = dec;
    o.FLine = fline;
    o.TmKorr = tmKorr;
    o.Cols = cols;
    return o;
}

// The device software's export: its extension is "slk" in any case.
bool IsSlkFile(const QString& fileName);
// The options an import of fileName starts from: the stored ones (time correction 0), or for
// an "slk" file tab, no quote character, "." and first line 4 with the columns 1 to 4.
TImportOptions StartOptions(const QString& fileName, const TImportOptions& stored);
