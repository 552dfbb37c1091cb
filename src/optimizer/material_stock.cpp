// Reading a material's sheet row and off cuts.
#include "optimizer/material_stock.h"

#include "core/units.h"
#include "data/material_lookup.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

QString SheetThicknessText(double thickness) {
    return FormatNumberPattern(thickness, "#.0##");
}

// Fails with nullopt, writing the reason to error when one is given; the sheet is resolved first,
// then its row is read, then its off cuts.
std::optional<SheetStock> LoadMaterialStock(const QSqlDatabase& db, const QString& name, double thickness,
                                            const StockOptions& options, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<SheetStock> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The sheet is found as the materials list found it, whatever text its thickness is stored with.
    QString why;
    const MaterialResolution sheet = FindSheet(db, name, thickness, &why);
    // Failed marks a lookup error, reported with its own reason, as opposed to a sheet that is
    // simply not there.
    if (sheet.status == MaterialLookup::Failed) return fail(why);
    if (!sheet.isFound())
        return fail(QStringLiteral("No sheet of %1 %2").arg(name, SheetThicknessText(thickness)));
    const int sheetRow = sheet.materialId;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(
            QStringLiteral("SELECT [MaterialID], [Length], [Width], [KF], [Cost], [WD], [HT], [HasGrain] "
                           "FROM [Material] WHERE [MaterialID] = ?")))
        return fail(q.lastError().text());
    q.addBindValue(sheetRow);
    if (!q.exec()) return fail(q.lastError().text());
    // No row for an id FindSheet gave is reported as a missing sheet unless the query itself
    // recorded an error.
    if (!q.next()) {
        if (q.lastError().isValid()) return fail(q.lastError().text());
        return fail(QStringLiteral("No sheet of %1 %2").arg(name, SheetThicknessText(thickness)));
    }
    SheetStock found;
    PackingJob& job = found.job;
    // The job's sizes go through ReadStorageLength from text, while the MaterialSheet sizes below
    // come from the WD and HT columns as plain numbers.
    job.sheetLength = ReadStorageLength(q.value(1).toString());
    job.sheetWidth = ReadStorageLength(q.value(2).toString());
    job.kerf = q.value(3).toDouble();
    job.trim = options.trim;
    job.grain = q.value(7).toBool();
    job.noRotation = options.noRotation;
    job.useOffcuts = options.useOffcuts;

    found.sheet.kerf = job.kerf;
    found.sheet.cost = q.value(4).toDouble();
    found.sheet.sheetWidth = q.value(5).toDouble();
    found.sheet.sheetLength = q.value(6).toDouble();
    found.sheet.noGrain = !job.grain;
    // Releases the sheet query's results before the off-cut query runs on the same connection.
    q.finish();

    if (options.useOffcuts) {
        QSqlQuery o(db);
        o.setForwardOnly(true);
        if (!o.prepare(QStringLiteral(
                "SELECT [Length], [Width], [Quantity] FROM [Partial] WHERE [MaterialID] = ? ORDER BY [ID]")))
            return fail(o.lastError().text());
        o.addBindValue(sheetRow);
        if (!o.exec()) return fail(o.lastError().text());
        while (o.next()) {
            OffcutInput piece;
            piece.length = ReadStorageLength(o.value(0).toString());
            piece.width = ReadStorageLength(o.value(1).toString());
            piece.quantity = o.value(2).toInt();
            // A piece the trim leaves nothing of can hold no part; it is not stock.
            const bool usable = piece.length > 2 * job.trim && piece.width > 2 * job.trim;
            if (piece.quantity > 0 && usable) job.offcuts.push_back(piece);
        }
        // next() also returns false on a read error, so the error is checked once the loop ends.
        if (o.lastError().isValid()) return fail(o.lastError().text());
    }
    return found;
}
