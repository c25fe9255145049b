// The two chart pages' drawings on a plot object: mean power over time, month consumption.
#include "logic/Charts.h"
#include "plot/Winplot.h"

#include <algorithm>
#include <cmath>

namespace {

// A reading within From..To whose consumption is a number: damaged readings (NaN or infinite
// consumption, a time that is not a number) are passed over as if they were missing.
bool InWindow(const TZData& r, TDateTime From, TDateTime To) {
    return r.Zeit >= From && r.Zeit <= To && std::isfinite(r.E);
}

// The title reading upwards at the left edge, left of the value axis's labels. The labels'
// height follows the sheet's height, so in a window taller than the sheet's shape they widen
// and the title, whose thickness grows the same way, moves to the edge and gets smaller
// until it keeps clear of them; without room for a readable title there is none.
// Width by height of the chart pages' paint boxes at the main window's design size.
constexpr double DesignRatio = 786.0 / 460.0;

void PlotTitle(TPlot& Plot, const QString& Title) {
    constexpr double Height = 0.4, X = 0.1, Edge = 0.02, Gap = 0.05, Smallest = 0.06;
    Plot.SetTextHeight(Height);
    double x = X, h = Height;
    const double room = Plot.AxisLabelBounds.Left - Gap;
    if (Plot.PlotCanvas && room < HUGE_VAL) {
        // Thickness of the turned text per unit of text height, in plot units along x.
        const double ratio = Plot.Ratio > 0 ? Plot.Ratio : 1;
        const double across = Plot.PlotCanvas->TextHeight(Title) / Plot.scy0 / Height / ratio;
        // The reference point lies 0.1 of 0.9 text heights right of the text's top side.
        if (X - 0.09 * h + across * h > room) {
            h = std::min(Height, (room - Edge) / across);
            x = Edge + 0.09 * h;
        }
    }
    if (h < Smallest) return;
    Plot.SetTextHeight(h);
    Plot.SetTextDir(90);
    Plot.PlotStr(x, 5.0, Title, false, 6, 0);
    Plot.SetTextDir(0);
}

// The frame both charts share: time axis along the bottom, value axis scale 5 on the left and
// the title reading upwards at the left edge.
void PlotFrame(TPlot& Plot, TDateTime From, TDateTime To, double Top, const QString& Title) {
    Plot.StartPlot(true, 15);
    Plot.DefUserField(1, 1.0, 9.8, 1.3, 9.5);
    Plot.DefTimeScale(From, To);
    Plot.DefUserScale(5, {stLin, stVert}, 0, Top);
    Plot.SetTextHeight(0.25);
    // The labels' height follows the sheet's height and their width the sheet's width: in a
    // paint box taller than its design shape they keep the width they have there.
    const double size = Plot.AxisProperties.TSz;
    const double ratio = Plot.Ratio > 0 ? Plot.Ratio : 1;
    Plot.AxisProperties.TSz = size * std::min(1.0, ratio / DesignRatio);
    double grid = 0;
    Plot.TimeAxis(Plot.UserScale(5, 0), {asGrid, asBottom, asWeekday}, clBlack, grid);
    Plot.Axis(5, Plot.TimeScale(From), Plot.GetGrid(5), 10, {asGrid, asPrefix, asLeft}, 0);
    Plot.AxisProperties.TSz = size;
    PlotTitle(Plot, Title);
}

// Mean power (or flow) of the readings in From..To on the current time scale; the sum of
// their consumption.
double PowerCurve(TPlot& Plot, const TDataArray& Data, TDateTime From, TDateTime To) {
    double sum = 0;
    int pen = 3;
    for (const TSData& s : Data) {
        const TZData& r = s.Data;
        if (!InWindow(r, From, To) || r.Iv == 0) continue;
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

double PlotPowerChart(TPlot& Plot, const TDataArray& Data, const TPowerChartArgs& Args) {
    PlotFrame(Plot, Args.ADt, Args.EDt, Args.FullScale, PowerChartTitle(Args.Mode));
    const TDateTime length = Args.EDt - Args.ADt;
    if (Args.TimeMark) {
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

double ConsumptionTotal(const TDataArray& Data, TDateTime MonStart) {
    const TDateTime end = ConsumptionWindowEnd(MonStart);
    double total = 0;
    for (const TSData& s : Data)
        if (InWindow(s.Data, MonStart, end)) total += s.Data.E;
    return total <= 0.1 ? 100 : total;
}

void PlotConsumptionChart(TPlot& Plot, const TDataArray& Data, TDateTime MonStart,
                          TDisplayMode Mode) {
    const TDateTime end = ConsumptionWindowEnd(MonStart);
    PlotFrame(Plot, MonStart, end, ConsumptionTotal(Data, MonStart), ConsumptionChartTitle(Mode));
    Plot.SetColor(4);
    Plot.SetLineStyle(0);
    double running = 0;
    int pen = 3;
    for (const TSData& s : Data) {
        const TZData& r = s.Data;
        if (!InWindow(r, MonStart, end) || r.Iv == 0) continue;
        // The point shows what came before this reading; its own E follows.
        Plot.CPlot(Plot.TimeScale(r.Zeit), Plot.UserScale(5, running), pen, 0);
        pen = 2;
        running += r.E;
    }
    Plot.EndPlot();
}

std::optional<double> StepYRange(double Value, bool Up) {
    const double v = Value;
    // Kept on the box's one decimal, so that repeated steps meet the limits exactly.
    auto tenths = [](double x) { return std::round(x * 10) / 10; };
    if (Up) {
        const double step = v < 2 ? 0.1 : v < 20 ? 1 : v < 200 ? 10 : 100;
        return tenths(v + step);
    }
    if (!(v > 0.15)) return std::nullopt;
    // 2 goes to 3 and back to 2, then 1.9.
    const double step = v <= 2 ? 0.1 : v <= 20 ? 1 : v <= 200 ? 10 : 100;
    return tenths(v - step);
}
