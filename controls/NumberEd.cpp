// The numeric edit fields: integers in four radixes and their range edits.
#include "NumberEd.h"

#include "controls/ErrorDisplay.h"
#include "platform/Convert.h"
#include "util/NumEditUtils.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <cmath>

namespace {

// Keeps an integer and its text in step for decimal, hexadecimal, octal and binary input. Each key
// press is filtered by IsValidChar, each handled key release reads the text into the value through
// DoKeyUp, and leaving the field runs DoExit, which writes the value back in its proper format.
// SetValue is the one path from number to text, and TRangeEdit puts its bounds in front of it.
// Errors raised on key release or exit are shown at the handler's edge by ShowingErrors.
int BaseOf(TNumMode m) {
    switch (m) {
    case nmHex:
        return 16;
    case nmOctal:
        return 8;
    case nmBin:
        return 2;
    default:
        return 10;
    }
}

// Enough for the largest byte: 255 is FF, 11111111, 377 in octal and 255 in decimal.
int DigitsPerByte(TNumMode m) {
    return m == nmHex ? 2 : m == nmBin ? 8 : 3;
}

bool Accepts(TNumMode m, QChar k) {
    const char16_t c = k.unicode();
    switch (m) {
    case nmHex:
        return c == '$' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') ||
               (c >= 'a' && c <= 'f');
    case nmOctal:
        return c == '%' || (c >= '0' && c <= '7');
    case nmBin:
        return c == '!' || c == '0' || c == '1';
    default:
        return c == ' ' || c == '+' || c == '-' || (c >= '0' && c <= '9');
    }
}

TNumMode ModeOfPrefix(QChar c) {
    return c == QLatin1Char('$')   ? nmHex
           : c == QLatin1Char('%') ? nmOctal
           : c == QLatin1Char('!') ? nmBin
                                   : nmDecimal;
}

QString RangeText(std::int64_t Min, std::int64_t Max, TNumMode Mode) {
    // The bounds enter as 32-bit integers.
    const auto lo = static_cast<std::int32_t>(Min);
    const auto hi = static_cast<std::int32_t>(Max);
    switch (Mode) {
    case nmHex:
        return QStringLiteral("$%1 .. $%2").arg(HexText(lo, 1, 0), HexText(hi, 1, 0));
    case nmOctal:
        // The first percent sign is literal text, the octal prefix; the second belongs to the
        // place marker.
        return QStringLiteral("%%1 .. %%2").arg(OctText(lo, 1, 0), OctText(hi, 1, 0));
    case nmBin:
        return QStringLiteral("!%1 .. !%2").arg(BinText(lo, 1, 0), BinText(hi, 1, 0));
    default:
        return QStringLiteral("%1 .. %2").arg(lo).arg(hi);
    }
}

} // namespace

EUserRangeError::EUserRangeError(std::int64_t Min, std::int64_t Max, TNumMode Mode)
    : EIntError(QStringLiteral("Fehler bei Bereichsprüfung (") + RangeText(Min, Max, Mode) +
                QLatin1Char(')')) {}

// --- TCustomNumEdit

TCustomNumEdit::TCustomNumEdit(QWidget* parent) : QLineEdit(parent) {}

bool TCustomNumEdit::IsValidChar(QChar) {
    return true;
}
void TCustomNumEdit::IncrementValue(int) {}

void TCustomNumEdit::keyPressEvent(QKeyEvent* event) {
    FPressedKey = event->key();
    const QString t = event->text();
    // Keys that produce no text, such as the arrows, skip the filter.
    if (t.size() == 1 && !isReadOnly() && !IsValidChar(t[0])) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The hooks raise on unreadable text and violated bounds; the error is shown here, at the edge
// of the handler, and the rest of the handler is skipped.
void TCustomNumEdit::keyReleaseEvent(QKeyEvent* event) {
    // The key that closed the field's own error box comes back here released: it is no edit,
    // and checking the text again would only bring the same box back.
    const int key = event->key();
    const bool closesABox = key == Qt::Key_Return || key == Qt::Key_Enter ||
                            key == Qt::Key_Escape || key == Qt::Key_Space;
    // These four keys count only when they were also pressed in this field. Other keys are not
    // held back: a Tab pressed in the previous field and released here still has the text read.
    if (closesABox && key != FPressedKey) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    FPressedKey = 0;
    ShowingErrors([&] {
        // The value is read before KeyUp is emitted, so receivers see the number that matches the
        // text.
        DoKeyUp();
        QLineEdit::keyReleaseEvent(event);
        Q_EMIT KeyUp(event->key());
    });
}

void TCustomNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another window or opening a menu is no exit from the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    ShowingErrors([this] { DoExit(); });
}

// Must run before the exit error is raised, because the throw leaves DoExit. The focus is then
// back in the field when the error is shown.
void TCustomNumEdit::RefuseExit() {
    QApplication::beep();
    setFocus(Qt::OtherFocusReason);
}

// --- TNumberEdit

TNumberEdit::TNumberEdit(QWidget* parent) : TCustomNumEdit(parent) {
    setText(QStringLiteral("0"));
}

bool TNumberEdit::IsValidChar(QChar Key) {
    const QString s = text().trimmed();
    const bool allSelected = hasSelectedText() && selectedText() == text();
    // The first character already in the field sets the radix; the typed key sets it only in an
    // empty or fully selected field. With "$1" present, "F" is accepted; with "12" present, both
    // "F" and "$" are refused.
    const QChar modeChar = !s.isEmpty() && !allSelected ? s[0] : Key;
    if (FPrefix) FInpNumMd = ModeOfPrefix(modeChar);
    // Codes up to 32 include Backspace and the Ctrl combinations, which must reach the line edit.
    return Key.unicode() <= 32 || Accepts(FInpNumMd, Key);
}

std::int64_t TNumberEdit::TextToValue() {
    QString s = text().trimmed();
    if (s == QLatin1String("+") || s == QLatin1String("-")) s.clear();
    if (s.isEmpty()) return 0;
    const TNumMode mode = FPrefix ? ModeOfPrefix(s[0]) : FInpNumMd;
    FConvertError = false;
    quint64 v = 0;
    while (!s.isEmpty()) {
        const QString part = CutPart(s, QLatin1Char('_'));
        std::int64_t p = 0;
        bool ok = false;
        switch (mode) {
        case nmHex:
            ok = TryHexToInt64(part, p);
            break;
        case nmOctal:
            ok = TryOctToInt64(part, p);
            break;
        case nmBin:
            ok = TryBinToInt64(part, p);
            break;
        default: {
            int i = 0;
            ok = TryStrToInt(RemoveBlanks(part), i);
            p = i;
        }
        }
        // An unreadable part counts as 0 and sets FConvertError, while the remaining parts are
        // still read.
        if (!ok) {
            QApplication::beep();
            FConvertError = true;
            p = 0;
        }
        // Each part is one base-256 digit, the first one cut weighing most: "1_2" gives 1 * 256 +
        // 2 = 258. Unsigned arithmetic makes an overlong text wrap instead of overflowing a signed
        // type.
        v = v * 256 + static_cast<quint64>(p);
    }
    return static_cast<std::int64_t>(v);
}

QString TNumberEdit::FormatPart(int Width, std::int64_t V) const {
    const auto prefixed = [this](char prefix, const QString& digits) {
        return FPrefix ? QLatin1Char(prefix) + digits : digits;
    };
    switch (FNumMode) {
    case nmHex:
        return prefixed('$', HexText(V, Width, FGroupDigits));
    case nmOctal:
        return prefixed('%', OctText(V, Width, FGroupDigits));
    case nmBin:
        return prefixed('!', BinText(V, Width, FGroupDigits));
    case nmZeroDec:
        return DecText(Width, FGroupDigits, true, V);
    default:
        return DecText(Width, FGroupDigits, false, V);
    }
}

void TNumberEdit::SetValue(std::int64_t V) {
    const bool changed = V != FValue;
    FValue = V;
    int w = FDigits;
    if (FNumMode != nmDecimal && FDigits == 0) {
        const int b = std::min(FBits, 63);
        // Without a fixed digit count the width follows from the bits. For 32 bits, hexadecimal
        // gives 8.5, which rounds to the even 8, octal 11.17, so 11, and zero-filled decimal
        // 10.13, so 10. Plain decimal is left at FDigits.
        w = int(std::nearbyint(b / std::log2(double(BaseOf(FNumMode))) + 0.5));
    }
    QString t;
    if (!FBytes) {
        t = FormatPart(w, V);
    } else {
        // Rounds up to whole bytes: 12 bits need 2, 32 bits need 4. The loop takes the lowest byte
        // first and puts each further one in front, the order TextToValue reads.
        const int n = (FBits - 1) / 8 + 1;
        std::int64_t rest = V;
        for (int i = 0; i < n; ++i) {
            const QString part = FormatPart(DigitsPerByte(FNumMode), rest & 0xFF);
            t = t.isEmpty() ? part : part + QLatin1Char('_') + t;
            rest /= 256;
        }
    }
    setText(t);
    deselect();
    setCursorPosition(int(t.size()));
    // setText clears the modified flag of QLineEdit, so it is set afterwards, and only for a new
    // value.
    if (changed) setModified(true);
}

void TNumberEdit::SetNumMode(TNumMode M) {
    // Set even when the mode stays the same, because a typed prefix may have switched the input
    // radix in the meantime.
    FInpNumMd = M;
    if (M == FNumMode) return;
    FNumMode = M;
    // The text is rebuilt from the stored value, not converted from what the field shows; the
    // other format setters do the same.
    SetValue(FValue);
}

void TNumberEdit::SetBits(int B) {
    if (B == 0) B = 32;
    if (B == FBits) return;
    FBits = B;
    SetValue(FValue);
}

void TNumberEdit::SetDigits(int D) {
    if (D == FDigits) return;
    FDigits = D;
    SetValue(FValue);
}

void TNumberEdit::SetGroupDigits(int G) {
    if (G == FGroupDigits) return;
    FGroupDigits = G;
    SetValue(FValue);
}

void TNumberEdit::SetPrefix(bool P) {
    if (P == FPrefix) return;
    FPrefix = P;
    SetValue(FValue);
}

void TNumberEdit::SetBytes(bool B) {
    if (B == FBytes) return;
    FBytes = B;
    SetValue(FValue);
}

void TNumberEdit::IncrementValue(int Delta) {
    // The sum is formed unsigned so that stepping past either end of the 64-bit range wraps. A
    // Delta of -1 is sign-extended first and therefore still subtracts 1.
    SetValue(
        static_cast<std::int64_t>(static_cast<quint64>(FValue) + quint64(std::int64_t(Delta))));
}

void TNumberEdit::DoKeyUp() {
    // Only the number is updated while typing; rewriting the text here would move the cursor to
    // the end after each key.
    FValue = TextToValue();
}

void TNumberEdit::DoExit() {
    SetValue(TextToValue());
    TCustomNumEdit::DoExit();
}

// --- TRangeEdit

TRangeEdit::TRangeEdit(QWidget* parent) : TNumberEdit(parent) {}

void TRangeEdit::SetValue(std::int64_t V) {
    TNumberEdit::SetValue(Clamped(V));
}

void TRangeEdit::SetMinValue(std::int64_t V) {
    FMinValue = V;
    // Applies the current value again, so that value and text are checked against the new bound at
    // once.
    SetValue(FValue);
}

void TRangeEdit::SetMaxValue(std::int64_t V) {
    FMaxValue = V;
    SetValue(FValue);
}

void TRangeEdit::DoExit() {
    FValue = TextToValue();
    // With the range check on, a violation leaves the typed text as it is for correction and keeps
    // the focus here. With it off, SetValue below passes the number through Clamped and rewrites
    // the text, which the inherited DoExit then reads again.
    if (FRangeCheck && !CheckRange(FValue)) {
        RefuseExit();
        throw EUserRangeError(FMinValue, FMaxValue, FNumMode);
    }
    SetValue(FValue);
    TNumberEdit::DoExit();
}
