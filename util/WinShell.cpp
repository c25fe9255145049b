// Shell services in their native forms: special folders, links, deleting into the trash.
#include "WinShell.h"

#include "platform/SpecialFolders.h"
#include "util/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A trailing "/" would make a link to a folder stand for the folder it points to.
QString WithoutTrailingDelim(QString path) {
    while (path.size() > 1 && path.endsWith(PathDelim)) path.chop(1);
    // The loop stops at one character, so the root "/" stays whole.
    return path;
}

// QFileInfo::exists follows links and is false for one whose target is gone. The second test lets
// such a link still be deleted or moved, and makes it count as an occupied target.
bool Exists(const QString& path) {
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

bool CopyTree(const QString& from, const QString& to) {
    const QFileInfo fi(from);
    // Tested before isDir, which follows links: a link is made anew instead of copying the tree
    // behind it. symLinkTarget is absolute, so a relative link becomes an absolute one.
    if (fi.isSymLink()) return QFile::link(fi.symLinkTarget(), to);
    if (!fi.isDir()) return QFile::copy(from, to);
    if (!QDir().mkdir(to)) return false;
    // A move deletes its source after this copy, so hidden and system entries must be listed or
    // they would be lost. "." and ".." must stay out, or the recursion would not end.
    const QStringList names =
        QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& n : names)
        if (!CopyTree(AddPathDelim(from) + n, AddPathDelim(to) + n)) return false;
    return true;
}

int DeleteOne(const QString& path, bool recycle) {
    if (!Exists(path)) return SHELL_NOT_FOUND;
    if (recycle) return MoveToTrash(path) ? 0 : SHELL_FAILED;
    const QFileInfo fi(path);
    // A link to a folder counts as a directory for isDir; the second test sends it to
    // QFile::remove, which takes the link and leaves the folder's contents alone.
    if (fi.isDir() && !fi.isSymLink()) return DeleteDirectory(path, true) ? 0 : SHELL_FAILED;
    return QFile::remove(path) ? 0 : SHELL_FAILED;
}

} // namespace

QString GetSpecialFolder(int csidl) {
    return SpecialFolderPath(csidl);
}

bool ReadShellLink(const QString& fileName, QString& target, QString& arguments,
                   QString& workingDir, QString& description, bool& runAsAdmin) {
    const QFileInfo fi(WithoutTrailingDelim(fileName));
    // The output parameters keep their old values when this returns false.
    if (!fi.isSymLink()) return false;
    target = fi.symLinkTarget();
    arguments.clear();
    workingDir.clear();
    description.clear();
    runAsAdmin = false;
    return !target.isEmpty();
}

bool MoveToTrash(const QString& path) {
    // Without the data folder Qt puts the file into the current folder instead.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data)) return false;
    QString where;
    if (!QFile::moveToTrash(path, &where)) return false;
    if (IsTrashLocation(where)) return true;
    if (!where.isEmpty()) {
        // Landed elsewhere: put it back, and its trash record beside it goes too.
        QFile::rename(where, path);
        // The record is found by the name the file got on landing, which can differ from its name
        // in path: ".../files/a.txt" leads to ".../info/a.txt.trashinfo".
        const QFileInfo landed(where);
        QFile::remove(
            landed.dir().filePath(QStringLiteral("../info/%1.trashinfo").arg(landed.fileName())));
    }
    return false;
}

int ShellFileOperation(QObject* wnd, const QString& source, const QString& dest, unsigned flags,
                       int operation) {
    Q_UNUSED(wnd);
    const QString from = WithoutTrailingDelim(source);
    // Handled before dest is looked at, so a deletion may pass an empty one.
    if (operation == FO_DELETE) return DeleteOne(from, flags & FOF_ALLOWUNDO);
    if (!Exists(from)) return SHELL_NOT_FOUND;
    const QString to = WithoutTrailingDelim(dest);
    if (Exists(to)) return SHELL_FAILED; // never overwrite without asking
    if (operation == FO_COPY) return CopyTree(from, to) ? 0 : SHELL_FAILED;
    // Reached by any operation code other than FO_DELETE and FO_COPY.
    if (QFile::rename(from, to)) return 0;
    // Across file systems: copy, then delete the source only when the copy is complete.
    if (!CopyTree(from, to)) return SHELL_FAILED;
    // Deleted outright, not into the trash, since a full copy now exists at the target. If this
    // fails, the move reports the failure and the copy stays.
    return DeleteOne(from, false);
}

int ShellDeleteItem(QObject* wnd, const QString& path, bool recycle, bool silent) {
    unsigned flags = FOF_NOCONFIRMATION | FOF_NO_CONNECTED_ELEMENTS;
    if (recycle) flags |= FOF_ALLOWUNDO;
    if (silent) flags |= FOF_NOERRORUI;
    // ShellFileOperation takes the added delimiter off again, so for a link to a folder the link
    // itself is deleted.
    return ShellFileOperation(wnd, AddPathDelim(path), QString(), flags, FO_DELETE);
}

int ShellFileOp(QObject* wnd, const QString& source, const QString& dest, unsigned flags,
                int operation, const QString& title) {
    if (!title.isEmpty()) flags |= FOF_SIMPLEPROGRESS;
    // Skipping empty parts absorbs closing zero characters: "a", zero, "b", zero, zero gives two
    // sources.
    const QStringList sources = source.split(QChar(0), Qt::SkipEmptyParts);
    const QStringList dests = dest.split(QChar(0), Qt::SkipEmptyParts);
    if (sources.isEmpty()) return SHELL_NOT_FOUND;
    int result = 0;
    for (int i = 0; i < sources.size(); ++i) {
        QString to;
        // For a deletion the target stays empty. With a single folder "/b", the source "/a/x.txt"
        // goes to "/b/x.txt"; a trailing delimiter is cut from the source first, because fileName
        // would be empty with it.
        if (operation != FO_DELETE && !dests.isEmpty()) {
            // One target per source, or one folder for all of them.
            to = (flags & FOF_MULTIDESTFILES) && i < dests.size()
                     ? dests.at(i)
                     : AddPathDelim(dests.first()) +
                           QFileInfo(WithoutTrailingDelim(sources.at(i))).fileName();
        }
        const int r = ShellFileOperation(wnd, sources.at(i), to, flags, operation);
        // A failure doesn't stop the remaining sources; the caller gets the last result that
        // wasn't 0.
        if (r != 0) result = r;
    }
    return result;
}

// Here path may be a list separated by zero characters, unlike in ShellDeleteItem. Of the flags
// set, only FOF_ALLOWUNDO affects a deletion.
int ShellDeleteFiles(QObject* wnd, const QString& path, const QString& title, bool recycle,
                     bool silent) {
    unsigned flags = FOF_MULTIDESTFILES | FOF_NOCONFIRMATION | FOF_NO_CONNECTED_ELEMENTS;
    if (recycle) flags |= FOF_ALLOWUNDO;
    if (silent) flags |= FOF_NOERRORUI;
    return ShellFileOp(wnd, path, QString(), flags, FO_DELETE, title);
}
