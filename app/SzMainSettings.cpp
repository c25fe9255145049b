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
    Doc->SetDataPath(DefaultDataPath());
    IniName = FStart.SettingsFile.isEmpty() ? SettingsFileName(PrgPath, PrgName, true)
                                            : FStart.SettingsFile;

    ReadSettings();
    if (!FStart.DataFolder.isEmpty()) Doc->SetDataPath(FStart.DataFolder);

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
    // A folder on a disk that is not mounted now is still the user's: it is written back at
    // exit until another one is chosen.
    const TDataFolder folder = SettleDataFolder(Doc->DataPath());
    Doc->SetDataPath(folder.Path);
    FUnreachablePath = folder.Unreachable;
    if (!FUnreachablePath.isEmpty())
        InfoDialog(QStringLiteral("Das Datenverzeichnis %1 ist nicht erreichbar.\n"
                                  "Stattdessen wird %2 verwendet, bis mit F4 ein anderes "
                                  "gewählt wird.")
                       .arg(FUnreachablePath, Doc->DataPath()));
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

// The one place where the window's fields are filled from the settings file.
void TfrmMain::ReadSettings() {
    const TProgramSettings s = TProgramSettings::Load(IniName);
    Doc->SetDataPath(s.Config.Path);
    ImpName = s.Config.Import;
    MdbName = s.Config.MdbFile;
    ExpName = s.Config.Export;
    edtSensor->setValue(s.Config.Sensor);
    SRg = s.Config.Range;
    GRg = s.Config.GRange;
    WRg = s.Config.WRange;
    Doc->SetRange(s.Config.From, s.Config.To);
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
    s.Config.Path = FUnreachablePath.isEmpty() ? Doc->DataPath() : FUnreachablePath;
    s.Config.Import = ImpName;
    s.Config.MdbFile = MdbName;
    s.Config.Export = ExpName;
    s.Config.Sensor = Sensor();
    s.Config.Range = SRg;
    s.Config.GRange = GRg;
    s.Config.WRange = WRg;
    s.Config.From = Doc->ADt();
    s.Config.To = Doc->EDt();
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
