// The file-system model with German column titles and German size, type and date texts.
#include "ShellModel.h"

#include "platform/DateFormat.h"
#include "platform/FormatSettings.h"

#include <QDateTime>

// Supplies the German texts of the file list: ShellSizeText formats sizes, and TShellFileModel
// replaces column titles and the size, type and date cells, leaving the rest to QFileSystemModel.
// Sizes from 1024 bytes are rounded up to whole KB, so 1500 gives "2 KB".
QString ShellSizeText(qint64 size) {
    if (size == 1) return QStringLiteral("1 Byte");
    if (size < 1024) return QStringLiteral("%1 Bytes").arg(size);
    // Thousands grouped with the locale's separator, as file managers show sizes.
    QString n = QString::number((size + 1023) / 1024);
    // Works from the right so that positions still to come stay valid: "1234567" is split at 4,
    // then at 1. Three digits or fewer are left alone.
    for (qsizetype at = n.size() - 3; at > 0; at -= 3)
        n.insert(at, FormatSettings().ThousandSeparator);
    return n + QStringLiteral(" KB");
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
    // Only display texts change; sorting still compares real sizes and dates.
    if (role != Qt::DisplayRole || index.column() == 0 || !index.isValid())
        return QFileSystemModel::data(index, role);
    const QModelIndex name = index.siblingAtColumn(0);
    const bool dir = isDir(name);
    switch (index.column()) {
    case 1:
        return dir ? QString() : ShellSizeText(size(name));
    case 2: {
        if (dir) return QStringLiteral("Dateiordner");
        // Only the last suffix counts: "a.tar.gz" gives "GZ-Datei", "README" just "Datei".
        const QString ext = fileInfo(name).suffix();
        return ext.isEmpty() ? QStringLiteral("Datei") : ext.toUpper() + QStringLiteral("-Datei");
    }
    case 3:
        return FormatDateTime(QStringLiteral("ddddd t"), QDateTimeToDateTime(lastModified(name)));
    default:
        return QFileSystemModel::data(index, role);
    }
}
