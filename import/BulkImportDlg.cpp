// The bulk import in the window: the work under the progress window, then its summary.
#include "import/BulkImportDlg.h"

#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "controls/ProgWind.h"
#include "import/core/BulkSummary.h"
#include "platform/FormatSettings.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Runs the import of all sensors from one file under a progress window, then lists the result
// month by month. RunBulkImport shows the progress window, gives BulkImport a callback that moves
// the bar and reports a stop, and hides the window before anything else appears. An error ends in
// a message box; a finished or cancelled run goes to TBulkSummaryDialog, whose Execute fills the
// table and the text above it from the outcome before it opens modally.
TBulkSummaryDialog::TBulkSummaryDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BulkSummaryDialog"));
    setWindowTitle(QStringLiteral("Import aller Sensoren"));
    auto* l = new QVBoxLayout(this);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    tvSummary = new QTableWidget(this);
    tvSummary->setObjectName(QStringLiteral("tvSummary"));
    tvSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvSummary->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvSummary->verticalHeader()->hide();
    tvSummary->horizontalHeader()->setStretchLastSection(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    l->addWidget(lblSummary);
    l->addWidget(tvSummary, 1);
    l->addWidget(OKBtn, 0, Qt::AlignHCenter);
    resize(760, 420);
}

void TBulkSummaryDialog::Execute(const QString& fileName, const TBulkOutcome& outcome) {
    const QStringList header = BulkSummaryHeader();
    tvSummary->clear();
    // The column count comes before the labels, because the table takes labels only for columns it
    // already has.
    tvSummary->setColumnCount(int(header.size()));
    tvSummary->setHorizontalHeaderLabels(header);
    tvSummary->setRowCount(int(outcome.Months.size()));
    int written = 0;
    for (int r = 0; r < int(outcome.Months.size()); ++r) {
        const TBulkMonth& m = outcome.Months[size_t(r)];
        // An empty Skipped marks a month that was written: with 12 months and 2 of them skipped,
        // the text below reads "10 von 12".
        if (m.Skipped.isEmpty()) ++written;
        const QStringList row = BulkSummaryRow(m, FormatSettings().DecimalSeparator);
        for (int c = 0; c < int(row.size()); ++c) {
            auto* item = new QTableWidgetItem(row[c]);
            item->setToolTip(row[c]); // a long reason does not fit its column
            if (c != 1 && c != int(row.size()) - 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!m.Skipped.isEmpty()) item->setForeground(Qt::red);
            tvSummary->setItem(r, c, item);
        }
    }
    // Measures the items, so it has to follow the loop that fills them.
    tvSummary->resizeColumnsToContents();
    QString text = fileName + QLatin1Char('\n');
    if (outcome.Cancelled) text += QStringLiteral("Abbruch durch den Benutzer! ");
    // Only a cancel that left no month at all gets its own sentence; a run that was not cancelled
    // but found no month gives "0 von 0".
    text += outcome.Months.empty() && outcome.Cancelled
                ? QStringLiteral("Es wurde keine Monatsdatei geschrieben.")
                : QStringLiteral("%1 von %2 Monatsdateien geschrieben.")
                      .arg(written)
                      .arg(outcome.Months.size());
    if (const QString skipped = SkippedLinesText(outcome); !skipped.isEmpty())
        text += QLatin1Char('\n') + skipped;
    lblSummary->setText(text);
    ModalSeam::Exec(this);
}

bool RunBulkImport(TProgressWindow* progress, QWidget* parent, const QString& fileName,
                   const TImportOptions& options, const QString& dataPath) {
    // Modal while it runs: the window messages processed below reach only its button.
    progress->setWindowModality(Qt::ApplicationModal);
    // The 1000 fits the permille values that the callback hands to SetPosition.
    progress->ShowWindow(parent, QStringLiteral("Daten importieren"), fileName, 0, 0, 1000);
    progress->SetStatus(QStringLiteral("Alle Sensoren"));
    const TResult<TBulkOutcome> r =
        BulkImport(fileName, options, dataPath, [progress](int permille) {
            progress->SetPosition(permille);
            // Lets the window repaint and take a click on its button. Stopped is read afterwards,
            // so that a click handled here already counts in this step.
            QCoreApplication::processEvents();
            return !progress->Stopped;
        });
    progress->hide();
    // Qt applies a changed modality only when a window is next shown, so it is reset after hiding.
    progress->setWindowModality(Qt::NonModal);
    if (!r) {
        ErrorDialog(QString(), r.error());
        return false;
    }
    // A cancel is no error: it arrives as a value with Cancelled set and still gets its summary.
    TBulkSummaryDialog summary(parent);
    summary.Execute(fileName, r.value());
    return true;
}
