#pragma once
// The page "Jahresübersicht": the consumption of the selected sensor's year per month, ISO
// week or day as bars, with the year before on request, and the year's figures beneath. The
// figures come from the month files through a cache (logic/YearFigures.h), so that going back
// and forth between sensors and years reads nothing twice. A click (or Enter on the bar chosen
// with the arrow keys) shows the period on "Zeitverlauf" through the host.
#include "logic/YearChart.h"
#include "logic/YearFigures.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QRadioButton;
class TCanvas;
class TPlot;

class TYearPageHost {
public:
    virtual int YearPageSensor() const = 0;
    virtual int YearPageYear() const = 0;
    virtual QString YearPageDataPath() const = 0;
    // Shows from..to (a month, week or day) on the power chart.
    virtual void ShowPeriodOnChart(TDateTime from, TDateTime to) = 0;

protected:
    ~TYearPageHost() = default;
};

class TYearChartBox;

class TYearPage : public QWidget {
    Q_OBJECT
public:
    explicit TYearPage(TYearPageHost& host, QWidget* parent = nullptr);
    ~TYearPage() override;

    // Figures of the host's sensor and year anew (files that changed are read again) and drawn.
    void Refresh();
    // What the chart shows now, for the print, the preview and the chart files.
    TYearChartArgs ChartArgs() const;
    const TYearFigures& Figures() const { return FFigures; }
    TYearBy By() const;
    // The period chosen with the keyboard (-1: none), and showing a period on "Zeitverlauf".
    int Selected() const { return FSelected; }
    void SelectPeriod(int i);
    void ShowPeriod(int i);
    TMonthFigureCache& Cache() { return FCache; }

    QRadioButton *rbMonate = nullptr, *rbWochen = nullptr, *rbTage = nullptr;
    QCheckBox* cbxVorjahr = nullptr;
    TYearChartBox* pbJahr = nullptr;
    QLabel* lblJahr = nullptr;

private:
    TYearPageHost& FHost;
    TMonthFigureCache FCache;
    TYearFigures FFigures;
    int FSelected = -1;
};

// The chart's drawing surface: paints through the plot engine, shows a period's figures on
// hover, and takes clicks and the arrow keys.
class TYearChartBox : public QWidget {
    Q_OBJECT
public:
    explicit TYearChartBox(TYearPage& page, QWidget* parent = nullptr);
    ~TYearChartBox() override;
    // The period under a point of the box; -1 beside the bars.
    int PeriodAt(QPoint pos) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    TYearPage& FPage;
    std::unique_ptr<TCanvas> FCanvas;
    std::unique_ptr<TPlot> FPlot;
};
