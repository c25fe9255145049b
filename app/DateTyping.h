#pragma once
// Typing into the range pickers as into a date picker that works by fields:
// - a click selects the field under the mouse, so that the digits typed next replace it instead
//   of being squeezed into its old digits;
// - once two digits have filled the day (or the hour), the picker moves on to the next field by
//   itself, and the separator typed next ("15.03.2024", "14:45") would move it on once more, so
//   that the month is lost; the separator right after such a move is taken as that move.
#include <QObject>

class QDateTimeEdit;

class TDateTyping : public QObject {
    Q_OBJECT
public:
    // Watches edit's keys and the clicks into its text; owned by edit.
    explicit TDateTyping(QDateTimeEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTimeEdit* FEdit;
    QObject* FText; // the edit's line of text, which receives the clicks
    // The section in which the last key, a digit, was typed; -1 after any other key.
    int FDigitSection = -1;
};
