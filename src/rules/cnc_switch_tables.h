#pragma once
// The CNC switches packed into Global.Rules, the DXF writer flags and switch mask built from them, and the
// global layer slots.

#include "rules/item_tables.h"

#include <cstdint>

namespace rule_tables::cnc {

// The defaults are what the switches hold before anything was read: clear, 0 or empty.
inline constexpr ItemDesc SwitchItems[] = {
    num(0, "EditScalingLabels", "0", "Scaling Factor").inUnit(NumberUnit::Factor).ifNotNumber("1"),
    num(1, "EditSpacingLabels", "0", "Spacing").ifNotNumber("1.5"),
    num(2, "EditOffsetLabels", "0", "Offset").ifNotNumber("2"),
    num(3, "EditSymbolScaling", "0", "Symbol Scaling Factor").inUnit(NumberUnit::Factor).ifNotNumber("1"),
    flag(4, "cbUseCodeNotDesc", "0", "Use Code Not Desc"),
    flag(5, "cbAdjustShelf", "0", "Adj Shelf Supports"),
    flag(6, "cbShowTextDXF", "0", "Show Text"),
    flag(7, "cbDadoBacks", "0", "Dado Backs"),
    flag(8, "cbDxfEnableBatch", "0", "DXF Enable Batch"),
    flag(9, "cbDxf2D", "0", "Create 2D Files DXF"),
    num(10, "EditTrimParts", "0", "Extra Parts Padding - all edges"),
    flag(11, "cbFullDado", "0", "Full Dado"),
    num(12, "EditSmallArea", "0", "Only Pad Area smaller than").inUnit(NumberUnit::SquareMillimetres),
    flag(13, "cbDxfSheet", "0", "Include Sheet Info DXF"),
    flag(14, "cbOnePartPer", "0", "One Part Per DXF"),
    flag(15, "cbDxfBlocks", "0", "Require Blocks in DXF"),
    flag(16, "cbDxfExtrusions", "0", "Holes Need Extrusions in DXF"),
    flag(17, "cbDxfDrillFirst", "0", "Drill First DXF"),
    flag(18, "cbDxfSwap", "0", "Swap DXF X and Y"),
    flag(19, "cbPulloutsUseSlides", "0", "Drill Pullout System Holes"),
    flag(20, "cbFlatten2D", "0", "Flatten 2D"),
    flag(21, "cbDxfScore", "0", "Score Fixed DXF"),
    flag(22, "cbDxfHorizontal", "0", "Horizontal Drilling DXF"),
    flag(23, "cbDxfCabNumber", "0", "Labels DXF").clearBeforeRead(),
    flag(24, "cbDxfFolders", "0", "Create Cabinet Folders"),
    flag(25, "cbDxfIgnoreRotation", "0", "Ignore Rotation"),
    num(26, "EditNarrowWidth", "0", "Narrow Parts"),
    num(27, "EditExtraNarrowWidth", "0", "Extra Narrow Parts"),
    text(28, "EditNarrowModifier", "Border Layer Modifier"),
    text(29, "EditExtraNarrowModifier"),
    text(30, "EditSmallAreaModifier"),
    flag(31, "cbShowStart", "0", "Show Start of line"),
    flag(32, "cbDxfWantArcs", "0", "Use Radius for Corners"),
};

} // namespace rule_tables::cnc

inline constexpr ColumnDesc CncSwitchColumns[] = {
    columnOf("Rules", rule_tables::cnc::SwitchItems, "Switches"),
};

// Text items are stored as typed (an empty one as "(null)"), and a short string leaves the items it does not
// reach as they were.
inline constexpr Encoding CncSwitchEncoding{.unusedText = "",
                                            .emptyText = "(null)",
                                            .textCommasRemoved = false,
                                            .nullWordIsEmpty = true,
                                            .missingKeepsValue = true};
inline constexpr RecordTable CncSwitchTable{"Global", CncSwitchEncoding, CncSwitchColumns};

static_assert(std::size(rule_tables::cnc::SwitchItems) == 33);
static_assert(positionsInOrder(CncSwitchTable));

using CncFlagRef = ItemRef<CncSwitchTable, ItemKind::Flag>;

// The integer handed to the DXF writer: each value is set when its switch is.
using DxfWriterFlags = int;
struct DxfWriterFlagBit {
    DxfWriterFlags value;
    CncFlagRef item;
};
inline constexpr DxfWriterFlagBit DxfWriterFlagBits[] = {
    {1, "cbDxfSheet"},
    {2, "cbDxf2D"},
    {4, "cbOnePartPer"},
    {8, "cbDxfBlocks"},
    {16, "cbDxfExtrusions"},
    {32, "cbDxfDrillFirst"},
    {64, "cbDxfScore"},
    {128, "cbDxfHorizontal"},
    {256, "cbDxfCabNumber"},
    {512, "cbDxfFolders"},
    {1024, "cbDxfIgnoreRotation"},
    {2048, "cbDxfSheet"}, // the sheet-information switch sets both 1 and 2048
};

// A job's 1st or 2nd DXF group: bit n stands for the switch of row n.
using DxfSwitchMask = std::uint16_t;
inline constexpr CncFlagRef DxfSwitchMaskBits[16] = {
    "cbDxfSheet",      "cbDxf2D",          "cbOnePartPer",     "cbDxfBlocks",
    "cbDxfExtrusions", "cbDxfDrillFirst",  "cbDxfScore",       "cbDxfIgnoreRotation",
    "cbDxfHorizontal", "cbFlatten2D",      "cbDxfEnableBatch", "cbDxfFolders",
    "cbDxfSwap",       "cbUseCodeNotDesc", "cbShowTextDXF",    "cbDxfCabNumber",
};
// Applying a mask leaves this bit's switch as it is.
inline constexpr int DxfSwitchMaskKeptBit = 3;

// The global DXF layer names: 40 slots, 31 of them with an editor box.
inline constexpr int LayerSlotCount = 40;
struct LayerSlotDesc {
    int slot;
    std::string_view control;
    std::string_view caption;
};
inline constexpr LayerSlotDesc GlobalLayerSlots[] = {
    {0, "EditBoxParts", "Box Parts"},
    {1, "EditBoxBlindDado", "Box Blind Dado"},
    {2, "EditTenon", "Blind Tenon"},
    {3, "EditBackDado", "Back Dado"},
    {4, "EditShelfHoles", "Shelf Holes"},
    {5, "EditHingeHoles", "Hinge Holes"},
    {6, "EditThirdHingeHoles", "3rd Hinge Hole"},
    {7, "EditPocketScrews", "Pocket Screws for Backs"},
    {8, "EditConstructionHoles", "Construction Holes"},
    {9, "EditConstruction_2Holes", "Dowel Holes"},
    {10, "EditShelfHolesMid", "Shelf Holes for Mid Partition"},
    {16, "EditLayerCupHinges", "Cup Hinges"},
    {17, "EditLayerCupFastner", "Cup Fastner"},
    {18, "EditLayerRafixDowel", "Rafix Dowel"},
    {19, "EditLayerSheet", "Sheet"},
    {20, "EditMiniFix", "MiniFix"},
    {21, "EditRafix", "RaFix"},
    {22, "EditHorizontalConstructionHoles", "Horizontal Construction Holes"},
    {23, "EditHorizontalConstruction_2Holes", "Horizontal Dowel Holes"},
    {25, "EditLayerScore", "Score"},
    {26, "EditLayerLegs", "Legs"},
    {27, "EditLayerHangers", "Hangers"},
    {28, "EditLayerHangerNotch", "Hanger Notch"},
    {29, "EditLabels", "Labels"},
    {32, "EditCombinedVertical", "Separate Combined Vertical"},
    {33, "EditCombined", "Separate Combined"},
    {34, "EditSidePilot", "Side Pilot Holes"},
    {35, "EditBackPilot", "Back Pilot Holes"},
    {36, "EditClosets", "Closets"},
    {37, "EditRafixBolt", "Rafix Bolt for Backs"},
    {38, "EditRafixTenon", "Rafix Tenon for Backs"},
};
static_assert(std::size(GlobalLayerSlots) == 31);
