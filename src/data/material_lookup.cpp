// The lookup of a sheet by name and thickness.
#include "data/material_lookup.h"

#include "core/units.h"

#include <QSqlError>
#include <QSqlQuery>

bool IsSheetThickness(const QString& storedThickness, double thickness) {
    return RoundHalfAway(ReadStorageLength(storedThickness), 3) == RoundHalfAway(thickness, 3);
}

MaterialResolution FindSheet(const QSqlDatabase& db, const QString& name, double thickness, QString* error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Few sheets share a name; the thickness is compared here, as a number.
    bool ok = query.prepare(QStringLiteral(
        "SELECT [MaterialID], [Thickness] FROM [Material] WHERE [Material] = ? ORDER BY [MaterialID]"));
    query.addBindValue(name);
    ok = ok && query.exec();
    while (ok && query.next())
        if (IsSheetThickness(query.value(1).toString(), thickness))
            return MaterialResolution::found(query.value(0).toInt());
    if (!ok || query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return {MaterialLookup::Failed, 0};
    }
    return {};
}
