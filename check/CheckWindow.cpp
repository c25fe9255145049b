// The data check's window: the check run over the data folder, its findings and its tables.
#include "CheckWindow.h"

#include "check/FindingsModel.h"
#include "check/core/CheckText.h"
#include "controls/ButtonKeys.h"
#include "controls/ProgWind.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Runs CheckFolder and shows its results in two sortable tables, one of findings and one of
// months. Execute stores the folder, sensor, month and limits and calls Run; the button calls Run
// again with the same values. Both source models point into FResults, so Run detaches them before
// the vector changes and attaches them again afterwards. A double click goes the other way: the
// sorted row is mapped to its source row, then to an entry of FResults, whose sensor and time span
// go to OnShowFinding.
template <class T> T* Named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QTableView* Table(QWidget* parent, const char* name, QSortFilterProxyModel* sort) {
    auto* t = Named(new QTableView(parent), name);
    // Sorting compares the values the model gives for this role, not the displayed text, in which
    // "10" would come before "9".
    sort->setSortRole(Qt::UserRole);
    t->setModel(sort);
    // Turning sorting on sorts at once by the header's current section, so the call with column -1
    // has to come after it.
    t->setSortingEnabled(true);
    t->sortByColumn(-1, Qt::AscendingOrder); // the check's own order until a header is clicked
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setWordWrap(false);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setHighlightSections(false);
    return t;
}

QWidget* Captioned(QWidget* parent, const QString& caption, QTableView* table) {
    auto* box = new QWidget(parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(new QLabel(caption, box));
    l->addWidget(table, 1);
    table->setParent(box);
    return box;
}

} // namespace

// A window of its own rather than a dialog over the main window: a double click brings the
// main window with its chart to the front.
TCheckWindow::TCheckWindow(QWidget* parent) : QDialog(parent, Qt::Window) {
    setObjectName(QStringLiteral("CheckWindow"));
    setWindowTitle(QStringLiteral("Daten prüfen"));
    setSizeGripEnabled(true);
    FFindings = new TFindingsModel(this);
    FMonths = new TMonthsModel(this);
    // The views see only these proxies. A row number from a view is therefore a sorted position
    // and must go through mapToSource before it is used on a model or on FResults.
    FFindingsSort = new QSortFilterProxyModel(this);
    FFindingsSort->setSourceModel(FFindings);
    FMonthsSort = new QSortFilterProxyModel(this);
    FMonthsSort->setSourceModel(FMonths);

    rbAll = Named(new QRadioButton(QStringLiteral("Alle Sensoren und Monate"), this), "rbAll");
    rbShown = Named(new QRadioButton(QStringLiteral("Angezeigter Monat"), this), "rbShown");
    // Both radio buttons have the same parent, which makes them exclude each other; checking one
    // clears the other.
    rbAll->setChecked(true);
    btnRun = Named(new QPushButton(QStringLiteral("Prüfen"), this), "btnRun");
    btnClose = Named(new QPushButton(QStringLiteral("Schließen"), this), "btnClose");
    // Push buttons in a QDialog are auto-default, so Enter pressed elsewhere in the window could
    // otherwise trigger one of them.
    btnRun->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    lblSummary = Named(new QLabel(this), "lblSummary");

    auto* split = Named(new QSplitter(Qt::Vertical, this), "Splitter");
    lvwFindings = Table(split, "lvwFindings", FFindingsSort);
    lvwMonths = Table(split, "lvwMonths", FMonthsSort);
    split->addWidget(Captioned(split, QStringLiteral("Befunde:"), lvwFindings));
    split->addWidget(Captioned(split, QStringLiteral("Abdeckung je Monat:"), lvwMonths));
    // The tables began as children of the splitter but have moved into their captioned boxes, so
    // indexes 0 and 1 mean the boxes. When the window grows, the findings get the larger share.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(rbAll);
    top->addWidget(rbShown);
    top->addStretch(1);
    top->addWidget(btnRun);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblSummary, 1);
    bottom->addWidget(btnClose);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(split, 1);
    l->addLayout(bottom);
    resize(780, 520);

    // While the check runs only its progress window takes input, so that its button can
    // cancel and nothing else starts meanwhile.
    ProgressWindow = new TProgressWindow(this);
    ProgressWindow->setWindowModality(Qt::ApplicationModal);

    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(lvwFindings, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { lvwFindingsDoubleClick(i); });
    connect(lvwMonths, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { lvwMonthsDoubleClick(i); });
}

TCheckWindow::~TCheckWindow() {
    // The models point into the results.
    FFindings->SetResults(nullptr);
    // The models are children of the window and are deleted by the base class destructor, after
    // the member FResults is gone. Without the detaching they would point at freed entries in
    // between.
    FMonths->SetResults(nullptr);
}

void TCheckWindow::Execute(const QString& dataPath, int sensor, TDateTime shown,
                           const TCheckLimits& limits) {
    // Kept beyond this call, because the button's later runs, the summary and the progress text
    // read them again.
    FDataPath = dataPath;
    FSensor = sensor;
    FShown = shown;
    FLimits = limits;
    rbShown->setText(QStringLiteral("Angezeigter Monat (Sensor %1, %2)")
                         .arg(sensor)
                         .arg(MonthText(YearOf(shown), MonthOf(shown))));
    show();
    raise();
    activateWindow();
    FocusFirstField(this);
    // Runs in this thread, so Execute returns only when the check has ended or was cancelled. The
    // window is shown first, so that it is already there behind the progress window.
    Run();
}

void TCheckWindow::btnRunClick() {
    Run();
}

// Returns false only when the user stopped the check. An error from CheckFolder is shown in the
// summary line and still returns true.
bool TCheckWindow::Run() {
    FFindings->SetResults(nullptr);
    FMonths->SetResults(nullptr);
    FResults.clear();
    // The last run's summary would stand over empty tables: say what is going on instead, and
    // let no second run start inside this one.
    lblSummary->setText(QStringLiteral("Die Monatsdateien werden geprüft …"));
    btnRun->setEnabled(false);
    // Paints at once: control does not go back to the event loop before the check starts, so an
    // ordinary update would come late.
    lblSummary->repaint();
    TCheckFilter filter;
    // With all sensors chosen the filter keeps its default values. Otherwise sensor 3 shown in
    // March 2024 gives {3, 2024, 3}.
    if (rbShown->isChecked()) filter = {FSensor, YearOf(FShown), MonthOf(FShown)};
    size_t total = 0;
    bool stopped = false;
    TResult<std::vector<TFileCheck>> checked = CheckFolder(
        FDataPath, filter, FLimits, [&](size_t done, size_t count, const TMonthFileName& next) {
            // The progress window opens with the first call, when the number of files is known. If
            // no call comes, it never appears and total stays 0, which Summary reports as no
            // files.
            if (done == 0)
                ProgressWindow->ShowWindow(this, QStringLiteral("Daten prüfen"),
                                           QStringLiteral("Ordner: ") + FDataPath, 0, 0,
                                           int(count));
            total = count;
            ProgressWindow->SetStatus(next.Name());
            ProgressWindow->SetPosition(int(done));
            // The button's click must get through: the window is modal, nothing else takes
            // input.
            QCoreApplication::processEvents();
            // Read after the events are processed, so a click handled just now already ends the
            // check at this file. The copy is needed below for the summary and the return value.
            stopped = ProgressWindow->Stopped;
            return !stopped;
        });
    ProgressWindow->hide();
    btnRun->setEnabled(true);
    if (!checked) {
        // The models stay detached here, so the tables remain empty beside the error text.
        lblSummary->setText(checked.error());
        return true;
    }
    // After a cancel this holds the files checked up to then, and they are shown like a full
    // result. The vector must be filled before the models get its address.
    FResults = std::move(checked.value());
    FFindings->SetResults(&FResults);
    FMonths->SetResults(&FResults);
    for (QTableView* t : {lvwFindings, lvwMonths}) t->resizeColumnsToContents();
    lblSummary->setText(Summary(FResults.size(), total, stopped));
    return !stopped;
}

QString TCheckWindow::Summary(size_t checked, size_t total, bool stopped) const {
    if (total == 0)
        return rbShown->isChecked()
                   ? QStringLiteral("Keine Monatsdatei für Sensor %1 im Monat %2.")
                         .arg(FSensor)
                         .arg(MonthText(YearOf(FShown), MonthOf(FShown)))
                   : QStringLiteral("Keine Monatsdateien im Ordner %1.").arg(FDataPath);
    size_t findings = 0, unread = 0;
    for (const TFileCheck& f : FResults) {
        findings += f.Check.Findings.size();
        // An unreadable file has its own entry in FResults, so it counts among the checked files
        // as well as here.
        unread += f.Error.isEmpty() ? 0 : 1;
    }
    // Stopped after 12 of 276 files with one finding, the text reads "Abbruch durch den Benutzer:
    // 12 von 276 Monatsdateien geprüft, 1 Befund."
    QString s = stopped ? QStringLiteral("Abbruch durch den Benutzer: %1 von %2 Monatsdateien "
                                         "geprüft")
                              .arg(checked)
                              .arg(total)
                : checked == 1 ? QStringLiteral("1 Monatsdatei geprüft")
                               : QStringLiteral("%1 Monatsdateien geprüft").arg(checked);
    s += findings == 1 ? QStringLiteral(", 1 Befund.")
                       : QStringLiteral(", %1 Befunde.").arg(findings);
    if (unread == 1) s += QStringLiteral(" Eine Datei war nicht lesbar.");
    if (unread > 1) s += QStringLiteral(" %1 Dateien waren nicht lesbar.").arg(unread);
    return s;
}

void TCheckWindow::lvwFindingsDoubleClick(const QModelIndex& index) {
    if (!OnShowFinding || !index.isValid()) return;
    const TFindingsModel::TRow row = FFindings->RowAt(FFindingsSort->mapToSource(index).row());
    const TFileCheck& file = FResults[size_t(row.File)];
    const TDateTime start = EncodeDate(file.Check.Year, file.Check.Month, 1);
    // Used as they stand for a row with a negative Finding, which refers to the file and to no
    // single finding: the month is then shown from its start.
    TDateTime from = start, to = start;
    if (row.Finding >= 0) {
        const TFinding& f = file.Check.Findings[size_t(row.Finding)];
        // A time of another month or none at all: the file's month is shown from its start.
        if (IsCalendarTime(f.From) && IsSameMonth(f.From, start)) {
            from = f.From;
            // An end that is no calendar time, lies in another month or is not after the start
            // falls back to the start: 5 March 10:00 to 2 April is passed on as 5 March 10:00
            // twice.
            to = IsCalendarTime(f.To) && IsSameMonth(f.To, start) && f.To > from ? f.To : from;
        }
    }
    OnShowFinding(file.Check.Sensor, from, to);
}

void TCheckWindow::lvwMonthsDoubleClick(const QModelIndex& index) {
    if (!OnShowFinding || !index.isValid()) return;
    // The source row is used directly as an index, so the months model must keep one row per file,
    // in the order of FResults.
    const TFileCheck& file = FResults[size_t(FMonthsSort->mapToSource(index).row())];
    const TDateTime start = EncodeDate(file.Check.Year, file.Check.Month, 1);
    OnShowFinding(file.Check.Sensor, start, start);
}
