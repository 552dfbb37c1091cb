#pragma once
// The 34 fields a parts file can fill: caption, the column name "Match" looks for, and how the text of
// each becomes a value of the part row.

#include <array>
#include <string_view>

inline constexpr int kImportSlotCount = 34;

// The slots by number, for the conversions that name one.
enum ImportSlot : int {
    SlotPartId = 0,
    SlotQuantity,
    SlotThickness,
    SlotWidth,
    SlotLength,
    SlotMaterial,
    SlotDescription,
    SlotEdging,
    SlotPartType,
    SlotCabType,
    SlotFrameType,
    SlotBase,
    SlotCabinet,
    SlotStretchers,
    SlotCorners,
    SlotDrawers,
    SlotGaps,
    SlotTall,
    SlotRule,
    SlotDoors,
    SlotFixed,
    SlotPullouts,
    SlotShelves,
    SlotNote,
    SlotModel,
    SlotJob,
    SlotValues,
    SlotLegs,
    SlotHinges,
    SlotClusters,
    SlotMoreEdging,
    SlotUserFlag,
    SlotHandless,
    SlotClosets,
};

enum class SlotKind {
    Text,        // kept as it is
    Integer,     // 0 when not a whole number
    Length,      // millimetres, rounded to thousandths
    YesNo,       // true for "y"
    Material,    // the sheet material's name
    Number3,     // a whole number written "%03d", "000" when not one
    ModelText,   // "|" becomes ";"
    FlatList,    // items by position in a flat pattern
    CornersList, // flat, the pattern chosen by the part type
    GroupedList, // groups by a grouped pattern
    ClosetsList, // its own rewriting
};

struct ImportSlotInfo {
    std::string_view caption;
    std::string_view matchName; // empty: Match looks for the caption
    std::string_view column;    // the Parts column, empty for the material
    SlotKind kind;
    int pattern = 0; // FlatList and GroupedList
};

// clang-format off
inline constexpr std::array<ImportSlotInfo, kImportSlotCount> kImportSlots{{
    {"Part ID",      "#",        "PartID",      SlotKind::Number3},
    {"Quantity",     {},         "Quantity",    SlotKind::Integer},
    {"Thickness",    {},         "Thickness",   SlotKind::Length},
    {"Width",        {},         "Width",       SlotKind::Length},
    {"Length",       "Height",   "Length",      SlotKind::Length},
    {"Material",     {},         {},            SlotKind::Material},
    {"Description",  "Item",     "Description", SlotKind::Text},
    {"Edging",       {},         "Edging",      SlotKind::Text},
    {"Part Type",    {},         "PartType",    SlotKind::Integer},
    {"Cabinet Type", "Cab Type", "CabType",     SlotKind::Integer},
    {"Frame Type",   {},         "FrameType",   SlotKind::Integer},
    {"Base",         {},         "Base",        SlotKind::YesNo},
    {"Cabinet",      {},         "Cabinet",     SlotKind::Number3},
    {"Stretchers",   {},         "Stretchers",  SlotKind::FlatList,    1},
    {"Corners",      {},         "Corners",     SlotKind::CornersList},
    {"Drawers",      {},         "Drawers",     SlotKind::FlatList,    2},
    {"Gaps",         {},         "Gaps",        SlotKind::FlatList,    0},
    {"Tall",         {},         "Tall",        SlotKind::FlatList,    2},
    {"Rule",         {},         "Rule",        SlotKind::Text},
    {"Doors",        {},         "Doors",       SlotKind::GroupedList, 0},
    {"Fixed",        {},         "Fixed",       SlotKind::GroupedList, 3},
    {"Pullouts",     {},         "Pullouts",    SlotKind::GroupedList, 1},
    {"Shelves",      {},         "Shelves",     SlotKind::GroupedList, 2},
    {"Note",         {},         "Note",        SlotKind::Text},
    {"Model",        {},         "Model",       SlotKind::ModelText},
    {"Job",          {},         "Job",         SlotKind::Text},
    {"Values",       {},         "Values",      SlotKind::FlatList,    4},
    {"Legs",         {},         "Legs",        SlotKind::FlatList,    3},
    {"Hinges",       {},         "Hinges",      SlotKind::GroupedList, 4},
    {"Clusters",     {},         "Clusters",    SlotKind::GroupedList, 5},
    {"More Edging",  {},         "MoreEdging",  SlotKind::Text},
    {"User Flag",    {},         "UserFlag",    SlotKind::Text},
    {"Handless",     {},         "Handless",    SlotKind::FlatList,    2},
    {"Closets",      {},         "Closets",     SlotKind::ClosetsList},
}};
// clang-format on

// The name Match looks for among the column names: the match name, else the caption.
constexpr std::string_view SlotMatchName(const ImportSlotInfo& slot) {
    return slot.matchName.empty() ? slot.caption : slot.matchName;
}
