// The program's application object: its icon on every window, escaped exceptions shown.
#include "StroviaApplication.h"

#include "controls/AccessKeys.h"
#include "controls/ErrorDisplay.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

// The name of the menu entry, the icon and the metadata on the desktop.
const QString kAppId = QStringLiteral("de.tarnwick.Strovia");

} // namespace

TStroviaApplication::TStroviaApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The title is the application name: a display name of its own would be appended to every
    // window caption by the platform ("Strovia [file] — Strovia").
    setApplicationName(QStringLiteral("Strovia"));
    // Desktops match the windows to the menu entry by this name.
    setDesktopFileName(kAppId);
    setWindowIcon(StroviaIcon());
}

QIcon StroviaIcon() {
    // One picture per size, rendered from the SVG of the menu entry at build time.
    QIcon icon;
    for (const QFileInfo& size : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Dirs))
        icon.addFile(size.filePath() + QLatin1Char('/') + kAppId + QStringLiteral(".png"));
    return icon;
}

namespace {

// A dialog is at least as wide as its title needs beside the frame's icon and buttons, so that
// the window manager does not cut it ("Wass… or: 22").
void FitTitle(QWidget* w) {
    // The message boxes have a width rule of their own (the title in their font plus 50).
    if (w->inherits("TMessageForm")) return;
    const QString title = w->windowTitle();
    if (title.isEmpty()) return;
    const QFont font = QApplication::font("QMdiSubWindowTitleBar");
    const int need = QFontMetrics(font).horizontalAdvance(title) + 110;
    if (w->width() >= need) return;
    if (w->minimumWidth() == w->maximumWidth())
        w->setFixedWidth(need);
    else
        w->resize(need, w->height());
}

// A button that shows only an icon is announced by a screen reader with the name its tooltip
// gives.
void NameIconButtons(QWidget* window) {
    for (auto* b : window->findChildren<QAbstractButton*>())
        if (b->text().isEmpty() && b->accessibleName().isEmpty() && !b->toolTip().isEmpty())
            b->setAccessibleName(b->toolTip());
}

// Moves a window that would stand partly off the screen of its parent (or its own) onto it,
// frame included. Before the window manager has framed it the first time, the parent's frame
// stands in for its own, so that its title bar does not open above the screen.
void KeepOnScreen(QWidget* w) {
    // A window placed at a point on purpose stays there (the input dialog at its field).
    if (w->property("strovia_placed").toBool()) return;
    QWidget* anchor = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    QScreen* screen = anchor && anchor->screen() ? anchor->screen() : w->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const auto marginsOf = [](const QWidget* x) {
        const QRect f = x->frameGeometry(), g = x->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    QMargins m = marginsOf(w);
    if (m.isNull() && anchor) m = marginsOf(anchor);
    const QRect outer = w->geometry().marginsAdded(m);
    int dx = 0, dy = 0;
    if (outer.right() > area.right()) dx = area.right() - outer.right();
    if (outer.left() + dx < area.left()) dx = area.left() - outer.left();
    if (outer.bottom() > area.bottom()) dy = area.bottom() - outer.bottom();
    if (outer.top() + dy < area.top()) dy = area.top() - outer.top();
    if (dx != 0 || dy != 0) w->move(w->pos() + QPoint(dx, dy));
}

} // namespace

bool TStroviaApplication::notify(QObject* receiver, QEvent* event) {
    // Every window and menu of the program gets its access keys as it is shown.
    if (event->type() == QEvent::Show && receiver->isWidgetType()) {
        auto* w = static_cast<QWidget*>(receiver);
        if (auto* menu = qobject_cast<QMenu*>(w))
            AssignMenuAccessKeys(menu);
        else if (w->isWindow() && (qobject_cast<QDialog*>(w) || qobject_cast<QMainWindow*>(w)))
            AssignAccessKeys(w);
        if (w->isWindow() && qobject_cast<QDialog*>(w)) {
            FitTitle(w);
            // Once the dialog has placed itself (a move now would keep it from centring itself
            // over its parent).
            QTimer::singleShot(0, w, [w] { KeepOnScreen(w); });
        }
        if (w->isWindow()) NameIconButtons(w);
        // Tab moves on from a table or list in a dialog instead of from cell to cell.
        if (w->isWindow() && qobject_cast<QDialog*>(w))
            for (auto* view : w->findChildren<QAbstractItemView*>())
                view->setTabKeyNavigation(false);
    }
    // The last resort: handlers catch their own exceptions at their edge (ErrorDisplay.h).
    bool handled = false;
    ShowingErrors([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
