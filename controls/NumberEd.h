#pragma once
// Edit fields that hold a number instead of free text: integers in four radixes and floats in
// the number formats of the program, each with a bounded variant, and an up/down button.
#include "platform/Exceptions.h"
#include "platform/FloatFormat.h"

#include <QLineEdit>
#include <cstdint>

enum TNumMode { nmDecimal, nmHex, nmOctal, nmBin, nmZeroDec };

// Range errors of the fields, shown by the standard exception display.
class EUserRangeError : public EIntError {
public:
    EUserRangeError(std::int64_t Min, std::int64_t Max, TNumMode Mode);
};

class EUserFloatRangeError : public EIntError {
public:
    EUserFloatRangeError(double Min, double Max, TNumFloatFormat Format, int Digits, int Decimal);
};

// Bounds of the range fields. MinValue = MaxValue means no range at all: any value is accepted
// and nothing is clamped.
template <class T> class TNumBounds {
public:
    T MinValue() const { return FMinValue; }
    T MaxValue() const { return FMaxValue; }
    bool RangeCheck() const { return FRangeCheck; }
    void SetRangeCheck(bool On) { FRangeCheck = On; }
    bool RangeError() const { return FRangeError; }
    bool CheckRange(T V) {
        FRangeError = !(FMinValue == FMaxValue || (FMinValue <= V && V <= FMaxValue));
        return !FRangeError;
    }

protected:
    T Clamped(T V) const {
        if (FMinValue == FMaxValue) return V;
        return V < FMinValue ? FMinValue : V > FMaxValue ? FMaxValue : V;
    }

    T FMinValue = 0;
    T FMaxValue = 100;
    bool FRangeError = false;
    bool FRangeCheck = true;
};

// The common edit behaviour: a key filter, a step operation, and the hooks that run on key
// release and on leaving the field before the signals KeyUp and Exit.
class TCustomNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomNumEdit(QWidget* parent = nullptr);

    virtual bool IsValidChar(QChar Key);
    virtual void IncrementValue(int Delta);

Q_SIGNALS:
    // After the value followed the text on a key release.
    void KeyUp(int key);
    // After the field was left and its text formatted anew (not after a refused exit).
    void Exit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    virtual void DoKeyUp() {}
    virtual void DoExit() { Q_EMIT Exit(); }
    // A bound is violated on leaving: sound, focus back; the caller then raises.
    void RefuseExit();

private:
    int FPressedKey = 0; // the last key pressed in this field
};

class TNumberEdit : public TCustomNumEdit {
    Q_OBJECT
public:
    explicit TNumberEdit(QWidget* parent = nullptr);

    std::int64_t Value() const { return FValue; }
    virtual void SetValue(std::int64_t V);
    // Reads the text; a part that fails counts as 0 and sets CheckError.
    std::int64_t TextToValue();
    bool CheckError() const { return FConvertError; }

    TNumMode NumMode() const { return FNumMode; }
    void SetNumMode(TNumMode M);
    int Bits() const { return FBits; }
    void SetBits(int B); // 0 stores 32
    int Digits() const { return FDigits; }
    void SetDigits(int D);
    int GroupDigits() const { return FGroupDigits; }
    void SetGroupDigits(int G);
    bool Prefix() const { return FPrefix; }
    void SetPrefix(bool P);
    bool Bytes() const { return FBytes; }
    void SetBytes(bool B);

    bool IsValidChar(QChar Key) override;
    void IncrementValue(int Delta) override;

protected:
    void DoKeyUp() override;
    void DoExit() override;
    QString FormatPart(int Width, std::int64_t V) const;

    std::int64_t FValue = 0;
    int FBits = 32;
    int FDigits = 0;
    int FGroupDigits = 0;
    bool FConvertError = false;
    bool FPrefix = true;
    bool FBytes = false;
    TNumMode FInpNumMd = nmDecimal;
    TNumMode FNumMode = nmDecimal;
};

class TRangeEdit : public TNumberEdit, public TNumBounds<std::int64_t> {
    Q_OBJECT
public:
    explicit TRangeEdit(QWidget* parent = nullptr);

    void SetValue(std::int64_t V) override;
    void SetMinValue(std::int64_t V);
    void SetMaxValue(std::int64_t V);

protected:
    void DoExit() override;
};

// A float in one of the number formats; Digits is the precision, Decimal the decimals.
class TFloatEdit : public TCustomNumEdit {
    Q_OBJECT
public:
    explicit TFloatEdit(QWidget* parent = nullptr);

    double Value() const { return FValue; }
    virtual void SetValue(double X);
    // A value the field cannot show (not finite) is shown as text ("INF", "NAN") and kept: the
    // field holds it until the user types, and leaving the field unchanged keeps it.
    void ShowHeld(double X, const QString& text);
    // Whether the field still shows such a value as it was set.
    bool IsHeld() const { return !FHeldText.isEmpty() && text() == FHeldText; }
    // Raises EConvertError "'%s' ist kein gültiger Gleitkommawert"; an empty text or a lone
    // blank or sign keeps the value.
    double TextToValue() const;

    TNumFloatFormat FloatFormat() const { return FFloatFormat; }
    void SetFloatFormat(TNumFloatFormat F);
    int Digits() const { return FDigits; }
    void SetDigits(int D);
    int Decimal() const { return FDecimal; }
    void SetDecimal(int D);
    // Code 0: no thousands separator.
    QChar ThSeparator() const { return FThSep; }
    void SetThSeparator(QChar C);
    double StepMultiplier() const { return FMult; }
    void SetStepMultiplier(double M) { FMult = M; }

    void IncrementValue(int Delta) override;

protected:
    void DoKeyUp() override;
    void DoExit() override;

    int FDigits = 10;
    int FDecimal = 2;
    double FMult = 1.0;
    double FValue = 0;
    QString FHeldText;
    TNumFloatFormat FFloatFormat = ffFixed;
    QChar FThSep = QChar(0);
};

class TFloatRangeEdit : public TFloatEdit, public TNumBounds<double> {
    Q_OBJECT
public:
    explicit TFloatRangeEdit(QWidget* parent = nullptr);

    void SetValue(double X) override;
    void SetMinValue(double V);
    void SetMaxValue(double V);

protected:
    void DoExit() override;
};
