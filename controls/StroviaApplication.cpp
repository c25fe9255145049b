#include "StroviaApplication.h"

#include "controls/AccessKeys.h"
#include "controls/ErrorDisplay.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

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

bool TStroviaApplication::notify(QObject* receiver, QEvent* event) {
    // Every window and menu of the program gets its access keys as it is shown.
    if (event->type() == QEvent::Show && receiver->isWidgetType()) {
        auto* w = static_cast<QWidget*>(receiver);
        if (auto* menu = qobject_cast<QMenu*>(w))
            AssignMenuAccessKeys(menu);
        else if (w->isWindow() && (qobject_cast<QDialog*>(w) || qobject_cast<QMainWindow*>(w)))
            AssignAccessKeys(w);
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
