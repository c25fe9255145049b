// The data check as a terminal runs it: table or JSON, written as it is made.
#include "CheckRun.h"

#include "check/core/CheckJson.h"

#include <cstring>

namespace {

void WriteErrors(const std::vector<QString>& errors, const TTextSink& err) {
    for (const QString& e : errors) err(e.toUtf8() + '\n');
}

int RunJson(const TCheckRequest& request, const TTextSink& out, const TTextSink& err) {
    std::vector<QString> errors;
    bool any = false;
    // Each file's JSON is made on the thread that checked it.
    const TStatus st = CheckFolderEach(
        request.DataPath, request.Filter, request.Limits,
        [&](size_t, size_t, TFileCheck&& file, QByteArray&& json) {
            out(any ? QByteArrayLiteral(",") : QByteArrayLiteral("{\"files\":["));
            out(json);
            any = true;
            if (!file.Error.isEmpty()) errors.push_back(file.Error);
            return true;
        },
        [](const TFileCheck& file) { return FileCheckJson(file); });
    if (!st) {
        err(st.error().toUtf8() + '\n');
        return 1;
    }
    out(any ? QByteArrayLiteral("]}\n") : QByteArrayLiteral("{\"files\":[]}\n"));
    WriteErrors(errors, err);
    return errors.empty() ? 0 : 1;
}

} // namespace

int RunFolderCheck(const TCheckRequest& request, const TTextSink& out, const TTextSink& err) {
    if (request.Json) return RunJson(request, out, err);
    std::vector<TFileCheck> files;
    std::vector<TFindingWidths> widths;
    const TFormatSettings fs = FormatSettings();
    // Each file's columns are measured on the thread that checked it, while its findings are
    // at hand; the widths come as the bytes of their record.
    const TStatus st = CheckFolderEach(
        request.DataPath, request.Filter, request.Limits,
        [&](size_t, size_t, TFileCheck&& file, QByteArray&& measured) {
            TFindingWidths w;
            if (measured.size() == qsizetype(sizeof w))
                std::memcpy(&w, measured.constData(), sizeof w);
            files.push_back(std::move(file));
            widths.push_back(w);
            return true;
        },
        [&](const TFileCheck& file) {
            TCheckFormatter format(fs);
            const TFindingWidths w = MeasureFindingRows(file, format);
            return QByteArray(reinterpret_cast<const char*>(&w), qsizetype(sizeof w));
        });
    if (!st) {
        err(st.error().toUtf8() + '\n');
        return 1;
    }
    TCheckFormatter format(fs);
    WriteCheckTable(files, format, out, &widths);
    std::vector<QString> errors;
    for (const TFileCheck& f : files)
        if (!f.Error.isEmpty()) errors.push_back(f.Error);
    WriteErrors(errors, err);
    return AllRead(files) ? 0 : 1;
}

int RunFolderCheck(const TCheckRequest& request, QByteArray& out, QByteArray& err) {
    return RunFolderCheck(
        request, [&](const QByteArray& piece) { out += piece; },
        [&](const QByteArray& piece) { err += piece; });
}
