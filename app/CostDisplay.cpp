// The cost fields of the chart panel and of the table page's day and month boxes.
#include "app/CostDisplay.h"

#include "app/ChartPanel.h"
#include "app/TablePage.h"
#include "controls/Named.h"
#include "util/NumberUtils.h"

#include "platform/FloatFormat.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Adds read-only cost fields to the chart panel and the table page's boxes and fills them from
// cost sums handed in. The constructor places them once, hidden; later ShowRange, ShowMonth and
// ShowDay each set their own texts and then the visibility, independently of one another. The
// fields are children of the widgets they sit in, so those must still exist when a Show method
// runs.
QLineEdit* CostEdit(QWidget* parent, const char* name) {
    auto* e = Named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

// A row below the box's last one: caption and field, the field under the totals.
void AddRow(QGroupBox* box, QLabel* caption, QLineEdit* field) {
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid) return;
    // rowCount is one past the last row index: with rows 0 to 4 it is 5, the new row. It is read
    // once, so that caption and field share that row.
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1, 1, 2);
}

} // namespace

QString KwhText(const TCostSum& sum, const TFormatSettings& fs) {
    // An unpriced sum gets a dash, so that its figure is not mistaken for a full total.
    if (!sum.Priced()) return QStringLiteral("–");
    return FloatToStrF(sum.Kwh, ffFixed, 15, 1, fs) + QStringLiteral(" kWh");
}

TCostDisplay::TCostDisplay(TChartPanel& chart, TTablePage& table, QObject* parent)
    : QObject(parent) {
    lblRangeCost = Named(new QLabel(&chart), "lblRangeCost");
    lblRangeCost->hide();
    if (auto* row = qobject_cast<QHBoxLayout*>(chart.layout())) {
        // Right after the sum's unit.
        const int at = row->indexOf(chart.lblUnit2);
        // indexOf gives -1 when the unit label is not in this layout; the cost label then goes to
        // the end.
        row->insertWidget(at >= 0 ? at + 1 : row->count(), lblRangeCost);
        // The gap takes the index just given to the label and pushes it on: with the unit at 17,
        // the label goes in at 18, then the gap takes 18 and the label moves to 19.
        row->insertSpacing(at >= 0 ? at + 1 : row->count(), 6);
    }
    lblDayCost = Named(new QLabel(QStringLiteral("Tageskosten:"), table.gbDay), "lblDayCost");
    edtDayCost = CostEdit(table.gbDay, "edtDayCost");
    lblMonthCost = Named(new QLabel(QStringLiteral("Kosten:"), table.gbMonth), "lblMonthCost");
    edtMonthCost = CostEdit(table.gbMonth, "edtMonthCost");
    lblMonthKwh = Named(new QLabel(QStringLiteral("in kWh:"), table.gbMonth), "lblMonthKwh");
    edtMonthKwh = CostEdit(table.gbMonth, "edtMonthKwh");
    // The day's cost below the day total, above the day buttons' row is not free: it goes last.
    AddRow(table.gbDay, lblDayCost, edtDayCost);
    AddRow(table.gbMonth, lblMonthCost, edtMonthCost);
    AddRow(table.gbMonth, lblMonthKwh, edtMonthKwh);
    // Without an explicit hide, child widgets would appear together with their box before any sum
    // is known.
    for (QWidget* w : std::initializer_list<QWidget*>{lblDayCost, edtDayCost, lblMonthCost,
                                                      edtMonthCost, lblMonthKwh, edtMonthKwh})
        w->hide();
}

void TCostDisplay::ShowRange(const TCostSum& sum, bool hasTariff) {
    const TFormatSettings& fs = FormatSettings();
    QString text = QStringLiteral("Kosten: ") + CostText(sum, false, fs);
    // The energy figure is added for gas only, as its sum is not itself in kWh.
    if (sum.Mode == dmGas) text += QStringLiteral("  = ") + KwhText(sum, fs);
    if (lblRangeCost->text() != text) lblRangeCost->setText(text);
    lblRangeCost->setVisible(hasTariff);
}

void TCostDisplay::ShowMonth(const TCostSum& sum, bool hasTariff) {
    const TFormatSettings& fs = FormatSettings();
    edtMonthCost->setText(CostText(sum, true, fs));
    edtMonthKwh->setText(KwhText(sum, fs));
    lblMonthCost->setVisible(hasTariff);
    edtMonthCost->setVisible(hasTariff);
    // The kWh pair needs both a tariff and gas; setting it on each call hides it again after a
    // change to another kind of sensor.
    lblMonthKwh->setVisible(hasTariff && sum.Mode == dmGas);
    edtMonthKwh->setVisible(hasTariff && sum.Mode == dmGas);
}

void TCostDisplay::ShowDay(const TCostSum& sum, bool hasTariff) {
    edtDayCost->setText(CostText(sum, true, FormatSettings()));
    lblDayCost->setVisible(hasTariff);
    edtDayCost->setVisible(hasTariff);
}
