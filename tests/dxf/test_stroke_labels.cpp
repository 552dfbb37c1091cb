// Engraved labels: where the box and the digits go for each label choice, turned or not; which edge symbol
// goes to which side; the glyphs drawn and inserted as blocks, once per file; and glyphs placed the same
// way whether drawn or inserted.
#include "dxf/block_names.h"
#include "dxf/stroke_glyphs.h"
#include "dxf/stroke_labels.h"
#include "dxf_test_support.h"

#include <cmath>
#include <numbers>

using namespace dxf_test;

namespace {

// Settings shared by the label tests. The expected numbers below follow from them: a pitch of 5 is
// the spacing 1.5 plus 3.5, and a one-digit box is 10.7 by 13.7.
LabelSettings Settings() {
    return LabelSettings{.scale = 1, .spacing = 1.5, .offset = 2, .symbolScale = 1};
}

// Builds a request on a part 600 long and 300 wide, with X offset 10 and Y offset 20. A non-empty
// block prefix makes the writer insert glyphs as blocks; clearing it makes the writer draw them.
LabelRequest Request(const QString& cabinet, int choice, bool turned) {
    LabelRequest r;
    r.choice = choice;
    r.cabinet = cabinet;
    r.length = 600;
    r.width = 300;
    r.turned = turned;
    r.xOffset = 10;
    r.yOffset = 20;
    r.partType = 6;
    r.layer = QStringLiteral("Labels");
    r.blockPrefix = QStringLiteral("defaultLabels");
    return r;
}

// One INSERT entity as read back: the block name from group 2, the insertion point from groups 10,
// 20 and 30, and the rotation in degrees from group 50.
struct Insert {
    QString name;
    double x = 0;
    double y = 0;
    double z = 0;
    double rotation = 0;
};

// Asks Entity for the n-th INSERT until it comes back empty, so the vector keeps the order in
// which the writer emitted the inserts.
std::vector<Insert> Inserts(const QStringList& lines) {
    std::vector<Insert> inserts;
    for (int n = 0;; ++n) {
        const std::vector<Group> e = Entity(lines, QStringLiteral("INSERT"), n);
        if (e.empty()) return inserts;
        inserts.push_back({ValueOf(e, 2), ValueOf(e, 10).toDouble(), ValueOf(e, 20).toDouble(),
                           ValueOf(e, 30).toDouble(), ValueOf(e, 50).toDouble()});
    }
}

using Labels = DxfFileTest;

TEST_F(Labels, TwoDigitsAtTheFarEndOfThePart) {
    beginSheet();
    // Set before writing because the inserts take their Z (group 30) from it, as checked below.
    dxf.insertZ = -0.5;
    const tLabels labels = WriteLabel(dxf, Request(QStringLiteral("12"), 5, false), Settings());
    end();
    // pitch 1.5 + 3.5; the box 2 digits x 5 + 1.5 + 2 x 2.1 long, 2 x 5.8 + 2.1 high.
    EXPECT_DOUBLE_EQ(labels.pitch, 5);
    EXPECT_DOUBLE_EQ(labels.boxWidth, 15.7);
    EXPECT_DOUBLE_EQ(labels.boxHeight, 13.7);
    // Choice 5 (front right): offset + x offset across, at the far end along the part.
    EXPECT_DOUBLE_EQ(labels.boxY, 12);
    // 600 - 2 - 15.7 - 20 = 562.3: the box's far edge stops short of the part's end by the offset
    // and the Y offset.
    EXPECT_DOUBLE_EQ(labels.boxX, 600 - 2 - 15.7 - 20);
    const std::vector<Insert> inserts = Inserts(dxf.lines());
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0].name, QLatin1String("defaultLabels_1"));
    EXPECT_EQ(inserts[1].name, QLatin1String("defaultLabels_2"));
    // 5.35 is half the box width (7.85) less half the pitch (2.5), so the first digit's centre
    // sits half a pitch before the box middle. 6.85 is half the box height.
    EXPECT_NEAR(inserts[0].x, 562.3 + 5.35, 1e-9);
    EXPECT_NEAR(inserts[0].y, 12 + 6.85, 1e-9);
    EXPECT_NEAR(inserts[1].x - inserts[0].x, 5, 1e-9);
    EXPECT_EQ(inserts[1].y, inserts[0].y);
    EXPECT_EQ(inserts[0].z, -0.5);
    EXPECT_EQ(inserts[0].rotation, 0);
    // The inserts carry the request's layer in group 8.
    EXPECT_EQ(ValueOf(Entity(dxf.lines(), QStringLiteral("INSERT")), 8), QLatin1String("Labels"));
}

TEST_F(Labels, ATurnedPartReadsDownwardsAlongY) {
    beginSheet();
    const tLabels labels = WriteLabel(dxf, Request(QStringLiteral("12"), 5, true), Settings());
    end();
    // Turned, choice 5 puts the box at offset plus X offset in X (2 + 10 = 12) and offset plus Y
    // offset in Y (2 + 20 = 22).
    EXPECT_DOUBLE_EQ(labels.boxX, 12);
    EXPECT_DOUBLE_EQ(labels.boxY, 22);
    const std::vector<Insert> inserts = Inserts(dxf.lines());
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_NEAR(inserts[0].x, 12 + 6.85, 1e-9);
    // Reading downwards, the first digit starts one pitch higher, at 22 + 5.35 + 5 = 32.35. The
    // second digit sits 5 below, at 27.35, and both are rotated -90 degrees.
    EXPECT_NEAR(inserts[0].y, 22 + 5.35 + 5, 1e-9);
    EXPECT_EQ(inserts[1].x, inserts[0].x);
    EXPECT_NEAR(inserts[1].y, inserts[0].y - 5, 1e-9);
    EXPECT_EQ(inserts[0].rotation, -90);
    EXPECT_EQ(inserts[1].rotation, -90);
}

TEST_F(Labels, TheBoxGoesWhereTheChoiceSays) {
    // One digit on a part 600 long and 300 wide: box 10.7 by 13.7, offset 2, X offset 10, Y offset 20.
    struct Case {
        int choice;
        double x, y, turnedX, turnedY;
    };
    // Each row holds the expected corner unturned and turned. Choice 1 unturned gives x 22 = 2 +
    // 20 and y 274.3 = 300 - 2 - 13.7 - 10. Centred choices give 294.65 = (600 - 10.7) / 2 or
    // 143.15 = (300 - 13.7) / 2, and use no offset on that axis.
    const Case cases[] = {
        {1, 22, 274.3, 274.3, 567.3},
        {2, 567.3, 274.3, 274.3, 22},
        {3, 294.65, 274.3, 274.3, 294.65},
        {4, 22, 12, 12, 567.3},
        {5, 567.3, 12, 12, 22},
        {6, 294.65, 12, 12, 294.65},
        {7, 294.65, 143.15, 143.15, 294.65},
        {8, 22, 143.15, 143.15, 567.3},
        {9, 567.3, 143.15, 143.15, 22},
    };
    for (const Case& c : cases) {
        for (const bool turned : {false, true}) {
            // tLabels is built directly here, so placement is checked without writing any DXF.
            // SetText fixes the box size, and Place fixes its corner from the same offsets and
            // part size that Request uses.
            tLabels labels(c.choice, Settings());
            labels.SetText(QStringLiteral("7"));
            labels.SetTurned(turned);
            labels.Place(10, 20, 300, 600);
            EXPECT_NEAR(labels.boxX, turned ? c.turnedX : c.x, 1e-9) << c.choice << " turned " << turned;
            EXPECT_NEAR(labels.boxY, turned ? c.turnedY : c.y, 1e-9) << c.choice << " turned " << turned;
        }
    }
    // Which offsets a choice uses, negatives counting as 0.
    EXPECT_EQ(LabelOffsets(1, 10, 20), std::make_pair(10.0, 20.0));
    EXPECT_EQ(LabelOffsets(3, 10, 20), std::make_pair(0.0, 20.0));
    EXPECT_EQ(LabelOffsets(6, 10, 20), std::make_pair(0.0, 20.0));
    EXPECT_EQ(LabelOffsets(7, 10, 20), std::make_pair(0.0, 0.0));
    EXPECT_EQ(LabelOffsets(9, 10, 20), std::make_pair(10.0, 0.0));
    EXPECT_EQ(LabelOffsets(2, -4, -1), std::make_pair(0.0, 0.0));
}

TEST_F(Labels, TheTextIsTheCabinetNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"12", "12"}, {"012", "12"}, {" 7 ", "7"},         {"A12", "0"},
        {"", "0"},    {"12.5", "0"}, {"99999999999", "0"},
    };
    // Leading zeros and surrounding blanks are dropped. Letters, a fraction or an eleven-digit
    // number all give "0".
    for (const auto& [cabinet, text] : cases)
        EXPECT_EQ(LabelText(QLatin1String(cabinet)), QLatin1String(text)) << cabinet;

    // A cabinet that is no number is engraved as 0; without blocks the glyph is drawn, ending in its name.
    beginSheet();
    LabelRequest request = Request(QStringLiteral("Wall"), 7, false);
    // With no block prefix the writer draws each glyph as a polyline instead of inserting a block.
    request.blockPrefix.clear();
    WriteLabel(dxf, request, Settings());
    end();
    EXPECT_TRUE(Inserts(dxf.lines()).empty());
    // Group 999 is the DXF comment code. The drawn glyph's comment carries the glyph name for the
    // cabinet read as 0.
    EXPECT_TRUE(Values(dxf.lines(), 999).contains(QStringLiteral("Label 0 ***************")));
    // Exactly one POLYLINE appears, because the zero glyph is a single closed stroke.
    EXPECT_EQ(dxf.lines().count(QStringLiteral("POLYLINE")), 1);
}

TEST_F(Labels, BlocksAreDefinedOncePerFile) {
    // Writing the same labels into two files checks that each file gets its own block definition
    // rather than relying on the first file's.
    for (const QString& name : {QStringLiteral("a.dxf"), QStringLiteral("b.dxf")}) {
        beginSheet(name);
        WriteLabel(dxf, Request(QStringLiteral("11"), 5, false), Settings());
        // The origin moves so the second label lands elsewhere. "11" inserts defaultLabels_1 twice
        // and "1" inserts it once more.
        dxf.SetOrigin(0, 1000, 0);
        WriteLabel(dxf, Request(QStringLiteral("1"), 5, false), Settings());
        end();
        // The digit 1 is inserted three times and defined once, in this file too.
        EXPECT_EQ(Inserts(dxf.lines()).size(), 3u) << name.toStdString();
        EXPECT_EQ(dxf.lines().count(QStringLiteral("BLOCK")), 1) << name.toStdString();
        EXPECT_EQ(dxf.lines().count(QStringLiteral("ENDBLK")), 1) << name.toStdString();
    }
    // After the loop, these are the second file's lines.
    const QStringList& lines = dxf.lines();
    const qsizetype block = lines.indexOf(QStringLiteral("BLOCK"));
    // The block header carries the layer, the name, flags 64 and a base X of 0, so the block's
    // coordinates are taken relative to each insertion point.
    EXPECT_EQ(lines.mid(block + 1, 8),
              (QStringList{QStringLiteral(" 8"), QStringLiteral("Labels"), QStringLiteral(" 2"),
                           QStringLiteral("defaultLabels_1"), QStringLiteral(" 70"), QStringLiteral("64"),
                           QStringLiteral(" 10"), QStringLiteral("0")}));
    // The block definition is written before the ENTITIES section that inserts it.
    EXPECT_LT(block, lines.indexOf(QStringLiteral("ENTITIES")));
}

TEST_F(Labels, EdgeSymbolsGoToTheirSides) {
    struct Case {
        int partType;
        bool rightHand;
        bool turned;
        // The four edge symbols as they land on the top, left, bottom and right sides, in that
        // order.
        std::array<int, 4> topLeftBottomRight;
    };
    // Using the edge numbers as their own symbols makes each result show which edge went to which
    // side.
    const std::array<int, 4> edges = {1, 2, 3, 4}; // edges 1..4
    // Part type 6 puts edge 2 on top, 3 on the left, 1 at the bottom and 4 on the right. The
    // right-hand 7 and the left-hand 31 swap left and right, while 37 does not. Turning type 6
    // rotates the sides to edge 3 on top, 1 on the left, 4 at the bottom and 2 on the right.
    const Case cases[] = {
        {6, false, false, {2, 3, 1, 4}},  {7, true, false, {2, 4, 1, 3}}, {37, true, false, {2, 3, 1, 4}},
        {31, false, false, {2, 4, 1, 3}}, {6, false, true, {3, 1, 4, 2}}, {7, true, true, {4, 1, 3, 2}},
    };
    for (const Case& c : cases) {
        TSym sym;
        sym.Assign(c.partType, edges, c.rightHand, c.turned);
        EXPECT_EQ(sym.symbols, c.topLeftBottomRight) << c.partType << " turned " << c.turned;
        // The angles stay fixed per side whatever the part: top 0, left 90, bottom 180, right 270.
        EXPECT_EQ(sym.angles, (std::array<double, 4>{0, 90, 180, 270}));
    }
    // Type 7 is right-handed even with 0. Type 9 depends on the second argument: 5 yes, 4 no. Type
    // 6 with 5 is not right-handed.
    EXPECT_TRUE(RightHandPart(7, 0));
    EXPECT_TRUE(RightHandPart(9, 5));
    EXPECT_FALSE(RightHandPart(9, 4));
    EXPECT_FALSE(RightHandPart(6, 5));

    // Triangle on edge 2 (top), line on edge 1 (bottom), square on edge 4 (right), nothing on edge 3.
    beginSheet();
    LabelRequest request = Request(QStringLiteral("5"), 7, false);
    // Symbols are listed for edges 1 to 4: line on 1, triangle on 2, nothing on 3, square on 4.
    // With part type 6 these reach the bottom, top, left and right sides.
    request.edgeSymbols = {3, 2, 0, 6};
    const tLabels labels = WriteLabel(dxf, request, Settings());
    end();
    const std::vector<Insert> inserts = Inserts(dxf.lines());
    ASSERT_EQ(inserts.size(), 4u); // three symbols, then the digit
    const double d = labels.boxWidth;
    const double f = labels.boxHeight;
    EXPECT_EQ(inserts[0].name, QLatin1String("defaultLabels_12"));
    EXPECT_NEAR(inserts[0].x, labels.boxX + d / 2, 1e-9);
    // The top symbol sits centred, 1.05 below the box top; 1.05 is the half height within which
    // every symbol glyph stays at scale 1.
    EXPECT_NEAR(inserts[0].y, labels.boxY + f - 1.05, 1e-9);
    EXPECT_EQ(inserts[0].rotation, 0);
    EXPECT_EQ(inserts[1].name, QLatin1String("defaultLabels_13"));
    // The bottom symbol mirrors the top one: 1.05 above the box bottom and turned 180 degrees.
    EXPECT_NEAR(inserts[1].y, labels.boxY + 1.05, 1e-9);
    EXPECT_EQ(inserts[1].rotation, 180);
    EXPECT_EQ(inserts[2].name, QLatin1String("defaultLabels_16"));
    // The right symbol sits 1.05 in from the right edge at half the box height, turned 270
    // degrees.
    EXPECT_NEAR(inserts[2].x, labels.boxX + d - 1.05, 1e-9);
    EXPECT_NEAR(inserts[2].y, labels.boxY + f / 2, 1e-9);
    EXPECT_EQ(inserts[2].rotation, 270);
    EXPECT_EQ(inserts[3].name, QLatin1String("defaultLabels_5"));
}

TEST_F(Labels, GlyphsFitTheirCell) {
    // Each digit glyph is one stroke inside a 3.5 by 6.5 cell centred on its origin, and is named
    // "Label" followed by its digit.
    for (int digit = 0; digit <= 9; ++digit) {
        const StrokeGlyph& glyph = DigitGlyph(digit);
        ASSERT_EQ(glyph.strokes.size(), 1u) << digit;
        EXPECT_EQ(QString::fromLatin1(glyph.name), QStringLiteral("Label %1").arg(digit));
        for (const GlyphVertex& v : glyph.strokes[0].vertices) {
            EXPECT_LE(std::abs(v.x), 1.75) << digit;
            EXPECT_LE(std::abs(v.y), 3.25) << digit;
        }
        // Only the zero is a closed ring.
        EXPECT_EQ(glyph.strokes[0].closed, digit == 0) << digit;
    }
    // Digits outside 0 to 9 give an empty glyph rather than failing.
    EXPECT_TRUE(DigitGlyph(10).strokes.empty());
    EXPECT_TRUE(DigitGlyph(-1).strokes.empty());

    // The list is indexed by symbol - 1, so it must cover every symbol up to kEdgeSymbolCount.
    const char* names[] = {"Ellipse", "Triangle", "Line", "Equal", "Cross", "Square", "Plate", "Arc"};
    for (int symbol = 1; symbol <= kEdgeSymbolCount; ++symbol) {
        // The second argument scales coordinates exactly: at 2 every vertex doubles. Bulges
        // describe an arc's shape rather than its size, so they stay the same.
        const StrokeGlyph one = SymbolGlyph(symbol, 1);
        const StrokeGlyph two = SymbolGlyph(symbol, 2);
        EXPECT_EQ(QString::fromLatin1(one.name), QStringLiteral("Label ") + QLatin1String(names[symbol - 1]));
        ASSERT_EQ(one.strokes.size(), two.strokes.size());
        for (std::size_t s = 0; s < one.strokes.size(); ++s)
            for (std::size_t i = 0; i < one.strokes[s].vertices.size(); ++i) {
                const GlyphVertex& a = one.strokes[s].vertices[i];
                const GlyphVertex& b = two.strokes[s].vertices[i];
                EXPECT_LE(std::abs(a.x), 1.75);
                EXPECT_LE(std::abs(a.y), 1.05);
                EXPECT_EQ(b.x, 2 * a.x);
                EXPECT_EQ(b.y, 2 * a.y);
                EXPECT_EQ(b.bulge, a.bulge);
            }
    }
    // Equal and Cross are the two-stroke symbols. Symbols 0 and 9 fall outside the range and give
    // empty glyphs.
    EXPECT_EQ(SymbolGlyph(4, 1).strokes.size(), 2u); // equal: two lines
    EXPECT_EQ(SymbolGlyph(5, 1).strokes.size(), 2u); // cross
    EXPECT_TRUE(SymbolGlyph(0, 1).strokes.empty());
    EXPECT_TRUE(SymbolGlyph(9, 1).strokes.empty());
}

TEST_F(Labels, ADrawnGlyphIsTurnedAboutItsInsertionPoint) {
    dxf.labelScale = 2;
    dxf.insertZ = -0.5;
    beginSheet();
    // The origin shift of 10 and 20 moves the first glyph's insertion point from (100, 50) to
    // (110, 70).
    dxf.SetOrigin(0, 10, 20);
    dxf.PlaceDigit(QStringLiteral("Labels"), 1, 90, {}, 100, 50);
    dxf.PlaceDigit(QStringLiteral("Labels"), 2, 0, {}, 0, 0);
    end();
    // (-1, 2.1325) x 2 turned a quarter counter-clockwise about (110, 70).
    const std::vector<Group> first = Entity(dxf.lines(), QStringLiteral("VERTEX"));
    // (-1, 2.1325) doubled is (-2, 4.265). A quarter turn counter-clockwise maps (x, y) to (-y,
    // x), giving (-4.265, -2), and adding (110, 70) gives (105.735, 68).
    EXPECT_EQ(ValueOf(first, 10), QLatin1String("105.735"));
    EXPECT_EQ(ValueOf(first, 20), QLatin1String("68"));
    // Both the vertex and its POLYLINE carry insertZ as their Z.
    EXPECT_EQ(ValueOf(first, 30), QLatin1String("-0.5"));
    EXPECT_EQ(ValueOf(Entity(dxf.lines(), QStringLiteral("POLYLINE")), 30), QLatin1String("-0.5"));
    // Bulges are not scaled.
    EXPECT_EQ(ValueOf(Entity(dxf.lines(), QStringLiteral("VERTEX"), 3), 42), QLatin1String("-1.1347"));
}

// Whatever way a glyph reaches the file, a reader finds its strokes in the same place: the insert's
// block transformed by its rotation and insertion point equals the glyph drawn directly, also on a
// swapped sheet file, where both turn with the sheet.
TEST_F(Labels, DrawnAndInsertedGlyphsLandAlike) {
    DxfRules rules;
    rules.swapSwitch = true;
    dxf.SetRules(rules);
    dxf.planExportRunning = true;
    // The comparison below ignores any insert scale, so at 1.5 the block's own vertices must
    // already carry the scale, just as the drawn ones do.
    dxf.labelScale = 1.5;
    // Each angle, including a quarter turn and a half turn, is written once drawn and once
    // inserted.
    for (const double angle : {0.0, -90.0, 180.0}) {
        beginSheet(QStringLiteral("drawn.dxf"));
        dxf.SetOrigin(0, 300, 200);
        dxf.PlaceDigit(QStringLiteral("Labels"), 4, angle, {}, 40, 60);
        end();
        std::vector<std::pair<double, double>> drawn;
        // Collects the drawn file's vertices in order until Entity runs out.
        for (int n = 0;; ++n) {
            const std::vector<Group> v = Entity(dxf.lines(), QStringLiteral("VERTEX"), n);
            if (v.empty()) break;
            drawn.push_back({ValueOf(v, 10).toDouble(), ValueOf(v, 20).toDouble()});
        }

        beginSheet(QStringLiteral("inserted.dxf"));
        dxf.SetOrigin(0, 300, 200);
        // A non-empty block name makes PlaceDigit insert a block instead of drawing the glyph.
        dxf.PlaceDigit(QStringLiteral("Labels"), 4, angle, DigitBlockName(QStringLiteral("r"), 4), 40, 60);
        end();
        const std::vector<Insert> inserts = Inserts(dxf.lines());
        ASSERT_EQ(inserts.size(), 1u);
        const Insert& insert = inserts[0];
        // The block's own vertices, inside BLOCKS.
        std::vector<std::pair<double, double>> local;
        // Scanning from the file's start to the first ENDBLK picks up only the block definition's
        // vertices, since the block is written before ENTITIES and the file has only one.
        const std::vector<Group> groups = Groups(dxf.lines());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].code == 0 && groups[i].value == QLatin1String("ENDBLK")) break;
            if (groups[i].code != 0 || groups[i].value != QLatin1String("VERTEX")) continue;
            double x = 0, y = 0;
            // A vertex's groups run until the next group with code 0.
            for (std::size_t j = i + 1; j < groups.size() && groups[j].code != 0; ++j) {
                if (groups[j].code == 10) x = groups[j].value.toDouble();
                if (groups[j].code == 20) y = groups[j].value.toDouble();
            }
            local.push_back({x, y});
        }
        ASSERT_EQ(local.size(), drawn.size()) << angle;
        // The insert's rotation in radians. Each block vertex is rotated about the insertion point
        // and moved to it, then compared with the drawn vertex within 2e-4, which allows for the
        // written numbers' limited digits.
        const double r = insert.rotation * std::numbers::pi / 180;
        for (std::size_t i = 0; i < local.size(); ++i) {
            const auto [lx, ly] = local[i];
            EXPECT_NEAR(insert.x + lx * std::cos(r) - ly * std::sin(r), drawn[i].first, 2e-4)
                << angle << " " << i;
            EXPECT_NEAR(insert.y + lx * std::sin(r) + ly * std::cos(r), drawn[i].second, 2e-4)
                << angle << " " << i;
        }
    }
}

TEST_F(Labels, ThePreviewShowsTheBoxAndTheStrokes) {
    TPreview preview;
    dxf.SetPreview(&preview);
    beginSheet();
    // The origin's X shift of 100 moves the preview box to 100 + boxX.
    dxf.SetOrigin(300, 100, 100);
    const tLabels labels = WriteLabel(dxf, Request(QStringLiteral("8"), 7, false), Settings());
    end();
    // The sheet, the box, the digit's stroke.
    ASSERT_EQ(preview.shapes.size(), 3u);
    // shapes[1] is the box, a closed green polygon. Its points 0 and 2 are opposite corners, so
    // their differences give the box width and height.
    const auto* box = dynamic_cast<const TPolyGon*>(preview.shapes[1].get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->colour, preview_colour::Green);
    EXPECT_TRUE(box->closed);
    EXPECT_NEAR(box->points[0].x, 100 + labels.boxX, 1e-9);
    EXPECT_NEAR(box->points[2].x - box->points[0].x, labels.boxWidth, 1e-9);
    EXPECT_NEAR(box->points[2].y - box->points[0].y, labels.boxHeight, 1e-9);
    const auto* stroke = dynamic_cast<const TPolyLine*>(preview.shapes[2].get());
    ASSERT_NE(stroke, nullptr);
    // The preview stroke has one point per vertex of digit 8's single stroke.
    EXPECT_EQ(stroke->points.size(), DigitGlyph(8).strokes[0].vertices.size());
}

TEST_F(Labels, ScoringDepthUnlessFlattened) {
    // The depth is kept unless both flags are true, in which case it becomes 0.
    EXPECT_EQ(LabelDepth(-0.8, false, false), -0.8);
    EXPECT_EQ(LabelDepth(-0.8, true, false), -0.8);
    EXPECT_EQ(LabelDepth(-0.8, false, true), -0.8);
    EXPECT_EQ(LabelDepth(-0.8, true, true), 0);
}

} // namespace
