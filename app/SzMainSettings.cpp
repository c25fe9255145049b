// Start-up of the main window and the settings file.
#include "app/SzMain.h"
#include "controls/MsgBoxes.h"
#include "controls/NumberEd.h"
#include "logic/ProgramSettings.h"
#include "platform/RegularFile.h"
#include "util/FileUtils.h"
#include "util/WinShell.h"

#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QSpinBox>
#include <cmath>

void TfrmMain::FormCreate() {
    const QFileInfo prg(FStart.ProgramFile);
    PrgName = DeleteExt(prg.fileName());
    PrgPath = AddPathDelim(prg.absolutePath());
    DataPath = DefaultDataPath();
    IniName = FStart.SettingsFile.isEmpty() ? SettingsFileName(PrgPath, PrgName, true)
                                            : FStart.SettingsFile;

    ReadSettings();
    if (!FStart.DataFolder.isEmpty()) DataPath = FStart.DataFolder;

    QString cmdFile;
    if (!FStart.Arguments.isEmpty()) {
        cmdFile = FStart.Arguments.first();
        if (!IsAbsolutePath(cmdFile)) cmdFile = ExpandPath(DataPath, cmdFile);
        if (const TStatus plain = ExpectRegularFile(cmdFile); !plain) {
            ErrorDialog(plain.error());
            cmdFile.clear();
        }
    }
    AttachPlots();
    if (!cmdFile.isEmpty()) TakeCommandLineFile(cmdFile);
    FDt = ADt;
    SetRangePickers();
    MData.clear();
    // A folder on a disk that is not mounted now is still the user's: it is written back at
    // exit until another one is chosen.
    const TDataFolder folder = SettleDataFolder(DataPath);
    DataPath = folder.Path;
    FUnreachablePath = folder.Unreachable;
    if (!FUnreachablePath.isEmpty())
        InfoDialog(QStringLiteral("Das Datenverzeichnis %1 ist nicht erreichbar.\n"
                                  "Stattdessen wird %2 verwendet, bis mit F4 ein anderes "
                                  "gewählt wird.")
                       .arg(FUnreachablePath, DataPath));
    DataName.clear();
    SetDisplayMode();
    Chart->edtYRange->SetValue(dm == dmGas ? GRg : dm == dmWasser ? WRg : SRg);
    New = true;
    MLen = 0;
    Table->LastSelected = -1;
    Table->ActSelected = 0;
    MonStart = StartOfTheMonth(Now());
}

// Only the sensor and the start of a month file named on the command line are taken over; the
// readings shown later come from the data folder.
void TfrmMain::TakeCommandLineFile(const QString& path) {
    TDataArray records;
    // A first reading without a possible time (1.1.100 to 31.12.9999) is no month file either.
    if (::LoadDataFile(path, records) && !records.empty() &&
        std::isfinite(records.front().Data.Zeit) && records.front().Data.Zeit >= -657434 &&
        records.front().Data.Zeit < 2958466) {
        edtSensor->setValue(records.front().Data.Nr);
        const TDateTime start = records.front().Data.Zeit;
        EDt = start + (EDt - ADt);
        ADt = start;
    } else {
        ErrorDialog(QStringLiteral("Falsches Datenformat: ") + path);
    }
}

// The one place where the window's fields are filled from the settings file.
void TfrmMain::ReadSettings() {
    const TProgramSettings s = TProgramSettings::Load(IniName);
    DataPath = s.Config.Path;
    ImpName = s.Config.Import;
    MdbName = s.Config.MdbFile;
    ExpName = s.Config.Export;
    edtSensor->setValue(s.Config.Sensor);
    SRg = s.Config.Range;
    GRg = s.Config.GRange;
    WRg = s.Config.WRange;
    ADt = s.Config.From;
    EDt = s.Config.To;
    Sep = s.Export.Sep;
    CWidth = s.Export.CWidth;
    Fill = s.Export.Fill;
    Enclose = s.Export.Enclose;
    ColSep = s.Import.ColSep;
    QuoteChar = s.Import.QuoteChar;
    DecSep = s.Import.DecSep;
    FirstLine = s.Import.FirstLine;
    Columns = s.Import.Columns;
    CheckLimits = s.Check;
    Tariffs = s.Tarife;
}

// ... and the one place where they are written back.
void TfrmMain::WriteSettings() {
    TProgramSettings s = TProgramSettings::Load(IniName);
    s.Config.Path = FUnreachablePath.isEmpty() ? DataPath : FUnreachablePath;
    s.Config.Import = ImpName;
    s.Config.MdbFile = MdbName;
    s.Config.Export = ExpName;
    s.Config.Sensor = Sensor();
    s.Config.Range = SRg;
    s.Config.GRange = GRg;
    s.Config.WRange = WRg;
    s.Config.From = ADt;
    s.Config.To = EDt;
    s.Export.Sep = Sep;
    s.Export.CWidth = CWidth;
    s.Export.Fill = Fill;
    s.Export.Enclose = Enclose;
    s.Import.ColSep = ColSep;
    s.Import.QuoteChar = QuoteChar;
    s.Import.DecSep = DecSep;
    s.Import.FirstLine = FirstLine;
    s.Import.Columns = Columns;
    s.Check = CheckLimits;
    if (const TStatus saved = s.Save(IniName); !saved)
        ErrorDialog(QStringLiteral("Strovia"),
                    QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:\n") +
                        IniName + QStringLiteral("\n") + saved.error());
}

// Puts ADt and EDt into the four range pickers without running their handlers.
void TfrmMain::SetRangePickers() {
    Chart->SetRangePickers(ADt, EDt);
}
