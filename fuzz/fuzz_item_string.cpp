// Fuzzes the packed item string reader under both splitting rules, and the rules files, and checks that what
// was read, once written, reads back the same and writes the same text again.

#include "core/units.h"
#include "fuzz_check.h"
#include "rules/ansi_text.h"
#include "rules/cnc_switches.h"
#include "rules/drawer_system.h"
#include "rules/joinery.h"
#include "rules/rule_set.h"
#include "rules/rules_files.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// What writing does to a value that was read: numbers keep four decimals, texts may lose their commas, and a
// strict column reads an empty list or text back as one blank.
bool sameAfterWriting(const ItemDesc& item, const Encoding& encoding, Splitting splitting,
                      const ItemValue& read, const ItemValue& again) {
    switch (item.kind) {
    case ItemKind::Number: {
        const double a = std::get<double>(read);
        const double b = std::get<double>(again);
        return std::isfinite(b) && std::fabs(a - b) <= 0.00005 + 1e-15 * std::fabs(a);
    }
    case ItemKind::Flag:
        return std::get<bool>(again) == (std::get<bool>(read) && !item.alwaysWrittenClear);
    case ItemKind::List:
    case ItemKind::Text: {
        QString expected = std::get<QString>(read);
        if (item.kind == ItemKind::Text && encoding.textCommasRemoved) expected.remove(u',');
        if (expected.isEmpty() && splitting == Splitting::Strict) expected = QStringLiteral(" ");
        return std::get<QString>(again) == expected;
    }
    case ItemKind::Integer:
    case ItemKind::Unused:
        return read == again;
    }
    return false;
}

// Reads the text as one column of the record, writes it, reads that again and writes it once more.
template <class Record> void checkColumn(Record& record, int index, const QString& input) {
    const RecordTable& table = Record::table();
    const ColumnDesc& column = table.columns[std::size_t(index)];
    record.readColumn(index, input);
    const ColumnValues read = record.columnValues(index);
    FUZZ_CHECK(read.size() == column.items.size());
    const QString written = record.packedColumn(index);
    FUZZ_CHECK(splitItems(written, column.splitting).size() == column.positions());

    record.readColumn(index, written);
    const ColumnValues again = record.columnValues(index);
    for (std::size_t p = 0; p < read.size(); ++p)
        FUZZ_CHECK(sameAfterWriting(column.items[p], table.encoding, column.splitting, read[p], again[p]));
    FUZZ_CHECK(record.packedColumn(index) == written);
}

void checkRulesFiles(const QByteArray& bytes) {
    // Any bytes decode, and decoded text is kept by writing it again.
    const QString decoded = decodeAnsiText(bytes);
    FUZZ_CHECK(decodeAnsiText(encodeAnsiText(decoded)) == decoded);
    const RuleSetImport imported = readRuleSetFile(decoded, 1);
    if (imported.status == RuleSetImport::Imported) {
        RuleSet rules;
        rules.readRow(importedRowMap(imported.row));
    }
    const QHash<QString, QString> files{{QString::fromLatin1(DrawersFileName), decoded},
                                        {QString::fromLatin1(DrawerRulesFileName), decoded},
                                        {QString::fromLatin1(DrawerLayerNamesFileName), decoded},
                                        {QString::fromLatin1(SlidesDetailFileName), decoded}};
    const DrawerSystemImport drawerImport = readDrawerSystemFiles(files, QStringLiteral("x"), 2);
    FUZZ_CHECK(drawerImport.ok == (drawerImport.tables.size() == 4));
}

void checkJoinery(const QString& input) {
    for (const JoineryColumnDesc& desc : JoineryColumns) {
        for (const int version : {0, 1})
            FUZZ_CHECK(joineryBoxTexts(desc.column, input, {FractionalInches, 2, 1, version}).size() ==
                       desc.boxes);
    }
}

} // namespace

// The first byte picks what the rest is read as: a column of a rule set, a drawer system or the switches, the
// rules files, or joinery columns.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QString input = QString::fromUtf8(bytes);

    for (const Splitting splitting : {Splitting::Lenient, Splitting::Strict})
        FUZZ_CHECK(splitItems(input, splitting).size() <= input.size() + 1);

    const int ruleColumns = int(RuleSetTable.columns.size());
    const int drawerColumns = int(DrawerRulesTable.columns.size());
    const int choice = data[0] % (ruleColumns + drawerColumns + 3);
    if (choice < ruleColumns) {
        RuleSet rules;
        checkColumn(rules, choice, input);
    } else if (choice < ruleColumns + drawerColumns) {
        tDrawers drawers;
        checkColumn(drawers, choice - ruleColumns, input);
    } else if (choice == ruleColumns + drawerColumns) {
        CncSwitches switches;
        checkColumn(switches, 0, input);
    } else if (choice == ruleColumns + drawerColumns + 1) {
        checkRulesFiles(bytes);
    } else {
        checkJoinery(input);
    }
    return 0;
}
