// The integer edit fields in every mode, their ranges, and the up/down button.
#include "controls/NumberEd.h"
#include "controls/NumUpDown.h"
#include "tests/controls/FieldForm.h"

namespace {

class NumberEd : public FieldForm<TRangeEdit> {
protected:
    // FieldForm builds the form that holds the tested field and a second widget, other, which the
    // tests focus to make a field lose the focus.
    NumberEd() : FieldForm("edtYear") {}
    // The base class is constructed before this member, so field can already be copied here. It is
    // a second pointer to the same widget, not another field.
    TRangeEdit* const range = field;
};

// Each row writes a value, compares the text and reads that text back. The value is set after all
// format settings, so the expected text reflects the complete combination.
TEST_F(NumberEd, IntegerTextsInEveryMode) {
    const struct {
        TNumMode mode;
        bool prefix;
        // With digits at 0 the width follows from bits: 32 bits take 8 hex or 11 octal digits, 16
        // bits take 6 octal digits and 8 bits take 8 binary ones. A digits value above 0 wins over
        // bits, as in "!0101" with 4 digits and 32 bits.
        int digits, bits, group;
        // In byte mode each byte is written by itself and joined with "_". 4660 is hex 1234 and
        // gives "$12_$34"; 258 is 1 * 256 + 2 and gives "  1_  2", each decimal byte padded to
        // three places.
        bool bytes;
        std::int64_t value;
        const char* text;
        // Differs from value where the text loses the sign: -1 is written as "$FFFFFFFF", which
        // reads back as the unsigned 4294967295.
        std::int64_t readBack;
    } cases[] = {
        {nmHex, true, 0, 32, 0, false, 255, "$000000FF", 255},
        {nmHex, true, 0, 32, 4, false, 255, "$0000 00FF", 255},
        {nmHex, true, 0, 32, 0, false, -1, "$FFFFFFFF", 4294967295},
        {nmHex, true, 0, 16, 0, true, 4660, "$12_$34", 4660},
        {nmHex, false, 0, 8, 0, false, 10, "0A", 10},
        {nmOctal, true, 0, 32, 0, false, 8, "%00000000010", 8},
        {nmOctal, true, 0, 16, 0, false, 8, "%000010", 8},
        {nmBin, true, 4, 32, 0, false, 5, "!0101", 5},
        {nmBin, true, 0, 8, 0, false, 5, "!00000101", 5},
        {nmZeroDec, true, 5, 32, 0, false, 42, "00042", 42},
        {nmDecimal, true, 5, 32, 0, false, 42, "   42", 42},
        {nmDecimal, true, 0, 32, 3, false, -1234567, "-1 234 567", -1234567},
        {nmDecimal, true, 0, 16, 0, true, 258, "  1_  2", 258},
    };
    for (const auto& c : cases) {
        // A new field for every row keeps one row's settings out of the next.
        TNumberEdit e;
        e.SetPrefix(c.prefix);
        e.SetNumMode(c.mode);
        e.SetDigits(c.digits);
        e.SetBits(c.bits);
        e.SetGroupDigits(c.group);
        e.SetBytes(c.bytes);
        e.SetValue(c.value);
        EXPECT_EQ(e.text(), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(e.TextToValue(), c.readBack) << c.text;
        EXPECT_FALSE(e.CheckError()) << c.text;
    }
}

// A lone sign counts as a number still being typed: it reads as zero without an error. The last
// two rows are the exact 32-bit limits and are accepted, whereas 3000000000 lies beyond them and
// fails.
TEST_F(NumberEd, DecimalTextThatFailsReadsAsZeroWithCheckError) {
    const struct {
        const char* text;
        std::int64_t value;
        bool error;
    } cases[] = {
        {"-", 0, false},
        {"+", 0, false},
        {" 1 234 ", 1234, false},
        {"12a", 0, true},
        {"3000000000", 0, true},
        {"2147483647", 2147483647, false},
        {"-2147483648", -2147483648LL, false},
    };
    for (const auto& c : cases) {
        TNumberEdit e;
        e.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(e.TextToValue(), c.value) << c.text;
        // The flag is needed besides the value, since "-" and "12a" both read as zero and only the
        // second is an error.
        EXPECT_EQ(e.CheckError(), c.error) << c.text;
    }
}

TEST_F(NumberEd, KeyFilterFollowsTheTypingMode) {
    // The form is the parent and deletes the field, so the test does not.
    auto* e = new TNumberEdit(&form);
    e->show();
    e->setFocus();
    e->clear();
    QTest::keyClicks(e, QStringLiteral("1x2"));
    EXPECT_EQ(e->text(), QStringLiteral("12"));
    EXPECT_EQ(e->Value(), 12); // follows the text on key release
    // The first character decides: a "$" behind digits is refused.
    QTest::keyClick(e, Qt::Key_Dollar);
    EXPECT_EQ(e->text(), QStringLiteral("12"));
    // A "$" that replaces the whole text starts a hexadecimal number.
    e->selectAll();
    // The first key replaces the selection, so "$" becomes the first character again and the hex
    // digits after it are accepted in either case.
    QTest::keyClicks(e, QStringLiteral("$fF"));
    EXPECT_EQ(e->text(), QStringLiteral("$fF"));
    EXPECT_EQ(e->Value(), 255);
    // The filter still applies in hexadecimal typing: "g" is no hex digit and leaves the text as
    // it was.
    QTest::keyClicks(e, QStringLiteral("g"));
    EXPECT_EQ(e->text(), QStringLiteral("$fF"));
    // Losing the focus rewrites the text from the value in the field's own mode, so the typed
    // "$fF" turns into "255".
    other->setFocus();
    EXPECT_EQ(e->text(), QStringLiteral("255"));
}

TEST_F(NumberEd, LeavingARangeFieldOutOfBoundsIsRefused) {
    range->SetDigits(4);
    range->SetMinValue(1900);
    range->SetMaxValue(2100);
    range->SetValue(2000);
    int exits = 0;
    QObject::connect(range, &TCustomNumEdit::Exit, [&] { ++exits; });
    // The answer has to be queued before the field is left, because the message box opens while
    // the focus is changing.
    ModalSeam::PushClick(QStringLiteral("btnOK"));
    TypeAndLeave(range, QStringLiteral("1850"));
    EXPECT_EQ(ModalSeam::Log(),
              QStringList{QStringLiteral("Strovia|Fehler bei Bereichsprüfung (1900 .. 2100)")});
    // A refused exit keeps everything for correction: the focus is back, the typed text and its
    // value stay at 1850 and Exit is not emitted.
    EXPECT_TRUE(range->hasFocus());
    EXPECT_TRUE(range->RangeError());
    EXPECT_EQ(range->text(), QStringLiteral("1850"));
    EXPECT_EQ(range->Value(), 1850);
    EXPECT_EQ(exits, 0);

    // With the check off, leaving succeeds and the value is pulled to the nearer bound instead,
    // 1850 to 1900. Exit fires now for the first time.
    range->SetRangeCheck(false);
    other->setFocus();
    EXPECT_EQ(range->text(), QStringLiteral("1900"));
    EXPECT_EQ(range->Value(), 1900);
    EXPECT_EQ(exits, 1);
}

// Bounds of 0 and 0 switch the limits off, so both -5000 and 123456 are kept.
TEST_F(NumberEd, EqualBoundsMeanNoRange) {
    range->SetMinValue(0);
    range->SetMaxValue(0);
    range->SetValue(-5000);
    EXPECT_EQ(range->Value(), -5000);
    TypeAndLeave(range, QStringLiteral("123456"));
    EXPECT_EQ(range->Value(), 123456);
    EXPECT_FALSE(range->RangeError());
    // Setting a bound re-assigns the value through the clamping setter.
    range->SetMaxValue(100);
    EXPECT_EQ(range->text(), QStringLiteral("100"));
}

// The bounds are passed as 64-bit values but written from their low 32 bits: 0x100000005 appears
// as 5 and -1 in hex as $FFFFFFFF. They are not padded to a field width, and a lower bound above
// the upper one is written as given.
TEST_F(NumberEd, RangeMessageWritesTheBoundsInTheFieldsRadix) {
    const struct {
        std::int64_t lo, hi;
        TNumMode mode;
        const char* text;
    } cases[] = {
        {1900, 2100, nmDecimal, "Fehler bei Bereichsprüfung (1900 .. 2100)"},
        {1, 999, nmZeroDec, "Fehler bei Bereichsprüfung (1 .. 999)"},
        {-1, 255, nmHex, "Fehler bei Bereichsprüfung ($FFFFFFFF .. $FF)"},
        {8, 9, nmOctal, "Fehler bei Bereichsprüfung (%10 .. %11)"},
        {0, 5, nmBin, "Fehler bei Bereichsprüfung (!0 .. !101)"},
        {0x100000005LL, 3, nmDecimal, "Fehler bei Bereichsprüfung (5 .. 3)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EUserRangeError(c.lo, c.hi, c.mode).Message(), QString::fromUtf8(c.text));
}

class NumUpDown : public NumberEd {};

TEST_F(NumUpDown, StepsTheFieldWithinItsBounds) {
    // Field and button share this parent, which an association requires. The fixture's own range
    // field sits elsewhere and serves as the counterexample at the end.
    auto* box = new QWidget(&form);
    auto* reColWidth = new TRangeEdit(box);
    reColWidth->setObjectName(QStringLiteral("reColWidth"));
    reColWidth->setGeometry(10, 10, 40, 21);
    reColWidth->SetMinValue(1);
    reColWidth->SetMaxValue(999);
    reColWidth->SetValue(998);
    auto* udColWidth = new TNumUpDown(box);
    udColWidth->setObjectName(QStringLiteral("udColWidth"));
    udColWidth->SetAssociate(reColWidth);
    // Associating already places the button: x is the field's right edge, 10 + 40 = 50, and y and
    // height are taken from the field.
    EXPECT_EQ(udColWidth->geometry(), QRect(50, 10, 16, 21));
    // AlignButton puts the button on either side of its field; right is where it starts.
    EXPECT_EQ(udColWidth->AlignButton(), udRight);
    udColWidth->SetAlignButton(udLeft);
    // On the left the button ends where the field begins, 10 - 16 = -6, even if that lies outside
    // the parent.
    EXPECT_EQ(udColWidth->geometry(), QRect(-6, 10, 16, 21));
    reColWidth->setGeometry(30, 12, 40, 25);
    // Setting the side it already has still realigns the button, here to 30 - 16 = 14 with the new
    // height 25. Moving the field did not have to be followed by a change of side.
    udColWidth->SetAlignButton(udLeft);
    EXPECT_EQ(udColWidth->geometry(), QRect(14, 12, 16, 25));
    udColWidth->SetAlignButton(udRight);
    EXPECT_EQ(udColWidth->geometry(), QRect(70, 12, 16, 25));
    reColWidth->setGeometry(10, 10, 40, 21);
    udColWidth->AlignToAssociate();
    EXPECT_EQ(udColWidth->geometry(), QRect(50, 10, 16, 21));
    box->show();
    int ups = 0;
    QObject::connect(udColWidth, &TNumUpDown::UpClick, [&] { ++ups; });
    const QPoint up = udColWidth->UpRect().center();
    const QPoint down = udColWidth->DownRect().center();
    QTest::mouseClick(udColWidth, Qt::LeftButton, {}, up);
    QTest::mouseClick(udColWidth, Qt::LeftButton, {}, up);
    // The first click goes from 998 to 999 and the second is held at the maximum, yet UpClick is
    // emitted for both.
    EXPECT_EQ(reColWidth->Value(), 999);
    EXPECT_EQ(ups, 2);
    reColWidth->SetValue(2);
    QTest::mouseClick(udColWidth, Qt::LeftButton, {}, down);
    // The first step down reached the minimum 1, so the minus key changes nothing.
    QTest::keyClick(udColWidth, Qt::Key_Minus);
    EXPECT_EQ(reColWidth->Value(), 1);
    QTest::keyClick(udColWidth, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(reColWidth->Value(), 2);

    // Pressed on the down half, released over the up half: nothing.
    QTest::mousePress(udColWidth, Qt::LeftButton, {}, down);
    EXPECT_TRUE(udColWidth->DownPressed());
    QTest::mouseRelease(udColWidth, Qt::LeftButton, {}, up);
    EXPECT_EQ(reColWidth->Value(), 2);
    EXPECT_FALSE(udColWidth->DownPressed());
    EXPECT_FALSE(udColWidth->UpPressed());

    auto* second = new TNumUpDown(box);
    second->setObjectName(QStringLiteral("udOther"));
    // A field can belong to one button only. The message names both by object name, which is why
    // the widgets were given names above.
    try {
        second->SetAssociate(reColWidth);
        ADD_FAILURE() << "no conflict raised";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("reColWidth ist bereits mit udColWidth verknüpft"));
    }
    auto* plain = new QLineEdit(box);
    // The right parent is not enough: a plain line edit is turned down without an exception and
    // the associate stays null.
    second->SetAssociate(plain);
    EXPECT_EQ(second->Associate(), nullptr);
    // A field of another parent is no associate either.
    second->SetAssociate(range);
    EXPECT_EQ(second->Associate(), nullptr);
}

} // namespace
