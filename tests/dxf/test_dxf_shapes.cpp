// The writer's shapes: the order single cuts are written in, slots, combs, edge bores, point lists and
// relieved outlines, and turned parts (swapAxes) written exchanged with their winding kept.
#include "dxf/dxf_writer.h"
#include "dxf_test_support.h"

#include <algorithm>
#include <set>

using namespace dxf_test;

namespace {

// One polyline vertex as read back from a file. bulge stays 0 when no 42 group follows, so a
// straight vertex compares equal to {x, y}.
struct V {
    double x = 0;
    double y = 0;
    double bulge = 0;
    bool operator==(const V&) const = default;
};

// Lets gtest print vertices in failure messages. The bulge is printed only when it is nonzero.
std::ostream& operator<<(std::ostream& out, const V& v) {
    return out << "(" << v.x << ", " << v.y << (v.bulge != 0 ? ", b " + std::to_string(v.bulge) : "") << ")";
}

// The vertices of the n-th POLYLINE of ENTITIES.
std::vector<V> Vertices(const QStringList& lines, int n = 0) {
    const std::vector<Group> groups = Groups(lines);
    std::vector<V> out;
    int seen = -1;
    bool inside = false;
    bool inEntities = false;
    for (const Group& g : groups) {
        // Entities before the ENTITIES section, such as block contents in BLOCKS, are skipped, so
        // n counts only drawn entities.
        if (g.code == 2 && g.value == QLatin1String("ENTITIES")) inEntities = true;
        if (!inEntities) continue;
        // Each POLYLINE increases seen. inside is true only for the n-th one, and its SEQEND ends
        // the scan.
        if (g.code == 0 && g.value == QLatin1String("POLYLINE")) inside = ++seen == n;
        if (!inside) continue;
        if (g.code == 0 && g.value == QLatin1String("SEQEND")) break;
        if (g.code == 0 && g.value == QLatin1String("VERTEX")) out.push_back({});
        // The 10 and 20 groups of the POLYLINE envelope come before its first VERTEX, and this
        // skips them.
        if (out.empty()) continue;
        if (g.code == 10) out.back().x = g.value.toDouble();
        if (g.code == 20) out.back().y = g.value.toDouble();
        if (g.code == 42) out.back().bulge = g.value.toDouble();
    }
    return out;
}

// Shoelace formula, positive for counter-clockwise winding with y up. For example, (0,0), (1,0),
// (1,1), (0,1) gives 1.
double SignedArea(const std::vector<V>& v) {
    double area = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const V& a = v[i];
        const V& b = v[(i + 1) % v.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Swaps each point's x and y and adds an offset. A set makes the comparison with Points ignore
// order and duplicates.
std::set<std::pair<double, double>> Exchanged(const std::vector<V>& v, double dx = 0, double dy = 0) {
    std::set<std::pair<double, double>> points;
    for (const V& p : v)
        points.insert({p.y + dx, p.x + dy});
    return points;
}

std::set<std::pair<double, double>> Points(const std::vector<V>& v) {
    std::set<std::pair<double, double>> points;
    for (const V& p : v)
        points.insert({p.x, p.y});
    return points;
}

using DxfShapes = DxfFileTest;

// Tries all four pairs of startAtEnd and reverse. The anchor (10, 20) must come first exactly when
// the two flags are equal.
TEST_F(DxfShapes, SingleCutsStartAtTheAnchorWhenStartAtEndEqualsReverse) {
    struct Case {
        bool startAtEnd;
        bool reverse;
        bool anchorFirst;
    };
    const Case cases[] = {
        {false, false, true}, {true, true, true}, {true, false, false}, {false, true, false}};
    beginSheet();
    int n = 0;
    for (const Case& c : cases) {
        dxf.reverse = c.reverse;
        // The first call writes a cut 40 long along x, (10,20) to (50,20). The second writes a cut
        // 30 long along y, (10,20) to (10,50).
        dxf.WriteSegment(QStringLiteral("Cut"), preview_colour::Blue, c.startAtEnd, false, 40, 0, 10, 20, -3);
        dxf.WriteSegment(QStringLiteral("Cut"), preview_colour::Blue, c.startAtEnd, true, 0, 30, 10, 20, -3);
        const std::vector<V> alongX = {{10, 20}, {50, 20}};
        const std::vector<V> alongY = {{10, 20}, {10, 50}};
        const auto ordered = [&](std::vector<V> v) {
            if (!c.anchorFirst) std::reverse(v.begin(), v.end());
            return v;
        };
        // n moves through all eight polylines in the order they were written.
        EXPECT_EQ(Vertices(dxf.lines(), n++), ordered(alongX)) << c.startAtEnd << c.reverse;
        EXPECT_EQ(Vertices(dxf.lines(), n++), ordered(alongY)) << c.startAtEnd << c.reverse;
    }
    // A single cut is open: no 70, its z as the envelope's and the vertices' 30, no thickness.
    end();
    // Entity with no index returns the first POLYLINE, the first single cut.
    const std::vector<Group> polyline = Entity(dxf.lines(), QStringLiteral("POLYLINE"));
    EXPECT_FALSE(HasCode(polyline, 70));
    EXPECT_FALSE(HasCode(polyline, 39));
    EXPECT_EQ(ValueOf(polyline, 10), QLatin1String("10"));
    EXPECT_EQ(ValueOf(polyline, 30), QLatin1String("-3"));
    EXPECT_EQ(ValueOf(Entity(dxf.lines(), QStringLiteral("VERTEX")), 30), QLatin1String("-3"));
}

// With reverse on, a line is flipped only when its own flag asks for it. The first line stays
// start to end and the second is written end first.
TEST_F(DxfShapes, LinesAndCornersFollowTheirOrderRules) {
    beginSheet();
    dxf.reverse = true;
    dxf.WriteLine({0, 0}, {100, 50}, QStringLiteral("L"), false, preview_colour::Blue);
    dxf.WriteLine({0, 0}, {100, 50}, QStringLiteral("L"), true, preview_colour::Blue);
    EXPECT_EQ(Vertices(dxf.lines(), 0), (std::vector<V>{{0, 0}, {100, 50}}));
    EXPECT_EQ(Vertices(dxf.lines(), 1), (std::vector<V>{{100, 50}, {0, 0}}));

    dxf.reverse = false;
    // A 30 by 40 corner at (10,10). The first number -1 writes the whole L of three vertices, and
    // the true flag starts it at the x end. Passing 30 writes only the leg along y, and passing 40
    // only the leg along x.
    dxf.WriteCorner(QStringLiteral("C"), preview_colour::Blue, false, -1, 30, 40, 10, 10);
    dxf.WriteCorner(QStringLiteral("C"), preview_colour::Blue, true, -1, 30, 40, 10, 10);
    dxf.WriteCorner(QStringLiteral("C"), preview_colour::Blue, false, 30, 30, 40, 10, 10);
    dxf.WriteCorner(QStringLiteral("C"), preview_colour::Blue, false, 40, 30, 40, 10, 10);
    end();
    // Polylines 0 and 1 are the two lines, so the corners start at index 2.
    EXPECT_EQ(Vertices(dxf.lines(), 2), (std::vector<V>{{10, 10}, {40, 10}, {10, 50}}));
    EXPECT_EQ(Vertices(dxf.lines(), 3), (std::vector<V>{{40, 10}, {10, 50}, {10, 10}}));
    EXPECT_EQ(Vertices(dxf.lines(), 4), (std::vector<V>{{10, 10}, {10, 50}}));
    EXPECT_EQ(Vertices(dxf.lines(), 5), (std::vector<V>{{10, 10}, {40, 10}}));
}

TEST_F(DxfShapes, SlotsHaveQuarterCircleEnds) {
    beginSheet();
    // C along x over 100 x 20 with width 8: each end two quarter circles of radius 4.
    dxf.WriteSlotC(QStringLiteral("S"), preview_colour::Blue, false, 8, -6, 0, 0, 100, 20);
    // A slot of width 0 is the rectangle's two long sides.
    dxf.WriteSlotD(QStringLiteral("S"), preview_colour::Blue, false, 0, -6, 0, 0, 100, 20);
    end();
    // In DXF the bulge is the tangent of a quarter of the arc angle. kQuarterBulge is the bulge of
    // a 90 degree arc.
    const double q = kQuarterBulge;
    // Width 8 gives radius 4. Each bulged vertex starts a quarter arc, so the slot reaches y -4
    // and 24, 4 past the 20 deep rectangle on each side.
    EXPECT_EQ(Vertices(dxf.lines(), 0),
              (std::vector<V>{
                  {0, 0, q}, {4, -4}, {96, -4, q}, {100, 0}, {100, 20, q}, {96, 24}, {4, 24, q}, {0, 20}}));
    EXPECT_EQ(Vertices(dxf.lines(), 1), (std::vector<V>{{100, 0}, {100, 20}, {0, 20}, {0, 0}}));
    // Closed, with the thickness on the envelope at the anchor.
    const std::vector<Group> slot = Entity(dxf.lines(), QStringLiteral("POLYLINE"));
    // Group 70 set to 1 marks the polyline closed.
    EXPECT_EQ(ValueOf(slot, 70), QLatin1String("1"));
    EXPECT_EQ(ValueOf(slot, 10), QLatin1String("0"));
}

TEST_F(DxfShapes, SlotsWiderThanTheirRoomAreNarrowed) {
    beginSheet();
    // A: 30 wide in a room 20 deep becomes 20 wide, a stadium over the 100 it was given.
    dxf.WriteSlotA(QStringLiteral("S"), preview_colour::Blue, true, false, 30, -6, 0, 0, 100, 20);
    // B: 150 wide on a run 100 across becomes 100 wide; the run is shortened by it.
    dxf.WriteSlotB(QStringLiteral("S"), preview_colour::Blue, true, false, 150, -6, 0, 0, 100, 300);
    end();
    const double q = kQuarterBulge;
    // Narrowed to width 20, the radius is 10. Each end is two quarter arcs meeting at x 0 and x
    // 100, with straight runs from x 10 to x 90.
    EXPECT_EQ(Vertices(dxf.lines(), 0),
              (std::vector<V>{{90, 0, q}, {100, 10, q}, {90, 20}, {10, 20, q}, {0, 10, q}, {10, 0}}));
    // Width 100 gives radius 50. The ends bulge out to x -50 and x 150, and the straight sides run
    // from y 100 to y 200 within the shortened run.
    EXPECT_EQ(Vertices(dxf.lines(), 1), (std::vector<V>{{100, 50, q},
                                                        {150, 100},
                                                        {150, 200, q},
                                                        {100, 250},
                                                        {0, 250, q},
                                                        {-50, 200},
                                                        {-50, 100, q},
                                                        {0, 50}}));
    // B puts its envelope point 10 further along x.
    const std::vector<Group> b = Entity(dxf.lines(), QStringLiteral("POLYLINE"), 1);
    EXPECT_EQ(ValueOf(b, 10), QLatin1String("10"));
    EXPECT_EQ(ValueOf(b, 20), QLatin1String("50"));
}

TEST_F(DxfShapes, CombsSpreadTheirNotchesOverTheRun) {
    beginSheet();
    // Two notches 18 wide over 300 split the run into 2 + 1 gaps, a pitch of 100. The notches are
    // centred at 100 and 200, so they span 91 to 109 and 191 to 209, and each is 60 deep.
    dxf.WriteComb(QStringLiteral("Comb"), preview_colour::Green, false, 18, 20, 2, 0, 0, 0, 300, 100);
    dxf.WriteComb(QStringLiteral("Comb"), preview_colour::Green, true, 18, 20, 2, 0, 0, 0, 100, 300);
    dxf.WriteComb(QStringLiteral("Comb"), preview_colour::Green, false, 18, 20, 1, 100, 0, 0, 300, 100);
    end();
    const std::vector<V> alongX = Vertices(dxf.lines(), 0);
    EXPECT_EQ(alongX, (std::vector<V>{{0, 0},
                                      {91, 0},
                                      {91, 60},
                                      {109, 60},
                                      {109, 0},
                                      {191, 0},
                                      {191, 60},
                                      {209, 60},
                                      {209, 0},
                                      {300, 0},
                                      {300, 100},
                                      {0, 100}}));
    // Along y the notches run over the strip's length (300 along y), as deep as along x.
    EXPECT_EQ(Vertices(dxf.lines(), 1), (std::vector<V>{{0, 0},
                                                        {100, 0},
                                                        {100, 91},
                                                        {40, 91},
                                                        {40, 109},
                                                        {100, 109},
                                                        {100, 191},
                                                        {40, 191},
                                                        {40, 209},
                                                        {100, 209},
                                                        {100, 300},
                                                        {0, 300}}));
    // The spread widens the pitch and starts half of it before the strip: one notch at (300 + 100) / 2 - 50.
    EXPECT_EQ(Vertices(dxf.lines(), 2)[1], (V{141, 0}));
    // No envelope point and no follow flag: the vertices come right after 70.
    const std::vector<Group> comb = Entity(dxf.lines(), QStringLiteral("POLYLINE"));
    EXPECT_FALSE(HasCode(comb, 10));
    EXPECT_FALSE(HasCode(comb, 66));
    EXPECT_EQ(ValueOf(comb, 70), QLatin1String("1"));
}

TEST_F(DxfShapes, EdgeBoresAreTheSideViewOfTheHole) {
    beginSheet();
    // The first bore is 8 wide around x 100 and runs 30 along +y. The second, with the other
    // flags, is 8 wide around y 100 and runs 30 toward -x.
    dxf.WriteEdgeBore(true, QStringLiteral("H"), QStringLiteral("Bore"), preview_colour::Maroon, 8, 30, 100,
                      0, false);
    dxf.WriteEdgeBore(false, QStringLiteral("H"), {}, preview_colour::Maroon, 8, 30, 0, 100, true);
    end();
    EXPECT_EQ(Vertices(dxf.lines(), 0), (std::vector<V>{{104, 0}, {104, 30}, {96, 30}, {96, 0}}));
    EXPECT_EQ(Vertices(dxf.lines(), 1), (std::vector<V>{{0, 96}, {-30, 96}, {-30, 104}, {0, 104}}));
    const std::vector<Group> named = Entity(dxf.lines(), QStringLiteral("POLYLINE"));
    // A named bore carries its name in group 2 and the follow flag 66, with no closed flag and no
    // envelope point. The unnamed bore has no group 2.
    EXPECT_EQ(ValueOf(named, 2), QLatin1String("Bore"));
    EXPECT_FALSE(HasCode(named, 10));
    EXPECT_FALSE(HasCode(named, 70));
    EXPECT_EQ(ValueOf(named, 66), QLatin1String("1"));
    EXPECT_FALSE(HasCode(Entity(dxf.lines(), QStringLiteral("POLYLINE"), 1), 2));
}

TEST_F(DxfShapes, PointListsMirrorAcrossTheExtent) {
    const std::vector<DxfPoint> points = {{0, 0}, {200, 0}, {150, 80}, {0, 80}};
    beginSheet();
    dxf.WritePointList(points, QStringLiteral("P"), false, false, -18, 200, 0, 0);
    // Mirrored across the extent of 200, x becomes 200 - x. For example, (150, 80) becomes (50,
    // 80).
    dxf.WritePointList(points, QStringLiteral("P"), true, false, -18, 200, 0, 0);
    dxf.WritePointList(points, QStringLiteral("P"), true, true, -18, 200, 0, 0);
    end();
    EXPECT_EQ(Vertices(dxf.lines(), 0), (std::vector<V>{{0, 0}, {200, 0}, {150, 80}, {0, 80}}));
    EXPECT_EQ(Vertices(dxf.lines(), 1), (std::vector<V>{{200, 0}, {0, 0}, {50, 80}, {200, 80}}));
    // With both flags set, the second flag cancels the mirror and the vertices match the first
    // list.
    EXPECT_EQ(Vertices(dxf.lines(), 2), Vertices(dxf.lines(), 0));
}

TEST_F(DxfShapes, RelievedCornersFollowTheCornerType) {
    struct Case {
        int type;
        std::vector<DxfPoint> points;
    };
    // With radius 3, a relief corner at (50,50) becomes two points, each 3 from the corner along
    // an edge. The type picks which two edges.
    const Case cases[] = {
        {1, {{47, 50}, {50, 47}}},
        {2, {{50, 47}, {53, 50}}},
        {3, {{50, 53}, {47, 50}}},
        {4, {{53, 50}, {50, 53}}},
    };
    for (const Case& c : cases) {
        OutlinePath path;
        path.cornerRadius = 3;
        path.AddReliefCorner(50, 50, c.type);
        EXPECT_EQ(path.points, c.points) << c.type;
        // The first point starts an arc and the second point is straight.
        EXPECT_EQ(path.arcs, (std::vector<bool>{true, false})) << c.type;
    }
    OutlinePath sharp;
    // With cornerRadius left at its default, the corner stays one sharp point with no arc.
    sharp.AddReliefCorner(50, 50, 2);
    EXPECT_EQ(sharp.points, (std::vector<DxfPoint>{{50, 50}}));
    EXPECT_EQ(sharp.arcs, (std::vector<bool>{false}));

    // A clipped corner of 10 is cut back by sqrt(50) along both edges.
    OutlinePath clipped;
    // A cut of 10 across the corner of perpendicular edges leaves legs of 10 / sqrt(2) = sqrt(50),
    // about 7.07, on each edge.
    clipped.AddClippedCorner(100, 0, {0, 0}, {100, 60}, 10);
    ASSERT_EQ(clipped.points.size(), 2u);
    EXPECT_NEAR(clipped.points[0].x, 100 - std::sqrt(50.0), 1e-12);
    EXPECT_EQ(clipped.points[0].y, 0);
    EXPECT_EQ(clipped.points[1].x, 100);
    EXPECT_NEAR(clipped.points[1].y, std::sqrt(50.0), 1e-12);

    // Notches that are not positive or larger than the part count as none.
    EXPECT_EQ(UsableNotch(20, 100), 20);
    EXPECT_EQ(UsableNotch(120, 100), 0);
    EXPECT_EQ(UsableNotch(-5, 100), 0);
    // A part size of 0 sets no upper limit, so 120 is kept.
    EXPECT_EQ(UsableNotch(120, 0), 120);

    // Written as one closed polyline, arcs clockwise.
    OutlinePath outline;
    outline.cornerRadius = 3;
    outline.Add(0, 0);
    outline.Add(100, 0);
    outline.AddReliefCorner(100, 50, 4);
    outline.Add(0, 50);
    beginSheet();
    dxf.WriteOutlinePath(outline, QStringLiteral("Box Parts"), preview_colour::Green, -18);
    end();
    // The type 4 relief at (100,50) goes out to (103,50) and then arcs to (100,53). The negative
    // bulge makes the arc clockwise.
    EXPECT_EQ(Vertices(dxf.lines()),
              (std::vector<V>{{0, 0}, {100, 0}, {103, 50, -kQuarterBulge}, {100, 53}, {0, 50}}));
}

// A turned part's shapes lie exchanged on the sheet and keep their winding, their arcs turning as before.
TEST_F(DxfShapes, TurnedPartsKeepTheirShapesAndWinding) {
    // Straight edges and relief corners of two types, so arcs of both kinds must survive the turn.
    OutlinePath outline;
    outline.cornerRadius = 5;
    outline.Add(0, 0);
    outline.Add(300, 0);
    outline.AddReliefCorner(300, 100, 4);
    outline.Add(100, 100);
    outline.AddReliefCorner(100, 150, 2);
    outline.Add(0, 150);

    // The first four shapes are closed and are compared in the loop. The single cut, polyline 4,
    // is checked after it.
    const auto writeAll = [&] {
        dxf.WriteRectangle(QStringLiteral("R"), preview_colour::Green, -18, 10, 20, 300, 100);
        dxf.WriteSlotA(QStringLiteral("S"), preview_colour::Blue, true, false, 8, -6, 50, 30, 60, 20);
        dxf.WriteComb(QStringLiteral("C"), preview_colour::Green, false, 18, 20, 2, 0, 0, 0, 300, 100);
        dxf.WriteOutlinePath(outline, QStringLiteral("O"), preview_colour::Green, -18);
        dxf.WriteSegment(QStringLiteral("Cut"), preview_colour::Blue, false, false, 40, 0, 10, 20);
    };
    beginSheet(QStringLiteral("flat.dxf"));
    // Both files use the same origin, so only swapAxes differs between them.
    dxf.SetOrigin(0, 1000, 500);
    writeAll();
    end();
    const QStringList flat = dxf.lines();

    dxf.swapAxes = true;
    beginSheet(QStringLiteral("turned.dxf"));
    dxf.SetOrigin(0, 1000, 500);
    writeAll();
    end();
    for (int n = 0; n < 4; ++n) {
        std::vector<V> a = Vertices(flat, n);
        std::vector<V> b = Vertices(dxf.lines(), n);
        // The origin is taken off so the exchange of x and y happens about the origin point.
        for (V& v : a) {
            v.x -= 1000;
            v.y -= 500;
        }
        for (V& v : b) {
            v.x -= 1000;
            v.y -= 500;
        }
        ASSERT_EQ(a.size(), b.size()) << n;
        EXPECT_EQ(Points(b), Exchanged(a)) << n;
        // Exchanging x and y mirrors a shape, which alone would reverse its winding. Equal signs
        // show that the writer reordered the vertices to keep the winding.
        EXPECT_EQ(SignedArea(a) > 0, SignedArea(b) > 0) << n;
        // The turned shape still starts at the exchanged first vertex. The bulge is left out of
        // this comparison.
        EXPECT_EQ(b.front(), (V{a.front().y, a.front().x, b.front().bulge})) << n;
        // As many arcs as before, turning the same way.
        const auto arcs = [](const std::vector<V>& v, double sign) {
            return std::count_if(v.begin(), v.end(), [&](const V& p) { return p.bulge * sign > 0; });
        };
        // Equal counts of positive and of negative bulges show that each arc still turns the same
        // way after the reorder.
        EXPECT_EQ(arcs(a, 1), arcs(b, 1)) << n;
        EXPECT_EQ(arcs(a, -1), arcs(b, -1)) << n;
    }
    // The exchanged rectangle as a rectangle of the turned extents: 100 along x, 300 along y.
    EXPECT_EQ(Vertices(dxf.lines(), 0), (std::vector<V>{{1020, 510}, {1120, 510}, {1120, 810}, {1020, 810}}));
    // A single cut keeps where it starts.
    EXPECT_EQ(Vertices(dxf.lines(), 4), (std::vector<V>{{1020, 510}, {1020, 550}}));
}

} // namespace
