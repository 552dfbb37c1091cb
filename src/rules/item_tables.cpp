/*
 * Runtime lookups that scan a RecordTable in order, so the first matching column or item wins.
 */
#include "rules/item_tables.h"

int columnIndex(const RecordTable& table, std::string_view name) {
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].name == name) return static_cast<int>(c);
    return -1;
}

ItemPlace itemPlace(const RecordTable& table, std::string_view key) {
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        for (const ItemDesc& item : table.columns[c].items)
            if (itemHasKey(table.columns[c], item, key)) return {static_cast<int>(c), item.position};
    // An invalid place (column -1) when no item has the key.
    return {};
}

// The place must be valid, and position indexes items directly, so the column's positions must run
// in order.
const ItemDesc& itemDesc(const RecordTable& table, ItemPlace place) {
    return table.columns[static_cast<std::size_t>(place.column)]
        .items[static_cast<std::size_t>(place.position)];
}
