// Path syntax of POSIX and Windows systems.
#include "PathStyle.h"

namespace {

// Works on the text of a path alone and never asks the file system, so "." and ".." stay as they
// are. PathRootLength measures the root, and the absolute test, the trimming in Normal and the
// root and parent functions build on that length. Normal gives both styles "/" as delimiter, which
// lets the containment test compare plain prefixes.
bool IsDriveLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

TPathStyle NativePathStyle() {
#ifdef _WIN32
    return TPathStyle::Windows;
#else
    return TPathStyle::Posix;
#endif
}

bool IsPathDelimiter(QChar c, TPathStyle style) {
    return c == QLatin1Char('/') || (style == TPathStyle::Windows && c == QLatin1Char('\\'));
}

bool IsNetworkPathIn(const QString& path, TPathStyle style) {
    return path.size() > 2 && IsPathDelimiter(path.at(0), style) &&
           IsPathDelimiter(path.at(1), style) && !IsPathDelimiter(path.at(2), style);
}

qsizetype PathRootLength(const QString& path, TPathStyle style) {
    if (path.isEmpty()) return 0;
    // Further leading slashes are not part of a POSIX root: "//a" gives 1.
    if (style == TPathStyle::Posix) return path.startsWith(QLatin1Char('/')) ? 1 : 0;
    if (path.size() >= 2 && IsDriveLetter(path.at(0)) && path.at(1) == QLatin1Char(':'))
        return path.size() >= 3 && IsPathDelimiter(path.at(2), style) ? 3 : 2;
    // This has to come before the single delimiter test at the end, which would give 1 for a
    // network path too.
    if (IsNetworkPathIn(path, style)) {
        // Through the server's and the share's names and the delimiter after them.
        int names = 0;
        // With "\\srv\share\x" the delimiters at 5 and 11 end the two names, so the root is 12
        // long.
        for (qsizetype i = 2; i < path.size(); ++i)
            if (IsPathDelimiter(path.at(i), style) && ++names == 2) return i + 1;
        return path.size();
    }
    return IsPathDelimiter(path.at(0), style) ? 1 : 0;
}

bool IsAbsolutePathIn(const QString& path, TPathStyle style) {
    const qsizetype root = PathRootLength(path, style);
    if (style == TPathStyle::Posix) return root == 1;
    // "C:" and "\" alone depend on the current folder or drive.
    return root >= 3 || IsNetworkPathIn(path, style);
}

Qt::CaseSensitivity PathCaseIn(TPathStyle style) {
    return style == TPathStyle::Windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

namespace {

// "/" as the only delimiter, no trailing delimiter but after a root ("/", "C:/").
QString Normal(const QString& path, TPathStyle style) {
    QString p = path;
    if (style == TPathStyle::Windows) p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Trimming stops at the root: "/a//" becomes "/a", but "C:/" keeps its slash, without which it
    // would turn into the relative "C:".
    const qsizetype root = PathRootLength(p, style);
    while (p.size() > root && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

} // namespace

bool PathContainsIn(const QString& folder, const QString& path, TPathStyle style) {
    if (folder.isEmpty() || path.isEmpty()) return false;
    const QString f = Normal(folder, style), p = Normal(path, style);
    const Qt::CaseSensitivity cs = PathCaseIn(style);
    if (p.compare(f, cs) == 0) return true;
    return p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'), cs);
}

QString PathRootIn(const QString& path, TPathStyle style) {
    // The length taken from the raw path fits the normal form, since swapping delimiters keeps
    // positions and trimming never cuts into the root.
    QString root = Normal(path, style).left(PathRootLength(path, style));
    // "C:" alone is relative to the drive's current folder, not a root.
    if (!IsAbsolutePathIn(root, style) || root.isEmpty()) return QString();
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    return root;
}

QString PathParentIn(const QString& path, TPathStyle style) {
    const QString p = Normal(path, style);
    const qsizetype root = PathRootLength(p, style);
    if (p.isEmpty() || p.size() <= root) return QString();
    const qsizetype cut = p.lastIndexOf(QLatin1Char('/'));
    if (cut < 0) return QString();
    // A cut inside the root returns the whole root: "C:/a" has its last slash at 2 and a root of
    // 3, giving "C:/" and not "C:".
    return cut < root ? p.left(root) : p.left(cut);
}
