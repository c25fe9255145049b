#include "StroviaApplication.h"

#include "controls/ErrorDisplay.h"

#include <QDir>
#include <QIcon>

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
    // The last resort: handlers catch their own exceptions at their edge (ErrorDisplay.h).
    bool handled = false;
    ShowingErrors([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
