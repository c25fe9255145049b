#pragma once
// A date or time picker stepped with the arrow keys or the mouse wheel holds a whole new value
// at once, so its change counts straight away; a typed value counts when the picker is left,
// so that half-typed values do not move the range.
#include <QObject>
#include <functional>

class QDateTimeEdit;

class TPickerStep : public QObject {
    Q_OBJECT
public:
    // Runs onStep after every step of edit; owned by edit.
    TPickerStep(QDateTimeEdit* edit, std::function<void()> onStep);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTimeEdit* FEdit;
    std::function<void()> FOnStep;
    // Set while edit handles a step key or a wheel turn.
    bool FStepping = false;
};
