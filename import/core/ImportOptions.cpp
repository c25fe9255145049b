// How a delimited text file is read: the options an import starts from.
#include "ImportOptions.h"

#include "util/FileUtils.h"

bool IsSlkFile(const QString& fileName) {
    return ExtractExt(fileName).compare(QLatin1String("slk"), Qt::CaseInsensitive) == 0;
}

TImportOptions StartOptions(const QString& fileName, const TImportOptions& stored) {
    TImportOptions o = stored;
    o.TmKorr = 0;
    if (IsSlkFile(fileName)) {
        o.Delim = QLatin1Char('\t');
        o.Quote = QChar(0);
        o.Dec = QLatin1Char('.');
        o.FLine = 4;
        o.Cols = DefaultColOrder();
    }
    return o;
}
