// The status of a file: POSIX stat, or the Windows file information of an open handle.
#include "FileStatus.h"

#include <QFile>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

#ifdef _WIN32

// FILETIME counts 100 ns steps since 1601.
int64_t Ns(const LARGE_INTEGER& t) {
    constexpr int64_t kEpochDiff = 116444736000000000LL;
    // Subtracting before scaling makes a time equal to kEpochDiff 0; 10,000,000 steps later gives
    // 1,000,000,000 ns, one second.
    return (t.QuadPart - kEpochDiff) * 100;
}

int64_t Ns(const FILETIME& t) {
    LARGE_INTEGER l;
    l.LowPart = t.dwLowDateTime;
    l.HighPart = LONG(t.dwHighDateTime);
    return Ns(l);
}

// Borrows h and leaves closing it to the caller. An invalid handle or a failed query gives the
// default status, whose false Exists sends StatusOfPath to its fallback.
TFileStatus FromHandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info)) return {};
    TFileStatus s;
    s.Exists = true;
    // The attributes alone don't rule out a pipe or a console, so the handle's type must be disk
    // as well.
    s.Regular =
        GetFileType(h) == FILE_TYPE_DISK && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    s.Device = info.dwVolumeSerialNumber;
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined; high 1 and low 2
    // give 4294967298.
    s.Inode = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    s.Mode = info.dwFileAttributes;
    s.Size = int64_t((uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    s.ModifiedNs = Ns(info.ftLastWriteTime);
    // The change time moves on attribute changes too, as the POSIX ctime does.
    FILE_BASIC_INFO basic;
    s.ChangedNs = GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)
                      ? Ns(basic.ChangeTime)
                      : s.ModifiedNs;
    return s;
}

#else

int64_t Ns(const timespec& t) {
    // Widened first, so that a 32-bit time_t cannot overflow: 1 s and 500,000,000 ns give
    // 1,500,000,000.
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

TFileStatus FromStat(const struct stat& st) {
    TFileStatus s;
    s.Exists = true;
    s.Regular = S_ISREG(st.st_mode);
    s.Device = st.st_dev;
    s.Inode = st.st_ino;
    s.Mode = st.st_mode;
    s.Size = st.st_size;
    s.ModifiedNs = Ns(st.st_mtim);
    s.ChangedNs = Ns(st.st_ctim);
    return s;
}

#endif

} // namespace

#ifdef _WIN32

TFileStatus StatusOfDescriptor(int fd) {
    // The handle still belongs to fd, so it is not closed here.
    return FromHandle(HANDLE(_get_osfhandle(fd)));
}

TFileStatus StatusOfPath(const QString& path) {
    const std::wstring name = path.toStdWString();
    // Backup semantics open folders too; sharing everything disturbs no other program.
    const HANDLE h = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        const TFileStatus s = FromHandle(h);
        CloseHandle(h);
        if (s.Exists) return s;
    }
    TFileStatus none;
    // The attributes are those of a link itself, so a dangling one still counts as existing;
    // Regular stays false and the size 0.
    none.Exists = GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
    return none;
}

#else

TFileStatus StatusOfDescriptor(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    return FromStat(st);
}

TFileStatus StatusOfPath(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) return FromStat(st);
    TFileStatus none;
    // lstat does not follow the link, so it succeeds where stat failed on a missing target. Only
    // its result is used, not what it puts in st.
    none.Exists = ::lstat(name.constData(), &st) == 0;
    return none;
}

#endif
