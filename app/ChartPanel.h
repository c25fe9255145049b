#pragma once
// The bottom panel of the chart page "Zeitverlauf": the four range pickers by which the whole
// window navigates, the full scale of the y axis, the sum over the range and the time mark.
// The range itself (ADt, EDt, FDt) is the window's; the panel reads and corrects it and asks
// the window (TChartPanelHost) to show the new range.
#include "platform/DateTime.h"

#include <QDate>
#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class TFloatRangeEdit;
struct TUnitTexts;

class TChartPanelHost {
public:
    // Takes the start from the pickers and shows the month of it.
    virtual void RefreshView() = 0;
    virtual void RepaintPowerChart() = 0;

protected:
    ~TChartPanelHost() = default;
};

class TChartPanel : public QWidget {
    Q_OBJECT
public:
    // The window's ADt, EDt and FDt; they outlive the panel.
    TChartPanel(TDateTime& Start, TDateTime& End, TDateTime& Mark, TChartPanelHost& Host,
                QWidget* parent = nullptr);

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
    void SetEndPickers(TDateTime End);
    void SetStartDate(QDate Date);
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
    TDateTime& ADt;
    TDateTime& EDt;
    TDateTime& FDt;
    TChartPanelHost& FHost;
    bool FUpdating = false; // the program is setting the pickers; their handlers stay quiet

    void BuildControls();
    void ConnectControls();
};
