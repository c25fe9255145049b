#pragma once
// Writing a month's readings as delimited text that spreadsheet programs read.
#include "platform/Result.h"
#include "store/Records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct TExportFormat {
    QChar Sep = QLatin1Char(','); // written after every field, the last one included
    bool Enclose = true;          // every field between double quotes
    bool Fill = false;            // every field padded on the left to CWidth
    int CWidth = 20;
};

// S with spaces put in front until it is W characters long; never cut.
QString PadLeft(const QString& s, int w);
// Quotes (without doubling inner quotes), then pads; the width counts the quotes.
QString ExportField(const TExportFormat& fmt, const QString& s);

// "Zeit", "Adresse" and the consumption's and the second value's captions with their units.
QStringList ExportHeaderTexts(TDisplayMode dm);
QString ExportHeaderLine(const TExportFormat& fmt, TDisplayMode dm);
QString ExportDataLine(const TExportFormat& fmt, const TZData& z);

// The whole file: the header line, then either the marked readings or every reading in the
// month of adt, walking all of data (the following month's readings included), each line
// ended with CR LF, in Windows-1252.
QByteArray BuildExport(const TDataArray& data, bool selectedOnly, TDateTime adt, TDisplayMode dm,
                       const TExportFormat& fmt);

// The same for readings already chosen, in their order.
QByteArray BuildExportOf(const std::vector<TZData>& readings, TDisplayMode dm,
                         const TExportFormat& fmt);

int CountSelected(const TDataArray& data);

// Replaces fileName only once the whole content is written; on failure the old file stays.
TStatus WriteExportFile(const QString& fileName, const QByteArray& bytes);
