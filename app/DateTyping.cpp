// Typing into the range pickers field by field, as into the original platform's date picker.
#include "app/DateTyping.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

TDateTyping::TDateTyping(QDateTimeEdit* edit)
    : QObject(edit), FEdit(edit), FText(edit->findChild<QLineEdit*>()) {
    edit->installEventFilter(this);
    if (FText) FText->installEventFilter(this);
}

bool TDateTyping::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FText) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            FDigitSection = -1;
            // After the edit has placed its cursor and so found the field that was clicked.
            QTimer::singleShot(0, this, [this] {
                if (FEdit->hasFocus()) FEdit->setSelectedSection(FEdit->currentSection());
            });
        }
        return false;
    }
    if (watched != FEdit) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        const int section = FEdit->currentSectionIndex();
        const int digitSection = FDigitSection;
        FDigitSection = -1;
        if (text.size() != 1) return false;
        const QChar c = text.front();
        if (c.isDigit()) {
            FDigitSection = section;
            return false;
        }
        // A separator after the digit that moved the picker to the next section.
        const bool separator = c.isPrint() && !c.isLetterOrNumber() && !c.isSpace();
        return separator && digitSection >= 0 && section != digitSection;
    }
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        FDigitSection = -1;
        return false;
    default:
        return false;
    }
}
