#pragma once
// The data check as a terminal runs it: the files of a data folder that a filter names, out
// as a table or in the JSON form, the reasons of files that could not be read on the error
// side.
#include "check/core/CheckTable.h"
#include "check/core/FolderCheck.h"

#include <QByteArray>

struct TCheckRequest {
    QString DataPath;
    TCheckFilter Filter;
    TCheckLimits Limits;
    bool Json = false;
};

// 0 when every file could be read, whatever was found; 1 when the folder or a file could not
// be read (such a file is listed as such, the others are checked).
// The output is written as it is made: the JSON form file by file as each is checked (the
// findings are not kept), the table once the months' rows are known (the findings are kept as
// numbers and times until then, their texts made row by row).
int RunFolderCheck(const TCheckRequest& request, const TTextSink& out, const TTextSink& err);
int RunFolderCheck(const TCheckRequest& request, QByteArray& out, QByteArray& err);
