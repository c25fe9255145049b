/*
 * Draws the power curve and the running consumption of a month on a TPlot, with axis titles that
 * depend on the display mode. Both charts start with PlotFrame(), which opens the plot and defines
 * the time scale and value scale 5; the curves convert their points through these scales, so the
 * frame must come first. Each chart then draws its readings and closes the plot with EndPlot().
 * Readings whose Iv is 0 are left out of the curves.
 */
#include "app/core/Charts.h"
#include "plot/Winplot.h"

namespace {

// The frame both charts share: time axis along the bottom, value axis scale 5 on the left and
// the title reading upwards at the left edge.
void PlotFrame(TPlot& Plot, TDateTime From, TDateTime To, double Top, const QString& Title) {
    Plot.StartPlot(true, 15);
    Plot.DefUserField(1, 1.0, 9.8, 1.3, 9.5);
    Plot.DefTimeScale(From, To);
    // The scales must be defined before the axes, which ask for their positions through them.
    Plot.DefUserScale(5, {stLin, stVert}, 0, Top);
    Plot.SetTextHeight(0.25);
    double grid = 0;
    Plot.TimeAxis(Plot.UserScale(5, 0), {asGrid, asBottom, asWeekday}, clBlack, grid);
    Plot.Axis(5, Plot.TimeScale(From), Plot.GetGrid(5), 10, {asGrid, asPrefix, asLeft}, 0);
    Plot.SetTextHeight(0.4);
    Plot.SetTextDir(90);
    Plot.PlotStr(0.1, 5.0, Title, false, 6, 0);
    // Back to horizontal, so that text drawn later is not turned as well.
    Plot.SetTextDir(0);
}

// Mean power (or flow) of the readings in From..To on the current time scale; the sum of
// their consumption.
double PowerCurve(TPlot& Plot, const TDataArray& Data, TDateTime From, TDateTime To) {
    double sum = 0;
    // Pen 3 moves to the first point without a line, pen 2 draws on from there. A skipped reading
    // does not lift the pen: the line runs straight on to the next one used.
    int pen = 3;
    for (const TSData& s : Data) {
        const TZData& r = s.Data;
        // Both ends of the range count. An Iv of 0 would divide by zero below.
        if (r.Zeit < From || r.Zeit > To || r.Iv == 0) continue;
        // Scales the consumption over Iv minutes up to an hour: E 0.05 with Iv 5 gives 0.05 * 60 /
        // 5 = 0.6.
        Plot.CPlot(Plot.TimeScale(r.Zeit), Plot.UserScale(5, double(r.E) * 60 / r.Iv), pen, 0);
        pen = 2;
        sum += r.E;
    }
    return sum;
}

} // namespace

QString PowerChartTitle(TDisplayMode Mode) {
    switch (Mode) {
    case dmGas:
        return QStringLiteral("Gasverbrauch / m³/h");
    case dmWasser:
        return QStringLiteral("Wasserverbrauch / m³/h");
    default:
        return QStringLiteral("Mittlere Leistung / kW");
    }
}

QString ConsumptionChartTitle(TDisplayMode Mode) {
    switch (Mode) {
    case dmGas:
        return QStringLiteral("Gasverbrauch / m³");
    case dmWasser:
        return QStringLiteral("Wasserverbrauch / m³");
    default:
        return QStringLiteral("Stromverbrauch / kWh");
    }
}

// The returned sum covers ADt..EDt only; that of the comparison curve is discarded.
double PlotPowerChart(TPlot& Plot, const TDataArray& Data, const TPowerChartArgs& Args) {
    PlotFrame(Plot, Args.ADt, Args.EDt, Args.FullScale, PowerChartTitle(Args.Mode));
    const TDateTime length = Args.EDt - Args.ADt;
    if (Args.TimeMark) {
        // Moves the time scale to a range of equal length from FDt, so that the comparison curve
        // lies over the same field while the axis keeps showing ADt..EDt. The scale has to be set
        // back before the main curve is drawn.
        Plot.DefTimeScale(Args.FDt, Args.FDt + length);
        Plot.SetColor(1);
        Plot.SetLineStyle(1);
        PowerCurve(Plot, Data, Args.FDt, Args.FDt + length);
        Plot.DefTimeScale(Args.ADt, Args.EDt);
    }
    Plot.SetColor(4);
    Plot.SetLineStyle(0);
    const double sum = PowerCurve(Plot, Data, Args.ADt, Args.EDt);
    Plot.EndPlot();
    return sum;
}

TDateTime ConsumptionWindowEnd(TDateTime MonStart) {
    return DateOf(IncMonth(StartOfTheMonth(MonStart), 1) - 1);
}

// Serves as the top of the value scale, so it is not always the plain sum: a total of 0.1 or less
// returns 100, which keeps the scale from having no height in a month without consumption.
double ConsumptionTotal(const TDataArray& Data, TDateTime MonStart) {
    const TDateTime end = ConsumptionWindowEnd(MonStart);
    double total = 0;
    for (const TSData& s : Data)
        if (s.Data.Zeit >= MonStart && s.Data.Zeit <= end) total += s.Data.E;
    return total <= 0.1 ? 100 : total;
}

void PlotConsumptionChart(TPlot& Plot, const TDataArray& Data, TDateTime MonStart,
                          TDisplayMode Mode) {
    const TDateTime end = ConsumptionWindowEnd(MonStart);
    // The month's total is the top of the scale, and the total and the curve take the same window
    // end, so the running sum fits the field.
    PlotFrame(Plot, MonStart, end, ConsumptionTotal(Data, MonStart), ConsumptionChartTitle(Mode));
    Plot.SetColor(4);
    Plot.SetLineStyle(0);
    double running = 0;
    int pen = 3;
    for (const TSData& s : Data) {
        const TZData& r = s.Data;
        if (r.Zeit < MonStart || r.Zeit > end || r.Iv == 0) continue;
        // The point shows what came before this reading; its own E follows.
        Plot.CPlot(Plot.TimeScale(r.Zeit), Plot.UserScale(5, running), pen, 0);
        pen = 2;
        running += r.E;
    }
    Plot.EndPlot();
}
