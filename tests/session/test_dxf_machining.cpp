// The machining the export writes over a real job: the kitchen example packed, every part in a file of its
// own with the machining switches on and a rule set that drills every kind it can; every face hole lies
// inside its part's outline and no two holes of a part overlap. And the rule set each part's Rule names,
// with the names that match none reported.
#include "data_test_support.h"

#include "dxf/dxf_test_support.h"
#include "rules/dxf_data.h"
#include "session/app_startup.h"
#include "session/dxf_export.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QFile>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <functional>

namespace {

// One CIRCLE entity read from a file. ReadPartFile fills x, y, r and layer from group codes 10,
// 20, 40 and 8.
struct Circle {
    double x = 0, y = 0, r = 0;
    QString layer;
};
// A polyline vertex: group codes 10 and 20.
struct Pt {
    double x = 0, y = 0;
};

// The outline (the closed polyline on the Box Parts layer) and the face holes (circles) of a part file.
struct PartFile {
    // Closed polylines on the outline layer. The tests expect each part file to have exactly one.
    std::vector<std::vector<Pt>> outlines;
    std::vector<Circle> holes;
    std::vector<std::vector<Pt>> cuts; // every other polyline: dados, pockets, lines, labels, edge bores
    // Parallel to cuts: index k is the layer of cuts[k].
    std::vector<QString> cutLayers;
    // The same polylines as cuts, paired with their layers so a loop can take both at once.
    std::vector<std::pair<QString, std::vector<Pt>>> others; // every other polyline with its layer
};

// Splits the file at CRLF into code/value groups. It starts reading once the section named
// ENTITIES (code 2) is reached, then treats each code-0 group as an entity start. Only CIRCLE and
// POLYLINE are read; every other entity is passed over.
PartFile ReadPartFile(const QString& path, const QString& outlineLayer) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character, so no byte sequence fails to decode.
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    const std::vector<dxf_test::Group> g = dxf_test::Groups(lines);
    PartFile out;
    bool entities = false;
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (g[i].code == 2 && g[i].value == QLatin1String("ENTITIES")) entities = true;
        if (!entities || g[i].code != 0) continue;
        if (g[i].value == QLatin1String("CIRCLE")) {
            Circle c;
            // An entity's attributes run until the next code-0 group.
            for (std::size_t j = i + 1; j < g.size() && g[j].code != 0; ++j) {
                if (g[j].code == 10) c.x = g[j].value.toDouble();
                if (g[j].code == 20) c.y = g[j].value.toDouble();
                if (g[j].code == 40) c.r = g[j].value.toDouble();
                if (g[j].code == 8) c.layer = g[j].value;
            }
            out.holes.push_back(c);
        } else if (g[i].value == QLatin1String("POLYLINE")) {
            bool closed = false, outline = false;
            QString layer;
            std::size_t j = i + 1;
            for (; j < g.size() && g[j].code != 0; ++j) {
                // Only a code-70 value of exactly "1" marks the polyline closed.
                if (g[j].code == 70 && g[j].value == QLatin1String("1")) closed = true;
                if (g[j].code == 8) layer = g[j].value;
                // contains(), so any layer whose name includes the outline layer's name counts as
                // outline.
                if (g[j].code == 8 && g[j].value.contains(outlineLayer)) outline = true;
                if (g[j].code == 8) layer = g[j].value;
            }
            std::vector<Pt> points;
            // The vertices follow as VERTEX entities until the next code-0 group that isn't one
            // (the polyline's end). The outer loop later meets these VERTEX groups again and
            // passes over them.
            while (j < g.size() && g[j].value == QLatin1String("VERTEX")) {
                Pt p;
                for (++j; j < g.size() && g[j].code != 0; ++j) {
                    if (g[j].code == 10) p.x = g[j].value.toDouble();
                    if (g[j].code == 20) p.y = g[j].value.toDouble();
                }
                points.push_back(p);
            }
            // Closed and on the outline layer makes an outline. Everything else, including an open
            // polyline on the outline layer, goes into cuts and others.
            if (closed && outline) {
                out.outlines.push_back(points);
            } else {
                out.cuts.push_back(points);
                out.cutLayers.push_back(layer);
                out.others.push_back({layer, points});
            }
        }
    }
    return out;
}

// Even-odd ray cast: each edge whose end y-values lie on opposite sides of y, crossed to the right
// of x, flips the result. For the square 0..10 and the point (5,5), only the edge at x = 10 is
// crossed, so the point is inside. The straddle test also keeps b.y − a.y nonzero in the division.
// A point exactly on an edge may land either way, which OnOrInside covers.
bool InsidePolygon(const std::vector<Pt>& poly, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt& a = poly[i];
        const Pt& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Projects p onto the line through a and b, clamps t to [0,1] to stay on the segment, and measures
// to that point. A zero-length segment measures to a. For a = (0,0), b = (10,0) and p = (15,3), t
// = 1.5 is clamped to 1, giving hypot(5,3) ≈ 5.83.
double DistanceToSegment(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Every face hole lies inside the outline with its radius, and no two holes of the part overlap.
void ExpectHolesInsideAndApart(const std::vector<Circle>& holes, const std::vector<Pt>& outline) {
    // The 1e-6 tolerance lets a hole tangent to an edge, or two holes that just touch, pass. For
    // example, two holes of radius 2.5 with centres 5 apart pass, but 4.9 apart fail. Comparing
    // only j < i checks each pair once.
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const Circle& c = holes[i];
        EXPECT_TRUE(InsidePolygon(outline, c.x, c.y)) << c.x << ", " << c.y;
        for (std::size_t e = 0; e < outline.size(); ++e)
            EXPECT_GE(DistanceToSegment({c.x, c.y}, outline[e], outline[(e + 1) % outline.size()]),
                      c.r - 1e-6)
                << "hole at " << c.x << ", " << c.y << " runs over the edge";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(std::hypot(c.x - holes[j].x, c.y - holes[j].y), c.r + holes[j].r - 1e-6)
                << "holes at " << c.x << ", " << c.y << " and " << holes[j].x << ", " << holes[j].y;
    }
}

// A point lies in the polygon or on its edge.
bool OnOrInside(const std::vector<Pt>& poly, Pt p) {
    // The ray cast may miss points exactly on an edge, so a point within 1e-6 of any edge also
    // counts.
    if (InsidePolygon(poly, p.x, p.y)) return true;
    for (std::size_t e = 0; e < poly.size(); ++e)
        if (DistanceToSegment(p, poly[e], poly[(e + 1) % poly.size()]) < 1e-6) return true;
    return false;
}

// Every face hole of each file lies inside its part's outline with its radius, no two holes of a part
// overlap, and every dado or pocket lies on the part (up to its edge). The holes counted by layer.
QMap<QString, int> CheckPartFiles(const QStringList& files, const LayerNames& layers) {
    // The outline layer is layers[0]. A file without exactly one outline fails and is skipped,
    // since its cuts would have nothing to be checked against.
    QMap<QString, int> byLayer;
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const PartFile part = ReadPartFile(path, layers[0]);
        EXPECT_EQ(part.outlines.size(), 1u);
        if (part.outlines.size() != 1) continue;
        const std::vector<Pt>& outline = part.outlines[0];
        ExpectHolesInsideAndApart(part.holes, outline);
        for (std::size_t k = 0; k < part.cuts.size(); ++k) {
            const QString& layer = part.cutLayers[k];
            // Dados, pockets, pocket screws and score lines.
            if (layer != layers[1] && layer != layers[3] && layer != layers[7] && layer != layers[8] &&
                layer != layers[25] && layer != layers[38])
                continue;
            ++byLayer[layer];
            for (const Pt& p : part.cuts[k])
                EXPECT_TRUE(OnOrInside(outline, p)) << layer.toStdString() << " at " << p.x << ", " << p.y;
        }
    }
    // Counts the checked polylines per layer name.
    return byLayer;
}

// Distinct names for the layers the case routines write, whatever the stored names are.
void NameCaseLayers(LayerNames& layers) {
    // "Case_<slot>" makes every slot's name distinct, so the per-layer counts in the tests tell
    // slots apart whatever names the data folder stores. The slots are the ones the case tests
    // check.
    for (const int slot : {1, 3, 7, 8, 9, 18, 20, 21, 25, 26, 27, 34, 35, 37, 38})
        layers[std::size_t(slot)] = QStringLiteral("Case_%1").arg(slot);
}

// Every kind of machining the case routines write, on at a shop's values.
void EveryMachiningOn(RuleSet& rules) {
    // Changes a copy of a loaded set; the tests then put it into a fresh catalog.
    rules.setNumber("EditConstructDepth", 12);
    rules.setNumber("EditConstructLength", 30);
    rules.setNumber("EditConstructDepth_2", 12);
    rules.setNumber("EditConstructPocket", 30);
    rules.setNumber("EditHingeDepth", 12);
    rules.setNumber("EditHingeDiameter", 5);
    rules.setNumber("EditThirdDepth", 10);
    rules.setNumber("EditHingeCupDepth", 13);
    rules.setNumber("EditCupFastnerDepth", 10);
    rules.setFlag("cbBalanceShotgun", true);
    rules.setNumber("EditRafixDepth", 13);
    rules.setNumber("EditRafixDowelDepth", 12);
    rules.setNumber("EditMinifixDepth", 13);
    rules.setNumber("EditSidePilotDepth", 10);
    rules.setNumber("EditSidePilotHorizontalOffset", 40);
    rules.setNumber("EditSidePilotVerticalOffset", 50);
    rules.setList("EditSidePilotFullList", QStringLiteral("100,-100"));
    rules.setNumber("EditLegDepth", 12);
    rules.setNumber("EditLegCenterToCenter", 32);
    rules.setNumber("EditBlindDepth", 8);
    rules.setNumber("EditBlindOverrunFront", 20);
    rules.setNumber("EditClosetDepth", 8);
    rules.setNumber("EditBackDadoDepth", 6);
    rules.setNumber("EditBackDadoWidth", 7);
    rules.setNumber("EditBackOverrunBottom", 20);
    rules.setNumber("EditHangerDepth", 12);
    rules.setNumber("EditBackPilotDepth", 8);
    rules.setNumber("EditPocketDepth", 12);
    rules.setNumber("EditScoring", 1);
    rules.setInteger("cbCornerBraces", 3);
    rules.setFlag("cbRafixSkip", true);
    // Columns apart from the Rafix fittings' (32 from either edge), so the cams and the construction
    // pockets of the joint variants have room beside them.
    rules.setList("EditMinifixList", QStringLiteral("96,-96"));
    rules.setList("EditBaseSpacingList", QStringLiteral("128,-128"));
    rules.setList("EditUpperSpacingList", QStringLiteral("128,-128"));
    rules.setList("EditBaseSpacingList_2", QStringLiteral("96,-96"));
    rules.setList("EditUpperSpacingList_2", QStringLiteral("96,-96"));
}

// A shop's drawer system: a screwed box of 15 mm sides with the bottom in a groove, full-extension slides
// of 450 and 500 mm, 5 mm system holes in the cabinet sides, hook holes in the backs, handle and
// front-fixing holes in the fronts.
void ShopDrawerSystem(tDrawers& d) {
    // Written into the machining data's drawer system. The drawer test then stores the system
    // under its id and reloads it before exporting.
    d.setNumber("EditDrConstructDiameter", 4);
    d.setList("EditDrConstructList", QStringLiteral("20,-20"));
    d.setNumber("EditDrConstructFrontEdge", 7.5);
    d.setNumber("EditDrConstructBackEdge", 7.5);
    d.setNumber("EditDrConstructLength", 30);
    d.setNumber("EditDrawerDadoDepth1", 6);
    d.setNumber("EditDrawerDadoWidth1", 6.5);
    d.setNumber("EditDrawerBottomInset1", 10);
    d.setNumber("EditDrawerSideDepth", 10);
    d.setNumber("EditAutoDrawerSideDepth", 0);
    d.setNumber("EditDrawerSideOffset", 32);
    d.setNumber("EditDrawerDepth", 13);
    d.setNumber("EditHookDepth", 10);
    d.setNumber("EditHookDiameter", 6);
    d.setList("EditHookList", QStringLiteral("-14"));
    d.setNumber("EditHookHorizontalOffset", 30);
    d.setNumber("EditHandleAutoDepth", -1);
    d.setNumber("EditHandleDiameter", 5);
    d.setNumber("EditHandleOffset", 40);
    d.setNumber("EditHandleCenter", 128);
    d.setNumber("EditFrontDepth2", 11);
    d.setNumber("EditFrontDiameter2", 10);
    d.setList("EditFrontOffsetList2", QStringLiteral("45"));
    d.setList("EditFrontSpacingList2", QStringLiteral("-40"));
    d.setNumber("EditBackDepth", 12);
    d.setNumber("EditBackDiameter", 3);
    d.setNumber("EditBackOffset", 60);
    d.setNumber("EditBackBottomWidth1", 400);
}

// SetUp only opens the data folder and builds the commands. Each test imports and packs its own
// example through packed(), changing the database between import and packing when it needs to.
class DxfMachiningTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        startup = std::make_unique<AppStartup>(prompter);
        StartupOptions options;
        // The machining data is what settings() and the drawer test read through
        // startup->machining().
        options.machiningData = true;
        ASSERT_TRUE(startup->open(options)) << startup->errorString().toStdString();
        optimizer = std::make_unique<OptimizeCommands>(startup->session());
        commands = std::make_unique<MainCommands>(*startup, *optimizer);
    }
    void TearDown() override {
        commands.reset();
        optimizer.reset();
        startup.reset();
        DataFolderTest::TearDown();
    }
    // The kitchen example imported and packed (after the change, when one is given); the materials with
    // their results.
    std::vector<const TMaterial*> packedKitchen(const std::function<void()>& change = {}) {
        return packed(QStringLiteral("kitchen_part_list_2.csv"), change);
    }
    // The change runs after Start imports the rows and before Batch packs them, so row edits reach
    // both packing and export. The pointers returned point into the session's materials list.
    std::vector<const TMaterial*> packed(const QString& example, const std::function<void()>& change = {}) {
        const QString file = QDir(tempPath()).filePath(example);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/") + example, file));
        EXPECT_TRUE(commands->Start(file));
        if (change) change();
        EXPECT_TRUE(optimizer->Batch());
        EXPECT_TRUE(optimizer->waitForFinished());
        std::vector<const TMaterial*> materials;
        const MaterialsList& list = startup->session().materialsList();
        for (int i = 0; i < list.count(); ++i)
            materials.push_back(&list.at(i));
        return materials;
    }
    // The jobs folder sits in the temp folder. Switches, layer names and label choices are copied
    // from the stored machining data; rule sets and drawers are left empty for each test to load.
    DxfExportSettings settings() {
        TDxfData& machining = startup->machining();
        DxfExportSettings s;
        s.jobsFolder = QDir(tempPath()).filePath(QStringLiteral("Jobs"));
        s.jobName = QStringLiteral("Kitchen");
        s.switches = machining.switches();
        s.layers = machining.layerNames();
        s.labelChoices = machining.labelChoices();
        return s;
    }

    ScriptedPrompter prompter;
    std::unique_ptr<AppStartup> startup;
    std::unique_ptr<OptimizeCommands> optimizer;
    std::unique_ptr<MainCommands> commands;
};

TEST_F(DxfMachiningTest, EveryFaceHoleOfTheKitchenLiesInsideItsPartAndNoTwoHolesOfAPartOverlap) {
    const std::vector<const TMaterial*> materials = packedKitchen();
    ASSERT_FALSE(materials.empty());
    DxfExportSettings s = settings();
    QString error;
    // Reads the rule sets that the packed materials' parts name.
    ASSERT_TRUE(LoadExportRuleSets(startup->data().db(), materials, s.ruleSets, &error))
        << error.toStdString();
    ASSERT_EQ(s.ruleSets.sets().size(), 1u) << "the kitchen names only the default set";
    // The stored default set with every kind of hole this machining drills turned on, at a shop's values.
    RuleSet rules = s.ruleSets.sets().front().values;
    rules.setNumber("EditConstructDepth", 12);
    rules.setNumber("EditConstructLength", 30);
    rules.setNumber("EditConstructDepth_2", 12);
    rules.setNumber("EditHingeDepth", 12);
    rules.setNumber("EditHingeDiameter", 5);
    rules.setNumber("EditThirdDepth", 10);
    rules.setNumber("EditHingeCupDepth", 13);
    rules.setFlag("cbBalanceShotgun", true);
    // A fresh catalog holding just "default" with the changed values.
    s.ruleSets = RuleSetCatalog();
    s.ruleSets.add({QStringLiteral("default"), rules});
    s.switches.setFlag("cbOnePartPer", true);
    s.switches.setFlag("cbDxfHorizontal", true);
    s.switches.setFlag("cbDxfWantArcs", true);
    s.switches.setFlag("cbDxfCabNumber", true);
    s.switches.setFlag("cbDxfSheet", true);
    // Every part type's label choice set to position 7.
    for (LabelChoice& c : s.labelChoices)
        c.position = 7;

    const DxfExportResult r = ExportPlans(materials, s);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.unknownRuleSets.isEmpty());
    ASSERT_GE(r.fileCount, 30);
    int holes = 0;
    for (const QString& path : r.files) {
        SCOPED_TRACE(path.toStdString());
        // ASSERT, not EXPECT: the first file without exactly one outline ends the test, since its
        // holes would have nothing to be checked against.
        const PartFile part = ReadPartFile(path, s.layers[0]);
        ASSERT_EQ(part.outlines.size(), 1u);
        const std::vector<Pt>& outline = part.outlines[0];
        ExpectHolesInsideAndApart(part.holes, outline);
        holes += int(part.holes.size());
    }
    // Summed over every part file of the job.
    EXPECT_GT(holes, 100) << "the sides' shelf pins and construction holes";
    const dxf_test::CheckResult check = dxf_test::RunDxfCheck(r.files);
    if (check.available) EXPECT_TRUE(check.passed) << check.output.toStdString();
}

// The case variants the part rows can carry, set on the imported rows: bottoms stand on legs over a
// partition in a joint variant, tops are screwed down or laid over a side, sides carry a fixed shelf.
void SetCaseVariants(QSqlDatabase db) {
    // Writes raw column strings into the imported Parts rows. Splitting by CabNum parity puts both
    // variants of a part type into the same job.
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec("UPDATE [Parts] SET [Values] = '0,0,0,0,0,0,18,6,0,0,0,0,0,1', [Gaps] = '3,3,2,529', "
                       "[Legs] = '100,100,50,50,0,0', [Fixed] = '250,0,0' WHERE [PartType] = 2"))
        << q.lastError().text().toStdString();
    EXPECT_TRUE(
        q.exec("UPDATE [Parts] SET [Values] = '0,0,0,0,0,0,0,0,0,0,0,0,0,-1' WHERE [PartType] = 1 AND "
               "[CabNum] % 2 = 0"));
    EXPECT_TRUE(
        q.exec("UPDATE [Parts] SET [Values] = '0,0,0,0,0,0,0,6,96,0,0,0,0,2' WHERE [PartType] = 1 AND "
               "[CabNum] % 2 = 1"));
    EXPECT_TRUE(
        q.exec("UPDATE [Parts] SET [Fixed] = '360,0,0', [Values] = '0,0,0,0,0,0,0,6' WHERE [PartType] IN "
               "(6, 7) AND [CabNum] % 2 = 0"));
    // The whole-part variant: the side's own housings.
    EXPECT_TRUE(q.exec("UPDATE [Parts] SET [Fixed] = '360,0,0', [Values] = '0,0,0,0,0,0,0,6,96,0,0,1' WHERE "
                       "[PartType] IN (6, 7) AND [CabNum] % 2 = 1"));
    // Types 10 and 11 take a single variant each.
    EXPECT_TRUE(q.exec("UPDATE [Parts] SET [Fixed] = '360,0,0' WHERE [PartType] = 10"));
    EXPECT_TRUE(q.exec("UPDATE [Parts] SET [Values] = '0,0,0,0,0,0,0,0,0,0,0,1' WHERE [PartType] = 11"));
}

TEST_F(DxfMachiningTest, WithEveryMachiningOnTheKitchensCaseMachiningStaysOnItsParts) {
    // The variants are written between import and packing, so the export machines them.
    const std::vector<const TMaterial*> materials =
        packedKitchen([&] { SetCaseVariants(startup->data().db()); });
    ASSERT_FALSE(materials.empty());
    DxfExportSettings s = settings();
    QString error;
    ASSERT_TRUE(LoadExportRuleSets(startup->data().db(), materials, s.ruleSets, &error))
        << error.toStdString();
    RuleSet rules = s.ruleSets.sets().front().values;
    // The stored default set's values with every kind of machining on, under the distinct case
    // layer names.
    EveryMachiningOn(rules);
    NameCaseLayers(s.layers);
    s.ruleSets = RuleSetCatalog();
    s.ruleSets.add({QStringLiteral("default"), rules});
    s.switches.setFlag("cbOnePartPer", true);
    s.switches.setFlag("cbDxfHorizontal", true);
    s.switches.setFlag("cbDxfWantArcs", true);
    const DxfExportResult r = ExportPlans(materials, s);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_GE(r.fileCount, 30);
    // Checks every file's holes and cuts against its outline, and counts the cuts per layer.
    const QMap<QString, int> cuts = CheckPartFiles(r.files, s.layers);
    EXPECT_GT(cuts.value(s.layers[1]), 0) << "the sides' and bottoms' blind dados";
    EXPECT_GT(cuts.value(s.layers[8]), 0) << "the bottoms' construction pockets";
    // Every new kind of hole is in the files.
    QMap<QString, int> layers;
    // Counts every code-8 value in the file, which covers the layers of holes as well as
    // polylines.
    for (const QString& path : r.files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        for (const QString& v : dxf_test::Values(lines, 8))
            ++layers[v];
    }
    // Slots 1 and 8 are missing from this list because the cut counts above already cover them.
    for (const int slot : {3, 7, 9, 18, 20, 21, 25, 26, 27, 34, 35, 37, 38}) {
        SCOPED_TRACE(slot);
        EXPECT_GT(layers.value(s.layers[std::size_t(slot)]), 0) << s.layers[std::size_t(slot)].toStdString();
    }
    const dxf_test::CheckResult check = dxf_test::RunDxfCheck(r.files);
    if (check.available) EXPECT_TRUE(check.passed) << check.output.toStdString();
}

TEST_F(DxfMachiningTest, DrawerPartsHolesLieInsideAndTheirCutsStayInsideOrRunOutOverAnEdge) {
    // The drawer cabinet's sides carry its three drawers (fronts 176, 176 and 356 high, boxes 500 deep).
    const std::vector<const TMaterial*> materials = packedKitchen([&] {
        QSqlQuery q(startup->data().db());
        // Exactly two rows must change: that cabinet's two sides.
        EXPECT_TRUE(q.exec("UPDATE [Parts] SET [Doors] = '0,176,0,500,0,140,18,180,176,0,500,0,140,18,360,"
                           "356,0,500,0,300,18' WHERE [PartType] IN (6, 7) AND [CabNum] = 3"));
        EXPECT_EQ(q.numRowsAffected(), 2);
    });
    ASSERT_FALSE(materials.empty());
    TDxfData& machining = startup->machining();
    // The shop values are written under the current drawer system's id, together with two slide
    // lengths and their hole lists.
    const int id = machining.drawerSystemId();
    ShopDrawerSystem(machining.drawers());
    ASSERT_TRUE(machining.writeDrawerSystem(id));
    ASSERT_TRUE(
        machining.writeSlideDetails(id, {{0, QStringLiteral("Full extension 450"), true, 450,
                                          QStringLiteral("37,261"), QStringLiteral("35,259")},
                                         {1, QStringLiteral("Full extension 500"), true, 500,
                                          QStringLiteral("37,261,389"), QStringLiteral("35,259,387")}}));
    // Reloaded so that s.drawers.load below reads what was just written.
    ASSERT_TRUE(machining.loadAllDrawerSystems());
    DxfExportSettings s = settings();
    QString error;
    ASSERT_TRUE(LoadExportRuleSets(startup->data().db(), materials, s.ruleSets, &error))
        << error.toStdString();
    ASSERT_TRUE(s.drawers.load(machining, &error)) << error.toStdString();
    s.switches.setFlag("cbOnePartPer", true);
    s.switches.setFlag("cbDxfHorizontal", true);
    s.switches.setFlag("cbDxfWantArcs", true);
    s.switches.setFlag("cbPulloutsUseSlides", true);

    const DxfExportResult r = ExportPlans(materials, s);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Drawer machining uses the drawer system's own layer names, not s.layers.
    const LayerNames& names = machining.drawers().layerNames;
    QSet<QString> holeLayers, cutLayers;
    for (const int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 16, 17, 18, 19, 30, 31})
        holeLayers.insert(names[std::size_t(slot)]);
    for (const int slot : {12, 15, 20, 21, 32, 33, 34, 35})
        cutLayers.insert(names[std::size_t(slot)]);
    int drawerHoles = 0, drawerCuts = 0;
    for (const QString& path : r.files) {
        SCOPED_TRACE(path.toStdString());
        const PartFile part = ReadPartFile(path, s.layers[0]);
        for (const Circle& c : part.holes)
            drawerHoles += holeLayers.contains(c.layer);
        ASSERT_EQ(part.outlines.size(), 1u);
        const std::vector<Pt>& outline = part.outlines[0];
        // The outline's bounding box, used for the run-out test below.
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (const Pt& p : outline) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        ExpectHolesInsideAndApart(part.holes, outline);
        // A groove, dado or pocket lies inside the part across its run, and inside it or out over the
        // edges along its run: it never cuts into the part from the side.
        for (const auto& [layer, points] : part.others) {
            if (!cutLayers.contains(layer) || points.empty()) continue;
            ++drawerCuts;
            // xInside or yInside: the cut stays within the part across one axis. meets: some
            // vertex lies strictly inside. For a 500 × 400 part, a groove from (−5,10) to (505,10)
            // passes on y, while one from (−5,−5) to (10,10) leaves on both axes and fails.
            bool xInside = true, yInside = true, meets = false;
            for (const Pt& p : points) {
                xInside = xInside && p.x >= minX - 1e-6 && p.x <= maxX + 1e-6;
                yInside = yInside && p.y >= minY - 1e-6 && p.y <= maxY + 1e-6;
                meets = meets || (p.x > minX && p.x < maxX && p.y > minY && p.y < maxY);
            }
            EXPECT_TRUE(xInside || yInside) << layer.toStdString() << " leaves the part on two sides";
            EXPECT_TRUE(meets) << layer.toStdString() << " misses the part";
        }
    }
    EXPECT_GT(drawerHoles, 50) << "box, front and cabinet system holes";
    EXPECT_GT(drawerCuts, 10) << "the bottom grooves of the boxes";
    const dxf_test::CheckResult check = dxf_test::RunDxfCheck(r.files);
    if (check.available) EXPECT_TRUE(check.passed) << check.output.toStdString();
}

TEST_F(DxfMachiningTest, WithEveryMachiningOnTheLargeShopsCaseMachiningStaysOnItsParts) {
    const std::vector<const TMaterial*> materials =
        packed(QStringLiteral("large_shop_part_list.csv"), [&] { SetCaseVariants(startup->data().db()); });
    ASSERT_FALSE(materials.empty());
    DxfExportSettings s = settings();
    QString error;
    ASSERT_TRUE(LoadExportRuleSets(startup->data().db(), materials, s.ruleSets, &error))
        << error.toStdString();
    ASSERT_FALSE(s.ruleSets.empty());
    RuleSet rules = s.ruleSets.sets().front().values;
    EveryMachiningOn(rules);
    NameCaseLayers(s.layers);
    // Every set the parts name is re-added under its own name with the same changed values, so
    // each part still finds its set.
    const RuleSetCatalog loaded = s.ruleSets;
    s.ruleSets = RuleSetCatalog();
    for (const NamedRuleSet& set : loaded.sets())
        s.ruleSets.add({set.name, rules});
    s.switches.setFlag("cbOnePartPer", true);
    s.switches.setFlag("cbDxfHorizontal", true);
    s.switches.setFlag("cbDxfWantArcs", true);
    const DxfExportResult r = ExportPlans(materials, s);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // At least 1000 part files, one per part.
    ASSERT_GE(r.fileCount, 1000);
    const QMap<QString, int> cuts = CheckPartFiles(r.files, s.layers);
    EXPECT_GT(cuts.value(s.layers[1]), 0);
    // ezdxf's audit over every 20th file: the whole set takes minutes under the sanitizers.
    QStringList sample;
    // Indices 0, 20, 40, and so on.
    for (qsizetype i = 0; i < r.files.size(); i += 20)
        sample.append(r.files[i]);
    const dxf_test::CheckResult check = dxf_test::RunDxfCheck(sample);
    if (check.available) EXPECT_TRUE(check.passed) << check.output.toStdString();
}

TEST_F(DxfMachiningTest, APartsRuleNameFindsItsSetAndUnknownNamesAreReported) {
    // A second set, and part rules spelled in other ways.
    const std::vector<const TMaterial*> again = packedKitchen([&] {
        QSqlQuery q(startup->data().db());
        // A second rule, "Shop", with its own DxfGroup row under the same id.
        EXPECT_TRUE(q.exec("INSERT INTO [Rules] ([Name], [ID], [Note]) VALUES ('Shop', 2, '')"));
        EXPECT_TRUE(q.exec("INSERT INTO [DxfGroup] ([ID], [Shelves]) VALUES (2, '11,5,32,128,128,37|-42,128,"
                           "128,37|-42,3,-1,2000,1,300')"));
        // The leading and trailing spaces and the other letter cases are deliberate: of the three
        // names only "Bathroom" must go unreported as found.
        EXPECT_TRUE(q.exec("UPDATE [Parts] SET [Rule] = '  shop ' WHERE [PartType] = 6"));
        EXPECT_TRUE(q.exec("UPDATE [Parts] SET [Rule] = 'Bathroom' WHERE [PartType] = 7"));
        EXPECT_TRUE(q.exec("UPDATE [Parts] SET [Rule] = 'DEFAULT' WHERE [PartType] = 2"));
    });
    ASSERT_FALSE(again.empty());
    DxfExportSettings s = settings();
    QString error;
    ASSERT_TRUE(LoadExportRuleSets(startup->data().db(), again, s.ruleSets, &error)) << error.toStdString();
    // The spaced lowercase "shop" and the uppercase "DEFAULT" resolve to the two stored sets,
    // which are read once each.
    ASSERT_EQ(s.ruleSets.sets().size(), 2u) << "default and Shop, each read once";
    s.switches.setFlag("cbOnePartPer", true);
    // With blocks on, the block names carry the set name, which is how the files show which set
    // drilled each part.
    s.switches.setFlag("cbDxfBlocks", true);
    const DxfExportResult r = ExportPlans(again, s);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Only the name that matches no set is listed, and the report repeats it.
    EXPECT_EQ(r.unknownRuleSets, QStringList{QStringLiteral("Bathroom")});
    EXPECT_TRUE(DxfExportReport(r).contains(QStringLiteral("Bathroom")));
    // Left sides drill 11 deep by "Shop", right sides 8 by "default"; the block names say which set.
    bool shop = false, fallback = false;
    for (const QString& path : r.files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Bounded by CRLFs, so each pattern matches a whole value line.
        shop = shop || bytes.contains("\r\nShopShelfHoles11_D5\r\n");
        fallback = fallback || bytes.contains("\r\ndefaultShelfHoles8_D5\r\n");
    }
    EXPECT_TRUE(shop);
    EXPECT_TRUE(fallback);
}

} // namespace
