#pragma once
// DXF layer names by slot: the 40 global ones and the 40 of each drawer system.

#include "rules/cnc_switch_tables.h"

#include <QList>
#include <QString>

#include <array>

using LayerNames = std::array<QString, LayerSlotCount>;

// One stored row of LayerNames or DrawerLayerNames.
struct LayerRow {
    int slot = 0;
    QString name;
};

// Global names: a slot takes the name of the first row with its number; a slot without a row keeps its name.
void applyGlobalLayerRows(LayerNames& names, const QList<LayerRow>& rows);
// Drawer-system names: a slot takes the name of the single row with its number, a stored "(null)" counting as
// empty; a slot with no row or with several rows is empty.
LayerNames drawerLayerNamesFromRows(const QList<LayerRow>& rows);
