// Fuzzes the parts-file reader without a database: any bytes convert or are refused with a message naming
// the file, and the rewritten lists keep their shape.

#include "core/expr_eval.h"
#include "data/import_fields.h"
#include "fuzz_check.h"
#include "import/import_part_rules.h"
#include "import/import_rows.h"
#include "import/list_rewriting.h"

#include <cstddef>
#include <cstdint>

namespace {

class FixedRules final : public ImportPartRules {
public:
    QString shortCode(int partType) override { return partType % 2 ? QStringLiteral("DBL") : QString(); }
    int rotation(int partType, const QString& set) override { return set.isEmpty() ? 0 : partType & 3; }
};

// The first byte chooses delimiter, header and units; every slot takes a column, some beyond the line.
ImportConfig ConfigFor(std::uint8_t choice) {
    ImportConfig config;
    config.name = QStringLiteral("Fuzz");
    const char delimiters[] = {',', ';', '\t', '|'};
    config.delimiter = QString(QChar(delimiters[choice & 3]));
    config.hasHeader = choice & 4;
    config.units = choice & 8 ? kImportUnitsInches : kImportUnitsMillimetres;
    for (int slot = 0; slot < kImportSlotCount; ++slot)
        config.maps[std::size_t(slot)] = (slot + choice) % 44;
    return config;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static TExprEval eval;
    static FixedRules rules;
    const ImportConfig config = ConfigFor(data[0]);
    const QString text =
        DecodeImportText(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));

    ImportedFile file;
    QString error;
    if (ConvertImportText(text, QStringLiteral("fuzz.csv"), config, eval, rules, file, error)) {
        FUZZ_CHECK(!file.parts.isEmpty());
        int previous = 0;
        for (qsizetype i = 0; i < file.parts.size(); ++i) {
            const ImportedPart part = file.parts[i];
            FUZZ_CHECK(part.line > previous); // lines in file order, counted from 1
            previous = part.line;
            FUZZ_CHECK(part.values[SlotPartId].toString().size() >= 3);
            FUZZ_CHECK(part.rotate >= 0 && part.rotate <= 3);
            // Flat lists end with their separator; everything else is stored without a line break.
            const QString drawers = part.values[SlotDrawers].toString();
            FUZZ_CHECK(drawers.isEmpty() || drawers.endsWith(u','));
            FUZZ_CHECK(!part.values[SlotClosets].toString().contains(u'\n'));
        }
    } else {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(file.parts.isEmpty());
    }

    // The list rewriting on the whole text: every group of a Doors list has at least its five items.
    const ListReading reading{eval, config.inches(), nullptr};
    const QString doors = RewriteGroupedList(text, 0, reading);
    if (!doors.isEmpty()) {
        const qsizetype groups = QString(text).remove(QStringLiteral("~ ")).count(u'|') + 1;
        FUZZ_CHECK(doors.count(u',') + 1 >= 5 * groups);
    }
    (void)RewriteFlatList(text, data[0] % kFlatPatternCount, reading);
    (void)RewriteClosets(text, reading);
    return 0;
}
