// The chart pages "Zeitverlauf" and "Verbrauch"; the range controls below the power chart are
// TChartPanel's, their handlers forwarded under the window's names.
#include "app/PaintBox.h"
#include "app/SzMain.h"
#include "controls/NumberEd.h"
#include "logic/Charts.h"
#include "logic/MonthTable.h"
#include "logic/Navigation.h"
#include "platform/Canvas.h"
#include "plot/Winplot.h"

#include <QToolButton>

// Ties the window's two paint boxes to their plots. A paint handler fits its plot to the box's
// current size, has the chart drawn from the month document's records and then writes an
// accessible description of the result. The plots exist only between AttachPlots and FreePlots, so
// both paint handlers test for null first. Drawing the power chart also renews Sum and the cost
// shown beside it, while the range handlers at the end just pass on to the chart panel.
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

// Each plot goes before the canvas it was built on. The pointers end up null, so a later paint
// returns early and a second call deletes nothing.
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
    const TDisplayMode dm = Doc->dm();
    (dm == dmGas ? GRg : dm == dmWasser ? WRg : SRg) = Chart->edtYRange->Value();
    // The scale above is stored even without a plot; LCanvas, dereferenced next, is null whenever
    // LPlot is.
    if (!LPlot) return;
    TCanvasPaintScope scope(*LCanvas);
    LPlot->SetScreenWindow(shNoMargin, {pbLeistung->width(), pbLeistung->height()});
    // Has to come before the description, which reads the Sum set by this drawing.
    DrawPowerChart(*LPlot);
    pbLeistung->setAccessibleDescription(ChartDescription(QStringLiteral("Leistung"), Sensor(), dm,
                                                          Doc->ADt(), Doc->EDt(), Sum,
                                                          UnitTextsOf(dm).Unit2));
}

void TfrmMain::pbVerbrauchPaint() {
    if (!VPlot) return;
    TCanvasPaintScope scope(*VCanvas);
    VPlot->SetScreenWindow(shNoMargin, {pbVerbrauch->width(), pbVerbrauch->height()});
    DrawConsumptionChart(*VPlot);
    const TDisplayMode dm = Doc->dm();
    pbVerbrauch->setAccessibleDescription(ChartDescription(
        QStringLiteral("Verbrauch"), Sensor(), dm, Doc->MonStart(), Doc->MonStart() - 1,
        MonthTotal(Doc->MData(), Doc->MLen()), UnitTextsOf(dm).Unit6));
}

void TfrmMain::DrawPowerChart(TPlot& Plot) {
    TPowerChartArgs args;
    args.Mode = Doc->dm();
    args.ADt = Doc->ADt();
    args.EDt = Doc->EDt();
    args.FullScale = Chart->edtYRange->Value();
    args.TimeMark = Chart->btnFix->isChecked();
    args.FDt = FDt;
    // Any plot passed in, not just LPlot, replaces Sum and the figures on the panel.
    Sum = PlotPowerChart(Plot, Doc->MData(), args);
    Chart->ShowSum(Sum);
    ShowRangeCost();
}

void TfrmMain::DrawConsumptionChart(TPlot& Plot) {
    PlotConsumptionChart(Plot, Doc->MData(), Doc->MonStart(), Doc->dm());
}

void TfrmMain::RepaintPowerChart() {
    // Only queues a paint, so Sum is still the old value when this returns.
    pbLeistung->update();
}

void TfrmMain::StepYRange(bool Up) {
    Chart->StepYRange(Up);
}
void TfrmMain::dtpDAnfangChange() {
    Chart->dtpDAnfangChange();
}
void TfrmMain::dtpDEndeChange() {
    Chart->dtpDEndeChange();
}
void TfrmMain::sbAnfUpClick() {
    Chart->sbAnfUpClick();
}
void TfrmMain::sbAnfDnClick() {
    Chart->sbAnfDnClick();
}
void TfrmMain::sbEndUpClick() {
    Chart->sbEndUpClick();
}
void TfrmMain::sbEndDnClick() {
    Chart->sbEndDnClick();
}
void TfrmMain::sbScaleUpClick() {
    Chart->sbScaleUpClick();
}
void TfrmMain::sbScaleDnClick() {
    Chart->sbScaleDnClick();
}
void TfrmMain::btnFixClick() {
    Chart->btnFixClick();
}
