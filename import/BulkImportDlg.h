#pragma once
// The bulk import in the window: the work under the progress window with "Abbrechen", then
// the summary window that lists every sensor-month of the file.
#include "import/core/BulkImport.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TProgressWindow;

class TBulkSummaryDialog : public QDialog {
    Q_OBJECT
public:
    explicit TBulkSummaryDialog(QWidget* parent = nullptr);
    // Shows the summary modally until "OK".
    void Execute(const QString& fileName, const TBulkOutcome& outcome);

    QLabel* lblSummary;
    QTableWidget* tvSummary;
    QPushButton* OKBtn;
};

// Runs the bulk import of fileName into the month files of dataPath under progress and
// shows its summary, or the error that ended it. True when it ran (also after a cancel).
bool RunBulkImport(TProgressWindow* progress, QWidget* parent, const QString& fileName,
                   const TImportOptions& options, const QString& dataPath);
