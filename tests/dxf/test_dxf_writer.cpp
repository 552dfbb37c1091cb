// The DXF writer's file layout, number format, units, thickness and extrusion rules, the swap of sheet
// files, layers, hole blocks per file, the bytes saved, and what it hands the preview. Every file written
// here is also loaded and audited with ezdxf (DxfFileTest).
#include "dxf/block_names.h"
#include "dxf/dxf_writer.h"
#include "dxf_test_support.h"

#include <QFile>

#include <array>
#include <cmath>

using namespace dxf_test;

namespace {

// Returns empty bytes when the file cannot be opened, so a missing file fails the comparison.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The world coordinates of a circle's centre written in the object coordinates of its extrusion (the
// arbitrary axis algorithm of DXF).
std::array<double, 3> WorldCentre(const std::vector<dxf_test::Group>& circle) {
    using Vec = std::array<double, 3>;
    // An absent group takes the DXF default: extrusion (0, 0, 1) and coordinates 0.
    const auto value = [&](int code, double otherwise) {
        const QString text = dxf_test::ValueOf(circle, code);
        return text.isEmpty() ? otherwise : text.toDouble();
    };
    const Vec n = {value(210, 0), value(220, 0), value(230, 1)};
    const auto cross = [](const Vec& a, const Vec& b) {
        return Vec{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    // Picks the object x axis by the arbitrary axis rule. For example, n = (1,0,0) gives ax
    // (0,1,0) and ay (0,0,1), so object point (110, 9, 220) is world point (220, 110, 9).
    const Vec ax =
        std::abs(n[0]) < 1.0 / 64 && std::abs(n[1]) < 1.0 / 64 ? cross({0, 1, 0}, n) : cross({0, 0, 1}, n);
    const Vec ay = cross(n, ax);
    const double x = value(10, 0), y = value(20, 0), z = value(30, 0);
    return {x * ax[0] + y * ay[0] + z * n[0], x * ax[1] + y * ay[1] + z * n[1],
            x * ax[2] + y * ay[2] + z * n[2]};
}

// The expected lines of a sheet file with no entities. It has the title and Bits comments, an
// empty HEADER, empty BLOCKS and ENTITIES, and a separator comment after each of the first two
// sections.
const char kEmptySheetFile[] = R"( 999
Metric - Created with Voranta CNC 20240305
 999
Bits=0
 0
SECTION
 2
HEADER
 0
ENDSEC
 999
********************************
 0
SECTION
 2
BLOCKS
 0
ENDSEC
 999
********************************
 0
SECTION
 2
ENTITIES
 0
ENDSEC
 0
EOF)";

class DxfWriter : public DxfFileTest {
protected:
    void SetUp() override {
        DxfFileTest::SetUp();
        // Slots are named L<n> and D<n>, with slot 0 renamed Box Parts, so the layer comments show
        // which slots the writer picks.
        DxfRules rules;
        for (int slot = 0; slot < LayerSlotCount; ++slot) {
            rules.layers[static_cast<std::size_t>(slot)] = QStringLiteral("L%1").arg(slot);
            rules.drawerLayers[static_cast<std::size_t>(slot)] = QStringLiteral("D%1").arg(slot);
        }
        rules.layers[0] = QStringLiteral("Box Parts");
        dxf.SetRules(rules);
    }
};

TEST_F(DxfWriter, AFileWithNoEntitiesHasEverySectionAndEndsWithEof) {
    beginSheet(QStringLiteral("empty.dxf"));
    end();
    EXPECT_EQ(Text(dxf.lines()), QString::fromLatin1(kEmptySheetFile));

    // Saved with CR LF after every line, the last included, and no byte-order mark.
    const QByteArray bytes = ReadBytes(path(QStringLiteral("empty.dxf")));
    // The raw string uses LF and has no newline after EOF, so each LF becomes CR LF and one more
    // CR LF ends the last line.
    QByteArray expected(kEmptySheetFile);
    expected.replace("\n", "\r\n");
    expected += "\r\n";
    EXPECT_EQ(bytes, expected);
}

TEST_F(DxfWriter, PartFilesCarryTheLayerPositionAndCabinetComments) {
    // Bits 260, cabinet 12 named Left Side, the three flags true, false, true, part type 6 and
    // size 720 by 560. The flags show up after the type in Posi as 1,0,1.
    dxf.BeginFile(path(QStringLiteral("side.dxf")), 260, QStringLiteral("Left Side"), 12, true, false, true,
                  6, 720, 560);
    end();
    const QStringList comments = Values(dxf.lines(), 999);
    EXPECT_EQ(comments, (QStringList{
                            QStringLiteral("Metric - Created with Voranta CNC 20240305"),
                            QStringLiteral("Bits=260"),
                            QStringLiteral("Lyrs=Box Parts,L2,L19,L21,L29,L3,L38"),
                            QStringLiteral("Posi=6,1,0,1"),
                            QStringLiteral("Cabs=12,Left Side"),
                            QString::fromLatin1(kDxfSeparator),
                            QString::fromLatin1(kDxfSeparator),
                        }));

    // A drawer box back (type 22) adds the drawer system's layers; a sheet file carries none of these.
    dxf.BeginFile(path(QStringLiteral("back.dxf")), 0, QStringLiteral("Back"), 3, false, true, false, 22, 400,
                  120);
    end();
    // mid(2, 4) skips the title and Bits lines. Type 22 puts Dlyr between Lyrs and Posi, and the
    // flags false, true, false give 0,1,0.
    EXPECT_EQ(Values(dxf.lines(), 999).mid(2, 4),
              (QStringList{QStringLiteral("Lyrs=Box Parts,L2,L19,L21,L29,L3,L38"),
                           QStringLiteral("Dlyr=D11,D12,D15,D20,D21,D30,D32,D33,D34,D35"),
                           QStringLiteral("Posi=22,0,1,0"), QStringLiteral("Cabs=3,Back")}));
    beginSheet();
    end();
    EXPECT_EQ(Values(dxf.lines(), 999).size(), 4); // title, bits and the two separators
}

TEST_F(DxfWriter, LengthsInMillimetresOrInches) {
    struct Case {
        double mm;
        const char* metric;
        const char* imperial;
    };
    // Values are rounded to four decimals, trailing zeros are dropped, and a result that rounds to
    // zero prints as 0 without a sign. For example, 12.5 / 25.4 = 0.49212 gives 0.4921, and
    // 1234.56789 / 25.4 = 48.60503 gives 48.605.
    const Case cases[] = {
        {12.5, "12.5", "0.4921"},
        {100, "100", "3.937"},
        {25.4, "25.4", "1"},
        {-18, "-18", "-0.7087"},
        {0.00004, "0", "0"},
        {-0.00004, "0", "0"},
        {1234.56789, "1234.5679", "48.605"},
    };
    for (const Case& c : cases) {
        dxf.SetUnits(false);
        EXPECT_EQ(dxf.Length(c.mm), QLatin1String(c.metric)) << c.mm;
        dxf.SetUnits(true);
        EXPECT_EQ(dxf.Length(c.mm), QLatin1String(c.imperial)) << c.mm;
    }

    // Every coordinate, thickness and radius goes through it; the title names the units.
    dxf.SetUnits(true);
    dxf.writeThickness = true;
    dxf.BeginFile(path(QStringLiteral("inch.dxf")), 0, {}, 0, false, false, false, 3, 100, 100);
    dxf.WriteHole(QStringLiteral("Holes"), preview_colour::Green, {}, 5, -12.5, 100, 25.4);
    end();
    EXPECT_EQ(Values(dxf.lines(), 999).first(),
              QLatin1String("Imperial - Created with Voranta CNC 20240305"));
    const std::vector<Group> circle = Entity(dxf.lines(), QStringLiteral("CIRCLE"));
    // Centre (100, 25.4) mm prints as 3.937 and 1, depth -12.5 as -0.4921, and radius 2.5 from
    // diameter 5 as 0.0984.
    EXPECT_EQ(ValueOf(circle, 10), QLatin1String("3.937"));
    EXPECT_EQ(ValueOf(circle, 20), QLatin1String("1"));
    EXPECT_EQ(ValueOf(circle, 39), QLatin1String("-0.4921"));
    EXPECT_EQ(ValueOf(circle, 40), QLatin1String("0.0984"));
}

TEST_F(DxfWriter, ARectangleAtItsOrigin) {
    dxf.writeThickness = true;
    beginSheet();
    dxf.SetOrigin(300, 100, 50);
    dxf.WriteRectangle(QStringLiteral("Box Parts"), preview_colour::Green, -18, 0, 0, 600, 300);
    end();
    const QStringList& lines = dxf.lines();
    // start is the " 0" line before POLYLINE. stop is the line after the separator that follows
    // SEQEND, so the slice ends with that separator.
    const qsizetype start = lines.indexOf(QStringLiteral("POLYLINE")) - 1;
    const qsizetype stop = lines.indexOf(QStringLiteral("SEQEND")) + 3;
    const QString vertex = QStringLiteral(" 0\nVERTEX\n 8\nBox Parts\n 10\n%1\n 20\n%2\n 30\n0\n");
    // The envelope holds closed flag 1, the origin (100, 50) as its point, thickness -18 and
    // follow flag 66. The vertices carry no thickness.
    const QString expected = QStringLiteral(" 0\nPOLYLINE\n 8\nBox Parts\n 70\n1\n 10\n100\n 20\n50\n 30\n0\n"
                                            " 39\n-18\n 66\n1\n") +
                             vertex.arg(100).arg(50) + vertex.arg(700).arg(50) + vertex.arg(700).arg(350) +
                             vertex.arg(100).arg(350) +
                             QStringLiteral(" 0\nSEQEND\n 999\n********************************");
    EXPECT_EQ(Text(lines.mid(start, stop - start)), expected);
}

TEST_F(DxfWriter, VerticesAddTheOriginAndTheirBulge) {
    TPreview preview;
    dxf.SetPreview(&preview);
    beginSheet();
    dxf.SetOrigin(0, 100, 50);
    // Builds a polyline by hand from the low-level calls. SetLayer after PolylineStart writes its
    // 8 group.
    dxf.Emit(DxfGroup::PolylineStart);
    dxf.SetLayer(QStringLiteral("L"));
    dxf.Emit(DxfGroup::FollowFlag, QStringLiteral("1"));
    dxf.AddVertex(1, 2);
    dxf.AddArcVertex(3, 4, -0.4142, -1);
    // The vertex with true as its fourth argument goes only to the preview. The file has two
    // VERTEX entities and the preview shape has three points.
    dxf.AddVertex(5, 6, 0, true); // preview only
    dxf.Emit(DxfGroup::SequenceEnd);
    end();
    EXPECT_EQ(dxf.lines().count(QStringLiteral("VERTEX")), 2);
    const std::vector<Group> first = Entity(dxf.lines(), QStringLiteral("VERTEX"));
    // The origin (100, 50) is added, so (1, 2) is written as (101, 52). The z is 0 and no 42 group
    // is written for a vertex without bulge.
    EXPECT_EQ(first, (std::vector<Group>{{0, QStringLiteral("VERTEX")},
                                         {8, QStringLiteral("L")},
                                         {10, QStringLiteral("101")},
                                         {20, QStringLiteral("52")},
                                         {30, QStringLiteral("0")}}));
    const std::vector<Group> second = Entity(dxf.lines(), QStringLiteral("VERTEX"), 1);
    EXPECT_EQ(ValueOf(second, 10), QLatin1String("103"));
    EXPECT_EQ(ValueOf(second, 30), QLatin1String("-1"));
    EXPECT_EQ(ValueOf(second, 42), QLatin1String("-0.4142"));
    const auto* shape = dynamic_cast<const TPolyLine*>(preview.shapes.back().get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->points, (std::vector<TPt>{{101, 52}, {103, 54}, {105, 56}}));
}

TEST_F(DxfWriter, TwoDimensionalFilesHaveNoThicknessAnywhere) {
    // The same content with and without "Create 2D Files DXF": only the 39 lines differ.
    QStringList withThickness;
    // Writes the same content twice, first with thickness and then without. The 2D file is last,
    // so it is what dxf.lines() holds afterwards.
    for (const bool thickness : {true, false}) {
        dxf.writeThickness = thickness;
        dxf.BeginFile(path(thickness ? QStringLiteral("3d.dxf") : QStringLiteral("2d.dxf")), 2, {}, 0, false,
                      false, false, 4, 500, 300);
        dxf.WriteRectangle(QStringLiteral("Box Parts"), preview_colour::Green, -18, 0, 0, 500, 300);
        dxf.WriteHole(QStringLiteral("Holes"), preview_colour::Green, {}, 5, -12, 30, 30);
        dxf.WriteHole(QStringLiteral("Holes"), preview_colour::Green,
                      HoleBlockName(QStringLiteral("default"), QStringLiteral("Shelf"), 12, 5), 5, -12, 60,
                      30);
        dxf.WriteSlotC(QStringLiteral("Slot"), preview_colour::Blue, false, 8, -6, 50, 50, 100, 0);
        end();
        if (thickness) withThickness = dxf.lines();
    }
    EXPECT_FALSE(dxf.lines().contains(QStringLiteral(" 39")));
    EXPECT_EQ(withThickness.count(QStringLiteral(" 39")), 4); // outline, circle, block circle, slot
    QStringList stripped;
    // Groups are code and value pairs, so stepping by 2 drops each 39 code together with its
    // value.
    for (qsizetype i = 0; i < withThickness.size(); i += 2)
        if (withThickness[i] != QLatin1String(" 39")) stripped << withThickness[i] << withThickness[i + 1];
    EXPECT_EQ(stripped, dxf.lines());
}

TEST_F(DxfWriter, HolesCarryTheExtrusionOfTheirFace) {
    // Face 0 points up; edge faces are written in the object coordinates of their extrusion.
    struct Case {
        int face;
        const char* extrusion[3];
        const char* x;
        const char* y;
        const char* z;
    };
    // Each face has a normal, and the hole at (10, 20) plus origin (100, 200) is at (110, 220).
    // Edge faces write holeElevation 9 as object y and move the other two coordinates into object
    // x and z, with signs that follow the normal.
    const Case cases[] = {
        {0, {"0", "0", "1"}, "110", "220", "0"},    {1, {"1", "0", "0"}, "110", "9", "220"},
        {2, {"-1", "0", "0"}, "-110", "9", "-220"}, {3, {"0", "-1", "0"}, "110", "9", "-220"},
        {4, {"0", "1", "0"}, "-110", "9", "220"},
    };
    dxf.writeExtrusions = true;
    beginSheet();
    dxf.SetOrigin(0, 100, 200);
    for (const Case& c : cases) {
        dxf.holeFace = c.face;
        dxf.holeElevation = 9;
        dxf.WriteHole(QStringLiteral("Holes"), preview_colour::Green, {}, 8, -10, 10, 20);
    }
    end();
    for (const Case& c : cases) {
        // The faces were written in order 0 to 4 as the only circles, so the face number is also
        // the circle index.
        const std::vector<Group> circle = Entity(dxf.lines(), QStringLiteral("CIRCLE"), c.face);
        EXPECT_EQ(ValueOf(circle, 210), QLatin1String(c.extrusion[0])) << c.face;
        EXPECT_EQ(ValueOf(circle, 220), QLatin1String(c.extrusion[1])) << c.face;
        EXPECT_EQ(ValueOf(circle, 230), QLatin1String(c.extrusion[2])) << c.face;
        EXPECT_EQ(ValueOf(circle, 10), QLatin1String(c.x)) << c.face;
        EXPECT_EQ(ValueOf(circle, 20), QLatin1String(c.y)) << c.face;
        EXPECT_EQ(ValueOf(circle, 30), QLatin1String(c.z)) << c.face;
    }

    // On a swapped sheet every hole lands where the turn (x, y) -> (y, -x) puts it, edge holes too.
    const auto centres = [&](bool swapped) {
        DxfRules rules = dxf.rules();
        rules.swapSwitch = swapped;
        dxf.SetRules(rules);
        dxf.planExportRunning = true;
        beginSheet(swapped ? QStringLiteral("swapped.dxf") : QStringLiteral("plain.dxf"));
        dxf.SetOrigin(0, 100, 200);
        for (const Case& c : cases) {
            dxf.holeFace = c.face;
            dxf.WriteHole(QStringLiteral("Holes"), preview_colour::Green, {}, 8, -10, 10, 20);
        }
        end();
        std::vector<std::array<double, 3>> points;
        for (const Case& c : cases)
            points.push_back(WorldCentre(Entity(dxf.lines(), QStringLiteral("CIRCLE"), c.face)));
        return points;
    };
    const auto plain = centres(false);
    const auto swapped = centres(true);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Turning (x, y) to (y, -x) moves face 0's plain centre (110, 220, 0) to (220, -110, 0). z
        // is unchanged.
        EXPECT_NEAR(swapped[i][0], plain[i][1], 1e-9) << i;
        EXPECT_NEAR(swapped[i][1], -plain[i][0], 1e-9) << i;
        EXPECT_NEAR(swapped[i][2], plain[i][2], 1e-9) << i;
    }
    // Ends the plan export so the flat file below is written unswapped.
    dxf.planExportRunning = false;

    // Without the switch no extrusion is written.
    dxf.writeExtrusions = false;
    dxf.holeFace = 0;
    beginSheet(QStringLiteral("flat.dxf"));
    dxf.WriteHole(QStringLiteral("Holes"), preview_colour::Green, {}, 8, -10, 10, 20);
    end();
    EXPECT_FALSE(HasCode(Entity(dxf.lines(), QStringLiteral("CIRCLE")), 210));
}

TEST_F(DxfWriter, SwappedSheetFilesTurnEveryPointButPartFilesDoNot) {
    DxfRules rules = dxf.rules();
    rules.swapSwitch = true;
    dxf.SetRules(rules);

    // Outside a plan export the switch changes nothing.
    beginSheet(QStringLiteral("part.dxf"));
    // planExportRunning is still false here, so the swap switch does not act.
    dxf.WriteSegment(QStringLiteral("Cut"), preview_colour::Blue, false, false, 5, 0, 10, 20);
    end();
    std::vector<Group> line = Entity(dxf.lines(), QStringLiteral("VERTEX"));
    EXPECT_EQ(ValueOf(line, 10), QLatin1String("10"));
    EXPECT_EQ(ValueOf(line, 20), QLatin1String("20"));

    dxf.planExportRunning = true;
    TPreview preview;
    dxf.SetPreview(&preview);
    beginSheet();
    dxf.WriteSegment(QStringLiteral("Cut"), preview_colour::Blue, false, false, 5, 0, 10, 20);
    dxf.WriteHole(QStringLiteral("Holes"), preview_colour::Green, {}, 8, -10, 30, 40);
    end();
    line = Entity(dxf.lines(), QStringLiteral("VERTEX"));
    // Turned (x, y) to (y, -x), the cut's start (10, 20) becomes (20, -10) and the hole (30, 40)
    // becomes (40, -30).
    EXPECT_EQ(ValueOf(line, 10), QLatin1String("20"));
    EXPECT_EQ(ValueOf(line, 20), QLatin1String("-10"));
    const std::vector<Group> circle = Entity(dxf.lines(), QStringLiteral("CIRCLE"));
    EXPECT_EQ(ValueOf(circle, 10), QLatin1String("40"));
    EXPECT_EQ(ValueOf(circle, 20), QLatin1String("-30"));
    // The preview shows the sheet as it lies, so the hole stays with the parts drawn there.
    const auto* hole = dynamic_cast<const TCircle*>(preview.shapes.back().get());
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->x, 30);
    EXPECT_EQ(hole->y, 40);
}

TEST_F(DxfWriter, AnEmptyLayerNameKeepsTheCurrentLayer) {
    beginSheet();
    // The second cut has an empty layer, so its POLYLINE gets no 8 group.
    dxf.WriteSegment(QStringLiteral("First"), preview_colour::Blue, false, false, 5, 0, 0, 0);
    dxf.WriteSegment({}, preview_colour::Blue, false, false, 5, 0, 0, 10);
    end();
    const std::vector<Group> second = Entity(dxf.lines(), QStringLiteral("POLYLINE"), 1);
    EXPECT_FALSE(HasCode(second, 8));
    // Its vertices still name the layer in force.
    EXPECT_EQ(ValueOf(Entity(dxf.lines(), QStringLiteral("VERTEX"), 2), 8), QLatin1String("First"));
    EXPECT_EQ(ValueOf(Entity(dxf.lines(), QStringLiteral("VERTEX"), 3), 8), QLatin1String("First"));
    EXPECT_EQ(dxf.layerName(), QLatin1String("First"));
}

TEST_F(DxfWriter, LayerNamesFromUserTextAreMadeValid) {
    QStringList log;
    // A separate writer that logs layer lines in mode 2. It takes the fixture's file date so both
    // writers stamp the same one.
    TDxf logged(&log, 2);
    logged.fileDate = dxf.fileDate;
    logged.BeginFile(path(QStringLiteral("names.dxf")), 0, {}, 0, false, false, false, kSheetFilePartType,
                     100, 100);
    // The slash, colon and quotes each become _ and the spaces stay, giving Shelf_Holes_ 5_mm_.
    logged.WriteRectangle(QStringLiteral("Shelf/Holes: 5\"mm\""), preview_colour::Green, 0, 0, 0, 10, 10);
    // The layer " Pins *? " is trimmed to Pins *?, whose two marks become _. The block name a|b<c>
    // becomes a_b_c_.
    logged.WriteHole(QStringLiteral(" Pins *? "), preview_colour::Green, QStringLiteral("a|b<c>"), 5, -10, 5,
                     5);
    QString error;
    ASSERT_TRUE(logged.EndFile(&error)) << error.toStdString();
    EXPECT_EQ(ValueOf(Entity(logged.lines(), QStringLiteral("POLYLINE")), 8),
              QLatin1String("Shelf_Holes_ 5_mm_"));
    const std::vector<Group> insert = Entity(logged.lines(), QStringLiteral("INSERT"));
    EXPECT_EQ(ValueOf(insert, 8), QLatin1String("Pins __"));
    EXPECT_EQ(ValueOf(insert, 2), QLatin1String("a_b_c_"));
    // With log mode 2 every layer line written is logged, by the name in the file.
    EXPECT_TRUE(log.contains(QStringLiteral("Shelf_Holes_ 5_mm_")));
    EXPECT_TRUE(log.contains(QStringLiteral("Pins __")));
    // The rectangle's layer is logged five times, once for the polyline and once for each of its
    // four vertices. The hole's layer is logged separately.
    EXPECT_EQ(log.count(QStringLiteral("Shelf_Holes_ 5_mm_")), 5); // the polyline and its four vertices
}

TEST_F(DxfWriter, EveryFileDefinesTheBlocksItInserts) {
    const QString shelf = HoleBlockName(QStringLiteral("default"), QStringLiteral("Shelf Holes"), 12, 5);
    // The same writer makes two files in turn. The second must define the block again, because
    // each file defines the blocks it inserts.
    for (const QString& name : {QStringLiteral("one.dxf"), QStringLiteral("two.dxf")}) {
        beginSheet(name);
        dxf.WriteHole(QStringLiteral("Shelf"), preview_colour::Green, shelf, 5, -12, 10, 10);
        dxf.WriteHole(QStringLiteral("Shelf"), preview_colour::Green, shelf, 5, -12, 42, 10);
        end();
        // One definition, two inserts, in each file.
        EXPECT_EQ(dxf.lines().count(QStringLiteral("BLOCK")), 1) << name.toStdString();
        EXPECT_EQ(dxf.lines().count(QStringLiteral("INSERT")), 2) << name.toStdString();
        // HasBlock reports the block as defined in the file just written.
        EXPECT_TRUE(dxf.HasBlock(shelf));
    }

    // The definition: a circle of the diameter at the base point, as deep as the hole, inside BLOCKS.
    const QStringList& lines = dxf.lines();
    const qsizetype blocks = lines.indexOf(QStringLiteral("BLOCKS"));
    const qsizetype block = lines.indexOf(QStringLiteral("BLOCK"));
    // BLOCK follows directly after the " 2" and BLOCKS lines, so the definition is the first thing
    // in the section.
    EXPECT_EQ(block, blocks + 2);
    // The block name joins the prefix, the kind, the depth and _D with the diameter. It sits on
    // the hole's layer, and its circle has radius 2.5 for diameter 5 at the base point.
    EXPECT_EQ(
        Text(lines.mid(block - 1, 30)),
        QStringLiteral(" 0\nBLOCK\n 8\nShelf\n 2\ndefaultShelf Holes12_D5\n 70\n64\n 10\n0\n 20\n0\n 30\n0\n"
                       " 0\nCIRCLE\n 8\nShelf\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n 0\nENDBLK\n 0\nENDSEC"));
}

TEST_F(DxfWriter, HoleBlocksOfOneKindDifferByDiameterAndDepth) {
    const QString five = HoleBlockName(QStringLiteral("default"), QStringLiteral("Construction"), 12, 5);
    const QString eight = HoleBlockName(QStringLiteral("default"), QStringLiteral("Construction"), 12, 8);
    const QString deeper = HoleBlockName(QStringLiteral("default"), QStringLiteral("Construction"), 13.5, 8);
    EXPECT_EQ(eight, QLatin1String("defaultConstruction12_D8"));
    // A depth of 13.5 is formatted like any length, so the name holds 13.5.
    EXPECT_EQ(deeper, QLatin1String("defaultConstruction13.5_D8"));
    EXPECT_NE(five, eight);

    dxf.writeThickness = true;
    beginSheet();
    dxf.WriteHole(QStringLiteral("C"), preview_colour::Green, five, 5, -12, 10, 10);
    dxf.WriteHole(QStringLiteral("C"), preview_colour::Green, eight, 8, -12, 30, 10);
    dxf.WriteHole(QStringLiteral("C"), preview_colour::Green, deeper, 8, -13.5, 50, 10);
    end();
    // Three definitions, each with its own radius and depth.
    EXPECT_EQ(Values(dxf.lines(), 40),
              (QStringList{QStringLiteral("2.5"), QStringLiteral("4"), QStringLiteral("4")}));
    EXPECT_EQ(Values(dxf.lines(), 39),
              (QStringList{QStringLiteral("-12"), QStringLiteral("-12"), QStringLiteral("-13.5")}));
}

TEST_F(DxfWriter, TextIsWindows1252WithoutByteOrderMark) {
    // The title holds characters outside Windows-1252. The CJK character and the emoji, one code
    // point made of two UTF-16 units, each become one ?.
    dxf.BeginFile(path(QStringLiteral("text.dxf")), 0, QStringLiteral("K\u00fcche \u20ac5 \u6771\U0001F600"),
                  7, false, false, false, 3, 100, 100);
    dxf.WriteRectangle(QStringLiteral("Kante \u6771"), preview_colour::Green, 0, 0, 0, 10, 10);
    end();
    const QByteArray bytes = ReadBytes(path(QStringLiteral("text.dxf")));
    EXPECT_TRUE(bytes.startsWith(" 999\r\n"));
    EXPECT_TRUE(bytes.contains("Cabs=7,K\xfc"
                               "che \x80"
                               "5 ??\r\n"));
    // A layer name cannot hold "?": the character becomes "_".
    EXPECT_TRUE(bytes.contains("\r\nKante _\r\n"));

    // A line break in user text never breaks a group apart.
    dxf.BeginFile(path(QStringLiteral("breaks.dxf")), 0, QStringLiteral("two\r\nlines"), 7, false, false,
                  false, 3, 100, 100);
    // The CR LF in the title becomes two spaces. The newline in the layer name becomes _, because
    // a layer name cannot hold it.
    dxf.WriteRectangle(QStringLiteral("a\nb"), preview_colour::Green, 0, 0, 0, 10, 10);
    end();
    EXPECT_TRUE(dxf.lines().contains(QStringLiteral("Cabs=7,two  lines")));
    EXPECT_TRUE(dxf.lines().contains(QStringLiteral("a_b")));
    // An even line count shows that every group stayed as one code line and one value line.
    EXPECT_EQ(dxf.lines().size() % 2, 0);
}

TEST_F(DxfWriter, OnlyTheFilesOwnNameIsCleaned) {
    // path of an empty name is the temporary root, where a folder with quotes in its name is made.
    ASSERT_TRUE(QDir(path({})).mkpath(QStringLiteral("a \"quoted\" folder")));
    const QString folder = path(QStringLiteral("a \"quoted\" folder"));
    // Only the file name is cleaned: the backslash becomes _ and the quotes are removed. The
    // folder's quotes are kept.
    beginSheet(QStringLiteral("a \"quoted\" folder/Cab\\1 \"Side\".dxf"));
    end();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Cab_1 Side.dxf")));

    // A missing folder is reported; nothing is created.
    beginSheet(QStringLiteral("missing/sheet.dxf"));
    QString error;
    // EndFile fails when the folder does not exist, and the error names the path.
    EXPECT_FALSE(dxf.EndFile(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing"))));
}

TEST_F(DxfWriter, ThePreviewGetsTheSheetAndACopyOfEveryShape) {
    TPreview preview;
    dxf.SetPreview(&preview);
    beginSheet();
    // beginSheet alone adds the white sheet polygon at the sheet size of 2440 by 1220.
    ASSERT_EQ(preview.shapes.size(), 1u);
    const auto* sheet = dynamic_cast<const TPolyGon*>(preview.shapes[0].get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->colour, preview_colour::White);
    EXPECT_EQ(sheet->points, (std::vector<TPt>{{0, 0}, {2440, 0}, {2440, 1220}, {0, 1220}}));
    EXPECT_EQ(preview.sheetLength, 2440);
    EXPECT_EQ(preview.sheetWidth, 1220);

    // A part mirrored in the preview across its width; its outline a filled polygon, a cut a polyline.
    dxf.SetOrigin(100, 1000, 500);
    // Mirroring across the width maps a part's y to 500 + 100 - y. The outline spans y 600 to 500,
    // the cut at (10, 20) lands at (1010, 580) and the hole at (30, 10) at (1030, 590).
    dxf.mirrorPreview = true;
    dxf.previewName = QStringLiteral("P7");
    dxf.nextIsPolygon = true;
    dxf.WriteRectangle(QStringLiteral("Box Parts"), preview_colour::Maroon, -18, 0, 0, 300, 100);
    dxf.WriteSegment(QStringLiteral("Cut"), preview_colour::Blue, false, false, 50, 0, 10, 20);
    dxf.WriteHole(QStringLiteral("Holes"), preview_colour::Red, {}, 5, -12, 30, 10);
    end();
    // The list holds the sheet plus the outline, the cut and the hole.
    ASSERT_EQ(preview.shapes.size(), 4u);
    const auto* outline = dynamic_cast<const TPolyGon*>(preview.shapes[1].get());
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->closed);
    EXPECT_EQ(outline->colour, preview_colour::Maroon);
    EXPECT_EQ(outline->name, QLatin1String("P7"));
    EXPECT_EQ(outline->points, (std::vector<TPt>{{1000, 600}, {1300, 600}, {1300, 500}, {1000, 500}}));
    const auto* cut = dynamic_cast<const TPolyLine*>(preview.shapes[2].get());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(dynamic_cast<const TPolyGon*>(cut), nullptr);
    EXPECT_FALSE(cut->closed);
    EXPECT_EQ(cut->points, (std::vector<TPt>{{1010, 580}, {1060, 580}}));
    const auto* hole = dynamic_cast<const TCircle*>(preview.shapes[3].get());
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->colour, preview_colour::Red);
    EXPECT_EQ(hole->x, 1030);
    EXPECT_EQ(hole->y, 590);
    EXPECT_EQ(hole->radius, 2.5);

    // A second file adds to the list and does not add a second sheet.
    beginSheet(QStringLiteral("second.dxf"));
    end();
    EXPECT_EQ(preview.shapes.size(), 4u);
}

} // namespace
