#pragma once
// Path and folder helpers with the native rules: "/" delimits, a path beginning with "/" is
// absolute, names compare as the file system does.
#include <QDateTime>
#include <QString>
#include <cstdint>

constexpr QChar PathDelim = QLatin1Char('/');

// Path with a trailing "/" (an empty path stays empty).
QString AddPathDelim(const QString& path);
// Extension after the last dot behind the last delimiter, without the dot ("" when none).
QString ExtractExt(const QString& fileName);
QString DeleteExt(const QString& fileName);
// Ext with or without its dot; an empty Ext removes the extension.
QString ReplaceExt(const QString& fileName, const QString& ext);
// Name in Folder, with DefaultExt when Name has no dot; an absolute Name stays as it is.
QString MakeFilename(const QString& folder, const QString& name, const QString& defaultExt);
bool IsAbsolutePath(const QString& path);
// Path resolved against Folder with "." and ".." segments removed; absolute paths unchanged.
QString ExpandPath(const QString& folder, const QString& path);
// A display form of about MaxLen characters, the middle folders replaced by "...".
QString ShortenPath(const QString& path, int maxLen);

// What a file search tells about one entry.
struct TFindData {
    QString Name;
    int64_t Size = 0;
    bool IsFolder = false;
    QDateTime LastWrite;
};
// True when FileName names an existing file (not a folder); the record is filled.
bool GetFindData(const QString& fileName, TFindData& data);
int64_t FindDataSize(const TFindData& data);

// False for "." and "..".
bool IsNormalName(const QString& name);
// Counts the files of Base/Sub matching "*." + Mask (all when Mask is empty), hidden ones
// included, with their sizes. Symbolic links count as files of size 0 and are never entered.
void ScanDirectory(const QString& base, const QString& sub, const QString& mask, bool recurse,
                   int& count, int64_t& size);
int CountFiles(const QString& folder, bool recurse, const QString& mask);
// Deletes the contents of Base/Sub, sub-folders first, and the folder itself when DeleteRoot
// is set or Sub is not empty. A symbolic link is removed as an entry; what it points to is
// never touched. A folder on another file system (a mounted disk, a bind mount) is never
// entered and counts as an error. A folder in which a deletion failed stays, and so do the
// folders above it.
void DeleteTree(const QString& base, const QString& sub, bool deleteRoot, int& folders, int& files,
                int& errors);
// True when nothing failed.
bool DeleteDirectory(const QString& folder, bool deleteRoot);
