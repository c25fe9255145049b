#include "FindingsModel.h"

#include "check/core/CheckText.h"

namespace {

// Month files sort by sensor, then by month.
qint64 MonthKey(const TFileCheck& f) {
    return qint64(f.Check.Year) * 100 + f.Check.Month;
}

// Times without a date sort after every date.
double TimeKey(TDateTime t) {
    return IsCalendarTime(t) ? t : 1e300;
}

QVariant Header(int section, Qt::Orientation orientation, int role,
                std::initializer_list<const char16_t*> captions) {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(captions.size()))
        return QVariant();
    return QString::fromUtf16(captions.begin()[section]);
}

} // namespace

TFindingsModel::TFindingsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TFindingsModel::SetResults(const std::vector<TFileCheck>* results) {
    beginResetModel();
    FResults = results;
    FRows.clear();
    if (results)
        for (size_t i = 0; i < results->size(); ++i) {
            const TFileCheck& f = (*results)[i];
            if (!f.Error.isEmpty()) FRows.push_back({int(i), -1});
            for (size_t k = 0; k < f.Check.Findings.size(); ++k) FRows.push_back({int(i), int(k)});
        }
    endResetModel();
}

int TFindingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FRows.size());
}

int TFindingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : colCount;
}

QVariant TFindingsModel::data(const QModelIndex& index, int role) const {
    if (!FResults || !index.isValid() || index.row() >= int(FRows.size())) return QVariant();
    if (role == Qt::TextAlignmentRole)
        return index.column() == colSensor ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                           : QVariant();
    // The details in full where the column is too narrow for them.
    if (role == Qt::ToolTipRole)
        return index.column() == colDetails ? data(index, Qt::DisplayRole) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::UserRole) return QVariant();
    const bool text = role == Qt::DisplayRole;
    const TRow row = FRows[size_t(index.row())];
    const TFileCheck& file = (*FResults)[size_t(row.File)];
    const TMonthCheck& m = file.Check;
    if (index.column() == colSensor) return m.Sensor;
    if (index.column() == colMonth)
        return text ? QVariant(MonthText(m.Year, m.Month)) : QVariant(MonthKey(file));
    if (row.Finding < 0) { // the file could not be read
        switch (index.column()) {
        case colKind:
            return QStringLiteral("Nicht lesbar");
        case colDetails:
            return file.Error;
        default:
            return text ? QVariant(QString()) : QVariant(TimeKey(EncodeDate(m.Year, m.Month, 1)));
        }
    }
    const TFinding& f = m.Findings[size_t(row.Finding)];
    switch (index.column()) {
    case colKind:
        return text ? QVariant(KindText(f.Kind)) : QVariant(int(f.Kind));
    case colFrom:
        return text ? QVariant(FindingTimeText(f.From)) : QVariant(TimeKey(f.From));
    case colTo:
        return text ? QVariant(FindingTimeText(f.To)) : QVariant(TimeKey(f.To));
    case colDetails:
        return DetailText(f, m);
    }
    return QVariant();
}

QVariant TFindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return Header(section, orientation, role,
                  {u"Sensor", u"Monat", u"Art", u"Von", u"Bis", u"Details"});
}

TMonthsModel::TMonthsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TMonthsModel::SetResults(const std::vector<TFileCheck>* results) {
    beginResetModel();
    FResults = results;
    endResetModel();
}

int TMonthsModel::rowCount(const QModelIndex& parent) const {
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
    if (role != Qt::DisplayRole && role != Qt::UserRole) return QVariant();
    const bool text = role == Qt::DisplayRole;
    const TFileCheck& file = (*FResults)[size_t(index.row())];
    const TMonthCheck& m = file.Check;
    const bool read = file.Error.isEmpty();
    switch (index.column()) {
    case colSensor:
        return m.Sensor;
    case colMonth:
        return text ? QVariant(MonthText(m.Year, m.Month)) : QVariant(MonthKey(file));
    case colRecords:
        return read ? QVariant(qint64(m.Records)) : QVariant();
    case colExpected:
        return read ? QVariant(qint64(m.Expected)) : QVariant();
    case colCoverage:
        if (!read) return text ? QVariant(QStringLiteral("nicht lesbar")) : QVariant(-1.0);
        return text ? QVariant(CoverageText(m.Coverage)) : QVariant(m.Coverage);
    case colFindings:
        return qint64(m.Findings.size());
    }
    return QVariant();
}

QVariant TMonthsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return Header(section, orientation, role,
                  {u"Sensor", u"Monat", u"Datensätze", u"Erwartet", u"Abdeckung", u"Befunde"});
}
