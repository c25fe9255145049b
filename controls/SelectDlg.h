#pragma once
// The choice box: a question, any number of free-text buttons plus a cancel button, and an
// optional check box.
#include "controls/MsgBoxes.h"
#include "platform/Canvas.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

class TSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSelectDialog(QWidget* parent = nullptr);

    // -1 for the cancel button, Escape or the close box; 0 .. N - 1 for a given button, plus
    // 256 when the option box was checked. PreSelection: index of the focused button (-1 or
    // above N: the cancel button); bit 8 checks the option box. DefaultButton is the caption of
    // the cancel button ("Abbrechen" when empty); ButtonWidth 0 means 105.
    int Execute(QPoint Pos, const QString& ATitle, const QString& ACaption, TMsgDlgType DlgType,
                TFontStyles ACaptionFormat, const QStringList& AButtons, const QString& AOption,
                int ButtonWidth, int PreSelection, const QString& DefaultButton);

    QList<QPushButton*> Buttons;
    int Selection = -1;

private:
    void ButtonClick();
    void ClearButtons();

    QLabel* lbCaption;
    QLabel* imgIcon;
    QCheckBox* cbOption;
    QList<QIcon> ImageList; // one per box kind, in the order of TMsgDlgType
};

// Runs a TSelectDialog centred on the screen and frees it again.
int SelectDialog(const QString& ATitle, const QString& ACaption, TMsgDlgType DlgType,
                 TFontStyles ACaptionFormat, const QStringList& AButtons, const QString& AOption,
                 int ButtonWidth, int PreSelection, const QString& DefaultButton);
