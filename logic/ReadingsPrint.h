#pragma once
// The readings table on paper: the month's readings (or the marked ones) as pages of rows in
// the table's four columns, each page with a heading and its number, and the month's total
// and record count after the last row.
#include "store/Records.h"

#include <QString>

class QPagedPaintDevice;

struct TReadingsPrintInput {
    const TDataArray* Data = nullptr;
    int MLen = 0;
    bool OnlySelected = false;
    TDisplayMode Mode = dmStrom;
    QString Heading; // e.g. the window caption's month file
};

// Rows of the month that are printed, in table order.
int PrintedReadingCount(const TReadingsPrintInput& in);

// Paints every page on the device, which must not have a painter yet; returns the page count
// (0 when no painter could be opened).
int PrintReadings(QPagedPaintDevice& device, const TReadingsPrintInput& in);
