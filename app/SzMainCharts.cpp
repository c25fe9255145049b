// The chart pages "Zeitverlauf" and "Verbrauch" and the range controls below the power chart.
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "app/core/Charts.h"
#include "controls/NumberEd.h"
#include "platform/Canvas.h"
#include "platform/DateFormat.h"
#include "plot/Winplot.h"
#include "util/NumberUtils.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <cmath>

namespace {

// To the minute, as the end time picker shows it.
TDateTime PickerDateTime(const QDateEdit* d, const QTimeEdit* t) {
    const QTime time = t->time();
    return QDateTimeToDateTime(QDateTime(d->date(), QTime(time.hour(), time.minute())));
}

// Whole days from a to b (b not before a), counted in milliseconds as the clock does.
int64_t WholeDaysBetween(TDateTime a, TDateTime b) {
    return std::llround((b - a) * MSecsPerDay) / int64_t(MSecsPerDay);
}

} // namespace

void TfrmMain::AttachPlots() {
    LCanvas = new TCanvas(pbLeistung);
    LPlot = new TPlot(LCanvas);
    VCanvas = new TCanvas(pbVerbrauch);
    VPlot = new TPlot(VCanvas);
    // A paint before the first activation still finds a sheet.
    SetupPlotFields();
}

void TfrmMain::SetupPlotFields() {
    for (TPlot* plot : {LPlot, VPlot})
        if (plot) plot->SetPlotField(FPoint(10, 10), FRect(0, 0, 0, 0));
}

void TfrmMain::FreePlots() {
    delete LPlot;
    delete VPlot;
    delete LCanvas;
    delete VCanvas;
    LPlot = VPlot = nullptr;
    LCanvas = VCanvas = nullptr;
}

void TfrmMain::pbLeistungPaint() {
    // The scale box's value belongs to the current kind of meter.
    (dm == dmGas ? GRg : dm == dmWasser ? WRg : SRg) = edtYRange->Value();
    if (!LPlot) return;
    TCanvasPaintScope scope(*LCanvas);
    LPlot->SetScreenWindow(shNoMargin, {pbLeistung->width(), pbLeistung->height()});
    DrawPowerChart(*LPlot);
}

void TfrmMain::pbVerbrauchPaint() {
    if (!VPlot) return;
    TCanvasPaintScope scope(*VCanvas);
    VPlot->SetScreenWindow(shNoMargin, {pbVerbrauch->width(), pbVerbrauch->height()});
    DrawConsumptionChart(*VPlot);
}

void TfrmMain::DrawPowerChart(TPlot& Plot) {
    TPowerChartArgs args;
    args.Mode = dm;
    args.ADt = ADt;
    args.EDt = EDt;
    args.FullScale = edtYRange->Value();
    args.TimeMark = btnFix->isChecked();
    args.FDt = FDt;
    Sum = PlotPowerChart(Plot, MData, args);
    const QString text = FloatToStrNum(ffFixed, 5, 2, Sum);
    if (edtSum->text() != text) edtSum->setText(text);
}

void TfrmMain::DrawConsumptionChart(TPlot& Plot) {
    PlotConsumptionChart(Plot, MData, MonStart, dm);
}

void TfrmMain::dtpDAnfangChange() {
    RefreshView();
    pbLeistung->update();
}

void TfrmMain::dtpDEndeChange() {
    const bool was = FUpdating;
    FUpdating = true;
    TDateTime end = PickerDateTime(dtpDEnde, dtpZEnde);
    if (end < ADt) {
        dtpDEnde->setDate(DateTimeToQDateTime(ADt).date());
        end = PickerDateTime(dtpDEnde, dtpZEnde);
    }
    const int monthDays = DaysInMonth(ADt);
    if (WholeDaysBetween(ADt, end) > monthDays)
        dtpDEnde->setDate(DateTimeToQDateTime(ADt + monthDays).date());
    EDt = PickerDateTime(dtpDEnde, dtpZEnde);
    if (EDt <= ADt) {
        EDt = ADt + OneHour;
        const QDateTime e = DateTimeToQDateTime(EDt);
        dtpDEnde->setDate(e.date());
        dtpZEnde->setTime(e.time());
    }
    FUpdating = was;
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

void TfrmMain::StepYRange(bool Up) {
    const double v = edtYRange->Value();
    // Kept on the box's one decimal, so that repeated steps meet the limits exactly.
    auto tenths = [](double x) { return std::round(x * 10) / 10; };
    if (Up) {
        const double step = v < 2 ? 0.1 : v < 20 ? 1 : v < 200 ? 10 : 100;
        edtYRange->SetValue(tenths(v + step));
    } else if (v > 0.15) {
        // The step that going up took to reach v: 2 goes to 3 and back to 2, then 1.9.
        const double step = v <= 2 ? 0.1 : v <= 20 ? 1 : v <= 200 ? 10 : 100;
        edtYRange->SetValue(tenths(v - step));
    }
    pbLeistung->update();
}

void TfrmMain::sbScaleUpClick() {
    StepYRange(true);
}

void TfrmMain::sbScaleDnClick() {
    StepYRange(false);
}

void TfrmMain::btnFixClick() {
    FDt = ADt;
    btnFix->setText(btnFix->isChecked() ? FormatDateTime(QStringLiteral("dd.mm.yy hh:nn"), FDt)
                                        : QStringLiteral("Zeitmarke"));
    pbLeistung->update();
}
