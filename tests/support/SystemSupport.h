#pragma once
// What some tests need of the operating system beyond the program's own platform layer: FIFOs,
// pseudo terminals, a lock held by another process, limits and flags that stop a write or a
// deletion. Each helper has one form per system; where a system has no such thing, the helper
// says why (for GTEST_SKIP) and the test runs on the other system.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace testutil {

// A FIFO at path that nobody writes to; "" when made, otherwise why not.
QString MakeFifo(const QString& path);

// An entry at path that the program cannot read: a FIFO without writer on Linux, a file this
// process holds open without sharing on Windows (until the object goes).
class TUnreadableFile {
public:
    explicit TUnreadableFile(const QString& path);
    ~TUnreadableFile();
    TUnreadableFile(const TUnreadableFile&) = delete;
    TUnreadableFile& operator=(const TUnreadableFile&) = delete;
    const QString& Unavailable() const { return FUnavailable; }

private:
    QString FUnavailable;
    intptr_t FHandle = -1;
};

// Sets the modification (and access) time of path, not of what a link at path points to, to
// `seconds` ago; "" when done, otherwise why not.
QString SetAge(const QString& path, int seconds);

// Whether taking permissions away from a file or folder stops this process from reading or
// writing it: not for root, and not on Windows (where they are only the read-only attribute).
bool PermissionsApply();

// Makes a file that even its owner cannot delete (the immutable flag on Linux, the read-only
// attribute on Windows), or allows it again; "" when done, otherwise why not.
QString SetUndeletable(const QString& path, bool on);

// Mounts a throw-away file system (or, with bind, the folder from) at target; "" when mounted,
// otherwise why not. UnmountAt detaches it again.
QString MountAt(const QString& from, const QString& target, bool bind);
void UnmountAt(const QString& target);

// Files written by this process may grow to `bytes` only while the object lives (the write
// past it fails as on a full disk).
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(int64_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    const QString& Unavailable() const { return FUnavailable; }

private:
    QString FUnavailable;
    uint64_t FSaved = 0;
    bool FSet = false;
    void (*FHandler)(int) = nullptr;
};

// A pseudo terminal in raw mode: the test writes the device's side, the program opens
// DeviceName() as its serial port.
class TPseudoTerminal {
public:
    TPseudoTerminal();
    ~TPseudoTerminal();
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;
    const QString& Unavailable() const { return FUnavailable; }
    const QString& DeviceName() const { return FName; }
    bool Write(const QByteArray& bytes);
    // What the program sent so far (without waiting).
    QByteArray Read();
    // Bytes written that the program has not read yet.
    int Pending() const;

private:
    QString FUnavailable, FName;
    int FMaster = -1, FSlave = -1;
};

// Another process that holds the lock of one byte at offset of file, as a writer of the
// program's own would, until it is killed.
class TLockHolder {
public:
    TLockHolder(const QString& file, uint64_t offset);
    ~TLockHolder();
    TLockHolder(const TLockHolder&) = delete;
    TLockHolder& operator=(const TLockHolder&) = delete;
    // Whether the other process took the lock.
    bool Held() const { return FHeld; }
    // Ends the other process at once, as a crash would; the system drops its lock.
    void Kill();

private:
    bool FHeld = false;
    intptr_t FProcess = -1;
    int FPipe[2] = {-1, -1};
};

// The roles a test executable plays when a test starts it as a helper process; returns the
// exit code when it was started as one, otherwise -1 (the tests run).
int RunHelperRole();

} // namespace testutil
