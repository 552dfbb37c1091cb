/*
 * Describes at compile time how each packed column of a DrawerRules row splits into items. Four
 * shared layouts serve several columns each, and withControls pairs a layout's items, position by
 * position, with one set's control names; the other columns list their items directly.
 * DrawerRulesColumns gathers the 27 columns in table order and DrawerRulesTable joins them with
 * the drawer encoding, while the static_asserts stop the build when a count drifts. The remaining
 * tables give the part bits, the MoreLess bits, the page-to-slot map of layer names and the
 * columns of Drawers, DrawerLayerNames and SlidesDetail.
 */
#pragma once
// The packed columns of a drawer system (table DrawerRules), its layer slots and the other tables of a drawer
// system that the rules files carry.

#include "rules/cnc_switch_tables.h"
#include "rules/item_tables.h"

namespace rule_tables::drawer {

// Layouts shared by several columns; each column names its own controls below.

inline constexpr auto HoleSetLayout = std::to_array<ItemDesc>({
    num(0, "", "0", "Through Drill Value").named("depth"),
    num(1, "", "0").named("diameter"),
    text(2, "").named("purpose"),
    list(3, "", "", "Horizontal Offset|Side Edge Offset List").named("offsetList"),
    list(4, "", "", "Front Edge Spacing List|Vertical Spacing List").named("spacingList"),
    flag(5, "", "0", "Reference From").withChoices("Drawer Box").named("fromDrawerBox"),
    flag(6, "", "1").named("active"),
    num(7, "", "0", "Pocket Length").named("pocketLength"),
});

// Ten positions against the hole layout's eight; every number defaults to 0, active defaults on
// and flag6 off.
inline constexpr auto PilotSetLayout = std::to_array<ItemDesc>({
    num(0, "", "0").named("depth"),
    num(1, "", "0").named("autoDepth"),
    num(2, "", "0").named("diameter"),
    num(3, "", "0").named("offset"),
    num(4, "", "0").named("oneHoleWidth"),
    num(5, "", "0").named("twoHolesWidth"),
    flag(6, "", "0").named("flag6"),
    text(7, "").named("purpose"),
    flag(8, "", "1").named("active"),
    num(9, "", "0", "Pocket Length").named("pocketLength"),
});

// The parts integer is a sum of the DrawerDadoPartBits values; its default of 7 is 1 + 2 + 4, so
// front, back and sides all start set.
inline constexpr auto DrawerDadoLayout = std::to_array<ItemDesc>({
    num(0, "", "0").named("depth"),
    num(1, "", "0").named("width"),
    num(2, "", "0", "Pocket Overrun").named("overrun"),
    num(3, "", "0").named("inset"),
    num(4, "", "0", "Front and Back Groove Depth").named("frontBackDepth"),
    integer(5, "", "7").named("parts"), // bit 1 front, bit 2 back, bit 4 sides
    text(6, "").named("purpose"),
    flag(7, "", "1").named("active"),
});

// Every item of this layout has a control in both bottom groove sets, unlike the other shared
// layouts, which leave some positions empty.
inline constexpr auto GrooveLayout = std::to_array<ItemDesc>({
    num(0, "", "0").named("depth"),
    text(1, "").named("purpose"),
    num(2, "", "0").named("width"),
    num(3, "", "0", "Side Edge Offset").named("offset"),
    num(4, "", "0", "Front Over Run").named("frontOverrun"),
    num(5, "", "0").named("backOverrun"), // the groove length when asLength is set
    flag(6, "", "0", "As Length").named("asLength"),
    flag(7, "", "1").named("active"),
});

// Each list holds eight names to match HoleSetLayout, and an empty name leaves that item without a
// control; position 7, pocketLength, has a control only in the two bottom hole sets.
inline constexpr auto FrontHoles1Items =
    withControls(HoleSetLayout, {"EditFrontDepth1", "EditFrontDiameter1", "EditFrontPurpose1",
                                 "EditFrontOffsetList1", "EditFrontSpacingList1", "", "cbFrontDepth1", ""});
// Only this hole set edits position 5, fromDrawerBox, through cbFrontByBox2; every other hole set
// leaves it empty.
inline constexpr auto FrontHoles2Items = withControls(
    HoleSetLayout, {"EditFrontDepth2", "EditFrontDiameter2", "EditFrontPurpose2", "EditFrontOffsetList2",
                    "EditFrontSpacingList2", "cbFrontByBox2", "cbFrontDepth2", ""});
inline constexpr auto FrontHoles3Items =
    withControls(HoleSetLayout, {"EditFrontDepth3", "EditFrontDiameter3", "EditFrontPurpose3",
                                 "EditFrontOffsetList3", "EditFrontSpacingList3", "", "cbFrontDepth3", ""});
inline constexpr auto BackHoles1Items =
    withControls(HoleSetLayout, {"EditBackDepth1", "EditBackDiameter1", "EditBackPurpose1",
                                 "EditBackOffsetList1", "EditBackSpacingList1", "", "cbBackDepth1", ""});
inline constexpr auto BackHoles2Items =
    withControls(HoleSetLayout, {"EditBackDepth2", "EditBackDiameter2", "EditBackPurpose2",
                                 "EditBackOffsetList2", "EditBackSpacingList2", "", "cbBackDepth2", ""});
inline constexpr auto BackHoles3Items =
    withControls(HoleSetLayout, {"EditBackDepth3", "EditBackDiameter3", "EditBackPurpose3",
                                 "EditBackOffsetList3", "EditBackSpacingList3", "", "cbBackDepth3", ""});
inline constexpr auto BottomHoles1Items = withControls(
    HoleSetLayout, {"EditBottomDepth1", "EditBottomDiameter1", "EditBottomPurpose1", "EditBottomOffsetList1",
                    "EditBottomSpacingList1", "", "cbBottomDepth1", "EditBottomPocket1"});
inline constexpr auto BottomHoles2Items = withControls(
    HoleSetLayout, {"EditBottomDepth2", "EditBottomDiameter2", "EditBottomPurpose2", "EditBottomOffsetList2",
                    "EditBottomSpacingList2", "", "cbBottomDepth2", "EditBottomPocket2"});

// Each list holds ten names to match PilotSetLayout; position 6 stays empty in all four pilot
// sets, and position 9, pocketLength, has a control only in the two bottom ones.
inline constexpr auto FrontPilotItems =
    withControls(PilotSetLayout, {"EditClipDepth", "EditClipAutoDepth", "EditClipDiameter", "EditClipOffset",
                                  "EditClipBottomWidth1", "EditClipBottomWidth2", "",
                                  "EditFrontPilotHolesPurpose", "cbClipDepth", ""});
inline constexpr auto BackPilotItems =
    withControls(PilotSetLayout,
                 {"EditBackDepth", "EditBackAutoDepth", "EditBackDiameter", "EditBackOffset",
                  "EditBackBottomWidth1", "EditBackBottomWidth2", "", "EditBackPurpose", "cbBackDepth", ""});
inline constexpr auto BottomPilot1Items =
    withControls(PilotSetLayout, {"EditPilotDepth1", "EditPilotAutoDepth1", "EditPilotDiameter1",
                                  "EditPilotOffset1", "EditPilot1BottomWidth1", "EditPilot2BottomWidth1", "",
                                  "EditPilotPurpose1", "cbPilotDepth1", "EditPocketLength1"});
inline constexpr auto BottomPilot2Items =
    withControls(PilotSetLayout, {"EditPilotDepth2", "EditPilotAutoDepth2", "EditPilotDiameter2",
                                  "EditPilotOffset2", "EditPilot1BottomWidth2", "EditPilot2BottomWidth2", "",
                                  "EditPilotPurpose2", "cbPilotDepth2", "EditPocketLength2"});

// Item 5 of a groove record is edited by three bit boxes instead of one control.
inline constexpr auto DrawerBottomItems =
    withControls(DrawerDadoLayout, {"EditDrawerDadoDepth1", "EditDrawerDadoWidth1", "EditDrawerOverrun1",
                                    "EditDrawerBottomInset1", "EditDrawerBackDadoDepth1", "",
                                    "EditDrawerDadoPurpose1", "cbDrawerDadoDepth1"});
// Position 5, parts, has no single control in any of the four sets; DrawerDadoPartBits supplies
// its boxes, completed with the set's digit 1 to 4.
inline constexpr auto DrawerBottom2Items =
    withControls(DrawerDadoLayout, {"EditDrawerDadoDepth2", "EditDrawerDadoWidth2", "EditDrawerOverrun2",
                                    "EditDrawerBottomInset2", "EditDrawerBackDadoDepth2", "",
                                    "EditDrawerDadoPurpose2", "cbDrawerDadoDepth2"});
inline constexpr auto DrawerBottom3Items =
    withControls(DrawerDadoLayout, {"EditDrawerDadoDepth3", "EditDrawerDadoWidth3", "EditDrawerOverrun3",
                                    "EditDrawerBottomInset3", "EditDrawerBackDadoDepth3", "",
                                    "EditDrawerDadoPurpose3", "cbDrawerDadoDepth3"});
inline constexpr auto DrawerBottom4Items =
    withControls(DrawerDadoLayout, {"EditDrawerDadoDepth4", "EditDrawerDadoWidth4", "EditDrawerOverrun4",
                                    "EditDrawerBottomInset4", "EditDrawerBackDadoDepth4", "",
                                    "EditDrawerDadoPurpose4", "cbDrawerDadoDepth4"});

inline constexpr auto BottomGroove1Items =
    withControls(GrooveLayout, {"EditGrooveDepth1", "EditGroovePurpose1", "EditGrooveWidth1",
                                "EditGrooveOffset1", "EditGrooveFrontOverrun1", "EditGrooveBackOverrun1",
                                "cbBackOverrunAsLength1", "cbGrooveDepth1"});
inline constexpr auto BottomGroove2Items =
    withControls(GrooveLayout, {"EditGrooveDepth2", "EditGroovePurpose2", "EditGrooveWidth2",
                                "EditGrooveOffset2", "EditGrooveFrontOverrun2", "EditGrooveBackOverrun2",
                                "cbBackOverrunAsLength2", "cbGrooveDepth2"});

// Columns with layouts of their own.

inline constexpr ItemDesc DrawerConstructionItems[] = {
    num(0, "EditDrConstructDepth", "0", "Through Drill Value"),
    num(1, "EditDrConstructDiameter", "6"),
    num(2, "EditDrConstructLength", "0", "Horizontal Depth"),
    list(3, "EditDrConstructList", "32"),
    num(4, "EditDrConstructFrontEdge", "6"),
    num(5, "EditDrConstructBackEdge", "6"),
    num(6, "EditDrBackHtAdj", "6", "Horizontal Back Height Adj"),
    num(7, "EditAutoDrConstructDepth", "-1", "Use Side Thickness for Depth"),
    text(8, "EditDrConstructPurpose"),
    flag(9, "cbDrConstructDepth", "1"),
};

// Eighteen positions, with 2, 3, 4, 9 and 10 declared unused, so the items after them keep their
// stored positions.
inline constexpr ItemDesc DrawerDadoItems[] = {
    num(0, "EditDrawerBlindDepth", "0"),
    num(1, "EditDrawerBlindWidth", "6"),
    unused(2),
    unused(3),
    unused(4),
    num(5, "EditDrawerBlindBackOffset", "5", "Drw Box Back Inset"),
    text(6, "EditDrawerBlindPurpose"),
    flag(7, "cbDrawerBlindDepth", "1"),
    num(8, "EditDrawerBlindBitSize", "8"),
    unused(9),
    unused(10),
    num(11, "EditDrawerBlindFrontOffset", "5", "Drw Box Front Inset"),
    flag(12, "cbDrBlindFront", "1"),
    flag(13, "cbDrBlindBack", "1"),
    num(14, "EditDrawerBlindFrontShortBy", "3"),
    num(15, "EditDrawerBlindFrontTopAdj", "0", "Drw Box Front Top Adj Down"),
    num(16, "EditDrawerBlindBackShortBy", "3"),
    num(17, "EditDrawerBlindBackTopAdj", "0", "Drw Box Back Top Adj Down"),
};

// Position 6 is unused, so twelve positions are stored for eleven items.
inline constexpr ItemDesc DrawerSideMainHolesItems[] = {
    num(0, "EditDrawerDepth", "0"),
    num(1, "EditDrawerDiameter", "5"),
    num(2, "EditDrawerVertOffset", "32"),
    num(3, "EditDrawerOffset", "0", "Drw Sys Hole Vertical Offset"),
    num(4, "EditDrawerSpacingAdj", "2", "Mfg Horizontal Offset Adj"),
    num(5, "EditPulloutOffset", "0", "Pullout Horizontal Offset"),
    unused(6),
    num(7, "EditAutoDrawerDepth", "-1"),
    flag(8, "cbDrawerHolesFromTop", "0", "Index  From Top"),
    num(9, "EditPulloutVertOffset", "0"),
    text(10, "EditDrawerPurpose"),
    flag(11, "cbDrawerDepth", "1"),
};

// The unused position 6 comes last, so the column still stores seven positions although only six
// carry items.
inline constexpr ItemDesc DrawerSideDrawerHolesItems[] = {
    num(0, "EditDrawerSideDepth", "0", "Through Drill Value"),
    num(1, "EditDrawerSideDiameter", "5"),
    num(2, "EditDrawerSideOffset", "32"),
    num(3, "EditAutoDrawerSideDepth", "-1"),
    text(4, "EditDrawerSidePurpose"),
    flag(5, "cbDrawerSideDepth", "1"),
    unused(6),
};

// Six numbers with no unused positions; the column has neither a caption nor a record name in
// DrawerRulesColumns.
inline constexpr ItemDesc DrawerUndermountItems[] = {
    num(0, "EditFrontNotch", "0"),         num(1, "EditBackNotch", "0"),
    num(2, "EditFrontNotchDepth", "10"),   num(3, "EditBackNotchDepth", "10"),
    num(4, "EditFrontTenonOverrun", "-2"), num(5, "EditBackTenonOverrun", "-2", "Back Tenon Notch Overrun"),
};

// The EditHook controls hold positions 0 to 3 and the EditPull controls 4 to 7. The purpose texts
// come pull first (8) and then hook (9), while the on boxes come hook first (10) and then pull
// (11).
inline constexpr ItemDesc HookHolesItems[] = {
    num(0, "EditHookDepth", "0"), num(1, "EditHookDiameter", "5"),
    list(2, "EditHookList", "5"), num(3, "EditHookHorizontalOffset", "32"),
    num(4, "EditPullDepth", "0"), num(5, "EditPullDiameter", "2"),
    list(6, "EditPullList", ""),  num(7, "EditPullOffset", "0"),
    text(8, "EditPullPurpose"),   text(9, "EditHookPurpose"),
    flag(10, "cbHookDepth", "1"), flag(11, "cbPullDepth", "1"),
    flag(12, "cbPullByBox", "0"),
};

// Every one of the seven items has a control, so none needs a name of its own.
inline constexpr ItemDesc FrontHandleItems[] = {
    num(0, "EditHandleDepth", "0"),
    num(1, "EditHandleAutoDepth", "0"),
    num(2, "EditHandleDiameter", "0"),
    num(3, "EditHandleOffset", "0", "Top Offset"),
    num(4, "EditHandleCenter", "0", "Center to Center"),
    text(5, "EditHandlePurpose"),
    flag(6, "cbHandleDepth", "1"),
};

// Eight items, all with controls; this pocket has a column of its own rather than a shared layout.
inline constexpr ItemDesc DrawerBottomPocketItems[] = {
    num(0, "EditBottomPocketDepth", "0"),  num(1, "EditBottomPocketWidth", "0"),
    num(2, "EditBottomPocketOffset", "0"), num(3, "EditBottomPocketLength", "0"),
    num(4, "EditBottomPocketWidth1", "0"), num(5, "EditBottomPocketWidth2", "0"),
    text(6, "EditBottomPocketPurpose"),    flag(7, "cbBottomPocketDepth", "1"),
};

// Position 8 is unused and position 9 has no control, so named makes it reachable as
// DrawerTenonItem9; its default is 0, while the other boxes default to 1.
inline constexpr ItemDesc DrawerTenonItems[] = {
    num(0, "EditDrawerFrontBackTenonDepth", "6"),
    flag(1, "cbDrawerFrontBackTenonDepth", "1"),
    num(2, "EditDrawerFrontBackTenonLength", "6"),
    num(3, "EditDrawerFrontBackTenonAdjust", "0.3"),
    num(4, "EditDrawerFrontBackTopNotch", "25"),
    num(5, "EditDrawerFrontBackBottomNotchWider", "25", "Bottom Notch Side Wider Than"),
    flag(6, "cbDrawerFrontTenon", "1"),
    flag(7, "cbDrawerBackTenon", "1"),
    unused(8),
    flag(9, "", "0").named("DrawerTenonItem9"),
    text(10, "EditDrawerFrontBackTenonPurpose"),
    num(11, "EditDrawerFrontBackBottomNotch", "25"),
};
} // namespace rule_tables::drawer

// The record names of the shared layouts.
inline constexpr std::string_view HoleSetRecord = "tHoleSet";
// These names are the template arguments of tDrawers::Column, whose consteval constructor passes
// the record to LayoutColumnRef with the column name; they are also the record field of the
// shared-layout columns.
inline constexpr std::string_view PilotSetRecord = "tPilotSet";
inline constexpr std::string_view DrawerDadoRecord = "tDrawerDado";
inline constexpr std::string_view GrooveRecord = "tGroove";

// In table order. Pilot sets split like rule-set columns; every other column splits at commas alone.
inline constexpr ColumnDesc DrawerRulesColumns[] = {
    {"DrawerConstruction",
     rule_tables::drawer::DrawerConstructionItems,
     "Drawer Side Pilot Construction Holes",
     {},
     Splitting::Strict},
    {"DrawerDado", rule_tables::drawer::DrawerDadoItems, "Drawer Side Joinery", {}, Splitting::Strict},
    {"DrawerBottom", rule_tables::drawer::DrawerBottomItems, {}, DrawerDadoRecord, Splitting::Strict},
    {"DrawerSideMainHoles",
     rule_tables::drawer::DrawerSideMainHolesItems,
     "Cabinet Side Drawer System Holes",
     {},
     Splitting::Strict},
    {"DrawerSideDrawerHoles",
     rule_tables::drawer::DrawerSideDrawerHolesItems,
     "Drawer Side Hardware Mounting Holes",
     {},
     Splitting::Strict},
    {"DrawerUndermount", rule_tables::drawer::DrawerUndermountItems, {}, {}, Splitting::Strict},
    {"HookHoles",
     rule_tables::drawer::HookHolesItems,
     "Hook Holes|Pullout Front Holes",
     {},
     Splitting::Strict},
    {"FrontHoles1", rule_tables::drawer::FrontHoles1Items, {}, HoleSetRecord, Splitting::Strict, 5},
    {"FrontHoles2", rule_tables::drawer::FrontHoles2Items, {}, HoleSetRecord, Splitting::Strict},
    {"FrontHoles3", rule_tables::drawer::FrontHoles3Items, {}, HoleSetRecord, Splitting::Strict, 5},
    {"FrontHandle", rule_tables::drawer::FrontHandleItems, {}, {}, Splitting::Strict},
    {"FrontPilot", rule_tables::drawer::FrontPilotItems, {}, PilotSetRecord, Splitting::Lenient, 6},
    {"BackHoles1", rule_tables::drawer::BackHoles1Items, {}, HoleSetRecord, Splitting::Strict},
    {"BackHoles2", rule_tables::drawer::BackHoles2Items, {}, HoleSetRecord, Splitting::Strict},
    {"BackHoles3", rule_tables::drawer::BackHoles3Items, {}, HoleSetRecord, Splitting::Strict},
    {"BackPilot", rule_tables::drawer::BackPilotItems, {}, PilotSetRecord, Splitting::Lenient},
    {"BottomHoles1", rule_tables::drawer::BottomHoles1Items, {}, HoleSetRecord, Splitting::Strict},
    {"BottomHoles2", rule_tables::drawer::BottomHoles2Items, {}, HoleSetRecord, Splitting::Strict},
    {"BottomPilot1", rule_tables::drawer::BottomPilot1Items, {}, PilotSetRecord, Splitting::Lenient},
    {"BottomPilot2", rule_tables::drawer::BottomPilot2Items, {}, PilotSetRecord, Splitting::Lenient},
    {"BottomGroove1", rule_tables::drawer::BottomGroove1Items, {}, GrooveRecord, Splitting::Strict},
    {"BottomGroove2", rule_tables::drawer::BottomGroove2Items, {}, GrooveRecord, Splitting::Strict},
    {"DrawerBottom2", rule_tables::drawer::DrawerBottom2Items, {}, DrawerDadoRecord, Splitting::Strict},
    {"DrawerBottom3", rule_tables::drawer::DrawerBottom3Items, {}, DrawerDadoRecord, Splitting::Strict},
    {"DrawerBottom4", rule_tables::drawer::DrawerBottom4Items, {}, DrawerDadoRecord, Splitting::Strict},
    {"DrawerBottomPocket",
     rule_tables::drawer::DrawerBottomPocketItems,
     "Drawer Bottom Pocket",
     {},
     Splitting::Strict},
    {"DrawerTenon", rule_tables::drawer::DrawerTenonItems, "Front / BackTenon Cut", {}, Splitting::Strict},
};

// Unused positions hold an apostrophe (the SQL literal '' of the stored form).
inline constexpr Encoding DrawerEncoding{.unusedText = "'", .emptyText = " "};
// Binds the table name, the drawer encoding and the 27 columns; tDrawers derives from PackedRecord
// over this table.
inline constexpr RecordTable DrawerRulesTable{"DrawerRules", DrawerEncoding, DrawerRulesColumns};

// Counts the columns and the items of each layout and column, so adding or removing one without
// updating its count fails to compile; every control list given to withControls has the same count
// as the layout checked here.
static_assert(std::size(DrawerRulesColumns) == 27);
// positionsInOrder is evaluated on the whole table at compile time, and a table it rejects stops
// the build.
static_assert(positionsInOrder(DrawerRulesTable));
static_assert(rule_tables::drawer::HoleSetLayout.size() == 8);
static_assert(rule_tables::drawer::PilotSetLayout.size() == 10);
static_assert(rule_tables::drawer::DrawerDadoLayout.size() == 8);
static_assert(rule_tables::drawer::GrooveLayout.size() == 8);
static_assert(std::size(rule_tables::drawer::FrontHandleItems) == 7);
static_assert(std::size(rule_tables::drawer::DrawerConstructionItems) == 10);
static_assert(std::size(rule_tables::drawer::DrawerDadoItems) == 18);
static_assert(std::size(rule_tables::drawer::DrawerSideDrawerHolesItems) == 7);
static_assert(std::size(rule_tables::drawer::DrawerSideMainHolesItems) == 12);
static_assert(std::size(rule_tables::drawer::DrawerTenonItems) == 12);
static_assert(std::size(rule_tables::drawer::DrawerBottomPocketItems) == 8);
static_assert(std::size(rule_tables::drawer::DrawerUndermountItems) == 6);
static_assert(std::size(rule_tables::drawer::HookHolesItems) == 13);

// The bit boxes of a groove record's parts item; the boxes of DrawerBottom end in 1, those of DrawerBottom2
// to DrawerBottom4 in 2 to 4.
struct PartBitBox {
    // The value of this box within the parts item: 1, 2 or 4.
    int bit;
    // The stem that the set's digit completes; for example, cbDrawerSides with DrawerBottom3 gives
    // cbDrawerSides3.
    std::string_view controlStem;
};
// With parts at 5, the front (1) and sides (4) boxes are checked and the back box (2) is clear.
inline constexpr PartBitBox DrawerDadoPartBits[] = {
    {1, "cbDrawerFront"}, {2, "cbDrawerBack"}, {4, "cbDrawerSides"}};

// Editor bits of Drawers.MoreLess: each "Show More" box of a page.
struct MoreLessBit {
    int bit;
    std::string_view control;
};
// moreLess holds their sum, so cbDr1 and cbDr3 checked give 1 + 4 = 5.
inline constexpr MoreLessBit MoreLessBits[] = {{1, "cbDr1"}, {2, "cbDr2"}, {4, "cbDr3"}};

// The drawer layer slots the "Drawer Layers" page shows, by their number on the page.
struct DrawerLayerDesc {
    // The position on the Drawer Layers page, 1 to 28 in list order.
    int page;
    // The index of the layer name among the stored slots, which is the ID column of
    // DrawerLayerNames; it need not follow the page order.
    int slot;
    // The caption shown on the page; its leading number restarts in each group and some texts
    // repeat, so captions are not unique keys.
    std::string_view caption;
};
// Page 8 shows slot 0 and page 1 shows slot 13. Slots absent here, such as 14, 22 or 25, have no
// field on the page, but writeDrawerLayerRows still stores a row for every slot below
// LayerSlotCount.
inline constexpr DrawerLayerDesc DrawerLayerSlots[] = {
    {1, 13, "1) Drawer Side Pilot Construction Holes"},
    {2, 15, "2) Drawer Side for Bottom Groove"},
    {3, 33, "3) Drawer Side Bottom Edge Rabbet"},
    {4, 32, "4) Drawer Side for Bottom Groove"},
    {5, 34, "5) Optional Side Dado"},
    {6, 3, "1) Drawer Front Handle Holes"},
    {7, 1, "2) Drawer Front Holes"},
    {8, 0, "3) Drawer / Pullout Box Front Holes"},
    {9, 4, "4) Drawer / Pullout Box Front Mid Holes"},
    {10, 2, "5) Drawer / Pullout Box Front Holes"},
    {11, 31, "6) Pullout Front Holes"},
    {12, 30, "1) Hook Holes"},
    {13, 5, "3) Drawer Back to Bottom Holes"},
    {14, 9, "4) Drawer Back Mid Pilot Holes"},
    {15, 8, "5) Drawer Back Hole Set"},
    {16, 6, "6) Drawer Back Hole Set 2"},
    {17, 16, "1) Drawer Bottom Front Clip Locator"},
    {18, 18, "2) Drawer Bottom to Front Connection"},
    {19, 20, "3) Drawer Bottom To Side Tenon Cut"},
    {20, 17, "4) Drawer Bottom to Side Connection"},
    {21, 19, "5) Drawer Bottom To Front Connection"},
    {22, 21, "6) Metal Drawer Quick Build"},
    {23, 35, "7) Drawer Bottom Pocket"},
    {24, 12, "1) Drawer Side Joinery"},
    {25, 11, "2) Front / BackTenon Cut"},
    {26, 7, "2) Cabinet Side Pullout System Holes"},
    {27, 10, "3) Drawer Side Hardware Holes"},
    {28, 24, "Drawer Horizontal Holes"},
};
// Keeps the page list at 28 entries, one for each page number.
static_assert(std::size(DrawerLayerSlots) == 28);

// The other tables of a drawer system, in table order, with the column that carries the system's identifier.
struct DrawerTableDesc {
    std::string_view table;
    // The column holding the drawer system's id is ID for Drawers, but DrawerID and DetailID for
    // the other two tables, where ID and Record mean other things.
    std::string_view keyColumn;
    // Lists every column of the table in order; SlidesDetailColumnNames follows the order of the
    // INSERT in writeSlideRows, with DetailID last.
    std::span<const std::string_view> columns;
};
// Note and MoreLess are the columns that readDrawerSystem reads into tDrawers.
inline constexpr std::string_view DrawersColumnNames[] = {"ID", "Name", "Note", "MoreLess"};
// ID here is the layer slot, which writeDrawerLayerRows writes as 0 up to LayerSlotCount - 1.
inline constexpr std::string_view DrawerLayerNamesColumnNames[] = {"DrawerID", "ID", "Name"};
inline constexpr std::string_view SlidesDetailColumnNames[] = {"Record", "Name",        "Include", "Length",
                                                               "Holes",  "DrawerHoles", "DetailID"};
inline constexpr DrawerTableDesc DrawersTableDesc{"Drawers", "ID", DrawersColumnNames};
inline constexpr DrawerTableDesc DrawerLayerNamesTableDesc{"DrawerLayerNames", "DrawerID",
                                                           DrawerLayerNamesColumnNames};
inline constexpr DrawerTableDesc SlidesDetailTableDesc{"SlidesDetail", "DetailID", SlidesDetailColumnNames};
// Caps the slide rows read from SlidesDetail, the rows built from the editor and the editor rows
// made from stored slides.
inline constexpr int SlideRowCount = 12;
