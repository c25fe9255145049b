#pragma once
// Typing a date into a date picker as it is written, "15.03.2024": once two digits have filled
// the day, the picker moves on to the month by itself, and the point typed next would move it on
// once more, to the year, so that the month is lost. The point right after such a move is taken
// as that move.
#include <QObject>

class QDateTimeEdit;

class TDateTyping : public QObject {
    Q_OBJECT
public:
    // Watches edit's keys; owned by edit.
    explicit TDateTyping(QDateTimeEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTimeEdit* FEdit;
    // The section in which the last key, a digit, was typed; -1 after any other key.
    int FDigitSection = -1;
};
