// The choice box: its button rows, pre-selection, keys and rebuilding.
#include "controls/SelectDlg.h"
#include "controls/ModalSeam.h"
#include "tests/support/KeyTest.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using SelectDlg = SeamTest;

// What a box looked like while it was open. Checks have to work on this copy, because the buttons
// are removed when the call ends.
struct TSeen {
    QMap<QString, QRect> geo;
    QString focused;
    QString title;
    bool optionVisible = false;
    bool optionChecked = false;
    bool iconVisible = false;
    bool bold = false;
    QSize client;
};

// Builds a queued answer that first records the open box in seen and then lets then operate it;
// the value from then becomes the answer. The box is held by reference in the answer, so seen must
// outlive the SelectDialog call, while then is copied.
ModalSeam::Answer Look(TSeen& seen, std::function<int(QDialog*)> then) {
    return [&seen, then](QDialog* dlg) {
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            seen.geo[b->objectName()] = b->geometry();
        // No focused widget leaves the name empty, which matches none of the expected buttons.
        if (dlg->focusWidget()) seen.focused = dlg->focusWidget()->objectName();
        seen.title = dlg->windowTitle();
        auto* cb = dlg->findChild<QCheckBox*>(QStringLiteral("cbOption"));
        seen.optionVisible = cb->isVisible();
        seen.optionChecked = cb->isChecked();
        seen.iconVisible = dlg->findChild<QLabel*>(QStringLiteral("imgIcon"))->isVisible();
        seen.client = dlg->size();
        seen.bold = dlg->findChild<QLabel*>(QStringLiteral("lbCaption"))->font().bold();
        return then(dlg);
    };
}

// The result is the index of the pressed button plus 256 if the option is checked: the second
// button has index 1, which gives 257.
TEST_F(SelectDlg, TwoButtonsShareOneRowWithCancelAndOptionAdds256) {
    TSeen seen;
    ModalSeam::Push(Look(seen, [](QDialog* dlg) {
        dlg->findChild<QCheckBox*>(QStringLiteral("cbOption"))->setChecked(true);
        return ModalSeam::Click(dlg, QStringLiteral("btnSelect1"));
    }));
    const int code =
        SelectDialog(QStringLiteral("Wahl"), QStringLiteral("Was tun?"), mtConfirmation, fsBold,
                     {QStringLiteral("Eins"), QStringLiteral("Zwei")}, QStringLiteral("Immer so"),
                     0, -1, QString());
    EXPECT_EQ(code, 257);
    EXPECT_EQ(seen.title, QStringLiteral("Wahl"));
    // A pre-selection of -1 puts the focus on the cancel button.
    EXPECT_EQ(seen.focused, QStringLiteral("btnCancel"));
    EXPECT_TRUE(seen.optionVisible);
    EXPECT_TRUE(seen.iconVisible);
    EXPECT_TRUE(seen.bold);
    const QRect b0 = seen.geo[QStringLiteral("btnSelect0")];
    const QRect b1 = seen.geo[QStringLiteral("btnSelect1")];
    const QRect bc = seen.geo[QStringLiteral("btnCancel")];
    EXPECT_EQ(b0.width(), 105);
    EXPECT_EQ(b0.y(), b1.y());
    EXPECT_EQ(b0.y(), bc.y());
    // The step of 110 is the button width of 105 and a gap of 5.
    EXPECT_EQ(b1.x() - b0.x(), 110);
    EXPECT_EQ(bc.x() - b1.x(), 110);
    // Right-aligned in a client area 3 x 105 + 70 wide.
    EXPECT_EQ(seen.client.width(), 385);
    EXPECT_EQ(bc.x() + bc.width(), 385 - 10);
}

// Three buttons fit in a row, so a, b and c fill the first and d and cancel remain. The last row
// is right-aligned, which puts d under b and cancel under c.
TEST_F(SelectDlg, RemainingButtonsAndCancelFillTheLastRowFromTheRight) {
    TSeen seen;
    // Ends the box without pressing a button, and the caller gets -1 just as for cancel.
    ModalSeam::Push(Look(seen, [](QDialog*) { return 0; }));
    const QStringList four{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")};
    EXPECT_EQ(SelectDialog(QStringLiteral("t"), QStringLiteral("q"), mtCustom, 0, four, QString(),
                           80, 2, QStringLiteral("Zurück")),
              -1);
    const QRect a = seen.geo[QStringLiteral("btnSelect0")];
    const QRect c = seen.geo[QStringLiteral("btnSelect2")];
    const QRect d = seen.geo[QStringLiteral("btnSelect3")];
    const QRect x = seen.geo[QStringLiteral("btnCancel")];
    EXPECT_EQ(a.width(), 80);
    // The row distance scales with the button height: a height of 26 gives 30, and larger fonts
    // keep the same proportion.
    EXPECT_EQ(d.y() - a.y(), qRound(a.height() * 30 / 26.0));
    EXPECT_EQ(x.y(), d.y());
    EXPECT_EQ(d.x(), a.x() + 85);
    EXPECT_EQ(x.x(), c.x());
    EXPECT_EQ(seen.client.height(), x.y() + qRound(x.height() * 30 / 26.0) + 5);
    EXPECT_EQ(seen.focused, QStringLiteral("btnSelect2"));
    EXPECT_FALSE(seen.optionVisible);
    EXPECT_FALSE(seen.iconVisible);
    EXPECT_FALSE(seen.bold);
}

// The low bits choose the button and 256 checks the option, so 257 is button 1 with the option
// set. An index without a button, 2 or 3 here, falls back to cancel. -1 must be tested before its
// bits are taken apart, since bit 8 is set in it too.
TEST_F(SelectDlg, PreSelectionFocusesAButtonAndItsBit8ChecksTheOption) {
    const struct {
        int pre;
        const char* focused;
        bool checked;
    } cases[] = {
        {-1, "btnCancel", false}, {0, "btnSelect0", false},  {2, "btnCancel", false},
        {3, "btnCancel", false},  {257, "btnSelect1", true}, {256, "btnSelect0", true},
    };
    for (const auto& c : cases) {
        TSeen seen;
        ModalSeam::Push(Look(seen, [](QDialog* dlg) {
            // Escape gives -1 even in the rows where the option is checked, so 256 is not added to
            // a cancelled choice.
            QTest::keyClick(dlg, Qt::Key_Escape);
            return dlg->result();
        }));
        EXPECT_EQ(SelectDialog(QStringLiteral("t"), QStringLiteral("q"), mtWarning, 0,
                               {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("opt"), 0,
                               c.pre, QString()),
                  -1)
            << c.pre;
        EXPECT_EQ(seen.focused, QString::fromLatin1(c.focused)) << c.pre;
        EXPECT_EQ(seen.optionChecked, c.checked) << c.pre;
    }
}

// The pre-selection 2 names no button when there are two, so cancel starts with the focus and is
// the default. The option stays unchecked, which leaves the results as bare indices.
TEST_F(SelectDlg, EnterAndSpacePressTheFocusedButtonEnterTheDefaultOtherwise) {
    const keytest::TKeyCase cases[] = {
        {"", Qt::Key_Return, -1},
        {"btnSelect0", Qt::Key_Return, 0},
        {"btnSelect0", Qt::Key_Enter, 0},
        {"btnSelect1", Qt::Key_Space, 1},
        {"btnSelect1", Qt::Key_Return, 1},
        // On the option box Enter reaches the default button, the one focused at the start.
        {"cbOption", Qt::Key_Return, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(keytest::Name(c));
        ModalSeam::Push([&](QDialog* dlg) {
            return keytest::PressOn(dlg, QString::fromLatin1(c.button), c.key);
        });
        EXPECT_EQ(SelectDialog(QStringLiteral("Verzeichnis löschen"), QStringLiteral("Lösche"),
                               mtConfirmation, fsBold,
                               {QStringLiteral("Endgültig"), QStringLiteral("In Papierkorb")},
                               QStringLiteral("Immer so"), 0, 2, QStringLiteral("Abbrechen")),
                  c.result);
    }
}

TEST_F(SelectDlg, ButtonsAreRebuiltForEachCall) {
    // One dialog object is run twice, first with three buttons and then with one, so any button
    // kept from the first run would show up in the second.
    TSelectDialog dlg;
    ModalSeam::PushClick(QStringLiteral("btnSelect0"));
    EXPECT_EQ(dlg.Execute(QPoint(10, 10), QStringLiteral("t"), QStringLiteral("q"), mtError, 0,
                          {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                          QString(), 0, 0, QString()),
              0);
    // The list and the child widgets are checked separately, because clearing the list alone would
    // leave the widgets in the dialog.
    EXPECT_TRUE(dlg.Buttons.isEmpty());
    EXPECT_TRUE(dlg.findChildren<QPushButton*>().isEmpty());
    // Here the button is named by its caption, whereas the other presses in these tests use object
    // names.
    ModalSeam::PushClick(QStringLiteral("Abbrechen"));
    EXPECT_EQ(dlg.Execute(QPoint(10, 10), QStringLiteral("t"), QStringLiteral("q"), mtError, 0,
                          {QStringLiteral("a")}, QString(), 0, 0, QString()),
              -1);
}

} // namespace
