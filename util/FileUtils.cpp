// Path and folder helpers with the native rules.
#include "FileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Position of the extension's dot, or -1 when the last segment has none.
int ExtDot(const QString& fileName) {
    for (int i = fileName.size() - 1; i >= 0; --i) {
        if (fileName.at(i) == QLatin1Char('.')) return i;
        if (fileName.at(i) == PathDelim) return -1;
    }
    return -1;
}

QString Canonical(const QString& path) {
    const bool absolute = path.startsWith(PathDelim);
    const bool network = path.startsWith(QLatin1String("//"));
    QStringList out;
    for (const QString& seg : path.split(PathDelim, Qt::SkipEmptyParts)) {
        if (seg == QLatin1String(".")) continue;
        if (seg == QLatin1String("..")) {
            if (!out.isEmpty() && out.last() != QLatin1String(".."))
                out.removeLast();
            else if (!absolute)
                out << seg; // a relative path may climb above its start; the root may not
            continue;
        }
        out << seg;
    }
    QString s = out.join(PathDelim);
    if (path.endsWith(PathDelim) && !s.isEmpty()) s += PathDelim;
    if (network) return QStringLiteral("//") + s;
    return absolute ? PathDelim + s : s;
}

QString Join(const QString& base, const QString& sub) {
    return sub.isEmpty() ? base : AddPathDelim(base) + sub;
}

QString SubPath(const QString& sub, const QString& name) {
    return sub.isEmpty() ? name : AddPathDelim(sub) + name;
}

void Scan(const QString& dir, const QString& sub, const QRegularExpression& match, bool recurse,
          int& count, int64_t& size) {
    const QString path = AddPathDelim(Join(dir, sub));
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (recurse)
        for (const QFileInfo& e : entries)
            if (e.isDir() && !e.isSymLink() && IsNormalName(e.fileName()))
                Scan(dir, SubPath(sub, e.fileName()), match, recurse, count, size);
    for (const QFileInfo& e : entries) {
        if ((e.isDir() && !e.isSymLink()) || !IsNormalName(e.fileName())) continue;
        if (!match.match(e.fileName()).hasMatch()) continue;
        ++count;
        if (!e.isSymLink()) size += e.size();
    }
}

// True when the folder `name` in `parent` is the root of a mount (a disk, a bind mount) or lies
// on another file system than dev.
bool IsOtherFileSystem(int parent, const char* name, dev_t dev) {
    struct statx sx;
    if (statx(parent, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) != 0) return false;
    if ((sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
        (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return true;
    return makedev(sx.stx_dev_major, sx.stx_dev_minor) != dev;
}

// Deletes the entries of the open folder `fd` (its name `name` in `parent`); the folder is
// reached through descriptors opened without following links, so a link swapped in while
// the tree is deleted cannot lead out of it. A folder of another file system (a mounted disk)
// is never entered: it counts as an error and stays, as do the folders above it.
void DeleteAt(int parent, const char* name, bool removeSelf, std::optional<dev_t> dev, int& folders,
              int& files, int& errors) {
    if (dev && IsOtherFileSystem(parent, name, *dev)) {
        ++errors;
        return;
    }
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ++errors;
        return;
    }
    struct stat st;
    // A folder without write permission of its owner: give it back, as the original resets
    // the read-only attribute before deleting.
    if (fstat(fd, &st) != 0) {
        close(fd);
        ++errors;
        return;
    }
    if (!(st.st_mode & S_IWUSR)) fchmod(fd, st.st_mode | S_IRWXU);
    // The tree's own file system is the one of the folder asked for.
    if (!dev) dev = st.st_dev;
    DIR* d = fdopendir(fd);
    if (!d) {
        close(fd);
        ++errors;
        return;
    }
    std::vector<std::string> subdirs, others;
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        if (fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            subdirs.push_back(n);
        else
            others.push_back(n);
    }
    for (const std::string& n : subdirs) DeleteAt(fd, n.c_str(), true, dev, folders, files, errors);
    bool failed = false;
    for (const std::string& n : others) {
        if (unlinkat(fd, n.c_str(), 0) == 0) {
            ++files;
        } else {
            ++errors;
            failed = true;
        }
    }
    closedir(d);
    if (failed || !removeSelf) return;
    if (unlinkat(parent, name, AT_REMOVEDIR) == 0)
        ++folders;
    else
        ++errors;
}

} // namespace

QString AddPathDelim(const QString& path) {
    if (path.isEmpty() || path.endsWith(PathDelim)) return path;
    return path + PathDelim;
}

QString ExtractExt(const QString& fileName) {
    const int dot = ExtDot(fileName);
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

QString DeleteExt(const QString& fileName) {
    const int dot = ExtDot(fileName);
    return dot < 0 ? fileName : fileName.left(dot);
}

QString ReplaceExt(const QString& fileName, const QString& ext) {
    const QString n = DeleteExt(fileName);
    QString e = ext;
    if (e.startsWith(QLatin1Char('.'))) e.remove(0, 1);
    if (e.isEmpty()) return n;
    if (e.startsWith(QLatin1Char('.'))) return n + e;
    return n + QLatin1Char('.') + e;
}

QString MakeFilename(const QString& folder, const QString& name, const QString& defaultExt) {
    QString ext = defaultExt;
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    QString n = name;
    if (!n.contains(QLatin1Char('.')) && !ext.isEmpty()) n += QLatin1Char('.') + ext;
    if (IsAbsolutePath(n) || folder.isEmpty()) return n;
    return AddPathDelim(folder) + n;
}

bool IsAbsolutePath(const QString& path) {
    return path.startsWith(PathDelim);
}

QString ExpandPath(const QString& folder, const QString& path) {
    if (IsAbsolutePath(path)) return path;
    return Canonical(AddPathDelim(folder) + path);
}

QString ShortenPath(const QString& path, int maxLen) {
    const int l = path.size();
    if (l < maxLen) return path;
    const QString tail = QStringLiteral("...") + path.right(std::max(maxLen - 2, 0));
    // Qt's lastIndexOf counts a negative start from the end: search only from real positions.
    auto before = [&](int pos) {
        return pos <= 0 ? -1 : int(path.lastIndexOf(PathDelim, pos - 1));
    };
    const int d = before(l - 1); // a delimiter in the last position does not count
    for (int e = before(d); e >= 0; e = before(e))
        if (l - d + e + 4 <= maxLen) return path.left(e + 1) + QStringLiteral("...") + path.mid(d);
    return tail;
}

bool GetFindData(const QString& fileName, TFindData& data) {
    const QFileInfo fi(fileName);
    if (!fi.exists()) return false;
    data.Name = fi.fileName();
    data.IsFolder = fi.isDir();
    data.Size = data.IsFolder ? 0 : fi.size();
    data.LastWrite = fi.lastModified();
    return !data.IsFolder;
}

int64_t FindDataSize(const TFindData& data) {
    return data.Size;
}

bool IsNormalName(const QString& name) {
    return name != QLatin1String(".") && name != QLatin1String("..");
}

void ScanDirectory(const QString& base, const QString& sub, const QString& mask, bool recurse,
                   int& count, int64_t& size) {
    QString m = mask;
    if (m.startsWith(QLatin1Char('.'))) m.remove(0, 1);
    // "*.*" matches every name on the original platform, also names without a dot.
    const QString pattern =
        m.isEmpty() || m == QLatin1String("*") ? QStringLiteral("*") : QStringLiteral("*.") + m;
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(
        pattern, QRegularExpression::UnanchoredWildcardConversion));
    Scan(base, sub, QRegularExpression(QRegularExpression::anchoredPattern(match.pattern())),
         recurse, count, size);
}

int CountFiles(const QString& folder, bool recurse, const QString& mask) {
    int count = 0;
    int64_t size = 0;
    ScanDirectory(folder, QString(), mask, recurse, count, size);
    return count;
}

void DeleteTree(const QString& base, const QString& sub, bool deleteRoot, int& folders, int& files,
                int& errors) {
    // Without trailing delimiters: "link/" would stand for the folder the link points to.
    QString dir = Join(base, sub);
    while (dir.size() > 1 && dir.endsWith(PathDelim)) dir.chop(1);
    const QFileInfo fi(dir);
    const bool removeSelf = deleteRoot || !sub.isEmpty();
    if (fi.isSymLink()) {
        // The folder asked for is itself a link: only the link goes.
        if (!fi.isDir() || !removeSelf) return;
        if (QFile::remove(dir))
            ++folders;
        else
            ++errors;
        return;
    }
    if (!fi.isDir()) return;
    const QByteArray name = QFile::encodeName(dir);
    DeleteAt(AT_FDCWD, name.constData(), removeSelf, std::nullopt, folders, files, errors);
}

bool DeleteDirectory(const QString& folder, bool deleteRoot) {
    int folders = 0, files = 0, errors = 0;
    DeleteTree(folder, QString(), deleteRoot, folders, files, errors);
    return errors == 0;
}
