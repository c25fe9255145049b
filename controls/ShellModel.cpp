// The file-system model with German column titles and German size, type and date texts.
#include "ShellModel.h"

#include <QDateTime>
#include <QLocale>

QString ShellSizeText(qint64 size) {
    const QLocale de(QLocale::German);
    if (size == 1) return QStringLiteral("1 Byte");
    if (size < 1024) return QStringLiteral("%1 Bytes").arg(size);
    return de.toString((size + 1023) / 1024) + QStringLiteral(" KB");
}

QVariant TShellFileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0:
            return QStringLiteral("Name");
        case 1:
            return QStringLiteral("Größe");
        case 2:
            return QStringLiteral("Typ");
        case 3:
            return QStringLiteral("Geändert am");
        default:
            break;
        }
    }
    return QFileSystemModel::headerData(section, orientation, role);
}

QVariant TShellFileModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || index.column() == 0 || !index.isValid())
        return QFileSystemModel::data(index, role);
    const QModelIndex name = index.siblingAtColumn(0);
    const bool dir = isDir(name);
    switch (index.column()) {
    case 1:
        return dir ? QString() : ShellSizeText(size(name));
    case 2: {
        if (dir) return QStringLiteral("Dateiordner");
        const QString ext = fileInfo(name).suffix();
        return ext.isEmpty() ? QStringLiteral("Datei") : ext.toUpper() + QStringLiteral("-Datei");
    }
    case 3:
        return lastModified(name).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    default:
        return QFileSystemModel::data(index, role);
    }
}
