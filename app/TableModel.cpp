// The readings table as a virtual list: row texts made only when a row is drawn.
#include "TableModel.h"

#include "logic/MonthTable.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// The list is one of whole rows: no frame around the single cell that holds the focus.
class TRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Just the focus bit is cleared, after the base class has filled the option; the selected bit
    // stays, so marked rows are still drawn highlighted.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

TTableModel::TTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Takes the pointer, not a copy, and sets the row count back to 0: a count meant for the old list
// never applies to the new one, and the table stays empty until SetRowCount is called.
void TTableModel::SetList(const TDataArray* data) {
    beginResetModel();
    FData = data;
    FRows = 0;
    endResetModel();
}

// The reset makes an attached view drop its highlight and current item, so SyncMarks has to follow
// when records are marked. FCurrent survives it and colours its row again if that row exists.
void TTableModel::SetRowCount(int rows) {
    beginResetModel();
    FRows = rows;
    endResetModel();
}

// FCurrent changes before the signals go out, because a view answers them by asking data() for the
// colour. The row losing the red and the row gaining it are redrawn; from none (-1) to row 3, that
// is row 3 alone.
void TTableModel::SetCurrent(int row) {
    const int old = FCurrent;
    FCurrent = row;
    const QList<int> roles{Qt::ForegroundRole};
    for (int r : {old, row})
        if (r >= 0 && r < FRows) Q_EMIT dataChanged(index(r, 0), index(r, 3), roles);
}

void TTableModel::SetCaptions(const QStringList& captions) {
    FCaptions = captions;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 3);
}

void TTableModel::Repaint() {
    // Without rows there is no last index to name. Being no reset, the signal leaves the highlight
    // alone.
    if (FRows > 0) Q_EMIT dataChanged(index(0, 0), index(FRows - 1, 3));
}

int TTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a cell asked for its children has none.
    return parent.isValid() ? 0 : FRows;
}

int TTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant TTableModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // Rows beyond the list (it shrank before the row count was set again) stay empty.
    if (!FData || row < 0 || row >= FRows || row >= static_cast<int>(FData->size())) return {};
    switch (role) {
    case Qt::DisplayRole:
        // Made from the record at each request, so a changed record shows its new text at the next
        // draw.
        return RecordText((*FData)[row].Data, index.column());
    case Qt::ForegroundRole:
        if (row == FCurrent) return QColor(Qt::red);
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // Until SetCaptions is called the list is empty, and the headings stay blank.
    if (role == Qt::DisplayRole) return section < FCaptions.size() ? FCaptions[section] : QString();
    if (role == Qt::TextAlignmentRole)
        return section == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                            : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

TDataListView::TDataListView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // One fixed row height: no per-row measuring however long the month is.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setItemDelegate(new TRowDelegate(this));
    // Marks stay visible while the list has no focus.
    QPalette pal = palette();
    pal.setBrush(QPalette::Inactive, QPalette::Highlight,
                 pal.brush(QPalette::Active, QPalette::Highlight));
    pal.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                 pal.brush(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
}

// Neighbouring marks are joined into one range, which keeps the selection small when a long
// stretch is marked: marks on rows 2, 3, 4 and 7 give the ranges 2-4 and 7-7. The count is capped
// at the size of data, so a table still showing more rows than the list holds reads nothing beyond
// it.
void TDataListView::SyncMarks(const TDataArray& data, int rows) {
    QItemSelectionModel* sm = selectionModel();
    if (!sm || !model()) return;
    rows = std::min(rows, static_cast<int>(data.size()));
    const int last = model()->columnCount() - 1;
    QItemSelection sel;
    for (int i = 0; i < rows; ++i) {
        if (!data[i].IsSelected) continue;
        int j = i;
        while (j + 1 < rows && data[j + 1].IsSelected) ++j;
        sel.select(model()->index(i, 0), model()->index(j, last));
        // The loop's ++i then goes on behind the range just added.
        i = j;
    }
    // One call replaces the old highlight; with no marks it just clears it.
    sm->select(sel, QItemSelectionModel::ClearAndSelect);
}

void TDataListView::ShowRow(int row, bool atTop) {
    if (!model() || row < 0 || row >= model()->rowCount()) return;
    const QModelIndex idx = model()->index(row, 0);
    // NoUpdate moves the current item without touching the highlight, which belongs to the marks.
    if (selectionModel()) selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    scrollTo(idx, atTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

QItemSelectionModel::SelectionFlags TDataListView::selectionCommand(const QModelIndex&,
                                                                    const QEvent*) const {
    // The base view asks here what a click or key does to the selection. SyncMarks goes to the
    // selection model directly and so still gets through.
    return QItemSelectionModel::NoUpdate;
}

void TDataListView::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    ReportPress(event);
}

void TDataListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    ReportPress(event);
}

void TDataListView::ReportPress(QMouseEvent* event) {
    const QModelIndex idx = indexAt(event->position().toPoint());
    Q_EMIT MouseDown(idx.isValid() ? idx.row() : -1, event->modifiers());
}
