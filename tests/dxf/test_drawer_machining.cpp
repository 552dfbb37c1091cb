// The drawer machining: the slide query, the bottom grooves (order, parts mask, line or slot, cutter), the
// side construction, joinery and hardware holes of mirrored left and right sides, the hole and pilot sets of
// fronts, backs, bottoms and door panels, hook and pull-out holes, the under-mount notch outline, "Drill
// First" for grooves, 2D flattening, and the system holes of slides and pull-outs in cabinet sides and
// partitions.
#include "dxf/drawer_machining.h"
#include "dxf/machining_layout.h"
#include "dxf/part_machining.h"
#include "dxf_test_support.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

namespace mv = machining_values;

// Looks up a column of DrawerRulesTable by its name and returns its index. An unknown name records
// a non-fatal failure and returns 0, so the test goes on against the first column instead of
// stopping.
int ColumnIndex(std::string_view name) {
    for (std::size_t c = 0; c < DrawerRulesTable.columns.size(); ++c)
        if (DrawerRulesTable.columns[c].name == name) return int(c);
    ADD_FAILURE() << "no column " << name;
    return 0;
}

// A part in the frame the machining gets: length along x, width across.
struct DrawerPartSpec {
    // Defaults describe a plain 500 by 120 part, 15 thick, of type 20; each test overrides only
    // the fields it checks.
    int type = 20;
    double length = 500;
    double width = 120;
    double thickness = 15;
    bool rotated = false;
    int version = 1;
    std::vector<double> doors;    // Doors numbers from the start
    std::vector<double> pullouts; // Pullouts numbers from the start
    // Each pair writes one entry of the part's Values: the index, then the number.
    std::vector<std::pair<std::size_t, double>> values;
};

// Builds the TPart that PartMachining receives from a spec, filling the details' Doors, Pullouts
// and Values from their starts and leaving every other entry as the details default it to.
TPart MakePart(const DrawerPartSpec& spec) {
    auto details = std::make_shared<TPartDetails>();
    details->PartID = QStringLiteral("7");
    details->Cabinet = QStringLiteral("3");
    // Copies into the front of Doors, so the spec's list must not be longer than Doors.
    std::copy(spec.doors.begin(), spec.doors.end(), details->Doors.begin());
    std::copy(spec.pullouts.begin(), spec.pullouts.end(), details->Pullouts.begin());
    for (const auto& [index, v] : spec.values)
        details->Values[index] = v;
    TPart p;
    p.PartType = spec.type;
    p.CabType = 1;
    p.Base = {true, true};
    p.thickness = spec.thickness;
    p.rotated = spec.rotated;
    p.version = spec.version;
    // A rotated part keeps its dimensions swapped: a spec of length 500 and width 120 with rotated
    // set gives p.length 120 and p.width 500. machine still passes the spec's unswapped length and
    // width to MachinePart.
    p.length = spec.rotated ? spec.width : spec.length;
    p.width = spec.rotated ? spec.length : spec.width;
    p.details = std::move(details);
    return p;
}

// One POLYLINE entity read back from the written DXF: its layer, whether it is closed, and one x,
// y and bulge per vertex.
struct Polyline {
    QString layer;
    bool closed = false;
    std::vector<double> xs, ys, bulges;
};

// A polyline's extents as {x min, x max, y min, y max}; the slots' arcs are quarter circles between
// axis-aligned points, so their vertices are their extremes.
std::array<double, 4> Box(const Polyline& p) {
    // Dereferences the min and max iterators, so the polyline must have at least one vertex.
    return {*std::min_element(p.xs.begin(), p.xs.end()), *std::max_element(p.xs.begin(), p.xs.end()),
            *std::min_element(p.ys.begin(), p.ys.end()), *std::max_element(p.ys.begin(), p.ys.end())};
}

// Same order as the polyline's Box, {x min, x max, y min, y max}, so a slot's outline and its cut
// can be compared with EXPECT_EQ.
std::array<double, 4> Box(const PlacedCut& c) {
    return {c.x0(), c.x1(), c.y0(), c.y1()};
}

// Reads every POLYLINE after the ENTITIES section name, with its vertices, from the file's lines.
std::vector<Polyline> Polylines(const QStringList& lines) {
    std::vector<Polyline> out;
    const std::vector<dxf_test::Group> g = dxf_test::Groups(lines);
    bool entities = false;
    for (std::size_t i = 0; i < g.size(); ++i) {
        // The flag stays set once ENTITIES is seen, so polylines in earlier sections, such as
        // blocks, are skipped.
        if (g[i].code == 2 && g[i].value == QLatin1String("ENTITIES")) entities = true;
        if (!entities || g[i].code != 0 || g[i].value != QLatin1String("POLYLINE")) continue;
        Polyline p;
        std::size_t j = i + 1;
        // The header's groups run until the next code 0: group 8 is the layer and bit 1 of group
        // 70 marks a closed polyline.
        for (; j < g.size() && g[j].code != 0; ++j) {
            if (g[j].code == 8) p.layer = g[j].value;
            if (g[j].code == 70) p.closed = g[j].value.toInt() & 1;
        }
        // Vertices are the VERTEX entities that follow one after another; the first entity of any
        // other name, such as SEQEND, ends the polyline.
        while (j < g.size() && g[j].value == QLatin1String("VERTEX")) {
            double x = 0, y = 0, b = 0;
            // Groups 10, 20 and 42 are the vertex's x, y and bulge; a group that is absent leaves
            // its value at 0.
            for (++j; j < g.size() && g[j].code != 0; ++j) {
                if (g[j].code == 10) x = g[j].value.toDouble();
                if (g[j].code == 20) y = g[j].value.toDouble();
                if (g[j].code == 42) b = g[j].value.toDouble();
            }
            p.xs.push_back(x);
            p.ys.push_back(y);
            p.bulges.push_back(b);
        }
        // The outer loop resumes at i + 1, not j, but the VERTEX entities it passes over again are
        // not POLYLINE and are skipped.
        out.push_back(p);
    }
    return out;
}

std::vector<Polyline> OnLayer(const std::vector<Polyline>& all, const QString& layer) {
    std::vector<Polyline> out;
    for (const Polyline& p : all)
        if (p.layer == layer) out.push_back(p);
    return out;
}

// The layers of the entities in ENTITIES, in order (one per POLYLINE or CIRCLE).
QStringList EntityLayers(const QStringList& lines) {
    QStringList layers;
    const std::vector<dxf_test::Group> g = dxf_test::Groups(lines);
    bool entities = false;
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (g[i].code == 2 && g[i].value == QLatin1String("ENTITIES")) entities = true;
        if (!entities || g[i].code != 0) continue;
        if (g[i].value != QLatin1String("POLYLINE") && g[i].value != QLatin1String("CIRCLE")) continue;
        // Only the entity's own header groups are read, so a polyline's vertices add no layers; an
        // entity without a group 8 adds nothing, and the list is then shorter than the entity
        // count.
        for (std::size_t j = i + 1; j < g.size() && g[j].code != 0; ++j)
            if (g[j].code == 8) layers.append(g[j].value);
    }
    return layers;
}

// Positions of the face 0 holes on one layer slot, each rounded to 0.001 so that float noise such
// as 493.9999999 still matches 494. As a set, duplicates collapse and drilling order does not
// matter.
std::set<std::pair<double, double>> Points(const std::vector<PlacedHole>& holes, int slot) {
    std::set<std::pair<double, double>> out;
    for (const PlacedHole& h : holes)
        if (h.slot == slot && h.face == 0)
            out.insert({std::round(h.x * 1000) / 1000, std::round(h.y * 1000) / 1000});
    return out;
}

// Each test gets a fresh in-memory SQLite database with the Drawers and SlidesDetail tables, one
// drawer system named default with id 1, and a catalog over them. It then drives the whole
// machining of one part through machine.
class DrawerMachiningTest : public dxf_test::DxfFileTest {
protected:
    void SetUp() override {
        DxfFileTest::SetUp();
        // Qt keeps database connections by name, so a unique name per test keeps tests from
        // sharing or colliding with one another's connection.
        m_connection = QUuid::createUuid().toString();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE [Drawers] ([ID] INTEGER PRIMARY KEY, [Name] TEXT, [Note] TEXT)"));
        ASSERT_TRUE(q.exec("CREATE TABLE [SlidesDetail] ([Record] INTEGER, [Name] TEXT, [Include] BOOLEAN, "
                           "[Length] REAL, [Holes] TEXT, [DrawerHoles] TEXT, [DetailID] INTEGER)"));
        // Slot 0 is the part's outline layer, which the notch test reads back as Box_Parts.
        context.layers[0] = QStringLiteral("Box_Parts");
        context.layers[29] = QStringLiteral("Labels");
        dxf.writeThickness = true;
        // The cabinet routines of sides stay out of the way of the drawer holes.
        rules.setNumber("EditShelfDepth", 0);
        rules.setNumber("EditConstructDepth", 0);
        rules.setNumber("EditConstructDepth_2", 0);
        rules.setNumber("EditHingeDepth", 0);
        rules.setNumber("EditClosetDepth", 0);
        // The system's name matches the rule set name machine passes to MachinePart.
        addSystem(1, QStringLiteral("default"));
        catalog.setDatabase(db);
        catalog.setCurrent(1);
    }
    void TearDown() override {
        // The handle is released before removeDatabase, because Qt warns about removing a
        // connection that is still in use.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        DxfFileTest::TearDown();
    }
    // Adds a system with layer names D<id>_S<slot> for slots 0 to 39, which layer() rebuilds, plus
    // its Drawers row so the catalog's queries find it by ID. The tests edit the copy kept in
    // systems, which only reaches the catalog when it is rebuilt.
    void addSystem(int id, const QString& name) {
        DrawerCatalog::System s{id, name, {}};
        for (int slot = 0; slot < 40; ++slot)
            s.drawers.layerNames[std::size_t(slot)] = QStringLiteral("D%1_S%2").arg(id).arg(slot);
        // No machining until a test turns it on: depths 0 (the defaults), construction holes off.
        s.drawers.setFlag("cbDrConstructDepth", false);
        s.drawers.setFlag("cbDrawerBlindDepth", false);
        s.drawers.setFlag("cbDrawerSideDepth", false);
        systems.push_back(s);
        QSqlQuery q(db);
        q.prepare("INSERT INTO [Drawers] ([ID], [Name]) VALUES (?, ?)");
        q.addBindValue(id);
        q.addBindValue(name);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // Stores one slide model. The values are bound in column order, so system lands in DetailID,
    // the column that ties the slide to its system.
    void addSlide(int system, double length, bool include, const QString& holes, const QString& drawerHoles) {
        QSqlQuery q(db);
        q.prepare(
            "INSERT INTO [SlidesDetail] ([Record], [Name], [Include], [Length], [Holes], [DrawerHoles], "
            "[DetailID]) VALUES (0, 'slide', ?, ?, ?, ?, ?)");
        q.addBindValue(include);
        q.addBindValue(length);
        q.addBindValue(holes);
        q.addBindValue(drawerHoles);
        q.addBindValue(system);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // The index is a position in systems, not a system id: drawers(1) is the system added second.
    tDrawers& drawers(int index = 0) { return systems[std::size_t(index)].drawers; }
    QString layer(int slot, int system = 1) const { return QStringLiteral("D%1_S%2").arg(system).arg(slot); }
    // The catalog of the systems as they are now, over the test's database.
    void rebuildCatalog() {
        DrawerCatalog fresh;
        for (const DrawerCatalog::System& s : systems)
            fresh.add(s);
        fresh.setDatabase(db);
        fresh.setCurrent(1);
        catalog = std::move(fresh);
    }
    // Machines one part and returns the DXF lines it wrote. The catalog is rebuilt first and the
    // results are copied out before end(), so each call stands on its own.
    QStringList machine(const DrawerPartSpec& spec) {
        rebuildCatalog();
        context.drawers = &catalog;
        part = MakePart(spec);
        // The counter gives each call its own file, so a test can machine several parts in turn.
        dxf.BeginFile(path(QStringLiteral("part%1.dxf").arg(++m_files)), 0, {}, 3, false, false, spec.rotated,
                      spec.type, part.length, part.width);
        dxf.SetOrigin(part.width, 0, 0);
        PartMachining machining(dxf, context);
        machining.MachinePart(part, spec.length, spec.width, rules, QStringLiteral("default"));
        // These members are overwritten on every call; a test that compares two parts copies the
        // first part's results before machining the second.
        state = machining.state();
        holes = machining.holes();
        cuts = machining.cuts();
        shape = machining.ChooseOutline();
        const QStringList lines = dxf.lines();
        end();
        return lines;
    }

    QSqlDatabase db;
    std::vector<DrawerCatalog::System> systems;
    DrawerCatalog catalog;
    MachiningContext context;
    RuleSet rules;
    TPart part;
    PartMachiningState state;
    std::vector<PlacedHole> holes;
    std::vector<PlacedCut> cuts;
    OutlineShape shape = OutlineShape::Rectangle;

private:
    QString m_connection;
    int m_files = 0;
};

// ---- The slide query ----

TEST_F(DrawerMachiningTest, TheSlideIsTheLongestIncludedModelNotLongerThanTheDrawer) {
    // Three included models of 300, 400 and 500, plus an excluded 450 that would fit a 450 drawer
    // exactly yet must never be picked.
    addSlide(1, 300, true, "37,133", "35,131");
    addSlide(1, 400, true, "37,261", "35,259");
    addSlide(1, 500, true, "37,389", "35,387");
    addSlide(1, 450, false, "excluded", "excluded");
    // A second system whose name needs quoting in SQL, with slides of its own.
    addSystem(2, QStringLiteral("O'Brien \"soft\""));
    addSlide(2, 300, true, "obrien", "obrien drawer");
    rebuildCatalog();
    struct Case {
        int system;
        double depth;
        bool found;
        const char* holes;
        int detail;
    };
    // A depth of 450 or 450.5 takes the 400 model, the longest included one that fits, and 1000
    // takes the 500. Anything under 300, including 0 and negative depths, finds nothing and gives
    // detail -1.
    const Case cases[] = {
        {1, 450, true, "37,261", 1},
        {1, 450.5, true, "37,261", 1},
        {1, 500, true, "37,389", 1},
        {1, 1000, true, "37,389", 1},
        {1, 299.9, false, "", -1},
        {1, 250, false, "", -1},
        {1, 0, false, "", -1},
        {1, -450, false, "", -1},
        {2, 450, true, "obrien", 2},
        // A number that names no system, and 0, take the current one.
        {9, 450, true, "37,261", 1},
        {0, 400, true, "37,261", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "system " << c.system << " depth " << c.depth);
        const DrawerSlide slide = catalog.SelectSlide(c.system, c.depth);
        EXPECT_EQ(slide.found, c.found);
        EXPECT_EQ(slide.holes, QString::fromLatin1(c.holes));
        EXPECT_EQ(slide.detailId, c.detail);
        // Without a match the drawer list is empty as well as the holes list.
        if (!c.found) EXPECT_TRUE(slide.drawerHoles.isEmpty());
    }
    EXPECT_TRUE(catalog.error().isEmpty()) << catalog.error().toStdString();
}

TEST_F(DrawerMachiningTest, ASystemWithoutSlidesGivesBothListsEmptyAndNoHardwareHoles) {
    rebuildCatalog();
    const DrawerSlide slide = catalog.SelectSlide(1, 450);
    EXPECT_FALSE(slide.found);
    EXPECT_TRUE(slide.holes.isEmpty());
    EXPECT_TRUE(slide.drawerHoles.isEmpty());
    // Side hardware holes are switched on with a fixed depth, so any slot 10 hole could only come
    // from a slide, and there is none.
    drawers().setFlag("cbDrawerSideDepth", true);
    drawers().setNumber("EditDrawerSideDepth", 10);
    drawers().setNumber("EditAutoDrawerSideDepth", 0);
    machine({.type = 20});
    EXPECT_TRUE(Points(holes, 10).empty());
}

TEST_F(DrawerMachiningTest, AFailingSlideQueryIsKeptAsTheCatalogsError) {
    // Without the table the slide query fails, which must show as not found with the error kept
    // rather than as a crash.
    QSqlQuery(db).exec("DROP TABLE [SlidesDetail]");
    rebuildCatalog();
    EXPECT_FALSE(catalog.SelectSlide(1, 450).found);
    EXPECT_FALSE(catalog.error().isEmpty());
}

// ---- Bottom grooves ----

struct GrooveCase {
    const char* name;
    // Parsed through DrawerRulesTable's DrawerBottom column, as a stored record would be.
    QString record; // the DrawerBottom text: depth, width, overrun, inset, front/back depth, parts, purpose,
                    // active
    double cutter;
    bool radius;
    bool line;
    // A line: its two ends along x at y0; a slot: the groove's box and the cutter of its corners.
    double x0, x1, y0, y1, corner;
};

TEST_F(DrawerMachiningTest, AGrooveIsALineShortenedByTheCutterRadiusOrASlotWithTheCutter) {
    // The first case with cutter 8, radius 4: x runs from 4 to 496 on a 500 part, at y 110, which
    // is the 120 width less the inset of 10. An overrun of 5 moves the ends to -1 and 501. A 12
    // wide slot spans y 98 to 110. A 6 wide groove with an 8 cutter rounds its corners with 6, the
    // groove's own width.
    const GrooveCase cases[] = {
        {"width 0: a line in by the radius at both ends", "6,0,0,10,0,7, ,1", 8, true, true, 4, 496, 110, 110,
         0},
        {"width 0 with an overrun", "6,0,5,10,0,7, ,1", 8, true, true, -1, 501, 110, 110, 0},
        {"width 12, cutter 8: a slot with the cutter 8", "6,12,0,10,0,7, ,1", 8, true, false, 0, 500, 98, 110,
         8},
        {"width 6, cutter 8: the groove width cuts", "6,6,3,10,0,7, ,1", 8, true, false, -3, 503, 104, 110,
         6},
        {"square corners without Use Radius for Corners", "6,12,0,10,0,7, ,1", 8, false, false, 0, 500, 98,
         110, 0},
    };
    for (const GrooveCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawers().readColumn(ColumnIndex("DrawerBottom"), c.record);
        drawers().setNumber("EditDrawerBlindBitSize", c.cutter);
        // With arcs switched off the slot keeps square corners, so its expected corner size is 0
        // and it has no bulges.
        context.switches.setFlag("cbDxfWantArcs", c.radius);
        const std::vector<Polyline> grooves = OnLayer(Polylines(machine({.type = 20})), layer(15));
        ASSERT_EQ(grooves.size(), 1u);
        ASSERT_EQ(cuts.size(), 1u);
        const Polyline& g = grooves[0];
        if (c.line) {
            EXPECT_FALSE(g.closed);
            ASSERT_EQ(g.xs.size(), 2u);
            EXPECT_NEAR(std::min(g.xs[0], g.xs[1]), c.x0, 1e-6);
            EXPECT_NEAR(std::max(g.xs[0], g.xs[1]), c.x1, 1e-6);
            EXPECT_NEAR(g.ys[0], c.y0, 1e-6);
            EXPECT_NEAR(g.ys[1], c.y0, 1e-6);
        } else {
            EXPECT_TRUE(g.closed);
            EXPECT_NEAR(cuts[0].x0(), c.x0, 1e-6);
            EXPECT_NEAR(cuts[0].x1(), c.x1, 1e-6);
            EXPECT_NEAR(cuts[0].y0(), c.y0, 1e-6);
            EXPECT_NEAR(cuts[0].y1(), c.y1, 1e-6);
            // The slot cuts its groove and no more: its outline is the groove's rectangle, the cutter's
            // radius rounding only the corners.
            EXPECT_EQ(Box(g), Box(cuts[0]));
            int arcs = 0;
            for (std::size_t i = 0; i < g.bulges.size(); ++i) {
                if (g.bulges[i] == 0) continue;
                ++arcs;
                // A quarter arc of the cutter's radius: its chord is r * sqrt(2).
                const std::size_t k = (i + 1) % g.xs.size();
                // For the 8 mm corner the radius is 4, so each chord is about 5.657.
                EXPECT_NEAR(std::hypot(g.xs[k] - g.xs[i], g.ys[k] - g.ys[i]), c.corner / 2 * std::sqrt(2.0),
                            1e-3);
            }
            // One rounded corner at each of the slot's four corners, or none at all.
            EXPECT_EQ(arcs, c.corner > 0 ? 4 : 0);
        }
    }
}

TEST_F(DrawerMachiningTest, ThePartsMaskChoosesWhichBoxPartsAreGrooved) {
    struct Case {
        int mask;
        std::array<bool, 3> grooved; // side, back, front
    };
    // Bit 1 grooves fronts (type 23), bit 2 backs (type 22) and bit 4 sides (type 20); mask 7
    // grooves all three and 0 none.
    const Case cases[] = {{2, {false, true, false}},
                          {1, {false, false, true}},
                          {4, {true, false, false}},
                          {7, {true, true, true}},
                          {0, {false, false, false}}};
    for (const Case& c : cases) {
        drawers().readColumn(ColumnIndex("DrawerBottom"), QStringLiteral("6,0,0,10,0,%1, ,1").arg(c.mask));
        // The order matches the grooved array: side, back, front.
        const int types[] = {20, 22, 23};
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "mask " << c.mask << " type " << types[i]);
            const QStringList lines = machine({.type = types[i], .width = 120, .thickness = 15});
            EXPECT_EQ(OnLayer(Polylines(lines), layer(15)).size(), c.grooved[i] ? 1u : 0u);
        }
    }
}

TEST_F(DrawerMachiningTest, AGrooveAsDeepAsThePartOrInactiveIsLeftOut) {
    // A depth equal to the 15 thickness, a depth beyond it, an active flag of 0 and a depth of 0
    // each leave the groove out.
    for (const QString& record : {QStringLiteral("15,0,0,10,0,7, ,1"), QStringLiteral("16,0,0,10,0,7, ,1"),
                                  QStringLiteral("6,0,0,10,0,7, ,0"), QStringLiteral("0,0,0,10,0,7, ,1")}) {
        SCOPED_TRACE(record.toStdString());
        drawers().readColumn(ColumnIndex("DrawerBottom"), record);
        machine({.type = 20, .thickness = 15});
        EXPECT_TRUE(cuts.empty());
    }
}

TEST_F(DrawerMachiningTest, TheFourBottomRecordsAreWrittenInTheirOrder) {
    // Each record's inset differs, so the four grooves are distinct entities.
    drawers().readColumn(ColumnIndex("DrawerBottom"), QStringLiteral("6,0,0,10,0,7, ,1"));
    drawers().readColumn(ColumnIndex("DrawerBottom2"), QStringLiteral("6,0,0,20,0,7, ,1"));
    drawers().readColumn(ColumnIndex("DrawerBottom3"), QStringLiteral("6,0,0,30,0,7, ,1"));
    drawers().readColumn(ColumnIndex("DrawerBottom4"), QStringLiteral("6,0,0,40,0,7, ,1"));
    const QStringList order = EntityLayers(machine({.type = 22}));
    QStringList grooves;
    for (const QString& l : order)
        if (l != QLatin1String("Box_Parts")) grooves.append(l);
    // The four records go to slots 15, 32, 33 and 34 and are written in record order; the part
    // outline on Box_Parts is filtered out first.
    EXPECT_EQ(grooves, (QStringList{layer(15), layer(32), layer(33), layer(34)}));
}

TEST_F(DrawerMachiningTest, WithDrillFirstTheGroovesOfSidesBacksAndFrontsFollowTheHoles) {
    drawers().readColumn(ColumnIndex("DrawerBottom"), QStringLiteral("6,0,0,10,0,7, ,1"));
    // Holes on each: construction holes in the side, hook holes in the back, a hole set in the front.
    drawers().setFlag("cbDrConstructDepth", true);
    drawers().setNumber("EditHookDepth", 10);
    drawers().setNumber("EditFrontDepth1", 10);
    drawers().setNumber("EditFrontDiameter1", 5);
    drawers().setList("EditFrontOffsetList1", QStringLiteral("40"));
    drawers().setList("EditFrontSpacingList1", QStringLiteral("30"));
    for (const int type : {20, 22, 23})
        for (const bool drillFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (drillFirst ? " drill first" : ""));
            context.switches.setFlag("cbDxfDrillFirst", drillFirst);
            const QStringList layers = EntityLayers(machine({.type = type}));
            const qsizetype groove = layers.indexOf(layer(15));
            ASSERT_GE(groove, 0);
            // Every entity not on the groove or outline layer counts as a hole.
            qsizetype firstHole = -1, lastHole = -1;
            for (qsizetype i = 0; i < layers.size(); ++i)
                if (layers[i] != layer(15) && layers[i] != QLatin1String("Box_Parts")) {
                    if (firstHole < 0) firstHole = i;
                    lastHole = i;
                }
            ASSERT_GE(firstHole, 0) << "the part's holes";
            // Without Drill First the groove precedes every hole; with it the groove follows them
            // all.
            if (drillFirst)
                EXPECT_GT(groove, lastHole);
            else
                EXPECT_LT(groove, firstHole);
        }
}

// ---- Sides ----

TEST_F(DrawerMachiningTest, SideConstructionHolesSitAtTheSpacingListInBothColumns) {
    drawers().setFlag("cbDrConstructDepth", true);
    // 32 is measured from one edge and -32 from the other, giving y 32 and 120 - 32 = 88. The 0
    // and the unreadable x add nothing, and 130 and -130 fall outside the 120 width, which is why
    // no hole appears for them.
    drawers().setList("EditDrConstructList", QStringLiteral("32,-32,0,x,130,-130"));
    drawers().setNumber("EditDrConstructFrontEdge", 6);
    drawers().setNumber("EditDrConstructBackEdge", 10);
    machine({.type = 20, .length = 500, .width = 120, .thickness = 15});
    // A left side as cut has its front at x = length.
    EXPECT_EQ(Points(holes, 13),
              (std::set<std::pair<double, double>>{{494, 32}, {494, 88}, {10, 32}, {10, 88}}));
    for (const PlacedHole& h : holes)
        EXPECT_DOUBLE_EQ(h.depth, 15) << "the side's thickness with auto depth -1";
    // A right side has its front at x = 0: the front column is at 6 and the back column at 500 -
    // 10 = 490.
    machine({.type = 21, .length = 500, .width = 120});
    EXPECT_EQ(Points(holes, 13),
              (std::set<std::pair<double, double>>{{6, 32}, {6, 88}, {490, 32}, {490, 88}}));
    // A turned left side is laid out as a right one.
    machine({.type = 20, .length = 500, .width = 120, .rotated = true});
    EXPECT_EQ(Points(holes, 13),
              (std::set<std::pair<double, double>>{{6, 32}, {6, 88}, {490, 32}, {490, 88}}));
}

TEST_F(DrawerMachiningTest, LeftAndRightSidesAreMirrorImagesOfEachOther) {
    // The drawer hole list has two positions from the front and -20, a position measured from the
    // back.
    addSlide(1, 450, true, "37,261", "37,261,-20");
    drawers().setFlag("cbDrConstructDepth", true);
    drawers().setNumber("EditDrConstructFrontEdge", 9);
    drawers().setNumber("EditDrConstructBackEdge", 12);
    drawers().setFlag("cbDrawerSideDepth", true);
    drawers().setNumber("EditDrawerSideDepth", 10);
    drawers().setNumber("EditAutoDrawerSideDepth", 0);
    drawers().setFlag("cbDrawerBlindDepth", true);
    drawers().setNumber("EditDrawerBlindDepth", 6);
    drawers().setNumber("EditDrawerBlindFrontOffset", 20);
    drawers().setNumber("EditDrawerBlindBackOffset", 12);
    drawers().readColumn(ColumnIndex("DrawerBottom"), QStringLiteral("6,6,0,10,0,7, ,1"));
    const DrawerPartSpec left{.type = 20, .length = 480, .width = 140};
    DrawerPartSpec right = left;
    right.type = 21;
    machine(left);
    const std::vector<PlacedHole> leftHoles = holes;
    const std::vector<PlacedCut> leftCuts = cuts;
    machine(right);
    ASSERT_FALSE(leftHoles.empty());
    ASSERT_EQ(holes.size(), leftHoles.size());
    // The right side's holes on the hardware and construction slots must be exactly the left
    // side's, reflected about the 480 length.
    for (const int slot : {10, 13}) {
        std::set<std::pair<double, double>> mirrored;
        for (const auto& [x, y] : Points(leftHoles, slot))
            mirrored.insert({480 - x, y});
        EXPECT_EQ(Points(holes, slot), mirrored) << "slot " << slot;
        EXPECT_FALSE(mirrored.empty());
    }
    // Hardware holes from the slide's drawer list, measured from the front, 2 mm further back.
    EXPECT_EQ(Points(leftHoles, 10),
              (std::set<std::pair<double, double>>{{480 - 39, 108}, {480 - 263, 108}, {480 - 462, 108}}));
    ASSERT_EQ(cuts.size(), leftCuts.size());
    // Reflecting a cut swaps its ends, 480 - x1 then 480 - x0, so the lower bound stays first;
    // multisets ignore the order in which cuts are written.
    std::multiset<std::array<double, 4>> a, b;
    for (const PlacedCut& c : leftCuts)
        a.insert({480 - c.x1(), c.y0(), 480 - c.x0(), c.y1()});
    for (const PlacedCut& c : cuts)
        b.insert({c.x0(), c.y0(), c.x1(), c.y1()});
    EXPECT_EQ(a, b);
}

TEST_F(DrawerMachiningTest, SideJoineryCutsTheSubFrontAndBackOverTheirHeight) {
    drawers().setFlag("cbDrawerBlindDepth", true);
    drawers().setNumber("EditDrawerBlindDepth", 6);
    drawers().setNumber("EditDrawerBlindWidth", 6);
    drawers().setNumber("EditDrawerBlindBitSize", 8);
    drawers().setNumber("EditDrawerBlindFrontOffset", 20);
    drawers().setNumber("EditDrawerBlindBackOffset", 12);
    drawers().setNumber("EditDrawerBlindFrontShortBy", 10);
    drawers().setNumber("EditDrawerBlindBackShortBy", 15);
    // Sides no wider than 200 have no tenon notches.
    drawers().setNumber("EditDrawerFrontBackBottomNotchWider", 200);
    context.switches.setFlag("cbDxfWantArcs", true);
    const std::vector<Polyline> mortises =
        OnLayer(Polylines(machine({.type = 20, .length = 500, .width = 120})), layer(12));
    ASSERT_EQ(cuts.size(), 2u);
    // Each mortise's outline is its own rectangle: 6 wide, not widened by the 8 mm cutter.
    ASSERT_EQ(mortises.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(Box(mortises[i]), Box(cuts[i]));
    // Front (x = length): from 20 in, 6 wide; from 10 below the top less the radius 3 through the bottom.
    EXPECT_EQ((std::array{cuts[0].x0(), cuts[0].x1(), cuts[0].y0(), cuts[0].y1()}),
              (std::array{474.0, 480.0, 7.0, 123.0}));
    EXPECT_EQ((std::array{cuts[1].x0(), cuts[1].x1(), cuts[1].y0(), cuts[1].y1()}),
              (std::array{12.0, 18.0, 12.0, 123.0}));
    // A wider side: the tenon's notches stop the cut inside the side.
    drawers().setNumber("EditDrawerFrontBackBottomNotchWider", 100);
    drawers().setNumber("EditDrawerFrontBackTopNotch", 20);
    drawers().setNumber("EditDrawerFrontBackBottomNotch", 25);
    machine({.type = 20, .length = 500, .width = 120});
    ASSERT_EQ(cuts.size(), 2u);
    // Start at the 20 top notch plus the 10 short, less the radius 3, which is 27; end at 120 less
    // the 25 bottom notch, plus 3, which is 98.
    EXPECT_DOUBLE_EQ(cuts[0].y0(), 27);
    EXPECT_DOUBLE_EQ(cuts[0].y1(), 98);
    // Width 0: a line cut.
    drawers().setNumber("EditDrawerBlindWidth", 0);
    const QStringList lines = machine({.type = 20, .length = 500, .width = 120});
    const std::vector<Polyline> joinery = OnLayer(Polylines(lines), layer(12));
    ASSERT_EQ(joinery.size(), 2u);
    for (const Polyline& p : joinery) {
        EXPECT_FALSE(p.closed);
        EXPECT_EQ(p.xs.size(), 2u);
    }
}

// ---- Fronts, backs, bottoms, door panels ----

TEST_F(DrawerMachiningTest, HoleSetsCombineEveryOffsetWithEverySpacingFromBothEnds) {
    drawers().setNumber("EditFrontDepth1", 10);
    drawers().setNumber("EditFrontDiameter1", 5);
    // Each offset gives x from both ends, so 40 gives 40 and 460 and 100 gives 100 and 400; -7 and
    // the unreadable entry add nothing. Spacings 20 and -30 give y 20 and 128 - 30 = 98, and 0
    // adds nothing.
    drawers().setList("EditFrontOffsetList1", QStringLiteral("40,-7,abc,100"));
    drawers().setList("EditFrontSpacingList1", QStringLiteral("20,-30,0"));
    machine({.type = 23, .length = 500, .width = 128});
    EXPECT_EQ(Points(holes, 0),
              (std::set<std::pair<double, double>>{
                  {40, 20}, {460, 20}, {40, 98}, {460, 98}, {100, 20}, {400, 20}, {100, 98}, {400, 98}}));
    // Inactive: nothing.
    drawers().setFlag("cbFrontDepth1", false);
    machine({.type = 23, .length = 500, .width = 128});
    EXPECT_TRUE(Points(holes, 0).empty());
}

TEST_F(DrawerMachiningTest, BottomHoleSetsRunAcrossTheWidthAndAPocketLengthGivesLines) {
    drawers().setNumber("EditBottomDepth1", 4);
    drawers().setNumber("EditBottomDiameter1", 3);
    // Offset 50 works across the 534 width, giving y 50 and 484; the spacings 30 and -30 work
    // along the 490 length, giving x 30 and 460.
    drawers().setList("EditBottomOffsetList1", QStringLiteral("50"));
    drawers().setList("EditBottomSpacingList1", QStringLiteral("30,-30"));
    machine({.type = 24, .length = 490, .width = 534, .thickness = 6});
    EXPECT_EQ(Points(holes, 16),
              (std::set<std::pair<double, double>>{{30, 50}, {30, 484}, {460, 50}, {460, 484}}));
    // With a pocket length each hole becomes a 40 long cut across the width and no hole is
    // drilled; all four stay inside the panel.
    drawers().setNumber("EditBottomPocket1", 40);
    machine({.type = 24, .length = 490, .width = 534, .thickness = 6});
    EXPECT_TRUE(Points(holes, 16).empty());
    ASSERT_EQ(cuts.size(), 4u);
    for (const PlacedCut& c : cuts) {
        EXPECT_EQ(c.slot, 16);
        EXPECT_DOUBLE_EQ(c.y1() - c.y0(), 40);
        EXPECT_TRUE(c.y0() > 0 && c.y1() < 534);
    }
}

TEST_F(DrawerMachiningTest, PilotSetsAddCentredHolesByThePanelsWidth) {
    drawers().setNumber("EditBackDepth", 0);
    drawers().setNumber("EditBackAutoDepth", -1);
    drawers().setNumber("EditBackDiameter", 4);
    drawers().setNumber("EditBackOffset", 50);
    drawers().setNumber("EditBackBottomWidth1", 400);
    drawers().setNumber("EditBackBottomWidth2", 700);
    struct Case {
        double length;
        std::set<std::pair<double, double>> expected;
    };
    // A length under 400 gets the two end holes at 50 and length - 50, at y 64, half of 128. From
    // 400 a centre hole is added at 300 for 600. From 700 two holes split the panel in thirds, at
    // 300 and 600 for 900.
    const Case cases[] = {
        {300, {{50, 64}, {250, 64}}},
        {600, {{50, 64}, {550, 64}, {300, 64}}},
        {900, {{50, 64}, {850, 64}, {300, 64}, {600, 64}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        machine({.type = 22, .length = c.length, .width = 128, .thickness = 15});
        EXPECT_EQ(Points(holes, 9), c.expected);
        for (const PlacedHole& h : holes)
            EXPECT_DOUBLE_EQ(h.depth, 15) << "auto depth -1: the panel's thickness";
    }
}

TEST_F(DrawerMachiningTest, HookHolesAndFrontHandles) {
    drawers().setNumber("EditHookDepth", 8);
    drawers().setList("EditHookList", QStringLiteral("12,-20"));
    drawers().setNumber("EditHookHorizontalOffset", 32);
    machine({.type = 22, .length = 500, .width = 128});
    // The list gives y 12 and 128 - 20 = 108; the horizontal offset gives x 32 and 500 - 32 = 468.
    EXPECT_EQ(Points(holes, 30),
              (std::set<std::pair<double, double>>{{32, 12}, {468, 12}, {32, 108}, {468, 108}}));

    drawers().setNumber("EditHandleDepth", 0);
    drawers().setNumber("EditHandleAutoDepth", -1);
    drawers().setNumber("EditHandleDiameter", 5);
    drawers().setNumber("EditHandleOffset", 40);
    drawers().setNumber("EditHandleCenter", 128);
    machine({.type = 15, .length = 596, .width = 176, .thickness = 18});
    // A 128 centre splits about the 596 midpoint 298: 298 - 64 = 234 and 298 + 64 = 362, at the 40
    // offset.
    EXPECT_EQ(Points(holes, 3), (std::set<std::pair<double, double>>{{234, 40}, {362, 40}}));
    drawers().setNumber("EditHandleCenter", 0);
    machine({.type = 15, .length = 596, .width = 176, .thickness = 18});
    // A centre of 0 gives a single hole at the midpoint.
    EXPECT_EQ(Points(holes, 3), (std::set<std::pair<double, double>>{{298, 40}}));
    // The type's option flag: no handle holes.
    machine({.type = 15, .length = 596, .width = 176, .values = {{mv::OptionBits, mv::TypeOptionBit}}});
    EXPECT_TRUE(Points(holes, 3).empty());
}

TEST_F(DrawerMachiningTest, ADoorPanelTakesTheFrontHoleSetsOfEachDrawerUpToTheFirstAtPositionZero) {
    drawers().setNumber("EditFrontDepth2", 10);
    drawers().setNumber("EditFrontDiameter2", 5);
    drawers().setList("EditFrontOffsetList2", QStringLiteral("40"));
    drawers().setList("EditFrontSpacingList2", QStringLiteral("30"));
    // Two drawers behind the panel (bottom edges 100 and 400 above its bottom, 250 high), then the list ends.
    const std::vector<double> doors = {100, 250, 0, 500, 0, 0, 0, 400, 250, 0, 500, 0, 0, 0,
                                       0,   250, 0, 500, 0, 0, 0, 700, 250, 0, 500, 0, 0, 0};
    machine({.type = 14, .length = 1000, .width = 450, .thickness = 18, .doors = doors});
    // The panel's bottom end is x = length; each drawer's top is position + 250 above it.
    EXPECT_EQ(
        Points(holes, 1),
        (std::set<std::pair<double, double>>{
            {1000 - 350 + 30, 40}, {1000 - 350 + 30, 410}, {1000 - 650 + 30, 40}, {1000 - 650 + 30, 410}}));
    // A plain door (its first row at position 0) gets nothing.
    machine({.type = 14, .length = 716, .width = 446, .doors = {0, 716, 1, 0, 0, 0, 0}});
    EXPECT_TRUE(holes.empty());
}

TEST_F(DrawerMachiningTest, PulloutFrontHolesComeFromThePullList) {
    drawers().setNumber("EditPullDepth", 10);
    drawers().setNumber("EditPullDiameter", 4);
    drawers().setList("EditPullList", QStringLiteral("30,-30"));
    drawers().setNumber("EditPullOffset", 60);
    machine({.type = 36, .length = 500, .width = 300, .thickness = 18});
    // The list gives y 30 and 300 - 30 = 270; the offset gives x 60 and 500 - 60 = 440.
    EXPECT_EQ(Points(holes, 31),
              (std::set<std::pair<double, double>>{{60, 30}, {440, 30}, {60, 270}, {440, 270}}));
}

TEST_F(DrawerMachiningTest, FlattenedTwoDimensionalFilesWriteGroovesAndHoleSetsAtDepthZero) {
    drawers().readColumn(ColumnIndex("DrawerBottom"), QStringLiteral("6,8,0,10,0,7, ,1"));
    drawers().setNumber("EditBackDepth1", 10);
    drawers().setNumber("EditBackDiameter1", 5);
    drawers().setList("EditBackOffsetList1", QStringLiteral("40"));
    drawers().setList("EditBackSpacingList1", QStringLiteral("30"));
    // Both switches are set together; in each case one groove and the two back set holes at x 40
    // and 460 are checked for depth.
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat);
        context.switches.setFlag("cbDxf2D", flat);
        context.switches.setFlag("cbFlatten2D", flat);
        machine({.type = 22, .length = 500, .width = 128});
        ASSERT_EQ(cuts.size(), 1u);
        // Flattened output keeps every cut and hole but writes them at depth 0; otherwise they
        // keep the groove's 6 and the set's 10.
        EXPECT_DOUBLE_EQ(cuts[0].depth, flat ? 0 : 6);
        ASSERT_EQ(Points(holes, 5).size(), 2u);
        for (const PlacedHole& h : holes)
            EXPECT_DOUBLE_EQ(h.depth, flat ? 0 : 10);
    }
}

TEST_F(DrawerMachiningTest, UnderMountNotchesCutBothBottomCornersOfBacks) {
    drawers().setNumber("EditBackNotch", 35);
    drawers().setNumber("EditBackNotchDepth", 12);
    // Run with and without arcs, because the notch corners must be exact vertices either way.
    for (const bool arcs : {false, true}) {
        SCOPED_TRACE(arcs);
        context.switches.setFlag("cbDxfWantArcs", arcs);
        const QStringList lines = machine({.type = 22, .length = 500, .width = 128});
        EXPECT_EQ(shape, OutlineShape::NotchedDrawer);
        const std::vector<Polyline> outline = OnLayer(Polylines(lines), QStringLiteral("Box_Parts"));
        ASSERT_EQ(outline.size(), 1u);
        // The notches: y from 116 to 128, x under 35 and over 465.
        std::set<std::pair<double, double>> corners;
        for (std::size_t i = 0; i < outline[0].xs.size(); ++i)
            corners.insert({outline[0].xs[i], outline[0].ys[i]});
        // The notches lower both end corners of the 128 edge to 128 - 12 = 116, and the square
        // corners at y 128 must be gone.
        EXPECT_TRUE(corners.count({500, 128 - 12}) == 1) << "the far end's notch";
        EXPECT_TRUE(corners.count({0, 128 - 12}) == 1) << "the near end's notch";
        EXPECT_FALSE(corners.count({500, 128}) || corners.count({0, 128}));
    }
    // A front without front notch values keeps the rectangle.
    machine({.type = 23, .length = 500, .width = 128});
    EXPECT_EQ(shape, OutlineShape::Rectangle);
}

// ---- Cabinet sides and partitions ----

TEST_F(DrawerMachiningTest, CabinetSidesGetTheSlideHolesOfEachDrawerWithTheSwitch) {
    // The 500 deep box takes this 450 model; the 300 deep box fits no model and gets no holes.
    addSlide(1, 450, true, "37,261,-30", "35");
    drawers().setNumber("EditDrawerDepth", 13);
    drawers().setNumber("EditDrawerDiameter", 5);
    drawers().setNumber("EditDrawerVertOffset", 32);
    drawers().setNumber("EditDrawerSpacingAdj", 2);
    // A drawer front 176 high at 100 (box 500 deep) and one at 300 whose box (300 deep) has no slide.
    const std::vector<double> doors = {100, 176, 0, 500, 0, 0, 0, 300, 176, 0, 300, 0, 0, 0};
    const DrawerPartSpec side{.type = 6, .length = 720, .width = 560, .thickness = 18, .doors = doors};
    machine(side);
    EXPECT_TRUE(Points(holes, 7).empty()) << "without \"Drill Pullout System Holes\"";
    context.switches.setFlag("cbPulloutsUseSlides", true);
    machine(side);
    // x is the front's 100 plus the 32 vertical offset, counted from 720 on a left side. The
    // list's 37 and 261 appear as 39 and 263, and -30 becomes 530, 30 in from the 560 width.
    EXPECT_EQ(Points(holes, 7),
              (std::set<std::pair<double, double>>{{720 - 132, 39}, {720 - 132, 263}, {720 - 132, 530}}));
    for (const PlacedHole& h : holes)
        if (h.slot == 7) EXPECT_DOUBLE_EQ(h.depth, 13) << "never through the side";
    // The right side counts from the other end.
    DrawerPartSpec right = side;
    right.type = 7;
    machine(right);
    EXPECT_EQ(Points(holes, 7), (std::set<std::pair<double, double>>{{132, 39}, {132, 263}, {132, 530}}));
    // "Index From Top": below the front's top edge.
    drawers().setFlag("cbDrawerHolesFromTop", true);
    machine(right);
    EXPECT_EQ(Points(holes, 7), (std::set<std::pair<double, double>>{{244, 39}, {244, 263}, {244, 530}}));
}

TEST_F(DrawerMachiningTest, PartitionsDrillSlidesWithoutAValueAndPulloutsWithOne) {
    addSlide(1, 450, true, "37", "35");
    drawers().setNumber("EditDrawerDepth", 13);
    drawers().setNumber("EditDrawerVertOffset", 32);
    drawers().setNumber("EditDrawerSpacingAdj", 0);
    drawers().setNumber("EditPulloutOffset", 10);
    context.switches.setFlag("cbPulloutsUseSlides", true);
    const std::vector<double> doors = {100, 176, 0, 500, 0, 0, 0};
    // The pull-out row starts at 400 and is 480 deep, enough for the 450 model.
    const std::vector<double> pullouts = {400, 200, 480, 1, 0};
    for (const int type : {31, 37}) {
        SCOPED_TRACE(type);
        DrawerPartSpec partition{
            .type = type, .length = 720, .width = 540, .doors = doors, .pullouts = pullouts};
        const bool right = type == 37;
        machine(partition);
        // Without a partition value only the drawer row is drilled: x 100 + 32 = 132, at the
        // model's 37.
        EXPECT_EQ(Points(holes, 7), (std::set<std::pair<double, double>>{{right ? 132 : 720 - 132, 37}}));
        partition.values = {{mv::PartitionValue, 1}};
        machine(partition);
        // With a partition value only the pull-out row is drilled: x 400 + 32 = 432, and y is 37
        // plus the pull-out offset 10, which is 47.
        EXPECT_EQ(Points(holes, 7), (std::set<std::pair<double, double>>{{right ? 432 : 720 - 432, 47}}));
    }
    // A side drills its pull-outs only with a pull-out value.
    DrawerPartSpec side{.type = 6, .length = 720, .width = 540, .pullouts = pullouts};
    machine(side);
    EXPECT_TRUE(Points(holes, 7).empty());
    side.values = {{mv::PulloutValue, 1}};
    machine(side);
    EXPECT_EQ(Points(holes, 7), (std::set<std::pair<double, double>>{{720 - 432, 47}}));
}

TEST_F(DrawerMachiningTest, EachDrawerIsMachinedWithTheSystemItsCodeNames) {
    addSystem(2, QStringLiteral("Metal"));
    drawers(0).setNumber("EditHookDepth", 8);
    drawers(0).setList("EditHookList", QStringLiteral("12"));
    drawers(1).setNumber("EditHookDepth", 8);
    drawers(1).setList("EditHookList", QStringLiteral("40"));
    // The drawer row's short code 2 names the second system; 0 the current one.
    machine({.type = 22, .length = 500, .width = 128, .doors = {0, 176, 0, 500, 2, 140, 20}});
    EXPECT_EQ(Points(holes, 30), (std::set<std::pair<double, double>>{{32, 40}, {468, 40}}));
    const QStringList lines =
        machine({.type = 22, .length = 500, .width = 128, .doors = {0, 176, 0, 500, 0, 140, 20}});
    EXPECT_EQ(Points(holes, 30), (std::set<std::pair<double, double>>{{32, 12}, {468, 12}}));
    // The current system's layers are used when the code is 0.
    EXPECT_TRUE(EntityLayers(lines).contains(layer(30, 1)));
}

TEST_F(DrawerMachiningTest, EveryDrawerPartsDispatchIsComplete) {
    // Each drawer-related part type in the dispatch table must list at least one routine, or its
    // parts would be left unmachined.
    for (const TypeDispatch& d : MachiningDispatch())
        if ((d.partType >= 20 && d.partType <= 24) || d.partType == 14 || d.partType == 15 ||
            d.partType == 36 || d.partType == 31 || d.partType == 37) {
            SCOPED_TRACE(d.partType);
            EXPECT_FALSE(d.routines.empty());
        }
}

} // namespace
