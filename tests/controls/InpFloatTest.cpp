// The input float dialog: bounds, start value, cancel, size and keys.
#include "controls/InpFloat.h"
#include "controls/ModalSeam.h"
#include "controls/NumberEd.h"
#include "tests/support/KeyTest.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Opens the dialog through InputFloat with a queued answer that plays the user: it gets the open
// dialog, reads or changes its widgets, and returns the dialog's result. The tests then compare
// the returned bool and the value, which is passed by reference as both start value and output.
// Answers for error boxes that the dialog raises are queued from inside the running answer.
class InpFloat : public SeamTest {
protected:
    // The answer has to be queued before InputFloat, which comes back only when the dialog is
    // done. The lambdas may therefore capture locals of the test by reference. The bounds are 0
    // and 99999, with two decimals.
    bool Ask(double& value, ModalSeam::Answer answer, const QString& cancel = QString()) {
        ModalSeam::Push(std::move(answer));
        return InputFloat(QPoint(200, 150), QStringLiteral("Zählerstand"),
                          QStringLiteral("Zählerstand am Monatsanfang:"), QStringLiteral("m³"),
                          cancel, ffFixed, 10, 2, 0, 99999, value);
    }
    static TFloatRangeEdit* Field(QDialog* dlg) {
        return dlg->findChild<TFloatRangeEdit*>(QStringLiteral("FloatEdit"));
    }
};

TEST_F(InpFloat, EnterOutOfBoundsIsRefusedAndClickingOkClamps) {
    double value = 120.5;
    QString shown, boxText;
    QPoint boxPos, fieldCorner, dialogPos;
    bool openAfterEnter = false;
    const bool ok = Ask(value, [&](QDialog* dlg) {
        TFloatRangeEdit* e = Field(dlg);
        shown = e->text();
        dialogPos = dlg->pos();
        // Keys and hasFocus() need an active window, so the test waits for it before typing.
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        EXPECT_TRUE(e->hasFocus());
        // With everything selected, the first typed character replaces the start text 120,50.
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("100000"));
        fieldCorner = e->mapToGlobal(QPoint(e->width(), e->height()));
        // Queued only after the typing, directly before the Enter that opens the box. It is
        // answered while the outer answer is still running.
        ModalSeam::Push([&](QDialog* box) {
            boxPos = box->frameGeometry().topLeft();
            return ModalSeam::Click(box, QStringLiteral("btnOK"));
        });
        QTest::keyClick(e, Qt::Key_Return);
        // Rejected is 0, which is also the result of a dialog nobody has closed, so isVisible() is
        // needed to tell the two apart.
        openAfterEnter = dlg->isVisible() && dlg->result() == QDialog::Rejected;
        // The last entry is taken because the log also holds one for the dialog itself.
        boxText = ModalSeam::Log().last();
        // Unlike Enter, the click on OK raises no box: 100000 is cut to 99999 and the dialog
        // closes.
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        return dlg->result();
    });
    EXPECT_EQ(shown, QStringLiteral("120,50"));
    EXPECT_EQ(dialogPos, QPoint(200, 150));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(boxText, QStringLiteral("Fehler|Fehler: Bereichsüberschreitung (0,00 .. 99999,00)"));
    // The error box opens with its frame at the lower right corner of the field, so it does not
    // cover the number.
    EXPECT_EQ(boxPos, fieldCorner);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(value, 99999);
}

TEST_F(InpFloat, StartValueIsClampedAndCancelChangesNothing) {
    double value = 123456;
    QString shown, cancelCaption, title, desc;
    const bool ok = Ask(
        value,
        [&](QDialog* dlg) {
            shown = Field(dlg)->text();
            cancelCaption = dlg->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->text();
            title = dlg->windowTitle();
            desc = dlg->findChild<QLabel*>(QStringLiteral("DescLabel"))->text();
            // Gives the field a value of its own, so that a cancel which wrote the field back
            // would show up as 5.
            Field(dlg)->SetValue(5);
            return ModalSeam::Click(dlg, QStringLiteral("CancelBtn"));
        },
        QStringLiteral("Zurück"));
    EXPECT_FALSE(ok);
    // Still the number passed in: neither the 99999 shown in the field nor the 5 set later.
    EXPECT_EQ(value, 123456);
    EXPECT_EQ(shown, QStringLiteral("99999,00"));
    EXPECT_EQ(cancelCaption, QStringLiteral("Zurück"));
    EXPECT_EQ(title, QStringLiteral("Zählerstand"));
    EXPECT_EQ(desc, QStringLiteral("Zählerstand am Monatsanfang:"));
}

TEST_F(InpFloat, EachCallGetsAFreshDialog) {
    double value = 1;
    QDialog* first = nullptr;
    Ask(value, [&](QDialog* dlg) {
        first = dlg;
        return QDialog::Rejected;
    });
    // The global pointer is cleared once the call is over, so the next call cannot meet the old
    // dialog.
    EXPECT_TRUE(InputFloatDialog.isNull());
    // Objects given to deleteLater are destroyed only when this event is delivered. Sending it now
    // removes them before the second call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QString cancelCaption;
    Ask(value, [&](QDialog* dlg) {
        cancelCaption = dlg->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->text();
        return ModalSeam::Click(dlg, QStringLiteral("OKBtn"));
    });
    // An empty cancel text gives the default caption.
    EXPECT_EQ(cancelCaption, QStringLiteral("Abbrechen"));
    EXPECT_DOUBLE_EQ(value, 1);
}

TEST_F(InpFloat, ALongDescriptionWidensTheDialogAShortOneKeepsItsSize) {
    for (const QString& desc : {QStringLiteral("Stand:"),
                                QStringLiteral("Zählerstand am 1. September 2026 (Gaszähler)")}) {
        double value = 1;
        QRect label;
        int width = 0;
        // Queued directly, since Ask has a fixed description. The sizes are copied out here, while
        // the dialog is still open.
        ModalSeam::Push([&](QDialog* dlg) {
            label = dlg->findChild<QLabel*>(QStringLiteral("DescLabel"))->geometry();
            width = dlg->width();
            return QDialog::Rejected;
        });
        InputFloat(QPoint(200, 150), QStringLiteral("Zähler"), desc, QStringLiteral("m³"),
                   QString(), ffFixed, 10, 2, 0, 99999, value);
        // At least 10 pixels must remain to the right of the label, for the short and the long
        // text.
        EXPECT_GE(width, label.right() + 10) << desc.toStdString();
        // Only "Stand:" with its 6 characters is this short; it leaves the dialog at its normal
        // width of 195.
        if (desc.size() < 10) {
            EXPECT_EQ(width, 195);
        }
    }
}

TEST_F(InpFloat, UnreadableTextKeepsTheDialogOpen) {
    double value = 3;
    bool open = false;
    const bool ok = Ask(value, [&](QDialog* dlg) {
        TFloatRangeEdit* e = Field(dlg);
        e->setFocus();
        e->selectAll();
        ModalSeam::PushClick(QStringLiteral("btnOK")); // the key release of the "x"
        QTest::keyClicks(e, QStringLiteral("7x"));
        ModalSeam::PushClick(QStringLiteral("btnOK")); // the Enter
        // Sends the press alone: that is enough to have the text read and refused.
        QTest::keyPress(e, Qt::Key_Return);
        open = dlg->isVisible();
        return ModalSeam::Click(dlg, QStringLiteral("CancelBtn"));
    });
    EXPECT_TRUE(open);
    EXPECT_FALSE(ok);
    EXPECT_EQ(value, 3);
    // The first log entry is the dialog itself. After it come exactly two boxes, one for the
    // release of "x" and one for Enter.
    EXPECT_EQ(ModalSeam::Log().mid(1),
              QStringList(2, QStringLiteral("Strovia|'7x' ist kein gültiger Gleitkommawert")));
}

TEST_F(InpFloat, EnterAndSpacePressTheFocusedButtonEnterOkFromTheField) {
    // An empty button name stands for the plain case, where both Enter keys accept. With a button
    // named, that button decides, so Enter on CancelBtn rejects.
    const keytest::TKeyCase cases[] = {
        {"", Qt::Key_Return, QDialog::Accepted},
        {"", Qt::Key_Enter, QDialog::Accepted},
        {"CancelBtn", Qt::Key_Return, QDialog::Rejected},
        {"CancelBtn", Qt::Key_Enter, QDialog::Rejected},
        {"CancelBtn", Qt::Key_Space, QDialog::Rejected},
        {"OKBtn", Qt::Key_Space, QDialog::Accepted},
        {"OKBtn", Qt::Key_Return, QDialog::Accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(keytest::Name(c));
        double value = 120.5;
        const bool ok = Ask(value, [&](QDialog* dlg) {
            dlg->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
            Field(dlg)->selectAll();
            // Every case changes the number, so the value tells whether it was taken over: 7.25
            // after OK, 120.5 after a cancel.
            QTest::keyClicks(Field(dlg), QStringLiteral("7,25"));
            return keytest::PressOn(dlg, QString::fromLatin1(c.button), c.key);
        });
        EXPECT_EQ(ok, c.result == QDialog::Accepted);
        EXPECT_DOUBLE_EQ(value, ok ? 7.25 : 120.5);
    }
}

TEST_F(InpFloat, ANumberPutInWithoutTypingIsTheOneReturned) {
    // Pasted with the mouse or set by the program: no key release has read the text.
    const std::function<void(TFloatRangeEdit*)> ways[] = {
        [](TFloatRangeEdit* e) {
            QGuiApplication::clipboard()->setText(QStringLiteral("500"));
            // Without the selection the paste would be inserted into 120,50 instead of replacing
            // it.
            e->selectAll();
            e->paste();
        },
        [](TFloatRangeEdit* e) { e->setText(QStringLiteral("500")); },
    };
    for (const auto& put : ways) {
        double value = 120.5;
        const bool ok = Ask(value, [&](QDialog* dlg) {
            put(Field(dlg));
            // The raw text still stands, not 500,00, so the number has to be read when Enter is
            // pressed.
            EXPECT_EQ(Field(dlg)->text(), QStringLiteral("500"));
            // As in the program: the dialog has closed before the key is released.
            QTest::keyPress(Field(dlg), Qt::Key_Return);
            return dlg->result();
        });
        EXPECT_TRUE(ok);
        EXPECT_DOUBLE_EQ(value, 500);
    }
    // Out of bounds the pasted number is refused like a typed one.
    double value = 120.5;
    // One above the limit, set without any key: Enter must read it, show one box and leave the
    // dialog open.
    bool open = false;
    const bool ok = Ask(value, [&](QDialog* dlg) {
        Field(dlg)->setText(QStringLiteral("100000"));
        ModalSeam::PushClick(QStringLiteral("btnOK"));
        QTest::keyPress(Field(dlg), Qt::Key_Return);
        open = dlg->isVisible();
        return ModalSeam::Click(dlg, QStringLiteral("CancelBtn"));
    });
    EXPECT_TRUE(open);
    EXPECT_FALSE(ok);
    EXPECT_EQ(value, 120.5);
}

TEST(RoundDecimals, RoundsHalvesToEvenAndClampsTheDecimals) {
    // 0.125 and 0.375 are exact in binary, so they are true halves: 12.5 goes to 12 and 37.5 to
    // 38. Negative decimals round before the comma, as 1250 with -2 gives 12.5, then 12, then
    // 1200. With -5 the result is the same, so the lower end is -2; 12 is cut to 8 decimals.
    const struct {
        int decimals;
        double x, expected;
    } cases[] = {
        {2, 0.125, 0.12},
        {2, 0.375, 0.38},
        {0, -2.5, -2},
        {-1, 1234, 1230},
        {-2, 1250, 1200},
        {-5, 1250, 1200},
        {12, 0.123456789, 0.12345679},
        {2, 99999, 99999},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundDecimals(c.decimals, c.x), c.expected) << c.decimals << " " << c.x;
}

} // namespace

// The dialog is wide enough for its title beside the frame's icon and buttons.
TEST_F(InpFloat, IsWideEnoughForItsTitle) {
    double value = 5;
    int width = 0, need = 0;
    ModalSeam::Push([&](QDialog* dlg) {
        width = dlg->width();
        // Measures the title in the font of the sub-window title bar, which may differ from the
        // dialog's own font.
        need = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                   .horizontalAdvance(dlg->windowTitle());
        return int(QDialog::Rejected);
    });
    InputFloat(QPoint(200, 150), QStringLiteral("Wasserzähler - Sensor: 22"),
               QStringLiteral("Zählerstand:"), QStringLiteral("m³"), QString(), ffFixed, 10, 2, 0,
               99999, value);
    // Makes the next check meaningful: with need above 100 the dialog has to be wider than 200,
    // more than the normal 195.
    EXPECT_GT(need, 100);
    EXPECT_GE(width, need + 100);
}
