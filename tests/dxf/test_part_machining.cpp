// The machining of one part: the outline shape each rule picks and its closed path inside the part, the
// order of outline and holes, the outline's layer (small-part modifiers, back face), bulges only with
// "Use Radius for Corners", outline-only types, the rule set a part's Rule names, hole block names per size,
// and the shelf-pin, hinge and construction holes.
#include "dxf/machining_layout.h"
#include "dxf/part_machining.h"
#include "dxf_test_support.h"

#include <QFile>

#include <cmath>
#include <functional>
#include <set>

namespace {

namespace mv = machining_values;

// A part in the frame the machining gets: length along x, width across.
struct PartSpec {
    // Part type number; the tests below use 6 and 7 for the left and right sides, 3 for an
    // adjustable shelf, 12 for a stretcher and 33 and 34 for doors.
    int type = 6;
    int cabType = 1;
    bool base = true;
    double length = 720;
    double width = 560;
    double thickness = 18;
    bool rotated = false;
    // Copied as-is into the part's Corners; shape cases set only the entries their rule reads.
    std::array<double, 8> corners{};
    // Pairs of an index into the details' Values and the value stored there.
    std::vector<std::pair<std::size_t, double>> values;
    QString rule = QStringLiteral("default");
};

// Builds a TPart with fixed PartID 12 and cabinet 3 from a spec. When rotated, the stored length
// and width are swapped, while the tests still pass the unswapped spec size to MachinePart.
TPart MakePart(const PartSpec& spec) {
    auto details = std::make_shared<TPartDetails>();
    details->PartID = QStringLiteral("12");
    details->Cabinet = QStringLiteral("3");
    details->Rule = spec.rule;
    details->Corners = spec.corners;
    for (const auto& [index, v] : spec.values)
        details->Values[index] = v;
    TPart p;
    p.PartType = spec.type;
    p.CabType = spec.cabType;
    // The same base flag is used for both entries.
    p.Base = {spec.base, spec.base};
    p.thickness = spec.thickness;
    p.rotated = spec.rotated;
    p.length = spec.rotated ? spec.width : spec.length;
    p.width = spec.rotated ? spec.length : spec.width;
    p.details = std::move(details);
    return p;
}

struct Vertex {
    double x = 0;
    double y = 0;
    // Kept apart from bulgeValue so that a vertex carrying a group 42 counts as a bulge even when
    // its value is 0.
    bool bulge = false;
    double bulgeValue = 0;
};

// The closed polylines of a layer: their vertices in file coordinates.
std::vector<std::vector<Vertex>> Polylines(const QStringList& lines, const QString& layer) {
    // Reads groups in order and starts only once the ENTITIES section name has been seen. For each
    // POLYLINE it scans the header groups up to the next 0 group for the layer (8) and the closed
    // flag (70), then collects the VERTEX entities that follow with their 10, 20 and 42 values.
    std::vector<std::vector<Vertex>> out;
    const std::vector<dxf_test::Group> groups = dxf_test::Groups(lines);
    bool inEntities = false;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].code == 2 && groups[i].value == QLatin1String("ENTITIES")) inEntities = true;
        if (!inEntities || groups[i].code != 0 || groups[i].value != QLatin1String("POLYLINE")) continue;
        bool closed = false, onLayer = false;
        std::size_t j = i + 1;
        for (; j < groups.size() && groups[j].code != 0; ++j) {
            if (groups[j].code == 8 && groups[j].value == layer) onLayer = true;
            // Closed only when the flag text is exactly "1"; a flag with other bits set as well is
            // not matched.
            if (groups[j].code == 70 && groups[j].value == QLatin1String("1")) closed = true;
        }
        std::vector<Vertex> vertices;
        // The vertex run ends at the first 0 group that is not VERTEX, normally SEQEND.
        while (j < groups.size() && groups[j].value == QLatin1String("VERTEX")) {
            Vertex v;
            for (++j; j < groups.size() && groups[j].code != 0; ++j) {
                if (groups[j].code == 10) v.x = groups[j].value.toDouble();
                if (groups[j].code == 20) v.y = groups[j].value.toDouble();
                if (groups[j].code == 42) {
                    v.bulge = true;
                    v.bulgeValue = groups[j].value.toDouble();
                }
            }
            vertices.push_back(v);
        }
        if (closed && onLayer) out.push_back(vertices);
    }
    return out;
}

// The kinds of the entities (their 0 groups) in ENTITIES, in order.
QStringList EntityKinds(const QStringList& lines) {
    // VERTEX, SEQEND, ENDSEC and EOF are skipped, so a polyline counts once and the list holds
    // just the drawn entities.
    QStringList kinds;
    bool inEntities = false;
    for (const dxf_test::Group& g : dxf_test::Groups(lines)) {
        if (g.code == 2 && g.value == QLatin1String("ENTITIES")) inEntities = true;
        if (inEntities && g.code == 0 && g.value != QLatin1String("VERTEX") &&
            g.value != QLatin1String("SEQEND") && g.value != QLatin1String("ENDSEC") &&
            g.value != QLatin1String("EOF"))
            kinds.append(g.value);
    }
    return kinds;
}

// Shoelace formula, positive when the points run counter-clockwise with y up. The unit square
// (0,0),(1,0),(1,1),(0,1) sums to 0+1+1+0 = 2, giving 1.
double SignedArea(const std::vector<Vertex>& v) {
    double a = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vertex& p = v[i];
        const Vertex& q = v[(i + 1) % v.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// Whether segments ab and cd share a point.
bool SegmentsMeet(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    // Sign of the cross product: which side of line o-p the point q lies on.
    const auto cross = [](const Vertex& o, const Vertex& p, const Vertex& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    const auto onSegment = [](const Vertex& p, const Vertex& q, const Vertex& r) {
        return std::min(p.x, q.x) - 1e-9 <= r.x && r.x <= std::max(p.x, q.x) + 1e-9 &&
               std::min(p.y, q.y) - 1e-9 <= r.y && r.y <= std::max(p.y, q.y) + 1e-9;
    };
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    // Proper crossing: each segment's end points lie strictly on opposite sides of the other
    // segment, with a tolerance of 1e-9.
    if (((d1 > 1e-9 && d2 < -1e-9) || (d1 < -1e-9 && d2 > 1e-9)) &&
        ((d3 > 1e-9 && d4 < -1e-9) || (d3 < -1e-9 && d4 > 1e-9)))
        return true;
    // Touching cases: an end point that is collinear with the other segment and inside its
    // bounding box.
    return (std::abs(d1) <= 1e-9 && onSegment(c, d, a)) || (std::abs(d2) <= 1e-9 && onSegment(c, d, b)) ||
           (std::abs(d3) <= 1e-9 && onSegment(a, b, c)) || (std::abs(d4) <= 1e-9 && onSegment(a, b, d));
}

// A simple polygon: no two edges that are not neighbours meet.
bool IsSimple(const std::vector<Vertex>& v) {
    // Checks every pair of edges that share no vertex; j starts at i + 2 to skip the edge that
    // follows i.
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // neighbours across the closing edge
            if (SegmentsMeet(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n])) return false;
        }
    return true;
}

// Writes one part per file and keeps the machining's state, placed holes and chosen outline shape
// for the checks. The layer slots set here are the slot numbers the hole tests check against (4
// shelf pins, 5 hinge plates, 16 cups).
class PartMachiningTest : public dxf_test::DxfFileTest {
protected:
    void SetUp() override {
        DxfFileTest::SetUp();
        context.layers[0] = QStringLiteral("Box_Parts");
        context.layers[4] = QStringLiteral("Shelf_Holes");
        context.layers[5] = QStringLiteral("Hinge_Holes");
        context.layers[8] = QStringLiteral("Construction");
        context.layers[9] = QStringLiteral("Dowels");
        context.layers[16] = QStringLiteral("Cups");
        context.layers[17] = QStringLiteral("Cup_Fastener");
        context.layers[22] = QStringLiteral("Horizontal");
        context.layers[29] = QStringLiteral("Labels");
        dxf.writeThickness = true;
    }
    // Writes the part into a part file of its own; the file's lines.
    QStringList machine(const PartSpec& spec, QString name = {}) {
        // Each call without a name gets a new numbered file, so repeated calls in one test never
        // share a file.
        if (name.isEmpty()) name = QStringLiteral("part%1.dxf").arg(++m_files);
        part = MakePart(spec);
        // The file is opened with the part's stored, possibly swapped, length and width.
        dxf.BeginFile(path(name), 0, {}, 3, false, false, spec.rotated, spec.type, part.length, part.width);
        dxf.SetOrigin(part.width, 0, 0);
        PartMachining machining(dxf, context);
        // The rule set name "default" is what prefixes hole block names, as the block test shows.
        machining.MachinePart(part, spec.length, spec.width, rules, QStringLiteral("default"));
        // Copied out while the machining object still exists, since it lives only for this call.
        state = machining.state();
        holes = machining.holes();
        shape = machining.ChooseOutline();
        const QStringList lines = dxf.lines();
        end();
        return lines;
    }

    // Layer names, switches and label choices shared by every machine() call; tests change them
    // before calling.
    MachiningContext context;
    // Rule values for the next part; the shape test resets it for each case.
    RuleSet rules;
    TPart part;
    PartMachiningState state;
    std::vector<PlacedHole> holes;
    OutlineShape shape = OutlineShape::Rectangle;

private:
    int m_files = 0;
};

struct ShapeCase {
    const char* name;
    PartSpec spec;
    OutlineShape expected;
    // Applied to a fresh rule set before the part is machined; defaults to no change.
    std::function<void(RuleSet&)> rules = [](RuleSet&) {};
};

// Pairs each spec, with its rule tweaks, with the outline shape MachinePart should choose.
// withRules only turns a lambda into a std::function so it fits the braced initialiser.
std::vector<ShapeCase> ShapeCases() {
    auto withRules = [](std::function<void(RuleSet&)> f) { return f; };
    // An upper side: cabinet kind 4 with base off, used both with and without a hanger depth.
    PartSpec upperSide{.type = 6, .cabType = 4, .base = false, .length = 720, .width = 320};
    PartSpec baseSide{.type = 7, .cabType = 1, .base = true};
    PartSpec cutOutSide = baseSide;
    // The cut-out sets only the first two corner values; the brace side below sets only the third.
    cutOutSide.corners = {100, 60};
    PartSpec braceSide{.type = 6, .cabType = 1, .base = true};
    braceSide.corners = {0, 0, 40};
    PartSpec notched{.type = 2, .cabType = 3, .length = 900, .width = 560};
    notched.corners = {40, 30};
    notched.values = {{mv::NotchCount, 2}};
    PartSpec cornerBottom{.type = 2, .cabType = 2, .length = 900, .width = 900};
    cornerBottom.corners = {300, 320};
    PartSpec angled{.type = 1, .cabType = 8, .length = 600, .width = 560};
    angled.corners = {0, 0, 150};
    PartSpec back{.type = 10, .length = 716, .width = 596, .thickness = 6};
    back.corners = {20, 100};
    back.values = {{mv::OutlineFlags, mv::BackOutlineFlag}};
    PartSpec joint{.type = 12, .length = 564, .width = 100};
    joint.values = {{mv::OutlineFlags, mv::JointOutlineFlag}};
    PartSpec divider{.type = 5, .length = 600, .width = 300};
    divider.values = {{mv::NotchCount, 3}};
    PartSpec shaped{.type = 1, .cabType = 11, .length = 600, .width = 500};
    shaped.corners = {0, 0, 600, 0, 600, 300, 0, 500};
    PartSpec plain{.type = 4, .cabType = 1, .length = 564, .width = 540};
    return {
        {"hanger notch on an upper side", upperSide, OutlineShape::HangerNotch,
         withRules([](RuleSet& r) { r.setNumber("EditHangerDepth", 10); })},
        {"upper side without a hanger depth", upperSide, OutlineShape::Rectangle},
        {"side with a cut-out", cutOutSide, OutlineShape::SideCutOut},
        {"side with a cut-out under a hanger: the cut-out wins", cutOutSide, OutlineShape::SideCutOut,
         withRules([](RuleSet& r) { r.setNumber("EditHangerDepth", 10); })},
        {"side with a corner cut and braces on", braceSide, OutlineShape::CornerCut,
         withRules([](RuleSet& r) { r.setInteger("cbCornerBraces", 3); })},
        {"side with a corner cut and braces for uppers only", braceSide, OutlineShape::Rectangle,
         withRules([](RuleSet& r) { r.setInteger("cbCornerBraces", 2); })},
        {"notched bottom of kind 3", notched, OutlineShape::Notched},
        {"corner bottom of kind 2", cornerBottom, OutlineShape::Corner},
        {"angled top of kind 8", angled, OutlineShape::Angled},
        {"back with the back flag", back, OutlineShape::Back},
        {"stretcher with the joint flag", joint, OutlineShape::Joint, withRules([](RuleSet& r) {
             // The joint case sets the blind-dado depth and its front and back overruns.
             r.setNumber("EditBlindDepth", 8);
             r.setNumber("EditBlindOverrunFront", 20);
             r.setNumber("EditBlindOverrunBack", 10);
         })},
        {"divider", divider, OutlineShape::Comb},
        {"shaped top of kind 11", shaped, OutlineShape::PointList},
        {"fixed shelf", plain, OutlineShape::Rectangle},
    };
}

// Runs every shape case without and with arcs. Each must give exactly one closed outline on
// Box_Parts whose points stay within 0..length by 0..width, with no repeated points, no
// self-crossing, and an area above a quarter of the part's and no more than the whole.
TEST_F(PartMachiningTest, EachShapeRuleGivesItsOutlineAsOneClosedPathInsideThePart) {
    for (const bool arcs : {false, true}) {
        for (const ShapeCase& c : ShapeCases()) {
            SCOPED_TRACE(std::string(c.name) + (arcs ? " with arcs" : ""));
            // Reset so one case's rule values never carry over into the next.
            rules = RuleSet();
            c.rules(rules);
            context.switches.setFlag("cbDxfWantArcs", arcs);
            const QStringList lines = machine(c.spec);
            EXPECT_EQ(OutlineShapeName(shape), OutlineShapeName(c.expected));
            const auto outlines = Polylines(lines, QStringLiteral("Box_Parts"));
            ASSERT_EQ(outlines.size(), 1u);
            const std::vector<Vertex>& v = outlines[0];
            ASSERT_GE(v.size(), 3u);
            const double L = c.spec.length, W = c.spec.width;
            for (const Vertex& p : v) {
                EXPECT_GE(p.x, -1e-9);
                EXPECT_LE(p.x, L + 1e-9);
                EXPECT_GE(p.y, -1e-9);
                EXPECT_LE(p.y, W + 1e-9);
            }
            // No two consecutive points alike, a real area no larger than the part's; walked
            // counter-clockwise, except the point list, which its flip may turn.
            for (std::size_t i = 0; i < v.size(); ++i) {
                const Vertex& a = v[i];
                const Vertex& b = v[(i + 1) % v.size()];
                EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 1e-6) << "point " << i;
            }
            EXPECT_TRUE(IsSimple(v)) << "the outline crosses itself";
            const double area =
                c.expected == OutlineShape::PointList ? std::abs(SignedArea(v)) : SignedArea(v);
            EXPECT_GT(area, 0.25 * L * W);
            EXPECT_LE(area, L * W + 1e-6);
            // Bulges: relief arcs only with "Use Radius for Corners"; the hanger notch's arc always.
            for (const Vertex& p : v) {
                if (!p.bulge) continue;
                // The hanger notch's own arc, with a bulge of -2 × 12 / 85 (about -0.2824), is
                // allowed even without arcs.
                if (c.expected == OutlineShape::HangerNotch && std::abs(p.bulgeValue + 2 * 12.0 / 85) < 1e-4)
                    continue;
                EXPECT_TRUE(arcs) << "a bulge without Use Radius for Corners";
                // Every other bulge is a relief arc of -0.4142, the DXF bulge tan(90° / 4) of a
                // quarter circle, negative for clockwise and written to four decimals.
                EXPECT_DOUBLE_EQ(p.bulgeValue, -0.4142);
            }
        }
    }
}

// A side with a cut-out has no bulge when arcs are off and exactly one when they are on. bulges is
// not reset between the runs, so the second total is the relieved count.
TEST_F(PartMachiningTest, ReliefArcsAppearAtInsideCornersOnlyWithUseRadiusForCorners) {
    PartSpec side{.type = 7};
    side.corners = {100, 60};
    context.switches.setFlag("cbDxfWantArcs", false);
    const auto plain = Polylines(machine(side), QStringLiteral("Box_Parts"));
    ASSERT_EQ(plain.size(), 1u);
    int bulges = 0;
    for (const Vertex& v : plain[0])
        bulges += v.bulge;
    EXPECT_EQ(bulges, 0);
    context.switches.setFlag("cbDxfWantArcs", true);
    const auto relieved = Polylines(machine(side), QStringLiteral("Box_Parts"));
    ASSERT_EQ(relieved.size(), 1u);
    for (const Vertex& v : relieved[0])
        bulges += v.bulge;
    EXPECT_EQ(bulges, 1);
    EXPECT_DOUBLE_EQ(state.cornerRadius, 4) << "half the blind-dado bit of 8 mm";
}

// Drill first puts every hole (CIRCLE) before the single outline; otherwise the outline comes
// first and a hole is last. The side's shelf-pin holes make sure there is a circle.
TEST_F(PartMachiningTest, DrillFirstPutsTheOutlineLastOtherwiseFirst) {
    PartSpec side{.type = 6};
    for (const bool drillFirst : {false, true}) {
        SCOPED_TRACE(drillFirst);
        context.switches.setFlag("cbDxfDrillFirst", drillFirst);
        const QStringList kinds = EntityKinds(machine(side, drillFirst ? "first.dxf" : "last.dxf"));
        ASSERT_GE(kinds.size(), 2);
        ASSERT_FALSE(holes.empty()) << "the side's shelf-pin holes";
        EXPECT_EQ(kinds.count(QStringLiteral("POLYLINE")), 1);
        if (drillFirst) {
            EXPECT_EQ(kinds.last(), "POLYLINE");
            EXPECT_EQ(kinds.first(), "CIRCLE");
        } else {
            EXPECT_EQ(kinds.first(), "POLYLINE");
            EXPECT_EQ(kinds.last(), "CIRCLE");
        }
    }
}

// Width 40 is below both limits (50 and 100), so it takes the extra-narrow modifier, or the narrow
// one when that is empty. Width 60 falls between the limits and 300 is above both. Option bit 1024
// adds "@_" in front after the modifier is applied.
TEST_F(PartMachiningTest, OutlineLayerTakesTheSmallPartModifierThenTheBackFacePrefix) {
    struct Case {
        double width;
        QString extraNarrow, narrow;
        int bits;
        QString layer;
    } cases[] = {
        {40, "_XN", "_N", 0, "Box_Parts_XN"},
        {40, "", "_N", 0, "Box_Parts_N"}, // an empty modifier does not count; the next limit does
        {40, "", "", 0, "Box_Parts"},
        {60, "_XN", "_N", 0, "Box_Parts_N"},
        {300, "_XN", "_N", 0, "Box_Parts"},
        {300, "_XN", "_N", 1024, "@_Box_Parts"},
        {40, "_XN", "_N", 1024, "@_Box_Parts_XN"},
    };
    context.switches.setNumber("EditExtraNarrowWidth", 50);
    context.switches.setNumber("EditNarrowWidth", 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer.toStdString());
        context.switches.setText("EditExtraNarrowModifier", c.extraNarrow);
        context.switches.setText("EditNarrowModifier", c.narrow);
        PartSpec spec{.type = 12, .length = 564, .width = c.width};
        spec.values = {{mv::OptionBits, c.bits}};
        machine(spec);
        EXPECT_EQ(state.outlineLayer, c.layer);
        // The static OutlineLayer must agree with the layer that machining the part produced.
        EXPECT_EQ(PartMachining::OutlineLayer(context.switches, context.layers, 564, c.width, c.bits),
                  c.layer);
    }
}

// An adjustable shelf (type 3) gets only its outline and label, even with every drilling switch
// and rule value turned on: no holes, no circles and no layer but Box_Parts and Labels.
TEST_F(PartMachiningTest, AnAdjustableShelfGetsOnlyItsOutlineAndLabel) {
    // Every switch that adds machining on, and rule values that drill everything.
    context.switches.setFlag("cbDxfHorizontal", true);
    context.switches.setFlag("cbDxfCabNumber", true);
    context.switches.setFlag("cbDxfBlocks", true);
    context.switches.setFlag("cbDxfWantArcs", true);
    rules.setNumber("EditConstructDepth", 12);
    rules.setNumber("EditConstructLength", 30);
    rules.setNumber("EditHingeDepth", 12);
    // Label choice slot 3 is the one for type 3, so the label is placed.
    context.labelChoices[3].position = 7;
    const QStringList lines = machine(PartSpec{.type = 3, .length = 540, .width = 414});
    EXPECT_TRUE(holes.empty());
    const auto outlines = Polylines(lines, QStringLiteral("Box_Parts"));
    EXPECT_EQ(outlines.size(), 1u);
    EXPECT_FALSE(EntityKinds(lines).contains(QStringLiteral("CIRCLE")));
    EXPECT_TRUE(dxf_test::Values(lines, 8).contains(QStringLiteral("Labels")));
    const QStringList layers = dxf_test::Values(lines, 8);
    for (const QString& layer : layers)
        EXPECT_TRUE(layer == "Box_Parts" || layer == "Labels") << layer.toStdString();
}

// The block name is rule set name + kind + depth + "_D" + diameter, so kind 4 at depth 8 and
// diameter 5 in "Kitchen" gives KitchenShelfHoles8_D5. Changing any one of the three gives another
// name, and with blocks off there is none.
TEST_F(PartMachiningTest, HoleBlocksAreNamedByDiameterAndDepth) {
    context.switches.setFlag("cbDxfBlocks", true);
    PartMachining machining(dxf, context);
    part = MakePart(PartSpec{});
    // Machined first so the machining knows the rule set name it uses as a prefix.
    machining.MachinePart(part, 720, 560, rules, QStringLiteral("Kitchen"));
    const QString a = machining.HoleBlockName(false, 4, 8, 5);
    EXPECT_EQ(a, "KitchenShelfHoles8_D5");
    EXPECT_NE(a, machining.HoleBlockName(false, 4, 8, 8)) << "another diameter";
    EXPECT_NE(a, machining.HoleBlockName(false, 4, 12, 5)) << "another depth";
    EXPECT_NE(a, machining.HoleBlockName(false, 8, 8, 5)) << "another kind";
    context.switches.setFlag("cbDxfBlocks", false);
    EXPECT_TRUE(machining.HoleBlockName(false, 4, 8, 5).isEmpty());
}

// Shelf pins, construction and dowel holes each need their own block. Every placed hole is written
// as one INSERT of its block.
TEST_F(PartMachiningTest, TwoHoleSizesOfOneKindInOneFileGetTwoBlocks) {
    context.switches.setFlag("cbDxfBlocks", true);
    rules.setNumber("EditConstructDepth", 12);
    rules.setNumber("EditConstructDepth_2", 12);
    const QStringList lines = machine(PartSpec{.type = 6});
    // Shelf pins (5 mm, 8 deep), construction (5 mm, 12 deep) and dowels (8 mm, 12 deep): three blocks.
    QStringList blocks;
    const std::vector<dxf_test::Group> groups = dxf_test::Groups(lines);
    // Collects the name (group 2) from the header of each BLOCK entity.
    for (std::size_t i = 0; i + 2 < groups.size(); ++i)
        if (groups[i].code == 0 && groups[i].value == "BLOCK")
            for (std::size_t j = i + 1; j < groups.size() && groups[j].code != 0; ++j)
                if (groups[j].code == 2) blocks.append(groups[j].value);
    blocks.sort();
    EXPECT_EQ(blocks, (QStringList{"defaultConstructionHoles12_D5", "defaultDowelHoles12_D8",
                                   "defaultShelfHoles8_D5"}));
    EXPECT_EQ(dxf_test::Values(lines, 0).count("INSERT"), int(holes.size()));
}

TEST_F(PartMachiningTest, ShelfRowsFillTheSideBetweenStartAndEndInEveryColumn) {
    // 720 long side, start and end 128, 32 mm apart: rows from 592 down; columns 37 from the front and
    // 42 from the back.
    machine(PartSpec{.type = 6, .base = true});
    // Every shelf-pin hole is on slot 4; the y values are 37 and 560 - 42 = 518.
    ASSERT_FALSE(holes.empty());
    std::set<double> xs, ys;
    for (const PlacedHole& h : holes) {
        EXPECT_EQ(h.slot, 4);
        xs.insert(h.x);
        ys.insert(h.y);
    }
    EXPECT_EQ(ys, (std::set<double>{37, 518}));
    EXPECT_EQ(*xs.rbegin(), 720 - 128);
    // Rows step down by 32 from 592, so the lowest is 592 - 32 × (rows - 1).
    EXPECT_EQ(*xs.begin(), 720 - 128 - 32 * double(xs.size() - 1));
    EXPECT_GE(*xs.begin(), 100.0);
    // The right side is mirrored: its rows count from the other end.
    machine(PartSpec{.type = 7, .base = true}, QStringLiteral("right.dxf"));
    std::set<double> rightXs;
    for (const PlacedHole& h : holes)
        rightXs.insert(h.x);
    // On the right side the first row is 128 from x = 0.
    EXPECT_EQ(*rightXs.begin(), 128);
}

// Entries are 37 → 37, -42 → 560 - 42 = 518, 0 → skipped, -37 → 523, 37 again → once, 900 → past
// the 560 width and dropped.
TEST_F(PartMachiningTest, ASpacingListWithNegativeEntriesMeasuresThemFromTheBackEdge) {
    rules.setList("EditBaseShelfList", QStringLiteral("37,-42,0,-37,37,900"));
    machine(PartSpec{.type = 6, .base = true, .width = 560});
    std::set<double> ys;
    for (const PlacedHole& h : holes)
        ys.insert(h.y);
    // 0 skipped, 900 outside the part dropped, duplicates once, sorted.
    EXPECT_EQ(ys, (std::set<double>{37, 518, 523}));
}

// With cbClusterShelf on, the shelf at 350 gets a cluster of three holes 32 apart: 318, 350 and
// 382.
TEST_F(PartMachiningTest, ClustersSitAroundTheShelfEntriesWhenShelvesControlSupports) {
    rules.setFlag("cbClusterShelf", true);
    PartSpec side{.type = 6, .base = true};
    part = MakePart(side);
    // The details are copied into a new object before editing, so the part points at its own
    // edited copy.
    auto details = std::make_shared<TPartDetails>(*part.details);
    details->Shelves[0] = 350; // one shelf at 350, kind 1
    details->Shelves[1] = 1;
    details->Clusters[0] = 3; // clusters of three
    part.details = details;
    part.version = 1;
    dxf.BeginFile(path("clusters.dxf"), 0, {}, 3, false, false, false, 6, 720, 560);
    PartMachining machining(dxf, context);
    machining.MachinePart(part, 720, 560, rules, QStringLiteral("default"));
    end();
    std::set<double> xs;
    for (const PlacedHole& h : machining.holes())
        xs.insert(h.x);
    EXPECT_EQ(xs, (std::set<double>{318, 350, 382}));
}

// Door holes on slot 16 are cups and all others are counted as fasteners. Cups sit 23 from the
// edge with a 35 diameter, at 48 and 668 on a 716 door; a 1200 door gets three cups.
TEST_F(PartMachiningTest, CupHingesAndTheirFastenersSitOnTheDoorsHingeEdge) {
    rules.setNumber("EditHingeCupDepth", 13);
    const QStringList lines = machine(PartSpec{.type = 33, .base = true, .length = 716, .width = 396});
    std::vector<PlacedHole> cups, fasteners;
    for (const PlacedHole& h : holes)
        (h.slot == 16 ? cups : fasteners).push_back(h);
    // A 716 door has two hinges, 48 from either end by the base values; each with two fasteners.
    ASSERT_EQ(cups.size(), 2u);
    EXPECT_EQ(fasteners.size(), 4u);
    std::set<double> cupXs;
    for (const PlacedHole& h : cups) {
        cupXs.insert(h.x);
        EXPECT_DOUBLE_EQ(h.y, 23);
        EXPECT_DOUBLE_EQ(h.diameter, 35);
    }
    EXPECT_EQ(cupXs, (std::set<double>{48, 716 - 48}));
    EXPECT_EQ(dxf_test::Values(lines, 8).count("Cups"), 2);
    // A door reaching the third-hinge length gets a hinge in the middle.
    machine(PartSpec{.type = 34, .base = false, .length = 1200, .width = 396}, QStringLiteral("tall.dxf"));
    int tallCups = 0;
    for (const PlacedHole& h : holes)
        tallCups += h.slot == 16;
    EXPECT_EQ(tallCups, 3);
}

// Hinge plates go on slot 5, 37 from the front. Code 1 drills both sides, code 6 only the left
// side (type 6), code 7 only the right side (type 7), and a cabinet kind 4 side none. Each case is
// run with and without a drawer depth in Doors[3], and the plate positions must be the same.
TEST_F(PartMachiningTest, HingePlatesGoIntoTheSideThatADoorCodeNames) {
    rules.setNumber("EditHingeDepth", 12);
    rules.setNumber("EditHingeDiameter", 5);
    struct Case {
        int type, cabType, code;
        bool drilled;
    } cases[] = {
        {6, 1, 1, true}, {7, 1, 1, true},  {6, 1, 6, true},  {7, 1, 6, false},
        {7, 1, 7, true}, {6, 1, 7, false}, {6, 4, 1, false}, {7, 4, 6, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " kind " << c.cabType << " code " << c.code);
        // Item 3 of a Doors row is the drawer box depth: it never moves a door's hinges.
        std::multiset<double> xsBy[2];
        for (const int withDepth : {0, 1}) {
            part = MakePart(PartSpec{.type = c.type, .cabType = c.cabType});
            auto details = std::make_shared<TPartDetails>(*part.details);
            details->Doors[0] = 20;  // door from 20 mm
            details->Doors[1] = 680; // 680 long
            details->Doors[2] = c.code;
            details->Doors[3] = withDepth ? 450 : 0;
            part.details = details;
            part.version = 1;
            dxf.BeginFile(path(QStringLiteral("plates%1.dxf").arg(n++)), 0, {}, 3, false, false, false,
                          c.type, 720, 560);
            PartMachining machining(dxf, context);
            machining.MachinePart(part, 720, 560, rules, QStringLiteral("default"));
            end();
            int plates = 0;
            for (const PlacedHole& h : machining.holes())
                if (h.slot == 5) {
                    ++plates;
                    EXPECT_DOUBLE_EQ(h.y, 37);
                    xsBy[withDepth].insert(h.x);
                }
            EXPECT_EQ(plates, c.drilled ? 4 : 0) << "two hinges, two holes each";
        }
        EXPECT_EQ(xsBy[0], xsBy[1]);
    }
}

// A stretcher gets no holes from a construction length alone. Horizontal drilling adds four end
// bores at x 0 or 564, each on a non-zero face.
TEST_F(PartMachiningTest, EdgeBoresGoIntoBothEndsOnlyWithHorizontalDrilling) {
    rules.setNumber("EditConstructLength", 30);
    machine(PartSpec{.type = 12, .length = 564, .width = 100});
    EXPECT_TRUE(holes.empty());
    context.switches.setFlag("cbDxfHorizontal", true);
    const QStringList lines =
        machine(PartSpec{.type = 12, .length = 564, .width = 100}, QStringLiteral("h.dxf"));
    // 32 from the front and 32 from the back, each into both ends.
    ASSERT_EQ(holes.size(), 4u);
    // Four side views of bores: each polyline names its layer, and so does each of its four vertices.
    EXPECT_EQ(dxf_test::Values(lines, 8).count("Horizontal"), 4 * 5);
    for (const PlacedHole& h : holes) {
        EXPECT_NE(h.face, 0);
        EXPECT_TRUE(h.x == 0 || h.x == 564);
    }
}

// Each group reads code, count, distance from the back and then count positions, with empty slots
// ignored. The edge is the letter before "_" in the code: "R_Shelf" gives 'R', and "Rod" gives
// none. An empty string gives no groups.
TEST(ClosetGroups, ReadCodeCountDistanceAndPositionsGroupByGroup) {
    // As the import stores them: each group's lengths padded to five.
    const std::vector<ClosetGroup> groups =
        ClosetGroups(QStringLiteral("Rod,2,300,900,1500,,,R_Shelf,1,250,1200,,,"));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(groups[0].edge.isNull()) << "\"Rod\" names no edge";
    EXPECT_DOUBLE_EQ(groups[0].fromBack, 300);
    EXPECT_EQ(groups[0].positions, (std::vector<double>{900, 1500}));
    EXPECT_EQ(groups[1].edge, u'R');
    EXPECT_DOUBLE_EQ(groups[1].fromBack, 250);
    EXPECT_EQ(groups[1].positions, (std::vector<double>{1200}));
    EXPECT_TRUE(ClosetGroups(QString()).empty());
}

// Rod holes (slot 36) sit 560 - 300 = 260 from the front, at 5 below and 27 above each position
// measured from the bottom. The right side counts x from the 2100 end. Each position gives two
// holes, so two positions give 4.
TEST_F(PartMachiningTest, ClosetRodHolesSitBesideEachPositionUnlessTheEdgeCodeSparesTheSide) {
    struct Case {
        int type;
        const char* closets;
        int holes;
    } cases[] = {
        {6, "Rod,2,300,900,1500,,", 4},
        {7, "Rod,2,300,900,1500,,", 4},
        {6, "R_Rod,1,300,900,,,", 0}, // hangs from the right: not on a left side
        {7, "L_Rod,1,300,900,,,", 0}, // hangs from the left: not on a right side
        {6, "L_Rod,1,300,900,,,", 2},
        {35, "F_Rod,1,300,900,,,", 0}, // front and back rods miss a tall partition
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.closets);
        part = MakePart(PartSpec{.type = c.type, .length = 2100, .width = 560});
        auto details = std::make_shared<TPartDetails>(*part.details);
        details->Closets = QString::fromLatin1(c.closets);
        part.details = details;
        // Type and expected count together make a different file name for each case.
        dxf.BeginFile(path(QStringLiteral("closet%1%2.dxf").arg(c.type).arg(c.holes)), 0, {}, 3, false, false,
                      false, c.type, 2100, 560);
        PartMachining machining(dxf, context);
        machining.MachinePart(part, 2100, 560, rules, QStringLiteral("default"));
        end();
        std::vector<PlacedHole> closet;
        for (const PlacedHole& h : machining.holes())
            if (h.slot == 36) closet.push_back(h);
        ASSERT_EQ(int(closet.size()), c.holes);
        const bool mirrored = c.type == 7;
        for (const PlacedHole& h : closet) {
            EXPECT_DOUBLE_EQ(h.y, 560 - 300);
            const double fromBottom = mirrored ? 2100 - h.x : h.x;
            EXPECT_TRUE(fromBottom == 900 - 5 || fromBottom == 900 + 27 || fromBottom == 1500 - 5 ||
                        fromBottom == 1500 + 27)
                << fromBottom;
        }
    }
}

// Rules are matched after trimming and without regard to case, including Ä and ä. The first
// spelling added wins, a blank rule picks "default" as known, and an unknown rule falls back to
// "default" with known false.
TEST(RuleSetCatalog, APartsRuleFindsItsSetTrimmedAndWithoutRegardToCase) {
    RuleSetCatalog catalog;
    catalog.add({QStringLiteral("default"), RuleSet()});
    catalog.add({QStringLiteral("Kitchen"), RuleSet()});
    catalog.add({QStringLiteral("KITCHEN"), RuleSet()}); // a second spelling: the first one counts
    catalog.add({QStringLiteral("Shop Ä"), RuleSet()});
    struct Case {
        const char* rule;
        const char* name;
        bool known;
    } cases[] = {
        {"Kitchen", "Kitchen", true}, {"  kitchen\t", "Kitchen", true}, {"KiTcHeN", "Kitchen", true},
        {"shop ä", "Shop Ä", true},   {"Default", "default", true},     {"", "default", true},
        {"   ", "default", true},     {"Bathroom", "default", false},   {"Kitchen2", "default", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const RuleSetChoice choice = catalog.choose(QString::fromUtf8(c.rule));
        EXPECT_EQ(choice.name, QString::fromUtf8(c.name));
        EXPECT_EQ(choice.known, c.known);
        ASSERT_NE(choice.set, nullptr);
        // The returned set's name matches the chosen name: the rule's own set when known,
        // otherwise "default".
        EXPECT_EQ(choice.set->name, c.known && QString::fromUtf8(c.name) != "default" ? c.name : "default");
    }
    // With nothing stored, even "default" finds no set.
    EXPECT_EQ(RuleSetCatalog().choose(QStringLiteral("default")).set, nullptr) << "nothing stored";
}

// The table has one row per part type, with row i for type i. Adjustable shelves (3) have no
// routines, while types 20 and 33 have some.
TEST(MachiningDispatch, EveryPartTypeHasARowInOrder) {
    const auto table = MachiningDispatch();
    ASSERT_EQ(table.size(), std::size_t(PartTypeCount));
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table[i].partType, int(i));
    EXPECT_TRUE(table[3].routines.empty()) << "adjustable shelves: outline only";
    EXPECT_FALSE(table[20].routines.empty());
    EXPECT_FALSE(table[33].routines.empty());
}

} // namespace
