#pragma once
// Advisory locks between the processes (and threads) that write one data folder: the window,
// the command-line tool, a recorder. The system holds them, so a lock of a process that died
// is gone with it; nothing is written into the locked file.
//
// A lock covers one byte (a "region") of a file, at an offset the caller derives from what it
// protects, so that one lock file serves a whole folder and writers of different month files
// do not wait for each other. Regions may lie beyond the file's end; the file stays empty.
//
// The system-specific part lives in one file per system (FileLockPosix.cpp, FileLockWin.cpp).
#include <QString>
#include <cstdint>
#include <functional>

enum TLockState {
    lsHeld,        // this object holds the region
    lsBusy,        // another holder kept it for the whole wait
    lsUnavailable, // the file cannot be opened, or its file system has no locks
};

class TFileLock {
public:
    TFileLock() = default;
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    TFileLock(TFileLock&& other) noexcept;
    TFileLock& operator=(TFileLock&& other) noexcept;
    ~TFileLock() { Release(); }

    TLockState State() const { return FState; }
    bool Held() const { return FState == lsHeld; }
    void Release();

private:
    friend TFileLock LockRegion(const QString&, uint64_t, int, const std::function<void()>&);
    intptr_t FHandle = -1;
    uint64_t FOffset = 0; // of the region held (Windows unlocks it by name)
    TLockState FState = lsUnavailable;
};

// Locks region `offset` of file (made, empty, when missing; never through a symbolic link),
// waiting up to waitMs milliseconds for another holder (0: one try). `waiting` is called once
// when the region is not free at the first try.
TFileLock LockRegion(const QString& file, uint64_t offset, int waitMs,
                     const std::function<void()>& waiting = {});

// Whether another holder has region `offset` of an existing file. A file that cannot be
// opened counts as held: what cannot be judged is left alone.
bool RegionHeldElsewhere(const QString& file, uint64_t offset);
