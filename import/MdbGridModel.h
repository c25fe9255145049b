#pragma once
// A read-only table model over some columns of rows read from an Access database, with the
// texts made on demand in the program's date and number forms.
#include "platform/MdbReader.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class TMdbGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Headers[i] is shown over the column named Fields[i] of the rows.
    TMdbGridModel(const QStringList& headers, const QStringList& fields, QObject* parent = nullptr);

    void SetRows(TMdbTable rows);
    void Clear();
    bool IsOpen() const { return FOpen; }
    const TMdbTable& Rows() const { return FRows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static QString Text(const TMdbValue& v);

private:
    QStringList FHeaders, FFields;
    std::vector<int> FColumn; // index into FRows per shown column, -1 when missing
    TMdbTable FRows;
    bool FOpen = false;
};
