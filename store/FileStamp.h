#pragma once
// What a load saw of a file, so that a later save can tell whether another program (a second
// copy of this one, the command-line tool, any writer) changed it in between. The save
// compares under the writers' lock (MonthSave.cpp), so that no other writer comes between the
// check and the write.
//
// The file system's identity, size and times tell changes apart, except for a change made
// within the time resolution of the file system after the one the load saw (it may carry the
// same times). A stamp taken that soon after a change therefore also keeps a checksum of the
// bytes, and the save compares the bytes as well.
#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <cstdint>

struct TFileStamp {
    bool Exists = false;  // anything under the name: a file, a folder, a FIFO, a dangling link
    bool Regular = false; // a plain file (the kind is in Mode too)
    uint64_t Device = 0, Inode = 0;
    uint32_t Mode = 0; // kind and permissions
    int64_t Size = 0;
    int64_t ModifiedNs = 0, ChangedNs = 0; // nanoseconds since the epoch
    bool Recent = false;                   // modified just before the stamp: the bytes count too
    QByteArray Checksum;                   // of the whole file, when Recent

    bool SameEntry(const TFileStamp& other) const; // all but the checksum
};

// The algorithm of Checksum; a reader that stamps while it reads feeds the same one.
constexpr QCryptographicHash::Algorithm kStampHash = QCryptographicHash::Blake2b_160;

// The stamp of the open file fd (Checksum left to the caller that reads it).
TFileStamp StampOfDescriptor(int fd);
// The stamp of whatever is at path now, without the checksum.
TFileStamp StatFileStamp(const QString& path);
// The same, reading the bytes for the checksum when the stamp is Recent.
TFileStamp TakeFileStamp(const QString& path);
// The checksum of the file's bytes; empty when it cannot be read.
QByteArray FileChecksum(const QString& path);
// True when path still holds the file the stamp was taken of (or still nothing).
bool IsUnchanged(const QString& path, const TFileStamp& stamp);
