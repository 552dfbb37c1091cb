// The case machining of horizontal parts and sides: connectors (RaFix with its dowel, MiniFix) by the
// type's list at "From Edge" from both ends, the pilot-only top, the joint variants' face holes and
// pockets, leg levelers, and blind dados (pockets or single passes) to the part's edge or stopped by the
// notches, after the holes with "Drill First DXF".
#include "dxf/machining_layout.h"
#include "dxf/part_machining.h"
#include "dxf_test_support.h"

#include <array>
#include <cmath>
#include <set>

namespace {

namespace mv = machining_values;

// Everything one call to machine() needs. values holds (index, value) pairs written into the
// details' Values, fixed and doors fill Fixed and Doors from index 0, and gapsAttributes goes into
// Gaps[3].
struct CaseSpec {
    int type = 2;
    int cabType = 1;
    bool base = true;
    double length = 564;
    double width = 560;
    double thickness = 18;
    bool rotated = false;
    std::vector<std::pair<std::size_t, double>> values;
    std::vector<double> fixed;
    std::vector<double> doors;
    int version = 0;
    double gapsAttributes = 0;
    std::array<double, 6> legs{};
    std::array<double, 8> corners{};
};

// Each machine() call writes its own DXF file, which DxfFileTest checks at teardown. It keeps the
// holes, cuts and DXF lines so tests can inspect them by slot.
class CaseMachiningTest : public dxf_test::DxfFileTest {
protected:
    void SetUp() override {
        DxfFileTest::SetUp();
        // Slots are named L<slot> as layers, so a DXF entity's group 8 tells which slot wrote it,
        // as the L20, L1 and L21 checks rely on.
        for (int slot : {0, 1, 3, 7, 8, 9, 18, 20, 21, 22, 25, 26, 27, 33, 34, 35, 37, 38})
            context.layers[std::size_t(slot)] = QStringLiteral("L%1").arg(slot);
        dxf.writeThickness = true;
    }
    // A rotated part is stored with length and width swapped, while MachinePart still gets the
    // spec's unswapped length and width; the placement checks below use the unswapped sizes too.
    void machine(const CaseSpec& spec) {
        auto details = std::make_shared<TPartDetails>();
        details->PartID = QStringLiteral("7");
        details->Cabinet = QStringLiteral("2");
        for (const auto& [index, v] : spec.values)
            details->Values[index] = v;
        for (std::size_t i = 0; i < spec.fixed.size(); ++i)
            details->Fixed[i] = spec.fixed[i];
        for (std::size_t i = 0; i < spec.doors.size(); ++i)
            details->Doors[i] = spec.doors[i];
        details->Gaps[3] = spec.gapsAttributes;
        details->Legs = spec.legs;
        details->Corners = spec.corners;
        // part is reset so nothing from an earlier call carries over.
        part = TPart();
        part.PartType = spec.type;
        part.CabType = spec.cabType;
        part.Base = {spec.base, spec.base};
        part.thickness = spec.thickness;
        part.version = spec.version;
        part.rotated = spec.rotated;
        part.length = spec.rotated ? spec.width : spec.length;
        part.width = spec.rotated ? spec.length : spec.width;
        part.details = std::move(details);
        // ++m_files gives case1.dxf, case2.dxf and so on, so a test calling machine() several
        // times leaves one file per call.
        dxf.BeginFile(path(QStringLiteral("case%1.dxf").arg(++m_files)), 0, {}, 2, false, false, spec.rotated,
                      spec.type, part.length, part.width);
        dxf.SetOrigin(part.width, 0, 0);
        PartMachining machining(dxf, context);
        machining.MachinePart(part, spec.length, spec.width, rules, QStringLiteral("default"));
        // Results and the written lines are taken before end() ends the file.
        state = machining.state();
        holes = machining.holes();
        cuts = machining.cuts();
        lines = dxf.lines();
        end();
        // Whatever a case routine writes lies on the part and clears the other holes.
        for (std::size_t i = 0; i < holes.size(); ++i) {
            const PlacedHole& h = holes[i];
            if (h.face != 0) continue;
            const double r = h.diameter / 2;
            EXPECT_TRUE(h.x - r > 0 && h.x + r < spec.length && h.y - r > 0 && h.y + r < spec.width)
                << "slot " << h.slot << " at " << h.x << ", " << h.y;
            for (std::size_t j = 0; j < i; ++j)
                if (holes[j].face == 0)
                    EXPECT_GE(std::hypot(h.x - holes[j].x, h.y - holes[j].y), r + holes[j].diameter / 2);
        }
        // Cuts must fit inside the part's rectangle, with 1e-9 allowed for rounding.
        for (const PlacedCut& c : cuts) {
            EXPECT_GE(c.x, -1e-9);
            EXPECT_GE(c.y, -1e-9);
            EXPECT_LE(c.x + c.dx, spec.length + 1e-9);
            EXPECT_LE(c.y + c.dy, spec.width + 1e-9);
        }
    }
    // Returns the holes of one slot in placement order.
    std::vector<PlacedHole> of(int slot) const {
        std::vector<PlacedHole> out;
        for (const PlacedHole& h : holes)
            if (h.slot == slot) out.push_back(h);
        return out;
    }
    // Sets ignore order and duplicates, so two holes in one row give a single value, as in {100}.
    static std::set<double> Xs(const std::vector<PlacedHole>& hs) {
        std::set<double> s;
        for (const PlacedHole& h : hs)
            s.insert(h.x);
        return s;
    }
    static std::set<double> Ys(const std::vector<PlacedHole>& hs) {
        std::set<double> s;
        for (const PlacedHole& h : hs)
            s.insert(h.y);
        return s;
    }

    MachiningContext context;
    RuleSet rules;
    TPart part;
    PartMachiningState state;
    std::vector<PlacedHole> holes;
    std::vector<PlacedCut> cuts;
    QStringList lines;

private:
    int m_files = 0;
};

// Each list holds a different column, so the y of a hole names the list that was read. Worked:
// type 19 takes the kick lists, whose negative values count from the far edge: 150 − 40 = 110 and
// 150 − 90 = 60. A hanger (type 11) has cams only with bit 1, and bits 1|4 switch it to the Bot
// lists, 150 and 250.
TEST_F(CaseMachiningTest, ConnectorsSitAtFromEdgeOfBothEndsInTheColumnsOfTheTypesList) {
    rules.setNumber("EditRafixDepth", 13);
    rules.setNumber("EditMinifixDepth", 13);
    rules.setNumber("EditMinifixCenter", 34);
    rules.setList("EditRafixCenter", QStringLiteral("9.5"));
    rules.setNumber("EditRafixDiameter", 15);
    // Each list names its own column so the holes say which list was read.
    rules.setList("EditRafixList", QStringLiteral("100"));
    rules.setList("EditRafixSplitList", QStringLiteral("110"));
    rules.setList("EditRafixTallList", QStringLiteral("120"));
    rules.setList("EditRafixSinkList", QStringLiteral("130"));
    rules.setList("EditRafixHangerList", QStringLiteral("140"));
    rules.setList("EditRafixHangerListBot", QStringLiteral("150"));
    rules.setList("EditRafixKickList", QStringLiteral("-40"));
    rules.setList("EditMinifixList", QStringLiteral("200"));
    rules.setList("EditMinifixSplitList", QStringLiteral("210"));
    rules.setList("EditMinifixTallList", QStringLiteral("220"));
    rules.setList("EditMinifixSinkList", QStringLiteral("230"));
    rules.setList("EditMinifixHangerList", QStringLiteral("240"));
    rules.setList("EditMinifixHangerListBot", QStringLiteral("250"));
    rules.setList("EditMinifixKickList", QStringLiteral("-90"));
    struct Case {
        int type, cabType, bits;
        double width;
        double rafix, minifix; // the expected column; 0 none
    } cases[] = {
        {0, 1, 0, 560, 110, 210},  {1, 1, 0, 560, 100, 200},      {2, 1, 0, 560, 100, 200},
        {2, 7, 0, 560, 120, 220},  {4, 1, 0, 540, 100, 200},      {12, 1, 0, 300, 100, 200},
        {12, 7, 0, 300, 100, 200}, // a stretcher of a tall cabinet keeps the plain list
        {13, 1, 0, 300, 130, 230}, {11, 4, 0, 300, 140, 0}, // a hanger: cams only with its option
        {11, 4, 1, 300, 140, 240}, {11, 4, 1 | 4, 300, 150, 250}, {19, 1, 0, 150, 110, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "type " << c.type << " kind " << c.cabType << " bits " << c.bits);
        machine(CaseSpec{.type = c.type,
                         .cabType = c.cabType,
                         .length = 764,
                         .width = c.width,
                         .values = {{mv::OptionBits, c.bits}}});
        const auto rafix = of(21), cams = of(20);
        ASSERT_EQ(rafix.size(), 2u);
        // Rafix columns sit 9.5 in from each end: 9.5 and 754.5.
        EXPECT_EQ(Xs(rafix), (std::set<double>{9.5, 764 - 9.5}));
        EXPECT_EQ(Ys(rafix), (std::set<double>{c.rafix}));
        if (c.minifix == 0) {
            EXPECT_TRUE(cams.empty());
            continue;
        }
        ASSERT_EQ(cams.size(), 2u);
        // Cams sit at EditMinifixCenter from each end, 34 and 730, and each is 15 mm across.
        EXPECT_EQ(Xs(cams), (std::set<double>{34, 764 - 34}));
        EXPECT_EQ(Ys(cams), (std::set<double>{c.minifix}));
        for (const PlacedHole& h : cams)
            EXPECT_DOUBLE_EQ(h.diameter, 15);
        // Both cams are written to the DXF on layer L20.
        EXPECT_EQ(dxf_test::Values(lines, 8).count("L20"), 2);
    }
}

// Worked: the fittings at 37 and 540 − 37 = 503 get dowels 32 further in, at 69 and 471, on the
// fittings' x.
TEST_F(CaseMachiningTest, TheRafixDowelSitsBesideItsFittingTowardsTheMiddleAndTheEarlierKindWins) {
    rules.setNumber("EditRafixDepth", 13);
    rules.setNumber("EditRafixDowelDepth", 12);
    rules.setNumber("EditMinifixDepth", 13);
    rules.setList("EditRafixList", QStringLiteral("37,-37"));
    rules.setList("EditMinifixList", QStringLiteral("37,-37,c1"));
    machine(CaseSpec{.type = 4, .length = 764, .width = 540});
    // "From Edge" 8.5 would break the 20 mm housing out through the end: it sits at 11.
    EXPECT_EQ(Xs(of(21)), (std::set<double>{11, 764 - 11}));
    const auto dowels = of(18);
    ASSERT_EQ(dowels.size(), 4u);
    EXPECT_EQ(Xs(dowels), (std::set<double>{11, 764 - 11}));
    EXPECT_EQ(Ys(dowels), (std::set<double>{37 + 32, 540 - 37 - 32}));
    // The cams of the front and back columns would run into the fittings (24 from the end, 15 across):
    // only the centre column of "c1" is drilled.
    const auto cams = of(20);
    ASSERT_EQ(cams.size(), 2u);
    EXPECT_EQ(Ys(cams), (std::set<double>{270}));
    // A part narrower than "Ignore c1 if Less than" (450) has no centre column.
    machine(CaseSpec{.type = 4, .length = 764, .width = 400});
    EXPECT_TRUE(of(20).empty());
    // A fitting left out (a pilot hole of the top's end row is there first) takes no dowel.
    rules.setNumber("EditSidePilotDepth", 10);
    rules.setList("EditSidePilotFullList", QStringLiteral("37"));
    machine(CaseSpec{.type = 2, .length = 764, .width = 540});
    // With a pilot hole of the top's end row at 37, only the fitting at 503 and its dowel at 503 −
    // 32 = 471 remain.
    EXPECT_EQ(Ys(of(21)), (std::set<double>{503}));
    EXPECT_EQ(Ys(of(18)), (std::set<double>{471}));
    rules.setNumber("EditSidePilotDepth", 0);
    // A stretcher narrower than "Width Top As Split" gets one centre column of each kind.
    rules.setNumber("EditWidthTopAsSplit", 120);
    rules.setNumber("EditRafixDowelDepth", 0);
    // Width 100 is below 120, so there is one column at 100 / 2 = 50.
    machine(CaseSpec{.type = 12, .length = 764, .width = 100});
    EXPECT_EQ(Ys(of(21)), (std::set<double>{50}));
}

// PilotValue −1 makes the top pilot-only: every hole is a slot 34 pilot at depth 10, half the case
// thickness of 19 from each end, at 9.5 and 754.5.
TEST_F(CaseMachiningTest, APilotOnlyTopGetsPilotRowsIntoTheSidesAndNothingElse) {
    rules.setNumber("EditRafixDepth", 13);
    rules.setNumber("EditMinifixDepth", 13);
    rules.setNumber("EditConstructDepth", 12);
    rules.setNumber("EditConstructLength", 30);
    rules.setNumber("EditSidePilotDepth", 10);
    rules.setNumber("EditSidePilotAutoDepth", -1);
    rules.setNumber("EditSidePilotMaxSpacing", 150);
    context.switches.setFlag("cbDxfHorizontal", true);
    struct Case {
        double offset;
        std::set<double> across;
    } cases[] = {
        {40, {40, 160, 280, 400, 520}}, // from 40 to 520, 4 gaps of 120 <= 150
        {0, {140, 280, 420}},           // no corner holes: evenly inside, 4 gaps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        rules.setNumber("EditSidePilotHorizontalOffset", c.offset);
        for (const int type : {0, 1, 2}) {
            machine(CaseSpec{.type = type,
                             .length = 764,
                             .width = 560,
                             .values = {{mv::PilotValue, -1}, {mv::CaseThickness, 19}}});
            const auto pilots = of(34);
            EXPECT_EQ(pilots.size(), holes.size()) << "pilot holes only";
            EXPECT_EQ(Xs(pilots), (std::set<double>{9.5, 764 - 9.5}));
            EXPECT_EQ(Ys(pilots), c.across);
            for (const PlacedHole& h : pilots)
                EXPECT_DOUBLE_EQ(h.depth, 10);
        }
    }
    // The auto depth: the part's thickness plus the adjustment; the full list adds its columns.
    rules.setNumber("EditSidePilotAutoDepth", 1);
    rules.setList("EditSidePilotFullList", QStringLiteral("100"));
    machine(CaseSpec{.type = 2, .length = 764, .width = 560, .values = {{mv::PilotValue, 0}}});
    EXPECT_EQ(Ys(of(34)), (std::set<double>{100}));
    // Worked: the part thickness 18 plus the adjustment 1 gives 19.
    EXPECT_DOUBLE_EQ(of(34).front().depth, 19);
    EXPECT_FALSE(of(21).empty()) << "not pilot-only: the connectors too";
    // "Pilot for Back" with a back set in: a row at half its thickness from the back edge.
    rules.setList("EditSidePilotFullList", QString());
    rules.setNumber("EditSidePilotVerticalOffset", 50);
    machine(CaseSpec{.type = 1, .length = 764, .width = 560, .values = {{mv::BackThickness, 6}}});
    // Worked: 560 − 6 / 2 = 557.
    EXPECT_EQ(Ys(of(34)), (std::set<double>{557}));
    std::set<double> along; // 50 to 714 in 5 gaps of 132.8 <= 150
    for (int i = 0; i <= 5; ++i)
        along.insert(50 + 664.0 * i / 5);
    EXPECT_EQ(Xs(of(34)), along);
    // "Pilot for Hangers": a second row along the rail in front of the back.
    machine(CaseSpec{
        .type = 1, .length = 764, .width = 560, .values = {{mv::BackThickness, 6}, {mv::HangerWidth, 96}}});
    // The hanger row at 545 is 560 − 6 − 9, and each row repeats the six x positions.
    EXPECT_EQ(Ys(of(34)), (std::set<double>{545, 557}));
    EXPECT_EQ(of(34).size(), 2 * along.size());
    // With both of these flags off, neither row is drilled.
    rules.setFlag("cbBack", false);
    rules.setFlag("cbHangers", false);
    machine(CaseSpec{
        .type = 1, .length = 764, .width = 560, .values = {{mv::BackThickness, 6}, {mv::HangerWidth, 96}}});
    EXPECT_TRUE(of(34).empty());
}

// PilotValue picks the variant: 0 drills no end, 1 drills both ends at 9 and 755 (half the 18 mm
// thickness in), and 2 drills one end, which moves to the other end when the part is turned. Slot
// 8 takes EditBaseSpacingList (50 and 560 − 50), slot 9 the _2 list (100 and 460).
TEST_F(CaseMachiningTest, JointVariantsDrillTheEndsThatLieOnASideAndPocketLengthMakesPockets) {
    rules.setNumber("EditConstructDepth", 12);
    rules.setNumber("EditConstructDepth_2", 12);
    rules.setList("EditBaseSpacingList", QStringLiteral("50,-50"));
    rules.setList("EditBaseSpacingList_2", QStringLiteral("100,-100"));
    struct Case {
        int variant;
        bool rotated;
        std::set<double> rows;
    } cases[] = {
        {0, false, {}},
        {1, false, {9, 755}},
        {2, false, {9}},
        {2, true, {755}}, // turned: mirrored, the other end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.variant << (c.rotated ? " turned" : ""));
        machine(CaseSpec{
            .type = 1, .length = 764, .rotated = c.rotated, .values = {{mv::PilotValue, c.variant}}});
        EXPECT_EQ(Xs(of(8)), c.rows);
        EXPECT_EQ(Xs(of(9)), c.rows);
        if (!c.rows.empty()) {
            EXPECT_EQ(Ys(of(8)), (std::set<double>{50, 510}));
            EXPECT_EQ(Ys(of(9)), (std::set<double>{100, 460}));
        }
    }
    // Pocket length 40 turns slot 8's holes into 5 by 40 pockets centred on the split list's
    // columns 32 and 528, so they start at y 12 and 508.
    rules.setNumber("EditConstructPocket", 40);
    machine(CaseSpec{.type = 0, .length = 764, .values = {{mv::PilotValue, 1}}});
    EXPECT_TRUE(of(8).empty()) << "pockets instead of holes";
    ASSERT_EQ(cuts.size(), 4u);
    for (const PlacedCut& c : cuts) {
        EXPECT_EQ(c.slot, 8);
        EXPECT_DOUBLE_EQ(c.dx, 5);
        EXPECT_DOUBLE_EQ(c.dy, 40);
        EXPECT_TRUE(c.y + 20 == 32 || c.y + 20 == 528) << c.y; // the split list's columns
    }
    // A dowel drilled after the pockets never runs into one: it gives way.
    rules.setList("EditSplitSpacingList_2", QStringLiteral("40"));
    machine(CaseSpec{.type = 0, .length = 764, .values = {{mv::PilotValue, 1}}});
    EXPECT_TRUE(of(9).empty()) << "the dowel at 40 would cut into the pocket from 12 to 52";
}

// Legs gives offsets from the left end, right end, front and back. With 512 set in Gaps[3], a
// leveler goes near each corner, at x 100 and 764 − 80 = 684 and y 60 and 510.
TEST_F(CaseMachiningTest, LegLevelersGoIntoBottomsOfCabinetsWithLegs) {
    rules.setNumber("EditLegDepth", 12);
    const std::array<double, 6> legs{100, 80, 60, 0, 0, 0};
    machine(CaseSpec{.type = 2, .length = 764, .width = 560, .legs = legs});
    EXPECT_TRUE(of(26).empty()) << "without the Has Legs attribute";
    machine(CaseSpec{.type = 2, .length = 764, .width = 560, .gapsAttributes = 512 + 17, .legs = legs});
    const auto placed = of(26);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(Xs(placed), (std::set<double>{100, 764 - 80}));
    EXPECT_EQ(Ys(placed), (std::set<double>{60, 560 - 50})) << "a back offset of 0 takes 50";
    // A centre-to-centre of 32 splits each leveler into a pair ±16 about its x: 84 and 116, 668
    // and 700.
    rules.setNumber("EditLegCenterToCenter", 32);
    machine(CaseSpec{.type = 2, .length = 764, .width = 560, .gapsAttributes = 512, .legs = legs});
    EXPECT_EQ(Xs(of(26)), (std::set<double>{84, 116, 684 - 16, 684 + 16}));
    machine(CaseSpec{.type = 1, .length = 764, .width = 560, .gapsAttributes = 512, .legs = legs});
    EXPECT_TRUE(of(26).empty()) << "tops stand on nothing";
}

// On 720 mm sides the dados are 18 wide and 8 deep. They run from y 20 (the front overrun) to 560,
// because the back overrun of −5 runs out. Worked starts on the left side: 0 for the bottom, 300 −
// 9 = 291 for the shelf and 720 − 18 = 702 for the top. The right side mirrors the shelf to 720 −
// 300 − 9 = 411.
TEST_F(CaseMachiningTest, BlindDadosReachTheEndsOfASideStopShortOfTheFrontAndFollowTheFixedShelves) {
    rules.setNumber("EditBlindDepth", 8);
    rules.setNumber("EditBlindOverrunFront", 20);
    rules.setNumber("EditBlindOverrunBack", -5); // runs out at the back
    rules.setNumber("EditBlindBitSize", 8);
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "right side" : "left side");
        machine(CaseSpec{.type = right ? 7 : 6, .length = 720, .width = 560, .fixed = {300}});
        ASSERT_EQ(cuts.size(), 3u);
        std::set<double> starts;
        for (const PlacedCut& c : cuts) {
            EXPECT_EQ(c.slot, 1);
            EXPECT_DOUBLE_EQ(c.dx, 18);
            EXPECT_DOUBLE_EQ(c.y, 20);
            EXPECT_DOUBLE_EQ(c.y + c.dy, 560);
            EXPECT_DOUBLE_EQ(c.depth, 8);
            starts.insert(c.x);
        }
        // The bottom's dado at the bottom end, the top's at the other; the shelf from the bottom.
        const std::set<double> expected =
            right ? std::set<double>{0, 720 - 300 - 9, 702} : std::set<double>{0, 300 - 9, 702};
        EXPECT_EQ(starts, expected);
    }
    // "Full Dado": the sides' dados run through from edge to edge; tops keep their stopped ends.
    context.switches.setFlag("cbFullDado", true);
    machine(CaseSpec{.type = 6, .length = 720, .width = 560, .fixed = {300}});
    ASSERT_EQ(cuts.size(), 3u);
    for (const PlacedCut& c : cuts)
        EXPECT_EQ((std::array{c.y, c.y + c.dy}), (std::array{0.0, 560.0}));
    // Under Full Dado, a top keeps its stopped front, from 20 to 560.
    machine(CaseSpec{.type = 2, .length = 764, .width = 560, .fixed = {382}});
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ((std::array{cuts[0].y, cuts[0].y + cuts[0].dy}), (std::array{20.0, 560.0}));
    context.switches.setFlag("cbFullDado", false);
    // A dado no wider than the bit is one pass along its middle.
    rules.setNumber("EditBlindDadoWidth", 6);
    machine(CaseSpec{.type = 6, .length = 720, .width = 560});
    ASSERT_EQ(cuts.size(), 2u);
    for (const PlacedCut& c : cuts) {
        EXPECT_DOUBLE_EQ(c.dx, 0);
        EXPECT_TRUE(c.x == 3 || c.x == 717) << c.x;
    }
    // A tall partition: only its fixed shelves (it stands in the top's and bottom's dados); it is a
    // right-hand part, so an untouched one measures from the far end.
    rules.setNumber("EditBlindDadoWidth", 0);
    machine(CaseSpec{.type = 35, .length = 2100, .width = 560, .fixed = {300, 1200}});
    ASSERT_EQ(cuts.size(), 2u);
    // Worked: 2100 − 300 − 9 = 1791 and 2100 − 1200 − 9 = 891.
    EXPECT_EQ((std::set<double>{cuts[0].x, cuts[1].x}), (std::set<double>{2100 - 300 - 9, 2100 - 1200 - 9}));
    // Tops and bottoms: a dado across at each partition standing in them.
    machine(CaseSpec{.type = 2, .length = 764, .width = 560, .fixed = {382}});
    ASSERT_EQ(cuts.size(), 1u);
    // 382 − 9 = 373, with half of the 18 mm dado on each side of the partition at 382.
    EXPECT_DOUBLE_EQ(cuts[0].x, 382 - 9);
}

// indexOf finds the first entity on each layer, so the dado's layer L1 after the fitting's L21
// means the dado was written after the holes; without Drill First, the dado comes first.
TEST_F(CaseMachiningTest, WithDrillFirstTheBlindDadoFollowsTheHoles) {
    rules.setNumber("EditBlindDepth", 8);
    rules.setNumber("EditRafixDepth", 13);
    rules.setNumber("EditBlindBitSize", 8);
    for (const bool drillFirst : {false, true}) {
        SCOPED_TRACE(drillFirst);
        context.switches.setFlag("cbDxfDrillFirst", drillFirst);
        machine(CaseSpec{.type = 1, .length = 764, .width = 560, .fixed = {382}});
        const QStringList layers = dxf_test::Values(lines, 8);
        const qsizetype dado = layers.indexOf(QStringLiteral("L1"));
        const qsizetype fitting = layers.indexOf(QStringLiteral("L21"));
        ASSERT_GE(dado, 0);
        ASSERT_GE(fitting, 0);
        EXPECT_EQ(drillFirst, dado > fitting);
    }
}

// Worked: kind 7 and the tall partition (type 35) read EditTallSpacingList's 70, while kind 5
// reads EditBaseSpacingList's 50, for sides and tops alike.
TEST_F(CaseMachiningTest, TallCabinetsTakeTheTallListsAndRightBlindOnesThePlainOnes) {
    rules.setNumber("EditConstructDepth", 12);
    rules.setList("EditBaseSpacingList", QStringLiteral("50"));
    rules.setList("EditTallSpacingList", QStringLiteral("70"));
    struct Case {
        int type, cabType;
        double column;
    } cases[] = {{6, 7, 70}, {6, 5, 50}, {35, 1, 70}, {2, 7, 70}, {2, 5, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " kind " << c.cabType);
        machine(
            CaseSpec{.type = c.type, .cabType = c.cabType, .length = 720, .values = {{mv::PilotValue, 1}}});
        EXPECT_EQ(Ys(of(8)), (std::set<double>{c.column}));
    }
}

// Worked: with the bottom overrun 20 and the top overrun −10, the left side's dado runs from 20 to
// 720 and the right side's from 0 to 700. A hanger depth stops it at 720 − 105, and a brace corner
// of 60 moves its start to √1800 ≈ 42.43, that is 60 / √2.
TEST_F(CaseMachiningTest, TheBackDadoRunsAlongTheBackEdgeClearOfTheHangerNotchAndTheBraceCut) {
    rules.setNumber("EditBackDadoDepth", 6);
    rules.setNumber("EditBackDadoWidth", 7);
    rules.setNumber("EditBackOverrunTop", -10);
    rules.setNumber("EditBackOverrunBottom", 20);
    struct Case {
        const char* name;
        CaseSpec spec;
        double x0, x1; // the dado along the side
    } cases[] = {
        {"base left side", {.type = 6, .length = 720}, 20, 720},
        {"base right side: mirrored", {.type = 7, .length = 720}, 0, 700},
        {"upper side under a hanger rail",
         {.type = 6, .base = false, .length = 720, .width = 320},
         20,
         720 - 105},
        {"side clipped for a brace",
         {.type = 6, .length = 720, .corners = {0, 0, 60}},
         std::sqrt(1800.0),
         720},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name).find("hanger") != std::string::npos)
            rules.setNumber("EditHangerDepth", 10);
        else
            rules.setNumber("EditHangerDepth", 0);
        // Corner braces are set in every case; only the case with a non-zero corner moves the
        // start.
        rules.setInteger("cbCornerBraces", 3);
        machine(c.spec);
        std::vector<PlacedCut> dado;
        for (const PlacedCut& cut : cuts)
            if (cut.slot == 3) dado.push_back(cut);
        ASSERT_EQ(dado.size(), 1u);
        EXPECT_NEAR(dado[0].x, c.x0, 1e-9);
        EXPECT_NEAR(dado[0].x + dado[0].dx, c.x1, 1e-9);
        EXPECT_DOUBLE_EQ(dado[0].y + dado[0].dy, c.spec.width) << "a rabbet: open to the back edge";
        EXPECT_DOUBLE_EQ(dado[0].dy, 7);
    }
    // Set in from the back edge and no wider than the bit: one pass along its middle.
    rules.setNumber("EditBackOffsetAdj", 10);
    rules.setNumber("EditBackBitSize", 8);
    machine(CaseSpec{.type = 6, .length = 720});
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_DOUBLE_EQ(cuts[0].dy, 0);
    // Worked: 560 − 10 (the set-in) − 7 / 2 = 546.5, the dado's middle.
    EXPECT_DOUBLE_EQ(cuts[0].y, 560 - 10 - 3.5);
}

// Wall cabinet sides take two holes on slot 27, 42.5 from the top end, at 320 − 78 = 242 and 320 −
// 46 = 274. The top end is the far end on the left side and the near end on the right.
TEST_F(CaseMachiningTest, WallCabinetSidesGetHangerHolesFromTheTopEnd) {
    rules.setNumber("EditHangerDepth", 12);
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right);
        machine(CaseSpec{.type = right ? 7 : 6, .cabType = 4, .base = false, .length = 720, .width = 320});
        const auto hangers = of(27);
        ASSERT_EQ(hangers.size(), 2u);
        EXPECT_EQ(Xs(hangers), (std::set<double>{right ? 42.5 : 720 - 42.5}));
        EXPECT_EQ(Ys(hangers), (std::set<double>{320 - 78, 320 - 46}));
    }
    machine(CaseSpec{.type = 6, .base = true, .length = 720});
    EXPECT_TRUE(of(27).empty()) << "base cabinets stand on the floor";
}

// Worked: the back row is at 560 − 6 / 2 = 557 and runs from 40 to 720 − 40 = 680 in three gaps of
// 640 / 3.
TEST_F(CaseMachiningTest, SidesGetPilotHolesForABackSetBetweenThem) {
    rules.setNumber("EditSidePilotDepth", 10);
    rules.setNumber("EditSidePilotVerticalOffset", 40);
    machine(CaseSpec{.type = 6, .length = 720, .values = {{mv::BackThickness, 6}}});
    const auto pilots = of(34);
    EXPECT_EQ(Ys(pilots), (std::set<double>{557}));
    EXPECT_EQ(Xs(pilots), (std::set<double>{40, 40 + 640.0 / 3, 40 + 2 * 640.0 / 3, 680}));
    machine(CaseSpec{.type = 6, .length = 720});
    EXPECT_TRUE(of(34).empty()) << "no back thickness: no back between the sides";
    // A hanger rail 96 wide under the top, in front of the back: two holes into its end.
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right);
        machine(CaseSpec{
            .type = right ? 7 : 6, .length = 720, .values = {{mv::BackThickness, 6}, {mv::HangerWidth, 96}}});
        std::set<double> hanger;
        for (const PlacedHole& h : of(34))
            if (h.y == 560 - 6 - 9) hanger.insert(h.x);
        // The hanger holes, at y 560 − 6 − 9 = 545, sit 42 and 90 from the top end. That gives 42
        // and 90 on the right side, and 720 − 90 = 630 and 720 − 42 = 678 on the left.
        EXPECT_EQ(hanger, (right ? std::set<double>{42, 90} : std::set<double>{630, 678}));
    }
    rules.setFlag("cbHangers", false);
    machine(CaseSpec{.type = 6, .length = 720, .values = {{mv::HangerWidth, 96}}});
    EXPECT_TRUE(of(34).empty()) << "without Pilot for Hangers";
}

// Worked for a 716 by 596 back of 6 mm: the side rows at y 9 and 587 run from 32 to 684 in three
// gaps of 652 / 3. The end rows at x 9 and 707, plus one at the fixed shelf's 300, run from 32 to
// 564 in two gaps of 266. That makes 2 × 4 + 3 × 3 = 17 pilots.
TEST_F(CaseMachiningTest, PlantOnBacksGetPilotRowsIntoTheCaseEdgesAndPocketScrewsAlongTheirSides) {
    rules.setNumber("EditBackPilotDepth", 10);
    rules.setNumber("EditPocketDepth", 12);
    rules.setNumber("EditScoring", 1);
    machine(CaseSpec{.type = 10, .length = 716, .width = 596, .thickness = 6, .fixed = {300}});
    const auto pilots = of(35);
    std::set<double> sideRows, endRows;
    for (const PlacedHole& h : pilots) {
        if (h.y == 9 || h.y == 587) sideRows.insert(h.x);
        if (h.x == 9 || h.x == 707 || h.x == 300) endRows.insert(h.y);
        EXPECT_DOUBLE_EQ(h.depth, 7) << "through the back: its thickness plus 1";
    }
    EXPECT_EQ(sideRows, (std::set<double>{32, 32 + 652.0 / 3, 32 + 2 * 652.0 / 3, 684}));
    EXPECT_EQ(endRows, (std::set<double>{32, 32 + 532.0 / 2, 564}));
    EXPECT_EQ(pilots.size(), 2 * 4 + 3 * 3u) << "two side rows, bottom, top and the fixed shelf";
    std::vector<PlacedCut> pockets, scores;
    // Slot 7 cuts are pockets; every other cut is taken as scoring.
    for (const PlacedCut& c : cuts)
        (c.slot == 7 ? pockets : scores).push_back(c);
    // From 75 to 641 at no more than 300: three along each long edge, 40 long from 20 in.
    ASSERT_EQ(pockets.size(), 6u);
    for (const PlacedCut& c : pockets) {
        EXPECT_DOUBLE_EQ(c.dy, 40);
        EXPECT_TRUE(c.y == 20 || c.y == 596 - 60) << c.y;
    }
    // There is one scoring line, on slot 25, across the whole 596 width at the shelf's 300.
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].slot, 25);
    EXPECT_DOUBLE_EQ(scores[0].x, 300);
    EXPECT_DOUBLE_EQ(scores[0].dy, 596);
    // Skipping the top row; a back narrower than "Min Width" gets no pockets.
    rules.setFlag("cbSkipTop", true);
    // With no fixed shelf and the top row skipped, only the bottom row at x 9 remains beside the
    // side rows at 9 and 171.
    machine(CaseSpec{.type = 10, .length = 716, .width = 180, .thickness = 6});
    std::set<double> rows;
    for (const PlacedHole& h : of(35))
        if (h.y != 9 && h.y != 171) rows.insert(h.x);
    EXPECT_EQ(rows, (std::set<double>{9}));
    for (const PlacedCut& c : cuts)
        EXPECT_NE(c.slot, 7);
}

// Plain sides take no housings. With TypeOptionBit, the right side gets Rafix at 11 and 720 − 11 =
// 709 on the list's 100. It gets MiniFix at 24 and 696 on −100, which counts from the far edge:
// 560 − 100 = 460.
TEST_F(CaseMachiningTest, SidesTakeConnectorHousingsOnlyInTheWholePartVariant) {
    rules.setNumber("EditRafixDepth", 13);
    rules.setNumber("EditMinifixDepth", 13);
    rules.setList("EditRafixList", QStringLiteral("100"));
    rules.setList("EditMinifixList", QStringLiteral("-100"));
    machine(CaseSpec{.type = 6, .length = 720});
    EXPECT_TRUE(of(21).empty());
    EXPECT_TRUE(of(20).empty());
    machine(CaseSpec{.type = 7, .length = 720, .values = {{mv::OptionBits, mv::TypeOptionBit}}});
    EXPECT_EQ(Xs(of(21)), (std::set<double>{11, 709}));
    EXPECT_EQ(Ys(of(21)), (std::set<double>{100}));
    EXPECT_EQ(Xs(of(20)), (std::set<double>{24, 696}));
    EXPECT_EQ(Ys(of(20)), (std::set<double>{460}));
}

TEST_F(CaseMachiningTest, BacksJoinedByRafixGetHousingsAndTheSidesTheirMortiseAndBolts) {
    rules.setNumber("EditRafixDepth", 13);
    rules.setFlag("cbRafixSkip", true);
    struct Case {
        double length;
        int count;
    } cases[] = {{280, 0}, {400, 1}, {716, 2}, {2096, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        machine(CaseSpec{.type = 6, .length = c.length});
        const auto bolts = of(37);
        ASSERT_EQ(int(bolts.size()), c.count);
        std::vector<PlacedCut> mortise;
        for (const PlacedCut& cut : cuts)
            if (cut.slot == 38) mortise.push_back(cut);
        ASSERT_EQ(mortise.size(), c.count > 0 ? 1u : 0u);
        if (c.count == 0) continue;
        // 18.5 wide, 1.5 in from the back edge, out at both ends (notches of -20).
        EXPECT_DOUBLE_EQ(mortise[0].y, 560 - 1.5 - 18.5);
        EXPECT_DOUBLE_EQ(mortise[0].dy, 18.5);
        EXPECT_DOUBLE_EQ(mortise[0].x, 0);
        EXPECT_DOUBLE_EQ(mortise[0].dx, c.length);
        EXPECT_DOUBLE_EQ(mortise[0].depth, 8);
        std::set<double> expected;
        for (int k = 1; k <= c.count; ++k)
            expected.insert(c.length * k / (c.count + 1));
        EXPECT_EQ(Xs(bolts), expected);
        // The bolts sit on the mortise's middle: 560 − 1.5 − 9.25 = 549.25.
        EXPECT_EQ(Ys(bolts), (std::set<double>{560 - 1.5 - 18.5 / 2}));
        // The back of the same height: its housings at the same heights near both long edges.
        machine(CaseSpec{.type = 10, .length = c.length, .width = 596, .thickness = 18});
        EXPECT_EQ(Xs(of(21)), expected);
        EXPECT_EQ(Ys(of(21)), (std::set<double>{11, 585})) << "8 from the edge would break out: 11";
    }
    rules.setFlag("cbRafixSkip", false);
    machine(CaseSpec{.type = 6, .length = 716});
    EXPECT_TRUE(of(37).empty()) << "without Use Rafix";
}

// Worked: the dados start half the 18 mm case thickness before each fixed shelf, at 250 − 9 = 241
// and 500 − 9 = 491. They run from the front overrun 20 to 400 − 10 = 390.
TEST_F(CaseMachiningTest, BracesBlindPanelsAndDadoedBacksGetTheirFixedShelvesDados) {
    rules.setNumber("EditBlindDepth", 6);
    rules.setNumber("EditBlindOverrunFront", 20);
    rules.setNumber("EditBlindOverrunBack", 10);
    rules.setNumber("EditBlindBitSize", 8);
    struct Case {
        int type;
        bool dadoBacks;
        double thickness;
        bool dados;
    } cases[] = {
        {8, false, 18, true},                         // corner brace
        {9, false, 18, true},                         // blind panel
        {10, false, 18, false},                       // a back only with "Dado Backs"
        {10, true, 18, true},   {10, true, 6, false}, // as deep as the back is thick: it would fall apart
        {3, true, 18, false},                         // an adjustable shelf is never dadoed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " dado backs " << c.dadoBacks << " th " << c.thickness);
        context.switches.setFlag("cbDadoBacks", c.dadoBacks);
        machine(CaseSpec{.type = c.type,
                         .length = 700,
                         .width = 400,
                         .thickness = c.thickness,
                         .values = {{mv::CaseThickness, 18}},
                         .fixed = {250, 500}});
        std::set<double> starts;
        for (const PlacedCut& cut : cuts) {
            if (cut.slot != 1) continue;
            EXPECT_DOUBLE_EQ(cut.dx, 18);
            EXPECT_DOUBLE_EQ(cut.y, 20);
            EXPECT_DOUBLE_EQ(cut.y + cut.dy, 390);
            EXPECT_DOUBLE_EQ(cut.depth, 6);
            starts.insert(cut.x);
        }
        EXPECT_EQ(starts, c.dados ? (std::set<double>{241, 491}) : std::set<double>{});
    }
}

// The door rows give fronts at 303–503, 0–300 and 506–706, so the reveals are 300–303 and 503–506,
// with middles at 301.5 and 504.5. Measured from the bottom end at x = 706 and centred on a 3 mm
// bit, the cuts start at 706 − 301.5 − 1.5 = 403 and 706 − 504.5 − 1.5 = 200, and they are 18 +
// 0.5 = 18.5 deep.
TEST_F(CaseMachiningTest, ACombinedSlabIsPartedInTheRevealsBetweenItsFronts) {
    rules.setFlag("cbCombinedDepth", true);
    rules.setNumber("EditCombinedAutoDepth", 0.5);
    rules.setNumber("EditCombinedBitSize", 3);
    // Three fronts from the slab's bottom end (rows of 7: bottom edge, height, ...), given out of order;
    // the bottom end is x = length.
    const CaseSpec slab{.type = 38,
                        .length = 706,
                        .width = 596,
                        .doors = {303, 200, 0, 0, 0, 0, 0, 0, 300, 0, 0, 0, 0, 0, 506, 200, 0, 0, 0, 0, 0},
                        .version = 1};
    machine(slab);
    ASSERT_EQ(cuts.size(), 2u);
    std::set<double> starts;
    for (const PlacedCut& c : cuts) {
        EXPECT_EQ(c.slot, 33);
        EXPECT_DOUBLE_EQ(c.dx, 3);
        EXPECT_EQ((std::array{c.y, c.dy}), (std::array{0.0, 596.0})) << "across the whole width";
        EXPECT_DOUBLE_EQ(c.depth, 18.5) << "through: thickness plus the auto adjustment";
        starts.insert(c.x);
    }
    EXPECT_EQ(starts, (std::set<double>{706 - 301.5 - 1.5, 706 - 504.5 - 1.5}));
    EXPECT_TRUE(dxf_test::Values(lines, 8).contains(QStringLiteral("L33")));
    // Without an auto adjustment the set depth; without a bit one line along the middle of the reveal.
    rules.setNumber("EditCombinedAutoDepth", -1);
    rules.setNumber("EditCombinedDepth", 12);
    rules.setNumber("EditCombinedBitSize", 0);
    machine(slab);
    ASSERT_EQ(cuts.size(), 2u);
    for (const PlacedCut& c : cuts) {
        EXPECT_DOUBLE_EQ(c.dx, 0);
        EXPECT_DOUBLE_EQ(c.depth, 12);
        EXPECT_TRUE(c.x == 706 - 301.5 || c.x == 706 - 504.5) << c.x;
    }
    // The group inactive: the slab is cut out whole.
    rules.setFlag("cbCombinedDepth", false);
    machine(slab);
    EXPECT_TRUE(cuts.empty());
}

// Every type from 0 to PartTypeCount − 1 has routines unless it is one of the outline-only types,
// which have none.
TEST(CaseMachiningDispatch, EveryTypeWithMachiningHasItsRoutines) {
    const auto table = MachiningDispatch();
    for (int type = 0; type < PartTypeCount; ++type) {
        SCOPED_TRACE(type);
        // Adjustable shelves, finished ends and backs, fillers, face-frame parts and finished panels are cut
        // out plain.
        const bool outlineOnly =
            type == 3 || type == 16 || type == 17 || type == 18 || (type >= 25 && type <= 30) || type == 32;
        EXPECT_EQ(table[std::size_t(type)].routines.empty(), outlineOnly);
    }
}

} // namespace
