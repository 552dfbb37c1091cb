// Reading and writing import configurations.
#include "import/import_config.h"

#include "data/import_fields.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

ImportConfig UnknownImportConfig(const QString& name) {
    ImportConfig config;
    config.name = name;
    config.defaults.fill(QStringLiteral(" "));
    return config;
}

// Each slot starts at -1, so a slot past the end of the stored list reads as "nothing chosen".
// Items beyond kImportSlotCount are ignored, and an item that ReadImportInteger cannot read also
// becomes -1. For example, "0,3" gives slot 0 the default, slot 1 column 3, and every other slot
// -1.
std::array<int, kImportSlotCount> ParseImportMaps(const QString& text) {
    std::array<int, kImportSlotCount> maps;
    maps.fill(-1);
    const QStringList items = text.split(u',');
    for (qsizetype i = 0; i < items.size() && i < kImportSlotCount; ++i)
        maps[std::size_t(i)] = ReadImportInteger(items[i]).value_or(-1);
    return maps;
}

// Items are kept as they stand, untrimmed. Slots past the end of the list stay empty, and items
// beyond kImportSlotCount are dropped.
std::array<QString, kImportSlotCount> ParseImportDefaults(const QString& text) {
    std::array<QString, kImportSlotCount> defaults;
    const QStringList items = text.split(u',');
    for (qsizetype i = 0; i < items.size() && i < kImportSlotCount; ++i)
        defaults[std::size_t(i)] = items[i];
    return defaults;
}

// Every slot is written, -1 included, so the joined list always has kImportSlotCount items and
// ParseImportMaps reads back the same positions.
QString JoinImportMaps(const std::array<int, kImportSlotCount>& maps) {
    QStringList items;
    for (int choice : maps)
        items << QString::number(choice);
    return items.join(u',');
}

// trimmed() acts on the joined text, not on each item. It drops blanks only before the first
// default and after the last one; blanks inside the list are kept.
QString JoinImportDefaults(const std::array<QString, kImportSlotCount>& defaults) {
    return QStringList(defaults.begin(), defaults.end()).join(u',').trimmed();
}

// A comma inside a default would split it into two items on reading and shift every later slot by
// one. The message names the first slot that holds one.
QString UnstorableDefault(const ImportConfig& config) {
    for (int slot = 0; slot < kImportSlotCount; ++slot)
        if (config.defaults[std::size_t(slot)].contains(u','))
            return QStringLiteral("The default of %1 cannot hold a comma.")
                .arg(QLatin1String(kImportSlots[std::size_t(slot)].caption));
    return {};
}

// Returns false so that callers can end with "return fail(...)".
bool ImportConfigStore::fail(const QString& what, const QString& why) {
    m_error = QStringLiteral("%1: %2").arg(what, why);
    return false;
}

// Each public method clears the error first, so errorString() describes only the latest call.
std::optional<QStringList> ImportConfigStore::names() {
    m_error.clear();
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT [Name] FROM [Import] ORDER BY rowid"))) {
        fail(QStringLiteral("Cannot read the import configurations"), query.lastError().text());
        return std::nullopt;
    }
    QStringList list;
    while (query.next())
        list << query.value(0).toString();
    return list;
}

std::optional<ImportConfig> ImportConfigStore::read(const QString& name) {
    m_error.clear();
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT [HasColHeader], [Defs], [Maps], [Units], [Delimiter] FROM [Import] "
                                 "WHERE [Name] = ?"));
    query.addBindValue(name);
    if (!query.exec()) {
        fail(QStringLiteral("Cannot read the import configuration"), query.lastError().text());
        return std::nullopt;
    }
    // A name with no row is not an error: it reads as the configuration UnknownImportConfig
    // builds.
    if (!query.next()) return UnknownImportConfig(name);
    ImportConfig config;
    config.name = name;
    config.hasHeader = query.value(0).toBool();
    config.defaults = ParseImportDefaults(query.value(1).toString());
    config.maps = ParseImportMaps(query.value(2).toString());
    config.units = query.value(3).toInt();
    config.delimiter = query.value(4).toString();
    return config;
}

std::optional<bool> ImportConfigStore::exists(const QString& name) {
    m_error.clear();
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM [Import] WHERE [Name] = ?"));
    query.addBindValue(name);
    // A COUNT query yields exactly one row when it succeeds, so a missing row is treated as a
    // failure too.
    if (!query.exec() || !query.next()) {
        fail(QStringLiteral("Cannot read the import configurations"), query.lastError().text());
        return std::nullopt;
    }
    return query.value(0).toInt() > 0;
}

bool ImportConfigStore::write(const ImportConfig& config) {
    m_error.clear();
    // The values are listed once, in the order both statements bind them. The name comes last to
    // match the WHERE clause of the UPDATE and the column list of the INSERT.
    const QVariantList values{config.hasHeader,
                              JoinImportDefaults(config.defaults),
                              JoinImportMaps(config.maps),
                              config.units,
                              config.delimiter,
                              config.name};
    QSqlQuery query(m_db);
    query.prepare(
        QStringLiteral("UPDATE [Import] SET [HasColHeader] = ?, [Defs] = ?, [Maps] = ?, [Units] = ?, "
                       "[Delimiter] = ? WHERE [Name] = ?"));
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        return fail(QStringLiteral("Cannot save the import configuration"), query.lastError().text());
    // No affected row means no row has this name yet, so the same values are inserted as a new
    // row.
    if (query.numRowsAffected() > 0) return true;
    // prepare() starts a new statement, so the values have to be bound again.
    query.prepare(
        QStringLiteral("INSERT INTO [Import] ([HasColHeader], [Defs], [Maps], [Units], [Delimiter], "
                       "[Name]) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        return fail(QStringLiteral("Cannot save the import configuration"), query.lastError().text());
    return true;
}

// Deleting a name that has no row still succeeds.
bool ImportConfigStore::remove(const QString& name) {
    m_error.clear();
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM [Import] WHERE [Name] = ?"));
    query.addBindValue(name);
    if (!query.exec())
        return fail(QStringLiteral("Cannot delete the import configuration"), query.lastError().text());
    return true;
}
