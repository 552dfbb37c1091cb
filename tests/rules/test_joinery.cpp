/*
 * Tests the joinery editor's mapping, both ways, between a column's stored comma string and the
 * texts of its edit boxes. A JoineryContext holds the display unit, a cabinet type, a further
 * value used by the corner test, and the part-row version, 0 or 1. joineryBoxTexts splits the
 * stored string and shows lengths in the unit. joineryColumnText evaluates typed boxes back into
 * the stored string. Gap bit boxes, three-digit cabinet numbers and label offsets are tested as
 * well.
 */
#include "core/expr_eval.h"
#include "core/units.h"
#include "rules/joinery.h"
#include "rules/label_choices.h"
#include "rules_test_support.h"

#include <gtest/gtest.h>

namespace {

// Appends null strings up to size, so each case lists only the boxes it checks.
QStringList padded(QStringList items, int size) {
    while (items.size() < size)
        items.append(QString());
    return items;
}

TEST(Joinery, ColumnsShowInTheirBoxes) {
    const JoineryContext mm{};
    const struct {
        JoineryColumn column;
        const char* stored;
        QStringList shown;
    } cases[] = {
        // An empty item between commas shows 0; boxes without an item stay empty.
        {JoineryColumn::Stretchers, "2,,18", {u"2"_qs, u"0"_qs, u"18"_qs}},
        {JoineryColumn::Stretchers, "", {}},
        {JoineryColumn::Stretchers, "1,,,4", {u"1"_qs, u"0"_qs, u""_qs, u"4"_qs}},
        {JoineryColumn::Stretchers, "1,2,3,4,5,6", {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}},
        {JoineryColumn::Stretchers, "1, 19.05,x", {u"1"_qs, u"19.05"_qs, u"0"_qs}},
        {JoineryColumn::Gaps, "3.5,2,1.25,20", {u"3.5"_qs, u"2"_qs, u"1.25"_qs, u"20"_qs}},
        {JoineryColumn::Closets, "c1|2|300,c2", {u"c1"_qs, u"2"_qs, u"300"_qs, u"c2"_qs}},
        {JoineryColumn::Legs,
         "50.8,1,2,3,4,5.5",
         {u"50.8"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5.5"_qs}},
    };
    // Each column shows exactly its box count: missing items give empty boxes and surplus items,
    // like 5 and 6 for Stretchers, are dropped. Empty or unreadable items between commas show 0, a
    // leading blank is dropped, and | separates boxes like a comma.
    for (const auto& c : cases) {
        const int boxes = joineryColumnDesc(c.column).boxes;
        EXPECT_EQ(joineryBoxTexts(c.column, QString::fromLatin1(c.stored), mm), padded(c.shown, boxes))
            << c.stored;
    }
}

TEST(Joinery, LengthsShowInTheDisplayUnit) {
    const JoineryContext inches{FractionalInches, 0, 0, 1};
    // In fractional inches 25.4 shows as 1 and 12.7 as 1/2. The first and last Stretchers items, 1
    // and 3, are not lengths and show unchanged.
    EXPECT_EQ(joineryBoxTexts(JoineryColumn::Stretchers, u"1,25.4,12.7,3"_qs, inches),
              (QStringList{u"1"_qs, u"1"_qs, u"1/2"_qs, u"3"_qs}));
    // Corner items 4, 7 and 8 are lengths on the tops, bottoms and shelves of angled and return cabinets
    // only.
    const QString corners = u"25.4,25.4,25.4,25.4,25.4,25.4,25.4,25.4"_qs;
    // With cabinet type 0, items 4, 7 and 8 show the raw 25.4 while the rest show 1. Types 2 and 3
    // with a third value of 2 show all eight as 1, but type 2 with 4 falls back to the plain
    // result.
    const QStringList plain = joineryBoxTexts(JoineryColumn::Corners, corners, {DecimalInches, 0, 1, 1});
    EXPECT_EQ(plain,
              (QStringList{u"1"_qs, u"1"_qs, u"1"_qs, u"25.4"_qs, u"1"_qs, u"1"_qs, u"25.4"_qs, u"25.4"_qs}));
    for (const int cabType : {2, 3}) {
        const QStringList angled =
            joineryBoxTexts(JoineryColumn::Corners, corners, {DecimalInches, cabType, 2, 1});
        EXPECT_EQ(angled, QStringList(8, u"1"_qs)) << cabType;
    }
    EXPECT_EQ(joineryBoxTexts(JoineryColumn::Corners, corners, {DecimalInches, 2, 4, 1}), plain);
    // Values items 5, 12, 14, 25, 26 and 27 are plain numbers.
    const QStringList values = joineryBoxTexts(JoineryColumn::Values, QStringList(27, u"25.4"_qs).join(u','),
                                               {DecimalInches, 0, 0, 1});
    for (int box = 0; box < 27; ++box) {
        // Boxes count from 0, so items 5, 12, 14 and 25 to 27 are boxes 4, 11, 13 and 24 to 26.
        const bool plainBox = box == 4 || box == 11 || box == 13 || box >= 24;
        EXPECT_EQ(values[box], plainBox ? u"25.4" : u"1") << box;
    }
}

TEST(Joinery, DoorRowsFollowTheVersionOfThePart) {
    // Version 1 door rows hold seven values. In the first row 1.4 shows as 1, and the 0 at the
    // fifth place, where the second row has the code D2, shows empty.
    const QString doors = u"100,720.4,1.4,500,0,120,2"_qs + u",400,300,0,450,D2,100,1"_qs;
    const QStringList shown = joineryBoxTexts(JoineryColumn::Doors, doors, {});
    EXPECT_EQ(shown.mid(0, 14),
              (QStringList{u"100"_qs, u"720.4"_qs, u"1"_qs, u"500"_qs, u""_qs, u"120"_qs, u"2"_qs, u"400"_qs,
                           u"300"_qs, u"0"_qs, u"450"_qs, u"D2"_qs, u"100"_qs, u"1"_qs}));
    // A part row of Version 0 holds four values per door.
    const QStringList old =
        joineryBoxTexts(JoineryColumn::Doors, u"100,720,1,500,400,300,6,450"_qs, {Millimetres, 0, 0, 0});
    EXPECT_EQ(old.mid(0, 14),
              (QStringList{u"100"_qs, u"720"_qs, u"1"_qs, u"500"_qs, u""_qs, u""_qs, u""_qs, u"400"_qs,
                           u"300"_qs, u"6"_qs, u"450"_qs, u""_qs, u""_qs, u""_qs}));
    // The 2.6 in the fourth pullout box shows rounded to 3; the code P1 passes through.
    const QStringList pullouts = joineryBoxTexts(JoineryColumn::Pullouts, u"90,150,450,2.6,P1"_qs, {});
    EXPECT_EQ(pullouts.mid(0, 6), (QStringList{u"90"_qs, u"150"_qs, u"450"_qs, u"3"_qs, u"P1"_qs, u""_qs}));
}

TEST(Joinery, ColumnsAreRebuiltFromTheirBoxes) {
    TExprEval eval;
    const JoineryContext inches{FractionalInches, 0, 0, 1};
    // Typed boxes are trimmed and evaluated in the unit: 1/2 inch is 12.7 and 3/4" is 19.05 mm,
    // while the first box, 2, is not a length. "x" in the last Stretchers box is kept, but "oops"
    // in the second becomes 0; empty boxes give empty items, and Gaps read "3,5" as 3.5 and "2mm"
    // and "~1" as 2 and 1.
    EXPECT_EQ(joineryColumnText(JoineryColumn::Stretchers, {u" 2 "_qs, u"1/2"_qs, u"3/4\""_qs, u"x"_qs},
                                inches, eval),
              u"2,12.7,19.05,x");
    EXPECT_EQ(
        joineryColumnText(JoineryColumn::Stretchers, {u"2"_qs, u"oops"_qs, QString(), QString()}, {}, eval),
        u"2,0,,");
    EXPECT_EQ(joineryColumnText(JoineryColumn::Gaps, {u"3,5"_qs, u"2mm"_qs, u"~1"_qs, u"20"_qs}, {}, eval),
              u"3.5,2,1,20");
}

TEST(Joinery, EveryColumnSurvivesShowingAndSaving) {
    TExprEval eval;
    // Each column, under both versions, is filled with values fitting each box's kind, stored and
    // shown again. The boxes must come back as typed, except those a version 0 row is too narrow
    // to keep.
    for (const JoineryColumnDesc& desc : JoineryColumns) {
        for (const int version : {1, 0}) {
            const JoineryContext context{DecimalInches, 2, 1, version};
            QStringList boxes;
            for (int box = 0; box < desc.boxes; ++box) {
                switch (joineryBoxKind(desc.column, box, context)) {
                case BoxKind::Length:
                    boxes.append(FormatLength(DecimalInches, (box + 1) * 3.175));
                    break;
                case BoxKind::Code:
                    boxes.append(u"D%1"_qs.arg(box));
                    break;
                case BoxKind::Number:
                case BoxKind::WholeNumber:
                    boxes.append(QString::number(box % 7));
                    break;
                }
            }
            const QString stored = joineryColumnText(desc.column, boxes, context, eval);
            QStringList expected = boxes;
            // A box's place in its row is box % rowWidth; places at or past the old width are not
            // stored by version 0. Columns with rowWidth 0 have no rows and keep every box.
            const int stride = version == 0 ? desc.oldRowWidth : desc.rowWidth;
            for (int box = 0; desc.rowWidth > 0 && box < desc.boxes; ++box)
                if (box % desc.rowWidth >= stride) expected[box].clear(); // not kept by a Version 0 row
            EXPECT_EQ(joineryBoxTexts(desc.column, stored, context), expected)
                << desc.name << " version " << version;
        }
    }
}

TEST(Joinery, GapBitBoxes) {
    // Box i is bit i of the stored number: boxes 2 and 4 give 4 + 16 = 20, and all 15 boxes give
    // 2^15 - 1 = 32767. Unreadable text ticks no box.
    std::array<bool, GapBitCount> ticked{};
    ticked[2] = true; // Split Top
    ticked[4] = true; // Has Back
    EXPECT_EQ(gapItem(ticked), u"20");
    EXPECT_EQ(gapBits(u"20"_qs), ticked);
    EXPECT_EQ(gapBits(u"junk"_qs), (std::array<bool, GapBitCount>{}));
    ticked.fill(true);
    EXPECT_EQ(gapItem(ticked), u"32767");
    // 98303 is 65536 + 32767: bit 16 is set besides the 15 shown bits and has no box.
    EXPECT_EQ(gapBits(u"98303"_qs), ticked); // bits above the 15 boxes are not shown
    EXPECT_EQ(GapBitCaptions[2], "Split Top");
    EXPECT_EQ(GapBitCaptions[4], "Has Back");
}

TEST(Joinery, CabinetNumbersHaveThreeDigits) {
    // Numbers below 1000 are zero-padded to three digits; longer ones show whole.
    EXPECT_EQ(joineryCabinetText(7), u"007");
    EXPECT_EQ(joineryCabinetText(1234), u"1234");
    EXPECT_EQ(joineryCabinetText(0), u"000");
}

TEST(LabelChoices, OffsetsAreNeverNegative) {
    const struct {
        // Offsets below zero or unreadable read as 0.
        const char* stored;
        double value;
    } cases[] = {{"12.5", 12.5}, {"-3", 0}, {"x", 0}, {"", 0}, {"0", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(labelOffsetFromStored(QString::fromLatin1(c.stored)), c.value) << c.stored;
    // A negative offset is written as 0 too.
    EXPECT_EQ(labelOffsetText(-3), u"0");
    EXPECT_EQ(labelOffsetText(12.5), u"12.5");
    EXPECT_EQ(labelOffsetText(0.1 + 0.2), u"0.3"); // 15 significant digits
    EXPECT_EQ(labelOffsetText(1234.5678), u"1234.5678");
    // Ten label positions are offered.
    EXPECT_EQ(std::size(LabelPositions), 10u);
}

} // namespace
