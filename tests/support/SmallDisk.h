#pragma once
// A file system of a few pages mounted in a temporary folder, to see how writers meet a full
// disk. Mounting needs root; without it the test is skipped with that reason.
#include <QString>
#include <QTemporaryDir>

class TSmallDisk {
public:
    explicit TSmallDisk(int kilobytes = 64);
    ~TSmallDisk();
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    // Empty when the disk is there; otherwise why not (for GTEST_SKIP).
    const QString& Unavailable() const { return FUnavailable; }
    QString Path(const QString& name) const;
    // Fills the free space with a file of its own but `leave` bytes, so that a longer write
    // runs out of space half way (as most do: the first writes still succeed).
    void Fill(int leave = 0);

private:
    QTemporaryDir FDir;
    QString FUnavailable;
    bool FMounted = false;
};
