/*
 * Describes, as constexpr tables, the items packed into each text column of the DxfGroup table:
 * each ItemDesc array lists one column's items by position, with their kind (num, list, integer,
 * flag, text or unused), control name and default text. RuleSetColumns joins each array to its
 * column name and a heading text. RuleSetEncoding sets the texts written for unused and empty
 * items, and RuleSetTable bundles the table name, encoding and columns for the PackedRecord base
 * of RuleSet. DxfGroupTableColumns separately records the order of a row's columns, which differs
 * from RuleSetColumns and adds a key column and a spare one. The static_asserts at the end tie
 * each array to a fixed item count, so adding or removing an item without updating its count fails
 * the build.
 */
#pragma once
// The packed columns of a rule set (table DxfGroup), item by item.

#include "rules/item_tables.h"

namespace rule_tables::rule_set {

// Each item's first argument is its position in the packed column, its second the control name,
// then its default text; Shelves fills positions 0 to 13 with no gaps, and item 10, like several
// items below, carries a fourth text.
inline constexpr ItemDesc ShelvesItems[] = {
    num(0, "EditShelfDepth", "8"),
    num(1, "EditShelfDiameter", "5"),
    num(2, "EditShelfSpacing", "32"),
    num(3, "EditUpperShelfStart", "128"),
    num(4, "EditUpperShelfEnd", "128"),
    list(5, "EditUpperShelfList", "37,-42"),
    num(6, "EditBaseShelfStart", "128"),
    num(7, "EditBaseShelfEnd", "128"),
    list(8, "EditBaseShelfList", "37,-42"),
    integer(9, "EditClusterSize", "3"),
    num(10, "EditAutoShelfDepth", "-1", "Depth for  Backs"),
    num(11, "EditBacksWiderThan", "2000"),
    flag(12, "cbShelfDepth", "1"),
    num(13, "EditBlindWiderThan", "300"),
};

// The two lists at 7 and 8 are the only SidePilot items whose default is the empty text.
inline constexpr ItemDesc SidePilotItems[] = {
    num(0, "EditSidePilotDepth", "0"),
    num(1, "EditSidePilotAutoDepth", "1"),
    num(2, "EditSidePilotDiameter", "3"),
    num(3, "EditSidePilotHorizontalOffset", "0"),
    num(4, "EditSidePilotVerticalOffset", "0"),
    num(5, "EditSidePilotMaxSpacing", "300"),
    flag(6, "cbSidePilotDepth", "1"),
    list(7, "EditSidePilotFullList", "", "Spacing List Full"),
    list(8, "EditSidePilotSplitList", "", "Spacing List Split"),
    flag(9, "cbBack", "1", "Pilot for Back"),
    flag(10, "cbHangers", "1", "Pilot for Hangers"),
};

// Two items per line; position 6 is a text item with an empty control name, which .named gives the
// name BackPilotItem6.
inline constexpr ItemDesc BackPilotItems[] = {
    num(0, "EditBackPilotDepth", "0"),           num(1, "EditBackPilotAutoDepth", "1"),
    num(2, "EditBackPilotDiameter", "3"),        num(3, "EditBackPilotHorizontalOffset", "32"),
    num(4, "EditBackPilotVerticalOffset", "32"), num(5, "EditBackPilotMaxSpacing", "300"),
    text(6, "").named("BackPilotItem6"),         flag(7, "cbBackPilotDepth", "1"),
    flag(8, "cbSkipTop", "0", "Skip Top Holes"), flag(9, "cbSkipBottom", "0", "Skip Bottom Holes"),
};

// Position 5 is unused, which keeps items 6 to 31 at their positions; item 6 is a flag with an
// empty control name, named BlindDadoItem6 through .named.
inline constexpr ItemDesc BlindDadoItems[] = {
    num(0, "EditBlindDepth", "0"),
    num(1, "EditBlindOverrunFront", "0", "(Full) Front Notch"),
    num(2, "EditBlindOverrunBack", "0", "(Full) Back Notch"),
    num(3, "EditBlindSinkAdj", "0", "Sink Adjust"),
    num(4, "EditBlindHangerAdj", "0", "Hanger Adjust"),
    unused(5),
    flag(6, "", "1").named("BlindDadoItem6"),
    num(7, "EditBlindDadoWidth", "0"),
    flag(8, "cbBlindDepth", "1"),
    num(9, "EditBlindDepthAdj", "0"),
    num(10, "EditBlindUpDownAdj", "0", "Up Down Adjust"),
    num(11, "EditBlindKickAdj", "0", "Kick Adjust"),
    num(12, "EditBlindTenonAdj", "0", "Tenon Thickness Adjust"),
    num(13, "EditBlindTenonOverrun", "0", "Tenon Overrun"),
    flag(14, "cbBlindTenonAsPocket", "1", "Tenon Cut as Pocket"),
    num(15, "EditBlindOverrunSplitFront", "0", "(Split) Front Notch"),
    num(16, "EditBlindOverrunSplitBack", "0", "(Split) Back Notch"),
    num(17, "EditBlindOverrunSink", "0", "Sink Top Notch"),
    num(18, "EditBlindOverrunKick", "0", "Kick Top Notch"),
    num(19, "EditBlindOverrunHanger", "0", "Top Hanger Top Notch"),
    num(20, "EditBlindOverrunSinkBottom", "0", "Sink Bottom Notch"),
    num(21, "EditBlindOverrunKickBottom", "0", "Kick Bottom Notch"),
    num(22, "EditBlindOverrunHangerBot", "0", "Top Hanger Bottom Notch"),
    num(23, "EditBlindBitSize", "8"),
    num(24, "EditBlindTenonGap", "26", "Gap In Tenon"),
    num(25, "EditBlindTenonRailGap", "26", "Gap In Rail Tenon"),
    num(26, "EditBlindOverrunNarrowFront", "0", "(Narrow) Front Notch"),
    num(27, "EditBlindOverrunNarrowBack", "0", "(Narrow) Back Notch"),
    num(28, "EditBlindOverrunBotHanger", "0", "Bottom Hanger Top Notch"),
    num(29, "EditBlindOverrunBotHangerBot", "0", "Bottom Hanger Bottom Notch"),
    num(30, "EditBlindTenonHangerGap", "26", "Gap In Top Hanger Tenon"),
    num(31, "EditBlindTenonBotHangerGap", "26", "Gap In Bottom Hanger Tenon"),
};

// Positions 10 to 13 hold the Combined items in the same column as the back dado items, with their
// own flag at 11.
inline constexpr ItemDesc BackDadoItems[] = {
    num(0, "EditBackDadoDepth", "0"),
    num(1, "EditBackDadoWidth", "0"),
    num(2, "EditBackOverrunSide", "0", "Horizontal  Notch"),
    num(3, "EditBackOverrunTop", "0", "Top Notch"),
    num(4, "EditBackOffsetAdj", "0", "Horizontal Offset Adjust"),
    num(5, "EditBackCornerOverrunBase", "0", "Corner Overrun Base"),
    num(6, "EditBackCornerOverrunUpper", "0", "Corner Overrun Upper"),
    flag(7, "cbBackDadoDepth", "1"),
    num(8, "EditBackOverrunBottom", "0", "Bottom Notch"),
    num(9, "EditBackBitSize", "0"),
    num(10, "EditCombinedDepth", "0"),
    flag(11, "cbCombinedDepth", "0"),
    num(12, "EditCombinedAutoDepth", "0"),
    num(13, "EditCombinedBitSize", "0"),
};

// List defaults are comma-separated texts of varying length, e.g. two values at 4 and three at 12
// and 13.
inline constexpr ItemDesc ConstructionItems[] = {
    num(0, "EditConstructDepth", "0"),
    num(1, "EditConstructDiameter", "5"),
    num(2, "EditConstructLength", "0", "Horizontal Depth"),
    num(3, "EditShankDiameter", "0", "Pilot Diameter"),
    list(4, "EditUpperSpacingList", "32,-32"),
    list(5, "EditBaseSpacingList", "32,-32"),
    list(6, "EditSplitSpacingList", "32,-32"),
    list(7, "EditTallSpacingList", "32,-32"),
    list(8, "EditSinkStretcherList", "32,96"),
    list(9, "EditKickList", "32,96"),
    list(10, "EditConstructHangerList", "32,96", "Top Hanger List"),
    num(11, "EditAutoConstructionDepth", "-1"),
    list(12, "EditConstructOffsetUppers", "-5,-5,-5"),
    list(13, "EditConstructOffsetBase", "-5,-5,5"),
    flag(14, "cbConstructDepth", "1"),
    num(15, "EditConstructPocket", "0", "Pocket Length"),
    list(16, "EditConstructBotHangerList", "32,96", "Bottom Hanger List"),
};

// Mirrors Construction with a _2 suffix but has no counterparts of its items 3, 11 and 15, so
// positions differ: EditUpperSpacingList sits at 4 there and EditUpperSpacingList_2 at 3 here.
inline constexpr ItemDesc DowelsItems[] = {
    num(0, "EditConstructDepth_2", "0"),
    num(1, "EditConstructDiameter_2", "8"),
    num(2, "EditConstructLength_2", "0"),
    list(3, "EditUpperSpacingList_2", "64,-64"),
    list(4, "EditBaseSpacingList_2", "64,-64"),
    list(5, "EditSplitSpacingList_2", "64,-64"),
    list(6, "EditTallSpacingList_2", "64,-64"),
    list(7, "EditSinkStretcherList_2", "64"),
    list(8, "EditKickList_2", "32,96"),
    list(9, "EditConstructHangerList_2", "64"),
    list(10, "EditConstructOffsetUppers_2", "-5,-5,-5"),
    list(11, "EditConstructOffsetBase_2", "-5,-5,5"),
    flag(12, "cbConstructDepth_2", "1"),
    list(13, "EditConstructBotHangerList_2", "64"),
};

// The item at 2 is a num here, while the Rafix item at the same position, EditRafixCenter, is a
// list.
inline constexpr ItemDesc MinifixItems[] = {
    num(0, "EditMinifixDepth", "0"),
    num(1, "EditMinifixDiameter", "15"),
    num(2, "EditMinifixCenter", "24", "From Edge"),
    list(3, "EditMinifixList", "32,-32"),
    list(4, "EditMinifixSplitList", "32"),
    list(5, "EditMinifixTallList", "32,-32,c1"),
    flag(6, "cbMinifixDepth", "1"),
    list(7, "EditMinifixSinkList", "32,-32"),
    list(8, "EditMinifixHangerList", "32,-32", "Hanger List Top"),
    list(9, "EditMinifixKickList", "32,-32"),
    list(10, "EditMinifixHangerListBot", "32,-32", "Hanger List Bottom"),
};

// The depth flag sits at 1, right after the depth, rather than after the other numbers as in most
// columns.
inline constexpr ItemDesc PocketScrewsItems[] = {
    num(0, "EditPocketDepth", "0"),       flag(1, "cbPocketDepth", "1"),
    num(2, "EditPocketWidth", "10"),      num(3, "EditPocketLength", "40"),
    num(4, "EditPocketVertOffset", "20"), num(5, "EditPocketHorOffset", "75"),
    num(6, "EditPocketMinWidth", "200"),  num(7, "EditPocketMaxSpacing", "300"),
};

// EditRafixCenter is a list whose default holds a single value, 8.5; the column has two depth
// flags, at 9 and 10, and two depth numbers, at 0 and 6.
inline constexpr ItemDesc RafixItems[] = {
    num(0, "EditRafixDepth", "0"),
    num(1, "EditRafixDiameter", "20"),
    list(2, "EditRafixCenter", "8.5", "From Edge"),
    list(3, "EditRafixList", "32,-32"),
    list(4, "EditRafixSplitList", "32,-32"),
    list(5, "EditRafixTallList", "32,-32,c1"),
    num(6, "EditRafixDowelDepth", "0"),
    num(7, "EditRafixDowelDiameter", "10"),
    num(8, "EditRafixDowelOffset", "32"),
    flag(9, "cbRafixDepth", "1"),
    flag(10, "cbRafixDowelDepth", "1"),
    list(11, "EditRafixSinkList", "32,-32"),
    list(12, "EditRafixHangerList", "32,-32", "Hanger List Top"),
    num(13, "EditRafixOffset", "0", "Rafix Offset"),
    list(14, "EditRafixKickList", "32,-32"),
    num(15, "EditRafixOffsetHangers", "0", "Rafix Offset Hangers"),
    list(16, "EditRafixHangerListBot", "32,-32", "Hanger List Bottom"),
};

// Num defaults here include fractional and negative texts such as 1.5, 0.5 and -20.
inline constexpr ItemDesc RafixBackItems[] = {
    num(0, "EditRafixBackDepth", "8"),        flag(1, "cbRafixBackDepth", "1"),
    num(2, "EditRafixBackDiameter", "5"),     num(3, "EditRafixBack1", "300"),
    num(4, "EditRafixBack2", "600"),          num(5, "EditRafixBack3", "1200"),
    num(6, "EditRafixConnectorOffset", "8"),  num(7, "EditRafixTenonGap", "26", "Gap in Tenon"),
    num(8, "EditRafixPocketWidth", "18"),     num(9, "EditRafixTopOverrun", "-20"),
    num(10, "EditRafixBottomOverrun", "-20"), num(11, "EditRafixBackOffsetAdj", "1.5"),
    num(12, "EditRafixBackBitSize", "6"),     flag(13, "cbRafixSkip", "0", "Use Rafix"),
    num(14, "EditRafixTenonDepth", "8"),      num(15, "EditRafixDepthAdj", "0"),
    num(16, "EditRafixTenonThAdj", "0.5"),
};

// Ten items with no gaps; the list at 3 defaults to two negative values.
inline constexpr ItemDesc HangersItems[] = {
    num(0, "EditHangerDepth", "0"),
    num(1, "EditHangerDiameter", "10"),
    num(2, "EditHangerCenter", "42.5", "From Top"),
    list(3, "EditHangerList", "-46,-78"),
    num(4, "EditHangerNotchHeight", "48"),
    num(5, "EditHangerNotchWidth", "25"),
    num(6, "EditChordHeight", "12"),
    num(7, "EditChordStart", "20"),
    num(8, "EditChordLength", "85"),
    flag(9, "cbHangerDepth", "1"),
};

// Only positions 0, 1, 7 and 9 carry items; the unused entries at 2 to 6 and 8 hold their places,
// so cbLegDepth stays at 7 and EditLegCenterToCenter at 9.
inline constexpr ItemDesc LegsItems[] = {
    num(0, "EditLegDepth", "12"),
    num(1, "EditLegDiameter", "15"),
    unused(2),
    unused(3),
    unused(4),
    unused(5),
    unused(6),
    flag(7, "cbLegDepth", "1"),
    unused(8),
    num(9, "EditLegCenterToCenter", "0"),
};

// Five positions are unused (0, 1, 3, 6 and 7); item 9 is an integer whose four choice texts are
// given by withChoices, separated by '|'.
inline constexpr ItemDesc MiscellaneousItems[] = {
    unused(0),
    unused(1),
    flag(2, "cbBalanceShotgun", "0", "Balance Shotgun"),
    unused(3),
    num(4, "EditAngledAdj", "18", "Acute Angle Adjust"),
    num(5, "EditBraceAdj", "18", "Corner Brace Adjust"),
    unused(6),
    unused(7),
    num(8, "EditScoring", "0", "Scoring Depth"),
    integer(9, "cbCornerBraces", "0", "Cut Corners for Braces").withChoices("None|Base|Uppers|Both"),
    flag(10, "cbClusterShelf", "0", "Shelves Control Supports"),
    flag(11, "cbDadoSidesOnly", "0", "Dado Sides Only"),
    num(12, "EditWidthTopAsSplit", "0", "Width Top As Split"),
    flag(13, "cbFlipTops", "1", "Flip Tops"),
    flag(14, "cbFlipFixed", "0", "Flip Fixed"),
    flag(15, "cbFlipBottoms", "0", "Flip Bottoms"),
    flag(16, "cbReverseSingleCuts", "1", "Reverse Single Cuts"),
    num(17, "EditSizeCleanC1", "450", "Ignore c1 if Less than"),
    num(18, "EditNarrowFull", "200", "Narrow Fixed Top Bottom <"),
};

// Nine items; two flags, at 5 and 7, sit between the num items.
inline constexpr ItemDesc ClosetsItems[] = {
    num(0, "EditClosetDepth", "8"),      num(1, "EditClosetDiameter1", "5"),
    num(2, "EditClosetOffset1", "-5"),   num(3, "EditClosetDiameter2", "5"),
    num(4, "EditClosetOffset2", "27"),   flag(5, "cbClosetDepth", "1"),
    num(6, "EditDividerThickness", "0"), flag(7, "cbDividerThickness", "0"),
    num(8, "EditDividerBitSize", "5"),
};

// Ten items, all num except the depth flag at 9.
inline constexpr ItemDesc HingeMountingItems[] = {
    num(0, "EditHingeDepth", "0"),     num(1, "EditHingeDiameter", "35"),
    num(2, "EditHingeSpacing", "32"),  num(3, "EditHingeFromEdge", "37"),
    num(4, "EditHingeFromBack", "48"), num(5, "EditUpperHingeBottom", "48"),
    num(6, "EditUpperHingeTop", "48"), num(7, "EditBaseHingeBottom", "48"),
    num(8, "EditBaseHingeTop", "48"),  flag(9, "cbHingeDepth", "1"),
};

// The smallest column, with four items.
inline constexpr ItemDesc ThirdHoleItems[] = {
    num(0, "EditThirdDepth", "0"),
    num(1, "EditThirdDiameter", "3.2"),
    num(2, "EditThirdOffset", "26"),
    flag(3, "cbThirdDepth", "1"),
};

// Five items, the flag last at 4.
inline constexpr ItemDesc CupHingeItems[] = {
    num(0, "EditHingeCupDepth", "0"), num(1, "EditCupDiameter", "35"), num(2, "EditCupCenter", "23"),
    num(3, "Edit3rdHinge", "1000"),   flag(4, "cbHingeCupDepth", "1"),
};

// Five items; the depth default here is 13 rather than 0 as in most depth items.
inline constexpr ItemDesc DoorMountingItems[] = {
    num(0, "EditCupFastnerDepth", "13"),   num(1, "EditCupFastnerDiameter", "8"),
    num(2, "EditCupFastnerSpacing", "45"), num(3, "EditCupFastnerOffset", "9.5"),
    flag(4, "cbCupFastnerDepth", "1"),
};

} // namespace rule_tables::rule_set

// In the order in which a rule set is read and its UPDATE statement lists them.
inline constexpr ColumnDesc RuleSetColumns[] = {
    columnOf("Shelves", rule_tables::rule_set::ShelvesItems, ""),
    columnOf("SidePilot", rule_tables::rule_set::SidePilotItems, "Side, Top and Bottom Pilot Holes"),
    columnOf("BackPilot", rule_tables::rule_set::BackPilotItems, "Plant On Back Pilot Holes"),
    columnOf("BlindDado", rule_tables::rule_set::BlindDadoItems, ""),
    columnOf("BackDado", rule_tables::rule_set::BackDadoItems, ""),
    columnOf("Construction", rule_tables::rule_set::ConstructionItems, "Construction Holes"),
    columnOf("Dowels", rule_tables::rule_set::DowelsItems, "Dowel Holes"),
    columnOf("Minifix", rule_tables::rule_set::MinifixItems, "Minifix or Cam Lock"),
    columnOf("PocketScrews", rule_tables::rule_set::PocketScrewsItems, "Pocket Screws for Backs"),
    columnOf("Rafix", rule_tables::rule_set::RafixItems, "Rafix or Cabineo (Fittings)"),
    columnOf("RafixBack", rule_tables::rule_set::RafixBackItems, "Rafix for Backs"),
    columnOf("Hangers", rule_tables::rule_set::HangersItems, "Hanging Brackets"),
    columnOf("Legs", rule_tables::rule_set::LegsItems, "Leg Levelers"),
    columnOf("Miscellaneous", rule_tables::rule_set::MiscellaneousItems, ""),
    columnOf("Closets", rule_tables::rule_set::ClosetsItems, "Closet Holes|Divider Joinery"),
    columnOf("HingeMounting", rule_tables::rule_set::HingeMountingItems, "Hinge Mounting Plates"),
    columnOf("ThirdHole", rule_tables::rule_set::ThirdHoleItems, "3rd Hole"),
    columnOf("CupHinge", rule_tables::rule_set::CupHingeItems, "Cup Hinge"),
    columnOf("DoorMounting", rule_tables::rule_set::DoorMountingItems, "Door Mounting"),
};

// Rule-set columns never quote what they write; an unused position is left empty.
inline constexpr Encoding RuleSetEncoding{.unusedText = "", .emptyText = " "};
// Joins the DxfGroup table name, the encoding above and the 19 columns into the one description
// that RuleSet's PackedRecord base is instantiated with.
inline constexpr RecordTable RuleSetTable{"DxfGroup", RuleSetEncoding, RuleSetColumns};

// The columns of a DxfGroup row in table order. "Rules" is kept but never read or written by the codec;
// a clone writes the empty text into it.
inline constexpr std::string_view DxfGroupKeyColumn = "ID";
// The spare column appears in DxfGroupTableColumns but has no entry in RuleSetColumns.
inline constexpr std::string_view DxfGroupSpareColumn = "Rules";
// 21 names: the key, the spare column and the 19 packed columns, in an order unlike RuleSetColumns
// (SidePilot is second there and seventeenth here), so an index into one array is no index into
// the other.
inline constexpr std::string_view DxfGroupTableColumns[] = {
    "ID",      "Shelves", "BlindDado",     "BackDado",      "Rules",     "Construction", "Dowels",
    "Minifix", "Rafix",   "Miscellaneous", "HingeMounting", "ThirdHole", "CupHinge",     "DoorMounting",
    "Hangers", "Legs",    "SidePilot",     "BackPilot",     "Closets",   "RafixBack",    "PocketScrews",
};

// The item counts of the column headings, checked against the rows above.
static_assert(std::size(rule_tables::rule_set::ShelvesItems) == 14);
static_assert(std::size(rule_tables::rule_set::SidePilotItems) == 11);
static_assert(std::size(rule_tables::rule_set::BackPilotItems) == 10);
// BlindDado is the largest column at 32 items; adding or removing an item in any array means
// changing its count here too.
static_assert(std::size(rule_tables::rule_set::BlindDadoItems) == 32);
static_assert(std::size(rule_tables::rule_set::BackDadoItems) == 14);
static_assert(std::size(rule_tables::rule_set::ConstructionItems) == 17);
static_assert(std::size(rule_tables::rule_set::DowelsItems) == 14);
static_assert(std::size(rule_tables::rule_set::MinifixItems) == 11);
static_assert(std::size(rule_tables::rule_set::PocketScrewsItems) == 8);
static_assert(std::size(rule_tables::rule_set::RafixItems) == 17);
static_assert(std::size(rule_tables::rule_set::RafixBackItems) == 17);
static_assert(std::size(rule_tables::rule_set::HangersItems) == 10);
// The count includes unused positions: Legs counts 10 though only four of its positions carry
// items.
static_assert(std::size(rule_tables::rule_set::LegsItems) == 10);
static_assert(std::size(rule_tables::rule_set::MiscellaneousItems) == 19);
static_assert(std::size(rule_tables::rule_set::ClosetsItems) == 9);
static_assert(std::size(rule_tables::rule_set::HingeMountingItems) == 10);
static_assert(std::size(rule_tables::rule_set::ThirdHoleItems) == 4);
static_assert(std::size(rule_tables::rule_set::CupHingeItems) == 5);
static_assert(std::size(rule_tables::rule_set::DoorMountingItems) == 5);
// 19 columns, matching the 19 packed names in DxfGroupTableColumns.
static_assert(std::size(RuleSetColumns) == 19);
// Fails the build when positionsInOrder rejects the item positions of the table.
static_assert(positionsInOrder(RuleSetTable));
