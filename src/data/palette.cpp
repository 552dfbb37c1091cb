// The palette rows of the Colors table.
#include "data/palette.h"

#include "data/sql_savepoint.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace {

// Both overloads return false, so a caller can end with return fail(...); a null error still gives
// false.
bool fail(QString* error, const QString& what, const QSqlQuery& query) {
    if (error) *error = QStringLiteral("%1: %2").arg(what, query.lastError().text());
    return false;
}

bool fail(QString* error, const QString& what, const SqlSavepoint& savepoint) {
    if (error) *error = QStringLiteral("%1: %2").arg(what, savepoint.errorString());
    return false;
}

} // namespace

Palette InitialPalette() {
    Palette palette{};
    // Value-initialised to zero, then the first entry set.
    palette[0] = 0xFFFFFF;
    return palette;
}

Palette FactoryPalette() {
    // Seventeen entries; entry i is the factory colour of the row whose ID is i + 1.
    return {0xF7F7F7, 0x8B8B8B, 0xC488FF, 0x00D500, 0x2F97FF, 0xFBA53C, 0x000000, 0x808080, 0x0000FF,
            0x00D500, 0xFF1A8C, 0x0000FF, 0x0000FF, 0xE7CEFF, 0xCCFFFF, 0x000000, 0xD9FFD9};
}

bool EnsurePalette(const QSqlDatabase& db, QString* error) {
    // The table and its missing rows, all or none.
    SqlSavepoint savepoint(db);
    // Working inside a savepoint lets a failure at any step roll back the table creation and any
    // rows added.
    if (!savepoint.isActive()) return fail(error, QStringLiteral("Cannot complete the palette"), savepoint);
    QSqlQuery query(db);
    if (!query.exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'Colors'")))
        return fail(error, QStringLiteral("Cannot read the palette"), query);
    // No row from sqlite_master means the table is missing.
    if (!query.next() &&
        !query.exec(QStringLiteral("CREATE TABLE [Colors] ([ID] INTEGER PRIMARY KEY, [Color] INTEGER)")))
        return fail(error, QStringLiteral("Cannot create the palette"), query);
    if (!query.exec(QStringLiteral("SELECT [ID] FROM [Colors]")))
        return fail(error, QStringLiteral("Cannot read the palette"), query);
    QSet<qlonglong> present;
    int rows = 0;
    for (; query.next(); ++rows)
        present.insert(query.value(0).toLongLong());
    // This tests the number of rows, whatever their IDs; with exactly 17 nothing is added.
    if (rows == kPaletteSize)
        return savepoint.commit() || fail(error, QStringLiteral("Cannot read the palette"), savepoint);
    const Palette factory = FactoryPalette();
    if (!query.prepare(QStringLiteral("INSERT INTO [Colors] ([ID], [Color]) VALUES (?, ?)")))
        return fail(error, QStringLiteral("Cannot complete the palette"), query);
    // For example, with rows 1 to 15 present, IDs 16 and 17 are added with factory entries 15 and
    // 16.
    for (int id = 1; id <= kPaletteSize; ++id) {
        if (present.contains(id)) continue;
        query.bindValue(0, id);
        query.bindValue(1, factory[id - 1]);
        if (!query.exec()) return fail(error, QStringLiteral("Cannot complete the palette"), query);
    }
    return savepoint.commit() || fail(error, QStringLiteral("Cannot complete the palette"), savepoint);
}

bool LoadColors(const QSqlDatabase& db, Palette& palette, QString* error) {
    QSqlQuery query(db);
    // Read outside any savepoint; an empty table leaves the palette as it was and still returns
    // true.
    if (!query.exec(QStringLiteral("SELECT [ID], [Color] FROM [Colors]")))
        return fail(error, QStringLiteral("Cannot read the palette"), query);
    while (query.next()) {
        bool idOk = false, colorOk = false;
        const qlonglong id = query.value(0).toLongLong(&idOk);
        const int color = query.value(1).toInt(&colorOk);
        // Values that do not read as integers and IDs outside 1 to 17 are skipped.
        if (idOk && colorOk && id >= 1 && id <= kPaletteSize) palette[id - 1] = color;
    }
    return true;
}

bool SaveColors(const QSqlDatabase& db, const Palette& palette, QString* error) {
    // All 17 entries or none; a savepoint, so that it also nests inside a caller's transaction.
    SqlSavepoint savepoint(db);
    if (!savepoint.isActive()) return fail(error, QStringLiteral("Cannot save the palette"), savepoint);
    QSqlQuery update(db), insert(db);
    if (!update.prepare(QStringLiteral("UPDATE [Colors] SET [Color] = ? WHERE [ID] = ?")))
        return fail(error, QStringLiteral("Cannot save the palette"), update);
    if (!insert.prepare(QStringLiteral("INSERT INTO [Colors] ([ID], [Color]) VALUES (?, ?)")))
        return fail(error, QStringLiteral("Cannot save the palette"), insert);
    // Each ID is updated first and inserted only when no row was affected, so both a full and a
    // partial table end with 17 rows.
    for (int id = 1; id <= kPaletteSize; ++id) {
        update.bindValue(0, palette[id - 1]);
        update.bindValue(1, id);
        if (!update.exec()) return fail(error, QStringLiteral("Cannot save the palette"), update);
        if (update.numRowsAffected() > 0) continue;
        insert.bindValue(0, id);
        insert.bindValue(1, palette[id - 1]);
        if (!insert.exec()) return fail(error, QStringLiteral("Cannot save the palette"), insert);
    }
    return savepoint.commit() || fail(error, QStringLiteral("Cannot save the palette"), savepoint);
}
