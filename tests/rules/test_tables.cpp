/*
 * Checks the static item tables of the rule set, the CNC switches and the drawer rules against
 * what the rest of the code relies on: position totals, lookup keys that are unique and that
 * itemPlace finds again, defaults that parse as their item kind, drawer columns that share a
 * layout, new records that start from those defaults, layer slot numbering and the DXF group
 * column order. Tables lists the three tables so that the checks which hold for every table run
 * over each one in turn. positionCount sums what each column reports as its positions.
 */
#include "rules/cnc_switches.h"
#include "rules/drawer_system.h"
#include "rules/rule_set.h"
#include "rules_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The three tables walked by the checks that hold for every table; a table left out of this array
// is not covered by them.
const RecordTable* const Tables[] = {&RuleSetTable, &CncSwitchTable, &DrawerRulesTable};

// Adds up column.positions() over every column of the table; a table with no columns gives 0.
int positionCount(const RecordTable& table) {
    int count = 0;
    for (const ColumnDesc& column : table.columns)
        count += column.positions();
    return count;
}

TEST(ItemTables, HoldEveryPositionOfTheirColumns) {
    // The totals are fixed, so any change to a column's positions changes a sum here and the
    // expected number must change with the table.
    EXPECT_EQ(positionCount(RuleSetTable), 237);
    EXPECT_EQ(positionCount(CncSwitchTable), 33);
    EXPECT_EQ(positionCount(DrawerRulesTable), 245);
}

// Code and the editor find items by control (or by name where there is none), so no key may repeat.
TEST(ItemTables, KeysAreUniqueAndFoundAgain) {
    for (const RecordTable* table : Tables) {
        std::set<std::string_view> keys;
        for (std::size_t c = 0; c < table->columns.size(); ++c) {
            for (const ItemDesc& item : table->columns[c].items) {
                // Unused items must carry no control, name or default, and they take no part in
                // the key check.
                if (item.kind == ItemKind::Unused) {
                    EXPECT_TRUE(item.control.empty() && item.name.empty() && item.defaultText.empty());
                    continue;
                }
                // Columns that share a layout (non-empty record) repeat the same names, so an item
                // there without a control is skipped before the uniqueness check instead of
                // clashing with its twin in another column.
                if (item.control.empty() && !table->columns[c].record.empty()) {
                    // An item of a shared layout without a control is reached through its view, by name.
                    EXPECT_FALSE(item.name.empty());
                    continue;
                }
                // The key is the control when there is one and the name otherwise; the set is
                // rebuilt for each table, so the same key may appear in two different tables.
                const std::string_view key = item.control.empty() ? item.name : item.control;
                EXPECT_FALSE(key.empty()) << table->columns[c].name << " " << item.position;
                // insert() returns false in .second when the key is already in the set, which
                // marks a duplicate.
                EXPECT_TRUE(keys.insert(key).second) << key;
                // Looking the key up again must give back the column index and position of this
                // very item.
                const ItemPlace place = itemPlace(*table, key);
                EXPECT_EQ(place.column, int(c));
                EXPECT_EQ(place.position, item.position);
            }
        }
    }
    // Neither an empty key nor an unknown one may match an item; both give an invalid place.
    EXPECT_FALSE(itemPlace(RuleSetTable, "").valid());
    EXPECT_FALSE(itemPlace(RuleSetTable, "NoSuchControl").valid());
}

TEST(ItemTables, DefaultsReadAsTheirKind) {
    for (const RecordTable* table : Tables) {
        for (const ColumnDesc& column : table->columns) {
            for (const ItemDesc& item : column.items) {
                // Built with an explicit length because defaultText is a string view and need not
                // end in a null character.
                const QString text =
                    QString::fromLatin1(item.defaultText.data(), qsizetype(item.defaultText.size()));
                switch (item.kind) {
                case ItemKind::Number: {
                    double value = 0;
                    EXPECT_TRUE(readItemNumber(text, value)) << column.name << " " << item.position;
                    break;
                }
                case ItemKind::Integer: {
                    int value = 0;
                    EXPECT_TRUE(readItemInteger(text, value)) << column.name << " " << item.position;
                    break;
                }
                case ItemKind::Flag:
                    // A flag's default is exactly "1" or "0", with no other spelling accepted.
                    EXPECT_TRUE(text == u"1" || text == u"0") << column.name << " " << item.position;
                    break;
                case ItemKind::Text:
                    // Text items start empty.
                    EXPECT_TRUE(text.isEmpty());
                    break;
                // List defaults are free text such as "37,-42", so they are not parsed; Unused
                // items were already checked above.
                case ItemKind::List:
                case ItemKind::Unused:
                    break;
                }
            }
        }
    }
}

TEST(ItemTables, DrawerColumnsFollowTheirLayouts) {
    for (const ColumnDesc& column : DrawerRulesTable.columns) {
        // Only columns with the pilot set layout split leniently; every other drawer column splits
        // strictly.
        const bool pilot = column.record == PilotSetRecord;
        EXPECT_EQ(column.splitting, pilot ? Splitting::Lenient : Splitting::Strict) << column.name;
    }
    // The columns of a layout differ only in their controls.
    const ColumnDesc& front =
        DrawerRulesTable.columns[std::size_t(columnIndex(DrawerRulesTable, "FrontHoles1"))];
    const ColumnDesc& bottom =
        DrawerRulesTable.columns[std::size_t(columnIndex(DrawerRulesTable, "BottomHoles2"))];
    // Item by item, kind, default and name are equal, so the two columns differ at most in their
    // controls.
    for (std::size_t i = 0; i < front.items.size(); ++i) {
        EXPECT_EQ(front.items[i].kind, bottom.items[i].kind);
        EXPECT_EQ(front.items[i].defaultText, bottom.items[i].defaultText);
        EXPECT_EQ(front.items[i].name, bottom.items[i].name);
    }
}

// A record just made holds the defaults of the tables, item by item.
TEST(ItemTables, NewRecordsHoldTheTableDefaults) {
    const RuleSet rules;
    // Spot checks cover each accessor kind (number, list, integer, flag, text), including a
    // negative number default and an empty list.
    EXPECT_EQ(rules.number("EditShelfDepth"), 8);
    EXPECT_EQ(rules.list("EditUpperShelfList"), u"37,-42");
    EXPECT_EQ(rules.integer("EditClusterSize"), 3);
    EXPECT_EQ(rules.number("EditAutoShelfDepth"), -1);
    EXPECT_EQ(rules.number("EditRafixBackOffsetAdj"), 1.5);
    EXPECT_EQ(rules.list("EditMinifixTallList"), u"32,-32,c1");
    EXPECT_EQ(rules.list("EditSidePilotFullList"), u"");
    EXPECT_TRUE(rules.flag("BlindDadoItem6"));
    EXPECT_FALSE(rules.flag("cbCombinedDepth"));
    EXPECT_EQ(rules.number("EditThirdDiameter"), 3.2);
    EXPECT_EQ(rules.text("BackPilotItem6"), u"");

    const tDrawers drawers;
    EXPECT_EQ(drawers.number("EditDrawerFrontBackTenonAdjust"), 0.3);
    EXPECT_EQ(drawers.list("EditHookList"), u"5");
    // Drawer records also expose their layout-based columns as sub-records reached by column name,
    // read with the same accessors.
    EXPECT_EQ(drawers.drawerDado("DrawerBottom3").integer("parts"), 7);
    EXPECT_TRUE(drawers.holeSet("BackHoles2").flag("active"));
    EXPECT_FALSE(drawers.flag("DrawerTenonItem9"));

    const CncSwitches switches;
    EXPECT_EQ(switches.number("EditScalingLabels"), 0);
    EXPECT_FALSE(switches.flag("cbDxf2D"));
    EXPECT_EQ(switches.text("EditNarrowModifier"), u"");

    // Every value equals the default text read as its kind.
    for (std::size_t c = 0; c < RuleSetTable.columns.size(); ++c)
        EXPECT_EQ(rules.columnValues(int(c)), columnDefaults(RuleSetTable.columns[c]));
    // The drawer table is compared column by column in the same way; CncSwitches has only the spot
    // checks above.
    for (std::size_t c = 0; c < DrawerRulesTable.columns.size(); ++c)
        EXPECT_EQ(drawers.columnValues(int(c)), columnDefaults(DrawerRulesTable.columns[c]));
}

TEST(ItemTables, GlobalAndDrawerLayerSlotsAreDistinctAndInRange) {
    std::set<int> globalSlots;
    for (const LayerSlotDesc& slot : GlobalLayerSlots) {
        // Each slot lies in [0, LayerSlotCount).
        EXPECT_TRUE(slot.slot >= 0 && slot.slot < LayerSlotCount);
        EXPECT_TRUE(globalSlots.insert(slot.slot).second) << slot.slot;
    }
    std::set<int> drawerSlots;
    int page = 0;
    for (const DrawerLayerDesc& slot : DrawerLayerSlots) {
        // Drawer pages run 1, 2, 3 … in table order, with no gaps.
        EXPECT_EQ(slot.page, ++page);
        EXPECT_TRUE(slot.slot >= 0 && slot.slot < LayerSlotCount);
        EXPECT_TRUE(drawerSlots.insert(slot.slot).second) << slot.slot;
    }
    // The sets hold only distinct slots, so these counts mean the global slots leave exactly 9
    // slot numbers unused and the drawer slots leave 12.
    EXPECT_EQ(globalSlots.size() + 9, std::size_t(LayerSlotCount));
    EXPECT_EQ(drawerSlots.size() + 12, std::size_t(LayerSlotCount));
}

TEST(ItemTables, TableOrderListsEveryDxfGroupColumnOnce) {
    // Expected set: the name of every rule set column plus the key and spare columns.
    std::set<std::string_view> expected{DxfGroupKeyColumn, DxfGroupSpareColumn};
    for (const ColumnDesc& column : RuleSetTable.columns)
        expected.insert(column.name);
    const std::set<std::string_view> listed(std::begin(DxfGroupTableColumns), std::end(DxfGroupTableColumns));
    // Set equality catches names that are missing or extra; the size check below catches a name
    // listed twice, which the set would otherwise fold into one.
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(std::size(DxfGroupTableColumns), expected.size());
}

} // namespace
