// The float edit fields: texts of the formats, reading, range checks and stepping.
#include "controls/NumUpDown.h"
#include "controls/NumberEd.h"
#include "tests/controls/FieldForm.h"

namespace {

// Runs each test on one TFloatRangeEdit in an active window. A test sets the format and limits,
// types or sets a text, and then compares the text, the value and the error boxes logged by
// ModalSeam. Where a box is expected, its answer is queued before the key or focus change that
// raises it.
class FloatEdit : public FieldForm<TFloatRangeEdit> {
protected:
    FloatEdit() : FieldForm("edtEnergy") {}
    // Hides the two-argument Type of the base, so the call has to name FieldForm to reach it.
    void Type(const QString& text) { FieldForm::Type(edit, text); }
    // The base has already created field when this is initialised, so both pointers name the same
    // widget.
    TFloatRangeEdit* const edit = field;
};

TEST_F(FloatEdit, TextsOfTheFormats) {
    // A separator of '\0' means no grouping. Three digits give 1500 as 1,50E3 in the normalized
    // format and 0.0047 as 4,70 m with a prefix.
    const struct {
        TNumFloatFormat format;
        int digits, decimal;
        char sep;
        double value;
        const char* text;
    } cases[] = {
        {ffFixed, 6, 3, '\0', 2.5, "2,500"},
        {ffFixed, 10, 2, '\0', 120.5, "120,50"},
        {ffFixed, 10, 2, ' ', 1234567.5, "1 234 567,50"},
        {ffNormalized, 3, 0, '\0', 1500, "1,50E3"},
        {ffPrefix, 3, 0, '\0', 0.0047, "4,70 m"},
    };
    for (const auto& c : cases) {
        TFloatEdit e;
        e.SetFloatFormat(c.format);
        e.SetDigits(c.digits);
        e.SetDecimal(c.decimal);
        e.SetThSeparator(QLatin1Char(c.sep));
        e.SetValue(c.value);
        EXPECT_EQ(e.text(), QString::fromUtf8(c.text)) << c.text;
        // The text must read back to the same number, including blanks, exponent and prefix.
        EXPECT_DOUBLE_EQ(e.TextToValue(), c.value) << c.text;
    }
    TFloatEdit fresh;
    EXPECT_EQ(fresh.text(), QStringLiteral("0,00"));
}

TEST_F(FloatEdit, ReadingKeepsTheValueForASignAloneAndRaisesOnBadText) {
    // The rows that expect 7.5 come first, before a readable text could give the field another
    // value.
    edit->SetValue(7.5);
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"-", true, 7.5},     {"", true, 7.5},           {" ", true, 7.5},
        {"1,25", true, 1.25}, {"1 000,5", true, 1000.5}, {"1E3", true, 1000},
        {"1,5x", false, 0},   {"1E", false, 0},          {"1.000,5", false, 0},
    };
    for (const auto& c : cases) {
        edit->setText(QString::fromLatin1(c.text));
        if (c.ok) {
            EXPECT_DOUBLE_EQ(edit->TextToValue(), c.value) << c.text;
            continue;
        }
        // The message is compared too, so a check of the exception type alone would not do.
        try {
            edit->TextToValue();
            ADD_FAILURE() << c.text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' ist kein gültiger Gleitkommawert")
                                       .arg(QString::fromUtf8(c.text)));
        }
    }
}

TEST_F(FloatEdit, BadTextReachesTheErrorDisplayOnKeyRelease) {
    // The releases after "1", "1," and "1,5" log nothing; only the "x" brings a box, so one answer
    // is enough.
    ModalSeam::PushClick(QStringLiteral("btnOK"));
    Type(QStringLiteral("1,5x"));
    EXPECT_EQ(ModalSeam::Log(),
              QStringList{QStringLiteral("Strovia|'1,5x' ist kein gültiger Gleitkommawert")});
    EXPECT_EQ(edit->text(), QStringLiteral("1,5x"));
    // This answer is meant to stay unused: it is still pending at the end because "1,5" is
    // readable again.
    ModalSeam::PushClick(QStringLiteral("btnOK"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(edit->Value(), 1.5);
    EXPECT_EQ(ModalSeam::Pending(), 1); // the good text raised nothing
    ModalSeam::Reset();
}

TEST_F(FloatEdit, RangeIsCheckedOnLeavingWithTheFieldsFormat) {
    // Digits and decimals also shape the bounds in the message, here 0,000 and 10,000.
    edit->SetDigits(6);
    edit->SetDecimal(3);
    edit->SetMinValue(0);
    edit->SetMaxValue(10);
    ModalSeam::PushClick(QStringLiteral("btnOK"));
    Type(QStringLiteral("12"));
    other->setFocus();
    EXPECT_EQ(ModalSeam::Log(),
              QStringList{QStringLiteral("Strovia|Fehler bei Bereichsprüfung (0,000 .. 10,000)")});
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_TRUE(edit->RangeError());
    EXPECT_TRUE(edit->hasFocus());

    // With the check off, leaving asks nothing and pulls 12 down to the upper limit of 10.
    edit->SetRangeCheck(false);
    other->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("10,000"));
    EXPECT_DOUBLE_EQ(edit->Value(), 10);
}

TEST_F(FloatEdit, GroupedTextReadsBackOnlyWithABlankSeparator) {
    edit->SetMaxValue(1e9);
    edit->SetThSeparator(QLatin1Char(' '));
    edit->SetValue(1234567.25);
    EXPECT_DOUBLE_EQ(edit->TextToValue(), 1234567.25);
    // The new separator rewrites the text at once, but reading accepts blanks between the groups
    // and not dots.
    edit->SetThSeparator(QLatin1Char('.'));
    EXPECT_EQ(edit->text(), QStringLiteral("1.234.567,25"));
    EXPECT_THROW(edit->TextToValue(), EConvertError);
}

TEST_F(FloatEdit, UpDownStepsByIncrementTimesStepMultiplier) {
    edit->SetMaxValue(5);
    edit->SetStepMultiplier(0.5);
    edit->SetValue(4);
    auto* ud = new TNumUpDown(&form);
    ud->setObjectName(QStringLiteral("udEnergy"));
    ud->SetAssociate(edit);
    // One step is 1 * 0.5, so 4 goes to 4.5, then 5, and the third press stops at the limit
    // instead of reaching 5.5.
    ud->SetIncrement(1);
    QTest::keyClick(ud, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(edit->Value(), 4.5);
    QTest::keyClick(ud, Qt::Key_Plus);
    QTest::keyClick(ud, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(edit->Value(), 5);
    EXPECT_EQ(edit->text(), QStringLiteral("5,00"));
}

} // namespace
