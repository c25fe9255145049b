#pragma once
// Writing a file whole: month files, the settings and exports all go this way, so that a full
// disk or a lost device is reported in the same words and an old file is never left half
// written.
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

// Replaces fileName by bytes once they are all written and flushed to the disk. On failure the
// old file stays; the message names the file and the reason (a full disk as "Nicht genügend
// Speicherplatz ...") and says that the old file is unchanged when there was one.
TStatus WriteWholeFile(const QString& fileName, const QByteArray& bytes);
