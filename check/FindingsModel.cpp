// The check window's two table models: the findings, and the month files with their coverage.
#include "FindingsModel.h"

#include "check/core/CheckTable.h"
#include "check/core/CheckText.h"

namespace {

// Month files sort by sensor, then by month.
qint64 MonthKey(const TFileCheck& f) {
    // March 2024 gives 202403, above 202312 for December 2023, so the numbers order across a
    // year's end. The sensor is not part of the key.
    return qint64(f.Check.Year) * 100 + f.Check.Month;
}

// Times without a date sort after every date.
double TimeKey(TDateTime t) {
    return IsCalendarTime(t) ? t : 1e300;
}

} // namespace

TFindingsModel::TFindingsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Keeps the pointer, not a copy, and flattens the files into FRows, which the other methods index
// by row. Null leaves an empty table. Pointer and rows change together inside the reset, so a view
// never sees rows that belong to other results.
void TFindingsModel::SetResults(const std::vector<TFileCheck>* results) {
    beginResetModel();
    FResults = results;
    FFormat = TCheckFormatter();
    FRows.clear();
    if (results)
        for (size_t i = 0; i < results->size(); ++i) {
            const TFileCheck& f = (*results)[i];
            // The file's own row comes before its findings: a file with an error and two findings
            // gives (i, -1), (i, 0), (i, 1).
            if (!f.Error.isEmpty()) FRows.push_back({int(i), -1});
            for (size_t k = 0; k < f.Check.Findings.size(); ++k) FRows.push_back({int(i), int(k)});
        }
    endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no children.
int TFindingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FRows.size());
}

int TFindingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : colCount;
}

// Answers alignment and tooltip from the column alone; display text and sort key need the row's
// file and finding. The text goes through FFormat, which is mutable because this method is const
// yet fills the formatter's caches.
QVariant TFindingsModel::data(const QModelIndex& index, int role) const {
    if (!FResults || !index.isValid() || index.row() >= int(FRows.size())) return QVariant();
    if (role == Qt::TextAlignmentRole)
        return index.column() == colSensor ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                           : QVariant();
    // The details in full where the column is too narrow for them.
    if (role == Qt::ToolTipRole)
        return index.column() == colDetails ? data(index, Qt::DisplayRole) : QVariant();
    const TRow row = FRows[size_t(index.row())];
    const TFileCheck& file = (*FResults)[size_t(row.File)];
    if (role == Qt::DisplayRole) return FindingCell(file, row.Finding, index.column(), FFormat);
    if (role != Qt::UserRole) return QVariant();
    const TMonthCheck& m = file.Check;
    // Null for a file's own row. Each case below that reads the finding has to test it first.
    const TFinding* f = row.Finding >= 0 ? &m.Findings[size_t(row.Finding)] : nullptr;
    // A file that could not be read sorts by its month where a finding sorts by its time.
    const TDateTime month = EncodeDate(m.Year, m.Month, 1);
    switch (index.column()) {
    case colSensor:
        return m.Sensor;
    case colMonth:
        return MonthKey(file);
    case colKind:
        // Kinds count from 0, so -1 puts unreadable files ahead of them in ascending order.
        return f ? int(f->Kind) : -1;
    case colFrom:
        return TimeKey(f ? f->From : month);
    case colTo:
        return TimeKey(f ? f->To : month);
    case colDetails:
        return FindingCell(file, row.Finding, index.column(), FFormat);
    }
    return QVariant();
}

QVariant TFindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    return FindingHeader(section);
}

TMonthsModel::TMonthsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TMonthsModel::SetResults(const std::vector<TFileCheck>* results) {
    beginResetModel();
    FResults = results;
    endResetModel();
}

int TMonthsModel::rowCount(const QModelIndex& parent) const {
    // Row numbers are positions in the results themselves, so this model needs no row list of its
    // own.
    return parent.isValid() || !FResults ? 0 : int(FResults->size());
}

int TMonthsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : colCount;
}

QVariant TMonthsModel::data(const QModelIndex& index, int role) const {
    if (!FResults || !index.isValid() || index.row() >= int(FResults->size())) return QVariant();
    if (role == Qt::TextAlignmentRole)
        return index.column() == colMonth ? QVariant()
                                          : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    const TFileCheck& file = (*FResults)[size_t(index.row())];
    if (role == Qt::DisplayRole) return MonthCell(file, index.column());
    if (role != Qt::UserRole) return QVariant();
    const TMonthCheck& m = file.Check;
    // An unreadable file gets -1 as its key for records, expected and coverage, which sorts it
    // below a readable file with a true 0.
    const bool read = file.Error.isEmpty();
    switch (index.column()) {
    case colSensor:
        return m.Sensor;
    case colMonth:
        return MonthKey(file);
    case colRecords:
        return qint64(read ? m.Records : -1);
    case colExpected:
        return qint64(read ? m.Expected : -1);
    case colCoverage:
        return read ? m.Coverage : -1.0;
    case colFindings:
        // Counted for unreadable files too, just as the cell shows the number whether or not there
        // is an error.
        return qint64(m.Findings.size());
    }
    return QVariant();
}

QVariant TMonthsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    return MonthHeader(section);
}
