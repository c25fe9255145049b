// The dialog that asks for one number within bounds.
#include "InpFloat.h"

#include "controls/ButtonKeys.h"
#include "controls/ErrorDisplay.h"
#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "controls/NumberEd.h"
#include "platform/Convert.h"
#include "util/NumberUtils.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cmath>

QPointer<TInputFloatDialog> InputFloatDialog;

TInputFloatDialog::TInputFloatDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("InputFloatDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    // Where Tahoma is missing the stand-in is much wider; the face with Arial's metrics keeps
    // the texts within the designed size.
    if (QFontInfo(f).family().compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) != 0)
        f.setFamily(QStringLiteral("Arial"));
    setFont(f);
    setFixedSize(195, 94);
    DescLabel = new QLabel(this);
    DescLabel->setObjectName(QStringLiteral("DescLabel"));
    DescLabel->move(10, 10);
    FloatEdit = new TFloatRangeEdit(this);
    FloatEdit->setObjectName(QStringLiteral("FloatEdit"));
    FloatEdit->setGeometry(10, 30, 96, 21);
    FloatEdit->SetDigits(5);
    FloatEdit->SetStepMultiplier(1);
    FloatEdit->SetMaxValue(100);
    FloatEdit->SetRangeCheck(false);
    UnitLabel = new QLabel(this);
    UnitLabel->setObjectName(QStringLiteral("UnitLabel"));
    UnitLabel->move(115, 33);
    OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"),
                            this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(10, 60, 71, 26);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    CancelBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                QStringLiteral("Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(90, 60, 96, 26);
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    UseButtonKeys(this);
    FormCreate();
}

// Reached from the OK button's click and from the dialog's Enter key: the edge at which an
// unreadable text's conversion error is shown.
void TInputFloatDialog::done(int r) {
    if (r == QDialog::Accepted) {
        bool close = false;
        ShowingErrors([&] { close = FormCloseQuery(); });
        if (!close) return;
    }
    QDialog::done(r);
}

bool TInputFloatDialog::FormCloseQuery() {
    const double lo = FloatEdit->MinValue();
    const double hi = FloatEdit->MaxValue();
    // The number the field shows, however it got there (typed, pasted, set): the value of the
    // last key release may be an older one. An unreadable text raises its conversion error.
    const double v = FloatEdit->TextToValue();
    if (lo == hi || (lo <= v && v <= hi)) {
        FloatEdit->SetValue(v);
        return true;
    }
    const auto text = [this](double x) {
        return FloatToStrNum(FloatEdit->FloatFormat(), FloatEdit->Digits(), FloatEdit->Decimal(),
                             x);
    };
    const QPoint at = FloatEdit->mapToGlobal(QPoint(FloatEdit->width(), FloatEdit->height()));
    ErrorDialog(at, QStringLiteral("Fehler: Bereichsüberschreitung (%1)")
                        .arg(text(lo) + QStringLiteral(" .. ") + text(hi)));
    return false;
}

bool InputFloat(QPoint Pos, const QString& Title, const QString& Desc, const QString& UnitText,
                const QString& CancelText, TNumFloatFormat FloatFormat, int Digits, int Decimal,
                double Min, double Max, double& Value) {
    if (!InputFloatDialog) InputFloatDialog = new TInputFloatDialog;
    TInputFloatDialog* dlg = InputFloatDialog;
    dlg->move(Pos);
    dlg->setProperty("strovia_placed", true); // exactly there, without a work-area adjustment
    dlg->setWindowTitle(Title);
    if (!CancelText.isEmpty()) dlg->CancelBtn->setText(CancelText);
    dlg->DescLabel->setText(Desc);
    dlg->DescLabel->adjustSize();
    // A description longer than the dialog widens it rather than being cut off.
    dlg->setFixedWidth(std::max(195, dlg->DescLabel->geometry().right() + 11));
    dlg->UnitLabel->setText(UnitText);
    dlg->UnitLabel->adjustSize();
    TFloatRangeEdit* e = dlg->FloatEdit;
    e->SetFloatFormat(FloatFormat);
    e->SetDigits(Digits);
    e->SetDecimal(Decimal);
    e->SetMinValue(RoundDecimals(Decimal, Min));
    e->SetMaxValue(RoundDecimals(Decimal, Max));
    e->SetRangeCheck(false);
    e->SetValue(Value);
    e->setFocus();
    const bool ok = ModalSeam::Exec(dlg) == QDialog::Accepted;
    if (ok) Value = e->Value();
    dlg->deleteLater();
    InputFloatDialog = nullptr;
    return ok;
}

double RoundDecimals(int Decimals, double X) {
    const int d = std::clamp(Decimals, -2, 8);
    const auto n = static_cast<std::int32_t>(Round(std::fabs(X) * std::pow(10.0, d)));
    // Scaling back by multiplying keeps the whole tens and hundreds exact.
    const double r = d >= 0 ? n / std::pow(10.0, d) : n * std::pow(10.0, -d);
    return X < 0 ? -r : r;
}
