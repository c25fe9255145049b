#pragma once
// The page "Jahresübersicht": the consumption of the selected sensor's year per month, ISO
// week or day as bars, with the year before on request, and the year's figures beneath; or,
// for the year or one of its months, the day profile ("Tagesprofil") and the days against the
// time of day ("Wärmebild", a click on a cell shows that day on "Zeitverlauf"). The
// figures come from the month files through a cache (logic/YearFigures.h), so that going back
// and forth between sensors and years reads nothing twice. A click (or Enter on the bar chosen
// with the arrow keys) shows the period on "Zeitverlauf" through the host.
#include "logic/ProfileChart.h"
#include "logic/Tariffs.h"
#include "logic/YearChart.h"
#include "logic/YearFigures.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QVBoxLayout;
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
    // The tariffs for the toggle "Kosten"; none: the toggle stays off.
    virtual const TTariffs* YearPageTariffs() const { return nullptr; }

protected:
    ~TYearPageHost() = default;
};

class TYearChartBox;
class TMonthDocument;
class QTimer;

enum TYearView { yvMonths, yvWeeks, yvDays, yvProfile, yvHeatMap };

class TYearPage : public QWidget {
    Q_OBJECT
public:
    explicit TYearPage(TYearPageHost& host, QWidget* parent = nullptr);
    ~TYearPage() override;

    // Figures of the host's sensor and year anew (files that changed are read again) and drawn.
    void Refresh();
    // Follows the month document: a month loaded or read again, readings changed or saved and
    // a new range show on the page while it is on display; on display again, it refreshes.
    void Observe(TMonthDocument& doc);
    // Something changed that the document does not hold (a month file of the data folder
    // written by another program): refreshed soon while on display.
    void ScheduleRefresh();
    // What the chart shows now, for the print, the preview and the chart files.
    TYearChartArgs ChartArgs() const;
    const TYearFigures& Figures() const { return FFigures; }
    TYearBy By() const;
    TYearView View() const;
    // The chart on display with its heading and lines, for the print and the chart files.
    TChartSheet Sheet() const;
    // Draws the view on the box's plot.
    void Draw(TPlot& plot) const;
    // A short name of the view for file names ("", "-Tagesprofil", "-Waermebild").
    QString ViewFileSuffix() const;
    // The views "Tagesprofil" and "Wärmebild": the year, or the month chosen in "Zeitraum".
    TProfileSpan Span() const;
    TProfileDays ProfileDays() const;
    const TDayProfile& Profile() const { return FProfile; }
    const THeatMap& HeatMap() const { return FHeat; }
    // The heat map's cell chosen with the keyboard (-1: none), and showing a day on
    // "Zeitverlauf" from the time of a cell.
    int SelectedDay() const { return FCellDay; }
    int SelectedRow() const { return FCellRow; }
    void SelectCell(int day, int row);
    void ShowCell(int day, int row);
    // The heat map's keys: arrows move the chosen cell, Enter shows it; false for other keys.
    bool HeatMapKey(int key);
    // The period chosen with the keyboard (-1: none), and showing a period on "Zeitverlauf".
    int Selected() const { return FSelected; }
    void SelectPeriod(int i);
    void ShowPeriod(int i);
    TMonthFigureCache& Cache() { return FCache; }

    QRadioButton *rbMonate = nullptr, *rbWochen = nullptr, *rbTage = nullptr;
    QRadioButton *rbProfil = nullptr, *rbWaerme = nullptr;
    QWidget* pnlProfil = nullptr;    // the row of the next three, shown with their views
    QComboBox* cbZeitraum = nullptr; // "Jahr", then the months
    QComboBox* cbKurve = nullptr;    // "Alle Tage", "Werktage", "Wochenende"
    QCheckBox* cbxStufen = nullptr;  // the profile as steps, else as a line
    QCheckBox* cbxVorjahr = nullptr;
    QCheckBox* cbxKosten = nullptr; // € per period instead of the consumption
    TYearChartBox* pbJahr = nullptr;
    QLabel* lblJahr = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TYearPageHost& FHost;
    QTimer* FFollow = nullptr; // changes that come together refresh once
    TMonthFigureCache FCache;
    TYearFigures FFigures;
    int FSelected = -1;
    TDayProfile FProfile;
    THeatMap FHeat;
    int FCellDay = -1, FCellRow = -1;

    void BuildProfileControls(QVBoxLayout* page);
    // The profile or the heat map anew; the lines beneath.
    QStringList RefreshProfile();
    void EnableControls();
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
    // The heat map's cell under a point; false beside it or on another view.
    bool CellAt(QPoint pos, int& day, int& row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString TipAt(QPoint pos) const;

    TYearPage& FPage;
    std::unique_ptr<TCanvas> FCanvas;
    std::unique_ptr<TPlot> FPlot;
};
