// The virtual list: texts made on demand, the red current row, the highlight following marks.
#include "app/TableModel.h"
#include "tests/support/MonthData.h"
#include "tests/support/TestUtil.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Energy shows three decimals and the last column two, with a decimal comma.
TEST(TableModel, RowsComeFromTheListAndTheCurrentRowIsRed) {
    TDataArray d = testdata::Series(EncodeDateTime(2024, 3, 12, 10, 15), 3, 5, 9, 2.5f, 1234.5f);
    TTableModel model;
    // Attached before the list is set, so that it checks the model's signals from the first rows
    // on; a violation ends the test run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetList(&d);
    model.SetRowCount(3);
    model.SetCurrent(1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("  12.03.24 10:15"));
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("9"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("2,500"));
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("1234,50"));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // Other rows give no colour at all, which leaves the view its default.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ForegroundRole).isValid());
    // The list shrinking under a stale row count gives empty rows, never a read past its end.
    d.resize(1);
    EXPECT_FALSE(model.data(model.index(2, 0)).isValid());
}

// Hourly records of 1 March 2024 in a model and its list view.
struct TListOfHours {
    TDataArray d;
    TTableModel model;
    TDataListView view;
    explicit TListOfHours(int rows) : d(testdata::Series(EncodeDate(2024, 3, 1), rows, 60)) {
        model.SetList(&d);
        model.SetRowCount(rows);
        view.setModel(&model);
        view.resize(400, 300);
    }
};

// Marks are set directly in the list, without a click. SyncMarks must both add and remove
// highlights: rows 2, 3 and 7 first, then only 2 and 7.
TEST(TableModel, HighlightFollowsTheMarksNotTheClicks) {
    TListOfHours l(10);
    TDataArray& d = l.d;
    QItemSelectionModel* sm = l.view.selectionModel();
    d[2].IsSelected = d[3].IsSelected = d[7].IsSelected = true;
    l.view.SyncMarks(d, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sm->isRowSelected(i), d[i].IsSelected) << i;
    d[3].IsSelected = false;
    l.view.SyncMarks(d, 10);
    EXPECT_FALSE(sm->isRowSelected(3));
    EXPECT_EQ(sm->selectedRows().size(), 2);
}

TEST(TableModel, TheFocusedCellHasNoFrameOfItsOwn) {
    TListOfHours l(5);
    l.view.show();
    // Qt draws a focus frame only in a view that has the focus, so without these two calls the
    // comparison would prove nothing.
    QApplication::setActiveWindow(&l.view);
    l.view.setFocus();
    const auto grab = [&l] { return l.view.viewport()->grab().toImage(); };
    l.view.ShowRow(2);
    // NoUpdate moves the current cell without selecting it, so the two pictures could differ only
    // by a frame.
    l.view.selectionModel()->setCurrentIndex(l.model.index(2, 2), QItemSelectionModel::NoUpdate);
    const QImage focused = grab();
    l.view.selectionModel()->clearCurrentIndex();
    EXPECT_EQ(focused, grab());
}

} // namespace
