#pragma once
// TfrmMain, the program's one main window. The class is shared: each area of the program keeps
// its methods in its own file and its members in its own marked section below.
//
//   SzMain.cpp          construction, FormCreate/FormShow/FormActivate/FormDestroy (mainwin)
//   SzMainLayout.cpp    top bar, menu, page control, chart page bottom panel (mainwin)
//   SzMainSettings.cpp  the settings file (mainwin)
//   SzMainNav.cpp       ShowMonth, RefreshView, navigation, sensor and units (mainwin)
//   SzMainInfo.cpp      help window and version box (mainwin)
//   SzMainTable.cpp     the readings table page's handlers, forwarded to TTablePage (table)
//   SzMainCharts.cpp    the two chart pages; the range panel's handlers forwarded to TChartPanel
//   SzMainPrint.cpp     printing, print preview, chart files and the month report
//   SzMainImport.cpp    text import (textimport)
//   SzMainMdb.cpp       EnergyProfessional import (mdb)
//   SzMainExport.cpp    export (export)
//   SzMainPath.cpp      data folder command (shell)
//   SzMainCheck.cpp     data check (check)
//   SzMainTariffs.cpp   tariffs and the costs on the pages (cost)
//   SzMainYear.cpp      the page "Jahresübersicht" (year)
//
// Month state: the month on display, its records, its file and the time range ADt..EDt belong
// to the month document (TMonthDocument, member Doc), which loads and saves it and signals its
// changes; the window, the readings table page and the chart panel observe it and call it.
// Controls are public members named as on screen (object name = member name), so that tests
// and every area reach them without accessors. The readings table page (TTablePage, member
// Table) and the chart page's bottom panel (TChartPanel, member Chart) are classes of their own
// that hold their controls and handlers, work on the document and call back through small host
// interfaces; the window keeps each of their handler names as a forwarder.
#include "app/ChartPanel.h"
#include "app/TablePage.h"
#include "app/YearPage.h"
#include "check/core/CheckSettings.h"
#include "logic/MonthDocument.h"
#include "logic/Tariffs.h"
#include "platform/DateTime.h"
#include "store/DatColumns.h"
#include "store/MonthStore.h"
#include "store/Records.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <optional>

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QPushButton;
class TPaintBox;
class THelpWindow;
class TExportDialog;
class TImportMdbDialog;
class TProgressWindow;
class TRangeEdit;
class TShellDirDialog;
class TShellFileDialog;
class TImportDialog;
class TMonthFollower;
struct TImportOptions;

// Where the program lives and what it was started with; tests pass their own.
struct TStartInfo {
    QString ProgramFile;   // full path of the program file
    QStringList Arguments; // command-line arguments without the program itself
    // A session with places of its own (the demonstration): this settings file and data
    // folder instead of the user's, and a note after the title.
    QString SettingsFile, DataFolder, TitleNote;
    static TStartInfo FromApplication();
};

class TfrmMain : public QMainWindow,
                 private TMonthLoadObserver,
                 private TTablePageHost,
                 private TChartPanelHost,
                 private TYearPageHost {
    Q_OBJECT
public:
    explicit TfrmMain(const TStartInfo& start = TStartInfo::FromApplication(),
                      QWidget* parent = nullptr);
    ~TfrmMain() override;

    // ======================= mainwin: start-up, settings, navigation =======================
    // Program location and settings file.
    QString IniName, PrgName, PrgPath;
    // Settings fields (read in FormCreate, written in FormDestroy).
    QString ImpName, MdbName, ExpName;
    double SRg = 1.0, GRg = 100.0, WRg = 10.0;
    TDateTime FDt = 0; // the time mark
    QChar Sep = QLatin1Char(',');
    int CWidth = 20;
    bool Fill = false, Enclose = true;
    QChar ColSep = QLatin1Char(';'), QuoteChar = QLatin1Char('"'), DecSep = QLatin1Char('.');
    int FirstLine = 1;
    TDatColOrder Columns = DefaultColOrder();

    // The month of the document's range start, the active page refreshed.
    void ShowMonth(bool Force);
    void RefreshView() override;
    // The sensor selector's value (1..23).
    int Sensor() const;

    // Top bar.
    QWidget* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QSpinBox* edtSensor = nullptr;
    QRadioButton *rbS = nullptr, *rbG = nullptr, *rbW = nullptr;
    QToolButton *btnFirstMonth = nullptr, *btnPriorMonth = nullptr;
    QComboBox* cbxMonth = nullptr;
    QToolButton *btnNextMonth = nullptr, *btnLastMonth = nullptr;
    QToolButton* btnPriorYear = nullptr;
    TRangeEdit* edtYear = nullptr;
    QToolButton* btnNextYear = nullptr;
    QToolButton* btnUpdate = nullptr;
    QPushButton *btnToday = nullptr, *btnImport = nullptr;
    QToolButton* btnClose = nullptr;

    // Menu.
    QMenu *mnuDaten = nullptr, *mnuImport = nullptr, *mnuExport = nullptr, *mnuInfo = nullptr;
    QAction *itmPath = nullptr, *itmCsv = nullptr, *itmCsvAll = nullptr, *itmEnProf = nullptr;
    QAction *itmExportData = nullptr, *itmExpOptions = nullptr, *itmEnde = nullptr;
    QAction *itmHelp = nullptr, *itmVersion = nullptr;

    // Pages.
    QTabWidget* PageControl = nullptr;
    QWidget *tsDiagramm = nullptr, *tsVerbrauch = nullptr, *tsTabelle = nullptr;
    TPaintBox *pbLeistung = nullptr, *pbVerbrauch = nullptr;

    // The readings table page (tsTabelle is the same widget, as the page control's page) and
    // the bottom panel of the chart page "Zeitverlauf" ("Panel3").
    TTablePage* Table = nullptr;
    TChartPanel* Chart = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDestroy();
    void btnPriorMonthClick();
    void btnNextMonthClick();
    void btnFirstMonthClick();
    void btnLastMonthClick();
    void cbxMonthCloseUp();
    void btnPriorYearClick();
    void btnNextYearClick();
    void edtYearExit();
    void btnTodayClick();
    void btnUpdateClick();
    void edtSensorChange();
    void rbModeClick();
    void btnCloseClick();
    void itmHelpClick();
    void itmInfoClick();

    // ======================= month state (records and month files) =======================
    // The month on display and its time range; made before the pages, which observe it.
    TMonthDocument* Doc = nullptr;

    // Every change of readings (imports, record edit, recalculation) is written here through
    // the document: the month's own records go to its file unless that file changed outside
    // the program since it was loaded (the month is then loaded again and the change is not
    // made) or is no month file (it is kept). Failures are reported. With Reload the month is
    // read back and shown afterwards, as the imports show it. True when the file was written.
    // reapply (the imports, a record edit): when another program wrote the file meanwhile, the
    // change is made again on the month as it is now (TSaveOptions::Reapply) and shown.
    bool SaveMonthFile(bool Reload, const TReapply& reapply = {}) override;
    // The month file on disk changed (SzMainFollow.cpp): reloaded and shown, no question.
    TMonthFollower* Follower = nullptr;
    void SetupFollower();
    void MonthFileChanged();
    void FollowNow();
    TDateTime FLastNow = 0;
    bool FFollowsNow = false; // the range ended at the clock when last looked at
    // Shown while a month loads; made once after start-up.
    TProgressWindow* ProgressWindow = nullptr;
    void SetupProgress();
    // A load or a table build shows the progress window only once it has run this long: a
    // window that flashes for a millisecond tells nothing and costs more than the load.
    int ProgressDelayMs = 400;

    // ======================= table: readings table page (SzMainTable.cpp) =================
    // Forwarded to Table.
    void FillTable();
    void PageControlChange();
    void ShowDataSet(int a);
    void GoDaysBack(int days);
    void GoDaysForward(int days);
    void lvwDataMouseDown(int row, Qt::KeyboardModifiers modifiers);
    void btnSetValuesClick();
    void btnCalcClick();

    // ======================= charts: the two chart pages (SzMainCharts.cpp) ===============
    // Called from FormActivate before RefreshView (plot fields) and once in FormCreate when
    // the charts attach their plot engines.
    void AttachPlots();
    void SetupPlotFields();
    void FreePlots();
    void pbLeistungPaint();
    void pbVerbrauchPaint();
    // Draw the charts of the loaded month with the given plot (a page's or any other).
    void DrawPowerChart(class TPlot& Plot);
    void DrawConsumptionChart(class TPlot& Plot);
    // Forwarded to Chart.
    void StepYRange(bool Up);
    void dtpDAnfangChange();
    void dtpDEndeChange();
    void sbAnfUpClick();
    void sbAnfDnClick();
    void sbEndUpClick();
    void sbEndDnClick();
    void sbScaleUpClick();
    void sbScaleDnClick();
    void btnFixClick();

    // The plot objects on the canvases of the two paint boxes, made in AttachPlots.
    class TCanvas *LCanvas = nullptr, *VCanvas = nullptr;
    class TPlot *LPlot = nullptr, *VPlot = nullptr;
    double Sum = 0; // consumption over the shown range, from the last drawing
    // The page "Verbrauch": a lowered panel around the paint box and a strip below it.
    class QFrame* pnlVerbrauch = nullptr;
    QWidget* Panel4 = nullptr;

    // ======================= textimport: text import (SzMainImport.cpp) ===================
    // Each area's Setup runs once at construction, after FormCreate: it makes the area's
    // reusable dialog, connects its own controls, and keeps its commands disabled until the
    // area is built. The order is that of the dialogs: import, database import, progress
    // window, choosers, export.
    void SetupImport();
    void btnImportClick();
    // The file chooser and the options window of both text imports; false on cancel. The
    // options are remembered as the single import remembers them.
    bool ChooseImport(const QString& title, QString& name, TImportOptions& options);
    // All sensors and months of a file at once (SzMainBulk.cpp).
    void itmCsvAllClick();
    // Reads the file's readings of the displayed month and sensor into MData and the month
    // file; true when readings were imported (the questions go through the message boxes).
    bool ImportFile(const QString& FileName, const TImportOptions& Options);
    TImportDialog* ImportDialog = nullptr; // made once, reused for every import

    // ======================= mdb: EnergyProfessional import (SzMainMdb.cpp) ===============
    TImportMdbDialog* ImportMdbDialog = nullptr;
    void SetupMdb();
    void itmEnProfClick();

    // ======================= export (SzMainExport.cpp) ====================================
    void SetupExport();
    void itmExportClick();
    void itmExpOptionsClick();
    TExportDialog* ExportDialog = nullptr; // made once, reused for every call

    // ======================= print, chart files, month report (SzMainPrint.cpp) ===========
    QAction *itmPrint = nullptr, *itmPrintPreview = nullptr, *itmSaveChart = nullptr,
            *itmReport = nullptr;
    void SetupOutput();
    void itmPrintClick();
    void itmPrintPreviewClick();
    void itmSaveChartClick();
    void itmReportClick();
    // What the chart page on display shows; nullopt on the table page.
    std::optional<struct TChartView> ChartOnDisplay() const;
    // The chart page or the readings table on display, on a printer that has no painter yet.
    void PaintOnPrinter(class QPrinter* printer);

    // ======================= check: data check (SzMainCheck.cpp) ==========================
    // "Daten prüfen ..": the check window, made once and reused; its limits are the settings
    // section [Check].
    class TCheckWindow* CheckWindow = nullptr;
    QAction* itmCheck = nullptr;
    TCheckLimits CheckLimits;
    void SetupCheck();
    void itmCheckClick();
    // Shows sensor from the minute of `from` on the power chart, far enough to show `to`.
    void ShowCheckFinding(int sensor, TDateTime from, TDateTime to);

    // ======================= cost: tariffs and costs (SzMainTariffs.cpp) ===================
    // "Tarife ..": the section [Tarife], read at start (malformed lines named once) and
    // written when the window's OK is pressed.
    TTariffs Tariffs;
    QAction* itmTariffs = nullptr;
    class TTariffDialog* TariffDialog = nullptr;
    void SetupTariffs();
    void itmTariffsClick();
    // The costs beside the chart's sum and the table's totals, for the month on display.
    class TCostDisplay* Costs = nullptr;
    void ShowRangeCost();
    void ShowMonthCost();
    void ShowDayCost(int a);
    // After a change of tariffs: every cost shown anew.
    void RefreshCosts();

    // ======================= year: the page "Jahresübersicht" (SzMainYear.cpp) ============
    // The fourth page (tsJahr is the same widget); it reads the month files of the selected
    // sensor and year itself and is drawn anew whenever it is on display and the view changes.
    TYearPage* YearPage = nullptr;
    QWidget* tsJahr = nullptr;
    void SetupYear();
    void RefreshYearPage();

    // ======================= shell: data folder (SzMainPath.cpp) ==========================
    // The two choosers, made once with the window and reused for every call: the folder
    // chooser for the data folder, the file chooser for every file the program asks for.
    TShellDirDialog* ShellDirDialog = nullptr;
    TShellFileDialog* ShellFileDialog = nullptr;
    void SetupPath();
    void itmPathClick();

protected:
    void showEvent(QShowEvent* event) override;
    // What a month load shows on the window.
    void ProgressShow(const QString& title, const QString& text, int64_t max) override;
    void ProgressPosition(int64_t pos) override;
    void ProgressEnd() override;
    void ProgressClose() override;
    void ProcessMessages() override;
    // What the two pages ask of the window.
    TMonthLoadObserver& Progress() override { return *this; }
    void RepaintPowerChart() override;
    // What the year page asks of the window.
    int YearPageSensor() const override { return Sensor(); }
    int YearPageYear() const override;
    QString YearPageDataPath() const override { return Doc->DataPath(); }
    void ShowPeriodOnChart(TDateTime from, TDateTime to) override;
    const TTariffs* YearPageTariffs() const override { return &Tariffs; }
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TStartInfo FStart;
    THelpWindow* FHelp = nullptr;
    // The data folder of the settings while it cannot be reached (DataPath is then the documents
    // folder); written in its place until the user chooses a folder.
    QString FUnreachablePath;
    bool FActivateOnReturn = true; // the next activation runs FormActivate
    // A month is being loaded and shown; a navigation arriving meanwhile waits for its end.
    bool FLoading = false;
    bool FPendingRefresh = false, FPendingForce = false;
    // The progress window asked for and not shown yet (ProgressDelayMs).
    struct TWaitingProgress {
        bool Waiting = false;
        QString Title, Text;
        int Max = 0;
        QElapsedTimer Since;
    } FWaitingProgress;
    void ShowWaitingProgress();
    // What ProcessMessages does with the progress window shown, also without it.
    void RunPendingEvents();

    void BuildTopBar();
    void BuildMenu();
    void BuildPages();
    void ConnectControls();
    void InstallEnterKey();
    void ReadSettings();
    void WriteSettings();
    void ApplyUnits();
    void SetStartDate(TDateTime date);
    void ObserveDocument();
    void TakeCommandLineFile(const QString& arg);
};
