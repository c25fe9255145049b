#pragma once
// The readings table page "Messwerte-Tabelle": the list of the month's records, the record box,
// the day and month values and the meter-reading recalculation. It observes the month document
// and changes it through its methods, and asks its window (TTablePageHost) for the progress
// window and for writing the month file, so that every change is saved the one way the window
// saves.
#include "logic/MonthDocument.h"
#include "platform/DateTime.h"
#include "store/MonthStore.h"

#include <QString>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDataListView;
class TFloatRangeEdit;
class TNumberEdit;
class TTableModel;
struct TUnitTexts;

class TTablePageHost {
public:
    // Writes the month file after a change of readings; true when it was written. reapply
    // makes the change again on the file as another program left it meanwhile.
    using TReapply = std::function<TResult<bool>(TMonthState&)>;
    virtual bool SaveMonthFile(bool Reload, const TReapply& reapply = {}) = 0;
    // The progress window over the main window while the rows are made.
    virtual TMonthLoadObserver& Progress() = 0;

protected:
    ~TTablePageHost() = default;
};

class TTablePage : public QWidget {
    Q_OBJECT
public:
    // The document outlives the page.
    TTablePage(TMonthDocument& Doc, TTablePageHost& Host, QWidget* parent = nullptr);

    int ActSelected = 0;
    int LastSelected = -1;

    void FillTable();
    // The page control's change; Active: this page is now the one on display.
    void PageControlChange(bool Active);
    // Empties the list before a month load.
    void ClearTable();
    void ShowDataSet(int a);
    void GoDaysBack(int days);
    void GoDaysForward(int days);
    void lvwDataMouseDown(int row, Qt::KeyboardModifiers modifiers);
    void btnSetValuesClick();
    void btnCalcClick();
    // Draws the red row and the marks anew.
    void RepaintTable();
    // The unit labels and lblLastCol for the kind of meter.
    void ShowUnits(const TUnitTexts& Units);

    // Called after the month values were set (FillTable) and after a record was shown.
    std::function<void()> OnMonthShown;
    std::function<void(int a)> OnDataSetShown;

    // The page's controls, public and named as on screen (object name = member name).
    TDataListView* lvwData = nullptr;
    TTableModel* TableModel = nullptr;
    QWidget* pnlData = nullptr;
    QGroupBox *gbDataSet = nullptr, *gbDay = nullptr, *gbMonth = nullptr;
    TNumberEdit* edtSetNr = nullptr;
    QLabel* lblTotal = nullptr;
    QLineEdit *edtDate = nullptr, *edtTime = nullptr;
    TFloatRangeEdit *edtEnergy = nullptr, *edtMaxP = nullptr;
    QPushButton* btnSetValues = nullptr;
    QLineEdit* edtDay = nullptr;
    TFloatRangeEdit* edtDayEnergy = nullptr;
    QToolButton *sbDayDown = nullptr, *sbDayUp = nullptr, *sb5DayDown = nullptr,
                *sb5DayUp = nullptr;
    TFloatRangeEdit* edtESumme = nullptr;
    QLineEdit* edtNumberOfSets = nullptr;
    QPushButton* btnCalc = nullptr;
    QLabel *lblUnit3 = nullptr, *lblUnit4 = nullptr, *lblUnit5 = nullptr, *lblUnit6 = nullptr;
    QLabel* lblLastCol = nullptr;

private:
    TMonthDocument& FDoc;
    TTablePageHost& FHost;
    // What the record box showed of the current record (after its fields' clamping).
    double FShownEnergy = 0, FShownLastValue = 0;
    int FFills = 0; // fills begun, so that one overtaken while the window paints gives way

    void BuildControls();
};
