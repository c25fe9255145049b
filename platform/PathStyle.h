#pragma once
// The syntax of paths on the two families of systems: POSIX ("/" delimits, "/" is the root)
// and Windows ("\" and "/" delimit; roots "C:\", "\\server\share\"). Pure text rules, so that
// both can be tested anywhere; the native one is what the program uses.
#include <QString>
#include <Qt>

enum class TPathStyle { Posix, Windows };

TPathStyle NativePathStyle();

bool IsPathDelimiter(QChar c, TPathStyle style);
// The length of the path's root: "/" (1); "C:\" or "C:/" (3), "C:" (2, relative to the drive's
// current folder), "\\server\share" with its delimiter, or "\" (1, the current drive's root);
// 0 for a relative path.
qsizetype PathRootLength(const QString& path, TPathStyle style);
// A path that names the same place from any current folder: "/x"; "C:\x", "\\server\share\x".
bool IsAbsolutePathIn(const QString& path, TPathStyle style);
// A network path: "//server/share" or "\\server\share".
bool IsNetworkPathIn(const QString& path, TPathStyle style);
// Whether paths that differ only in case name different files: POSIX yes, Windows no.
Qt::CaseSensitivity PathCaseIn(TPathStyle style);
// True when path is folder itself or lies below it, whatever delimiters and trailing delimiters
// they are written with ("C:\" holds "c:/Daten" on Windows; "/a" holds "/a/b" but not "/ab").
bool PathContainsIn(const QString& folder, const QString& path, TPathStyle style);
// The root of path with "/" delimiters ("/", "C:/", "//server/share/"), "" for a relative path.
QString PathRootIn(const QString& path, TPathStyle style);
// The folder above path ("/a" for "/a/b", "C:/" for "C:/a"), "" for a root or a single name.
QString PathParentIn(const QString& path, TPathStyle style);
