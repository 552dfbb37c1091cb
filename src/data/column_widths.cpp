/*
 * Reads and writes the parts grid's column widths as UTF-8 "field=width" lines; writing replaces
 * the whole file through QSaveFile.
 */
#include "data/column_widths.h"

#include <QFile>
#include <QSaveFile>

QList<ColumnWidth> ReadColumnWidths(const QString& path) {
    QList<ColumnWidth> widths;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return widths;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const QStringList items = line.split(QLatin1Char('='));
        // A blank line, or one with no "=" or two of them such as "a=b=3", does not give exactly
        // two items and is skipped.
        if (items.size() != 2) continue;
        const QString field = items[0].trimmed();
        bool ok = false;
        const int width = items[1].trimmed().toInt(&ok);
        if (field.isEmpty() || !ok || width <= 0) continue;
        widths.append({field, width});
    }
    return widths;
}

bool WriteColumnWidths(const QString& path, const QList<ColumnWidth>& widths, QString* error) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        QByteArray text;
        for (const ColumnWidth& column : widths)
            text += column.field.toUtf8() + '=' + QByteArray::number(column.width) + "\r\n";
        file.write(text);
        if (file.commit()) return true;
    }
    if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return false;
}
