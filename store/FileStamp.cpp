// What a load saw of a file, so that a save can tell whether another program changed it.
#include "FileStamp.h"

#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

namespace {

// Wider than the coarsest time stamps met on data disks (FAT: 2 s).
constexpr int64_t kResolutionNs = 3'000'000'000;

int64_t Ns(const timespec& t) {
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

TFileStamp FromStat(const struct stat& st) {
    TFileStamp s;
    s.Exists = true;
    s.Device = st.st_dev;
    s.Inode = st.st_ino;
    s.Mode = st.st_mode;
    s.Size = st.st_size;
    s.ModifiedNs = Ns(st.st_mtim);
    s.ChangedNs = Ns(st.st_ctim);
    const int64_t now = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    // A later write moves the modification time on unless it falls in the same tick; one that
    // sets it back still moves the change time. A clock behind the file's times (another
    // machine's share) counts as recent too.
    s.Recent = now - s.ModifiedNs < kResolutionNs;
    return s;
}

} // namespace

bool TFileStamp::SameEntry(const TFileStamp& o) const {
    return Exists == o.Exists && Device == o.Device && Inode == o.Inode && Mode == o.Mode &&
           Size == o.Size && ModifiedNs == o.ModifiedNs && ChangedNs == o.ChangedNs;
}

TFileStamp StampOfDescriptor(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    return FromStat(st);
}

TFileStamp StatFileStamp(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) return FromStat(st);
    TFileStamp none;
    none.Exists = ::lstat(name.constData(), &st) == 0;
    return none;
}

TFileStamp TakeFileStamp(const QString& path) {
    TFileStamp s = StatFileStamp(path);
    if (s.Recent && S_ISREG(s.Mode)) s.Checksum = FileChecksum(path);
    return s;
}

QByteArray FileChecksum(const QString& path) {
    QFile f(path);
    if (!OpenRegularFile(f)) return {};
    QCryptographicHash hash(kStampHash);
    if (!hash.addData(&f)) return {};
    return hash.result();
}

bool IsUnchanged(const QString& path, const TFileStamp& stamp) {
    if (!StatFileStamp(path).SameEntry(stamp)) return false;
    // Times that may not have moved on since: only the bytes can tell.
    return stamp.Checksum.isEmpty() || FileChecksum(path) == stamp.Checksum;
}
