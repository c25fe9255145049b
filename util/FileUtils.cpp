// Path and folder helpers with the native rules.
#include "FileUtils.h"

#include "platform/FolderTree.h"
#include "platform/PathStyle.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Position of the extension's dot, or -1 when the last segment has none.
int ExtDot(const QString& fileName) {
    // Searching from the end makes the last dot win, and a delimiter met before a dot ends the
    // search: "a/c.tar.gz" yields the dot before "gz", "a.b/c" yields -1. A leading dot counts as
    // well, so ".profile" is all extension.
    for (int i = fileName.size() - 1; i >= 0; --i) {
        if (fileName.at(i) == QLatin1Char('.')) return i;
        if (IsPathDelimiter(fileName.at(i), NativePathStyle())) return -1;
    }
    return -1;
}

// The root ("/", "//", "C:/", "//server/share/") stays as written; below it "." and ".."
// segments go, and a Windows path's delimiters become "/".
QString Canonical(const QString& path) {
    const TPathStyle style = NativePathStyle();
    qsizetype rootLength = PathRootLength(path, style);
    if (style == TPathStyle::Posix && path.startsWith(QLatin1String("//"))) rootLength = 2;
    const bool absolute = rootLength > 0;
    QString rest = path.mid(rootLength);
    if (style == TPathStyle::Windows) rest.replace(QLatin1Char('\\'), PathDelim);
    QStringList out;
    for (const QString& seg : rest.split(PathDelim, Qt::SkipEmptyParts)) {
        if (seg == QLatin1String(".")) continue;
        if (seg == QLatin1String("..")) {
            // A ".." cancels the segment before it, but not another ".." that was kept:
            // "a/../../b" becomes "../b", while "/a/../../b" becomes "/b".
            if (!out.isEmpty() && out.last() != QLatin1String(".."))
                out.removeLast();
            else if (!absolute)
                out << seg; // a relative path may climb above its start; the root may not
            continue;
        }
        out << seg;
    }
    QString s = out.join(PathDelim);
    // A trailing delimiter survives only when a segment is left, because the root already brings
    // its own; without that test "/a/../" would come out as "//".
    if (!path.isEmpty() && IsPathDelimiter(path.back(), style) && !s.isEmpty()) s += PathDelim;
    return path.left(rootLength) + s;
}

// An empty sub returns base exactly as written, without a delimiter added; DeleteTree and Scan
// rely on this to address the base folder itself.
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
    // Recursion extends sub and leaves dir fixed, while count and size are shared by reference
    // through all levels. Folder names are not tested against the mask, so matching files are
    // found below any folder. Skipping links keeps a link to a parent folder from causing endless
    // recursion.
    if (recurse)
        for (const QFileInfo& e : entries)
            if (e.isDir() && !e.isSymLink() && IsNormalName(e.fileName()))
                Scan(dir, SubPath(sub, e.fileName()), match, recurse, count, size);
    for (const QFileInfo& e : entries) {
        // isDir() follows links, so the link test is needed to let a link to a folder through to
        // be counted as an entry.
        if ((e.isDir() && !e.isSymLink()) || !IsNormalName(e.fileName())) continue;
        if (!match.match(e.fileName()).hasMatch()) continue;
        ++count;
        if (!e.isSymLink()) size += e.size();
    }
}

} // namespace

QString AddPathDelim(const QString& path) {
    if (path.isEmpty() || IsPathDelimiter(path.back(), NativePathStyle())) return path;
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
    // One dot is dropped here and one is put back below, so "bak" and ".bak" both turn "a.txt"
    // into "a.bak".
    if (e.startsWith(QLatin1Char('.'))) e.remove(0, 1);
    if (e.isEmpty()) return n;
    if (e.startsWith(QLatin1Char('.'))) return n + e;
    return n + QLatin1Char('.') + e;
}

QString MakeFilename(const QString& folder, const QString& name, const QString& defaultExt) {
    QString ext = defaultExt;
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    QString n = name;
    // The extension is added before the test for an absolute name, so "/x/data" with "csv" becomes
    // "/x/data.csv"; only the folder is left off.
    if (!n.contains(QLatin1Char('.')) && !ext.isEmpty()) n += QLatin1Char('.') + ext;
    if (IsAbsolutePath(n) || folder.isEmpty()) return n;
    return AddPathDelim(folder) + n;
}

bool IsAbsolutePath(const QString& path) {
    return IsAbsolutePathIn(path, NativePathStyle());
}

QString ExpandPath(const QString& folder, const QString& path) {
    if (IsAbsolutePath(path)) return path;
    // "../c" in "/a/b" gives "/a/c". A relative folder gives a relative result, and an empty path
    // gives the folder with a trailing delimiter.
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
    // d starts the last segment, which is always kept whole with its delimiter. The loop moves e
    // left, dropping one more middle folder each time, until the head (e + 1), three dots and the
    // end (l - d) fit. For "/home/user/docs/a.txt" (21 characters) and maxLen 18, d is 15; e = 10
    // needs 20, e = 5 needs 15, giving "/home/.../a.txt".
    const int d = before(l - 1); // a delimiter in the last position does not count
    for (int e = before(d); e >= 0; e = before(e))
        if (l - d + e + 4 <= maxLen) return path.left(e + 1) + QStringLiteral("...") + path.mid(d);
    // Reached when there are too few delimiters or no head fits; for maxLen of 2 or more this form
    // is one character longer than maxLen.
    return tail;
}

bool GetFindData(const QString& fileName, TFindData& data) {
    const QFileInfo fi(fileName);
    // Nothing is written to data in this case. For a folder the record is filled although the
    // result is false, so IsFolder has a meaning only if the entry exists. A link whose target is
    // gone counts as not existing.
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

// Adds to count and size without resetting them, so the caller sets the start values. The masks
// "txt" and ".txt" both become "*.txt"; matching is case-sensitive.
void ScanDirectory(const QString& base, const QString& sub, const QString& mask, bool recurse,
                   int& count, int64_t& size) {
    QString m = mask;
    if (m.startsWith(QLatin1Char('.'))) m.remove(0, 1);
    // "*.*" matches every name on the original platform, also names without a dot.
    const QString pattern =
        m.isEmpty() || m == QLatin1String("*") ? QStringLiteral("*") : QStringLiteral("*.") + m;
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(
        pattern, QRegularExpression::UnanchoredWildcardConversion));
    // Anchoring makes the pattern cover the whole name; otherwise "*.txt" would also accept
    // "a.txt.bak".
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
    // Must come before the isDir() test below, which follows links and would hand the link's
    // target to DeleteFolderTree.
    if (fi.isSymLink()) {
        // The folder asked for is itself a link: only the link goes.
        if (!fi.isDir() || !removeSelf) return;
        // A removed link is counted as a folder, since it stood for one.
        if (QFile::remove(dir))
            ++folders;
        else
            ++errors;
        return;
    }
    // A missing folder or a plain file is left without counting an error, so DeleteDirectory
    // returns true for it.
    if (!fi.isDir()) return;
    DeleteFolderTree(dir, removeSelf, folders, files, errors);
}

bool DeleteDirectory(const QString& folder, bool deleteRoot) {
    int folders = 0, files = 0, errors = 0;
    DeleteTree(folder, QString(), deleteRoot, folders, files, errors);
    return errors == 0;
}
