#pragma once
// How a delimited text file is read: the values the import options window edits and the
// text import receives.
#include <QChar>
#include <array>
#include <cstdint>

// The four values a line can carry: time stamp, sensor address, energy (or consumption) and
// peak power (or meter reading).
enum TDatColumns { dcTime, dcAdr, dcEnergy, dcPeakPower };

// Column number (from 1) of each value; 0 means the file has no such column.
using TDatColOrder = std::array<int32_t, 4>;

struct TImportOptions {
    QChar Delim = QLatin1Char('\t'); // column separator
    QChar Quote = QChar(0);          // field quote character; 0: fields are not quoted
    QChar Dec = QLatin1Char('.');    // decimal separator of the numbers in the file
    int FLine = 1;                   // first line read, counted from 1
    int TmKorr = 0;                  // hours added to every time read
    TDatColOrder Cols{1, 2, 3, 4};
};
