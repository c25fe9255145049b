// Start-up of the main window and the settings file.
#include "app/SzMain.h"
#include "check/core/CheckSettings.h"
#include "controls/MsgBoxes.h"
#include "controls/NumberEd.h"
#include "logic/SettingsRead.h"
#include "logic/SettingsText.h"
#include "platform/DateFormat.h"
#include "platform/IniFile.h"
#include "platform/RegularFile.h"
#include "util/FileUtils.h"
#include "util/WinShell.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QSpinBox>
#include <cmath>

namespace {

bool ForceFolder(const QString& path) {
    return !path.isEmpty() && QDir().mkpath(path);
}

const QString kConfig = QStringLiteral("Config");
const QString kExport = QStringLiteral("Export");
const QString kImport = QStringLiteral("Import");

TDateTime ReadDateTime(const TIniFile& ini, const QString& key, TDateTime def) {
    TDateTime value = def;
    if (!TryReadDateTime(ini.ReadString(kConfig, key, QString()), value)) return def;
    return value;
}

} // namespace

void TfrmMain::FormCreate() {
    const QFileInfo prg(FStart.ProgramFile);
    PrgName = DeleteExt(prg.fileName());
    PrgPath = AddPathDelim(prg.absolutePath());
    const QString documents = GetSpecialFolder(5);
    Doc->SetDataPath(DefaultDataPath());

    QString iniFolder = GetSpecialFolder(26);
    if (!iniFolder.isEmpty()) {
        iniFolder = AddPathDelim(iniFolder) + QStringLiteral("Tarnwick");
        if (!ForceFolder(iniFolder)) iniFolder.clear();
    }
    if (iniFolder.isEmpty()) iniFolder = PrgPath;
    IniName = MakeFilename(iniFolder, PrgName, QStringLiteral("ini"));

    ReadSettings();

    QString cmdFile;
    if (!FStart.Arguments.isEmpty()) {
        cmdFile = FStart.Arguments.first();
        if (!IsAbsolutePath(cmdFile)) cmdFile = ExpandPath(Doc->DataPath(), cmdFile);
        if (const TStatus plain = ExpectRegularFile(cmdFile); !plain) {
            ErrorDialog(plain.error());
            cmdFile.clear();
        }
    }
    AttachPlots();
    if (!cmdFile.isEmpty()) TakeCommandLineFile(cmdFile);
    FDt = Doc->ADt();
    if (!ForceFolder(Doc->DataPath())) {
        // A folder on a disk that is not mounted now is still the user's: it is written back
        // at exit until another one is chosen.
        FUnreachablePath = Doc->DataPath();
        Doc->SetDataPath(documents);
        InfoDialog(QStringLiteral("Das Datenverzeichnis %1 ist nicht erreichbar.\n"
                                  "Stattdessen wird %2 verwendet, bis mit F4 ein anderes "
                                  "gewählt wird.")
                       .arg(FUnreachablePath, documents));
    }
    Doc->Clear(StartOfTheMonth(Now()));
    Doc->SetDisplayMode(Sensor());
    const TDisplayMode dm = Doc->dm();
    Chart->edtYRange->SetValue(dm == dmGas ? GRg : dm == dmWasser ? WRg : SRg);
    Table->LastSelected = -1;
    Table->ActSelected = 0;
}

// Only the sensor and the start of a month file named on the command line are taken over; the
// readings shown later come from the data folder.
void TfrmMain::TakeCommandLineFile(const QString& path) {
    TDataArray records;
    // A first reading without a possible time (1.1.100 to 31.12.9999) is no month file either.
    if (::LoadDataFile(path, records).ok() && !records.empty() &&
        std::isfinite(records.front().Data.Zeit) && records.front().Data.Zeit >= -657434 &&
        records.front().Data.Zeit < 2958466) {
        edtSensor->setValue(records.front().Data.Nr);
        const TDateTime start = records.front().Data.Zeit;
        Doc->SetRange(start, start + (Doc->EDt() - Doc->ADt()));
    } else {
        ErrorDialog(QStringLiteral("Falsches Datenformat: ") + path);
    }
}

void TfrmMain::ReadSettings() {
    const TIniFile ini(IniName);
    const TDateTime now = Now();
    Doc->SetDataPath(ReadDataPath(ini, Doc->DataPath()));
    ImpName = ini.ReadString(kConfig, QStringLiteral("Import"), QString());
    MdbName = ini.ReadString(kConfig, QStringLiteral("MdbFile"), QString());
    ExpName = ini.ReadString(kConfig, QStringLiteral("Export"), QString());
    // A value outside the selector's range is taken as the nearest sensor.
    edtSensor->setValue(ini.ReadInteger(kConfig, QStringLiteral("Sensor"), 1));
    SRg = ini.ReadFloat(kConfig, QStringLiteral("Range"), 1.0);
    GRg = ini.ReadFloat(kConfig, QStringLiteral("GRange"), 100.0);
    WRg = ini.ReadFloat(kConfig, QStringLiteral("WRange"), 10.0);
    Doc->SetRange(ReadDateTime(ini, QStringLiteral("From"), now - 1),
                  ReadDateTime(ini, QStringLiteral("To"), now));
    const TExportFormat exp = ReadExportSettings(ini);
    Sep = exp.Sep;
    CWidth = exp.CWidth;
    Fill = exp.Fill;
    Enclose = exp.Enclose;
    const TImportSettings imp = ReadImportSettings(ini);
    ColSep = imp.ColSep;
    QuoteChar = imp.QuoteChar;
    DecSep = imp.DecSep;
    FirstLine = imp.FirstLine;
    Columns = imp.Columns;
    CheckLimits = ReadCheckLimits(ini);
}

void TfrmMain::WriteSettings() {
    TIniFile ini(IniName);
    ini.WriteString(kConfig, QStringLiteral("Path"),
                    FUnreachablePath.isEmpty() ? Doc->DataPath() : FUnreachablePath);
    ini.WriteString(kConfig, QStringLiteral("Import"), ImpName);
    ini.WriteString(kConfig, QStringLiteral("MdbFile"), MdbName);
    ini.WriteString(kConfig, QStringLiteral("Export"), ExpName);
    ini.WriteInteger(kConfig, QStringLiteral("Sensor"), Sensor());
    ini.WriteString(kConfig, QStringLiteral("Range"), RangeText(SRg));
    ini.WriteString(kConfig, QStringLiteral("GRange"), RangeText(GRg));
    ini.WriteString(kConfig, QStringLiteral("WRange"), RangeText(WRg));
    ini.WriteString(kConfig, QStringLiteral("From"), DateTimeToStr(Doc->ADt()));
    ini.WriteString(kConfig, QStringLiteral("To"), DateTimeToStr(Doc->EDt()));
    ini.WriteInteger(kExport, QStringLiteral("Separator"), Sep.unicode());
    ini.WriteInteger(kExport, QStringLiteral("Colwidth"), CWidth);
    ini.WriteBool(kExport, QStringLiteral("Fill"), Fill);
    ini.WriteBool(kExport, QStringLiteral("Enclose"), Enclose);
    ini.WriteInteger(kImport, QStringLiteral("ColSeparator"), ColSep.unicode());
    ini.WriteInteger(kImport, QStringLiteral("QuoteCharacter"), QuoteChar.unicode());
    ini.WriteInteger(kImport, QStringLiteral("DecSeparator"), DecSep.unicode());
    ini.WriteInteger(kImport, QStringLiteral("FirstLine"), FirstLine);
    ini.WriteString(kImport, QStringLiteral("Columns"), ColumnsText(Columns));
    WriteCheckLimits(ini, CheckLimits);
    if (!ini.UpdateFile())
        ErrorDialog(QStringLiteral("Strovia"),
                    QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:\n") +
                        IniName + QStringLiteral("\n") + ini.ErrorString());
}
