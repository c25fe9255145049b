#pragma once
// What the file system tells about one entry: its identity, kind, size and times, in one form
// for every system (POSIX stat, or the Windows volume serial and file index).
#include <QString>
#include <cstdint>

struct TFileStatus {
    bool Exists = false;  // anything under the name: a file, a folder, a FIFO, a dangling link
    bool Regular = false; // a plain file
    uint64_t Device = 0, Inode = 0; // Windows: the volume's serial number and the file index
    uint32_t Mode = 0;              // kind and permissions (Windows: the attributes)
    int64_t Size = 0;
    int64_t ModifiedNs = 0, ChangedNs = 0; // nanoseconds since the epoch
};

// The status of the open file descriptor fd (as QFileDevice::handle() gives it).
TFileStatus StatusOfDescriptor(int fd);
// The status of what path names, links followed; when that fails, Exists tells whether there
// is an entry at all (a dangling link).
TFileStatus StatusOfPath(const QString& path);
