// The message boxes every question, notice and error of the program goes through.
#include "MsgBoxes.h"

#include "controls/ModalSeam.h"
#include "controls/MsgForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <limits>
#include <memory>

namespace {

// Turns a message, a box type and a button set into a TMessageForm, places it on a screen and
// returns the modal result it ends with. The short calls fill in defaults and end in
// ShowMsgDialog, which sizes the box, then positions it, then runs it through ModalSeam, timed
// when a delay is given. The button table supplies the caption, object name and result that
// TMessageForm asks for while it builds its buttons.
struct TButtonInfo {
    const char* caption;
    const char* name;
    int result;
};

// In button-set order.
const TButtonInfo kButtons[] = {
    {"&Ja", "btnYes", mrYes},
    {"&Nein", "btnNo", mrNo},
    {"OK", "btnOK", mrOk},
    {"Abbrechen", "btnCancel", mrCancel},
    {"&Abbrechen", "btnAbort", mrAbort},
    {"&Wiederholen", "btnRetry", mrRetry},
    {"&Ignorieren", "btnIgnore", mrIgnore},
    {"&Alle", "btnAll", mrAll},
    {"&Alle Nein", "btnNoToAll", mrNoToAll},
    {"A&lle Ja", "btnYesToAll", mrYesToAll},
    {"&Hilfe", "btnHelp", mrNone},
    {"S&chließen", "btnClose", mrClose},
};

// A point on no screen goes to the screen with the smallest squared distance; an axis on which it
// lies within the screen's span adds nothing. For a screen covering 0 to 1919 by 0 to 1079, the
// point (2000, 1100) is off by 81 and 21, so 6561 + 441 = 7002.
QScreen* ScreenNearest(QPoint p) {
    if (QScreen* s = QGuiApplication::screenAt(p)) return s;
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestDist = std::numeric_limits<qint64>::max();
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        const qint64 dx = p.x() < g.left() ? g.left() - p.x() : std::max(0, p.x() - g.right());
        const qint64 dy = p.y() < g.top() ? g.top() - p.y() : std::max(0, p.y() - g.bottom());
        if (dx * dx + dy * dy < bestDist) {
            bestDist = dx * dx + dy * dy;
            best = s;
        }
    }
    return best;
}

// dmDesktop and dmPrimary fall through to the primary screen. dmActiveForm without an active
// window is treated like dmMainForm: the first visible top-level window that is no dialog decides.
QScreen* MonitorScreen(TDefaultMonitor monitor) {
    QWidget* w = nullptr;
    if (monitor == dmActiveForm) w = QApplication::activeWindow();
    if (monitor == dmMainForm || (monitor == dmActiveForm && !w)) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !qobject_cast<QDialog*>(top)) {
                w = top;
                break;
            }
    }
    if (w && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}

int RunDelayed(QDialog* dlg, int delay) {
    // mrNone marks the box as unanswered. No button ends it with that value and the close box
    // gives mrCancel, so mrNone after the loop means the time ran out.
    dlg->setResult(mrNone);
    dlg->show();
    // Other windows stay usable while the box waits for an answer or its time.
    QEventLoop loop;
    QObject::connect(dlg, &QDialog::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when the box is answered
    // early is dropped together with the loop.
    QTimer::singleShot(delay * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const int result = dlg->result();
    dlg->hide();
    return result != mrNone ? result : int(mrOk);
}

} // namespace

// The enum value is the index into kButtons, so enum and table must keep the same order and a new
// button needs its entry at the same place in both.
QString MsgButtonCaption(TMsgDlgBtn b) {
    return QString::fromUtf8(kButtons[b].caption);
}
QString MsgButtonName(TMsgDlgBtn b) {
    return QString::fromLatin1(kButtons[b].name);
}
int MsgButtonResult(TMsgDlgBtn b) {
    return kButtons[b].result;
}

QString ApplicationTitle() {
    return QGuiApplication::applicationDisplayName();
}

QString MsgDefaultCaption(TMsgDlgType t) {
    switch (t) {
    case mtWarning:
        return QStringLiteral("Warnung");
    case mtError:
        return QStringLiteral("Fehler");
    case mtInformation:
        return QStringLiteral("Informationen");
    case mtConfirmation:
        return QStringLiteral("Bestätigen");
    default:
        return ApplicationTitle();
    }
}

int ShowMsgDialog(const QString& Title, const QString& Msg, TMsgDlgType DlgType,
                  TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton, QPoint Pos, int Delay,
                  TDefaultMonitor Monitor) {
    auto dlg = std::make_unique<TMessageForm>(Msg, DlgType, Buttons, DefaultButton);
    dlg->adjustSize();
    dlg->winId(); // the frame is known once the window exists
    if (!Title.isEmpty()) {
        dlg->setWindowTitle(Title);
        // The layout takes no account of the title bar, so a short message under a long title
        // would cut the title off.
        const int need = dlg->fontMetrics().horizontalAdvance(Title) + 50;
        if (dlg->width() < need) dlg->resize(need, dlg->height());
    }
    // Without a position the question stands over the window that asks (the dialog in front,
    // else the active window), kept on its screen; only without either on the screen's centre.
    QWidget* asking = QApplication::activeModalWidget();
    if (!asking) asking = QApplication::activeWindow();
    // Both coordinates must be negative to ask for centring. (-5, 100) still counts as a position,
    // and FitToWorkArea then moves it into view.
    if (Pos.x() < 0 && Pos.y() < 0 && asking) {
        QRect r(QPoint(), dlg->frameGeometry().size());
        r.moveCenter(asking->frameGeometry().center());
        int x = r.x();
        int y = r.y();
        FitToWorkArea(x, y, r.width(), r.height());
        dlg->move(x, y);
    } else if (Pos.x() < 0 && Pos.y() < 0) {
        const QRect area = MonitorScreen(Monitor)->availableGeometry();
        QRect r(QPoint(), dlg->frameGeometry().size());
        r.moveCenter(area.center());
        dlg->move(r.topLeft());
    } else {
        int x = Pos.x();
        int y = Pos.y();
        FitToWorkArea(x, y, dlg->frameGeometry().width(), dlg->frameGeometry().height());
        dlg->move(x, y);
    }
    if (Delay > 0)
        return ModalSeam::ExecTimed(dlg.get(), [&] { return RunDelayed(dlg.get(), Delay); });
    return ModalSeam::Exec(dlg.get());
}

int MsgDialog(const QString& Title, const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
              QPoint Pos, int Delay, TDefaultMonitor Monitor) {
    // OK is preferred, then Yes. mbRetry covers the other sets, and where the set lacks it, the
    // form gives no button the default or the focus.
    const TMsgDlgBtn def = (Buttons & MsgButton(mbOK))    ? mbOK
                           : (Buttons & MsgButton(mbYes)) ? mbYes
                                                          : mbRetry;
    return ShowMsgDialog(Title, Msg, DlgType, Buttons, def, Pos, Delay, Monitor);
}

int MsgDialog(const QString& Title, const QString& Msg, TMsgDlgType DlgType,
              TMsgDlgButtons Buttons) {
    return MsgDialog(Title, Msg, DlgType, Buttons, CentredPos, 0, dmActiveForm);
}

bool ConfirmDialog(const QString& Title, const QString& Msg, QPoint Pos) {
    return ShowMsgDialog(Title, Msg, mtConfirmation, mbYesNo, mbYes, Pos, 0, dmActiveForm) == mrYes;
}

bool ConfirmDialog(const QString& Title, const QString& Msg) {
    return ConfirmDialog(Title, Msg, CentredPos);
}

bool ConfirmDialog(const QString& Msg, TMsgDlgBtn DefaultButton) {
    return ShowMsgDialog(QString(), Msg, mtConfirmation, mbYesNo, DefaultButton, CentredPos, 0,
                         dmActiveForm) == mrYes;
}

int InfoDialog(const QString& Title, const QString& Msg, QPoint Pos) {
    return ShowMsgDialog(Title, Msg, mtInformation, mbOKOnly, mbOK, Pos, 0, dmActiveForm);
}

int InfoDialog(const QString& Msg) {
    return InfoDialog(QString(), Msg, CentredPos);
}

int ErrorDialog(const QString& Title, const QString& Msg, QPoint Pos) {
    return ShowMsgDialog(Title, Msg, mtError, mbOKOnly, mbOK, Pos, 0, dmActiveForm);
}

int ErrorDialog(QPoint Pos, const QString& Msg) {
    return ErrorDialog(QString(), Msg, Pos);
}
int ErrorDialog(const QString& Title, const QString& Msg) {
    return ErrorDialog(Title, Msg, CentredPos);
}
int ErrorDialog(const QString& Msg) {
    return ErrorDialog(QString(), Msg, CentredPos);
}

void FitToWorkArea(int& X, int& Y, int Width, int Height) {
    const QRect area = ScreenNearest(QPoint(X, Y))->availableGeometry();
    const int left = area.x(), top = area.y();
    const int right = area.x() + area.width(), bottom = area.y() + area.height();
    // The right edge is tested before the left and the bottom before the top, so the top-left
    // corner wins when a window is larger than the area. With an area of 0 to 1920, X = 1700 and
    // Width = 400 reach 2100, so X becomes 1500; Width = 2000 first gives -100 and then 20.
    if (X + Width > right) X = right - Width - 20;
    if (X < left) X = left + 20;
    if (Y + Height > bottom) Y = bottom - Height - 30;
    if (Y < top) Y = top + 20;
}

void FitFormToWorkArea(QWidget* form) {
    const QRect g = form->frameGeometry();
    int x = g.x();
    int y = g.y();
    FitToWorkArea(x, y, g.width(), g.height());
    form->move(x, y);
}

QPoint ControlBottomRight(const QWidget* control, QPoint offset) {
    // For a child control geometry is relative to the parent, for a window it is already in screen
    // coordinates, so only a child's point is mapped. A control at (10, 20) sized 80 by 25 gives
    // (90, 45) before mapping.
    const QRect g = control->geometry();
    QPoint p(g.x() + g.width(), g.y() + g.height());
    if (!control->isWindow() && control->parentWidget())
        p = control->parentWidget()->mapToGlobal(p);
    return p + offset;
}
