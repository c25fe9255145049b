#pragma once
// Enter on a dialog's buttons as on the original platform: a focused button is pressed by
// Enter (and, as always, by Space); while no button has the focus, Enter reaches the
// dialog's default button.
#include <QObject>

class QKeyEvent;
class QWidget;

// Installed once on a dialog; it also serves buttons made later.
void UseButtonKeys(QWidget* dialog);

// For a dialog that sees keys itself: clicks the focused push or tool button of dialog when
// key is Enter; false when it is another key or no such button has the focus.
bool PressFocusedButton(QWidget* dialog, const QKeyEvent* key);

// Puts the focus on the first field of dialog, the first control of its Tab chain that takes
// input (a read-only box only shows; in a group of radio buttons the checked one): a reused
// dialog opens there each time, not where its last use ended.
void FocusFirstField(QWidget* dialog);
