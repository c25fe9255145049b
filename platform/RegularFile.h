#pragma once
// Opening a file for reading only when it is a plain file. A FIFO blocks on open and a device
// may never end, so a name that was swapped for one after the user chose it must not be read.
#include "platform/Result.h"

#include <QFile>
#include <QString>

// Opens `file` (its name set) read-only and unbuffered. Fails with a German reason when it
// cannot be opened or is a folder, a FIFO or a device; nothing blocks on the way.
TStatus OpenRegularFile(QFile& file);

// A file the user named must be a plain file: "Datei nicht gefunden: " + path when nothing is
// there, "Keine gewöhnliche Datei: " + path for a folder, a FIFO or a device.
TStatus ExpectRegularFile(const QString& path);
