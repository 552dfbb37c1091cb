/*
 * Builds the SQL statements that store and copy rule sets, CNC switches and drawer systems from
 * the table descriptions, so every identifier comes from a description and every value travels as
 * a bound parameter. packedUpdate writes one packed string per column into a single keyed row.
 * rowCopy clones a row inside the same table with INSERT ... SELECT, giving some columns new
 * values and copying the rest. Each statement's values list follows the order of its "?"
 * placeholders, which is why the key of the source or target row is always appended last.
 */
#include "rules/rules_sql.h"

#include "rules/cnc_switches.h"
#include "rules/drawer_system.h"
#include "rules/rule_set.h"

#include <QStringList>

namespace {

// Wraps a Latin-1 identifier in square brackets, e.g. "Note" becomes "[Note]".
QString bracketed(std::string_view name) {
    return u'[' + QString::fromLatin1(name.data(), qsizetype(name.size())) + u']';
}

// Keeps the table's column order, which packedUpdate and the clone copies pair with values by
// position.
QStringList bracketedColumns(const RecordTable& table) {
    QStringList names;
    for (const ColumnDesc& column : table.columns)
        names.append(bracketed(column.name));
    return names;
}

// "UPDATE table" with one line per packed column and the key last.
SqlStatement packedUpdate(const RecordTable& table, const QStringList& packed, int id) {
    SqlStatement statement;
    // packed must hold at least one entry per column, since packed[c] is bound to column c. For
    // columns A and B the text is "UPDATE [T]", "  SET [A] = ?,", "  [B] = ?", "  WHERE [ID] = ?;"
    // with values packed[0], packed[1], id.
    QStringList lines{QStringLiteral("UPDATE ") + bracketed(table.table)};
    const QStringList columns = bracketedColumns(table);
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const QString head = c == 0 ? QStringLiteral("  SET ") : QStringLiteral("  ");
        const QString tail = c + 1 < columns.size() ? QStringLiteral(",") : QString();
        lines.append(head + columns[c] + QStringLiteral(" = ?") + tail);
        statement.values.append(packed[c]);
    }
    // The key is bound after every column value because its placeholder comes last in the text.
    lines.append(QStringLiteral("  WHERE [ID] = ?;"));
    statement.values.append(id);
    statement.text = lines.join(u'\n');
    return statement;
}

// A copy of the key's row under a new key: the columns listed are copied, the others given as values.
SqlStatement rowCopy(std::string_view table, const QStringList& givenColumns, const QStringList& givenSelect,
                     const QStringList& copiedColumns, std::string_view keyColumn, QVariantList values) {
    // Given columns come first in both the INSERT list and the SELECT list, so givenSelect[i]
    // lands in givenColumns[i] and each copied column lands in itself.
    const QStringList all = givenColumns + copiedColumns;
    SqlStatement statement;
    // %1 appears twice, so the row is read from and written to the same table. values holds the
    // given values first and then the source key for the WHERE placeholder.
    statement.text = QStringLiteral("INSERT INTO %1 (%2)\n  SELECT %3\n  FROM %1 WHERE %4 = ?;")
                         .arg(bracketed(table), all.join(QLatin1String(", ")),
                              (givenSelect + copiedColumns).join(QLatin1String(", ")), bracketed(keyColumn));
    statement.values = std::move(values);
    return statement;
}

} // namespace

SqlStatement ruleSetUpdateStatement(const RuleSet& ruleSet, int id) {
    return packedUpdate(RuleSetTable, ruleSet.packedColumns(), id);
}

SqlStatement ruleSetNoteStatement(const QString& note, int id) {
    return {QStringLiteral("UPDATE [Rules] SET [Note] = ? WHERE [ID] = ?;"), {note, id}};
}

QList<SqlStatement> ruleSetCloneStatements(const QString& newName, int newId, int sourceId) {
    // COALESCE gives the clone an empty note when the source's note is null or the source has no
    // Rules row.
    SqlStatement rules{
        QStringLiteral("INSERT INTO [Rules] ([Name], [ID], [Note])\n"
                       "  VALUES (?, ?, COALESCE((SELECT [Note] FROM [Rules] WHERE [ID] = ?), ''));"),
        {newName, newId, sourceId}};
    // Values {newId, "", sourceId} fill the two "?" in the SELECT list (key and spare column) and
    // then the WHERE key.
    SqlStatement group =
        rowCopy(RuleSetTable.table, {bracketed(DxfGroupKeyColumn), bracketed(DxfGroupSpareColumn)},
                {QStringLiteral("?"), QStringLiteral("?")}, bracketedColumns(RuleSetTable), DxfGroupKeyColumn,
                {newId, QStringLiteral(""), sourceId});
    return {rules, group};
}

SqlStatement cncSwitchesUpdateStatement(const CncSwitches& switches) {
    // There is no WHERE clause, so every row of the switch table gets the packed switches in its
    // first column.
    return {QStringLiteral("UPDATE %1 SET %2 = ?;")
                .arg(bracketed(CncSwitchTable.table), bracketed(CncSwitchTable.columns[0].name)),
            {switches.packed()}};
}

SqlStatement drawerRulesUpdateStatement(const tDrawers& drawers, int id) {
    return packedUpdate(DrawerRulesTable, drawers.packedColumns(), id);
}

SqlStatement drawerHeaderStatement(const tDrawers& drawers, int id) {
    return {QStringLiteral("UPDATE [Drawers] SET [MoreLess] = ?, [Note] = ? WHERE [ID] = ?;"),
            {drawers.moreLess, drawers.note, id}};
}

QList<SqlStatement> drawerSystemCloneStatements(const QString& newName, int newId, int sourceId) {
    const auto names = [](const DrawerTableDesc& desc) {
        QStringList columns;
        for (const std::string_view name : desc.columns)
            columns.append(bracketed(name));
        return columns;
    };
    SqlStatement header{QStringLiteral("INSERT INTO [Drawers] ([Name], [ID]) VALUES (?, ?);"),
                        {newName, newId}};
    // The DrawerRules row is looked up by its "ID" column, and its listed columns are copied under
    // newId.
    SqlStatement rules = rowCopy(DrawerRulesTable.table, {QStringLiteral("[ID]")}, {QStringLiteral("?")},
                                 bracketedColumns(DrawerRulesTable), "ID", {newId, sourceId});

    // Every column but the key is copied.
    const auto copyOthers = [&](const DrawerTableDesc& desc) {
        QStringList copied = names(desc);
        // Drops the key from the copied list so that it is given only once, as newId.
        copied.removeOne(bracketed(desc.keyColumn));
        return rowCopy(desc.table, {bracketed(desc.keyColumn)}, {QStringLiteral("?")}, copied, desc.keyColumn,
                       {newId, sourceId});
    };
    // The header row comes first, followed by the copies, which are all keyed on newId.
    return {header, rules, copyOthers(DrawerLayerNamesTableDesc), copyOthers(SlidesDetailTableDesc)};
}
