#pragma once
// Access keys (Alt + letter) for every labelled field of a window and every item of a menu,
// unique within the window or the menu. Texts that carry one keep it, so the keys the user
// learnt stay; the others get a free letter of their own text, the start of a word first.
// The application gives them out whenever a window or menu is shown, so that every dialog of
// the program, the later ones included, follows the rule without a line of its own.
#include <QChar>
#include <QString>

class QMenu;
class QWidget;

// The letter after a single "&" (lower case), or a null character.
QChar AccessKeyOf(const QString& text);
// The controls of window: check boxes, radio buttons, labels of a field (with a buddy, or
// ending in ":" with a field after them in their layout, which then becomes the buddy); push
// buttons and tabs keep their texts and only reserve the keys they carry.
void AssignAccessKeys(QWidget* window);
// The items of menu (its submenus by their own titles).
void AssignMenuAccessKeys(QMenu* menu);
