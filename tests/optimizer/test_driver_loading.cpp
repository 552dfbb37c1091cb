// Loading a material's parts, sheet and off cuts from the job database into a packing problem.
#include "test_parts_fixture.h"

#include "data/edging_list.h"
#include "optimizer/material_stock.h"
#include "optimizer/part_loader.h"
#include "rules/cnc_switches.h"

#include <cmath>

namespace {

// A part whose size falls within any switched-on limit grows by twice the padding, so 2 mm of
// padding gives an oversize of 4. The second value is an area limit and the third and fourth are
// side limits; a zero turns a limit off. For example, 200 x 150 = 30000 is at the area limit and
// pads, while 200 x 151 = 30200 is above it and does not.
TEST(PartPadding, SmallPartsGrowByTwiceThePadding) {
    struct Case {
        PartPadding padding;
        double ht, wd, oversize;
    };
    // Padding of zero or below yields no oversize even when a limit matches. A padding of -2
    // therefore gives 0, not -4, and never shrinks a part.
    const Case cases[] = {
        {{2, 0, 100, 0}, 250, 80, 4},     // narrow
        {{2, 0, 100, 0}, 250, 100, 4},    // the limit itself is narrow
        {{2, 0, 100, 0}, 250, 101, 0},    // wider than the limit
        {{2, 0, 0, 60}, 50, 700, 4},      // extra narrow
        {{2, 30000, 0, 0}, 200, 150, 4},  // small area, at the limit
        {{2, 30000, 0, 0}, 200, 151, 0},  // above it
        {{0, 30000, 100, 60}, 50, 50, 0}, // no padding, no oversize
        {{1.5, 0, 0, 0}, 10, 10, 0},      // no limit switched on
        {{-2, 0, 100, 0}, 250, 80, 0},    // a negative padding pads nothing
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PartOversize(c.padding, c.ht, c.wd), c.oversize)
            << c.padding.padding << " " << c.ht << "x" << c.wd;
}

// With edges {1, 2, 3, 4}, the length deduction is edge 3 + edge 4 = 7 and the width deduction is
// edge 1 + edge 2 = 3. Some pairs of part type and cabinet type deduct nothing. Part type 3 in
// cabinet type 3 deducts only while edge 4 has a thickness. In cabinet types 8 and 9 the listed
// part types follow their own width rules, while the length stays 7.
TEST(EdgingDeduction, FollowsCabinetAndPartType) {
    // The diagonal edge of a corner cabinet counts edge 1 times the square root of two, so part
    // type 3 in cabinet type 8 deducts 2 + 3 + 1.414 = 6.414 from the width.
    const double r2 = std::sqrt(2.0);
    const std::array<double, 4> e{1, 2, 3, 4};
    struct Case {
        int partType, cabType;
        std::array<double, 4> edge;
        double corner;
        EdgingDeduction expected;
    };
    const Case cases[] = {
        {0, 0, e, 0, {7, 3}}, // plain part: length e3+e4, width e1+e2
        {1, 2, e, 0, {0, 0}}, // exempt cabinet and part types
        {2, 6, e, 0, {0, 0}},
        {3, 2, e, 0, {0, 0}},
        {3, 3, e, 0, {7, 3}},              // part type 3 in cabinet type 3 with edge 4 banded
        {3, 3, {1, 2, 3, 0}, 0, {0, 0}},   // ... and without
        {4, 3, e, 0, {7, 3}},              // other part types are deducted
        {3, 8, e, 0, {7, 2 + 3 + r2 * 1}}, // corner cabinets
        {1, 9, e, 5, {7, 1}},              // with a corner number
        {2, 8, e, 0, {7, r2 * 1}},         // without
        {0, 8, e, 0, {7, 3}},              // other part types in corner cabinets
    };
    for (const Case& c : cases) {
        const EdgingDeduction d = EdgingDeductions(c.partType, c.cabType, c.edge, c.corner);
        EXPECT_DOUBLE_EQ(d.length, c.expected.length) << c.partType << "/" << c.cabType;
        EXPECT_DOUBLE_EQ(d.width, c.expected.width) << c.partType << "/" << c.cabType;
    }
}

// Comma separated items fill the array from the first slot. An empty or unreadable item gives 0
// and items past the array's size are dropped. Every slot is rewritten, so none of the earlier 9s
// survive. Spaces round a number and a minus sign are accepted.
TEST(PartLists, NumbersFillInOrderAndMissingOnesAreZero) {
    std::array<double, 4> out{9, 9, 9, 9};
    SplitNumbers("1.5,,x,7,8,9", out);
    EXPECT_EQ(out, (std::array<double, 4>{1.5, 0, 0, 7}));
    SplitNumbers("", out);
    EXPECT_EQ(out, (std::array<double, 4>{}));
    SplitNumbers(" 2 , -3", out);
    EXPECT_EQ(out, (std::array<double, 4>{2, -3, 0, 0}));
}

// Only text that reads as a number above zero counts as a size. A leading-dot decimal and exponent
// form are read; zero in any spelling, a negative and non-numeric text are turned away.
TEST(PartLists, OnlySizesAboveZeroLoad) {
    struct Case {
        const char* text;
        bool loads;
    };
    const Case cases[] = {{"600.0", true}, {".5", true},    {"0", false},   {"0.0", false}, {".0", false},
                          {"", false},     {"-3.0", false}, {"abc", false}, {"1e3", true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPositiveSizeText(QString::fromLatin1(c.text)), c.loads) << c.text;
}

// Runs the loader for one material of a project. The edging list is rebuilt from the database
// first because the edging codes of part rows are looked up in it. Zero padding gives no oversize,
// and a failed load prints its error text.
class PartLoaderTest : public RecordsTest {
protected:
    MaterialParts load(int materialId, const PartPadding& padding = {}, int project = 1) {
        EdgingList edgings;
        EXPECT_TRUE(edgings.RebuildEdgingList(db()));
        MaterialParts parts;
        QString error;
        EXPECT_TRUE(LoadMaterialParts(db(), project, materialId, edgings, padding, parts, &error))
            << error.toStdString();
        return parts;
    }
};

// A row loads only when it belongs to the material and to project 1, has a quantity above zero, is
// not flagged, and has length and width texts above zero. A null flag counts as unflagged. Ids,
// rows and extras come back in the same order, one entry each per loaded row.
TEST_F(PartLoaderTest, FiltersTheRowsOfTheMaterial) {
    const int oak = addMaterial("Oak", "18.0"), birch = addMaterial("Birch", "18.0");
    const int a = addPart("A", {{"MaterialID", oak}});
    addPart("qty0", {{"MaterialID", oak}, {"Quantity", 0}});
    addPart("flagged", {{"MaterialID", oak}, {"Flag", 1}});
    const int unflagged = addPart("nullflag", {{"MaterialID", oak}, {"Flag", QVariant()}});
    addPart("zero", {{"MaterialID", oak}, {"Length", "0"}});
    addPart("empty", {{"MaterialID", oak}, {"Width", ""}});
    addPart("negative", {{"MaterialID", oak}, {"Width", "-300.0"}});
    addPart("birch", {{"MaterialID", birch}});
    addPart("otherjob", {{"MaterialID", oak}, {"ProjectID", 2}});
    const MaterialParts parts = load(oak);
    EXPECT_EQ(parts.ids, (std::vector<int>{a, unflagged}));
    ASSERT_EQ(parts.rows.size(), 2u);
    EXPECT_EQ(parts.rows[0].details->PartID, "A");
    EXPECT_EQ(parts.extras.size(), 2u);
}

// Stored rotations 0 and 3 map to their own rules. Each other value here falls back to IfNoGrain
// and adds one warning, in row order, so the three unknown values give three warnings, the first
// naming its part.
TEST_F(PartLoaderTest, AnUnknownStoredRotationReadsAsTheGrainKeepingDefault) {
    const int oak = addMaterial("Oak", "18.0");
    for (int rotate : {0, 3, 4, -1, 40000})
        addPart(QStringLiteral("r%1").arg(rotate), {{"MaterialID", oak}, {"Rotate", rotate}});
    const MaterialParts parts = load(oak);
    ASSERT_EQ(parts.rows.size(), 5u);
    const RotateRule read[] = {RotateRule::IfNoGrain, RotateRule::Must, RotateRule::IfNoGrain,
                               RotateRule::IfNoGrain, RotateRule::IfNoGrain};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(parts.rows[i].rotate, read[i]) << i;
    ASSERT_EQ(parts.warnings.size(), 3);
    EXPECT_TRUE(parts.warnings[0].contains("r4")) << parts.warnings[0].toStdString();
    EXPECT_TRUE(parts.warnings[2].contains("40000")) << parts.warnings[2].toStdString();
}

// Loads one fully filled row with padding 2 and a narrow limit of 100, so the 80 wide part gets an
// oversize of 4. It then checks that each column reaches its field and that the extras carry over
// into a run.
TEST_F(PartLoaderTest, ReadsSizesEdgingStretchersAndMachining) {
    const int oak = addMaterial("Oak", "18.0");
    addEdging("PVC", 1, {{"SymbolID", 3}, {"Color", 0x112233}});
    addEdging("ABS", 2, {{"SymbolID", 5}, {"Color", 0x445566}});
    const QString longText(200, u'x');
    const int id = addPart("P-1", {{"MaterialID", oak},
                                   {"Quantity", 3},
                                   {"HT", 250.0},
                                   {"WD", 80.0},
                                   {"Length", "250.0"},
                                   {"Width", "80.0"},
                                   {"Edging", "pvc-ABS--nope"},
                                   {"Stretchers", "2,100.5"},
                                   {"Drawers", "1,2,3,4,5,6,7"},
                                   {"Corners", "0,9"},
                                   {"Handless", "4.5"},
                                   {"Cabinet", " 12 "},
                                   {"Job", longText},
                                   {"Description", longText},
                                   {"Rotate", 2},
                                   {"Version", 4},
                                   {"Base", 1},
                                   {"PartType", 7},
                                   {"CabType", 1},
                                   {"FrameType", 2}});
    const MaterialParts parts = load(oak, {2, 0, 100, 0});
    ASSERT_EQ(parts.rows.size(), 1u);
    const PartRowInput& row = parts.rows[0];
    EXPECT_EQ(row.partId, id);
    EXPECT_EQ(row.quantity, 3);
    EXPECT_EQ(row.rotate, RotateRule::Allowed);
    EXPECT_EQ(row.version, 4);
    EXPECT_EQ(row.PartType, 7);
    EXPECT_EQ(row.FrameType, 2);
    // The cabinet text " 12 " is read with its surrounding spaces ignored.
    EXPECT_EQ(row.cabinetNumber, 12);
    EXPECT_DOUBLE_EQ(row.thickness, 18);
    // The oversize is added before the edging is deducted: 250 + 4 - 0 = 254 and 80 + 4 - 3 = 81.
    EXPECT_DOUBLE_EQ(row.oversize, 4);
    // Edges 3 and 4 (none) shorten the length; edges 1 and 2 (1 + 2 mm) the width.
    EXPECT_DOUBLE_EQ(row.length, 254);
    EXPECT_DOUBLE_EQ(row.width, 84 - 3);

    const TPartDetails& d = *row.details;
    // Edging text splits at dashes and matches codes regardless of case, so "pvc" finds PVC. The
    // empty item and the unknown "nope" both leave an empty code, color -1, thickness 0 and symbol
    // 0, while the raw text is kept unchanged.
    EXPECT_EQ(d.edgeCode, (std::array<QString, 4>{"PVC", "ABS", "", ""}));
    EXPECT_EQ(d.edgeColor, (std::array<double, 4>{0x112233, 0x445566, -1, -1}));
    EXPECT_EQ(d.edgeThickness, (std::array<double, 4>{1, 2, 0, 0}));
    EXPECT_EQ(d.edgeSymbol, (std::array<int32_t, 4>{3, 5, 0, 0}));
    // A list longer than its array is cut, so seven drawer values fill six slots. An absent list
    // such as Doors reads as zeros.
    EXPECT_EQ(d.Drawers, (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_DOUBLE_EQ(d.Corners[1], 9);
    EXPECT_DOUBLE_EQ(d.Handless[0], 4.5);
    EXPECT_DOUBLE_EQ(d.Doors[0], 0);
    // Over-long text is cut to its field's limit rather than rejected.
    EXPECT_EQ(d.Job.size(), PartTextLimit::Job);
    EXPECT_EQ(d.Description.size(), PartTextLimit::Description);
    EXPECT_EQ(d.Edging, "pvc-ABS--nope");

    const PartRowExtras& e = parts.extras[0];
    EXPECT_EQ(e.stretcherCount, 2);
    EXPECT_DOUBLE_EQ(e.stretcherSize, 100.5);
    EXPECT_DOUBLE_EQ(e.stretcherThickness, 18); // the row's thickness when the list has none
    EXPECT_EQ(e.stretcherKind, 0);
    EXPECT_TRUE(e.base);

    // The extras reach the part in a run.
    tPack run;
    run.stockLength = 2440;
    run.stockWidth = 1220;
    ASSERT_TRUE(run.AddPart(row));
    // Extras are applied after AddPart, since they are written onto parts the run already holds.
    // The single base flag fills both Base entries.
    ApplyPartExtras(run, parts);
    EXPECT_EQ(run.parts[0]->stretcherCount, 2);
    EXPECT_DOUBLE_EQ(run.parts[0]->stretcherThickness, 18);
    EXPECT_EQ(run.parts[0]->Base, (std::array<bool, 2>{true, true}));
}

// Both parts carry 2 mm edging on all four edges. The exempt pair (part type 1 in cabinet type 2)
// keeps the default 600 x 300, while the plain part loses 2 + 2 from each side: 596 x 296.
TEST_F(PartLoaderTest, ExemptCabinetPartsKeepTheirSize) {
    const int oak = addMaterial("Oak", "18.0");
    addEdging("E", 2);
    addPart("side", {{"MaterialID", oak}, {"Edging", "E-E-E-E"}, {"PartType", 1}, {"CabType", 2}});
    addPart("plain", {{"MaterialID", oak}, {"Edging", "E-E-E-E"}});
    const MaterialParts parts = load(oak);
    ASSERT_EQ(parts.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(parts.rows[0].length, 600);
    EXPECT_DOUBLE_EQ(parts.rows[0].width, 300);
    EXPECT_DOUBLE_EQ(parts.rows[1].length, 596);
    EXPECT_DOUBLE_EQ(parts.rows[1].width, 296);
}

// The four items are count, size, thickness and kind. A given thickness replaces the row's 18, and
// with no Base value the base flag stays off.
TEST_F(PartLoaderTest, StretchersReadAllFourItems) {
    const int oak = addMaterial("Oak", "18.0");
    addPart("s", {{"MaterialID", oak}, {"Stretchers", "3,80.0,15.5,2"}});
    const MaterialParts parts = load(oak);
    ASSERT_EQ(parts.extras.size(), 1u);
    EXPECT_EQ(parts.extras[0].stretcherCount, 3);
    EXPECT_DOUBLE_EQ(parts.extras[0].stretcherSize, 80);
    EXPECT_DOUBLE_EQ(parts.extras[0].stretcherThickness, 15.5);
    EXPECT_EQ(parts.extras[0].stretcherKind, 2);
    EXPECT_FALSE(parts.extras[0].base);
}

// The 18.0 row is chosen over the 19.0 one by its thickness text. A trim of 10 on each side makes
// 2500 into 2480 and the width 1220 into 1200. Kerf comes from KF and grain from HasGrain. An off
// cut row needs the material's id, a quantity above zero and room left once trimmed: a length of
// 15 leaves nothing after 2 x 10.
TEST_F(PartLoaderTest, SheetRowAndOffcutsMakeThePackingProblem) {
    addMaterial("Oak", "19.0"); // another thickness
    const int oak = addMaterial(
        "Oak", "18.0", {{"KF", 4.0}, {"Cost", 5000}, {"HasGrain", 1}, {"Length", "2500.0"}, {"HT", 2500.0}});
    insertRow("Partial", {{"MaterialID", oak}, {"Length", "1000.0"}, {"Width", "500.0"}, {"Quantity", 2}});
    insertRow("Partial", {{"MaterialID", oak}, {"Length", "800.0"}, {"Width", "400.0"}, {"Quantity", 0}});
    insertRow("Partial", {{"MaterialID", oak}, {"Length", "15.0"}, {"Width", "400.0"}, {"Quantity", 1}});
    insertRow("Partial",
              {{"MaterialID", oak + 100}, {"Length", "900.0"}, {"Width", "450.0"}, {"Quantity", 1}});

    QString error;
    std::optional<SheetStock> stock = LoadMaterialStock(db(), "Oak", 18, {10, true, true}, &error);
    ASSERT_TRUE(stock) << error.toStdString();
    const PackingJob* job = &stock->job;
    EXPECT_DOUBLE_EQ(job->sheetLength, 2500);
    EXPECT_DOUBLE_EQ(job->stockLength(), 2480);
    EXPECT_DOUBLE_EQ(job->stockWidth(), 1200);
    EXPECT_DOUBLE_EQ(job->kerf, 4);
    EXPECT_TRUE(job->grain);
    EXPECT_TRUE(job->noRotation);
    ASSERT_EQ(job->offcuts.size(), 1u); // no quantity, nothing left after the trim, other sheet row
    EXPECT_EQ(job->offcuts[0].quantity, 2);
    EXPECT_DOUBLE_EQ(job->offcuts[0].length, 1000);
    EXPECT_DOUBLE_EQ(stock->sheet.cost, 5000);
    EXPECT_DOUBLE_EQ(stock->sheet.kerf, 4);
    // The sheet record keeps the untrimmed size, so its area is 2500 x 1220 while the job works on
    // the trimmed stock. Off cut lengths also stay untrimmed (1000).
    EXPECT_DOUBLE_EQ(stock->sheet.sheetLength * stock->sheet.sheetWidth, 2500.0 * 1220);
    EXPECT_FALSE(stock->sheet.noGrain);

    // Without the off cuts button, none.
    stock = LoadMaterialStock(db(), "Oak", 18, {10, false, false}, &error);
    ASSERT_TRUE(stock);
    EXPECT_TRUE(stock->job.offcuts.empty());

    // No 17 mm row exists, so no stock is returned and the error text is filled.
    EXPECT_FALSE(LoadMaterialStock(db(), "Oak", 17, {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Thickness text has at least one decimal, keeps further decimals only as needed and drops the
// leading zero below 1. This matches the text stored in material rows, such as "18.0".
TEST(SheetThickness, StoredTextOfTheThickness) {
    EXPECT_EQ(SheetThicknessText(18), "18.0");
    EXPECT_EQ(SheetThicknessText(12.7), "12.7");
    EXPECT_EQ(SheetThicknessText(19.05), "19.05");
    EXPECT_EQ(SheetThicknessText(0.5), ".5");
}

} // namespace
