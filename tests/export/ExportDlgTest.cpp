// The export's format window: separators, width, quotes, OK and cancel, keys.
#include "export/ExportDlg.h"
#include "controls/ModalSeam.h"
#include "controls/NumUpDown.h"
#include "controls/NumberEd.h"
#include "tests/support/KeyTest.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Plays the user in a modal window. A function is pushed to ModalSeam before Execute, receives the
// open dialog, works its controls by object name and returns the result of the button it clicks;
// Execute then returns true for OK. Separator, width, fill and quotes go in as variables and come
// back through the same ones, so the tests check them after the call.
struct ExportDlgTest : SeamTest {
    // Sends a mouse click instead of setting the state, so the button's own handling runs as for a
    // user. findChild gives null for an unknown name, so the names must match those set in the
    // dialog.
    static void Choose(QDialog* d, const char* name) {
        QTest::mouseClick(d->findChild<QRadioButton*>(QLatin1String(name)), Qt::LeftButton);
    }
};

} // namespace

TEST_F(ExportDlgTest, FestShowsTheWidthVariabelHidesItAndKeepsColWidth) {
    TExportDialog dlg;
    ModalSeam::Push([](QDialog* d) {
        auto* width = d->findChild<TRangeEdit*>(QStringLiteral("reColWidth"));
        auto* ud = d->findChild<TNumUpDown*>(QStringLiteral("udColWidth"));
        // isVisible is true only while the window around the control is shown as well, so these
        // checks have to run inside the open dialog.
        EXPECT_FALSE(width->isVisible());
        Choose(d, "SpaltItem0"); // fest
        EXPECT_TRUE(width->isVisible());
        EXPECT_TRUE(ud->isVisible());
        // 33 is entered and then given up by choosing the variable width: Execute hands back the
        // 20 it was given.
        width->SetValue(33);
        Choose(d, "SpaltItem1"); // variabel
        EXPECT_FALSE(width->isVisible());
        EXPECT_FALSE(ud->isVisible());
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    QChar sep = QLatin1Char(',');
    int width = 20;
    bool fill = false, enclose = true;
    ASSERT_TRUE(dlg.Execute(QStringLiteral("Exporteinstellungen"), sep, width, fill, enclose));
    EXPECT_EQ(width, 20);
    EXPECT_FALSE(fill);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Exporteinstellungen"));
}

TEST_F(ExportDlgTest, OkTakesSeparatorWidthAndQuotes) {
    TExportDialog dlg;
    ModalSeam::Push([](QDialog* d) {
        Choose(d, "DelimItem1"); // Semikolon
        Choose(d, "SpaltItem0");
        auto* width = d->findChild<TRangeEdit*>(QStringLiteral("reColWidth"));
        // The width passed in is in the field even though fill started as false.
        EXPECT_EQ(width->Value(), 20);
        width->SetValue(8);
        d->findChild<QCheckBox*>(QStringLiteral("EncloseCB"))->setChecked(false);
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    QChar sep = QLatin1Char(',');
    int width = 20;
    bool fill = false, enclose = true;
    ASSERT_TRUE(dlg.Execute(QString(), sep, width, fill, enclose));
    EXPECT_EQ(sep, QLatin1Char(';'));
    EXPECT_EQ(width, 8);
    EXPECT_TRUE(fill);
    EXPECT_FALSE(enclose);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Import-/Exportformat"));
}

TEST_F(ExportDlgTest, CancelChangesNothing) {
    TExportDialog dlg;
    ModalSeam::Push([](QDialog* d) {
        // Separator, column kind and quotes are altered first, so a value taken over before OK
        // would show below.
        Choose(d, "DelimItem4");
        Choose(d, "SpaltItem0");
        d->findChild<QCheckBox*>(QStringLiteral("EncloseCB"))->setChecked(false);
        return ModalSeam::Click(d, QStringLiteral("CancelBtn"));
    });
    QChar sep = QLatin1Char(',');
    int width = 20;
    bool fill = false, enclose = true;
    EXPECT_FALSE(dlg.Execute(QString(), sep, width, fill, enclose));
    EXPECT_EQ(sep, QLatin1Char(','));
    EXPECT_EQ(width, 20);
    EXPECT_FALSE(fill);
    EXPECT_TRUE(enclose);
}

TEST_F(ExportDlgTest, EnterAndSpacePressTheFocusedButtonEnterOkElsewhere) {
    // Enter on the check box accepts the dialog, but on the focused Cancel button it rejects, so
    // the focused button goes before the default one.
    const keytest::TKeyCase cases[] = {
        {"", Qt::Key_Return, QDialog::Accepted},
        {"EncloseCB", Qt::Key_Enter, QDialog::Accepted},
        {"CancelBtn", Qt::Key_Return, QDialog::Rejected},
        {"CancelBtn", Qt::Key_Space, QDialog::Rejected},
        {"OKBtn", Qt::Key_Space, QDialog::Accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(keytest::Name(c));
        TExportDialog dlg;
        // Capturing c by reference holds because Execute runs the function before this pass of the
        // loop ends.
        ModalSeam::Push(
            [&](QDialog* d) { return keytest::PressOn(d, QString::fromLatin1(c.button), c.key); });
        QChar sep = QLatin1Char(',');
        int width = 20;
        bool fill = false, enclose = true;
        EXPECT_EQ(dlg.Execute(QString(), sep, width, fill, enclose), c.result == QDialog::Accepted);
    }
}

TEST_F(ExportDlgTest, OtherSeparatorIsShownAndTakenAnEmptyFieldKeepsTheOldOne) {
    TExportDialog dlg;
    // A separator of no listed kind comes up as "anderes" with the character in the field.
    ModalSeam::Push([](QDialog* d) {
        auto* other = d->findChild<QRadioButton*>(QStringLiteral("DelimItem2"));
        auto* del = d->findChild<QLineEdit*>(QStringLiteral("DelChar"));
        EXPECT_TRUE(other->isChecked());
        EXPECT_TRUE(del->isVisible());
        EXPECT_EQ(del->text(), QStringLiteral("|"));
        del->setText(QStringLiteral("#"));
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    QChar sep = QLatin1Char('|');
    int width = 20;
    bool fill = false, enclose = true;
    ASSERT_TRUE(dlg.Execute(QString(), sep, width, fill, enclose));
    EXPECT_EQ(sep, QLatin1Char('#'));

    ModalSeam::Push([](QDialog* d) {
        Choose(d, "DelimItem2");
        d->findChild<QLineEdit*>(QStringLiteral("DelChar"))->clear();
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    // A tab differs from the # typed in the first run of the same dialog, so this shows that the
    // separator handed in is kept, not the one last entered.
    sep = QLatin1Char('\t');
    ASSERT_TRUE(dlg.Execute(QString(), sep, width, fill, enclose));
    EXPECT_EQ(sep, QLatin1Char('\t'));
}
