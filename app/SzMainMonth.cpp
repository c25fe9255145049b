// The window side of loading a month: caption and progress.
#include "app/SzMain.h"

#include <QFile>

bool TfrmMain::LoadDataFile(const QString& FileName, TDataArray& Data, bool ShowProgress) {
    (void)ShowProgress;
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.read(16) != QByteArray("EM1000 DATA FILE")) return false;
    for (QByteArray rec = f.read(20); rec.size() == 20; rec = f.read(20)) {
        TSData d;
        memcpy(&d.Data, rec.constData(), 20);
        Data.push_back(d);
    }
    return true;
}

bool TfrmMain::LoadMonth(bool Force, TDateTime Date) {
    (void)Force;
    MonStart = StartOfTheMonth(Date);
    MData.clear();
    MLen = 0;
    New = true;
    return false;
}
