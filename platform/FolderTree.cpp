// Deleting a folder tree: through descriptors on POSIX systems, by handles' kinds on Windows.
#include "FolderTree.h"

#ifdef _WIN32
#include <QDir>
#include <windows.h>
#else
#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>
#endif

namespace {

#ifdef _WIN32

std::wstring Wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

void ClearReadOnly(const std::wstring& name, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

// A mounted volume or a junction is a reparse point: it goes as an entry, never entered.
void DeleteIn(const QString& dir, bool removeSelf, int& folders, int& files, int& errors) {
    const std::wstring self = Wide(dir);
    const DWORD selfAttributes = GetFileAttributesW(self.c_str());
    if (selfAttributes == INVALID_FILE_ATTRIBUTES) {
        ++errors;
        return;
    }
    ClearReadOnly(self, selfAttributes);
    bool failed = false;
    WIN32_FIND_DATAW e;
    const std::wstring pattern = self + L"\\*";
    const HANDLE find =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &e, FindExSearchNameMatch, nullptr, 0);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring n = e.cFileName;
            if (n == L"." || n == L"..") continue;
            const std::wstring full = self + L"\\" + n;
            const bool folder = e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
            const bool link = e.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
            if (folder && !link) {
                const int before = errors;
                DeleteIn(QString::fromStdWString(full), true, folders, files, errors);
                failed = failed || errors != before;
                continue;
            }
            ClearReadOnly(full, e.dwFileAttributes);
            const bool gone = folder ? RemoveDirectoryW(full.c_str()) : DeleteFileW(full.c_str());
            if (gone) {
                ++(folder ? folders : files);
            } else {
                ++errors;
                failed = true;
            }
        } while (FindNextFileW(find, &e));
        FindClose(find);
    }
    if (failed || !removeSelf) return;
    if (RemoveDirectoryW(self.c_str()))
        ++folders;
    else
        ++errors;
}

#else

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

#endif

} // namespace

void DeleteFolderTree(const QString& dir, bool removeSelf, int& folders, int& files, int& errors) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(Wide(dir).c_str());
    // A junction or a mounted volume given as the tree itself: only the entry goes.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (!removeSelf) return;
        if (RemoveDirectoryW(Wide(dir).c_str()))
            ++folders;
        else
            ++errors;
        return;
    }
    DeleteIn(dir, removeSelf, folders, files, errors);
#else
    const QByteArray name = QFile::encodeName(dir);
    DeleteAt(AT_FDCWD, name.constData(), removeSelf, std::nullopt, folders, files, errors);
#endif
}
