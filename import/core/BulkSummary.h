#pragma once
// The summary of a bulk import as texts: rows for a table (the window and the terminal) and
// a JSON array for programs.
#include "import/core/BulkImport.h"

#include <QByteArray>
#include <QChar>
#include <QStringList>
#include <vector>

// "Sensor", "Monat", ... one heading per column of BulkSummaryRow.
QStringList BulkSummaryHeader();
// Month as "mm.yyyy", counts as digits, the consumption with three decimals (decSep) and its
// unit, and the reason for a skipped month.
QStringList BulkSummaryRow(const TBulkMonth& m, QChar decSep);
// "Übersprungen: 6 Zeilen (Sensoradresse ...)" for the lines the import left out; empty when
// there were none.
QString SkippedLinesText(const TBulkOutcome& outcome);
// [{"sensor","month","taken","replaced","records","total","unit","skipped"}, ...]; month as
// "yyyy-mm", total a number, skipped null for a written month. Lines left out for their
// address follow as {"sensor": null, "month": null, "lines", "skipped": the reason}.
QByteArray BulkSummaryJson(const TBulkOutcome& outcome);
// The rows laid out in columns under the header, one line each, for a terminal, and the
// skipped lines after them.
QString BulkSummaryTable(const TBulkOutcome& outcome, QChar decSep);
