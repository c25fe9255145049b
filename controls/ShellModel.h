#pragma once
// The file-system model with German column titles and German size, type and date texts.
#include <QFileSystemModel>

class TShellFileModel : public QFileSystemModel {
    Q_OBJECT
public:
    using QFileSystemModel::QFileSystemModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
};

// "512 Bytes", "3 KB" (rounded up, as file managers show sizes).
QString ShellSizeText(qint64 size);
