#pragma once
// A small dialog that asks for one number within bounds.
#include "platform/FloatFormat.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class TFloatRangeEdit;

class TInputFloatDialog : public QDialog {
    Q_OBJECT
public:
    explicit TInputFloatDialog(QWidget* parent = nullptr);

    // OK is refused with an error box below-right of the field while the value typed so far
    // lies outside the bounds.
    void done(int r) override;

    QLabel* DescLabel;
    TFloatRangeEdit* FloatEdit;
    QLabel* UnitLabel;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void FormCreate() {}
    bool FormCloseQuery();
};

// The dialog of the next InputFloat; made at start and anew after each use.
extern QPointer<TInputFloatDialog> InputFloatDialog;

// Opens at Pos (top-left, as given). Min and Max are rounded to Decimal decimals; the start
// value is clamped into them. On OK, Value receives the number and the result is true.
bool InputFloat(QPoint Pos, const QString& Title, const QString& Desc, const QString& UnitText,
                const QString& CancelText, TNumFloatFormat FloatFormat, int Digits, int Decimal,
                double Min, double Max, double& Value);

// X rounded to Decimals (-2 .. 8) decimals, a half going to the even neighbour.
double RoundDecimals(int Decimals, double X);
