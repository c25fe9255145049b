// Watching the month file on display for changes by other programs.
#include "MonthFollower.h"

#include <QFileInfo>

// Merges file system notices into a single Changed signal and emits Tick from a separate repeating
// timer. Notices for the file or its folder restart FSettle through Touched; when it runs out, the
// path is watched anew before Changed goes out.
TMonthFollower::TMonthFollower(QObject* parent) : QObject(parent) {
    FSettle.setSingleShot(true);
    FSettle.setInterval(kSettleMs);
    connect(&FSettle, &QTimer::timeout, this, [this] {
        Follow(FFile); // a replaced file is a new one to watch
        Q_EMIT Changed();
    });
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, [this] { Touched(); });
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { Touched(); });
    FMinute.setInterval(kTickMs);
    connect(&FMinute, &QTimer::timeout, this, [this] { Q_EMIT Tick(); });
    FMinute.start();
}

void TMonthFollower::Touched() {
    // Starting a running timer restarts it: notices at 0, 100 and 200 ms give one Changed at about
    // 450 ms.
    FSettle.start();
}

void TMonthFollower::Follow(const QString& fileName) {
    FFile = fileName;
    const QString folder = QFileInfo(fileName).absolutePath();
    const QStringList old = FWatcher.files() + FWatcher.directories();
    for (const QString& p : old)
        if (p != fileName && p != folder) FWatcher.removePath(p);
    if (QFileInfo(folder).isDir() && !FWatcher.directories().contains(folder))
        FWatcher.addPath(folder);
    // A file that does not exist yet cannot be watched; its folder reports when it appears, and
    // the next Follow adds it.
    if (QFileInfo(fileName).isFile() && !FWatcher.files().contains(fileName))
        FWatcher.addPath(fileName);
}
