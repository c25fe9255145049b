// The message boxes: buttons, captions, results, default and escape buttons, keys.
#include "controls/MsgBoxes.h"
#include "controls/ModalSeam.h"
#include "tests/support/KeyTest.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

using MsgBoxes = SeamTest;

// Returns the object name of the button marked as default, or an empty string if there is none.
// The tests expect "" for such a box.
QString DefaultButtonName(QDialog* dlg) {
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (b->isDefault()) return b->objectName();
    return QString();
}

// The part of the screen left free by task bars and the like. QRect::right() is x + width - 1,
// which is why the tests below add x() and width() when they need the outer edge.
QRect WorkArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST_F(MsgBoxes, EveryButtonShowsItsCaptionInTableOrderAndClosesWithItsResult) {
    // The rows stand in the order in which the buttons must appear from left to right. The help
    // button is absent because it does not close the box and so has no result.
    const struct {
        TMsgDlgBtn button;
        const char* caption;
        int result;
    } cases[] = {{mbYes, "&Ja", 6},
                 {mbNo, "&Nein", 7},
                 {mbOK, "OK", 1},
                 {mbCancel, "Abbrechen", 2},
                 {mbAbort, "&Abbrechen", 3},
                 {mbRetry, "&Wiederholen", 4},
                 {mbIgnore, "&Ignorieren", 5},
                 {mbAll, "&Alle", 12},
                 {mbNoToAll, "&Alle Nein", 13},
                 {mbYesToAll, "A&lle Ja", 14},
                 {mbClose, "S&chließen", 8}};
    QStringList order;
    ModalSeam::Push([&](QDialog* dlg) {
        QList<QPushButton*> buttons = dlg->findChildren<QPushButton*>();
        // findChildren knows nothing of the position on screen, so the buttons are sorted by their
        // x before their captions are compared.
        std::sort(buttons.begin(), buttons.end(),
                  [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        for (QPushButton* b : buttons) order << b->text();
        return 0;
    });
    // 0x0FFF sets twelve flags: the eleven buttons of the table and the help button.
    MsgDialog(QString(), QStringLiteral("x"), mtCustom, 0x0FFF);
    QStringList expected;
    for (const auto& c : cases) {
        // Help has its place directly before the close button, which is the last one.
        if (c.button == mbClose) expected << QStringLiteral("&Hilfe");
        expected << QString::fromUtf8(c.caption);
    }
    EXPECT_EQ(order, expected);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Each button is pressed in a box of its own, since the first press closes it.
        ModalSeam::PushClick(MsgButtonName(c.button));
        EXPECT_EQ(MsgDialog(QString(), QStringLiteral("x"), mtWarning,
                            MsgButton(c.button) | MsgButton(mbHelp)),
                  c.result);
    }
}

// A question without a position stands over the window that asks, not in the middle of the
// screen (with two windows open it would cover the other one); with none, on the screen.
TEST_F(MsgBoxes, AQuestionStandsOverTheWindowThatAsks) {
    const QRect area = WorkArea();
    QWidget asking;
    // Lies near the upper left corner of the work area, so that its centre is clearly not that of
    // a larger screen.
    asking.setGeometry(area.x() + 40, area.y() + 60, 420, 300);
    asking.show();
    asking.activateWindow();
    // The box goes by the active window, so this one must really be active before the question is
    // asked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&asking));
    QPoint centre;
    ModalSeam::Push([&](QDialog* d) {
        centre = d->frameGeometry().center();
        return int(QDialog::Accepted);
    });
    MsgDialog(QStringLiteral("Strovia"), QStringLiteral("Weiter?"), mtConfirmation, mbYesNo);
    // The sum of the distances in x and y may be 2, because halving odd sizes can shift each
    // centre by a pixel.
    EXPECT_LE((centre - asking.frameGeometry().center()).manhattanLength(), 2)
        << centre.x() << "," << centre.y();
    asking.hide();
    // Together with hide() this leaves no window that asks, and the same call has to fall back to
    // the screen.
    QApplication::setActiveWindow(nullptr);
    ModalSeam::Push([&](QDialog* d) {
        centre = d->frameGeometry().center();
        return int(QDialog::Accepted);
    });
    MsgDialog(QStringLiteral("Strovia"), QStringLiteral("Weiter?"), mtConfirmation, mbYesNo);
    EXPECT_LE((centre - area.center()).manhattanLength(), 2) << centre.x() << "," << centre.y();
}

TEST_F(MsgBoxes, HelpButtonLeavesTheBoxOpen) {
    bool open = false;
    ModalSeam::Push([&](QDialog* dlg) {
        ModalSeam::Click(dlg, QStringLiteral("btnHelp"));
        // Result 0 and still visible means that the click on Help closed nothing. The OK
        // afterwards ends the box with 1.
        open = dlg->isVisible() && dlg->result() == 0;
        return ModalSeam::Click(dlg, QStringLiteral("btnOK"));
    });
    EXPECT_EQ(MsgDialog(QString(), QStringLiteral("x"), mtInformation,
                        MsgButton(mbOK) | MsgButton(mbHelp)),
              1);
    EXPECT_TRUE(open);
}

TEST_F(MsgBoxes, MsgDialogPrefersOkThenYesThenRetryAsDefault) {
    // OK wins over Yes when both are there, and Retry over Cancel. A box with only Abort and
    // Ignore has no default at all, shown as "".
    const struct {
        TMsgDlgButtons buttons;
        const char* def;
    } cases[] = {
        {mbYesAll, "btnYes"},
        {mbYesNo, "btnYes"},
        {TMsgDlgButtons(MsgButton(mbOK) | MsgButton(mbCancel) | MsgButton(mbYes)), "btnOK"},
        {TMsgDlgButtons(MsgButton(mbRetry) | MsgButton(mbCancel)), "btnRetry"},
        {TMsgDlgButtons(MsgButton(mbAbort) | MsgButton(mbIgnore)), ""},
    };
    for (const auto& c : cases) {
        QString def;
        QString focused;
        ModalSeam::Push([&](QDialog* dlg) {
            def = DefaultButtonName(dlg);
            // focusWidget() may be null, in which case the name stays empty.
            if (dlg->focusWidget()) focused = dlg->focusWidget()->objectName();
            return 0;
        });
        MsgDialog(QString(), QStringLiteral("x"), mtConfirmation, c.buttons);
        EXPECT_EQ(def, QString::fromLatin1(c.def)) << c.buttons;
        // Where a default exists it must have the focus as well. For a box without one, the focus
        // is left open.
        if (*c.def) {
            EXPECT_EQ(focused, QString::fromLatin1(c.def)) << c.buttons;
        }
    }
    QString def;
    ModalSeam::Push([&](QDialog* dlg) {
        def = DefaultButtonName(dlg);
        return 0;
    });
    // A default passed by the caller beats that order: No is marked, although the box also has a
    // Yes button.
    ConfirmDialog(QStringLiteral("x"), mbNo);
    EXPECT_EQ(def, QStringLiteral("btnNo"));
}

TEST_F(MsgBoxes, EscapePressesCancelElseNoElseOkElseNothing) {
    // With Yes, No and Cancel, Escape gives 2 for Cancel; without Cancel it gives 7 for No, even
    // beside an OK. With OK and Abort it gives 1. The buttons of mbYesAll offer none of the three,
    // so the key does nothing.
    const struct {
        TMsgDlgButtons buttons;
        int result; // 0: the box stays open
    } cases[] = {
        {TMsgDlgButtons(mbYesNo | MsgButton(mbCancel)), 2},
        {mbYesNo, 7},
        {TMsgDlgButtons(MsgButton(mbOK) | MsgButton(mbNo)), 7},
        {TMsgDlgButtons(MsgButton(mbOK) | MsgButton(mbAbort)), 1},
        {mbYesAll, 0},
    };
    for (const auto& c : cases) {
        // -1 is no result of a box, so it would show that the answer never ran.
        int afterEscape = -1;
        bool visible = false;
        ModalSeam::Push([&](QDialog* dlg) {
            QTest::keyClick(dlg, Qt::Key_Escape);
            afterEscape = dlg->result();
            visible = dlg->isVisible();
            // Where Escape did nothing this returns 0 and so ends the call, although the box is
            // still visible.
            return afterEscape;
        });
        MsgDialog(QString(), QStringLiteral("x"), mtWarning, c.buttons);
        EXPECT_EQ(afterEscape, c.result) << c.buttons;
        EXPECT_EQ(visible, c.result == 0) << c.buttons;
    }
}

TEST_F(MsgBoxes, EnterAndSpacePressTheFocusedButtonEnterTheDefaultOtherwise) {
    const TMsgDlgButtons yesNoCancel = mbYesNo | MsgButton(mbCancel);
    // The focus decides before the default: with No as default, Enter on btnYes still gives mrYes.
    // The rows without a button name expect the default, also for Space when OK is the only
    // button.
    const struct {
        TMsgDlgButtons buttons;
        TMsgDlgBtn def;
        keytest::TKeyCase press;
    } cases[] = {
        {mbYesNo, mbYes, {"", Qt::Key_Return, mrYes}},
        {mbYesNo, mbYes, {"", Qt::Key_Enter, mrYes}},
        {mbYesNo, mbYes, {"btnNo", Qt::Key_Return, mrNo}},
        {mbYesNo, mbYes, {"btnNo", Qt::Key_Enter, mrNo}},
        {mbYesNo, mbYes, {"btnNo", Qt::Key_Space, mrNo}},
        {mbYesNo, mbNo, {"btnYes", Qt::Key_Return, mrYes}},
        {yesNoCancel, mbNo, {"btnCancel", Qt::Key_Return, mrCancel}},
        {yesNoCancel, mbNo, {"btnYes", Qt::Key_Space, mrYes}},
        {mbOKOnly, mbOK, {"", Qt::Key_Space, mrOk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(keytest::Name(c.press));
        ModalSeam::Push([&](QDialog* dlg) {
            return keytest::PressOn(dlg, QString::fromLatin1(c.press.button), c.press.key);
        });
        // A delay of 0 sets no time limit, so the result comes from the key alone.
        EXPECT_EQ(ShowMsgDialog(QString(), QStringLiteral("Trotzdem löschen?"), mtConfirmation,
                                c.buttons, c.def, CentredPos, 0, dmActiveForm),
                  c.press.result);
    }
}

TEST_F(MsgBoxes, ConfirmIsTrueOnlyForJa) {
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    EXPECT_TRUE(ConfirmDialog(QStringLiteral("Strovia"), QStringLiteral("Weiter?")));
    ModalSeam::PushClick(QStringLiteral("btnNo"));
    EXPECT_FALSE(ConfirmDialog(QStringLiteral("Strovia"), QStringLiteral("Weiter?")));
    // Escape presses No here, as the box has no cancel button, and No counts as false.
    ModalSeam::Push([](QDialog* dlg) {
        QTest::keyClick(dlg, Qt::Key_Escape);
        return dlg->result();
    });
    EXPECT_FALSE(ConfirmDialog(QStringLiteral("Weiter?"), mbYes));
    int closed = -1;
    ModalSeam::Push([&](QDialog* dlg) {
        // Closing the window presses no button. It gives 2, the result of Cancel, which is not a
        // yes either.
        dlg->close();
        return closed = dlg->result();
    });
    EXPECT_FALSE(ConfirmDialog(QStringLiteral("Strovia"), QStringLiteral("Weiter?")));
    EXPECT_EQ(closed, 2);
}

TEST_F(MsgBoxes, CaptionIsTheTitleElseTheKindsDefault) {
    // A box of kind mtCustom has no caption of its own and shows this name instead.
    QApplication::setApplicationDisplayName(QStringLiteral("Strovia"));
    // One answer for each of the six calls below, used in order. The fifth is 6, a Yes for
    // ConfirmDialog.
    ModalSeam::PushResult(1);
    ModalSeam::PushResult(1);
    ModalSeam::PushResult(1);
    ModalSeam::PushResult(1);
    ModalSeam::PushResult(6);
    ModalSeam::PushResult(1);
    ErrorDialog(QStringLiteral("a"));
    InfoDialog(QStringLiteral("b"));
    MsgDialog(QString(), QStringLiteral("c"), mtWarning, mbOKOnly);
    MsgDialog(QString(), QStringLiteral("d"), mtCustom, mbOKOnly);
    ConfirmDialog(QStringLiteral("e"), mbYes);
    ErrorDialog(QStringLiteral("Meine Box"), QStringLiteral("f"));
    EXPECT_EQ(ModalSeam::Log(),
              QStringList({QStringLiteral("Fehler|a"), QStringLiteral("Informationen|b"),
                           QStringLiteral("Warnung|c"), QStringLiteral("Strovia|d"),
                           QStringLiteral("Bestätigen|e"), QStringLiteral("Meine Box|f")}));
}

TEST_F(MsgBoxes, LongTitleWidensTheBox) {
    int plain = 0;
    // The width without a long title, as the measure for both later boxes.
    ModalSeam::Push([&](QDialog* dlg) {
        plain = dlg->width();
        return 1;
    });
    InfoDialog(QStringLiteral("x"));
    const QString title(120, QLatin1Char('W'));
    int wide = 0;
    int need = 0;
    ModalSeam::Push([&](QDialog* dlg) {
        wide = dlg->width();
        // The box must leave 50 pixels beside the title text. It is measured in the open box to
        // use that box's font.
        need = dlg->fontMetrics().horizontalAdvance(title) + 50;
        return 1;
    });
    InfoDialog(title, QStringLiteral("x"), CentredPos);
    // If the title fitted into the plain width, the next check could not show any widening.
    ASSERT_GT(need, plain);
    EXPECT_EQ(wide, need);
    int shortTitle = 0;
    ModalSeam::Push([&](QDialog* dlg) {
        shortTitle = dlg->width();
        return 1;
    });
    InfoDialog(QStringLiteral("S"), QStringLiteral("x"), CentredPos);
    // A short title must not make the box narrower or wider than the plain one.
    EXPECT_EQ(shortTitle, plain);
}

TEST_F(MsgBoxes, PositionIsFittedIntoTheWorkAreaUnlessBothCoordinatesAreNegative) {
    const QRect area = WorkArea();
    QRect box;
    // Shared by the three calls and queued anew for each, as one answer serves one box.
    auto grab = [&](QDialog* dlg) {
        box = dlg->frameGeometry();
        return 1;
    };
    ModalSeam::Push(grab);
    // Only x is negative, so the point counts as a position: x moves to 20 pixels inside the left
    // edge and y stays 200.
    ErrorDialog(QPoint(-1, 200), QStringLiteral("x"));
    EXPECT_EQ(box.topLeft(), QPoint(area.left() + 20, 200));

    ModalSeam::Push(grab);
    ErrorDialog(QPoint(area.right() - 5, area.bottom() - 5), QStringLiteral("x"));
    // Beyond the lower right corner the box is pulled back, with a margin of 20 on the right and
    // 30 at the bottom.
    EXPECT_EQ(box.x(), area.x() + area.width() - box.width() - 20);
    EXPECT_EQ(box.y(), area.y() + area.height() - box.height() - 30);

    ModalSeam::Push(grab);
    // With both coordinates negative the point is no position, and the box is centred. One pixel
    // of difference is allowed for halving.
    ErrorDialog(QPoint(-5, -300), QStringLiteral("x"));
    EXPECT_LE(std::abs(box.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(box.center().y() - area.center().y()), 1);
}

TEST_F(MsgBoxes, FitToWorkAreaLetsLeftAndTopWinForOversizedWindows) {
    const QRect a = WorkArea();
    const int right = a.x() + a.width(), bottom = a.y() + a.height();
    // A window of width 100 at right - 10 sticks out and goes to right - 100 - 20 = right - 120.
    // One of height 100 goes to bottom - 100 - 30 = bottom - 130. The margins apply only to a side
    // that sticks out: y() + 5 stays although it is closer than 20. An oversized window cannot
    // satisfy both sides and ends at left and top plus 20.
    const struct {
        int x, y, w, h, ex, ey;
    } cases[] = {
        {a.x() + 100, a.y() + 100, 50, 50, a.x() + 100, a.y() + 100},
        {right - 10, a.y() + 5, 100, 40, right - 120, a.y() + 5},
        {a.x() + 5, bottom - 10, 40, 100, a.x() + 5, bottom - 130},
        {a.x() + 5, a.y() - 50, 40, 40, a.x() + 5, a.y() + 20},
        {a.x() + 10, a.y() + 10, a.width() + 100, a.height() + 100, a.x() + 20, a.y() + 20},
    };
    for (const auto& c : cases) {
        // FitToWorkArea changes its first two arguments in place, so it needs copies of the
        // constant row.
        int x = c.x, y = c.y;
        FitToWorkArea(x, y, c.w, c.h);
        EXPECT_EQ(QPoint(x, y), QPoint(c.ex, c.ey)) << c.x << "," << c.y;
    }
}

TEST_F(MsgBoxes, ControlBottomRightIsInScreenCoordinatesPlusOffset) {
    QWidget form;
    form.setGeometry(100, 80, 300, 200);
    QWidget* field = new QWidget(&form);
    field->setGeometry(10, 30, 96, 21);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // 10 + 96 and 30 + 21 give 106 and 51 inside the form, which the form then maps to the screen.
    EXPECT_EQ(ControlBottomRight(field), form.mapToGlobal(QPoint(106, 51)));
    EXPECT_EQ(ControlBottomRight(field, QPoint(3, 4)), form.mapToGlobal(QPoint(109, 55)));
    // A window without a parent already has screen coordinates, even if it is not shown: 20 + 50
    // and 40 + 10.
    QWidget lonely;
    lonely.setGeometry(20, 40, 50, 10);
    EXPECT_EQ(ControlBottomRight(&lonely), QPoint(70, 50));
}

TEST_F(MsgBoxes, DelayedBoxClosesItselfWithOkOrReturnsTheButtonPressedMeanwhile) {
    QElapsedTimer t;
    t.start();
    // No answer is queued: after one second the box closes by itself with 1, the result of OK,
    // although it has only Yes and No.
    EXPECT_EQ(ShowMsgDialog(QString(), QStringLiteral("bitte warten"), mtInformation, mbYesNo, mbNo,
                            CentredPos, 1, dmActiveForm),
              1);
    // Somewhat less than the full second, to allow for the tolerance of timers.
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_EQ(ModalSeam::Log().last(), QStringLiteral("Informationen|bitte warten"));

    // Other events keep running while the box waits; a press ends the wait at once.
    QTimer::singleShot(100, [] {
        // Looks through all top-level windows, because the test has no pointer to the box that is
        // waiting at this moment.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("btnNo"))) b->click();
    });
    t.restart();
    EXPECT_EQ(ShowMsgDialog(QString(), QStringLiteral("x"), mtInformation, mbYesNo, mbNo,
                            CentredPos, 5, dmActiveForm),
              7);
    // Well under the delay of 5 seconds, so it was the press after 100 ms that ended the wait and
    // not the clock.
    EXPECT_LT(t.elapsed(), 4000);

    // A queued answer also works for a box with a delay, and its result 6 replaces the automatic
    // OK.
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    EXPECT_EQ(ShowMsgDialog(QString(), QStringLiteral("x"), mtInformation, mbYesNo, mbNo,
                            CentredPos, 3, dmActiveForm),
              6);
}

} // namespace

// Every window opens fully on the screen of its parent, even when it was placed partly off it
// (a dialog centred over a small window near the top of the screen).
TEST(WindowPlacement, ADialogOpensFullyOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget parent;
    parent.setGeometry(area.x() + 10, area.y() + 10, 200, 100);
    parent.show();
    QDialog d(&parent);
    d.resize(300, 200);
    // Puts the dialog 80 pixels left of the work area and 50 above it before it is shown, so
    // showing it has to move it.
    d.move(area.x() - 80, area.y() - 50);
    d.show();
    // Lets the events of showing run first, since the position is read right after.
    QCoreApplication::processEvents();
    // The frame is checked and not just the contents, so the title bar has to be on the screen as
    // well.
    EXPECT_TRUE(area.contains(d.frameGeometry()))
        << d.frameGeometry().x() << "," << d.frameGeometry().y();
    // Hidden and shown again, so the second position is corrected by a new show. At 300 by 200 the
    // dialog would reach past the right and the bottom edge.
    d.hide();
    d.move(area.right() - 100, area.bottom() - 50);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.contains(d.frameGeometry()))
        << d.frameGeometry().x() << "," << d.frameGeometry().y();
}
