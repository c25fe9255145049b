#pragma once
// An XLSX file read back by a reader that shares no code with the writer: Python's zipfile and
// the sheets' XML, run as a child process.
#include <QJsonObject>
#include <QString>

namespace testutil {

// {"title":…, "subject":…, "sheets":[{"name":…, "frozen_rows":1, "filter":"A1:E9",
//  "cells":{"A1":{"type":"s"|"n", "value":"…"|1.5, "format":"dd.mm.yyyy hh:mm"}}}]};
// an empty object (and a test failure) when the file cannot be read.
QJsonObject ReadXlsx(const QString& path);

} // namespace testutil
