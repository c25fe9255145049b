#pragma once
// The check's JSON form: {"files":[{"sensor":1,"month":"2024-03",...,"findings":[...]}]}.
// Times are local, ISO 8601 without a zone; a time that names no date is null.
#include "check/core/FolderCheck.h"

#include <QByteArray>
#include <QString>

// "2024-03-05T10:00:00" (seconds rounded to the millisecond below); empty for a time that
// names no date.
QString IsoLocalTime(TDateTime t);

// One file's object of the "files" list.
QByteArray FileCheckJson(const TFileCheck& file);
// The whole check as one JSON document (UTF-8, one line, ends with a line break).
QByteArray CheckJson(const std::vector<TFileCheck>& files);
