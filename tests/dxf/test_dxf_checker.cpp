// The ezdxf check itself: it is there (or says why not), it fails on the faults it is meant to find, and a
// file using every operation of the writer passes it.
#include "dxf/block_names.h"
#include "dxf/stroke_labels.h"
#include "dxf_test_support.h"

#include <QFile>

using namespace dxf_test;

namespace {

// Runs the check with no files, so only whether ezdxf is there matters. A missing ezdxf skips the
// test instead of failing it, and the checker's own output says why.
TEST(DxfChecker, EzdxfIsInstalled) {
    const CheckResult check = RunDxfCheck({});
    if (!check.available)
        GTEST_SKIP() << "ezdxf is missing (Debian python3-ezdxf): written DXF files are not checked. "
                     << check.output.toStdString();
}

// Gives each test a temporary folder to write hand-made DXF bytes into. The folder and the files
// in it go away with the fixture.
class DxfCheckerFaults : public ::testing::Test {
protected:
    // Writes the bytes to a file of that name inside the temporary folder and returns its full
    // path. WriteOnly replaces an existing file, which the fault loop needs because it reuses
    // bad.dxf. A failed open is recorded as a test failure, but the path is still returned.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(DxfCheckerFaults, FindsTheFaultsItIsMeantToFind) {
    // head and tail frame a minimal file that has only an ENTITIES section and CR LF line ends.
    // Each fault below changes one thing in the good file head + circle + tail.
    const QByteArray head = " 0\r\nSECTION\r\n 2\r\nENTITIES\r\n";
    const QByteArray tail = " 0\r\nENDSEC\r\n 0\r\nEOF\r\n";
    // A circle on layer Holes with centre (5, 5, 0) and radius 2, written as group-code and value
    // line pairs.
    const QByteArray circle =
        " 0\r\nCIRCLE\r\n 8\r\nHoles\r\n 10\r\n5\r\n 20\r\n5\r\n 30\r\n0\r\n 40\r\n2\r\n";
    // Each fault pairs a label for failure messages with bytes that break one rule: an INSERT of a
    // block that is never defined, a colon in a layer name, a UTF-8 byte-order mark in front, bare
    // LF line ends, and a file that stops before ENDSEC and EOF.
    const std::pair<const char*, QByteArray> faults[] = {
        {"insert without its block",
         head +
             " 0\r\nINSERT\r\n 8\r\nH\r\n 2\r\nmissing\r\n 10\r\n0\r\n 20\r\n0\r\n"
             " 30\r\n0\r\n" +
             tail},
        {"invalid layer name", head + QByteArray(circle).replace("Holes", "Ho:les") + tail},
        {"byte-order mark", "\xef\xbb\xbf" + head + circle + tail},
        {"LF line ends", QByteArray(head + circle + tail).replace("\r\n", "\n")},
        {"cut short", head + circle},
    };
    // The good file is checked alone first, so a checker that rejects everything fails here before
    // any fault is tried.
    const QString good = write(QStringLiteral("good.dxf"), head + circle + tail);
    CheckResult check = RunDxfCheck({good});
    if (!check.available) GTEST_SKIP() << "ezdxf is missing";
    EXPECT_TRUE(check.passed) << check.output.toStdString();
    for (const auto& [what, bytes] : faults) {
        const QString path = write(QStringLiteral("bad.dxf"), bytes);
        // The good file is passed along with each bad one. The report must name the bad path and
        // must not hold the good path followed by a colon, so a fault is laid to the file that has
        // it.
        check = RunDxfCheck({good, path});
        EXPECT_FALSE(check.passed) << what;
        EXPECT_TRUE(check.output.contains(path)) << what << ": " << check.output.toStdString();
        EXPECT_FALSE(check.output.contains(good + u':')) << what;
    }
}

// A part file and a sheet file with every kind of entity the writer makes, under each switch that changes
// what is written; DxfFileTest checks each with ezdxf.
class EveryOperation : public DxfFileTest, public ::testing::WithParamInterface<int> {};

// For one bit mask of switches, writes a sheet file and then a part file with every Write
// operation. Each file is written twice over, once plain and once turned, before it is ended.
TEST_P(EveryOperation, LoadsInEzdxf) {
    const int variant = GetParam();
    DxfRules rules;
    // Each layer slot gets a different name, so every layer written can be told apart.
    for (int slot = 0; slot < LayerSlotCount; ++slot)
        rules.layers[static_cast<std::size_t>(slot)] = QStringLiteral("Layer %1").arg(slot);
    // Slot 4 is also the hole layer below, so both CIRCLE and INSERT layers must have this text
    // made into a valid name.
    rules.layers[4] = QStringLiteral("Shelf/Holes?"); // user text that is no valid name
    // The bits of the variant drive the switches: 4 swaps the sheet, 1 selects imperial units, 2
    // turns thickness off and 8 turns extrusions on.
    rules.swapSwitch = variant & 4;
    dxf.SetRules(rules);
    dxf.SetUnits(variant & 1);
    dxf.writeThickness = !(variant & 2);
    dxf.writeExtrusions = variant & 8;
    // The swap switch only acts while a plan export runs, so this is set to let bit 4 change the
    // output.
    dxf.planExportRunning = true;
    TPreview preview;
    dxf.SetPreview(&preview);
    // With bit 16, holes get block names and are written as INSERTs with block definitions, and
    // labels get a block prefix. Without it, both names stay empty.
    const QString blocks = (variant & 16) ? QStringLiteral("default") : QString();
    const QString labels = blocks.isEmpty() ? QString() : blocks + QStringLiteral("Labels");
    const QString holes = rules.layers[4];

    for (const bool sheet : {true, false}) {
        // Sheet files use kSheetFilePartType and part files use type 22. The cabinet title holds
        // characters outside Windows-1252, so the fallback for them is written too.
        dxf.BeginFile(path(sheet ? QStringLiteral("sheet %1.dxf").arg(variant)
                                 : QStringLiteral("part %1.dxf").arg(variant)),
                      variant, QStringLiteral("K\u00fcche \u6771"), 12, variant & 4, false, true,
                      sheet ? kSheetFilePartType : 22, 2440, 1220);
        dxf.WriteRectangle(rules.layers[19], 255, -18, 0, 0, 2440, 1220);
        for (const bool turned : {false, true}) {
            dxf.swapAxes = turned;
            // The turned pass uses a different y origin from the plain pass.
            dxf.SetOrigin(300, turned ? 1200 : 100, 100);
            dxf.cornerRadius = 4;
            OutlinePath outline;
            outline.cornerRadius = 4;
            outline.Add(0, 0);
            outline.Add(600, 0);
            // A relief corner of type 4 and a clipped corner put arc vertices and cut-back points
            // into the outline.
            outline.AddReliefCorner(600, 250, 4);
            outline.AddClippedCorner(300, 300, {600, 300}, {0, 300}, 20);
            outline.Add(0, 300);
            // The next outline goes to the preview as a filled polygon instead of a polyline.
            dxf.nextIsPolygon = true;
            dxf.WriteOutlinePath(outline, rules.layers[0], preview_colour::Green, -18);
            // Faces 0 to 4 each write one hole. With bit 8 each face gets its own extrusion, and x
            // moves 32 per face so the holes stay apart.
            for (int face = 0; face <= 4; ++face) {
                dxf.holeFace = face;
                dxf.holeElevation = 9;
                dxf.WriteHole(holes, preview_colour::Green,
                              blocks.isEmpty() ? QString()
                                               : HoleBlockName(blocks, QStringLiteral("Shelf"), 12, 5),
                              5, -12, 37 + 32 * face, 50);
            }
            dxf.holeFace = 0;
            dxf.WriteSegment(QStringLiteral("Cut"), preview_colour::Blue, false, true, 0, 80, 20, 20, -2);
            dxf.WriteLine({10, 10}, {90, 40}, QStringLiteral("Cut"), true, preview_colour::Blue, -2);
            dxf.WriteCorner(QStringLiteral("Cut"), preview_colour::Blue, true, 0, 30, 40, 50, 50, -2);
            dxf.WritePolygon({{100, 100}, {150, 100}, {125, 140}}, preview_colour::Blue,
                             QStringLiteral("Poly"), -6);
            dxf.WritePointList({{0, 0}, {80, 0}, {60, 40}, {0, 40}}, QStringLiteral("Points"), true, false,
                               -18, 80, 200, 150);
            dxf.WriteSlotA(QStringLiteral("Slots"), preview_colour::Blue, true, false, 8, -6, 100, 200, 60,
                           20);
            dxf.WriteSlotB(QStringLiteral("Slots"), preview_colour::Blue, true, false, 8, -6, 100, 200, 60,
                           20);
            dxf.WriteSlotC(QStringLiteral("Slots"), preview_colour::Blue, true, 8, -6, 100, 200, 60, 20);
            dxf.WriteSlotD(QStringLiteral("Slots"), preview_colour::Blue, true, 8, -6, 100, 200, 60, 20);
            dxf.WriteComb(QStringLiteral("Comb"), preview_colour::Green, turned, 18, 20, 3, 18, 0, 0, 600,
                          300);
            dxf.WriteEdgeBore(turned, QStringLiteral("Bores"), QStringLiteral("Bore 1"),
                              preview_colour::Maroon, 8, 30, 100, 0, false);
            dxf.insertZ = -0.5;
            LabelRequest label;
            label.choice = 5;
            label.cabinet = QStringLiteral("1234567890");
            label.length = 600;
            label.width = 300;
            label.turned = turned;
            // The second label uses other edge symbols and another choice, so more label content
            // is written.
            label.edgeSymbols = {1, 2, 3, 4};
            label.layer = rules.layers[29];
            label.blockPrefix = labels;
            WriteLabel(dxf, label, LabelSettings{});
            label.edgeSymbols = {5, 6, 7, 8};
            label.choice = 1;
            WriteLabel(dxf, label, LabelSettings{});
        }
        // The inner loop leaves swapAxes true. Resetting it before EndFile keeps the next file's
        // sheet rectangle from being written turned.
        dxf.swapAxes = false;
        QString error;
        ASSERT_TRUE(dxf.EndFile(&error)) << error.toStdString();
    }
    // The preview collects shapes from both files. More than 100 shows that the writer fed it for
    // the bulk of the operations.
    EXPECT_GT(preview.shapes.size(), 100u);
}

// Bits: 1 imperial, 2 two-dimensional, 4 swapped sheet, 8 extrusions, 16 blocks.
INSTANTIATE_TEST_SUITE_P(Switches, EveryOperation, ::testing::Values(0, 31, 16, 1 | 8, 2 | 4 | 16, 8 | 16));

} // namespace
