#pragma once
// The check as tables of text, the same cells in the window and in the terminal: one row per
// finding (and per file that could not be read), and one row per month file.
#include "check/core/CheckFormat.h"
#include "check/core/FolderCheck.h"
#include "platform/FormatSettings.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

enum TFindingColumn { fcSensor, fcMonth, fcKind, fcFrom, fcTo, fcDetails, fcColumns };
enum TMonthColumn { mcSensor, mcMonth, mcRecords, mcExpected, mcCoverage, mcFindings, mcColumns };

QString FindingHeader(int column);
QString MonthHeader(int column);
// A cell of the finding row of file; finding -1 is the row of a file that could not be read.
QString FindingCell(const TFileCheck& file, int finding, int column,
                    const TFormatSettings& fs = FormatSettings());
QString FindingCell(const TFileCheck& file, int finding, int column, TCheckFormatter& format);
QString MonthCell(const TFileCheck& file, int column, const TFormatSettings& fs = FormatSettings());

// Where a run's output goes, piece by piece (UTF-8).
using TTextSink = std::function<void(const QByteArray&)>;

// Both tables with their headers, columns padded to their widest cell (numbers to the right),
// the months first; a line of its own when there is nothing to list.
QString CheckTableText(const std::vector<TFileCheck>& files,
                       const TFormatSettings& fs = FormatSettings());
// What the findings' columns of one file need: each column's widest cell, and whether the
// file has rows at all.
struct TFindingWidths {
    std::array<qsizetype, fcColumns> Width{};
    bool Any = false;
};
TFindingWidths MeasureFindingRows(const TFileCheck& file, TCheckFormatter& format);
// The same text written in pieces: the rows of findings are formatted one at a time. With
// measured (one per file, as MeasureFindingRows gives it) the widths are not measured again.
void WriteCheckTable(const std::vector<TFileCheck>& files, TCheckFormatter& format,
                     const TTextSink& sink, const std::vector<TFindingWidths>* measured = nullptr);
