// The chart pages "Zeitverlauf" and "Verbrauch" and the range controls below the power chart.
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "controls/NumberEd.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QTimeEdit>

void TfrmMain::AttachPlots() {}

void TfrmMain::SetupPlotFields() {}

void TfrmMain::FreePlots() {}

void TfrmMain::pbLeistungPaint() {
    // The scale box's value belongs to the current kind of meter.
    (dm == dmGas ? GRg : dm == dmWasser ? WRg : SRg) = edtYRange->Value();
    QPainter(pbLeistung).fillRect(pbLeistung->rect(), Qt::white);
}

void TfrmMain::pbVerbrauchPaint() {
    QPainter(pbVerbrauch).fillRect(pbVerbrauch->rect(), Qt::white);
}

void TfrmMain::dtpDAnfangChange() {
    RefreshView();
    pbLeistung->update();
}

void TfrmMain::dtpDEndeChange() {
    const QDateTime end(dtpDEnde->date(), dtpZEnde->time());
    EDt = QDateTimeToDateTime(end);
    if (EDt <= ADt) {
        EDt = ADt + OneHour;
        const QDateTime e = DateTimeToQDateTime(EDt);
        dtpDEnde->setDate(e.date());
        dtpZEnde->setTime(e.time());
    }
    pbLeistung->update();
}

void TfrmMain::sbAnfUpClick() {
    dtpDAnfang->setDate(dtpDAnfang->date().addDays(1));
    dtpDAnfangChange();
}

void TfrmMain::sbAnfDnClick() {
    dtpDAnfang->setDate(dtpDAnfang->date().addDays(-1));
    dtpDAnfangChange();
}

void TfrmMain::sbEndUpClick() {
    dtpDEnde->setDate(dtpDEnde->date().addDays(1));
    dtpDEndeChange();
}

void TfrmMain::sbEndDnClick() {
    dtpDEnde->setDate(dtpDEnde->date().addDays(-1));
    dtpDEndeChange();
}

void TfrmMain::sbScaleUpClick() {}

void TfrmMain::sbScaleDnClick() {}

void TfrmMain::btnFixClick() {}
