/*
 * Tests the CNC switch column and layer-name slots. It checks how a stored comma string is read
 * into CncSwitches and packed back, and how single switches map to DXF writer flags and to the
 * 16-bit DXF switch mask in both directions. It also checks how (slot, name) rows fill the layer
 * slots 0 to 39. The helper allSet gives tests a starting point with every flag switch on. Each
 * test builds its own objects, so no state passes between tests.
 */
#include "rules/cnc_switches.h"
#include "rules/layer_names.h"
#include "rules_test_support.h"

#include <gtest/gtest.h>

namespace {

// Only items of kind Flag in column 0 of CncSwitchTable are set; numbers, texts and lists keep
// their defaults.
CncSwitches allSet() {
    CncSwitches switches;
    for (const ItemDesc& item : CncSwitchTable.columns[0].items)
        if (item.kind == ItemKind::Flag) switches.setValue({0, item.position}, true);
    return switches;
}

TEST(CncSwitches, ShortStringKeepsEveryItemButLabelsDxf) {
    CncSwitches switches = allSet();
    switches.setNumber("EditNarrowWidth", 120);
    switches.setText("EditSmallAreaModifier", u"_S"_qs);
    // The short string fills only the first five items: label scaling becomes 2.5, symbol scaling
    // 1.25, and the "0" in item 4 clears cbUseCodeNotDesc. Flags, the number and the text set
    // before the read survive, but the test expects cbDxfCabNumber to come back clear even though
    // the string has no item for it.
    switches.read(u"2.5,3,4,1.25,0"_qs);
    EXPECT_EQ(switches.number("EditScalingLabels"), 2.5);
    EXPECT_EQ(switches.number("EditSymbolScaling"), 1.25);
    EXPECT_FALSE(switches.flag("cbUseCodeNotDesc"));
    EXPECT_TRUE(switches.flag("cbAdjustShelf"));
    EXPECT_TRUE(switches.flag("cbDxfFolders"));
    EXPECT_FALSE(switches.flag("cbDxfCabNumber"));
    EXPECT_EQ(switches.number("EditNarrowWidth"), 120);
    EXPECT_EQ(switches.text("EditSmallAreaModifier"), u"_S");
}

TEST(CncSwitches, ItemsThatAreNoNumbersTakeTheirOwnValues) {
    CncSwitches switches;
    switches.setNumber("EditTrimParts", 7);
    // Items that do not read as numbers take per-item values rather than one shared zero: label
    // scaling 1, spacing 1.5, offset 2 and symbol scaling 1. EditTrimParts, set to 7 before the
    // read, comes back 0.
    switches.read(u"x,,?,-,0,0,0,0,0,0,pad"_qs);
    EXPECT_EQ(switches.number("EditScalingLabels"), 1);
    EXPECT_EQ(switches.number("EditSpacingLabels"), 1.5);
    EXPECT_EQ(switches.number("EditOffsetLabels"), 2);
    EXPECT_EQ(switches.number("EditSymbolScaling"), 1);
    EXPECT_EQ(switches.number("EditTrimParts"), 0);
}

TEST(CncSwitches, EmptyTextIsStoredAsNullWordAndTextsKeepCommas) {
    CncSwitches switches;
    switches.setText("EditExtraNarrowModifier", u"_X, wide"_qs);
    // The packed form has 33 items. An empty text is written as the word "(null)" (item 28), and a
    // text holding a comma is quoted so that lenient splitting keeps it whole (item 29).
    const QStringList items = splitItems(switches.packed(), Splitting::Lenient);
    ASSERT_EQ(items.size(), 33);
    EXPECT_EQ(items[28], u"(null)");
    EXPECT_EQ(items[29], u"_X, wide");
    EXPECT_TRUE(switches.packed().contains(u"\"_X, wide\""));

    CncSwitches back;
    back.setText("EditNarrowModifier", u"stale"_qs);
    // Reading turns "(null)" back into an empty text, replacing the value set before, and the
    // whole object equals the one packed, so packing then reading round-trips.
    back.read(switches.packed());
    EXPECT_EQ(back.text("EditNarrowModifier"), u"");
    EXPECT_EQ(back.text("EditExtraNarrowModifier"), u"_X, wide");
    EXPECT_EQ(back, switches);
}

TEST(CncSwitches, RequireBlocksIsStoredAsSet) {
    // The switch is kept like every other: a set switch must not come back clear after a save.
    for (const bool on : {true, false}) {
        CncSwitches switches;
        switches.setFlag("cbDxfBlocks", on);
        // Item 15 of the packed form holds cbDxfBlocks as "1" or "0". The object read into starts
        // with the opposite value, which proves the read overwrites it.
        EXPECT_EQ(splitItems(switches.packed(), Splitting::Lenient)[15], on ? u"1" : u"0");
        CncSwitches back;
        back.setFlag("cbDxfBlocks", !on);
        back.read(switches.packed());
        EXPECT_EQ(back.flag("cbDxfBlocks"), on);
    }
    // A stored "1" is read as it is.
    CncSwitches back;
    // Sixteen items, so the last one, index 15, is cbDxfBlocks.
    back.read(u"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"_qs);
    EXPECT_TRUE(back.flag("cbDxfBlocks"));
}

TEST(CncSwitches, WriterFlagsFollowTheirSwitches) {
    // Each case is one switch and the writer flags it alone yields: most give one bit, cbDxfSheet
    // gives 1 and 2048, and three switches give none.
    const struct {
        const char* control;
        DxfWriterFlags flags;
    } cases[] = {
        {"cbDxfSheet", 1 | 2048},
        {"cbDxf2D", 2},
        {"cbOnePartPer", 4},
        {"cbDxfBlocks", 8},
        {"cbDxfExtrusions", 16},
        {"cbDxfDrillFirst", 32},
        {"cbDxfScore", 64},
        {"cbDxfHorizontal", 128},
        {"cbDxfCabNumber", 256},
        {"cbDxfFolders", 512},
        {"cbDxfIgnoreRotation", 1024},
        {"cbDxfSwap", 0},
        {"cbFlatten2D", 0},
        {"cbShowStart", 0},
    };
    for (const auto& c : cases) {
        CncSwitches switches;
        ASSERT_TRUE(switches.setValue(itemPlace(CncSwitchTable, c.control), true));
        EXPECT_EQ(dxfWriterFlags(switches), c.flags) << c.control;
    }
    // All flags set yields every bit from 1 to 2048, that is 2^12 - 1 = 4095.
    EXPECT_EQ(dxfWriterFlags(allSet()), 4095);
    EXPECT_EQ(dxfWriterFlags(CncSwitches()), 0);
}

TEST(CncSwitches, MasksSetTheirSwitchesButRequireBlocks) {
    // The switch for each mask bit, in bit order. The mask order differs from the writer flags:
    // cbDxfIgnoreRotation is mask bit 7 but writer flag 1024.
    const char* const bits[16] = {
        "cbDxfSheet",      "cbDxf2D",          "cbOnePartPer",     "cbDxfBlocks",
        "cbDxfExtrusions", "cbDxfDrillFirst",  "cbDxfScore",       "cbDxfIgnoreRotation",
        "cbDxfHorizontal", "cbFlatten2D",      "cbDxfEnableBatch", "cbDxfFolders",
        "cbDxfSwap",       "cbUseCodeNotDesc", "cbShowTextDXF",    "cbDxfCabNumber"};
    for (int bit = 0; bit < 16; ++bit) {
        CncSwitches switches;
        applyDxfSwitchMask(switches, DxfSwitchMask(1u << bit));
        for (int other = 0; other < 16; ++other) {
            // A one-bit mask turns on exactly its switch and clears the other 15. The exception is
            // DxfSwitchMaskKeptBit, whose switch applying never sets, so reading the mask back
            // gives 0 for it.
            const bool expected = other == bit && bit != DxfSwitchMaskKeptBit;
            EXPECT_EQ(std::get<bool>(switches.value(itemPlace(CncSwitchTable, bits[other]))), expected)
                << bit << " " << bits[other];
        }
        EXPECT_EQ(dxfSwitchMask(switches), bit == DxfSwitchMaskKeptBit ? 0 : (1 << bit));
    }
    CncSwitches switches = allSet();
    // Applying 0 clears the other DXF switches. It leaves cbDxfBlocks, the kept bit's switch, and
    // non-DXF switches such as cbDadoBacks as they were.
    applyDxfSwitchMask(switches, 0);
    EXPECT_TRUE(switches.flag("cbDxfBlocks"));
    EXPECT_TRUE(switches.flag("cbDadoBacks")); // no DXF switch
    EXPECT_EQ(dxfSwitchMask(switches), 1 << DxfSwitchMaskKeptBit);
    EXPECT_EQ(dxfSwitchMask(allSet()), 0xFFFF);
}

TEST(LayerNames, GlobalRowsSetTheirSlotsOnly) {
    LayerNames names;
    names[3] = u"kept"_qs;
    names[4] = u"old"_qs;
    // Only the first row for a slot is applied ("new", not "second"). Slots 40 and -1 are ignored,
    // slot 3 without a row keeps its name, and slot 39 ends empty.
    applyGlobalLayerRows(names,
                         {{4, u"new"_qs}, {4, u"second"_qs}, {40, u"out"_qs}, {-1, u"out"_qs}, {39, u""_qs}});
    EXPECT_EQ(names[3], u"kept");
    EXPECT_EQ(names[4], u"new");
    EXPECT_EQ(names[39], u"");
}

TEST(LayerNames, DrawerSlotsNeedExactlyOneRow) {
    // A drawer slot takes a name only when exactly one row names it. Slot 2 has two rows and slot
    // 3 none, so both read empty; "(null)" reads as empty, and slot 45 is out of range.
    const LayerNames names = drawerLayerNamesFromRows(
        {{0, u"Front"_qs}, {1, u"(null)"_qs}, {2, u"a"_qs}, {2, u"b"_qs}, {39, u"Last"_qs}, {45, u"out"_qs}});
    EXPECT_EQ(names[0], u"Front");
    EXPECT_EQ(names[1], u"");
    EXPECT_EQ(names[2], u"");
    EXPECT_EQ(names[3], u"");
    EXPECT_EQ(names[39], u"Last");
}

} // namespace
