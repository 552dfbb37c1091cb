// The instance reader: what it reads, and one clear message naming the line for each fault.
#include "optimizer/instance_file.h"

#include <gtest/gtest.h>

namespace {

// The text uses every record kind: comment keys for the name and the lower bound, whose trailing
// "(area)" is left out of the number; a sheet line with kerf, trim and grain options; an off cut;
// and part lines separated by a blank line, the last with rotate and cabinet options.
TEST(InstanceFile, ReadsSheetOffCutsAndParts) {
    InstanceFile inst;
    QString error;
    ASSERT_TRUE(
        ParseInstanceText("# name: demo\n# lower-bound: 3 (area)\nsheet 2440 1220 kerf 3.2 trim 10 grain\n"
                          "offcut 800 600 2\npart 720 560 4\n\npart 400 300 1 rotate 3 cabinet 12\n",
                          "demo.txt", inst, error))
        << error.toStdString();
    EXPECT_EQ(inst.name, "demo");
    EXPECT_EQ(inst.lowerBound, 3);
    const PackingJob& j = inst.job;
    EXPECT_EQ(j.sheetLength, 2440);
    EXPECT_EQ(j.kerf, 3.2);
    EXPECT_EQ(j.trim, 10);
    EXPECT_TRUE(j.grain);
    ASSERT_EQ(j.offcuts.size(), 1u);
    EXPECT_EQ(j.offcuts[0].quantity, 2);
    // The blank line adds no row, so the second part line is rows[1] and carries id 1; its "rotate
    // 3" reads as RotateRule::Must.
    ASSERT_EQ(j.rows.size(), 2u);
    EXPECT_EQ(j.rows[1].partId, 1);
    EXPECT_EQ(j.rows[1].rotate, RotateRule::Must);
    EXPECT_EQ(j.rows[1].cabinetNumber, 12);
    // A part line without a rotate option gets RotateRule::IfNoGrain.
    EXPECT_EQ(j.rows[0].rotate, RotateRule::IfNoGrain);
}

// Each case is a whole file. The message names the file and the faulty line, except for a missing
// sheet, which is a fault of the file as a whole and has no line number. "1e400" overflows a
// double and is reported as not a positive number rather than as too large. A trim of 50 on a 100
// mm sheet leaves 100 - 2 x 50 = 0.
TEST(InstanceFile, EachFaultNamesFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"part 10 10 1\n", "demo.txt:1: part before the sheet line"},
        {"sheet 100 -5\n", "demo.txt:1: sheet length and width must be positive numbers"},
        {"sheet 100 abc\n", "demo.txt:1: sheet length and width must be positive numbers"},
        {"sheet 100 100\nsheet 5 5\n", "demo.txt:2: a second sheet line"},
        {"sheet 100 100\npart 10 x 1\n", "demo.txt:2: length and width must be positive numbers"},
        {"sheet 100 100\npart 10 10 -1\n", "demo.txt:2: quantity must be a whole number of 0 or more"},
        {"sheet 100 100\npart 10 10 1.5\n", "demo.txt:2: quantity must be a whole number of 0 or more"},
        {"sheet 100 100\npart 10 10 1 rotate 4\n", "demo.txt:2: rotate must be 0, 1, 2 or 3"},
        {"sheet 100 100\npart 10 10 1 rotate\n", "demo.txt:2: \"rotate\" needs a value"},
        {"sheet 100 100\npart 10 10\n", "demo.txt:2: part needs a length, a width and a quantity"},
        {"sheet 100 100 kerf -1\n", "demo.txt:1: kerf must be a number of 0 or more"},
        {"sheet 100 100 trim 50\n", "demo.txt:1: the trim leaves nothing of the sheet"},
        {"sheet 100 100\nbox 1 2 3\n", "demo.txt:2: unknown record \"box\""},
        {"sheet 1e400 100\n", "demo.txt:1: sheet length and width must be positive numbers"},
        {"# only a comment\n", "demo.txt: no sheet line"},
        // Beyond the limits: a typing error must not reach the packer.
        {"sheet 100 100\npart 10 10 1000000000\n", "demo.txt:2: quantity must be at most 10000"},
        {"sheet 100 100\noffcut 50 50 10001\n", "demo.txt:2: quantity must be at most 10000"},
        {"sheet 1e6 100\n", "demo.txt:1: sheet length and width must be at most 100000 mm"},
        {"sheet 100 100\npart 10 1e12 1\n", "demo.txt:2: length and width must be at most 100000 mm"},
        {"sheet 100 100\noffcut 100001 10 1\n", "demo.txt:2: length and width must be at most 100000 mm"},
        {"sheet 100 100 kerf 101\n", "demo.txt:1: kerf must be at most 100 mm"},
    };
    // Fresh output objects for each case, so nothing read by one case shows up in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InstanceFile inst;
        QString error;
        EXPECT_FALSE(ParseInstanceText(c.text, "demo.txt", inst, error));
        EXPECT_EQ(error.toStdString(), c.message);
    }
}

// The piece total is checked only once every line is read, so its message names the file but no
// line.
TEST(InstanceFile, AJobOfMorePiecesThanThePackerTakesIsRefused) {
    // Every line is within the limits; together they ask for 1,010,000 pieces.
    QByteArray text = "sheet 2440 1220\n";
    for (int n = 0; n < 101; ++n)
        text += "part 100 100 10000\n";
    InstanceFile inst;
    QString error;
    EXPECT_FALSE(ParseInstanceText(text, "demo.txt", inst, error));
    EXPECT_EQ(error.toStdString(),
              "demo.txt: The material asks for 1010000 pieces; at most 1000000 are packed at once");
    // At the limits it is read.
    text = "sheet 100000 100000 kerf 100\noffcut 100000 1 10000\n";
    // One off cut of 10000 and 99 part lines of 10000 make exactly 1,000,000 pieces, with the
    // sheet sides and the kerf also at their maximum, so every limit is inclusive.
    for (int n = 0; n < 99; ++n)
        text += "part 100 100 10000\n";
    EXPECT_TRUE(ParseInstanceText(text, "demo.txt", inst, error)) << error.toStdString();
}

// Only the start of the message is checked; the text after "cannot read" is left open.
TEST(InstanceFile, MissingFileIsNamed) {
    InstanceFile inst;
    QString error;
    EXPECT_FALSE(ReadInstanceFile("/nonexistent/x.txt", inst, error));
    EXPECT_TRUE(error.startsWith("/nonexistent/x.txt: cannot read")) << error.toStdString();
}

} // namespace
