#pragma once
// Writing a file whole: month files, the settings and exports all go this way, so that a full
// disk or a lost device is reported in the same words and an old file is never left half
// written.
//
// The new bytes go to a temporary file beside the target, named by one pattern of the
// program's own: "." + the target's name + ".strovia-" + the process id (".EM01-202403.dat.
// strovia-4711"). While it is written the writer holds a lock on it, so that a clean-up in
// another process can tell it from the leftover of a write that was killed.
#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// What a write does with a target that is a symbolic link.
enum TLinkRule {
    lrFollow,  // writes the file it points to, as a shell redirection does
    lrReplace, // puts the new file in the link's place (callers refuse links before)
};

// Replaces fileName by bytes once they are all written and flushed to the disk; the new file
// keeps the old one's permissions. On failure the old file stays; the message names the file
// and the reason (a full disk as "Nicht genügend Speicherplatz ...") and says that the old
// file is unchanged when there was one. Leftovers of the target go first (RemoveLeftovers).
// With leftovers false the clean-up is the caller's (RemoveLeftoversOf, once for many files).
TStatus WriteWholeFile(const QString& fileName, const QByteArray& bytes, TLinkRule links = lrFollow,
                       bool leftovers = true);

// The region (FileLock.h) of a temporary file that its writer holds while it writes: far
// behind any data, so that a system whose byte locks bar reads and writes does not bar the
// writer's own.
constexpr uint64_t TemporaryInUseRegion = uint64_t(1) << 40;

// The temporary file of a write of fileName by this process.
QString TemporaryFileName(const QString& fileName);
// Whether entry (a name in a folder) has the pattern of a temporary file of target's name.
bool IsTemporaryNameOf(const QString& entry, const QString& target);
// Removes the temporary files of fileName's name beside it that writes killed on the way
// left: only names of exactly the pattern, plain files, older than a minute and not locked by
// a writer. Nothing else is touched (".bak", ".backup", other programs' files stay).
void RemoveLeftovers(const QString& fileName);
// The same for the files of folder named in targets, with one listing of the folder.
void RemoveLeftoversOf(const QString& folder, const QStringList& targets);
