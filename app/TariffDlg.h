#pragma once
// "Tarife": the tariff periods of electricity, gas and water and of single sensors, each a
// table of periods edited in the fields below it; electricity's low rate in a table of its own.
#include "logic/Tariffs.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class TFloatRangeEdit;

class TTariffDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTariffDialog(QWidget* parent = nullptr);

    // Fills the window starting at sensor's tariff, shows it modally and writes the periods
    // back only on OK.
    bool Execute(TTariffs& tariffs, int sensor);

    // The choice: 0 Strom, 1 Gas, 2 Wasser, then sensors 1 to 23.
    QComboBox* cbxTariff = nullptr;
    QLabel* lblHint = nullptr;
    QTableWidget* tblPeriods = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;
    QGroupBox* gbPeriod = nullptr;
    QDateEdit* dtpStart = nullptr;
    TFloatRangeEdit* edtPrice = nullptr;
    QLabel* lblPriceUnit = nullptr;
    TFloatRangeEdit* edtBase = nullptr;
    QLabel *lblZustandszahl = nullptr, *lblBrennwert = nullptr, *lblBrennwertUnit = nullptr;
    TFloatRangeEdit* edtZustandszahl = nullptr;
    TFloatRangeEdit* edtBrennwert = nullptr;

    QGroupBox* gbLow = nullptr;
    QTableWidget* tblLow = nullptr;
    QPushButton* btnAddLow = nullptr;
    QPushButton* btnRemoveLow = nullptr;
    QDateEdit* dtpLowStart = nullptr;
    TFloatRangeEdit* edtLowPrice = nullptr;
    QTimeEdit* tmeLowFrom = nullptr;
    QTimeEdit* tmeLowTo = nullptr;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void cbxTariffChange();
    void btnAddClick();
    void btnRemoveClick();
    void btnAddLowClick();
    void btnRemoveLowClick();

    void done(int r) override;

private:
    void BuildPeriods();
    void BuildLow();
    std::vector<TTariffPeriod>& List();
    TDisplayMode ListMode() const;
    void FillPeriods(int row);
    void ShowPeriod();
    void PeriodEdited();
    void FillLow(int row);
    void ShowLow();
    void LowEdited();
    // OK: every list's dates rise and every field of the rows on show holds a number in range.
    bool FormCloseQuery();

    TTariffs FWork;
    bool FLoading = false;
};
