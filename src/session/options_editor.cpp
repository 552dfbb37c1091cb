/*
 * Models the options dialog without widgets: a flat list of controls, each tied to one stored
 * value such as a setting, a config key, a CNC switch, a layer slot, a label choice, a palette
 * entry, a packed rule or drawer item, a slide cell or a rotation entry. buildControls lays them
 * out once, in captioned groups per page and sub-page; prepare fills every value as text in
 * m_values. setText and the other setters keep each value in one stored form and mark its page
 * dirty; savePage writes a page back. Enabling and tinting follow each group's active box and the
 * tag rules.
 */
#include "session/options_editor.h"

#include "core/expr_eval.h"
#include "core/prompter.h"
#include "data/data_module.h"
#include "data/job_store.h"
#include "data/palette.h"
#include "data/part_types.h"
#include "data/settings.h"
#include "data/setup_config.h"
#include "import/import_config.h"
#include "rules/dxf_data.h"
#include "rules/editor_values.h"
#include "rules/item_string.h"
#include "rules/rules_commands.h"
#include "rules/rules_folders.h"
#include "rules/rules_import_export.h"
#include "rules/rules_texts.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <string_view>

namespace {

// The size is passed explicitly because a string_view need not end in a terminator.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// An empty entry gives no choices at all rather than one empty choice; "Color|B&W" gives two.
QStringList choiceList(std::string_view choices) {
    return choices.empty() ? QStringList() : latin1(choices).split(u'|');
}

// What the tables lack: where each control sits and how a few of them behave.

struct MainOptionPlace {
    // The control's object name, matched against the settings columns and then against
    // kSetupControls.
    std::string_view control;
    // Which of kMainGroups the control sits in; the groups are added in that order, so the index
    // maps straight to them.
    int group; // index into kMainGroups
    // When set, the text beside the box; the table's caption then moves to the control's label.
    std::string_view boxText;
    // "|"-separated drop-down entries whose index is the stored value; empty for controls that are
    // no drop-down.
    std::string_view choices;
};
// Captions of the four Main Options groups in page order; the groups are named gbMainOptions1 to
// gbMainOptions4.
inline constexpr std::string_view kMainGroups[] = {"1) Import / Open", "2) General",
                                                   "3) Sheet Layout Options", "4) Batch Reports"};
// In the order the page shows them; the Defaults columns come from the settings table, the rest are
// config.ini keys (SetupKey order).
inline constexpr MainOptionPlace kMainOptions[] = {
    {"EditKerf", 0, {}, {}},
    {"EditDefaultWidth", 0, {}, {}},
    {"EditDefaultHeight", 0, {}, {}},
    {"cbAutoAdd", 0, "During Import and Open", {}},
    {"cbImport", 0, {}, {}},
    {"cbShowImport", 0, "Form During Import", {}},
    {"cbOptimize", 0, "On Import / Open", {}},
    {"cbListDbNames", 0, "Database List at Startup", {}},
    {"EditTrimSheets", 1, {}, {}},
    {"cbCaptions", 1, "On Buttons below menu", {}},
    {"cbStrategy", 1, {}, "Prefer Cross Cuts|Prefer Rips|Pack Tightest|Manual|Best Yield"},
    {"cbMetricArea", 1, "When Metric Units", {}},
    {"cbMetricForOptions", 1, "For Options", {}},
    {"cbShowReminders", 1, "Show Reminders", {}},
    {"cbSelectFirstThumb", 1, "Select First Thumbnail", {}},
    {"EditSlide", 1, {}, {}},
    {"cbRestoreParts", 1, "Column Width and Order", {}},
    {"cbBackToLayout", 1, {}, "No Optimization|Optimize Current Materials|Batch Optimize"},
    {"cbShowNote", 1, "Instead of \"Batch Summary\" Caption", {}},
    {"EditFontName", 1, {}, {}},
    {"EditFontSize", 1, {}, {}},
    {"EditLanguage", 1, {}, {}},
    {"EditCamProgram", 1, {}, {}},
    {"Image", 1, {}, {}},
    {"cbDxfTwice", 1, "Both Group One and Two", {}},
    {"cbDxfCount", 1, "and Prompt to Run CAM", {}},
    {"cbPrinting", 2, {}, "Color|B&W"},
    {"cbIdentity", 2, {}, "Item|Part #|Both"},
    {"cbThumbNails", 2, {}, "Unique Cut Plans|Unique Routing Plan|Show Every Sheet"},
    {"cbShowProgress", 2, "During Optimizing Panels", {}},
    {"cbColorRotated", 2, "Color differently", {}},
    {"PanelPartColor", 2, {}, {}},
    {"PanelRotatedColor", 2, {}, {}},
    {"PanelSelectedColor", 2, {}, {}},
    {"cbBarCode", 2, "Show Barcode", {}},
    {"cb1", 3, {}, {}},
    {"cb2", 3, {}, {}},
    {"cb3", 3, {}, {}},
    {"cb4", 3, {}, {}},
    {"cb5", 3, {}, {}},
    {"cbPaper", 3, {}, "Letter|A4"},
    {"cbLabels", 3, {}, "24|30|L7159"},
    {"Image2", 3, {}, {}},
};
// Ties a Main Options control that has no settings column to its config.ini key.
struct SetupControl {
    // Stored as the control's index and cast back to SetupKey when filling and saving.
    SetupKey key;
    // Matched exactly against MainOptionPlace::control.
    std::string_view control;
    // The caption used when the place gives no box text; with box text it becomes the label
    // instead.
    std::string_view caption;
};
// CamProgram is the only text entry here; the other keys are flags.
inline constexpr SetupControl kSetupControls[] = {
    {SetupKey::ListDbNames, "cbListDbNames", "Show"},
    {SetupKey::CamProgram, "EditCamProgram", "CAM Program"},
    {SetupKey::DxfTwice, "cbDxfTwice", "DXF Files"},
    {SetupKey::DxfCount, "cbDxfCount", "Show DXF Count"},
};

// The groups of the packed columns: the page, the sub-page and, where the table has none, the caption.
struct ColumnPlace {
    // The packed column's name, looked up in the table with columnIndex; it also names the group,
    // prefixed with "gb" or "gbDr".
    std::string_view column;
    // The sub-page the group sits on, one of subPages for its page.
    std::string_view subPage;
    // Any "|" in the caption is shown as " / ".
    std::string_view caption; // empty: the table's caption
};
// In page order: each place becomes one group on the CNC Rules page, named "gb" plus the column.
inline constexpr ColumnPlace kRuleSetPlaces[] = {
    {"Shelves", "General", "Shelf Support Holes"},
    {"Miscellaneous", "General", "Miscellaneous"},
    {"Closets", "General", "Closet Holes / Divider Joinery"},
    {"Legs", "General", {}},
    {"Hangers", "General", {}},
    {"Construction", "Holes", {}},
    {"Dowels", "Holes", {}},
    {"SidePilot", "Holes", {}},
    {"BackPilot", "Holes", {}},
    {"PocketScrews", "Holes", {}},
    {"HingeMounting", "Doors", {}},
    {"ThirdHole", "Doors", {}},
    {"CupHinge", "Doors", {}},
    {"DoorMounting", "Doors", {}},
    {"BlindDado", "Connectors", "Blind Dados and Tenons"},
    {"BackDado", "Connectors", "Back Dado or Rabbet"},
    {"Minifix", "Connectors", {}},
    {"Rafix", "Connectors", {}},
    {"RafixBack", "Connectors", {}},
};
// In page order: each place becomes one group on the Drawer Systems page, named "gbDr" plus the
// column.
inline constexpr ColumnPlace kDrawerPlaces[] = {
    {"DrawerConstruction", "Sides", "1) Drawer Side Pilot Construction Holes"},
    {"DrawerBottom", "Sides", "2) Drawer Side for Bottom Groove"},
    {"DrawerBottom2", "Sides", "3) Drawer Side Bottom Edge Rabbet"},
    {"DrawerBottom3", "Sides", "4) Drawer Side Bottom Groove"},
    {"DrawerBottom4", "Sides", "5) Drawer Side Edge Rabbet To 16"},
    {"FrontHandle", "Fronts", "1) Drawer Front Handle Holes"},
    {"FrontHoles1", "Fronts", "2) Drawer Front Holes"},
    {"FrontHoles2", "Fronts", "3) Drawer / Pullout Box Front Holes"},
    {"FrontPilot", "Fronts", "4) Drawer / Pullout Box Front Mid Holes"},
    {"FrontHoles3", "Fronts", "5) Drawer Box Front Pilot Holes"},
    {"HookHoles", "Backs", "1) Hook Holes"},
    {"DrawerUndermount", "Backs", "2) Under-mount Slide Notches"},
    {"BackHoles1", "Backs", "3) Drawer Back to Bottom Holes"},
    {"BackPilot", "Backs", "4) Drawer Back Mid Pilot Holes"},
    {"BackHoles3", "Backs", "5) Drawer Back Hole Set"},
    {"BackHoles2", "Backs", "6) Drawer Back Hole Set 2"},
    {"BottomPilot1", "Bottoms", "1) Drawer Bottom Front Clip Locator"},
    {"BottomHoles1", "Bottoms", "2) Drawer Bottom to Front Connection"},
    {"BottomGroove1", "Bottoms", "3) Drawer Bottom To Side Tenon Cut"},
    {"BottomPilot2", "Bottoms", "4) Drawer Bottom to Side Connection"},
    {"BottomHoles2", "Bottoms", "5) Drawer Bottom To Front Connection"},
    {"BottomGroove2", "Bottoms", "6) Metal Drawer Quick Build"},
    {"DrawerBottomPocket", "Bottoms", "7) Drawer Bottom Pocket"},
    {"DrawerDado", "Joinery", "1) Drawer Side Joinery"},
    {"DrawerTenon", "Joinery", "2) Front / BackTenon Cut"},
    {"DrawerSideMainHoles", "Joinery", "3) Cabinet Side Drawer System Holes"},
    {"DrawerSideDrawerHoles", "Joinery", "4) Drawer Side Hardware Mounting Holes"},
};

// A column whose items fill two groups: the listed controls make a group of their own.
struct SplitGroup {
    // The column whose items are divided between its own group and the split group.
    std::string_view column;
    // The item controls that go to the split group; unused slots stay empty and match no item,
    // since items without a control get no box.
    std::string_view controls[7];
    // The split group's sub-page, which may differ from the column's own.
    std::string_view subPage;
    std::string_view caption;
    // The control that becomes the split group's active box; the rest of the column keeps its
    // usual active box.
    std::string_view active;
    // The object name the split group gets.
    std::string_view name;
};
// HookHoles sits on Backs while its pullout items form their own group on Fronts, enabled by
// cbPullDepth.
inline constexpr SplitGroup kSplitGroups[] = {
    {"HookHoles",
     {"EditPullDepth", "EditPullDiameter", "EditPullList", "EditPullOffset", "EditPullPurpose", "cbPullDepth",
      "cbPullByBox"},
     "Fronts",
     "6) Pullout Front Holes (for connection to sides)",
     "cbPullDepth",
     "gbPulloutFront"},
};

// The layer box of each drawer group: the number of its box on the "Drawer Layers" page (the slot follows
// from it). A split group is named by its active box.
struct GroupLayer {
    // Matched against the column name, or for a split group against SplitGroup::active.
    std::string_view group; // the column, or the active box of a split group
    // Matched against DrawerLayerDesc::page; the copied box is named cbGroupLayer followed by this
    // number.
    int page;
};
// cbPullDepth names the pullout split group of HookHoles; every other entry names a drawer column.
inline constexpr GroupLayer kGroupLayers[] = {
    {"DrawerConstruction", 1}, {"DrawerBottom", 2},         {"DrawerBottom2", 3},
    {"DrawerBottom3", 4},      {"DrawerBottom4", 5},        {"FrontHandle", 6},
    {"FrontHoles1", 7},        {"FrontHoles2", 8},          {"FrontPilot", 9},
    {"FrontHoles3", 10},       {"cbPullDepth", 11},         {"HookHoles", 12},
    {"BackHoles1", 13},        {"BackPilot", 14},           {"BackHoles3", 15},
    {"BackHoles2", 16},        {"BottomPilot1", 17},        {"BottomHoles1", 18},
    {"BottomGroove1", 19},     {"BottomPilot2", 20},        {"BottomHoles2", 21},
    {"BottomGroove2", 22},     {"DrawerBottomPocket", 23},  {"DrawerDado", 24},
    {"DrawerTenon", 25},       {"DrawerSideMainHoles", 26}, {"DrawerSideDrawerHoles", 27},
};

// The groups a page's "Show More" box shows, by caption.
struct MoreGroups {
    // The object name of a "Show More" box, one of MoreLessBits.
    std::string_view box;
    // Exact group captions on the box's sub-page; only these groups hide while the box is off.
    std::string_view captions[2];
};
// Each box hides two groups of the sub-page it sits on, cbDr1 on Sides, cbDr2 on Fronts, cbDr3 on
// Backs.
inline constexpr MoreGroups kMoreGroups[] = {
    {"cbDr1", {"4) Drawer Side Bottom Groove", "5) Drawer Side Edge Rabbet To 16"}},
    {"cbDr2", {"5) Drawer Box Front Pilot Holes", "6) Pullout Front Holes (for connection to sides)"}},
    {"cbDr3", {"5) Drawer Back Hole Set", "6) Drawer Back Hole Set 2"}},
};

// The tags of the controls of the groups with rules beyond their "is active" box. Side pilot holes: 1 the
// holes themselves, 2 the row of holes along the back edge for backs and hangers, 3 the optional lists.
// Rafix backs: 1 the fitting count, 2 the bolt, 3 the mortise. Under-mount notches: 0 the front notch, 1 the
// rest.
struct ControlTag {
    // Matched exactly against the item's control name while the rule and drawer columns are laid
    // out.
    std::string_view control;
    // Compared with EditorTagRule::tag; a control absent from this table keeps whatever tag it was
    // given elsewhere.
    int tag;
};
// Applied to every column item whose name matches; the tags only take effect within a group that
// has a tag rule.
inline constexpr ControlTag kControlTags[] = {
    {"EditSidePilotDepth", 1},
    {"EditSidePilotAutoDepth", 1},
    {"EditSidePilotDiameter", 1},
    {"cbBack", 1},
    {"cbHangers", 1},
    {"EditSidePilotHorizontalOffset", 2},
    {"EditSidePilotVerticalOffset", 2},
    {"EditSidePilotMaxSpacing", 2},
    {"EditSidePilotFullList", 3},
    {"EditSidePilotSplitList", 3},
    {"cbRafixSkip", 1},
    {"EditRafixBack1", 1},
    {"EditRafixBack2", 1},
    {"EditRafixBack3", 1},
    {"EditRafixBackDepth", 2},
    {"EditRafixBackDiameter", 2},
    {"EditRafixConnectorOffset", 2},
    {"EditRafixBackOffsetAdj", 2},
    {"EditRafixTenonGap", 3},
    {"EditRafixPocketWidth", 3},
    {"EditRafixTopOverrun", 3},
    {"EditRafixBottomOverrun", 3},
    {"EditRafixBackBitSize", 3},
    {"EditRafixTenonDepth", 3},
    {"EditRafixDepthAdj", 3},
    {"EditRafixTenonThAdj", 3},
    {"EditFrontNotch", 0},
    {"EditFrontNotchDepth", 0},
    {"EditBackNotch", 1},
    {"EditBackNotchDepth", 1},
    {"EditFrontTenonOverrun", 1},
    {"EditBackTenonOverrun", 1},
};

// The rules themselves: the controls of a tag follow the boxes named. The pilot holes along the back edge
// serve backs and hangers; the bolt of a Rafix back is drilled only with "Use Rafix"; a notch of no width or
// no depth is no notch.
struct TagRuleDesc {
    // Up to two controls the rule reads; an empty name is skipped, so a rule may name one box.
    std::string_view boxes[2];
    // The controls of the rule's group carrying this tag follow the rule.
    int tag;
    // AnyTicked holds when any box is ticked; AllNonZero holds only when every box reads non-zero.
    EditorTagRule::Condition condition;
    // When set, every drop-down of the group follows the rule too, whatever its tag.
    bool dropDowns;
};
// For example with EditFrontNotch 10 and EditFrontNotchDepth 0 the AllNonZero rule fails, so the
// tag 1 controls and the group's drop-downs are disabled while the two notch boxes stay open.
inline constexpr TagRuleDesc kTagRules[] = {
    {{"cbBack", "cbHangers"}, 2, EditorTagRule::AnyTicked, false},
    {{"cbRafixSkip", {}}, 2, EditorTagRule::AnyTicked, false},
    {{"EditFrontNotch", "EditFrontNotchDepth"}, 1, EditorTagRule::AllNonZero, true},
};

// Check boxes besides the "is active" boxes whose Ctrl-click saves the whole rule set.
inline constexpr std::string_view kCtrlSaveBoxes[] = {"cbFlipTops", "cbFlipFixed", "cbFlipBottoms",
                                                      "cbReverseSingleCuts", "cbBlindTenonAsPocket"};

// The corner-brace drop-down shows the picture of its entry.
inline constexpr char kCornerBraces[] = "cbCornerBraces";
// Indexed by the corner-brace drop-down's stored value 0 to 3; any other value falls back to the
// name-based picture in helpPicture.
inline constexpr std::string_view kCornerPictures[] = {"CutNone.png", "CutBase.png", "CutUppers.png",
                                                       "CutBoth.png"};

// Boxes that show and take the stored value with its sign changed.
inline constexpr std::string_view kNegatedControls[] = {
    "EditBackOverrunSide",        "EditBackCornerOverrunBase",    "EditBackCornerOverrunUpper",
    "EditBlindOverrunFront",      "EditBlindOverrunBack",         "EditBlindOverrunNarrowFront",
    "EditBlindOverrunNarrowBack", "EditBlindOverrunSplitFront",   "EditBlindOverrunSplitBack",
    "EditBlindOverrunSink",       "EditBlindOverrunSinkBottom",   "EditBlindOverrunKick",
    "EditBlindOverrunKickBottom", "EditBlindOverrunHanger",       "EditBlindOverrunHangerBot",
    "EditBlindOverrunBotHanger",  "EditBlindOverrunBotHangerBot", "EditBlindTenonOverrun",
    "EditRafixTopOverrun",        "EditRafixBottomOverrun",
};

// The switches outside "1) Global Switches" and the DXF switches (which the switch mask names).
inline constexpr std::string_view kSmallAreaSwitches[] = {
    "EditTrimParts",      "EditSmallArea",           "EditNarrowWidth",       "EditExtraNarrowWidth",
    "EditNarrowModifier", "EditExtraNarrowModifier", "EditSmallAreaModifier",
};
// These switches go to "4) CNC Labels"; this test runs after the small-area one, so a name in both
// lists ends up here.
inline constexpr std::string_view kLabelSwitches[] = {"EditScalingLabels", "EditSpacingLabels",
                                                      "EditOffsetLabels", "EditSymbolScaling"};

// One caption per palette entry in palette order; the last, "Layers", is the colour tintColour
// uses.
inline constexpr std::string_view kPaletteCaptions[] = {
    "Sheet Background", "Part Outline",   "Tenon Cuts",  "Single Cuts",
    "Pocket Cuts",      "Scoring",        "Dowel Holes", "Construction Holes",
    "Hinges",           "Shelf Supports", "Connectors",  "Slide Holes",
    "Pullout Holes",    "Rotated",        "Selected",    "Part Outline Rotated",
    "Layers",
};
// Keeps captions and palette the same length, so the palette loop in buildControls stays inside
// both.
static_assert(std::size(kPaletteCaptions) == kPaletteSize);

// Linear, exact and case-sensitive search; the lists are short.
template <std::size_t N> bool listed(const std::string_view (&names)[N], std::string_view name) {
    // An empty name matches only an empty entry such as an unused SplitGroup slot, and callers
    // never pass one.
    for (std::string_view listedName : names)
        if (listedName == name) return true;
    return false;
}

// "EditShelfDepth" as "Shelf Depth", for boxes whose table gives no caption.
QString captionFromName(const QString& name) {
    // Other traces: "cbPullByBox" becomes "Pull By Box", "EditDXFCount" becomes "DXFCount" because
    // a capital after a capital starts no word, and "EditRafixBack1" becomes "Rafix Back1".
    QString stem = name;
    // At most one prefix is removed: the loop stops at the first that matches.
    for (const char* prefix : {"Edit", "cb", "Panel"})
        if (stem.startsWith(QLatin1String(prefix))) {
            stem = stem.mid(qsizetype(std::strlen(prefix)));
            break;
        }
    QString caption;
    for (qsizetype i = 0; i < stem.size(); ++i) {
        const QChar c = stem[i];
        // An underscore becomes a space, and the letter after it then adds no second space.
        if (c == u'_') {
            caption += u' ';
            continue;
        }
        // A word starts at a capital that follows a lower-case letter or digit; the first
        // character never gets a space before it.
        const bool startsWord = i > 0 && c.isUpper() && !stem[i - 1].isUpper() && stem[i - 1] != u'_';
        if (startsWord) caption += u' ';
        caption += c;
    }
    // Collapses runs of spaces left by repeated underscores and trims the ends.
    return caption.simplified();
}

// Integer items with choices become drop-downs, and Number items become lengths only when their
// unit is a length.
ControlKind kindOfItem(const ItemDesc& item) {
    switch (item.kind) {
    case ItemKind::Number:
        return item.unit == NumberUnit::Length ? ControlKind::Length : ControlKind::Number;
    case ItemKind::Integer:
        return item.choices.empty() ? ControlKind::Integer : ControlKind::Choice;
    case ItemKind::Flag:
        return ControlKind::Flag;
    case ItemKind::List:
        return ControlKind::List;
    case ItemKind::Text:
    case ItemKind::Unused:
        // Text and Unused items fall through to a plain text box.
        break;
    }
    return ControlKind::Text;
}

// Seventeen significant digits let a double go to text and back unchanged, so the stored form
// loses no precision.
QString numberText(double value) {
    return QString::number(value, 'g', 17);
}

// Empty or non-numeric text reads as 0, which the AllNonZero rule and the saves rely on.
double storedNumber(const QString& stored) {
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return ok ? value : 0.0;
}

// Flags are kept as "1" and "0"; the checks for active boxes, tag rules and saves compare with
// "1".
QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// An item's value in the form the editor keeps.
QString storedFromItem(const ItemValue& value) {
    // The stored form of a rule, drawer or switch item by the type it holds; an item of none of
    // these types gives empty text.
    if (const double* number = std::get_if<double>(&value)) return numberText(*number);
    if (const int* integer = std::get_if<int>(&value)) return QString::number(*integer);
    if (const bool* flag = std::get_if<bool>(&value)) return flagText(*flag);
    if (const QString* text = std::get_if<QString>(&value)) return *text;
    return {};
}

// The reverse of storedFromItem for one item kind: Integer uses toInt so "abc" becomes 0, a Flag
// is true only for exactly "1", and Unused gives an empty value.
ItemValue itemFromStored(ItemKind kind, const QString& stored) {
    switch (kind) {
    case ItemKind::Number:
        return storedNumber(stored);
    case ItemKind::Integer:
        return stored.toInt();
    case ItemKind::Flag:
        return stored == QLatin1String("1");
    case ItemKind::List:
    case ItemKind::Text:
        return stored;
    case ItemKind::Unused:
        break;
    }
    return {};
}

// Like storedFromItem, but a setting has no empty state: what is not a number, integer or flag is
// taken as text.
QString storedFromSetting(const SettingValue& value) {
    if (const double* number = std::get_if<double>(&value)) return numberText(*number);
    if (const int* integer = std::get_if<int>(&value)) return QString::number(*integer);
    if (const bool* flag = std::get_if<bool>(&value)) return flagText(*flag);
    return std::get<QString>(value);
}

// 0x00BBGGRR as "#RRGGBB".
QString colourText(int stored) {
    // Stored colours keep red in the low byte, so 255 shows as "#FF0000" and 0xFF0000 as
    // "#0000FF".
    const int r = stored & 0xFF, g = (stored >> 8) & 0xFF, b = (stored >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<int> colourFromText(const QString& text) {
    // Accepts "#RRGGBB", turned back into the stored order, or a plain decimal stored value from 0
    // to 16777215; "#FF0000" gives 255, and anything else is refused.
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(u'#') && t.size() == 7) {
        const int rgb = t.mid(1).toInt(&ok, 16);
        if (!ok) return std::nullopt;
        return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    }
    const int stored = t.toInt(&ok);
    // The decimal form is taken as already in stored order, without any byte swap.
    if (!ok || stored < 0 || stored > 0xFFFFFF) return std::nullopt;
    return stored;
}

int rgbOf(int stored) {
    // Swaps the low and third bytes and keeps the middle one, so it is its own inverse and
    // converts both ways between the stored order and 0xRRGGBB.
    return ((stored & 0xFF) << 16) | (stored & 0xFF00) | ((stored >> 16) & 0xFF);
}

const QString& setNameOf(const QList<NamedSet>& sets, int id) {
    // A static empty string lets the function return a reference when no set has the id.
    static const QString none;
    for (const NamedSet& set : sets)
        if (set.id == id) return set.name;
    return none;
}

// -1 for an id that no set has, as when no set is selected.
int rowOf(const QList<NamedSet>& sets, int id) {
    for (qsizetype i = 0; i < sets.size(); ++i)
        if (sets[i].id == id) return int(i);
    return -1;
}

// The names in list order, so a row of this list matches a row for rowOf.
QStringList namesOf(const QList<NamedSet>& sets) {
    QStringList names;
    for (const NamedSet& set : sets)
        names.append(set.name);
    return names;
}

// The "is active" box of a packed column: the item of a shared layout named so, else the first flag whose
// control ends in "Depth" (with "_2" for the dowel copy).
int activePosition(const ColumnDesc& column) {
    // Matches for example cbShelfDepth, cbDowelDepth_2 or cbPullDepth3; the "cb" prefix limits it
    // to check boxes.
    static const QRegularExpression depthFlag(QStringLiteral("^cb.*Depth(_2|\\d)?$"));
    for (const ItemDesc& item : column.items) {
        if (item.kind != ItemKind::Flag || item.control.empty()) continue;
        // The first qualifying flag wins; a column without one gives -1, so no item of it becomes
        // an active box.
        if (item.name == "active" || depthFlag.match(latin1(item.control)).hasMatch()) return item.position;
    }
    return -1;
}

} // namespace

OptionsEditor::OptionsEditor(DataModule& data, TDxfData& machining, JobStore* jobs, QObject* parent)
    : QObject(parent), m_data(data), m_machining(machining), m_jobs(jobs) {
    // The controls are built once, before anything reads them; their indexes stay fixed for the
    // object's life.
    buildControls();
    // One empty value per control; prepare fills them, and every other member indexes m_values
    // with a control index.
    m_values.resize(m_controls.size());
}

QString OptionsEditor::pageName(EditorPage page) {
    switch (page) {
    case EditorPage::MainOptions:
        return QStringLiteral("Main Options");
    case EditorPage::CncGlobals:
        return QStringLiteral("CNC Globals");
    case EditorPage::CncRules:
        return QStringLiteral("CNC Rules");
    case EditorPage::DrawerSystems:
        return QStringLiteral("Drawer Systems");
    case EditorPage::PartRotation:
        return QStringLiteral("Part Rotation");
    }
    return {};
}

// Main Options and Part Rotation have no sub-pages and give an empty list.
QStringList OptionsEditor::subPages(EditorPage page) {
    switch (page) {
    case EditorPage::CncGlobals:
        return {QStringLiteral("Switches"), QStringLiteral("Layers"), QStringLiteral("Labels"),
                QStringLiteral("Colors")};
    case EditorPage::CncRules:
        return {QStringLiteral("General"), QStringLiteral("Holes"), QStringLiteral("Doors"),
                QStringLiteral("Connectors")};
    case EditorPage::DrawerSystems:
        return {QStringLiteral("Sides"),        QStringLiteral("Fronts"),  QStringLiteral("Backs"),
                QStringLiteral("Bottoms"),      QStringLiteral("Joinery"), QStringLiteral("Slide Details"),
                QStringLiteral("Drawer Layers")};
    case EditorPage::MainOptions:
    case EditorPage::PartRotation:
        break;
    }
    return {};
}

// Returns the new group's index, which controls store in their group field.
int OptionsEditor::addGroup(EditorPage page, const QString& subPage, const QString& caption,
                            const QString& name) {
    EditorGroup group;
    group.page = page;
    group.subPage = subPage;
    group.caption = caption;
    group.name = name;
    m_groups.append(group);
    return int(m_groups.size() - 1);
}

// Appends the control and records its index in its group; an active box becomes the group's active
// control, the last one added if several are marked.
int OptionsEditor::addControl(EditorControl control) {
    const int index = int(m_controls.size());
    // Notes and "Show More" boxes have no group (-1) and are not listed in any.
    if (control.group >= 0) {
        EditorGroup& group = m_groups[control.group];
        group.controls.append(index);
        if (control.activeBox) group.activeControl = index;
    }
    m_controls.append(std::move(control));
    return index;
}

// The order of additions fixes each control's index, which values, groups and tag rules all refer
// to; it must run before m_values is sized.
void OptionsEditor::buildControls() {
    // Main Options.
    int mainGroups[std::size(kMainGroups)];
    for (std::size_t g = 0; g < std::size(kMainGroups); ++g)
        mainGroups[g] = addGroup(EditorPage::MainOptions, {}, latin1(kMainGroups[g]),
                                 QStringLiteral("gbMainOptions%1").arg(g + 1));
    for (const MainOptionPlace& place : kMainOptions) {
        EditorControl control;
        control.name = latin1(place.control);
        control.page = EditorPage::MainOptions;
        // Group indexes from addGroup, since the group list is shared by all pages.
        control.group = mainGroups[place.group];
        control.choices = choiceList(place.choices);
        // Finds the settings column by control name; -1 means the control is a config.ini key or
        // neither.
        const int column = [&] {
            for (int c = 0; c < kDefaultsColumnCount; ++c)
                if (kDefaultsColumns[c].control == place.control) return c;
            return -1;
        }();
        if (column >= 0) {
            const SettingColumn& setting = kDefaultsColumns[column];
            control.source = ControlSource::Setting;
            control.index = column;
            // For example cbAutoAdd shows "During Import and Open" beside its box and gets its
            // settings column's caption as label; a place without box text shows the column's
            // caption.
            control.caption = latin1(place.boxText.empty() ? setting.caption : place.boxText);
            // The label is only set when the box text differs from the column's caption.
            if (!place.boxText.empty() && place.boxText != setting.caption)
                control.label = latin1(setting.caption);
            switch (setting.type) {
            case SettingType::Real:
                control.kind = ControlKind::Length;
                break;
            case SettingType::Integer:
                // Checked in order: a place with choices makes a drop-down, a Panel name a colour,
                // an Image name an orientation, anything else a whole number.
                control.kind = !control.choices.isEmpty()          ? ControlKind::Choice
                               : control.name.startsWith(u"Panel") ? ControlKind::Colour
                               : control.name.startsWith(u"Image") ? ControlKind::Orientation
                                                                   : ControlKind::Integer;
                break;
            case SettingType::Boolean:
                // A boolean with choices becomes a drop-down of two entries; fillMainOptions and
                // saveOptions map its index to the flag.
                control.kind = control.choices.isEmpty() ? ControlKind::Flag : ControlKind::Choice;
                break;
            case SettingType::Text:
                // cbImport is a drop-down of text; prepare fills its entries from the import
                // configuration names.
                control.kind = control.name == u"cbImport" ? ControlKind::TextChoice : ControlKind::Text;
                break;
            }
        } else {
            // A name in neither table is added with the source and kind an EditorControl starts
            // with.
            for (const SetupControl& setup : kSetupControls) {
                if (setup.control != place.control) continue;
                control.source = ControlSource::SetupConfig;
                control.index = int(setup.key);
                control.caption = latin1(place.boxText.empty() ? setup.caption : place.boxText);
                // Unlike settings, a config control gets a label whenever box text is given.
                if (!place.boxText.empty()) control.label = latin1(setup.caption);
                // CamProgram is the only text key; the others are shown as check boxes.
                control.kind = setup.key == SetupKey::CamProgram ? ControlKind::Text : ControlKind::Flag;
            }
        }
        addControl(std::move(control));
    }

    // CNC Globals: the switches.
    const QString switchesPage = QStringLiteral("Switches");
    const int globalSwitches =
        addGroup(EditorPage::CncGlobals, switchesPage, QStringLiteral("1) Global Switches"),
                 QStringLiteral("gbGlobalSwitches"));
    const int dxfSwitches = addGroup(EditorPage::CncGlobals, switchesPage, QStringLiteral("2) DXF Switches"),
                                     QStringLiteral("gbDxfSwitches"));
    const int smallArea = addGroup(EditorPage::CncGlobals, switchesPage,
                                   QStringLiteral("3) Small Area Modifier"), QStringLiteral("gbSmallArea"));
    const int cncLabels = addGroup(EditorPage::CncGlobals, switchesPage, QStringLiteral("4) CNC Labels"),
                                   QStringLiteral("gbCncLabels"));
    // Each switch starts in "1) Global Switches"; the checks below move it, and a later check
    // overrides an earlier one.
    for (const ItemDesc& item : rule_tables::cnc::SwitchItems) {
        EditorControl control;
        control.name = latin1(item.control);
        control.caption = item.caption.empty() ? captionFromName(control.name) : latin1(item.caption);
        control.kind = kindOfItem(item);
        control.page = EditorPage::CncGlobals;
        control.subPage = switchesPage;
        control.source = ControlSource::Switch;
        control.index = item.position;
        control.group = globalSwitches;
        // A switch whose position is one of the 16 DXF mask bits moves to the DXF group with that
        // bit number as its tag, which fillDxfSwitchBoxes and setFlag shift by.
        for (int bit = 0; bit < 16; ++bit)
            if (DxfSwitchMaskBits[bit].place.position == item.position) {
                control.group = dxfSwitches;
                control.tag = bit;
            }
        if (listed(kSmallAreaSwitches, item.control)) control.group = smallArea;
        if (listed(kLabelSwitches, item.control)) control.group = cncLabels;
        // Area switches get their unit in the caption, for example "Small Area (mm Sq)".
        if (item.unit == NumberUnit::SquareMillimetres) control.caption += QStringLiteral(" (mm Sq)");
        addControl(std::move(control));
    }

    // The global layer names.
    const int layers = addGroup(EditorPage::CncGlobals, QStringLiteral("Layers"),
                                QStringLiteral("1) Global Layer Names"), QStringLiteral("gbLayerNames"));
    // Index and tag both hold the slot, so fill and save address the slot directly.
    for (const LayerSlotDesc& slot : GlobalLayerSlots) {
        EditorControl control;
        control.name = latin1(slot.control);
        control.caption = latin1(slot.caption);
        control.page = EditorPage::CncGlobals;
        control.subPage = QStringLiteral("Layers");
        control.group = layers;
        control.source = ControlSource::GlobalLayer;
        control.index = slot.slot;
        control.tag = slot.slot;
        addControl(std::move(control));
    }

    // The label choices, one row per part type.
    const int labels = addGroup(EditorPage::CncGlobals, QStringLiteral("Labels"),
                                QStringLiteral("1) Label Choices"), QStringLiteral("gbLabelChoices"));
    // One position list, shared by every part type's position drop-down.
    QStringList positions;
    for (std::string_view position : LabelPositions)
        positions.append(latin1(position));
    for (int type = 0; type < PartTypeCount; ++type) {
        const QString typeName = PartTypeName(type);
        // Four cells per part type whose names differ by offset: type 3 gets Combo3, Edit3, Edit53
        // and Edit103.
        const struct {
            const char* prefix;
            int offset;
            ControlSource source;
            ControlKind kind;
            const char* caption;
        } cells[] = {
            {"Combo", 0, ControlSource::LabelPosition, ControlKind::Choice, ""},
            {"Edit", 0, ControlSource::LabelX, ControlKind::Number, "X"},
            {"Edit", 50, ControlSource::LabelY, ControlKind::Number, "Y"},
            {"Edit", 100, ControlSource::LabelCode, ControlKind::Text, "Code"},
        };
        for (const auto& cell : cells) {
            EditorControl control;
            control.name = QLatin1String(cell.prefix) + QString::number(cell.offset + type);
            // The position cell's empty caption leaves just the part type's name.
            control.caption = *cell.caption ? typeName + u' ' + QLatin1String(cell.caption) : typeName;
            control.kind = cell.kind;
            control.page = EditorPage::CncGlobals;
            control.subPage = QStringLiteral("Labels");
            control.group = labels;
            control.source = cell.source;
            control.index = type;
            control.tag = type;
            if (cell.source == ControlSource::LabelPosition) control.choices = positions;
            addControl(std::move(control));
        }
    }

    // The palette.
    const int colours = addGroup(EditorPage::CncGlobals, QStringLiteral("Colors"),
                                 QStringLiteral("1) System Colors"), QStringLiteral("gbSystemColors"));
    // Names run LabelColor1 upward with tag entry + 1, while index stays zero-based for the
    // palette.
    for (int entry = 0; entry < kPaletteSize; ++entry) {
        EditorControl control;
        control.name = QStringLiteral("LabelColor%1").arg(entry + 1);
        control.caption = latin1(kPaletteCaptions[entry]);
        control.kind = ControlKind::Colour;
        control.page = EditorPage::CncGlobals;
        control.subPage = QStringLiteral("Colors");
        control.group = colours;
        control.source = ControlSource::PaletteColour;
        control.index = entry;
        control.tag = entry + 1;
        addControl(std::move(control));
    }

    // Rule sets and drawer systems: one group per packed column.
    const auto addColumns = [this](EditorPage page, const RecordTable& table,
                                   std::span<const ColumnPlace> places, ControlSource source) {
        for (const ColumnPlace& place : places) {
            const int c = columnIndex(table, place.column);
            const ColumnDesc& column = table.columns[std::size_t(c)];
            QString caption = latin1(place.caption.empty() ? column.caption : place.caption);
            // For example a caption "Drawer|Pullout" shows as "Drawer / Pullout".
            caption.replace(u'|', QLatin1String(" / "));
            const int group =
                addGroup(page, latin1(place.subPage), caption,
                         (source == ControlSource::Drawer ? QStringLiteral("gbDr") : QStringLiteral("gb")) +
                             latin1(place.column));
            const SplitGroup* split = nullptr;
            for (const SplitGroup& candidate : kSplitGroups)
                if (candidate.column == place.column) split = &candidate;
            // Added right after the column's own group, so the split group's index is one higher.
            const int splitGroup =
                split ? addGroup(page, latin1(split->subPage), latin1(split->caption), latin1(split->name))
                      : -1;
            // Found once per column and compared with each item's position below.
            const int active = activePosition(column);
            for (const ItemDesc& item : column.items) {
                // Unused items and items without a control get no box.
                if (item.kind == ItemKind::Unused || item.control.empty()) continue;
                const bool inSplit = split && listed(split->controls, item.control);
                EditorControl control;
                control.name = latin1(item.control);
                // Only the part before the first "|" is the caption; a flag with choices takes its
                // choices text as caption instead.
                QString itemCaption = latin1(item.caption).section(u'|', 0, 0);
                if (item.kind == ItemKind::Flag && !item.choices.empty()) itemCaption = latin1(item.choices);
                control.caption = itemCaption.isEmpty() ? captionFromName(control.name) : itemCaption;
                control.kind = kindOfItem(item);
                // Only drop-downs keep the item's choices.
                if (control.kind == ControlKind::Choice) control.choices = choiceList(item.choices);
                control.page = page;
                control.subPage = latin1(inSplit ? split->subPage : place.subPage);
                control.group = inSplit ? splitGroup : group;
                control.source = source;
                control.index = c;
                control.position = item.position;
                control.negated = listed(kNegatedControls, item.control);
                // In the split group the named active control is the active box; elsewhere the
                // item at the column's active position is.
                control.activeBox = inSplit ? item.control == split->active : item.position == active;
                for (const ControlTag& tag : kControlTags)
                    if (tag.control == item.control) control.tag = tag.tag;
                addControl(std::move(control));
            }
            // The group's layer box, a copy of its box on the "Drawer Layers" page.
            for (const GroupLayer& layer : kGroupLayers) {
                // Rule-set columns have no layer boxes, so the loop ends at once for them.
                if (source != ControlSource::Drawer) break;
                const bool own = layer.group == place.column;
                // A drawer column gets its own layer box, and a column with a split group also
                // gets the one named by its active box.
                if (!own && !(split && layer.group == split->active)) continue;
                for (const DrawerLayerDesc& desc : DrawerLayerSlots) {
                    if (desc.page != layer.page) continue;
                    EditorControl control;
                    // Shares its slot index with the box of the "Drawer Layers" page, so setValue
                    // keeps both showing one name.
                    control.name = QStringLiteral("cbGroupLayer%1").arg(desc.page);
                    control.caption = QStringLiteral("Layer");
                    control.kind = ControlKind::TextChoice;
                    control.page = page;
                    control.subPage = latin1(own ? place.subPage : split->subPage);
                    control.group = own ? group : splitGroup;
                    control.source = ControlSource::DrawerLayer;
                    control.index = desc.slot;
                    control.tag = desc.slot;
                    addControl(std::move(control));
                }
            }
            // The parts item of a DrawerBottom column is three bit boxes.
            if (column.record == DrawerDadoRecord) {
                const QString ending = latin1(column.name).right(1);
                const QString suffix = ending.front().isDigit() ? ending : QStringLiteral("1");
                for (const PartBitBox& box : DrawerDadoPartBits) {
                    EditorControl control;
                    control.name = latin1(box.controlStem) + suffix;
                    // The caption is captionFromName of the stem without its first word.
                    control.caption = captionFromName(latin1(box.controlStem)).section(u' ', 1);
                    control.kind = ControlKind::Flag;
                    control.page = page;
                    control.subPage = latin1(place.subPage);
                    control.group = group;
                    control.source = ControlSource::DrawerPartBit;
                    control.index = c;
                    // position holds the bit value itself: fillDrawerSystem tests the column's
                    // item 5 with it and copyDrawerSystem ORs it in.
                    control.position = box.bit;
                    addControl(std::move(control));
                }
            }
        }
    };
    addColumns(EditorPage::CncRules, RuleSetTable, kRuleSetPlaces, ControlSource::RuleSet);
    addColumns(EditorPage::DrawerSystems, DrawerRulesTable, kDrawerPlaces, ControlSource::Drawer);

    // The headers' notes.
    const auto addNote = [this](EditorPage page, const char* name, ControlSource source) {
        // Notes have no group, so isEnabled always allows them and isTinted never tints them.
        EditorControl control;
        control.name = QLatin1String(name);
        control.caption = QStringLiteral("Note");
        control.page = page;
        control.source = source;
        addControl(std::move(control));
    };
    addNote(EditorPage::CncRules, "EditRuleNote", ControlSource::RuleNote);
    addNote(EditorPage::DrawerSystems, "EditDrawerNote", ControlSource::DrawerNote);
    addNote(EditorPage::PartRotation, "EditFlagNamesNote", ControlSource::RotationNote);

    // The "Show More" boxes of the drawer pages.
    const char* const morePages[] = {"Sides", "Fronts", "Backs"};
    // The i-th "Show More" box sits on morePages[i], so MoreLessBits and morePages pair by index.
    for (std::size_t i = 0; i < std::size(MoreLessBits); ++i) {
        EditorControl control;
        control.name = latin1(MoreLessBits[i].control);
        control.caption = QStringLiteral("Show More");
        control.kind = ControlKind::Flag;
        control.page = EditorPage::DrawerSystems;
        control.subPage = QLatin1String(morePages[i]);
        control.source = ControlSource::MoreLess;
        control.position = MoreLessBits[i].bit;
        // The box is added first so its index can be stored in the groups it hides.
        const int box = addControl(std::move(control));
        // Every group on this sub-page whose caption is one of the box's two is shown only while
        // the box is ticked, through isGroupShown.
        for (const MoreGroups& more : kMoreGroups) {
            if (more.box != MoreLessBits[i].control) continue;
            for (EditorGroup& group : m_groups)
                if (group.page == EditorPage::DrawerSystems && group.subPage == QLatin1String(morePages[i]) &&
                    (group.caption == latin1(more.captions[0]) || group.caption == latin1(more.captions[1])))
                    group.moreControl = box;
        }
    }

    // Slide details: twelve rows.
    const int slides = addGroup(EditorPage::DrawerSystems, QStringLiteral("Slide Details"),
                                QStringLiteral("1) Slide Details"), QStringLiteral("gbSlideDetails"));
    // Five cells per row; index holds the zero-based row, and names and tags count from 1, as in
    // DCB1 and cbModel_1.
    for (int row = 0; row < SlideRowCount; ++row) {
        const struct {
            QString name;
            const char* caption;
            ControlSource source;
            ControlKind kind;
        } cells[] = {
            {QStringLiteral("DCB%1").arg(row + 1), "Include", ControlSource::SlideInclude, ControlKind::Flag},
            {QStringLiteral("cbModel_%1").arg(row + 1), "Model", ControlSource::SlideModel,
             ControlKind::Text},
            {QStringLiteral("cbSideHole_%1").arg(row + 1), "Side Hole Spacing", ControlSource::SlideSideHoles,
             ControlKind::List},
            {QStringLiteral("cbLength_%1").arg(row + 1), "Length", ControlSource::SlideLength,
             ControlKind::Length},
            {QStringLiteral("cbDrawerHole_%1").arg(row + 1), "Drawer Hole Spacing",
             ControlSource::SlideDrawerHoles, ControlKind::List},
        };
        for (const auto& cell : cells) {
            EditorControl control;
            control.name = cell.name;
            control.caption = QLatin1String(cell.caption);
            control.kind = cell.kind;
            control.page = EditorPage::DrawerSystems;
            control.subPage = QStringLiteral("Slide Details");
            control.group = slides;
            control.source = cell.source;
            control.index = row;
            control.tag = row + 1;
            addControl(std::move(control));
        }
    }

    // The drawer layer names.
    const int drawerLayers =
        addGroup(EditorPage::DrawerSystems, QStringLiteral("Drawer Layers"),
                 QStringLiteral("1) Drawer Layer Names"), QStringLiteral("gbDrawerLayerNames"));
    // This group has no active box, so isTinted gives these boxes the colour of their group's
    // layer box.
    for (const DrawerLayerDesc& desc : DrawerLayerSlots) {
        EditorControl control;
        control.name = QStringLiteral("EditDrawerLayer%1").arg(desc.page);
        control.caption = latin1(desc.caption);
        control.page = EditorPage::DrawerSystems;
        control.subPage = QStringLiteral("Drawer Layers");
        control.group = drawerLayers;
        control.source = ControlSource::DrawerLayer;
        control.index = desc.slot;
        control.tag = desc.slot;
        addControl(std::move(control));
    }

    // Part rotation: one drop-down per part type.
    const int rotation =
        addGroup(EditorPage::PartRotation, {}, QStringLiteral("1) Rotation"), QStringLiteral("gbRotation"));
    // Names continue from Combo50; the drop-down entries are the rotation names that prepare
    // reads.
    for (int type = 0; type < PartTypeCount; ++type) {
        EditorControl control;
        control.name = QStringLiteral("Combo%1").arg(50 + type);
        control.caption = PartTypeName(type);
        control.kind = ControlKind::Choice;
        control.page = EditorPage::PartRotation;
        control.group = rotation;
        control.source = ControlSource::Rotation;
        control.index = type;
        control.tag = type;
        addControl(std::move(control));
    }
    // Tag rules look controls up by name, so they can only be built once every control exists.
    buildTagRules();
}

void OptionsEditor::buildTagRules() {
    // Each rule takes the group of its boxes, that of the last when two are named, and only that
    // group's controls follow it.
    for (const TagRuleDesc& desc : kTagRules) {
        EditorTagRule rule;
        rule.tag = desc.tag;
        rule.condition = desc.condition;
        rule.dropDowns = desc.dropDowns;
        for (std::string_view box : desc.boxes) {
            if (box.empty()) continue;
            const int index = indexOf(latin1(box));
            // Every name in kTagRules must be a built control.
            Q_ASSERT(index >= 0);
            rule.boxes.append(index);
            rule.group = m_controls[index].group;
        }
        m_tagRules.append(rule);
    }
}

// Case-insensitive, first match wins, -1 when no control has the name.
int OptionsEditor::indexOf(const QString& name) const {
    for (qsizetype i = 0; i < m_controls.size(); ++i)
        if (m_controls[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// Shows the message and returns false, so callers can refuse in one statement.
bool OptionsEditor::refuse(const QString& message) {
    m_data.prompter().inform(message);
    return false;
}

// An empty error shows nothing but still returns false.
bool OptionsEditor::failed(const QString& error) {
    if (!error.isEmpty()) m_data.prompter().inform(error);
    return false;
}

// Writing an unchanged value marks nothing and emits nothing; fills pass markDirty false so
// loading never makes a page dirty.
void OptionsEditor::setValue(int control, const QString& stored, bool markDirty) {
    const bool changed = m_values[control] != stored;
    m_values[control] = stored;
    if (changed && markDirty) m_dirty[int(m_controls[control].page)] = true;
    if (changed) emit valueChanged(control);
    // A drawer layer slot has a box in its group and one on the "Drawer Layers" page: they show one name.
    const EditorControl& c = m_controls[control];
    // Only drawer layer slots have mirrored boxes.
    if (c.source != ControlSource::DrawerLayer) return;
    // Copies go to every other box of the same slot; they are not marked dirty themselves, but the
    // page of the edited box already is.
    for (int i = 0; i < m_controls.size(); ++i) {
        if (i == control || m_controls[i].source != ControlSource::DrawerLayer ||
            m_controls[i].index != c.index || m_values[i] == stored)
            continue;
        m_values[i] = stored;
        emit valueChanged(i);
    }
}

// Must run before the values are shown: it refreshes the database-fed drop-downs, the job's DXF
// bits and every page, then clears all dirty flags, so nothing loaded counts as a change.
bool OptionsEditor::prepare() {
    // With the "CheckUpdates" setting on, lengths are shown and read in millimetres; otherwise in
    // the data module's unit.
    m_unit = m_data.settings().get<"CheckUpdates">() ? Millimetres : m_data.lengthUnit();
    // The drop-down lists that come from the database.
    {
        QSqlQuery query(m_data.db());
        m_rotationNames.clear();
        // A failed query leaves the rotation drop-downs without entries.
        if (query.exec(QStringLiteral("SELECT [Name] FROM [Rotation] ORDER BY [ID];")))
            while (query.next())
                m_rotationNames.append(query.value(0).toString());
        for (EditorControl& control : m_controls)
            if (control.source == ControlSource::Rotation) control.choices = m_rotationNames;
        ImportConfigStore store(m_data.db());
        // A failed read of the import names gives an empty list.
        const QStringList importNames = store.names().value_or(QStringList());
        // The layer boxes of the drawer groups offer the global layer names.
        QStringList layerNames;
        // Blank names and repeats are left out; the first of each name keeps its place.
        for (const QString& name : m_machining.layerNames())
            if (!name.trimmed().isEmpty() && !layerNames.contains(name)) layerNames.append(name);
        // Drawer layer boxes offer the layer names; any other text drop-down, such as cbImport,
        // offers the import names.
        for (EditorControl& control : m_controls)
            if (control.kind == ControlKind::TextChoice)
                control.choices = control.source == ControlSource::DrawerLayer ? layerNames : importNames;
    }
    // Copies of the job's bits; the DXF boxes edit these copies and saveGlobals stores them.
    m_bits = m_data.jobBits();
    m_bits2 = m_data.jobBits2();
    // The first DXF group is shown after each prepare.
    m_secondDxfGroup = false;
    // With no rotation set chosen, the first one listed is selected so the rotation page has
    // values.
    if (m_machining.rotationSetId() < 0 && !m_machining.rotationSetNames().isEmpty())
        m_machining.selectRotationSet(m_machining.rotationSetNames().front().id);
    fillMainOptions();
    fillGlobals();
    fillRuleSet();
    fillDrawerSystem();
    fillRotationSet();
    for (bool& dirty : m_dirty)
        dirty = false;
    emit pagesReloaded();
    return true;
}

void OptionsEditor::fillMainOptions() {
    const SetupConfig& config = m_data.database().config();
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        if (control.page != EditorPage::MainOptions) continue;
        if (control.source == ControlSource::Setting) {
            QString stored = storedFromSetting(m_data.settings().value(control.index));
            // "Printing" lists "Color" first: true is its first entry.
            if (kDefaultsColumns[control.index].type == SettingType::Boolean &&
                control.kind == ControlKind::Choice)
                stored = stored == u"1" ? QStringLiteral("0") : QStringLiteral("1");
            setValue(i, stored, false);
        } else if (control.source == ControlSource::SetupConfig) {
            switch (SetupKey(control.index)) {
            case SetupKey::ListDbNames:
                setValue(i, flagText(config.listDbNames), false);
                break;
            case SetupKey::CamProgram:
                setValue(i, config.camProgram, false);
                break;
            case SetupKey::DxfTwice:
                setValue(i, flagText(config.dxfTwice), false);
                break;
            case SetupKey::DxfCount:
                setValue(i, flagText(config.dxfCount), false);
                break;
            }
        }
    }
}

void OptionsEditor::fillGlobals() {
    // The job's DXF group is applied to the switches first (its kept bit aside).
    m_machining.applySwitchMask(DxfSwitchMask(m_secondDxfGroup ? m_bits2 : m_bits));
    const Palette& palette = m_data.database().palette();
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        if (control.page != EditorPage::CncGlobals) continue;
        const int type = control.index;
        switch (control.source) {
        case ControlSource::Switch:
            // Switches live in record 0, at the control's item position.
            setValue(i, storedFromItem(m_machining.switches().value({0, control.index})), false);
            break;
        case ControlSource::GlobalLayer: {
            const QString name = m_machining.layerNames()[std::size_t(control.index)];
            // An empty slot shows its number, which the next save stores.
            setValue(i, name.isEmpty() ? QString::number(control.index) : name, false);
            break;
        }
        case ControlSource::LabelPosition:
            setValue(i, QString::number(m_machining.labelChoices()[std::size_t(type)].position), false);
            break;
        case ControlSource::LabelX:
            setValue(i, numberText(m_machining.labelChoices()[std::size_t(type)].x), false);
            break;
        case ControlSource::LabelY:
            setValue(i, numberText(m_machining.labelChoices()[std::size_t(type)].y), false);
            break;
        case ControlSource::LabelCode:
            setValue(i, m_machining.labelChoices()[std::size_t(type)].code, false);
            break;
        case ControlSource::PaletteColour:
            // Palette entries are shown as stored, low byte red; text() turns them into "#RRGGBB".
            setValue(i, QString::number(palette[std::size_t(control.index)]), false);
            break;
        default:
            break;
        }
    }
    // The page is clean after a fill, which saveGlobals relies on when it refills.
    m_dirty[int(EditorPage::CncGlobals)] = false;
}

void OptionsEditor::fillDxfSwitchBoxes() {
    // Shows the group selected by showDxfGroup; a mask of 5 ticks the boxes tagged 0 and 2.
    const int mask = m_secondDxfGroup ? m_bits2 : m_bits;
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        if (control.source != ControlSource::Switch || m_groups[control.group].caption != u"2) DXF Switches")
            continue;
        // The kept bit's box keeps the value it was filled with from the switches.
        if (control.tag == DxfSwitchMaskKeptBit) continue;
        // Any set bit gives "1" because the masked int converts to true.
        setValue(i, flagText(mask & (1 << control.tag)), false);
    }
}

void OptionsEditor::showDxfGroup(bool second) {
    // Only the DXF boxes are refreshed; edits to the other group stay in its bits until
    // saveGlobals.
    m_secondDxfGroup = second;
    fillDxfSwitchBoxes();
}

void OptionsEditor::fillRuleSet() {
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        if (control.source == ControlSource::RuleSet)
            setValue(i, storedFromItem(m_machining.ruleSet().value({control.index, control.position})),
                     false);
        else if (control.source == ControlSource::RuleNote)
            setValue(i, m_machining.ruleSetNote(), false);
    }
    m_dirty[int(EditorPage::CncRules)] = false;
}

bool OptionsEditor::readSlides() {
    // Failure is reported and the slide boxes keep their previous values.
    const std::optional<QList<SlideDetail>> slides =
        m_machining.readSlideDetails(m_machining.drawerSystemId());
    if (!slides) return failed(m_machining.errorString());
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        const bool slideControl =
            control.page == EditorPage::DrawerSystems && control.subPage == u"Slide Details";
        if (!slideControl) continue;
        // Row i shows the i-th slide read; rows beyond those read show empty with Include off.
        const SlideDetail* slide = control.index < slides->size() ? &(*slides)[control.index] : nullptr;
        switch (control.source) {
        case ControlSource::SlideInclude:
            setValue(i, flagText(slide && slide->include), false);
            break;
        case ControlSource::SlideModel:
            setValue(i, slide ? slide->name : QString(), false);
            break;
        case ControlSource::SlideLength:
            setValue(i, slide ? numberText(slide->length) : QString(), false);
            break;
        case ControlSource::SlideSideHoles:
            setValue(i, slide ? slide->holes : QString(), false);
            break;
        case ControlSource::SlideDrawerHoles:
            setValue(i, slide ? slide->drawerHoles : QString(), false);
            break;
        default:
            break;
        }
    }
    return true;
}

void OptionsEditor::fillDrawerSystem() {
    const tDrawers& drawers = m_machining.drawers();
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        switch (control.source) {
        case ControlSource::Drawer:
            setValue(i, storedFromItem(drawers.value({control.index, control.position})), false);
            break;
        case ControlSource::DrawerPartBit: {
            // The part bits of a column are item 5; a value that is no integer shows every part
            // box off.
            const ItemValue& parts = drawers.value({control.index, 5});
            const int* bits = std::get_if<int>(&parts);
            setValue(i, flagText(bits && (*bits & control.position)), false);
            break;
        }
        case ControlSource::MoreLess:
            // Each "Show More" box shows one bit of moreLess, its position holding the bit value.
            setValue(i, flagText(drawers.moreLess & control.position), false);
            break;
        case ControlSource::DrawerLayer:
            // Both boxes of a slot get the same name, since they share its index.
            setValue(i, drawers.layerNames[std::size_t(control.index)], false);
            break;
        case ControlSource::DrawerNote:
            setValue(i, drawers.note, false);
            break;
        default:
            break;
        }
    }
    // Slides are read only when a drawer system is selected; a failed read is reported and the
    // page is still marked clean.
    if (m_machining.drawerSystemId() >= 0) readSlides();
    m_dirty[int(EditorPage::DrawerSystems)] = false;
}

void OptionsEditor::fillRotationSet() {
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        if (control.source == ControlSource::Rotation)
            setValue(i, QString::number(m_machining.rotationValues()[std::size_t(control.index)]), false);
        else if (control.source == ControlSource::RotationNote)
            setValue(i, m_machining.rotationNote(), false);
    }
    m_dirty[int(EditorPage::PartRotation)] = false;
}

// Without a translator the English text is used as is.
QString OptionsEditor::translated(const char* english) const {
    const QString text = QString::fromLatin1(english);
    return m_translate ? m_translate(text) : text;
}

double OptionsEditor::lengthValue(int control) const {
    // The stored number, in millimetres for a length box; empty or non-numeric values read as 0.
    return storedNumber(m_values[control]);
}

QString OptionsEditor::text(int control) const {
    // Turns the stored form into what the box shows; kinds not handled below show the stored text
    // unchanged.
    const EditorControl& c = m_controls[control];
    const QString& stored = m_values[control];
    switch (c.kind) {
    case ControlKind::Length:
        if (stored.isEmpty()) return {};
        // Negated boxes show the stored value with its sign flipped, in the page's unit.
        return FormatLengthSigned(m_unit, c.negated, storedNumber(stored));
    case ControlKind::Number:
        return stored.isEmpty() ? QString() : generalNumberText(storedNumber(stored));
    case ControlKind::List:
        return stored.trimmed().isEmpty() ? QString() : showEditorList(stored, m_unit);
    case ControlKind::Choice: {
        // A stored index outside the choices, or non-numeric text, shows an empty box.
        const int index = stored.toInt();
        return index >= 0 && index < c.choices.size() ? c.choices[index] : QString();
    }
    case ControlKind::Colour:
        // Shown as "#RRGGBB", the stored bytes swapped.
        return colourText(stored.toInt());
    case ControlKind::Integer:
    case ControlKind::Flag:
    case ControlKind::Text:
    case ControlKind::TextChoice:
    case ControlKind::Orientation:
        break;
    }
    return stored;
}

// Parses typed text by the control's kind and stores its canonical form, marking the page dirty; a
// refusal informs, returns false and leaves the value as it was.
bool OptionsEditor::setText(int control, const QString& typed) {
    const EditorControl& c = m_controls[control];
    TExprEval& eval = m_data.evaluator();
    switch (c.kind) {
    case ControlKind::Length:
    case ControlKind::Number: {
        // Number boxes are read without unit conversion; only lengths use the page's unit.
        const LengthUnit unit = c.kind == ControlKind::Length ? m_unit : Millimetres;
        if (typed.trimmed().isEmpty()) {
            // A slide row without a length is no row; any other box cleared holds 0.
            setValue(control, c.source == ControlSource::SlideLength ? QString() : QStringLiteral("0"), true);
            return true;
        }
        QString message;
        const std::optional<double> mm = readEditorLength(eval, unit, typed, &message);
        if (!mm) return refuse(message);
        // A negated box stores the typed value with its sign flipped: typing 5 stores -5.
        setValue(control, numberText(c.negated ? -*mm : *mm), true);
        return true;
    }
    case ControlKind::List: {
        const QString error = editorListError(eval, m_unit, typed);
        if (!error.isEmpty()) return refuse(error);
        // A valid list is stored in normalised form rather than as typed.
        setValue(control, normaliseEditorList(eval, m_unit, typed), true);
        return true;
    }
    case ControlKind::Integer:
    case ControlKind::Orientation: {
        bool ok = false;
        const int value = typed.trimmed().toInt(&ok);
        // Orientation accepts only 0 to 3, the values turnOrientation cycles through.
        if (!ok || (c.kind == ControlKind::Orientation && (value < 0 || value > 3)))
            return refuse(translated(options_text::kNotWholeNumber).arg(typed));
        setValue(control, QString::number(value), true);
        return true;
    }
    case ControlKind::Flag: {
        const QString t = typed.trimmed().toLower();
        // Words are accepted case-insensitively and go through setFlag, so a DXF box also updates
        // its group's bits.
        if (t == u"1" || t == u"true" || t == u"yes" || t == u"on") {
            setFlag(control, true);
            return true;
        }
        if (t == u"0" || t == u"false" || t == u"no" || t == u"off") {
            setFlag(control, false);
            return true;
        }
        return refuse(translated(options_text::kNotInList).arg(typed, c.name));
    }
    case ControlKind::Choice: {
        // Entry text is tried first, case-insensitively; for cbLabels ("24|30|L7159") typing "30"
        // selects entry 1, not index 30.
        for (qsizetype i = 0; i < c.choices.size(); ++i)
            if (c.choices[i].compare(typed.trimmed(), Qt::CaseInsensitive) == 0) {
                setValue(control, QString::number(i), true);
                return true;
            }
        bool ok = false;
        // Only then is the text read as an index: typing "2" there selects "L7159".
        const int index = typed.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= c.choices.size())
            return refuse(translated(options_text::kNotInList).arg(typed, c.name));
        setValue(control, QString::number(index), true);
        return true;
    }
    case ControlKind::Colour: {
        // Accepts "#RRGGBB" or a stored decimal value; anything else is refused with the list
        // message.
        const std::optional<int> colour = colourFromText(typed);
        if (!colour) return refuse(translated(options_text::kNotInList).arg(typed, c.name));
        setValue(control, QString::number(*colour), true);
        return true;
    }
    case ControlKind::Text:
    case ControlKind::TextChoice:
        // Text is stored exactly as typed, blanks included.
        setValue(control, typed, true);
        return true;
    }
    return false;
}

void OptionsEditor::setFlag(int control, bool on) {
    // Written with markDirty, so a flag change marks its page dirty like any other edit.
    setValue(control, flagText(on), true);
    const EditorControl& c = m_controls[control];
    // A DXF switch box changes the job's group it edits.
    if (c.source == ControlSource::Switch && m_groups[c.group].caption == u"2) DXF Switches") {
        int mask = 0;
        for (int i = 0; i < m_controls.size(); ++i) {
            const EditorControl& box = m_controls[i];
            // The mask is rebuilt from every ticked box of the group, so ticked boxes tagged 1 and
            // 4 give 18 and replace the whole group's bits.
            if (box.group == c.group && m_values[i] == u"1") mask |= 1 << box.tag;
        }
        (m_secondDxfGroup ? m_bits2 : m_bits) = mask;
    }
}

// Cycles 0, 1, 2, 3, 0 and saves the setting at once rather than through savePage, so the page is
// not marked dirty.
bool OptionsEditor::turnOrientation(int control) {
    const EditorControl& c = m_controls[control];
    if (c.kind != ControlKind::Orientation) return false;
    const int next = (m_values[control].toInt() + 1) % 4;
    m_values[control] = QString::number(next);
    emit valueChanged(control);
    Settings settings = m_data.settings();
    settings.setValue(c.index, next);
    m_data.setSettings(settings);
    // True when the settings were saved; otherwise the database error is shown and false returned.
    return m_data.database().saveSettings() || failed(m_data.database().errorString());
}

bool OptionsEditor::chooseColour(int control) {
    const EditorControl& c = m_controls[control];
    if (c.kind != ControlKind::Colour) return false;
    const std::optional<quint32> rgb =
        m_data.prompter().askColour(c.caption, quint32(rgbOf(m_values[control].toInt())));
    // A cancelled dialog leaves the value unchanged.
    if (!rgb) return false;
    setValue(control, QString::number(rgbOf(int(*rgb))), true);
    return true;
}

namespace {
// Both kinds of drop-down stay open in an inactive group and are the controls tinted instead.
bool isDropDown(const EditorControl& control) {
    return control.kind == ControlKind::Choice || control.kind == ControlKind::TextChoice;
}
} // namespace

bool OptionsEditor::groupActive(int group) const {
    // A group without an active box counts as inactive.
    const int active = m_groups[group].activeControl;
    return active >= 0 && m_values[active] == u"1";
}

bool OptionsEditor::ruleHolds(const EditorTagRule& rule) const {
    for (int box : rule.boxes) {
        // AnyTicked returns true on the first ticked box and false when none is ticked.
        if (rule.condition == EditorTagRule::AnyTicked && m_values[box] == u"1") return true;
        // AllNonZero fails on the first box that reads 0, which includes empty and non-numeric
        // values.
        if (rule.condition == EditorTagRule::AllNonZero && storedNumber(m_values[box]) == 0.0) return false;
    }
    return rule.condition == EditorTagRule::AllNonZero;
}

// A control is enabled unless its group's active box is off or a tag rule of its group fails;
// ungrouped controls are always enabled.
bool OptionsEditor::isEnabled(int control) const {
    const EditorControl& c = m_controls[control];
    if (c.group < 0) return true;
    // An inactive group's drop-downs stay open: they show it by their colour (isTinted).
    const int active = m_groups[c.group].activeControl;
    // The active box itself and the group's drop-downs stay enabled while the group is off.
    if (active >= 0 && active != control && !isDropDown(c) && m_values[active] != u"1") return false;
    for (const EditorTagRule& rule : m_tagRules) {
        // Only rules of the control's own group apply, and a rule's own boxes never follow it.
        if (rule.group != c.group || rule.boxes.contains(control)) continue;
        const bool follows = c.tag == rule.tag || (rule.dropDowns && isDropDown(c));
        if (follows && !ruleHolds(rule)) return false;
    }
    return true;
}

// Only drop-downs on the CNC Rules and Drawer Systems pages are tinted, and only while their group
// is active.
bool OptionsEditor::isTinted(int control) const {
    const EditorControl& c = m_controls[control];
    if (c.group < 0) return false;
    const EditorGroup& group = m_groups[c.group];
    if (group.page != EditorPage::CncRules && group.page != EditorPage::DrawerSystems) return false;
    if (c.source == ControlSource::DrawerLayer && group.activeControl < 0) {
        // A box of the "Drawer Layers" page takes the colour of its group's layer box.
        for (int i = 0; i < m_controls.size(); ++i) {
            const EditorControl& other = m_controls[i];
            if (i != control && other.source == ControlSource::DrawerLayer && other.index == c.index &&
                m_groups[other.group].activeControl >= 0)
                return groupActive(other.group);
        }
        return false;
    }
    return isDropDown(c) && groupActive(c.group);
}

QString OptionsEditor::tintColour() const {
    // The last palette entry, captioned "Layers".
    return colourText(m_data.database().palette()[kPaletteSize - 1]);
}

bool OptionsEditor::isGroupShown(int group) const {
    // A group with no "Show More" box is always shown.
    const int more = m_groups[group].moreControl;
    return more < 0 || m_values[more] == u"1";
}

// Only check boxes on the rule and drawer pages qualify: an active box, or one of kCtrlSaveBoxes
// matched exactly by name.
bool OptionsEditor::savesOnCtrlClick(int control) const {
    const EditorControl& c = m_controls[control];
    if (c.kind != ControlKind::Flag) return false;
    if (c.page != EditorPage::CncRules && c.page != EditorPage::DrawerSystems) return false;
    return c.activeBox || listed(kCtrlSaveBoxes, c.name.toStdString());
}

bool OptionsEditor::clickFlag(int control, bool on, bool ctrlHeld) {
    // The flag is set whether or not a save follows.
    setFlag(control, on);
    if (!ctrlHeld || !savesOnCtrlClick(control)) return false;
    // True only when a Ctrl-click save ran and succeeded.
    return savePage(m_controls[control].page);
}

// The corner-brace box shows the picture of its current entry, for example value 2 gives
// "CutUppers.png".
QString OptionsEditor::helpPicture(const QString& objectName) const {
    if (objectName.compare(QLatin1String(kCornerBraces), Qt::CaseInsensitive) == 0) {
        const int value = m_values[indexOf(QLatin1String(kCornerBraces))].toInt();
        if (value >= 0 && value < int(std::size(kCornerPictures))) return latin1(kCornerPictures[value]);
    }
    // Otherwise one prefix is stripped case-insensitively: "EditShelfDepth" gives
    // "ShelfDepth.png", "LabelColor3" gives "Color3.png".
    QString stem = objectName;
    for (const char* prefix : {"Label", "Edit", "cb", "Panel"})
        if (stem.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) {
            stem = stem.mid(qsizetype(std::strlen(prefix)));
            break;
        }
    return stem + QStringLiteral(".png");
}

QStringList OptionsEditor::ruleSetNames() const {
    return namesOf(m_machining.ruleSetNames());
}
QStringList OptionsEditor::drawerSystemNames() const {
    return namesOf(m_machining.drawerSystemNames());
}
QStringList OptionsEditor::rotationSetNames() const {
    return namesOf(m_machining.rotationSetNames());
}
int OptionsEditor::currentRuleSet() const {
    // -1 when no rule set is selected or its id is not listed.
    return rowOf(m_machining.ruleSetNames(), m_machining.ruleSetId());
}
int OptionsEditor::currentDrawerSystem() const {
    return rowOf(m_machining.drawerSystemNames(), m_machining.drawerSystemId());
}
int OptionsEditor::currentRotationSet() const {
    return rowOf(m_machining.rotationSetNames(), m_machining.rotationSetId());
}

bool OptionsEditor::askToSave(EditorPage page, const QString& setName) {
    // Returns true when the caller may go on: nothing changed, the user declined to save, or the
    // save succeeded; false only when the save failed.
    if (!m_dirty[int(page)]) return true;
    // Declining keeps the changes in the values until the next fill replaces them.
    if (!m_data.prompter().confirm(translated(options_text::kSaveChangedSet).arg(setName))) return true;
    return savePage(page);
}

bool OptionsEditor::selectRuleSet(int row) {
    const QList<NamedSet>& sets = m_machining.ruleSetNames();
    // A row outside the list is refused; the current set's row returns true without reloading.
    if (row < 0 || row >= sets.size()) return false;
    const int id = sets[row].id;
    if (id == m_machining.ruleSetId()) return true;
    if (!askToSave(EditorPage::CncRules, m_machining.ruleSetName())) return false;
    // Only a Failed read stops; other statuses go on to fill the page.
    if (m_machining.selectRuleSet(id) == ReadStatus::Failed) return failed(m_machining.errorString());
    fillRuleSet();
    emit pagesReloaded();
    return true;
}

bool OptionsEditor::selectDrawerSystem(int row) {
    const QList<NamedSet>& sets = m_machining.drawerSystemNames();
    if (row < 0 || row >= sets.size()) return false;
    const int id = sets[row].id;
    if (id == m_machining.drawerSystemId()) return true;
    if (!askToSave(EditorPage::DrawerSystems, m_machining.drawerSystemName())) return false;
    if (m_machining.readDrawerSystem(id) == ReadStatus::Failed) return failed(m_machining.errorString());
    fillDrawerSystem();
    emit pagesReloaded();
    return true;
}

bool OptionsEditor::selectRotationSet(int row) {
    const QList<NamedSet>& sets = m_machining.rotationSetNames();
    if (row < 0 || row >= sets.size()) return false;
    const int id = sets[row].id;
    if (id == m_machining.rotationSetId()) return true;
    // The current set's name comes from the list by id, empty when none is selected.
    if (!askToSave(EditorPage::PartRotation, setNameOf(sets, m_machining.rotationSetId()))) return false;
    if (!m_machining.selectRotationSet(id)) return failed(m_machining.errorString());
    fillRotationSet();
    emit pagesReloaded();
    return true;
}

// The drawer system is chosen first, then the rule set; a name not found is reported, returned in
// the list and replaced by the default set.
QStringList OptionsEditor::showSetsNamed(const QString& ruleSet, const QString& drawerSystem) {
    QStringList missing;
    const auto find = [](const QList<NamedSet>& sets, const QString& name) {
        for (qsizetype i = 0; i < sets.size(); ++i)
            if (sets[i].name == name) return int(i);
        return -1;
    };
    // An empty drawer system name leaves the current system selected.
    if (!drawerSystem.isEmpty()) {
        int row = find(m_machining.drawerSystemNames(), drawerSystem);
        if (row < 0) {
            m_data.prompter().inform(translated(options_text::kDrawerNotFound).arg(drawerSystem));
            missing.append(drawerSystem);
            row = find(m_machining.drawerSystemNames(), QLatin1String(DefaultSetName));
        }
        // When even the default set is missing the row is -1, which the select refuses, so the
        // current set stays.
        selectDrawerSystem(row);
    }
    // A part without a rule of its own is machined with "default".
    int row =
        find(m_machining.ruleSetNames(), ruleSet.isEmpty() ? QString::fromLatin1(DefaultSetName) : ruleSet);
    if (row < 0) {
        m_data.prompter().inform(translated(options_text::kRuleNotFound).arg(ruleSet));
        missing.append(ruleSet);
        row = find(m_machining.ruleSetNames(), QLatin1String(DefaultSetName));
    }
    // Each select may first offer to save unsaved changes to the set it leaves.
    selectRuleSet(row);
    return missing;
}

bool OptionsEditor::savePage(EditorPage page) {
    switch (page) {
    case EditorPage::MainOptions:
        return saveOptions();
    case EditorPage::CncGlobals:
        return saveGlobals();
    case EditorPage::CncRules:
        return saveRules();
    case EditorPage::DrawerSystems:
        return saveDrawerSystem();
    case EditorPage::PartRotation:
        return saveRotation();
    }
    // Reached only for a value outside EditorPage.
    return false;
}

// Copies every Main Options value back into the settings and config.ini, saves both, and reloads
// the pages when the display unit changed.
bool OptionsEditor::saveOptions() {
    Settings settings = m_data.settings();
    SetupConfig& config = m_data.database().config();
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        if (control.page != EditorPage::MainOptions) continue;
        const QString& stored = m_values[i];
        if (control.source == ControlSource::Setting) {
            const SettingColumn& column = kDefaultsColumns[control.index];
            switch (column.type) {
            case SettingType::Real:
                settings.setValue(control.index, storedNumber(stored));
                break;
            case SettingType::Integer:
                settings.setValue(control.index, stored.toInt());
                break;
            case SettingType::Boolean:
                // "Printing" stores true for its first entry, "Color".
                settings.setValue(control.index,
                                  control.kind == ControlKind::Choice ? stored == u"0" : stored == u"1");
                break;
            case SettingType::Text:
                settings.setValue(control.index, stored);
                break;
            }
        } else if (control.source == ControlSource::SetupConfig) {
            switch (SetupKey(control.index)) {
            case SetupKey::ListDbNames:
                config.listDbNames = stored == u"1";
                break;
            case SetupKey::CamProgram:
                config.camProgram = stored;
                break;
            case SetupKey::DxfTwice:
                config.dxfTwice = stored == u"1";
                break;
            case SetupKey::DxfCount:
                config.dxfCount = stored == u"1";
                break;
            }
        }
    }
    // A whole-number box that holds none stores the factory value of its setting.
    if (settings.get<"FontSize">() <= 0) settings.set<"FontSize">(8);
    // Strategy is set to DefaultPlan, so the saved default plan is also the strategy in use.
    settings.set<"Strategy">(settings.get<"DefaultPlan">());
    m_data.setSettings(settings);
    if (!m_data.database().saveSettings()) return failed(m_data.database().errorString());
    // When this second save fails, the settings are already saved but the page stays dirty.
    if (!m_data.database().saveMachineSettings()) return failed(m_data.database().errorString());
    m_dirty[int(EditorPage::MainOptions)] = false;
    // Recomputed as in prepare, since this save may have changed "CheckUpdates".
    const LengthUnit unit = settings.get<"CheckUpdates">() ? Millimetres : m_data.lengthUnit();
    if (unit != m_unit) {
        m_unit = unit;
        emit pagesReloaded();
    }
    return true;
}

// Copies the page into switches, layer names, label choices and palette, then saves colours, the
// job's DXF bits and the CNC globals in that order; the first failure stops the rest.
bool OptionsEditor::saveGlobals() {
    CncSwitches& switches = m_machining.switches();
    Palette& palette = m_data.database().palette();
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        if (control.page != EditorPage::CncGlobals) continue;
        const QString& stored = m_values[i];
        const int type = control.index;
        switch (control.source) {
        case ControlSource::Switch: {
            const ItemPlace place{0, control.index};
            switches.setValue(place, itemFromStored(itemDesc(CncSwitchTable, place).kind, stored));
            break;
        }
        case ControlSource::GlobalLayer: {
            QString name = stored;
            // Commas become underscores, so "Top,Cut" is stored as "Top_Cut".
            name.replace(u',', u'_');
            m_machining.layerNames()[std::size_t(control.index)] = name;
            break;
        }
        case ControlSource::LabelPosition:
            m_machining.labelChoices()[std::size_t(type)].position = stored.toInt();
            break;
        case ControlSource::LabelX:
            // Negative label offsets are stored as 0.
            m_machining.labelChoices()[std::size_t(type)].x = std::max(0.0, storedNumber(stored));
            break;
        case ControlSource::LabelY:
            m_machining.labelChoices()[std::size_t(type)].y = std::max(0.0, storedNumber(stored));
            break;
        case ControlSource::LabelCode:
            m_machining.labelChoices()[std::size_t(type)].code = stored;
            break;
        case ControlSource::PaletteColour:
            palette[std::size_t(control.index)] = stored.toInt();
            break;
        default:
            break;
        }
    }
    if (!m_data.database().saveColors()) return failed(m_data.database().errorString());
    m_data.setJobBits(m_bits, m_bits2);
    // The job's bits are written only when a job store was given and a job is open.
    if (m_jobs && m_data.currentJobId() > 0 && !m_jobs->storeJobBits()) return failed(m_jobs->errorString());
    if (!m_machining.writeCncGlobals()) return failed(m_machining.errorString());
    // Refilling shows what was stored, for example empty layer slots show their numbers again.
    fillGlobals();
    return true;
}

void OptionsEditor::copyRuleSet() {
    // Copies the rule page into the selected rule set in memory; nothing is written here.
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        if (control.source == ControlSource::RuleSet) {
            const ItemPlace place{control.index, control.position};
            m_machining.ruleSet().setValue(place,
                                           itemFromStored(itemDesc(RuleSetTable, place).kind, m_values[i]));
        } else if (control.source == ControlSource::RuleNote) {
            m_machining.ruleSetNote() = m_values[i];
        }
    }
}

bool OptionsEditor::saveRules() {
    // With no rule set selected nothing is written and no message is shown.
    if (m_machining.ruleSetId() < 0) return false;
    copyRuleSet();
    if (!m_machining.writeRuleSet(m_machining.ruleSetId())) return failed(m_machining.errorString());
    m_dirty[int(EditorPage::CncRules)] = false;
    return true;
}

void OptionsEditor::copyDrawerSystem() {
    tDrawers& drawers = m_machining.drawers();
    // moreLess is rebuilt from the ticked boxes alone.
    drawers.moreLess = 0;
    // Part bits are gathered per column, since several boxes share one item.
    QHash<int, int> partBits; // column -> bits
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        const QString& stored = m_values[i];
        switch (control.source) {
        case ControlSource::Drawer: {
            const ItemPlace place{control.index, control.position};
            drawers.setValue(place, itemFromStored(itemDesc(DrawerRulesTable, place).kind, stored));
            break;
        }
        case ControlSource::DrawerPartBit:
            // Each ticked box ORs in its bit value; unticked boxes add nothing.
            partBits[control.index] |= stored == u"1" ? control.position : 0;
            break;
        case ControlSource::MoreLess:
            if (stored == u"1") drawers.moreLess |= control.position;
            break;
        case ControlSource::DrawerLayer: {
            QString name = stored;
            // Spaces become underscores, so "Drawer Side" is stored as "Drawer_Side".
            name.replace(u' ', u'_');
            drawers.layerNames[std::size_t(control.index)] = name;
            break;
        }
        case ControlSource::DrawerNote:
            drawers.note = stored;
            break;
        default:
            break;
        }
    }
    // Item 5 of each column with part boxes is replaced as a whole; columns without such boxes
    // keep theirs.
    for (auto it = partBits.cbegin(); it != partBits.cend(); ++it)
        drawers.setValue({it.key(), 5}, it.value());
}

bool OptionsEditor::saveDrawerSystem() {
    // Without a selected drawer system nothing is written and false is returned without a message.
    const int id = m_machining.drawerSystemId();
    if (id < 0) return false;
    copyDrawerSystem();
    QList<SlideDetail> slides;
    for (int row = 0; row < SlideRowCount; ++row) {
        SlideDetail slide;
        // record is the zero-based row, so each slide keeps its row.
        slide.record = row;
        bool hasLength = false;
        for (int i = 0; i < m_controls.size(); ++i) {
            const EditorControl& control = m_controls[i];
            // Only slide cells match here, since only their sources are handled below.
            if (control.index != row) continue;
            switch (control.source) {
            case ControlSource::SlideInclude:
                slide.include = m_values[i] == u"1";
                break;
            case ControlSource::SlideModel:
                slide.name = m_values[i];
                break;
            case ControlSource::SlideLength:
                hasLength = !m_values[i].isEmpty();
                slide.length = storedNumber(m_values[i]);
                break;
            case ControlSource::SlideSideHoles:
                slide.holes = m_values[i];
                break;
            case ControlSource::SlideDrawerHoles:
                slide.drawerHoles = m_values[i];
                break;
            default:
                break;
            }
        }
        // A row with a model but no length is left out, matching the way clearing a slide length
        // removes the row.
        if (hasLength) slides.append(slide);
    }
    // Writes the system and its slides, then reloads every drawer system; any failure is reported
    // and the page stays dirty.
    if (!m_machining.writeDrawerSystem(id) || !m_machining.writeSlideDetails(id, slides) ||
        !m_machining.loadAllDrawerSystems())
        return failed(m_machining.errorString());
    m_dirty[int(EditorPage::DrawerSystems)] = false;
    return true;
}

bool OptionsEditor::saveRotation() {
    const int id = m_machining.rotationSetId();
    if (id < 0) return false;
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        if (control.source == ControlSource::Rotation)
            m_machining.rotationValues()[std::size_t(control.index)] = m_values[i].toInt();
        else if (control.source == ControlSource::RotationNote)
            m_machining.rotationNote() = m_values[i];
    }
    // Reselecting reads the set back, so the page shows what the database holds; fillRotationSet
    // then clears the page's dirty flag.
    if (!m_machining.writeRotationSet(id) || !m_machining.selectRotationSet(id))
        return failed(m_machining.errorString());
    fillRotationSet();
    return true;
}

bool OptionsEditor::cloneRuleSet() {
    const QString current = m_machining.ruleSetName();
    std::optional<QString> name;
    {
        // The caption applies only while this object lives, so only the name prompt gets it.
        PromptCaption caption(m_data.prompter(), translated(options_text::kCloneRuleCaption));
        // The proposed name is the current set's name with "_" appended.
        name = m_data.prompter().askText(translated(options_text::kCloneRulePrompt), current + u'_');
    }
    if (!name) return false;
    // Asked after the name, so cancelling the prompt never triggers a save.
    if (!askToSave(EditorPage::CncRules, current)) return false;
    if (cloneRuleSetCommand(m_machining, m_data.prompter(), *name, m_translate) != SetCommandOutcome::Done)
        return false;
    // The clone is read back and shown; only a Failed read stops.
    if (m_machining.readRuleSet() == ReadStatus::Failed) return failed(m_machining.errorString());
    fillRuleSet();
    emit pagesReloaded();
    return true;
}

bool OptionsEditor::cloneDrawerSystem() {
    const QString current = m_machining.drawerSystemName();
    std::optional<QString> name;
    {
        PromptCaption caption(m_data.prompter(), translated(options_text::kCloneDrawerCaption));
        name = m_data.prompter().askText(translated(options_text::kCloneDrawerPrompt), current + u'_');
    }
    if (!name) return false;
    if (!askToSave(EditorPage::DrawerSystems, current)) return false;
    if (cloneDrawerSystemCommand(m_machining, m_data.prompter(), *name, m_translate) !=
        SetCommandOutcome::Done)
        return false;
    if (m_machining.readDrawerSystem(m_machining.drawerSystemId()) == ReadStatus::Failed ||
        !m_machining.loadAllDrawerSystems())
        return failed(m_machining.errorString());
    // Filled only after every drawer system was reloaded.
    fillDrawerSystem();
    emit pagesReloaded();
    return true;
}

bool OptionsEditor::cloneRotationSet() {
    const int source = m_machining.rotationSetId();
    std::optional<QString> typed;
    {
        PromptCaption caption(m_data.prompter(), translated(options_text::kCloneFlagCaption));
        // Unlike the other clones, no name is proposed.
        typed = m_data.prompter().askText(translated(options_text::kCloneFlagPrompt), QString());
    }
    if (!typed) return false;
    if (!askToSave(EditorPage::PartRotation, setNameOf(m_machining.rotationSetNames(), source))) return false;
    const QString name = typed->trimmed();
    // nullopt means the lookup failed; a negative id means the name is taken.
    const std::optional<int> id = m_machining.newIdentifierForName(SetTable::FlagNames, name);
    if (!id) return failed(m_machining.errorString());
    // A blank name is refused with the same message as a taken one.
    if (*id < 0 || name.isEmpty())
        return refuse(
            QStringLiteral("%1 '%2' %3")
                .arg(translated(options_text::kFlagSetLabel), name, translated(options_text::kNameTaken)));
    // The new set gets the current set's values and becomes the selected one.
    if (!m_machining.createRotationSet(name, *id) || !m_machining.copyRotationValues(*id, source) ||
        !m_machining.selectRotationSet(*id))
        return failed(m_machining.errorString());
    fillRotationSet();
    emit pagesReloaded();
    return true;
}

bool OptionsEditor::deleteRuleSet() {
    // Any outcome but Done changes nothing on the page.
    const SetCommandOutcome outcome = deleteRuleSetCommand(m_machining, m_data.prompter(), m_translate);
    if (outcome != SetCommandOutcome::Done) return false;
    fillRuleSet();
    emit pagesReloaded();
    return true;
}

bool OptionsEditor::deleteDrawerSystem() {
    const SetCommandOutcome outcome = deleteDrawerSystemCommand(m_machining, m_data.prompter(), m_translate);
    if (outcome != SetCommandOutcome::Done) return false;
    // The drawer systems are reloaded before the page is filled again.
    if (!m_machining.loadAllDrawerSystems()) return failed(m_machining.errorString());
    fillDrawerSystem();
    emit pagesReloaded();
    return true;
}

bool OptionsEditor::deleteRotationSet() {
    const QList<NamedSet> sets = m_machining.rotationSetNames();
    // The last remaining set cannot be deleted.
    if (sets.size() <= 1) return refuse(translated(options_text::kLastFlagSet));
    if (!m_data.prompter().confirm(translated(options_text::kDeleteFlagSet))) return false;
    const int id = m_machining.rotationSetId();
    // A current id not in the list counts as row 0.
    const int row = std::max(0, rowOf(sets, id));
    if (!m_machining.deleteRotationSet(id) || !m_machining.listRotationSets())
        return failed(m_machining.errorString());
    const QList<NamedSet>& left = m_machining.rotationSetNames();
    // The set now at the same row is selected, or the last one: deleting B from A, B, C selects C;
    // deleting C selects B.
    if (!left.isEmpty() && !m_machining.selectRotationSet(left[std::min<qsizetype>(row, left.size() - 1)].id))
        return failed(m_machining.errorString());
    fillRotationSet();
    emit pagesReloaded();
    return true;
}

// Clears the drawer page's values and marks it dirty, but writes nothing; the page's save stores
// the reset.
bool OptionsEditor::resetDrawerSystem() {
    {
        PromptCaption caption(m_data.prompter(), translated(options_text::kResetCaption));
        if (!m_data.prompter().confirm(translated(options_text::kResetDrawer))) return false;
    }
    for (int i = 0; i < m_controls.size(); ++i) {
        const EditorControl& control = m_controls[i];
        switch (control.source) {
        case ControlSource::Drawer:
        case ControlSource::SlideModel:
        case ControlSource::SlideLength:
        case ControlSource::SlideSideHoles:
        case ControlSource::SlideDrawerHoles:
            // Drawer flags become "0" and every other drawer or slide cell empty, so every slide
            // row is dropped on save.
            setValue(i, control.kind == ControlKind::Flag ? QStringLiteral("0") : QString(), true);
            break;
        case ControlSource::DrawerPartBit:
        case ControlSource::MoreLess:
        case ControlSource::SlideInclude:
            setValue(i, QStringLiteral("0"), true);
            break;
        case ControlSource::DrawerLayer: {
            // A layer slot is reset to its page number as text; a slot with no page entry gets
            // "0".
            int page = 0;
            for (const DrawerLayerDesc& desc : DrawerLayerSlots)
                if (desc.slot == control.index) page = desc.page;
            setValue(i, QString::number(page), true);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// Blank, zero, negative or non-numeric text gives "1"; " 05 " gives "5".
QString OptionsEditor::batchNumberText(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok && number > 0 ? QString::number(number) : QStringLiteral("1");
}

bool OptionsEditor::exportRules(bool exportAll) {
    // Needs a data folder and a selected rule set; unsaved changes are offered for saving first.
    if (m_dataFolder.isEmpty() || m_machining.ruleSetId() < 0) return false;
    if (!askToSave(EditorPage::CncRules, m_machining.ruleSetName())) return false;
    if (exportAll)
        return exportAllRuleSets(m_machining, m_dataFolder, m_data.prompter(), m_translate).errors.isEmpty();
    const NamedSet set{m_machining.ruleSetName(), m_machining.ruleSetId()};
    // A single export succeeds only when the file was written.
    return exportRuleSet(m_machining, m_dataFolder, set, m_data.prompter(), false, m_translate).outcome ==
           ExportResult::Written;
}

bool OptionsEditor::exportDrawerSystems(bool exportAll) {
    // Needs a data folder and a selected drawer system; unsaved changes are offered for saving
    // first.
    if (m_dataFolder.isEmpty() || m_machining.drawerSystemId() < 0) return false;
    if (!askToSave(EditorPage::DrawerSystems, m_machining.drawerSystemName())) return false;
    if (exportAll)
        return exportAllDrawerSystems(m_machining, m_dataFolder, m_data.prompter(), m_translate)
            .errors.isEmpty();
    const NamedSet set{m_machining.drawerSystemName(), m_machining.drawerSystemId()};
    return exportDrawerSystem(m_machining, m_dataFolder, set, m_data.prompter(), false, m_translate)
               .outcome == ExportResult::Written;
}

std::optional<QString> OptionsEditor::pickImportFolder(const QStringList& folders, const QString& folderPath,
                                                       const char* caption) {
    // An empty folder is reported with its path and nothing is offered.
    if (folders.isEmpty()) {
        refuse(translated(options_text::kNothingToImport).arg(QDir::toNativeSeparators(folderPath)));
        return std::nullopt;
    }
    int chosen = -1;
    {
        PromptCaption title(m_data.prompter(), translated(caption));
        chosen =
            m_data.prompter().choose(QDir::toNativeSeparators(folderPath + QStringLiteral("/*.*")), folders);
    }
    // The names come from the folder's own listing; only one of them is taken.
    if (chosen < 0 || chosen >= folders.size()) return std::nullopt;
    return folders[chosen];
}

// Unsaved rule changes are offered for saving before the folder is picked; only an Imported
// outcome refills the page.
bool OptionsEditor::importRules() {
    if (m_dataFolder.isEmpty()) return false;
    if (!askToSave(EditorPage::CncRules, m_machining.ruleSetName())) return false;
    const std::optional<QString> folder = pickImportFolder(
        ruleSetImportFolders(m_dataFolder), rulesFolderPath(m_dataFolder, RulesFolder::ImportRules),
        options_text::kImportRulesCaption);
    if (!folder) return false;
    const ImportResult result =
        importRuleSet(m_machining, m_dataFolder, *folder, m_data.prompter(), m_translate);
    if (result.outcome != ImportResult::Imported) return false;
    fillRuleSet();
    emit pagesReloaded();
    return true;
}

// Unsaved drawer changes are offered for saving before the folder is picked; only an Imported
// outcome refills the page.
bool OptionsEditor::importDrawerSystem() {
    if (m_dataFolder.isEmpty()) return false;
    if (!askToSave(EditorPage::DrawerSystems, m_machining.drawerSystemName())) return false;
    const std::optional<QString> folder = pickImportFolder(
        drawerSystemImportFolders(m_dataFolder), rulesFolderPath(m_dataFolder, RulesFolder::ImportDrawers),
        options_text::kImportDrawersCaption);
    if (!folder) return false;
    const ImportResult result =
        ::importDrawerSystem(m_machining, m_dataFolder, *folder, m_data.prompter(), m_translate);
    if (result.outcome != ImportResult::Imported) return false;
    fillDrawerSystem();
    emit pagesReloaded();
    return true;
}

// Reads the rule set and drawer system a part names; the error gets the query's text, or a
// not-found message when no part has the id.
std::optional<PartSetNames> ReadPartSetNames(const QSqlDatabase& db, int partId, QString* error) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT [Rule], [Door], [Pullout] FROM [Parts] WHERE [ID] = ?;"));
    query.addBindValue(partId);
    if (!query.exec()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    if (!query.next()) {
        if (error) *error = QString::fromLatin1(options_text::kPartNotFound);
        return std::nullopt;
    }
    PartSetNames names;
    names.ruleSet = query.value(0).toString().trimmed();
    const QString door = query.value(1).toString().trimmed();
    // An empty Door column falls back to Pullout, so a part with Door "" and Pullout "Slides"
    // names the drawer system "Slides".
    names.drawerSystem = door.isEmpty() ? query.value(2).toString().trimmed() : door;
    return names;
}
