#pragma once
// Keyboard use of a dialog as a person does it: Tab moves the focus, Enter and Space press.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace keytest {

// Moves the focus with Tab (Shift+Tab when back) until target has it; false when Tab never
// reaches it.
inline bool TabTo(QWidget* target, bool back = false) {
    QWidget* window = target->window();
    for (int i = 0; i < 40; ++i) {
        QWidget* f = window->focusWidget();
        if (f == target) return true;
        QTest::keyClick(f ? f : window, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return window->focusWidget() == target;
}

// Makes the dialog the active window, tabs to the button with this object name (none: the
// focus stays where the dialog put it), presses key there and returns the dialog's result.
inline int PressOn(QDialog* dlg, const QString& button, Qt::Key key) {
    dlg->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    if (!button.isEmpty()) {
        auto* b = dlg->findChild<QWidget*>(button);
        EXPECT_TRUE(b) << button.toStdString();
        if (!b || !TabTo(b)) {
            ADD_FAILURE() << "Tab does not reach " << button.toStdString();
            return -99;
        }
    }
    QWidget* f = dlg->focusWidget();
    QTest::keyClick(f ? f : dlg, key);
    QApplication::processEvents();
    return dlg->isVisible() ? -98 : dlg->result();
}

// A step of a keyboard case: the button to go to ("" stays) and the key to press there.
struct TKeyCase {
    const char* button;
    Qt::Key key;
    int result; // the dialog's result; -98: it stays open
};

inline std::string Name(const TKeyCase& c) {
    return std::string(c.button) + " key " + std::to_string(c.key);
}

} // namespace keytest
