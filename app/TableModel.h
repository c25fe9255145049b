#pragma once
// The readings table as a virtual list: row texts are made only when a row is drawn, the
// current record is red, and the view's highlight shows the records' IsSelected marks.
#include "store/Records.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

class TTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TTableModel(QObject* parent = nullptr);

    // The list shown; its first RowCount records become rows. The list must outlive the model
    // or be replaced before it goes.
    void SetList(const TDataArray* data);
    void SetRowCount(int rows);
    int RowCount() const { return FRows; }
    // Row drawn in red; any index outside the rows means none.
    void SetCurrent(int row);
    int Current() const { return FCurrent; }
    void SetCaptions(const QStringList& captions);
    // Every visible row is drawn anew (after the records changed).
    void Repaint();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const TDataArray* FData = nullptr;
    int FRows = 0;
    int FCurrent = -1;
    QStringList FCaptions;
};

// The list view of the table: read-only; its own clicks and keys never change the highlight,
// which only follows the marks (SyncMarks). Mouse presses are reported to the owner.
class TDataListView : public QTableView {
    Q_OBJECT
public:
    explicit TDataListView(QWidget* parent = nullptr);
    // Highlights exactly the marked records among the first rows.
    void SyncMarks(const TDataArray& data, int rows);
    // Makes row the current item and scrolls it into view (at the top with atTop).
    void ShowRow(int row, bool atTop = false);
    // Ctrl+A as well leaves the highlight on the marks: records are marked with the mouse only.
    void selectAll() override {}

Q_SIGNALS:
    // A press of any mouse button on the rows area; row is -1 when it hits no row.
    void MouseDown(int row, Qt::KeyboardModifiers modifiers);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    // The second press of a double click counts as a press of its own.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ReportPress(QMouseEvent* event);
};
