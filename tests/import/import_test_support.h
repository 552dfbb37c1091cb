#pragma once
// Helpers of the import tests: rules answered from tables, configurations built in a line, files.

#include "import/import_config.h"
#include "import/import_part_rules.h"

#include "data_test_support.h"

#include <QHash>
#include <QString>

// Short codes and rotations from fixed tables; a rotation is looked up by set name and part type.
class TableRules final : public ImportPartRules {
public:
    QHash<int, QString> codes;
    QHash<QString, QHash<int, int>> rotations;

    QString shortCode(int partType) override { return codes.value(partType); }
    int rotation(int partType, const QString& set) override { return rotations.value(set).value(partType); }
};

// A configuration that takes the slots named from the columns given (from 1); every other slot its
// default (empty).
inline ImportConfig MakeConfig(std::initializer_list<std::pair<int, int>> slotColumns, bool header = false,
                               int units = kImportUnitsMillimetres, const QString& delimiter = ",") {
    ImportConfig config;
    config.name = QStringLiteral("Test");
    config.hasHeader = header;
    config.units = units;
    config.delimiter = delimiter;
    for (const auto& [slot, column] : slotColumns)
        config.maps[std::size_t(slot)] = column;
    return config;
}
