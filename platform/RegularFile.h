#pragma once
// Opening a file for reading only when it is a plain file. A FIFO blocks on open and a device
// may never end, so a name that was swapped for one after the user chose it must not be read.
#include <QFile>
#include <QString>

// Opens `file` (its name set) read-only and unbuffered. False with a German reason in `error`
// when it cannot be opened or is a folder, a FIFO or a device; nothing blocks on the way.
bool OpenRegularFile(QFile& file, QString& error);
