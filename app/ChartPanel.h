#pragma once
// The bottom panel of the chart page "Zeitverlauf": the four range pickers by which the whole
// window navigates, the full scale of the y axis, the sum over the range and the time mark.
// The range itself (ADt, EDt) is the month document's: the pickers follow it, and what the user
// picks goes to the document, corrected; the window (TChartPanelHost) then shows the new range.
// The time mark FDt is the window's.
#include "platform/DateTime.h"

#include <QDate>
#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class TFloatRangeEdit;
class TMonthDocument;
struct TUnitTexts;

class TChartPanelHost {
public:
    // Shows the month of the range start.
    virtual void RefreshView() = 0;
    virtual void RepaintPowerChart() = 0;

protected:
    ~TChartPanelHost() = default;
};

class TChartPanel : public QWidget {
    Q_OBJECT
public:
    // The document and the window's FDt outlive the panel.
    TChartPanel(TMonthDocument& Doc, TDateTime& Mark, TChartPanelHost& Host,
                QWidget* parent = nullptr);

    // The start pickers' day and time of day to the document, the range's length kept.
    void ApplyTimeRange();
    void dtpDAnfangChange();
    void dtpDEndeChange();
    void sbAnfUpClick();
    void sbAnfDnClick();
    void sbEndUpClick();
    void sbEndDnClick();
    void sbScaleUpClick();
    void sbScaleDnClick();
    void StepYRange(bool Up);
    void btnFixClick();

    // Values set by the program run no picker handler.
    void SetRangePickers(TDateTime Start, TDateTime End);
    // The start date picker's whole day and the start time picker's time of day to the minute.
    TDateTime PickedStartDate() const;
    TDateTime PickedStartTime() const;
    void ShowSum(double Sum);
    void ShowUnits(const TUnitTexts& Units);

    // The panel's controls, public and named as on screen (object name = member name).
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label2 = nullptr;
    QDateEdit *dtpDAnfang = nullptr, *dtpDEnde = nullptr;
    QTimeEdit *dtpZAnfang = nullptr, *dtpZEnde = nullptr;
    QToolButton *sbAnfUp = nullptr, *sbAnfDn = nullptr, *sbEndUp = nullptr, *sbEndDn = nullptr;
    TFloatRangeEdit* edtYRange = nullptr;
    QToolButton *sbScaleUp = nullptr, *sbScaleDn = nullptr;
    QLineEdit* edtSum = nullptr;
    QToolButton* btnFix = nullptr;
    QLabel *lblUnit1 = nullptr, *lblUnit2 = nullptr;

private:
    TMonthDocument& FDoc;
    TDateTime& FDt;
    TChartPanelHost& FHost;
    bool FUpdating = false; // the program is setting the pickers; their handlers stay quiet

    void BuildControls();
    void ConnectControls();
};
