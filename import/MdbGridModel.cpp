// A read-only table model over columns of rows read from an Access database.
#include "MdbGridModel.h"

#include "platform/DateFormat.h"
#include "platform/FloatFormat.h"

// SetRows takes over a table and looks up each field name once; data then goes from the shown
// column through FColumn to the table's own column, and Text words the value. Clear drops rows and
// mapping together, while the headers stay, so the column count is the same with or without a
// table. IsOpen tells a table without rows from no table.
TMdbGridModel::TMdbGridModel(const QStringList& headers, const QStringList& fields, QObject* parent)
    : QAbstractTableModel(parent), FHeaders(headers), FFields(fields) {}

void TMdbGridModel::SetRows(TMdbTable rows) {
    // Rows and mapping change inside one reset: views ask again at its end, when both must already
    // match.
    beginResetModel();
    FRows = std::move(rows);
    FColumn.clear();
    for (const QString& f : FFields) FColumn.push_back(FRows.ColumnIndex(f));
    FOpen = true;
    endResetModel();
}

void TMdbGridModel::Clear() {
    beginResetModel();
    FRows = {};
    FColumn.clear();
    FOpen = false;
    endResetModel();
}

int TMdbGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : FRows.RowCount();
}

int TMdbGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FHeaders.size());
}

QString TMdbGridModel::Text(const TMdbValue& v) {
    switch (v.Kind) {
    case mkText:
        return v.Text;
    case mkInteger:
        return QString::number(v.Int);
    case mkFloat:
        return FloatToStr(v.Float);
    case mkDateTime: {
        // The table's times are rounded to the minute: seconds are shown only when there are
        // any, so that the three columns fit the window.
        int h = 0, n = 0, sec = 0, ms = 0;
        DecodeTime(v.Float, h, n, sec, ms);
        // 12:30:15 takes this full form; 12:30:00 exactly goes on to the short one.
        if (sec != 0 || ms != 0) return DateTimeToStr(v.Float);
        return DateToStr(v.Float) + QLatin1Char(' ') +
               FormatDateTime(FormatSettings().ShortTimeFormat, v.Float);
    }
    case mkNull:
        break;
    }
    return {};
}

QVariant TMdbGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= int(FColumn.size()))
        return {};
    const int col = FColumn[index.column()];
    // A field the table lacks leaves its column blank under its header.
    if (col < 0) return {};
    return Text(FRows.At(index.row(), col));
}

QVariant TMdbGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section < FHeaders.size() ? QVariant(FHeaders[section]) : QVariant();
    return {};
}
