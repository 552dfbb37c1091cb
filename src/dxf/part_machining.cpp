// PartMachining: the per-part state, the label, the order of outline and machining, the dispatch table of
// the part types and the hole routines.
#include "dxf/part_machining.h"

#include "dxf/block_names.h"
#include "dxf/drawer_machining.h"
#include "dxf/machining_layout.h"

#include <algorithm>
#include <cmath>

namespace mv = machining_values;

namespace {

// Layer slot numbers. Each one indexes the context's layer names for one kind of hole, and
// HoleKindText looks the same number up in GlobalLayerSlots for block names and the label's block
// prefix.
constexpr int kLabelSlot = 29;
constexpr int kShelfSlot = 4;
constexpr int kHingeSlot = 5;
constexpr int kThirdHingeSlot = 6;
constexpr int kConstructionSlot = 8;
constexpr int kDowelSlot = 9;
constexpr int kCupSlot = 16;
constexpr int kCupFastenerSlot = 17;
constexpr int kHorizontalSlot = 22;
constexpr int kClosetSlot = 36;

using R = MachiningRoutine;
// Routine lists per part type, which MachinePart runs in list order. Because hole() drops a hole
// that meets one already drilled, a routine earlier in a list wins any clash. With "Drill First
// DXF" the BlindDado and BackDado entries are moved to the end.
constexpr R kSplitTop[] = {R::TopPilotHoles, R::Connectors, R::MiniFix, R::EdgeBores, R::TopConstruction};
constexpr R kTop[] = {R::TopPilotHoles, R::BlindDado, R::Connectors,
                      R::MiniFix,       R::EdgeBores, R::TopConstruction};
// Bottoms run the same routines as tops and add Legs last.
constexpr R kBottom[] = {R::TopPilotHoles, R::BlindDado,       R::Connectors, R::MiniFix,
                         R::EdgeBores,     R::TopConstruction, R::Legs};
constexpr R kConnected[] = {R::Connectors, R::MiniFix, R::EdgeBores};
constexpr R kKick[] = {R::Connectors, R::MiniFix};
constexpr R kDivider[] = {R::DividerHoles};
// Sides drill hinge plates and closet holes before shelf holes, so a shelf pin that lands on a
// plate hole is the one left out.
constexpr R kSide[] = {R::BlindDado,        R::BackDado,          R::RafixBacks,     R::HingePlates,
                       R::ClosetHoles,      R::ShelfHoles,        R::SidePilotHoles, R::Connectors,
                       R::MiniFix,          R::DrawerSystemHoles, R::HangerHoles,    R::PulloutSystemHoles,
                       R::ConstructionHoles};
constexpr R kShelvesOnly[] = {R::ShelfHoles, R::BlindDado};
// For backs, ShelfHoles uses the auto shelf depth and a single column at the middle of the width.
constexpr R kBack[] = {R::ShelfHoles,   R::BackPilotHoles, R::RafixBacks,
                       R::PocketScrews, R::ScoreLines,     R::BlindDado};
constexpr R kBlindPanel[] = {R::ShelfHoles, R::BlindDado, R::HingePlates};
constexpr R kCombined[] = {R::CombinedCuts};
constexpr R kDoor[] = {R::CupHinges};
constexpr R kTallPartition[] = {R::BlindDado, R::PulloutSystemHoles, R::ShelfHoles, R::ClosetHoles,
                                R::ConstructionHoles};
constexpr R kDrawer[] = {R::DrawerPart};
// Partitions (31, 37) get only the drawer slide holes. In the table below, each entry's number
// equals its index, which MachinePart relies on when it reads kDispatch[type]. Entries with no
// routines give a part only its outline and label.
constexpr R kPartition[] = {R::DrawerSystemHoles};

// clang-format off
constexpr TypeDispatch kDispatch[] = {
    {0, kSplitTop},
    {1, kTop},
    {2, kBottom},
    {3, {}},
    {4, kConnected},
    {5, kDivider},
    {6, kSide},
    {7, kSide},
    {8, kShelvesOnly},
    {9, kBlindPanel},
    {10, kBack},
    {11, kConnected},
    {12, kConnected},
    {13, kConnected},
    {14, kDrawer},
    {15, kDrawer},
    {16, {}},
    {17, {}},
    {18, {}},
    {19, kKick},
    {20, kDrawer},
    {21, kDrawer},
    {22, kDrawer},
    {23, kDrawer},
    {24, kDrawer},
    {25, {}},
    {26, {}},
    {27, {}},
    {28, {}},
    {29, {}},
    {30, {}},
    {31, kPartition},
    {32, {}},
    {33, kDoor},
    {34, kDoor},
    {35, kTallPartition},
    {36, kDrawer},
    {37, kPartition},
    {38, kCombined},
};
// clang-format on
static_assert(std::size(kDispatch) == std::size_t(PartTypeCount));

// Box sides, backs, fronts and bottoms (20 to 24) and pull-out fronts (36). setUp uses this to
// round their corners with half the drawer cutter's diameter instead of half the blind bit. Types
// 14 and 15 also run the drawer routine but are not in this set.
bool DrawerPart(int type) {
    return (type >= 20 && type <= 24) || type == 36;
}

// One shelf entry of the Fixed or Shelves list.
struct ShelfEntry {
    // The shelf's position as stored in the row; 0 marks an empty entry.
    double position = 0;
    // The number stored after the position in the three-number layout; shelfHoles skips kind 2 on
    // type 6 and kind 1 on type 7. It is always 0 for Version 0 rows.
    int kind = 0;
};

// With triples, reads the 72 numbers as 24 groups (position, kind, a third number not read here);
// otherwise as 72 positions of kind 0. Zero positions are dropped and the rest sorted ascending.
// Example: triples {300,1,0, 0,0,0, 150,2,0, ...} give (150,2) then (300,1).
std::vector<ShelfEntry> ShelfEntries(const std::array<double, 72>& numbers, bool triples) {
    std::vector<ShelfEntry> out;
    const std::size_t step = triples ? 3 : 1;
    // The test i + step <= size keeps the read of numbers[i + 1] in range; 72 divides by 3, so
    // every triple is read.
    for (std::size_t i = 0; i + step <= numbers.size(); i += step) {
        if (numbers[i] == 0) continue;
        out.push_back({numbers[i], triples ? int(numbers[i + 1]) : 0});
    }
    std::sort(out.begin(), out.end(),
              [](const ShelfEntry& a, const ShelfEntry& b) { return a.position < b.position; });
    return out;
}

// A hole lies wholly on the part's face.
bool Inside(double x, double y, double r, double length, double width) {
    // The comparisons are strict, so a hole whose rim just touches an edge is refused: r = 2.5 at
    // x = 2.5 gives x - r = 0.
    return x - r > 0 && x + r < length && y - r > 0 && y + r < width;
}

} // namespace

// Parses the Closets text as consecutive groups of code, count, distance from the back edge, then
// count positions. Parsing stops at the first count that is not a whole number, or when fewer than
// two items are left.
std::vector<ClosetGroup> ClosetGroups(const QString& closets) {
    std::vector<ClosetGroup> out;
    const QStringList items = closets.split(u',');
    qsizetype i = 0;
    while (i + 1 < items.size()) {
        const QString code = items[i].trimmed();
        bool ok = false;
        // A negative count reads as 0, and the group then has only its distance from the back and
        // no positions.
        const int count = std::max(0, items[i + 1].trimmed().toInt(&ok));
        if (!ok) break;
        ClosetGroup group;
        // "R_Rod": the part before the first underscore, when it is one letter, names the edge.
        const QString lead = code.section(u'_', 0, 0).toUpper();
        // Only a one-letter lead of L, R, F or B sets the edge. "Rod" with no underscore reads as
        // the whole code "ROD" and leaves the edge unset.
        if (lead.size() == 1 && QStringLiteral("LRFB").contains(lead)) group.edge = lead.at(0);
        // k = 0 is the distance from the back and k = 1..count are the positions. Zero positions
        // are dropped, and a list that runs out ends the group early.
        for (int k = 0; k <= count && i + 2 + k < items.size(); ++k) {
            const double v = items[i + 2 + k].trimmed().toDouble();
            if (k == 0)
                group.fromBack = v;
            else if (v != 0)
                group.positions.push_back(v);
        }
        out.push_back(group);
        // Each group takes at least seven items, so short groups are followed by padding.
        // "R_Rod,2,300,800,1200,0,0,L_Rod,..." puts the next code at index 7 (2 + max(3, 5)).
        i += 2 + std::max(count + 1, 5);
    }
    return out;
}

// The dispatch table as a span, for callers outside this file.
std::span<const TypeDispatch> MachiningDispatch() {
    return kDispatch;
}

// The slot's caption with spaces removed, or "Slot<n>" when GlobalLayerSlots has no such slot;
// used in block names.
QString HoleKindText(int slot) {
    for (const LayerSlotDesc& d : GlobalLayerSlots)
        if (d.slot == slot)
            return QString::fromLatin1(d.caption.data(), qsizetype(d.caption.size())).remove(u' ');
    return QStringLiteral("Slot%1").arg(slot);
}

// Picks the rule set named by the part, matched after trimming and ignoring case. Otherwise it
// falls back to the set named "default" in any case, which is null when no such set exists.
RuleSetChoice RuleSetCatalog::choose(const QString& partRule) const {
    const QString wanted = partRule.trimmed();
    const QString lowered = wanted.toLower();
    RuleSetChoice choice;
    choice.name = QStringLiteral("default");
    const NamedRuleSet* fallback = nullptr;
    for (const NamedRuleSet& set : m_sets)
        if (set.name.toLower() == QLatin1String("default")) {
            fallback = &set;
            break;
        }
    if (!wanted.isEmpty()) {
        for (const NamedRuleSet& set : m_sets)
            if (set.name.toLower() == lowered) {
                choice.set = &set;
                // A match on "default" keeps the name spelled "default"; any other match reports
                // the set's own spelling.
                if (lowered != QLatin1String("default")) choice.name = set.name;
                return choice;
            }
        // Reached only when a name was asked for and nothing matched. known is then true only when
        // that name was "default" itself; with an empty name, known keeps its initial value.
        choice.known = lowered == QLatin1String("default");
    }
    choice.set = fallback;
    return choice;
}

// Keeps references to the writer and the context, so both must outlive this object; setUp fills
// the per-part state.
PartMachining::PartMachining(TDxf& dxf, const MachiningContext& context) : m_dxf(dxf), m_context(context) {}

// The outline layer is the first layer name plus at most one size modifier. The modifiers are
// tested in order (extra narrow, narrow, small area) against the part's smaller side or its area,
// and one with empty text is skipped. Example: a 600 x 80 part with extra narrow width 100 takes
// the extra narrow modifier even if narrow would also match.
QString PartMachining::OutlineLayer(const CncSwitches& c, const LayerNames& layers, double length,
                                    double width, int optionBits) {
    const double smaller = std::min(length, width);
    const QString extraNarrow = c.text("EditExtraNarrowModifier");
    const QString narrow = c.text("EditNarrowModifier");
    const QString smallArea = c.text("EditSmallAreaModifier");
    QString modifier;
    if (!extraNarrow.isEmpty() && smaller <= c.number("EditExtraNarrowWidth"))
        modifier = extraNarrow;
    else if (!narrow.isEmpty() && smaller <= c.number("EditNarrowWidth"))
        modifier = narrow;
    else if (!smallArea.isEmpty() && c.number("EditSmallArea") > 0 &&
             length * width <= c.number("EditSmallArea"))
        modifier = smallArea;
    QString layer = layers[0] + modifier;
    // Parts machined on the back face get the "@_" prefix before the layer name.
    if (optionBits & mv::BackFaceBit) layer.prepend(QStringLiteral("@_"));
    return layer;
}

// Out-of-range indices and parts without details read as 0, which the Values table treats as
// "none" or "use the rule set's".
double PartMachining::value(std::size_t index) const {
    return m_part && m_part->details && index < m_part->details->Values.size()
               ? m_part->details->Values[index]
               : 0;
}

// Same fallback to 0 for the Corners array.
double PartMachining::corner(std::size_t index) const {
    return m_part && m_part->details && index < m_part->details->Corners.size()
               ? m_part->details->Corners[index]
               : 0;
}

// Non-zero fixed shelf positions in ascending order, as stored (not passed through along()).
std::vector<double> PartMachining::fixedPositions() const {
    std::vector<double> out;
    if (m_part && m_part->details)
        for (const ShelfEntry& e : ShelfEntries(m_part->details->Fixed, m_part->version != 0))
            out.push_back(e.position);
    return out;
}

// Only the first Base entry decides between base and upper rule-set values.
bool PartMachining::isBase() const {
    return m_part && m_part->Base[0];
}

// Must run before any routine. It points at the part and rules, clears the holes and cuts so that
// clash checks only see this part, and resets all derived state.
void PartMachining::setUp(const TPart& part, double length, double width, const RuleSet& rules,
                          const QString& name) {
    m_part = &part;
    m_rules = &rules;
    m_ruleSetName = name;
    m_holes.clear();
    m_cuts.clear();
    PartMachiningState& s = m_state;
    s = {};
    s.type = part.PartType;
    s.length = length;
    s.width = width;
    s.thickness = part.thickness;
    s.optionBits = int(value(mv::OptionBits));
    const CncSwitches& c = m_context.switches;
    s.outlineLayer = OutlineLayer(c, m_context.layers, length, width, s.optionBits);
    const double smaller = std::min(length, width);
    // Unlike OutlineLayer, a part counts as small here with only a positive threshold; no modifier
    // text is needed.
    s.smallPart = (c.number("EditExtraNarrowWidth") > 0 && smaller <= c.number("EditExtraNarrowWidth")) ||
                  (c.number("EditNarrowWidth") > 0 && smaller <= c.number("EditNarrowWidth")) ||
                  (c.number("EditSmallArea") > 0 && length * width <= c.number("EditSmallArea"));
    s.rightHand = RightHandPart(s.type, part.CabType);
    // A part is mirrored when rotation and hand differ: a right-hand part that is not rotated
    // counts as mirrored, and so does a rotated left-hand one.
    s.mirrored = part.rotated != s.rightHand;
    // The corner radius is set only when arcs are wanted; otherwise it keeps its reset value.
    if (c.flag("cbDxfWantArcs"))
        s.cornerRadius =
            DrawerPart(s.type) ? m_context.drawerCutterDiameter / 2 : rules.number("EditBlindBitSize") / 2;
}

// Empty unless blocks are on; drawer layers use "Drawer<slot>" in place of the caption.
QString PartMachining::HoleBlockName(bool drawerLayer, int slot, double depth, double diameter) const {
    if (!m_context.switches.flag("cbDxfBlocks")) return {};
    const QString kind = drawerLayer ? QStringLiteral("Drawer%1").arg(slot) : HoleKindText(slot);
    return ::HoleBlockName(m_ruleSetName, kind, depth, diameter);
}

// Sets the writer's per-part state and writes the label. It then writes the outline and the
// routines in the order chosen by "Drill First DXF", and finally resets the preview and hole face
// flags.
void PartMachining::MachinePart(const TPart& part, double length, double width, const RuleSet& rules,
                                const QString& ruleSetName, bool highlighted) {
    setUp(part, length, width, rules, ruleSetName);
    m_highlighted = highlighted;
    const CncSwitches& c = m_context.switches;
    m_dxf.mirrorPreview = true;
    m_dxf.reverse = rules.flag("cbReverseSingleCuts");
    // Rotated parts have their axes swapped in the writer, so the routines can work in the part's
    // own frame.
    m_dxf.swapAxes = part.rotated;
    m_dxf.holeFace = 0;
    m_dxf.previewName = part.details ? part.details->PartID : QString();
    m_dxf.cornerRadius = m_state.cornerRadius;
    m_dxf.insertZ = LabelDepth(rules.number("EditScoring"), c.flag("cbDxf2D"), c.flag("cbFlatten2D"));

    const int type = m_state.type;
    // Unknown types get neither a label nor routines, only the outline, since both tables are
    // indexed by type.
    const bool knownType = type >= 0 && type < PartTypeCount;
    if (c.flag("cbDxfCabNumber") && knownType) {
        const LabelChoice& choice = m_context.labelChoices[std::size_t(type)];
        // A position below 1 means no label for this type.
        if (choice.position >= 1) {
            LabelRequest request;
            request.choice = choice.position;
            request.cabinet = part.details ? part.details->Cabinet : QString();
            // Sides (6, 7) are labelled with their extra length included.
            request.length = length + (type == 6 || type == 7 ? value(mv::SideExtra) : 0);
            request.width = width;
            request.turned = part.rotated;
            request.xOffset = choice.x;
            request.yOffset = choice.y;
            request.partType = type;
            request.rightHand = m_state.rightHand;
            if (part.details) request.edgeSymbols = part.details->edgeSymbol;
            request.layer = m_context.layers[kLabelSlot];
            if (c.flag("cbDxfBlocks")) request.blockPrefix = ruleSetName + HoleKindText(kLabelSlot);
            // The label is laid out on the part as it lies in the file.
            const bool swapped = m_dxf.swapAxes;
            m_dxf.swapAxes = false;
            WriteLabel(m_dxf, request, m_context.labels);
            m_dxf.swapAxes = swapped;
        }
    }
    const bool drillFirst = c.flag("cbDxfDrillFirst");
    // Normally the outline is cut before any hole; with drill first it comes last, after the
    // dados.
    if (!drillFirst) WriteOutline();
    if (knownType) {
        // With "Drill First DXF" the dados wait until every hole is drilled.
        const auto dado = [](R routine) { return routine == R::BlindDado || routine == R::BackDado; };
        // Two passes over the same list: first every routine that is not a dado, in order, then
        // the dados in order.
        const auto routines = kDispatch[std::size_t(type)].routines;
        for (const MachiningRoutine routine : routines)
            if (!drillFirst || !dado(routine)) runRoutine(routine);
        if (drillFirst)
            for (const MachiningRoutine routine : routines)
                if (dado(routine)) runRoutine(routine);
    }
    if (drillFirst) WriteOutline();
    m_dxf.mirrorPreview = false;
    m_dxf.holeFace = 0;
}

// Each drawer routine gets a fresh DrawerMachining. It shares this object's state and its hole and
// cut lists, so its holes take part in the same clash checks.
void PartMachining::runRoutine(MachiningRoutine routine) {
    switch (routine) {
    case R::ShelfHoles:
        return shelfHoles();
    case R::HingePlates:
        return hingePlates();
    case R::CupHinges:
        return cupHinges();
    case R::ConstructionHoles:
        return constructionHoles();
    case R::EdgeBores:
        return edgeBores();
    case R::DividerHoles:
        return dividerHoles();
    case R::ClosetHoles:
        return closetHoles();
    case R::Connectors:
        return connectorHoles();
    case R::MiniFix:
        return minifixHoles();
    case R::TopPilotHoles:
        return topPilotHoles();
    case R::TopConstruction:
        return topConstruction();
    case R::Legs:
        return legHoles();
    case R::BlindDado:
        return blindDado();
    case R::BackDado:
        return backDado();
    case R::SidePilotHoles:
        return sidePilotHoles();
    case R::HangerHoles:
        return hangerHoles();
    case R::BackPilotHoles:
        return backPilotHoles();
    case R::PocketScrews:
        return pocketScrews();
    case R::ScoreLines:
        return scoreLines();
    case R::CombinedCuts:
        return combinedCuts();
    case R::RafixBacks:
        return rafixBacks();
    case R::DrawerPart:
        return DrawerMachining(m_dxf, m_context, *this, *m_part, m_state, m_holes, m_cuts)
            .MachineDrawerPart();
    case R::DrawerSystemHoles:
        return DrawerMachining(m_dxf, m_context, *this, *m_part, m_state, m_holes, m_cuts)
            .DrawerSystemHoles();
    case R::PulloutSystemHoles:
        return DrawerMachining(m_dxf, m_context, *this, *m_part, m_state, m_holes, m_cuts)
            .PulloutSystemHoles();
    }
}

// Writes one face hole, or returns false when the hole is refused. A hole is refused for a size
// that is not positive, for not lying wholly inside the part, for overlapping an earlier face-0
// hole, or for coming within its radius of a keep-clear cut.
bool PartMachining::hole(int slot, PreviewColour colour, double diameter, double depth, double x, double y) {
    if (diameter <= 0 || depth <= 0) return false;
    // A hole that would run over the part's edge is left out rather than cut into the neighbour.
    if (!Inside(x, y, diameter / 2, m_state.length, m_state.width)) return false;
    // Nor is one that would run into a hole already drilled: the earlier routine wins (hinge plates before
    // shelf pins).
    for (const PlacedHole& h : m_holes)
        if (h.face == 0 && std::hypot(h.x - x, h.y - y) < (h.diameter + diameter) / 2) return false;
    for (const PlacedCut& c : m_cuts)
        if (c.keepClear &&
            std::hypot(x - std::clamp(x, c.x, c.x + c.dx), y - std::clamp(y, c.y, c.y + c.dy)) < diameter / 2)
            return false;
    m_dxf.holeFace = 0;
    // Depth is written negative, into the face.
    m_dxf.WriteHole(m_context.layers[std::size_t(slot)], colour, HoleBlockName(false, slot, depth, diameter),
                    diameter, -depth, x, y);
    m_holes.push_back({slot, x, y, diameter, depth, 0});
    return true;
}

// Turns a spacing list into sorted, distinct columns across the part. Positive entries are
// measured from the front edge less its edging, negative ones from the back plus its edging.
// Example: width 560, "37,-37", front edging 1 and back edging 0 give 36 and 523. Columns outside
// (0, width) are dropped, maxEntries counts list items including blank or zero ones, and m_part
// must be set.
std::vector<double> PartMachining::columns(const QString& list, int maxEntries) const {
    const auto& edge = m_part->details ? m_part->details->edgeThickness : std::array<double, 4>{};
    const double W = m_state.width;
    std::vector<double> out;
    const QStringList items = list.split(u',');
    for (qsizetype i = 0; i < items.size() && i < maxEntries; ++i) {
        bool ok = false;
        const double p = items[i].trimmed().toDouble(&ok);
        if (!ok || p == 0) continue;
        const double column = p > 0 ? p - edge[0] : W + p + edge[1];
        if (column > 0 && column < W) out.push_back(column);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void PartMachining::shelfHoles() {
    const RuleSet& r = *m_rules;
    const TPart& p = *m_part;
    const int type = m_state.type;
    const double L = m_state.length, W = m_state.width;
    const double autoDepth = r.number("EditAutoShelfDepth");
    // Backs (type 10) use the auto depth when it is 0 or more, else the plain shelf depth.
    const double depth = type == 10 && autoDepth >= 0 ? autoDepth : r.number("EditShelfDepth");
    if (depth <= 0 || !r.flag("cbShelfDepth")) return;
    // Blind panels and backs no wider than their rule-set width get no shelf holes.
    if (type == 9 && W <= r.number("EditBlindWiderThan")) return;
    if (type == 10 && W <= r.number("EditBacksWiderThan")) return;
    const double spacing = r.number("EditShelfSpacing");
    if (spacing <= 0) return;
    const double diameter = r.number("EditShelfDiameter");
    double start = 0, end = 0;
    QString list;
    if (isBase()) {
        start = r.number("EditBaseShelfStart");
        end = r.number("EditBaseShelfEnd");
        list = r.list("EditBaseShelfList");
    } else {
        start = r.number("EditUpperShelfStart");
        end = r.number("EditUpperShelfEnd");
        list = r.list("EditUpperShelfList");
        // Balancing snaps the start so the row sits symmetric about the middle. Length 720, start
        // 37 and spacing 32 give round(323 / 32) = 10 and start = 360 - 320 = 40; the end becomes
        // the same 40.
        if (r.flag("cbBalanceShotgun") && !r.flag("cbClusterShelf")) {
            start = L / 2 - std::round((L / 2 - start) / spacing) * spacing;
            end = start;
        }
    }
    // The side's extra length lengthens the end of the row.
    if (type == 6 || type == 7) end += value(mv::SideExtra);
    std::vector<double> across;
    // Shelves-only parts and backs get one column at mid-width; blind panels use at most the
    // list's first entry.
    if (type == 8 || type == 10)
        across = {W / 2};
    else
        across = columns(list, type == 9 ? 1 : 10);
    if (across.empty()) return;
    // The edging at index 3 is subtracted from the row's start and added to the length it spans.
    const double allowance = p.details ? p.details->edgeThickness[3] : 0;

    // Clusters or rows, by the rule set and the part's own cluster values.
    bool cluster = r.flag("cbClusterShelf");
    int size = r.integer("EditClusterSize");
    const auto& clusters = p.details ? p.details->Clusters : std::array<double, 8>{};
    bool noEntries = false;
    // The part's own cluster value overrides the rule set. A positive value forces clusters of
    // that size. A negative one with a positive second value turns clusters off, except for
    // cabinet kind 7. Zero leaves nothing to cluster on.
    if (clusters[0] > 0) {
        size = int(clusters[0]);
        cluster = true;
    } else if (clusters[0] < 0) {
        if (clusters[1] > 0 && p.CabType != 7) cluster = false;
    } else {
        noEntries = true;
    }
    if (p.CabType == 7) cluster = true;
    const std::vector<ShelfEntry> entries =
        p.details ? ShelfEntries(p.details->Shelves, p.version != 0) : std::vector<ShelfEntry>{};
    // With clusters chosen but no shelf entries, the part gets no shelf holes at all, not the
    // plain rows.
    if (cluster && (noEntries || entries.empty())) return;

    if (cluster && size > 0) {
        double lastUsed = -1e300;
        for (const ShelfEntry& e : entries) {
            if (e.position <= 0 || e.position >= L) continue;
            if (type == 6 && e.kind == 2) continue;
            if (type == 7 && e.kind == 1) continue;
            // A shelf within one spacing of the last one used is skipped, so clusters never
            // overlap.
            if (e.position - lastUsed < spacing) continue;
            lastUsed = e.position;
            // The cluster is centred on the shelf, with the extra hole of an even size on the
            // higher side. Size 3, spacing 32, shelf 400 gives 368, 400, 432; size 4 gives 368 to
            // 464.
            const double first = e.position - std::floor((size - 1) / 2.0) * spacing;
            for (int i = 0; i < size; ++i) {
                const double at = first + i * spacing;
                if (at <= 0 || at >= L) continue;
                for (const double y : across)
                    hole(kShelfSlot, preview_colour::Green, diameter, depth, along(at), y);
            }
        }
        return;
    }
    // Row count example: length 720, no allowance, start and end 37, spacing 32. round(646 / 32) =
    // 20 spaces give 21 holes, from 37 to 677. A zero count stays zero.
    long count = std::lround((L + allowance - start - end) / spacing);
    if (count != 0) ++count;
    for (long i = 0; i < count; ++i) {
        const double fromTop = start - allowance + double(i) * spacing;
        // Positions are measured from the top end, so unmirrored parts count down from x = length.
        const double x = m_state.mirrored ? fromTop : L - fromTop;
        for (const double y : across)
            hole(kShelfSlot, preview_colour::Green, diameter, depth, x, y);
    }
}

// Hinge positions from the door's bottom. The door code picks where the count is read: codes up to
// 10 use Hinges[10], up to 20 use Hinges[11], others use Hinges[12]. Listed positions must lie
// inside the door.
std::vector<double> PartMachining::hingePositions(double doorLength, double bottomOffset, double topOffset,
                                                  int doorCode) const {
    const RuleSet& r = *m_rules;
    const auto& h = m_part->details ? m_part->details->Hinges : std::array<double, 15>{};
    const int mode = doorCode <= 10 ? 0 : doorCode <= 20 ? 1 : 2;
    std::vector<double> listed;
    for (std::size_t i = 0; i < 10; ++i)
        if (h[i] > 0 && h[i] < doorLength) listed.push_back(h[i]);
    int count = int(h[10 + std::size_t(mode)]);
    // Without a count the listed positions are the hinges; without either, two.
    if (count <= 0 && !listed.empty()) return listed;
    if (count <= 0) count = 2;
    // Two hinges become three when the door plus its positive offsets reaches "Edit3rdHinge". Door
    // 1800 with rule 1200, bottom 100 and top 100 gives 100, 900, 1700.
    if (count == 2 &&
        doorLength + std::max(bottomOffset, 0.0) + std::max(topOffset, 0.0) >= r.number("Edit3rdHinge"))
        count = 3;
    count = std::min(count, 10);
    const bool base = isBase();
    const double bottom = bottomOffset > 0 ? bottomOffset
                          : base           ? r.number("EditBaseHingeBottom")
                                           : r.number("EditUpperHingeBottom");
    const double top = topOffset > 0 ? topOffset
                       : base        ? r.number("EditBaseHingeTop")
                                     : r.number("EditUpperHingeTop");
    std::vector<double> out{bottom};
    const double last = doorLength - top;
    if (count >= 3) {
        // Middle hinges are evenly spaced when Hinges[13] is negative or nothing is listed.
        // Otherwise the listed positions strictly between the end hinges are taken in order, which
        // can give fewer than count.
        if (h[13] < 0 || listed.empty()) {
            for (int i = 1; i < count - 1; ++i)
                out.push_back(bottom + (last - bottom) * i / (count - 1));
        } else {
            for (std::size_t i = 0; i < listed.size() && int(out.size()) < count - 1; ++i)
                if (listed[i] > bottom && listed[i] < last) out.push_back(listed[i]);
        }
    }
    // A count of 1 gives the bottom hinge only.
    if (count >= 2) out.push_back(last);
    const double shift = h[14];
    for (double& v : out)
        v += shift;
    return out;
}

// Drills a plate at every hinge of every Doors row with a length, on the parts selected by the
// last digit of the row's hinged code.
void PartMachining::hingePlates() {
    const RuleSet& r = *m_rules;
    const TPart& p = *m_part;
    if (r.number("EditHingeDepth") <= 0 || !r.flag("cbHingeDepth") || !p.details) return;
    const int type = m_state.type;
    const double L = m_state.length, W = m_state.width;
    // Room for the plate: the side must be deeper than the plate's front holes and its distance from the
    // back (cabinet kind 7 always drills).
    if (p.CabType != 7 && W - r.number("EditHingeFromBack") <= r.number("EditHingeFromEdge")) return;
    const auto& doors = p.details->Doors;
    const std::size_t group = p.version == 0 ? drawer_layout::DoorGroupVersion0 : drawer_layout::DoorGroup;
    const double edge0 = p.details->edgeThickness[0];
    const double allowance = p.details->edgeThickness[3];
    const double spacing = r.number("EditHingeSpacing");
    for (std::size_t g = 0; g + group <= doors.size(); g += group) {
        const double position = doors[g], doorLength = doors[g + 1];
        const int code = int(doors[g + 2]);
        if (doorLength <= 0) continue;
        // Last digit 1 drills on any side, 6 only on type 6 and 7 only on type 7. Blind panels (9)
        // drill for every row, and cabinet kinds 4 and 5 then take some sides away as written.
        const int digit = std::abs(code) % 10;
        bool drill = digit == 1 || type == 9 || (digit == 6 && type == 6) || (digit == 7 && type == 7);
        if (p.CabType == 4 && (type == 6 || (type == 7 && digit == 6))) drill = false;
        if (p.CabType == 5 && (type == 7 || (type == 6 && digit == 7))) drill = false;
        if (!drill) continue;
        // A door row holds no offset of its own (its fourth item is a drawer box's depth); the side's shift
        // above moves the doors.
        for (const double h : hingePositions(doorLength, 0, 0, code)) {
            const double fromBottom = position - value(mv::Shift) + h;
            if (fromBottom == 0) continue;
            // Unmirrored parts measure from the top end, with the edging at index 3 added to the
            // length.
            const double x = m_state.mirrored ? fromBottom : L + allowance - fromBottom;
            const double y = r.number("EditHingeFromEdge") - edge0;
            hole(kHingeSlot, preview_colour::Maroon, r.number("EditHingeDiameter"),
                 r.number("EditHingeDepth"), x - spacing / 2, y);
            // A zero spacing leaves one plate hole at the hinge position instead of two on top of
            // each other.
            if (spacing != 0)
                hole(kHingeSlot, preview_colour::Maroon, r.number("EditHingeDiameter"),
                     r.number("EditHingeDepth"), x + spacing / 2, y);
            if (r.number("EditThirdDepth") > 0 && r.flag("cbThirdDepth"))
                hole(kThirdHingeSlot, preview_colour::Black, r.number("EditThirdDiameter"),
                     r.number("EditThirdDepth"), x, y + r.number("EditThirdOffset"));
        }
    }
}

void PartMachining::cupHinges() {
    const RuleSet& r = *m_rules;
    const TPart& p = *m_part;
    const double L = m_state.length;
    // Hinges run along the length unless the option bit 2 puts them along the width; the edging of
    // the hinge edge is subtracted from the distances across.
    const bool alongWidth = (m_state.optionBits & mv::HingesAlongWidthBit) != 0;
    // Hinges along the width run on the part's y; the cup's distance from the hinge edge then runs along x.
    const double doorLength = alongWidth ? m_state.width : L;
    const double edge0 = p.details ? p.details->edgeThickness[alongWidth ? 2 : 0] : 0;
    const bool cups = r.number("EditHingeCupDepth") > 0 && r.flag("cbHingeCupDepth");
    const bool fasteners = r.number("EditCupFastnerDepth") > 0 && r.flag("cbCupFastnerDepth");
    if (!cups && !fasteners) return;
    // The cup centre is kept at least the cup radius plus cupEdgeMinimum from the hinge edge, so a
    // 35 mm cup with "Cup Center" 20 moves to 20.5. The fasteners keep the plain "Cup Center".
    const double center = std::max(r.number("EditCupCenter"),
                                   r.number("EditCupDiameter") / 2 + kMachiningGeometry.cupEdgeMinimum) -
                          edge0;
    const double half = r.number("EditCupFastnerSpacing") / 2;
    const double fastenerAcross = r.number("EditCupCenter") + r.number("EditCupFastnerOffset") - edge0;
    const auto place = [&](int slot, PreviewColour colour, double diameter, double depth, double run,
                           double across) {
        if (alongWidth)
            hole(slot, colour, diameter, depth, across, run);
        else
            hole(slot, colour, diameter, depth, run, across);
    };
    // The door's own offsets (Values 2, 3) replace the rule set's when positive; code 0 takes the
    // hinge count from Hinges[10].
    for (const double d :
         hingePositions(doorLength, value(mv::DoorBottomOffset), value(mv::DoorTopOffset), 0)) {
        // Along the length, unmirrored doors count from x = length; along the width, positions are
        // used directly.
        const double run = alongWidth || m_state.mirrored ? d : doorLength - d;
        if (cups)
            place(kCupSlot, preview_colour::Red, r.number("EditCupDiameter"), r.number("EditHingeCupDepth"),
                  run, center);
        if (fasteners) {
            place(kCupFastenerSlot, preview_colour::Black, r.number("EditCupFastnerDiameter"),
                  r.number("EditCupFastnerDepth"), run - half, fastenerAcross);
            place(kCupFastenerSlot, preview_colour::Black, r.number("EditCupFastnerDiameter"),
                  r.number("EditCupFastnerDepth"), run + half, fastenerAcross);
        }
    }
}

// Drills construction and dowel holes in rows at the top, the bottom and every fixed shelf, each
// row at the list's columns across the part.
void PartMachining::constructionHoles() {
    const RuleSet& r = *m_rules;
    const TPart& p = *m_part;
    const double L = m_state.length;
    const double t = m_state.thickness;
    // Rows at the top, the bottom and every fixed shelf.
    std::vector<double> rows{t / 2, L - t / 2};
    if (p.details)
        for (const ShelfEntry& e : ShelfEntries(p.details->Fixed, p.version != 0))
            if (e.position > t && e.position < L - t) rows.push_back(along(e.position));
    // The tall lists apply to tall partitions (35) and to parts of cabinet kind 7.
    const bool tall = m_state.type == 35 || p.CabType == 7;
    const double cDepth = r.number("EditConstructDepth");
    if (cDepth > 0 && r.flag("cbConstructDepth")) {
        const QString list = tall       ? r.list("EditTallSpacingList")
                             : isBase() ? r.list("EditBaseSpacingList")
                                        : r.list("EditUpperSpacingList");
        for (const double x : rows)
            for (const double y : columns(list, 10))
                hole(kConstructionSlot, preview_colour::Blue, r.number("EditConstructDiameter"), cDepth, x,
                     y);
    }
    // Dowels run after construction holes, so hole() drops any dowel that would meet a
    // construction hole.
    const double dDepth = r.number("EditConstructDepth_2");
    if (dDepth > 0 && r.flag("cbConstructDepth_2")) {
        const QString list = tall       ? r.list("EditTallSpacingList_2")
                             : isBase() ? r.list("EditBaseSpacingList_2")
                                        : r.list("EditUpperSpacingList_2");
        for (const double x : rows)
            for (const double y : columns(list, 10))
                hole(kDowelSlot, preview_colour::Blue, r.number("EditConstructDiameter_2"), dDepth, x, y);
    }
}

// Bores into both end edges of a horizontal part at the columns of the base or upper spacing list,
// "Construct Length" deep.
void PartMachining::edgeBores() {
    const RuleSet& r = *m_rules;
    if (!m_context.switches.flag("cbDxfHorizontal")) return;
    // Type 11 with its option bit gets MiniFix holes instead.
    if (m_state.type == 11 && (m_state.optionBits & mv::TypeOptionBit)) return; // MiniFix instead
    if (pilotOnly()) return;
    const double depth = r.number("EditConstructLength");
    const double diameter = r.number("EditConstructDiameter");
    if (depth <= 0 || diameter <= 0) return;
    const double L = m_state.length;
    const QString list = isBase() ? r.list("EditBaseSpacingList") : r.list("EditUpperSpacingList");
    const QString layer = m_context.layers[kHorizontalSlot];
    const bool extrusions = m_context.switches.flag("cbDxfExtrusions");
    // Edge bores sit at half the part's thickness. Elevation and face are reset at the end so they
    // do not carry over into later face holes.
    m_dxf.holeElevation = m_state.thickness / 2;
    for (const double y : columns(list, 10)) {
        // Each bore must lie strictly within the width.
        if (y - diameter / 2 <= 0 || y + diameter / 2 >= m_state.width) continue;
        // Into both end edges: x = 0 (face 1's direction) and x = length.
        if (extrusions) {
            // With extrusions, the writer's face 2 takes the x = 0 end and face 1 the x = length
            // end; otherwise WriteEdgeBore's last argument marks the length end.
            m_dxf.holeFace = 2;
            m_dxf.WriteHole(layer, preview_colour::Maroon, QString(), diameter, -depth, 0, y);
            m_dxf.holeFace = 1;
            m_dxf.WriteHole(layer, preview_colour::Maroon, QString(), diameter, -depth, L, y);
        } else {
            m_dxf.WriteEdgeBore(false, layer, QString(), preview_colour::Maroon, diameter, depth, 0, y,
                                false);
            m_dxf.WriteEdgeBore(false, layer, QString(), preview_colour::Maroon, diameter, depth, L, y, true);
        }
        // The bores are recorded with their faces, so hole()'s overlap check, which compares only
        // face 0, ignores them.
        m_holes.push_back({kHorizontalSlot, 0, y, diameter, depth, 2});
        m_holes.push_back({kHorizontalSlot, L, y, diameter, depth, 1});
    }
    m_dxf.holeFace = 0;
    m_dxf.holeElevation = 0;
}

// Drills rod holes for each Closets group at its distance from the back edge, two offsets per
// listed position.
void PartMachining::closetHoles() {
    const RuleSet& r = *m_rules;
    const TPart& p = *m_part;
    const double depth = r.number("EditClosetDepth");
    if (depth <= 0 || !r.flag("cbClosetDepth") || !p.details) return;
    const int type = m_state.type;
    const double back = p.details->edgeThickness[1];
    for (const ClosetGroup& g : ClosetGroups(p.details->Closets)) {
        // A group that names an edge is skipped on the parts as coded: L on type 7, R on types 6
        // and 35, F and B on type 35.
        if ((g.edge == u'L' && type == 7) || (g.edge == u'R' && (type == 6 || type == 35)) ||
            ((g.edge == u'F' || g.edge == u'B') && type == 35))
            continue;
        // Example: width 560, 300 from the back and back edging 1 give y = 261.
        const double y = m_state.width - g.fromBack + back;
        for (const double position : g.positions) {
            // Each of the two holes is drilled only when its diameter is positive.
            if (r.number("EditClosetDiameter1") > 0)
                hole(kClosetSlot, preview_colour::Blue, r.number("EditClosetDiameter1"), depth,
                     along(position + r.number("EditClosetOffset1")), y);
            if (r.number("EditClosetDiameter2") > 0)
                hole(kClosetSlot, preview_colour::Blue, r.number("EditClosetDiameter2"), depth,
                     along(position + r.number("EditClosetOffset2")), y);
        }
    }
}

// The divider kind from Values 24: 1 drills shelf holes, 2 construction and dowel holes, any other
// value nothing.
void PartMachining::dividerHoles() {
    const int kind = int(value(mv::DividerKind));
    if (kind == 1) shelfHoles();
    if (kind == 2) constructionHoles();
}
