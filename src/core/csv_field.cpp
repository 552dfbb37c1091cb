/*
 * Leaves plain text as it is, and wraps text holding a comma, quote, CR or LF in quotes with every
 * inner quote doubled.
 */
#include "core/csv_field.h"

QString CsvField(const QString& value) {
    const bool quoted =
        value.contains(u',') || value.contains(u'"') || value.contains(u'\r') || value.contains(u'\n');
    if (!quoted) return value;
    QString field = value;
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + field + u'"';
}
