#include "CheckRun.h"

#include "check/core/CheckJson.h"
#include "check/core/CheckTable.h"

int RunFolderCheck(const TCheckRequest& request, QByteArray& out, QByteArray& err) {
    const TResult<std::vector<TFileCheck>> checked =
        CheckFolder(request.DataPath, request.Filter, request.Limits);
    if (!checked) {
        err += checked.error().toUtf8() + '\n';
        return 1;
    }
    const std::vector<TFileCheck>& files = checked.value();
    out += request.Json ? CheckJson(files) : CheckTableText(files).toUtf8();
    for (const TFileCheck& f : files)
        if (!f.Error.isEmpty()) err += f.Error.toUtf8() + '\n';
    return AllRead(files) ? 0 : 1;
}
