#pragma once
// The joinery editor's rules for a part's machining description columns: showing a column in its boxes and
// rebuilding the column from them.

#include "core/units.h"

#include <QString>
#include <QStringList>

#include <array>
#include <iterator>
#include <string_view>

class TExprEval;

enum class JoineryColumn {
    Stretchers,
    Corners,
    Drawers,
    Gaps,
    Tall,
    Legs,
    Doors,
    Pullouts,
    Closets,
    Fixed,
    Shelves,
    Values,
    Hinges,
    Clusters,
    Handless,
};

struct JoineryColumnDesc {
    JoineryColumn column;
    std::string_view name; // the Parts column
    int boxes;
    std::string_view page;
    int rowWidth = 0;    // boxes per row of a page laid out in rows
    int oldRowWidth = 0; // values per row of a part row whose Version is 0
};
inline constexpr JoineryColumnDesc JoineryColumns[] = {
    {JoineryColumn::Stretchers, "Stretchers", 4, "Parameters"},
    {JoineryColumn::Corners, "Corners", 8, "Parameters"},
    {JoineryColumn::Drawers, "Drawers", 6, "Parameters"},
    {JoineryColumn::Gaps, "Gaps", 4, "Parameters"},
    {JoineryColumn::Tall, "Tall", 4, "Parameters"},
    {JoineryColumn::Legs, "Legs", 6, "Parameters"},
    {JoineryColumn::Doors, "Doors", 63, "Doors / Drawers", 7, 4},
    {JoineryColumn::Pullouts, "Pullouts", 60, "Pullouts", 5, 4},
    {JoineryColumn::Closets, "Closets", 21, "Closets"},
    {JoineryColumn::Fixed, "Fixed", 72, "Fixed Shelves"},
    {JoineryColumn::Shelves, "Shelves", 72, "Adjustable Shelves"},
    {JoineryColumn::Values, "Values", 27, "Miscellaneous"},
    {JoineryColumn::Hinges, "Hinges", 15, "Hinges"},
    {JoineryColumn::Clusters, "Clusters", 8, "Clusters"},
    {JoineryColumn::Handless, "Handless", 7, "Handless"},
};
const JoineryColumnDesc& joineryColumnDesc(JoineryColumn column);

inline constexpr std::string_view CabinetTypes[] = {
    "Standard",    "Sink", "Angled",          "Return",           "Left Blind", "Right Blind",
    "Angled Sink", "Tall", "Angled Left End", "Angled Right End", "Fridge",     "Outside Corner",
};
inline constexpr std::string_view FrameTypes[] = {
    "Frameless Overlay", "Frameless Inset", "Partial Overlay", "Partial Inset", "Full Overlay", "Full Inset",
};

// The fourth Gaps item as check boxes, one per bit from 1 up.
inline constexpr std::string_view GapBitCaptions[] = {
    "Has Bottom",  "Standard Top", "Split Top",     "Front Stretcher", "Has Back",
    "Slide Back",  "Extend Back",  "Has Sink Rail", "Integrate Kicks", "Has Legs",
    "Merged Side", "Left Back",    "Right Back",    "Has Left Side",   "Has Right Side",
};
inline constexpr int GapBitCount = int(std::size(GapBitCaptions));
inline constexpr int GapBitsBox = 3;

// What a box holds: a length in the display unit, a plain number shown as stored (or rounded to a whole
// number), or a code ("0" shown empty).
enum class BoxKind { Length, Number, WholeNumber, Code };

// The part the editor shows: the display unit, the row's cabinet type and part type, and its Version.
struct JoineryContext {
    LengthUnit unit = Millimetres;
    int cabType = 0;
    int partType = 0;
    int version = 1;
};

BoxKind joineryBoxKind(JoineryColumn column, int box, const JoineryContext& context);
// The stored item of each box; a box without an item is a null string.
QStringList joineryStoredItems(JoineryColumn column, const QString& stored, const JoineryContext& context);
// The texts the boxes show.
QStringList joineryBoxTexts(JoineryColumn column, const QString& stored, const JoineryContext& context);
// The stored text rebuilt from the boxes: texts trimmed, lengths read in the display unit and written in
// millimetres (0 when they do not evaluate), the rest as typed. Doors and Pullouts keep the row layout of the
// part's Version.
QString joineryColumnText(JoineryColumn column, const QStringList& boxes, const JoineryContext& context,
                          TExprEval& eval);

// The Gaps bit boxes of an item, and the item the ticked boxes make.
std::array<bool, GapBitCount> gapBits(const QString& item);
QString gapItem(const std::array<bool, GapBitCount>& ticked);

// A cabinet number as stored: at least three digits.
QString joineryCabinetText(int cabinet);
