// The window side of loading a month: caption and progress.
#include "app/SzMain.h"
#include "platform/DateFormat.h"
#include "util/FileUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

QString MonthFileName(int sensor, TDateTime date) {
    return QStringLiteral("EM%1-%2.dat")
        .arg(sensor, 2, 10, QLatin1Char('0'))
        .arg(FormatDateTime(QStringLiteral("yyyymm"), date));
}

} // namespace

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
    const QString name = AddPathDelim(DataPath) + MonthFileName(Sensor(), Date);
    if (!Force && name == DataName) return false;
    DataName = name;
    MonStart = StartOfTheMonth(Date);
    setWindowTitle(QStringLiteral("Strovia [") + DataName + QLatin1Char(']'));
    const QString next = AddPathDelim(DataPath) + MonthFileName(Sensor(), IncMonth(Date, 1));
    ClearTable();
    MData.clear();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool result = LoadDataFile(DataName, MData, true);
    MLen = int(MData.size());
    LoadDataFile(next, MData, true);
    if (dm != dmStrom)
        for (int i = 0; i + 1 < MLen; ++i)
            MData[i + 1].Data.P = float(MData[i].Data.E + MData[i].Data.P);
    New = true;
    return result;
}
