// What a load saw of a file, so that a save can tell whether another program changed it.
#include "FileStamp.h"

#include "platform/FileStatus.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFile>

namespace {

// Wider than the coarsest time stamps met on data disks (FAT: 2 s).
constexpr int64_t kResolutionNs = 3'000'000'000;

TFileStamp FromStatus(const TFileStatus& st) {
    TFileStamp s;
    s.Exists = st.Exists;
    if (!st.Exists) return s;
    s.Regular = st.Regular;
    s.Device = st.Device;
    s.Inode = st.Inode;
    s.Mode = st.Mode;
    s.Size = st.Size;
    s.ModifiedNs = st.ModifiedNs;
    s.ChangedNs = st.ChangedNs;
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
    return FromStatus(StatusOfDescriptor(fd));
}

TFileStamp StatFileStamp(const QString& path) {
    return FromStatus(StatusOfPath(path));
}

TFileStamp TakeFileStamp(const QString& path) {
    TFileStamp s = StatFileStamp(path);
    if (s.Recent && s.Regular) s.Checksum = FileChecksum(path);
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
