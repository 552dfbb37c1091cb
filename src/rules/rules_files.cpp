/*
 * Converts table rows to and from the comma-separated text of the exchange files, and turns a rule
 * set or a drawer system into those rows and back into rows ready to insert. Export builds rows
 * with ruleSetTableRows or drawerSystemTableRows and writes them with tableFileText; drawer
 * systems go through drawerSystemFileTexts to get four named texts. Import splits text with
 * tableFileLines and tableFileValues, then readRuleSetFile or readDrawerSystemFiles checks every
 * header name against the known columns and puts the given identifier into the key column.
 * Failures come back as a status or message, and a drawer-system import keeps no table unless all
 * four files read. importedRowMap and importedSlides turn imported rows back into records.
 */
#include "rules/rules_files.h"

#include "rules/rules_texts.h"

#include "core/units.h"
#include "rules/drawer_system.h"
#include "rules/editor_values.h"
#include "rules/item_string.h"
#include "rules/rule_set.h"

namespace {

// Writing swaps each comma inside a value for CommaMark, and reading swaps every CommaMark back,
// so a value such as "a,b" travels as "a`b" and stays in one field.
constexpr QChar Separator = u',';
constexpr QChar CommaMark = u'`';
// Every written line, the last included, ends with CR LF; tableFileLines accepts this and also a
// lone LF or CR.
const QString LineEnd = QStringLiteral("\r\n");

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString fileValue(const QString& value, NullWord nullWord) {
    // Only drawer-system files turn the exact stored word "(null)" into an empty value. A null
    // QString passes through unchanged and joins as an empty field.
    if (nullWord == NullWord::Emptied && value == QLatin1String("(null)")) return QString();
    QString text = value;
    text.replace(Separator, CommaMark);
    // A line break would split the row; the file has no way to carry one.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // CR LF pairs are replaced first so each pair becomes one space; lone CR and LF then become a
    // space each, so "a\r\nb" and "a\rb" both give "a b".
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// The known columns of a table, in table order.
QStringList knownColumns(std::span<const std::string_view> names) {
    QStringList columns;
    for (const std::string_view name : names)
        columns.append(latin1(name));
    return columns;
}

// "ID" comes first, then DrawerRulesTable's column names; drawerSystemTableRows prepends the key
// to packedColumns in the same order.
QStringList drawerRulesColumns() {
    QStringList columns{QStringLiteral("ID")};
    for (const ColumnDesc& column : DrawerRulesTable.columns)
        columns.append(latin1(column.name));
    return columns;
}

// The table's own spelling of a header name (column names are not case sensitive), or nothing.
QString canonicalColumn(const QStringList& known, const QString& name) {
    // Linear scan that returns the first case-insensitive match in the known spelling. An empty
    // result means an unknown header, which both readers treat as a failure.
    for (const QString& column : known)
        if (column.compare(name, Qt::CaseInsensitive) == 0) return column;
    return QString();
}

// What readDrawerSystemFiles needs for one drawer-system file: its file name, its table, the
// column that takes the identifier, and the column names the header may use.
struct TableFileDesc {
    const char* fileName;
    const char* table;
    const char* key;
    QStringList columns;
};

QString fileFailure(const QString& fileName, const QString& why) {
    return QStringLiteral("%1: %2").arg(fileName, why);
}

// One table file of a drawer system into rows; the key column takes the identifier.
bool readTableFile(const TableFileDesc& file, const QString& text, int id, TableImport& result,
                   QString& message) {
    const QString fileName = QString::fromLatin1(file.fileName);
    const QStringList lines = tableFileLines(text);
    if (lines.isEmpty()) {
        message = fileFailure(fileName, QStringLiteral("the file has no header line"));
        return false;
    }
    const QStringList header = tableFileValues(lines.first());
    QStringList columns;
    for (const QString& name : header) {
        // Every header name must be a known column, but the header may list them in any order;
        // columns keeps the table's spelling in header order.
        const QString column = canonicalColumn(file.columns, name);
        if (column.isEmpty()) {
            message = fileFailure(
                fileName, QStringLiteral("table %1 has no column '%2'").arg(QLatin1String(file.table), name));
            return false;
        }
        columns.append(column);
    }
    // The key column is found by its exact spelling in the raw header, not case-insensitively as
    // the column check above is.
    const qsizetype keyPosition = header.indexOf(QString::fromLatin1(file.key));
    if (keyPosition < 0) {
        message = fileFailure(fileName,
                              QStringLiteral("the key column %1 is missing").arg(QLatin1String(file.key)));
        return false;
    }

    result.table = QString::fromLatin1(file.table);
    // Only the DrawerLayerNames file drops rows. Its second value is the slot; a row whose trimmed
    // slot equals that of the last kept row is skipped, so slots 0, 0, 1 keep the first 0 and the
    // 1. lastSlot starts empty, so a first row with an empty or missing slot is skipped as well.
    const bool dropRepeatedSlots = result.table == latin1(DrawerLayerNamesTableDesc.table);
    QString lastSlot;
    for (qsizetype l = 1; l < lines.size(); ++l) {
        const QStringList values = tableFileValues(lines[l]);
        if (dropRepeatedSlots) {
            // A slot that repeats the one of the line kept before is a stray duplicate.
            const QString slot = values.size() > 1 ? values[1].trimmed() : QString();
            if (slot == lastSlot) continue;
            lastSlot = slot;
        }
        if (values.size() < header.size()) {
            message =
                fileFailure(fileName, QStringLiteral("line %1 has fewer values than the header").arg(l + 1));
            return false;
        }
        ImportedRow row;
        for (qsizetype i = 0; i < header.size(); ++i)
            row.append({columns[i], i == keyPosition ? QString::number(id) : values[i]});
        result.rows.append(row);
    }
    return true;
}

} // namespace

QString tableFileText(const TableRows& rows, NullWord nullWord) {
    // Column names are joined as given; only row values go through fileValue.
    QString text = rows.columns.join(Separator) + LineEnd;
    for (const QStringList& row : rows.rows) {
        QStringList values;
        for (const QString& value : row)
            values.append(fileValue(value, nullWord));
        text += values.join(Separator) + LineEnd;
    }
    return text;
}

QStringList tableFileLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.append(text.mid(start, i - start));
        // A CR directly followed by LF is one break; skipping the LF keeps it from ending a
        // second, empty line. "a\r\n\r\nb" gives "a", "", "b".
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Text after the last break becomes the last line. Text ending in a break adds no empty line,
    // and empty text gives no lines at all.
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

QStringList tableFileValues(const QString& line) {
    // Splitting keeps empty parts: "a,,b" gives three values, and an empty line gives one empty
    // value.
    QStringList values = line.split(Separator);
    for (QString& value : values)
        value.replace(CommaMark, Separator);
    return values;
}

bool mayExportSet(const QString& name) {
    // The comparison is exact and case-sensitive, so a set named "Default" may be exported.
    return name != QLatin1String("default");
}

QString cannotExportRuleSetMessage() {
    return QString::fromLatin1(rules_text::kCannotExportRules);
}

QString cannotExportDrawerSystemMessage() {
    return QString::fromLatin1(rules_text::kCannotExportDrawer);
}

QString drawerFolderMismatchMessage() {
    return QString::fromLatin1(rules_text::kFolderMismatch);
}

// One row in DxfGroupTableColumns order. The key column takes id, the spare column an empty (not
// null) text, and every other column the rule set's packed value at that column's index in
// RuleSetTable.
TableRows ruleSetTableRows(const RuleSet& ruleSet, int id) {
    TableRows rows;
    QStringList values;
    for (const std::string_view name : DxfGroupTableColumns) {
        rows.columns.append(latin1(name));
        if (name == DxfGroupKeyColumn)
            values.append(QString::number(id));
        else if (name == DxfGroupSpareColumn)
            values.append(QLatin1String(""));
        else
            values.append(ruleSet.packedColumn(columnIndex(RuleSetTable, name)));
    }
    rows.rows.append(values);
    return rows;
}

DrawerSystemTables drawerSystemTableRows(const tDrawers& drawers, int id, const QString& name,
                                         const QList<SlideDetail>& slides) {
    DrawerSystemTables tables;
    const QString key = QString::number(id);
    tables.drawers.columns = knownColumns(DrawersTableDesc.columns);
    // Values go in the order key, name, note, moreLess, which must match the order of
    // DrawersTableDesc.columns.
    tables.drawers.rows.append({key, name, drawers.note, QString::number(drawers.moreLess)});

    tables.drawerRules.columns = drawerRulesColumns();
    tables.drawerRules.rows.append(QStringList{key} + drawers.packedColumns());

    tables.layerNames.columns = knownColumns(DrawerLayerNamesTableDesc.columns);
    // One row per layer slot from 0 to LayerSlotCount - 1, each holding the key, the slot number
    // and that slot's layer name.
    for (int slot = 0; slot < LayerSlotCount; ++slot)
        tables.layerNames.rows.append({key, QString::number(slot), drawers.layerNames[std::size_t(slot)]});

    tables.slides.columns = knownColumns(SlidesDetailTableDesc.columns);
    for (const SlideDetail& slide : slides) {
        // Here the key is the last value. Include is written as "1" or "0", which importedSlides
        // reads back.
        tables.slides.rows.append({QString::number(slide.record), slide.name,
                                   slide.include ? QStringLiteral("1") : QStringLiteral("0"),
                                   generalNumberText(slide.length), slide.holes, slide.drawerHoles, key});
    }
    return tables;
}

QList<std::pair<QString, QString>> drawerSystemFileTexts(const DrawerSystemTables& tables) {
    // The files come in the order Drawers, DrawerRules, DrawerLayerNames, SlidesDetail, and all
    // four write "(null)" as an empty value.
    return {
        {QString::fromLatin1(DrawersFileName), tableFileText(tables.drawers, NullWord::Emptied)},
        {QString::fromLatin1(DrawerRulesFileName), tableFileText(tables.drawerRules, NullWord::Emptied)},
        {QString::fromLatin1(DrawerLayerNamesFileName), tableFileText(tables.layerNames, NullWord::Emptied)},
        {QString::fromLatin1(SlidesDetailFileName), tableFileText(tables.slides, NullWord::Emptied)},
    };
}

RuleSetImport readRuleSetFile(const QString& text, int id) {
    RuleSetImport result;
    const QStringList lines = tableFileLines(text);
    // Anything but exactly a header and one row leaves the status Ignored with no message. For
    // example, a text ending in an extra blank line has three lines and is ignored.
    if (lines.size() != 2) return result;
    const QStringList header = tableFileValues(lines[0]);
    const QStringList values = tableFileValues(lines[1]);
    if (header.size() != values.size()) return result;

    // Known names come from DxfGroupTableColumns; the first unknown header fails the whole file
    // and leaves no row.
    const QStringList known = knownColumns(DxfGroupTableColumns);
    const QString key = latin1(DxfGroupKeyColumn);
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString column = canonicalColumn(known, header[i]);
        if (column.isEmpty()) {
            result.status = RuleSetImport::Failed;
            result.message = fileFailure(QString::fromLatin1(RuleSetFileName),
                                         QStringLiteral("table DxfGroup has no column '%1'").arg(header[i]));
            result.row.clear();
            return result;
        }
        // The exporting database's identifier never replaces ours, however the header spells the key.
        result.row.append({column, column == key ? QString::number(id) : values[i]});
    }
    result.status = RuleSetImport::Imported;
    return result;
}

DrawerSystemImport readDrawerSystemFiles(const QHash<QString, QString>& files, const QString& folderName,
                                         int id) {
    DrawerSystemImport result;
    const TableFileDesc tableFiles[] = {
        {DrawersFileName, "Drawers", "ID", knownColumns(DrawersTableDesc.columns)},
        {DrawerRulesFileName, "DrawerRules", "ID", drawerRulesColumns()},
        {DrawerLayerNamesFileName, "DrawerLayerNames", "DrawerID",
         knownColumns(DrawerLayerNamesTableDesc.columns)},
        {SlidesDetailFileName, "SlidesDetail", "DetailID", knownColumns(SlidesDetailTableDesc.columns)},
    };
    // All four files are checked for presence first, so the message names the first missing one in
    // this list's order.
    for (const TableFileDesc& file : tableFiles) {
        if (!files.contains(QString::fromLatin1(file.fileName))) {
            result.message =
                fileFailure(QString::fromLatin1(file.fileName), QStringLiteral("the file is missing"));
            return result;
        }
    }

    const QStringList drawerLines = tableFileLines(files.value(QString::fromLatin1(DrawersFileName)));
    if (drawerLines.size() < 2) {
        result.message =
            fileFailure(QString::fromLatin1(DrawersFileName), QStringLiteral("the file has no row"));
        return result;
    }
    // The second value of the first Drawers row is the system's name, compared with the folder
    // name in any letter case. A mismatch returns the fixed mismatch message, which
    // importDrawerSystem recognises by its text.
    const QStringList firstRow = tableFileValues(drawerLines[1]);
    if (firstRow.size() < 2 || firstRow[1].compare(folderName, Qt::CaseInsensitive) != 0) {
        result.message = drawerFolderMismatchMessage();
        return result;
    }

    for (const TableFileDesc& file : tableFiles) {
        TableImport table;
        if (!readTableFile(file, files.value(QString::fromLatin1(file.fileName)), id, table,
                           result.message)) {
            // Tables read before the failing file are dropped, so a failed result never carries
            // part of a system; ok stays false.
            result.tables.clear();
            return result;
        }
        result.tables.append(table);
    }
    result.ok = true;
    return result;
}

QHash<QString, QString> importedRowMap(const ImportedRow& row) {
    QHash<QString, QString> map;
    for (const auto& [column, value] : row)
        map.insert(column, value);
    return map;
}

QList<SlideDetail> importedSlides(const TableImport& slides) {
    QList<SlideDetail> result;
    for (const ImportedRow& row : slides.rows) {
        const QHash<QString, QString> values = importedRowMap(row);
        SlideDetail slide;
        int record = 0;
        // A record that does not read as an integer becomes 0. Include is true only for "1" or for
        // "true" in any case, so "yes" reads as false.
        slide.record = readItemInteger(values.value(QStringLiteral("Record")), record) ? record : 0;
        slide.name = values.value(QStringLiteral("Name"));
        const QString include = values.value(QStringLiteral("Include")).trimmed();
        slide.include =
            include == QLatin1String("1") || include.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        slide.length = ReadStorageLength(values.value(QStringLiteral("Length")));
        slide.holes = values.value(QStringLiteral("Holes"));
        slide.drawerHoles = values.value(QStringLiteral("DrawerHoles"));
        result.append(slide);
    }
    return result;
}
