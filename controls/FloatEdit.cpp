// The float fields of NumberEd.h.
#include "controls/NumberEd.h"

#include "platform/Convert.h"
#include "platform/FormatSettings.h"
#include "util/NumEditUtils.h"
#include "util/NumberUtils.h"

// The bounds are written in the field's own format, so they read as its values do.
EUserFloatRangeError::EUserFloatRangeError(double Min, double Max, TNumFloatFormat Format,
                                           int Digits, int Decimal)
    : EIntError(QStringLiteral("Fehler bei Bereichsprüfung (") +
                FloatToStrNum(Format, Digits, Decimal, Min) + QStringLiteral(" .. ") +
                FloatToStrNum(Format, Digits, Decimal, Max) + QLatin1Char(')')) {}

// --- TFloatEdit

TFloatEdit::TFloatEdit(QWidget* parent) : TCustomNumEdit(parent) {
    SetValue(0);
}

double TFloatEdit::TextToValue() const {
    // An empty text, a lone blank or a lone sign is unfinished typing: with FValue 5, "-" gives 5
    // and no error.
    double v = FValue;
    const QString t = text();
    if (t.isEmpty() || (t.size() == 1 && (t[0] == QLatin1Char(' ') || t[0] == QLatin1Char('+') ||
                                          t[0] == QLatin1Char('-'))))
        return v;
    const bool ok = FFloatFormat == ffPrefix
                        ? StrToFloatPrefix(t, v, FormatSettings().DecimalSeparator)
                        : TryStrToFloat(RemoveBlanks(t), v);
    if (!ok) throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(t));
    return v;
}

// The text may show X less exactly than FValue holds it; while IsHeld() is true, DoKeyUp and
// DoExit do not read it back.
void TFloatEdit::ShowHeld(double X, const QString& text) {
    FValue = X;
    FHeldText = text;
    setText(text);
    setModified(false);
}

void TFloatEdit::SetValue(double X) {
    FHeldText.clear();
    const bool changed = X != FValue;
    FValue = X;
    // setText moves the caret to the end and clears the modified flag, so the caret is saved
    // before it and the flag set after it. A caret at 7 in a new text of 4 characters lands at 4.
    const int caret = cursorPosition();
    const QString t = GroupThousands(FloatToStrNum(FFloatFormat, FDigits, FDecimal, X), FThSep);
    setText(t);
    setCursorPosition(std::min(caret, int(t.size())));
    if (changed) setModified(true);
}

void TFloatEdit::SetFloatFormat(TNumFloatFormat F) {
    if (F == FFloatFormat) return;
    FFloatFormat = F;
    // Rewrites the text from FValue, not from what is typed.
    SetValue(FValue);
}

void TFloatEdit::SetDigits(int D) {
    if (D == FDigits) return;
    FDigits = D;
    SetValue(FValue);
}

void TFloatEdit::SetDecimal(int D) {
    if (D == FDecimal) return;
    FDecimal = D;
    SetValue(FValue);
}

void TFloatEdit::SetThSeparator(QChar C) {
    if (C == FThSep) return;
    FThSep = C;
    SetValue(FValue);
}

void TFloatEdit::IncrementValue(int Delta) {
    SetValue(FValue + Delta * FMult);
}

void TFloatEdit::DoKeyUp() {
    if (IsHeld()) return;
    // Only the value is taken; rewriting the text here would disturb the typing. An unreadable
    // text raises and leaves FValue as it was.
    FValue = TextToValue();
}

void TFloatEdit::DoExit() {
    if (IsHeld()) return TCustomNumEdit::DoExit();
    SetValue(TextToValue());
    TCustomNumEdit::DoExit();
}

// --- TFloatRangeEdit

TFloatRangeEdit::TFloatRangeEdit(QWidget* parent) : TFloatEdit(parent) {}

void TFloatRangeEdit::SetValue(double X) {
    TFloatEdit::SetValue(Clamped(X));
}

void TFloatRangeEdit::SetMinValue(double V) {
    FMinValue = V;
    SetValue(FValue);
}

void TFloatRangeEdit::SetMaxValue(double V) {
    FMaxValue = V;
    SetValue(FValue);
}

void TFloatRangeEdit::DoExit() {
    if (IsHeld()) return TFloatEdit::DoExit();
    // Stored directly, since SetValue would clamp the number before CheckRange sees it.
    FValue = TextToValue();
    if (FRangeCheck && !CheckRange(FValue)) {
        RefuseExit();
        throw EUserFloatRangeError(FMinValue, FMaxValue, FFloatFormat, FDigits, FDecimal);
    }
    SetValue(FValue);
    // Reads the text just written, so FValue ends as the number shown.
    TFloatEdit::DoExit();
}
