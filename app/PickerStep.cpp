// Stepping a date or time picker with the arrow keys or the wheel as one whole new value.
#include "app/PickerStep.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QTimer>

TPickerStep::TPickerStep(QDateTimeEdit* edit, std::function<void()> onStep)
    : QObject(edit), FEdit(edit), FOnStep(std::move(onStep)) {
    edit->installEventFilter(this);
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!FStepping) return;
        FStepping = false;
        FOnStep();
    });
}

bool TPickerStep::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FEdit) return false;
    bool step = event->type() == QEvent::Wheel;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        step = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
               key == Qt::Key_PageDown;
    }
    if (step) {
        FStepping = true;
        // The step is done once the event has been handled, whether the value changed or not.
        QTimer::singleShot(0, this, [this] { FStepping = false; });
    }
    return false;
}
