/*
 * Fills layer names per slot from stored rows, ignoring slots outside 0 to LayerSlotCount-1;
 * global rows overlay existing names, drawer rows build a fresh set.
 */
#include "rules/layer_names.h"

namespace {

bool isSlot(int slot) {
    return slot >= 0 && slot < LayerSlotCount;
}

} // namespace

void applyGlobalLayerRows(LayerNames& names, const QList<LayerRow>& rows) {
    std::array<bool, LayerSlotCount> taken{};
    for (const LayerRow& row : rows) {
        // A later row for an already taken slot is skipped, so the first row wins.
        if (!isSlot(row.slot) || taken[std::size_t(row.slot)]) continue;
        taken[std::size_t(row.slot)] = true;
        names[std::size_t(row.slot)] = row.name;
    }
}

LayerNames drawerLayerNamesFromRows(const QList<LayerRow>& rows) {
    std::array<int, LayerSlotCount> count{};
    LayerNames names;
    for (const LayerRow& row : rows) {
        if (!isSlot(row.slot)) continue;
        const auto slot = std::size_t(row.slot);
        ++count[slot];
        names[slot] = row.name == QLatin1String("(null)") ? QString() : row.name;
    }
    for (std::size_t slot = 0; slot < names.size(); ++slot)
        if (count[slot] != 1) names[slot].clear();
    return names;
}
