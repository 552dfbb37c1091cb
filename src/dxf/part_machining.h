#pragma once
// The machining of one exported part: its outline by the shape rules of its type and cabinet kind, its
// label, and the holes of its type (shelf pins, hinge plates, cup hinges, construction and dowel holes, edge
// bores), written into the current DXF file through TDxf. The routines of each part type are one table.

#include "dxf/dxf_writer.h"
#include "dxf/stroke_labels.h"
#include "optimizer/packing_model.h"
#include "rules/cnc_switches.h"
#include "rules/label_choices.h"
#include "rules/layer_names.h"
#include "rules/rule_set.h"

#include <QSet>
#include <QString>

#include <array>
#include <span>
#include <string_view>
#include <vector>

class DrawerCatalog;

// What holds for every part of an export.
struct MachiningContext {
    CncSwitches switches;
    LayerNames layers;
    std::array<LabelChoice, PartTypeCount> labelChoices{};
    LabelSettings labels;
    double drawerCutterDiameter = 8;        // the drawer system's blind bit, for drawer parts' corner relief
    const DrawerCatalog* drawers = nullptr; // the drawer systems; none: no drawer machining
};

// The outline shapes, in the order the rules try them.
enum class OutlineShape {
    HangerNotch,
    SideCutOut,
    CornerCut,
    Notched,
    Corner,
    Angled,
    NotchedDrawer,
    Back,
    Joint,
    Comb,
    PointList,
    Rectangle,
};
std::string_view OutlineShapeName(OutlineShape shape);

// The per-part values the machining derives before it writes.
struct PartMachiningState {
    int type = 0;
    double length = 0; // along the part's own x
    double width = 0;  // across it
    double thickness = 0;
    QString outlineLayer;
    bool smallPart = false; // under one of the small-part limits
    bool rightHand = false;
    bool mirrored = false;
    double cornerRadius = 0;
    int optionBits = 0;
};

// One part's hole, as the routines place it in the part's own frame (for the checks of the tests too).
struct PlacedHole {
    int slot = 0;
    double x = 0;
    double y = 0;
    double diameter = 0;
    double depth = 0;
    int face = 0; // 0 the face; 1..4 an edge
};

// One part's cut that is not a round hole (dados, pockets, pocket-screw and score lines), in the part's own
// frame: the rectangle it clears, or for a line its two ends (width 0 across the line).
struct PlacedCut {
    int slot = 0;
    double x = 0; // the lower corner
    double y = 0;
    double dx = 0; // extents along x and y; a line has one of them 0
    double dy = 0;
    double depth = 0;
    bool keepClear = false; // a pocket no later hole may run into (dados take the holes of their joint)
    double x0() const { return x; }
    double x1() const { return x + dx; }
    double y0() const { return y; }
    double y1() const { return y + dy; }
};

// The routines a part type's dispatch runs, in order.
enum class MachiningRoutine {
    ShelfHoles,
    HingePlates,
    CupHinges,
    ConstructionHoles, // construction and dowel holes
    EdgeBores,
    DividerHoles, // shelf or construction holes by the divider's kind
    ClosetHoles,
    Connectors,         // Rafix fittings and their dowels in the faces of horizontal parts
    MiniFix,            // cam housings in the faces of horizontal parts
    TopPilotHoles,      // pilot holes of tops and bottoms: end rows and the back row
    TopConstruction,    // construction and dowel face holes (or pockets) of tops by their joint variant
    Legs,               // leg leveler holes in bottoms of cabinets with legs
    BlindDado,          // stopped dados for the parts that meet this one
    BackDado,           // the dado or rabbet of a side for the back
    SidePilotHoles,     // pilot holes of sides for a back set between them
    HangerHoles,        // hanging bracket holes of wall cabinets' sides
    BackPilotHoles,     // pilot holes round a plant-on back
    PocketScrews,       // pocket-screw cuts along a back's side edges
    ScoreLines,         // score lines marking the fixed shelves on a back
    CombinedCuts,       // the cuts parting the doors and drawer fronts of a combined slab
    RafixBacks,         // backs joined by Rafix: the sides' mortises and bolts, the backs' housings
    DrawerPart,         // the drawer machining of drawer boxes, fronts, door panels and pull-out fronts
    DrawerSystemHoles,  // slide holes of the drawers in cabinet sides and partitions
    PulloutSystemHoles, // system holes of the pull-outs, with "Drill Pullout System Holes"
};
struct TypeDispatch {
    int partType;
    std::span<const MachiningRoutine> routines;
};
// The dispatch of every part type 0..38.
std::span<const TypeDispatch> MachiningDispatch();

// The rule set of a part: its Rule text trimmed, compared without regard to letter case with the stored
// sets' names, the first match; else "default". known is false for a name that matched nothing (an empty
// name counts as the default).
struct NamedRuleSet {
    QString name;
    RuleSet values;
};
struct RuleSetChoice {
    const NamedRuleSet* set = nullptr; // null when nothing is stored: the built-in values
    QString name;                      // "default" for the default set
    bool known = true;
};
class RuleSetCatalog {
public:
    // The sets in stored order; defaultName names the default set among them.
    void add(NamedRuleSet set) { m_sets.push_back(std::move(set)); }
    const std::vector<NamedRuleSet>& sets() const { return m_sets; }
    bool empty() const { return m_sets.empty(); }
    RuleSetChoice choose(const QString& partRule) const;

private:
    std::vector<NamedRuleSet> m_sets;
};

class PartMachining {
public:
    PartMachining(TDxf& dxf, const MachiningContext& context);

    // The whole part: writer set-up, label, outline (first, or last with "Drill First DXF") and the
    // routines of its type. The writer's origin is set; length and width are the part's own extents.
    void MachinePart(const TPart& part, double length, double width, const RuleSet& rules,
                     const QString& ruleSetName, bool highlighted = false);
    // The outline alone (MachinePart's state must be set: it calls it).
    void WriteOutline();
    OutlineShape ChooseOutline() const;
    // The outline's points as written (in the part's frame): for the checks.
    OutlinePath OutlineOf(OutlineShape shape) const;

    // A hole block's name: rule set name, the hole kind's text, depth and diameter; empty with blocks
    // off.
    QString HoleBlockName(bool drawerLayer, int slot, double depth, double diameter) const;

    const PartMachiningState& state() const { return m_state; }
    // The holes of the last part, face holes and edge bores.
    const std::vector<PlacedHole>& holes() const { return m_holes; }
    // The dados, pockets and lines of the last part.
    const std::vector<PlacedCut>& cuts() const { return m_cuts; }

    // The derived values alone, for the export's callers and the tests.
    static QString OutlineLayer(const CncSwitches& switches, const LayerNames& layers, double length,
                                double width, int optionBits);

private:
    void setUp(const TPart& part, double length, double width, const RuleSet& rules, const QString& name);
    void runRoutine(MachiningRoutine routine);
    void shelfHoles();
    void hingePlates();
    void cupHinges();
    void constructionHoles();
    void edgeBores();
    void dividerHoles();
    void closetHoles();
    // The case routines (case_machining.cpp).
    void connectorHoles();
    void minifixHoles();
    void topPilotHoles();
    void topConstruction();
    void legHoles();
    void blindDado();
    void backDado();
    void sidePilotHoles();
    void hangerHoles();
    void backPilotHoles();
    void pocketScrews();
    void scoreLines();
    void combinedCuts();
    // The cuts parting a combined slab's fronts: their distances from the slab's bottom end.
    std::vector<double> combinedSeparations() const;
    void rafixBacks();
    // A Rafix fitting of the diameter at (x, y) and, when it is drilled, its dowel beside it.
    void rafixFitting(double x, double y, double diameter);
    // How many Rafix fittings join a back of the length to the sides (0 when the group is off).
    int rafixBackCount(double length) const;
    // The run of a cut along a side's back edge from the bottom notch to the top notch (ends swapped on a
    // mirrored side), clear of a hanger notch and a corner clipped for a brace.
    std::pair<double, double> backEdgeRun(double bottomNotch, double topNotch) const;
    // Whether a top, bottom or split top is only screwed down onto the sides (pilot value -1).
    bool pilotOnly() const;
    // The positions of the part's Fixed entries, sorted.
    std::vector<double> fixedPositions() const;
    // The case thickness: the part's value, else its own thickness (a back's: the usual case's).
    double caseThickness() const;
    // Columns of a connector list: as columns(), with "c1" a centre column on parts at least "Ignore c1 if
    // Less than" wide, and one centre column on stretchers and split tops narrower than "Width Top As
    // Split".
    std::vector<double> connectorColumns(const QString& list) const;
    // A rectangular pocket or dado (x, y lower corner); left out unless it lies on the part (its edges may
    // reach the part's edges) and, with clearHoles, clears every face hole. False when left out.
    bool pocket(int slot, PreviewColour colour, double depth, double x, double y, double dx, double dy,
                bool clearHoles);
    // A single-pass line of the bit's width along x or y; left out like a pocket.
    bool line(int slot, PreviewColour colour, double depth, double width, double x, double y, double dx,
              double dy);
    // Hinge positions along a door of the length, from its bottom.
    std::vector<double> hingePositions(double doorLength, double bottomOffset, double topOffset,
                                       int doorCode) const;
    // A face hole; false when it is left out (over the edge, or into an earlier hole or a kept-clear pocket).
    bool hole(int slot, PreviewColour colour, double diameter, double depth, double x, double y);
    // Positions of a spacing list across the part: positive from the front, negative from the back.
    std::vector<double> columns(const QString& list, int maxEntries) const;
    double along(double x) const { return m_state.mirrored ? m_state.length - x : x; }
    double value(std::size_t index) const;
    double corner(std::size_t index) const;
    bool isBase() const;

    TDxf& m_dxf;
    const MachiningContext& m_context;
    const TPart* m_part = nullptr;
    const RuleSet* m_rules = nullptr;
    QString m_ruleSetName;
    bool m_highlighted = false;
    PartMachiningState m_state;
    std::vector<PlacedHole> m_holes;
    std::vector<PlacedCut> m_cuts;
};

// The closet positions of a part's Closets text: groups of a code, a count e and e + 1 lengths (padded
// with empty items to five): the first length is the distance from the back edge, the others positions
// along the part. A code whose part before the first "_" is L, R, F or B ("R_Rod") names the edge the
// closet hangs from; other codes name none.
struct ClosetGroup {
    QChar edge; // 'L', 'R', 'F', 'B' or none
    double fromBack = 0;
    std::vector<double> positions;
};
std::vector<ClosetGroup> ClosetGroups(const QString& closets);

// The hole kind's text of a layer slot inside block names (the slot's caption without spaces).
QString HoleKindText(int slot);
