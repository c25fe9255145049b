// The EnergyProfessional database window: the database, a sensor and its readings.
#include "ImportMdb.h"

#include "controls/ButtonKeys.h"
#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "controls/ProgWind.h"
#include "import/core/MdbImport.h"
#include "platform/SpecialFolders.h"
#include "util/MonthNames.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

QTableView* MakeGrid(QWidget* parent, const char* name, TMdbGridModel* model) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are picked whole with the arrow keys; Tab goes on to the buttons instead of
    // circling through the cells for ever.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->verticalHeader()->hide(); // rows have no numbers: the room goes to the columns
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The first lines of what libmdb wrote, for the question about a damaged file.
QString FirstLines(const QString& text, int count) {
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() > count) {
        lines = lines.mid(0, count);
        lines << QStringLiteral("...");
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TImportMdbDialog::TImportMdbDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ImportMdbDialog"));
    setWindowTitle(QStringLiteral("Importiere von EnergyProfessional (MS-Access)"));
    BuildControls();
    setFixedSize(447, 314);
    UseButtonKeys(this);
    // Reading runs in the child under this window; while it is shown, only its "Abbrechen"
    // takes input.
    ProgressWindow = new TProgressWindow(this);
    ProgressWindow->setWindowModality(Qt::ApplicationModal);
}

std::optional<TMdbTable> TImportMdbDialog::ReadTable(const QString& file, const QString& table,
                                                     const QStringList& fields) {
    TMdbReading reading(file, table, fields, Limits);
    QEventLoop loop;
    connect(&reading, &TMdbReading::Finished, &loop, &QEventLoop::quit);
    FReading = &reading;
    ProgressWindow->ShowWindow(this, QStringLiteral("Datenbank lesen"), file, 0, 0, 0);
    ProgressWindow->SetStatus(QStringLiteral("Tabelle \"%1\"").arg(table));
    reading.Start();
    if (!reading.IsDone()) loop.exec();
    FReading = nullptr;
    ProgressWindow->hide();
    TResult<TMdbTable> r = reading.TakeResult();
    if (reading.WasCancelled()) return std::nullopt; // the user knows: no message
    if (!r) {
        ErrorDialog(r.error());
        return std::nullopt;
    }
    if (r->LostRows > 0) {
        QString question =
            QStringLiteral("Die Datenbank ist beschädigt: %1 Zeilen konnten nicht gelesen werden.")
                .arg(r->LostRows);
        if (!r->Diagnostics.trimmed().isEmpty())
            question += QStringLiteral("\n\nMeldung beim Lesen der Tabelle \"%1\":\n%2")
                            .arg(table, FirstLines(r->Diagnostics, 6));
        question += QStringLiteral("\n\nSollen die %1 lesbaren Zeilen verwendet werden?")
                        .arg(r->RowCount());
        if (!ConfirmDialog(question, mbNo)) return std::nullopt;
    }
    return std::move(r).value();
}

bool TImportMdbDialog::event(QEvent* e) {
    if (e->type() == TProgressWindow::CancelEvent) {
        if (FReading) FReading->Cancel();
        return true;
    }
    return QDialog::event(e);
}

void TImportMdbDialog::done(int r) {
    QDialog::done(r);
    // The rows can take hundreds of megabytes; the window opens afresh from the file anyway.
    DataSource1->Clear();
    DataSource2->Clear();
#ifdef __GLIBC__
    malloc_trim(0); // the reader's buffers were freed in small pieces glibc would keep
#endif
}

void TImportMdbDialog::BuildControls() {
    laHinweis = new QLabel(this);
    laHinweis->setObjectName(QStringLiteral("laHinweis"));

    edDbFileLabel = new QLabel(QStringLiteral("Mdb-Datei:"), this);
    edDbFile = new QLineEdit(this);
    edDbFile->setObjectName(QStringLiteral("edDbFile"));
    edDbFile->setReadOnly(true); // a file is chosen with the button, never typed
    edDbFileLabel->setBuddy(edDbFile);
    btnSelectMdb = new QToolButton(this);
    btnSelectMdb->setObjectName(QStringLiteral("btnSelectMdb"));
    btnSelectMdb->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnSelectMdb->setToolTip(QStringLiteral("Datenbank mit Importdaten auswählen"));

    DataSource2 = new TMdbGridModel({QStringLiteral("Nr."), QStringLiteral("Sensorname")},
                                    SensorNamesFields(), this);
    DataSource1 = new TMdbGridModel(
        {QStringLiteral("Zeit"), QStringLiteral("Datenwert"), QStringLiteral("Maximum")},
        SensorDataFields(), this);
    DBGridSensor = MakeGrid(this, "DBGridSensor", DataSource2);
    DBGridData = MakeGrid(this, "DBGridData", DataSource1);
    // The time keeps its width; the two values share the rest, so all three stay in view.
    // A reset of the rows makes the header copy one section's mode to the others: set again.
    QHeaderView* dataHeader = DBGridData->horizontalHeader();
    dataHeader->setStretchLastSection(false);
    const auto fitColumns = [dataHeader] {
        dataHeader->setSectionResizeMode(QHeaderView::Stretch);
        dataHeader->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    };
    fitColumns();
    connect(DataSource1, &QAbstractItemModel::modelReset, this, fitColumns);
    btSelectSensor = new QPushButton(QStringLiteral("Sensordaten anzeigen"), this);
    btSelectSensor->setObjectName(QStringLiteral("btSelectSensor"));
    btSelectSensor->setAutoDefault(false);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edDbFileLabel);
    fileRow->addWidget(edDbFile, 1);
    fileRow->addWidget(btnSelectMdb);
    auto* left = new QVBoxLayout;
    left->addWidget(DBGridSensor, 1);
    left->addWidget(btSelectSensor);
    auto* grids = new QHBoxLayout;
    // Number and name get the width of the button below them; the rows' three columns
    // need all the rest.
    DBGridSensor->setFixedWidth(btSelectSensor->sizeHint().width());
    grids->addLayout(left);
    grids->addWidget(DBGridData, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(6, 6, 6, 6);
    all->addWidget(laHinweis);
    all->addLayout(fileRow);
    all->addLayout(grids, 1);
    all->addLayout(buttons);

    connect(btnSelectMdb, &QToolButton::clicked, this, &TImportMdbDialog::btnSelectMdbClick);
    connect(btSelectSensor, &QPushButton::clicked, this, &TImportMdbDialog::btSelectSensorClick);
    connect(DBGridSensor, &QTableView::doubleClicked, this, &TImportMdbDialog::btSelectSensorClick);
    connect(OKBtn, &QPushButton::clicked, this, &TImportMdbDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TImportMdbDialog::reject);
}

bool TImportMdbDialog::Execute(QString& MdbName, int Sensor, TDateTime ADT, TZArray& IData) {
    // Placed first, so that the progress window of the first read stands where it will be.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (QFileInfo(MdbName).isFile()) {
        // A file that cannot be read is reported; the window still opens so that another
        // file can be picked.
        OpenDatabase(MdbName);
    } else if (!SelectDatabase()) {
        return false;
    }
    DataSource1->Clear();
    FIData.clear();
    FSensor = uint16_t(Sensor);
    FDT = ADT;
    laHinweis->setText(QStringLiteral("Importiere Daten für Sensor %1, %2 %3")
                           .arg(unsigned(FSensor))
                           .arg(GermanMonthNames()[MonthOf(ADT) - 1])
                           .arg(unsigned(YearOf(ADT))));
    FocusFirstField(this);
    if (ModalSeam::Exec(this) != QDialog::Accepted) return false;
    MdbName = edDbFile->text();
    IData = std::move(FIData);
    FIData = {};
    return true;
}

bool TImportMdbDialog::OpenDatabase(const QString& Name) {
    edDbFile->setText(Name);
    DataSource1->Clear();
    DataSource2->Clear();
    std::optional<TMdbTable> rows = ReadTable(Name, SensorNamesTableName(), SensorNamesFields());
    if (!rows) return false;
    DataSource2->SetRows(std::move(*rows));
    DBGridSensor->resizeColumnsToContents(); // names and times are wider than the default
    if (DataSource2->rowCount() > 0) DBGridSensor->selectRow(0);
    return true;
}

bool TImportMdbDialog::SelectDatabase() {
    QFileDialog dlg(this);
    dlg.setObjectName(QStringLiteral("OpenDialog"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({QStringLiteral("MS-Access (*.mdb)"), QStringLiteral("alle (*)")});
    dlg.setDefaultSuffix(QStringLiteral("mdb"));
    dlg.setSizeGripEnabled(true);
    const QString shown = edDbFile->text();
    dlg.setDirectory(shown.isEmpty() ? SpecialFolderPath(CSIDL_PERSONAL)
                                     : QFileInfo(shown).absolutePath());
    if (ModalSeam::Exec(&dlg) != QDialog::Accepted) return false;
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty() || !QFileInfo(files.first()).isFile()) return false;
    OpenDatabase(files.first());
    return true;
}

void TImportMdbDialog::btnSelectMdbClick() {
    SelectDatabase();
}

void TImportMdbDialog::btSelectSensorClick() {
    DataSource1->Clear();
    const QModelIndex current = DBGridSensor->currentIndex();
    if (!DataSource2->IsOpen() || !current.isValid()) {
        ErrorDialog(QStringLiteral("Kein Sensor ausgewählt!"));
        return;
    }
    const TMdbTable& sensors = DataSource2->Rows();
    const int col = sensors.ColumnIndex(SensorNamesFields()[0]);
    const TMdbValue& v = sensors.At(current.row(), col);
    uint16_t number = 0;
    // The number names the table to open: only a whole number from 1 to 65535 is taken.
    if (!SensorNumberOf(v, number)) {
        ErrorDialog(QStringLiteral("Ungültige Sensornummer \"%1\" in der Datenbank %2.")
                        .arg(TMdbGridModel::Text(v), edDbFile->text()));
        return;
    }
    std::optional<TMdbTable> rows =
        ReadTable(edDbFile->text(), SensorTableName(number), SensorDataFields());
    if (rows) DataSource1->SetRows(std::move(*rows));
}

bool TImportMdbDialog::FormCloseQuery() {
    if (!DataSource1->IsOpen()) {
        ErrorDialog(QStringLiteral("Kein Sensor ausgewählt!"));
        return false;
    }
    TResult<TZArray> got = CollectMdbReadings(DataSource1->Rows(), FSensor, FDT);
    if (!got) {
        ErrorDialog(got.error());
        return false;
    }
    FIData = std::move(got).value();
    if (FIData.empty()) {
        ErrorDialog(QStringLiteral("Keine passenden Daten gefunden!"));
        return false;
    }
    return true;
}

void TImportMdbDialog::accept() {
    if (FormCloseQuery()) QDialog::accept();
}
