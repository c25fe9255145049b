#pragma once
// The window of the data check: it checks the month files of the data folder (all of them or
// the month on display) under the progress window, lists the findings and the coverage of each
// month in two sortable tables, and hands a double-clicked finding to the main window's chart.
#include "check/core/FolderCheck.h"

#include <QDialog>
#include <functional>

class QLabel;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;
class TFindingsModel;
class TMonthsModel;
class TProgressWindow;

class TCheckWindow : public QDialog {
    Q_OBJECT
public:
    explicit TCheckWindow(QWidget* parent = nullptr);
    ~TCheckWindow() override;

    // Shows the window (not modal) for this data folder, the sensor and month on display and
    // these limits, and checks at once what the choice names.
    void Execute(const QString& dataPath, int sensor, TDateTime shown, const TCheckLimits& limits);
    // Checks under the progress window; false when the user cancelled.
    bool Run();
    const std::vector<TFileCheck>& Results() const { return FResults; }

    // Asked to show sensor, and the time from..to, on the power chart.
    std::function<void(int sensor, TDateTime from, TDateTime to)> OnShowFinding;

    QRadioButton *rbAll = nullptr, *rbShown = nullptr;
    QPushButton *btnRun = nullptr, *btnClose = nullptr;
    QTableView *lvwFindings = nullptr, *lvwMonths = nullptr;
    QLabel* lblSummary = nullptr;
    TProgressWindow* ProgressWindow = nullptr;

private:
    void btnRunClick();
    void lvwFindingsDoubleClick(const QModelIndex& index);
    void lvwMonthsDoubleClick(const QModelIndex& index);
    QString Summary(size_t checked, size_t total, bool stopped) const;

    QString FDataPath;
    int FSensor = 1;
    TDateTime FShown = 0;
    TCheckLimits FLimits;
    std::vector<TFileCheck> FResults;
    TFindingsModel* FFindings = nullptr;
    TMonthsModel* FMonths = nullptr;
    QSortFilterProxyModel *FFindingsSort = nullptr, *FMonthsSort = nullptr;
};
