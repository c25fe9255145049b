// Enter and Space on a dialog's buttons as on the original platform.
#include "ButtonKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

namespace {

// A focused button lets Enter pass on to its window unless it is an auto-default button:
// the window is where the key is caught.
class TButtonKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // UseButtonKeys installs this filter on a dialog only, so the cast of watched holds.
        // Returning true ends the key press here, so QDialog does not press its default button as
        // well.
        if (event->type() == QEvent::KeyPress &&
            PressFocusedButton(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

bool IsEnter(const QKeyEvent* key) {
    // The Enter key of the number pad carries KeypadModifier, so that one is ignored; with Ctrl,
    // Shift or Alt held the key does not count.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

} // namespace

void UseButtonKeys(QWidget* dialog) {
    // The dialog is the filter's parent and deletes it.
    dialog->installEventFilter(new TButtonKeys(dialog));
}

bool PressFocusedButton(QWidget* dialog, const QKeyEvent* key) {
    if (!IsEnter(key)) return false;
    QWidget* f = dialog->focusWidget();
    auto* button = qobject_cast<QAbstractButton*>(f);
    // Check boxes and radio buttons are abstract buttons too; for them Enter is left to the
    // default button.
    if (!button || !(qobject_cast<QPushButton*>(f) || qobject_cast<QToolButton*>(f))) return false;
    if (button->window() != dialog->window() || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

void FocusFirstField(QWidget* dialog) {
    for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(dialog))
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->isReadOnly()) continue;
        // An unchecked radio button is passed over while another under the same parent is checked;
        // with none checked, the first one takes the focus.
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && !radio->isChecked()) {
            bool anyChecked = false;
            for (auto* r : radio->parentWidget()->findChildren<QRadioButton*>())
                anyChecked = anyChecked || (r->autoExclusive() && r->isChecked());
            if (anyChecked) continue;
        }
        // With the Tab reason a line edit also selects its text.
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}
