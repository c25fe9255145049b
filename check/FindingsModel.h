#pragma once
// The check window's two tables: one row per finding (and per file that could not be read),
// and one row per month file with its coverage. Qt::UserRole gives each cell's sort key, so
// that times, months and numbers sort by value rather than by text.
#include "check/core/CheckTable.h"
#include "check/core/FolderCheck.h"

#include <QAbstractTableModel>

class TFindingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum { colSensor, colMonth, colKind, colFrom, colTo, colDetails, colCount = fcColumns };
    explicit TFindingsModel(QObject* parent = nullptr);

    // The results must outlive the model or be replaced before they go.
    void SetResults(const std::vector<TFileCheck>* results);
    // The file and finding of a row; finding -1 for a file that could not be read.
    struct TRow {
        int File = 0;
        int Finding = -1;
    };
    TRow RowAt(int row) const { return FRows[size_t(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const std::vector<TFileCheck>* FResults = nullptr;
    std::vector<TRow> FRows;
    // Made anew for each run's results; the rows' texts are made only when shown.
    mutable TCheckFormatter FFormat;
};

class TMonthsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum {
        colSensor,
        colMonth,
        colRecords,
        colExpected,
        colCoverage,
        colFindings,
        colCount = mcColumns
    };
    explicit TMonthsModel(QObject* parent = nullptr);

    void SetResults(const std::vector<TFileCheck>* results);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const std::vector<TFileCheck>* FResults = nullptr;
};
