// The Windows form of the writers' locks: LockFileEx on one byte of the lock file.
//
// Windows locks belong to the handle, so two threads of one bulk import exclude each other as
// two processes do; the system drops them when the handle closes or the process ends. They
// are mandatory for reads and writes of the locked bytes, which nobody reads: the regions lie
// beyond the end of the empty lock file.
#include "FileLock.h"

#include <QThread>

#include <chrono>
#include <windows.h>

namespace {

constexpr int kPollMs = 5;

HANDLE Open(const QString& file, DWORD disposition) {
    const std::wstring name = file.toStdWString();
    // Never through a symbolic link: the link itself would be opened, and it is no lock file.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return INVALID_HANDLE_VALUE;
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

OVERLAPPED At(uint64_t offset) {
    OVERLAPPED o{};
    o.Offset = DWORD(offset);
    o.OffsetHigh = DWORD(offset >> 32);
    return o;
}

bool TryLock(HANDLE h, uint64_t offset) {
    OVERLAPPED o = At(offset);
    return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o);
}

void Unlock(HANDLE h, uint64_t offset) {
    OVERLAPPED o = At(offset);
    UnlockFileEx(h, 0, 1, 0, &o);
}

bool Busy(DWORD error) {
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING;
}

} // namespace

TFileLock::TFileLock(TFileLock&& other) noexcept
    : FHandle(other.FHandle), FOffset(other.FOffset), FState(other.FState) {
    other.FHandle = -1;
    other.FState = lsUnavailable;
}

TFileLock& TFileLock::operator=(TFileLock&& other) noexcept {
    if (this != &other) {
        Release();
        FHandle = other.FHandle;
        FOffset = other.FOffset;
        FState = other.FState;
        other.FHandle = -1;
        other.FState = lsUnavailable;
    }
    return *this;
}

void TFileLock::Release() {
    if (FHandle != -1) {
        // Unlocked at once: a close drops the lock only when the system gets to it.
        if (FState == lsHeld) Unlock(HANDLE(FHandle), FOffset);
        CloseHandle(HANDLE(FHandle));
    }
    FHandle = -1;
    FState = lsUnavailable;
}

TFileLock LockRegion(const QString& file, uint64_t offset, int waitMs,
                     const std::function<void()>& waiting) {
    TFileLock lock;
    const HANDLE h = Open(file, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE) return lock;
    lock.FHandle = intptr_t(h);
    lock.FOffset = offset;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool told = false;
    for (;;) {
        if (TryLock(h, offset)) {
            lock.FState = lsHeld;
            return lock;
        }
        if (!Busy(GetLastError())) { // a file system without locks
            lock.Release();
            return lock;
        }
        if (std::chrono::steady_clock::now() >= until) {
            lock.Release();
            lock.FState = lsBusy;
            return lock;
        }
        if (!told && waiting) waiting();
        told = true;
        QThread::msleep(kPollMs);
    }
}

bool RegionHeldElsewhere(const QString& file, uint64_t offset) {
    const HANDLE h = Open(file, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) return true;
    const bool free = TryLock(h, offset);
    const bool held = !free && Busy(GetLastError());
    if (free) Unlock(h, offset);
    CloseHandle(h);
    return held;
}
