#pragma once
// The window of a message box: icon, message text and a row of buttons.
#include "controls/MsgBoxes.h"

#include <QDialog>

class QPushButton;

class TMessageForm : public QDialog {
    Q_OBJECT
public:
    TMessageForm(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                 TMsgDlgBtn DefaultButton);

    // The button Escape presses: Cancel, else No, else OK; none when the set has neither.
    QPushButton* EscapeButton() const { return FEscape; }

    // The close box ends the box with mrCancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* FEscape = nullptr;
};
