/*
 * Deletes directory trees and counts files. DeleteTree recurses with a path relative to Base and
 * adds up its results in the three counters, from which DeleteDirectory derives success.
 */
#include "ShellDeps.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

QString AddPathDelim(const QString& Path) {
    // Empty stays empty, so the names DeleteTree joins at the top level get no leading slash.
    if (Path.isEmpty() || Path.endsWith(QLatin1Char('/'))) return Path;
    return Path + QLatin1Char('/');
}

void DeleteTree(const QString& Base, const QString& Sub, bool DeleteRoot, int& Folders, int& Files,
                int& Errors) {
    const QString dir = Sub.isEmpty() ? Base : AddPathDelim(Base) + Sub;
    const QFileInfo di(dir);
    if (!di.isDir() || di.isSymLink()) return;
    const QDir d(dir);
    bool failed = false;
    for (const QFileInfo& e :
         d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A link to a folder is removed as an entry and not followed, which spares its target.
        if (e.isDir() && !e.isSymLink()) {
            DeleteTree(Base, AddPathDelim(Sub) + e.fileName(), DeleteRoot, Folders, Files, Errors);
        } else if (QFile::remove(e.filePath())) {
            ++Files;
        } else {
            ++Errors;
            failed = true;
        }
    }
    // The folder cannot be empty now, so rmdir is not tried here; the parent's rmdir then fails
    // and counts one more error.
    if (failed) return;
    if (DeleteRoot || !Sub.isEmpty()) {
        if (QDir().rmdir(dir))
            ++Folders;
        else
            ++Errors;
    }
}

bool DeleteDirectory(const QString& Folder, bool DeleteRoot) {
    int f = 0, n = 0, e = 0;
    DeleteTree(Folder, QString(), DeleteRoot, f, n, e);
    return e == 0;
}

int CountFiles(const QString& Folder, bool Recurse, const QString&) {
    int n = 0;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden | QDir::System,
                    Recurse ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}
