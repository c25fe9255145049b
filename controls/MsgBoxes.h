#pragma once
// The message boxes every question, notice and error of the program goes through, and the
// placement helpers that keep a window inside the visible work area of its monitor.
#include <QPoint>
#include <QString>
#include <cstdint>

class QWidget;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button numbers; a button set holds bit n for button n, shown in this order.
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};
using TMsgDlgButtons = std::uint16_t;

constexpr TMsgDlgButtons MsgButton(TMsgDlgBtn b) {
    return TMsgDlgButtons(1u << b);
}
constexpr TMsgDlgButtons mbYesNo = MsgButton(mbYes) | MsgButton(mbNo);
constexpr TMsgDlgButtons mbOKOnly = MsgButton(mbOK);
constexpr TMsgDlgButtons mbYesAll = MsgButton(mbYes) | MsgButton(mbAll);

// Modal results the buttons close a box with.
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14
};

// The monitor a centred box is shown on.
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };

// (-1, -1), or any point with both coordinates negative, means centred on the screen.
inline constexpr QPoint CentredPos{-1, -1};

// Caption, object name ("btnYes", "btnNo", "btnOK", "btnCancel", ...) and result of a button.
QString MsgButtonCaption(TMsgDlgBtn b);
QString MsgButtonName(TMsgDlgBtn b);
int MsgButtonResult(TMsgDlgBtn b);
// Caption of a box without title: "Warnung", "Fehler", ...; the application title for mtCustom.
QString MsgDefaultCaption(TMsgDlgType t);

// The application title (shown by mtCustom boxes and the standard exception display).
QString ApplicationTitle();

// Delay > 0 shows the box without blocking and returns mrOk when nobody answers in time.
int ShowMsgDialog(const QString& Title, const QString& Msg, TMsgDlgType DlgType,
                  TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton, QPoint Pos, int Delay,
                  TDefaultMonitor Monitor);

int MsgDialog(const QString& Title, const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
              QPoint Pos, int Delay, TDefaultMonitor Monitor);
int MsgDialog(const QString& Title, const QString& Msg, TMsgDlgType DlgType,
              TMsgDlgButtons Buttons);

// True exactly when "&Ja" was chosen.
bool ConfirmDialog(const QString& Title, const QString& Msg, QPoint Pos);
bool ConfirmDialog(const QString& Title, const QString& Msg);
bool ConfirmDialog(const QString& Msg, TMsgDlgBtn DefaultButton);

int InfoDialog(const QString& Title, const QString& Msg, QPoint Pos);
int InfoDialog(const QString& Msg);

int ErrorDialog(const QString& Title, const QString& Msg, QPoint Pos);
int ErrorDialog(QPoint Pos, const QString& Msg);
int ErrorDialog(const QString& Title, const QString& Msg);
int ErrorDialog(const QString& Msg);

// Moves X and Y so that a window of this size lies inside the work area of the monitor nearest
// to (X, Y): 20 pixels off the right, left and top edges, 30 off the bottom.
void FitToWorkArea(int& X, int& Y, int Width, int Height);
void FitFormToWorkArea(QWidget* form);
// The screen point at the bottom-right corner of a control, plus offset.
QPoint ControlBottomRight(const QWidget* control, QPoint offset = QPoint());
