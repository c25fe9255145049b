// Start-up of the main window and the settings file.
#include "app/SzMain.h"

#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimeEdit>

namespace {

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString ConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString WithDelim(const QString& path) {
    return path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

void TfrmMain::FormCreate() {
    const QFileInfo prg(FStart.ProgramFile);
    PrgName = prg.completeBaseName();
    PrgPath = WithDelim(prg.absolutePath());
    DataPath = WithDelim(DocumentsFolder()) + QStringLiteral("Strovia");

    QString iniFolder = ConfigFolder();
    if (!iniFolder.isEmpty()) {
        iniFolder = WithDelim(iniFolder) + QStringLiteral("Tarnwick");
        if (!QDir().mkpath(iniFolder)) iniFolder.clear();
    }
    if (iniFolder.isEmpty()) iniFolder = PrgPath;
    IniName = WithDelim(iniFolder) + PrgName + QStringLiteral(".ini");

    ADt = Now() - 1;
    EDt = Now();
    ReadSettings();

    if (!FStart.Arguments.isEmpty()) TakeCommandLineFile(FStart.Arguments.first());
    AttachPlots();
    FDt = ADt;
    SetRangePickers();
    MData.clear();
    if (!QDir().mkpath(DataPath)) DataPath = DocumentsFolder();
    DataName.clear();
    SetDisplayMode();
    edtYRange->setValue(dm == dmGas ? GRg : dm == dmWasser ? WRg : SRg);
    New = true;
    MLen = 0;
    LastSelected = -1;
    ActSelected = 0;
    MonStart = StartOfTheMonth(Now());
}

void TfrmMain::TakeCommandLineFile(const QString&) {}

void TfrmMain::ReadSettings() {}

void TfrmMain::WriteSettings() {}

// Puts ADt and EDt into the four range pickers without running their handlers.
void TfrmMain::SetRangePickers() {
    const bool was = FUpdating;
    FUpdating = true;
    const QDateTime a = DateTimeToQDateTime(ADt), e = DateTimeToQDateTime(EDt);
    dtpDAnfang->setDate(a.date());
    dtpZAnfang->setTime(a.time());
    dtpDEnde->setDate(e.date());
    dtpZEnde->setTime(e.time());
    FUpdating = was;
}
