// The packer's rules on small hand-made cases: sheet-size test, split geometry, merging, rotation,
// the sliding window, copies of multi-quantity rows and plan numbering.
#include "optimizer/layout_checker.h"
#include "optimizer/packing_job.h"
#include "reference_packer.h"
#include "test_support.h"

#include "core/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <tuple>

namespace {

// One case of the sheet-size test against a usable sheet of 1000 x 500: the rotation rule, the
// part's length and width, and whether the part is accepted.
struct SizeCase {
    RotateRule rotate;
    double pl, pw;
    bool accepted;
};

// A 500 x 1000 part fits only when turned. It is accepted under Allowed and Must, but not under
// IfNoGrain or Never. A Must part of 1000 x 500 is refused, because turned it becomes 500 x 1000.
// A 600 x 600 part is too wide either way, and zero, negative and NaN sides are refused.
TEST(SheetSizeTest, RefusesWhatCannotBeCutFromATrimmedSheet) {
    const SizeCase cases[] = {
        {RotateRule::Allowed, 1000, 500, true}, {RotateRule::Allowed, 1000.001, 500, false},
        {RotateRule::Allowed, 500, 1000, true}, {RotateRule::IfNoGrain, 500, 1000, false},
        {RotateRule::Never, 500, 1000, false},  {RotateRule::Never, 1000, 500, true},
        {RotateRule::Must, 500, 1000, true},    {RotateRule::Must, 1000, 500, false},
        {RotateRule::Allowed, 600, 600, false}, {RotateRule::Allowed, 0, 100, false},
        {RotateRule::Allowed, -5, 100, false},  {RotateRule::Allowed, NAN, 100, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotate " << c.rotate << " " << c.pl << " x " << c.pw);
        EXPECT_EQ(tPack::AcceptPart(1000, 500, c.rotate, c.pl, c.pw), c.accepted);
    }
}

// Trim comes off both ends of each side: 1020 - 2 x 10 = 1000 and 520 - 2 x 10 = 500. So the 1000
// x 500 row just fits, and the 1000.5 row is skipped, recorded as row 1 with its quantity of 1.
TEST(SheetSizeTest, TrimComesOffEverySheetEdge) {
    PackingJob job = Job(1020, 520, 0, {Row(0, 1000, 500), Row(1, 1000.5, 500)});
    job.trim = 10;
    tPack run;
    LoadRecord rec;
    // LoadRun loads the rows without packing them; the record lists which rows were accepted and
    // which were skipped.
    LoadRun(run, job, {}, &rec);
    EXPECT_EQ(rec.accepted, std::vector<int>{0});
    EXPECT_EQ(rec.skipped, (std::vector<SkippedRow>{{1, 1}}));
}

// CheckPackingJob returns empty text for a sound job and otherwise one message. Each case changes
// one thing in a sound 1000 x 500 job. A trim of 250 leaves 500 - 2 x 250 = 0 of the width. An
// oversized part is not a fault of the job, because the loader skips it instead.
TEST(PackingJobCheck, RefusesWhatNoSawCutsAndQuantitiesBeyondTheLimits) {
    struct Case {
        const char* what;
        std::function<void(PackingJob&)> change;
        const char* says; // empty: the job is sound
    };
    const Case cases[] = {
        {"sound", [](PackingJob&) {}, ""},
        {"huge sheet", [](PackingJob& j) { j.sheetLength = 1e308; }, "sides must be above 0"},
        {"1e12 sheet", [](PackingJob& j) { j.sheetWidth = 1e12; }, "at most 100000 mm"},
        {"nan sheet", [](PackingJob& j) { j.sheetLength = NAN; }, "sheet"},
        {"zero sheet", [](PackingJob& j) { j.sheetWidth = 0; }, "sheet"},
        {"negative kerf", [](PackingJob& j) { j.kerf = -1; }, "kerf"},
        {"trim eats the sheet", [](PackingJob& j) { j.trim = 250; }, "leaves nothing"},
        {"off cut quantity",
         [](PackingJob& j) {
             j.offcuts = {{500, 400, 1000000000}};
         },
         "off cut asks for"},
        {"off cut size",
         [](PackingJob& j) {
             j.offcuts = {{1e300, 400, 1}};
         },
         "off cut of"},
        {"row quantity", [](PackingJob& j) { j.rows[0].quantity = 1000000000; },
         "Part 0 asks for 1000000000"},
        {"pieces of all rows",
         [](PackingJob& j) { j.rows = std::vector<PartRowInput>(101, Row(0, 10, 10, 10000)); },
         "1010000 pieces"},
        {"oversized part is skipped, not refused", [](PackingJob& j) { j.rows[0].length = 1e300; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackingJob job = Job(1000, 500, 3, {Row(0, 400, 300, 2)});
        c.change(job);
        const QString fault = CheckPackingJob(job);
        // An empty expectation means the job must pass; otherwise the message need only contain
        // the given text.
        if (*c.says == 0)
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else
            EXPECT_TRUE(fault.contains(QLatin1String(c.says))) << fault.toStdString();
    }
}

// Row 0 is 2000 long, more than the 1000 mm sheet, so it is refused before any copies are made.
// One SkippedRow carries its whole quantity, and only row 1's three pieces get records.
TEST(SheetSizeTest, ARefusedRowCostsOneEntryWhateverItsQuantity) {
    // A quantity typed with a few zeros too many: the refused row is counted, not listed per piece.
    PackingJob job = Job(1000, 500, 0, {Row(0, 2000, 100, 1000000000), Row(1, 400, 300, 3)});
    LoadRecord rec;
    tPack run;
    RunPack(run, job, {}, &rec);
    EXPECT_EQ(rec.skipped, (std::vector<SkippedRow>{{0, 1000000000}}));
    EXPECT_EQ(rec.skippedInstances(), 1000000000);
    EXPECT_EQ(run.partCount, 3);
    EXPECT_EQ(run.parts.size(), 3u);
}

// A free rectangle reduced to its geometry and compared by value; operator<< prints it in failure
// messages.
struct Box {
    double x, y, length, width;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "(" << b.x << ", " << b.y << ") " << b.length << " x " << b.width;
}

// Free rectangles of one sheet, sorted by y and then x, so the comparison does not depend on the
// order in which the packer keeps them.
std::vector<Box> FreeBoxes(const tPack& run, int sheet) {
    std::vector<Box> out;
    for (const tFreeRect& r : run.FreeRectsOfSheet(sheet))
        out.push_back({r.x, r.y, r.length, r.width});
    std::sort(out.begin(), out.end(),
              [](const Box& a, const Box& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    return out;
}

// One part in the corner of an empty sheet (kerf 3) leaves a strip above it and one beside it. The split
// rule decides which of the two runs the whole length of the sheet (L) and which the whole width (W).
TEST(SplitRule, EachRuleChoosesTheLeftoverThatRunsThrough) {
    // fullLength holds the leftovers when the strip above the part runs the whole sheet length;
    // fullWidth holds them when the strip beside it runs the whole width. choice has one letter
    // per split rule, in rule order. For a 1000 x 500 sheet and a 400 x 200 part, the strip beside
    // starts at 403 and is 597 long, and the strip above starts at 203 and is 297 wide. So L gives
    // 597 x 200 and 1000 x 297, and W gives 597 x 500 and 400 x 297.
    struct Shape {
        const char* what;
        double sheetLength, sheetWidth, partLength, partWidth;
        std::vector<Box> fullLength, fullWidth; // the leftovers of each choice
        const char* choice;                     // by rule: CrossCut1, CrossCut2, Rip1, Rip2, BestArea1, 2
    };
    const Shape shapes[] = {
        {"long sheet, ties of the areas",
         1000,
         500,
         400,
         200,
         {{403, 0, 597, 200}, {0, 203, 1000, 297}},
         {{403, 0, 597, 500}, {0, 203, 400, 297}},
         "WWLLWL"},
        {"long sheet, long part",
         1000,
         500,
         900,
         100,
         {{903, 0, 97, 100}, {0, 103, 1000, 397}},
         {{903, 0, 97, 500}, {0, 103, 900, 397}},
         "WLLWLW"},
        {"equal leftovers",
         1000,
         500,
         600,
         100,
         {{603, 0, 397, 100}, {0, 103, 1000, 397}},
         {{603, 0, 397, 500}, {0, 103, 600, 397}},
         "WLLWLW"},
        {"wide sheet, ties of the areas",
         500,
         1000,
         200,
         400,
         {{203, 0, 297, 400}, {0, 403, 500, 597}},
         {{203, 0, 297, 1000}, {0, 403, 200, 597}},
         "LLWWWL"},
        {"square sheet",
         800,
         800,
         300,
         500,
         {{303, 0, 497, 500}, {0, 503, 800, 297}},
         {{303, 0, 497, 800}, {0, 503, 300, 297}},
         "LWWLWL"},
        // The strip above would be 500 - 500 - 3 wide: it is not created, whatever the rule.
        {"part as wide as the sheet",
         1000,
         500,
         400,
         500,
         {{403, 0, 597, 500}},
         {{403, 0, 597, 500}},
         "LLLLLL"},
    };
    // Each shape is packed under every split rule with one part that may not turn. The part must
    // sit at the origin, and the free list must hold the leftovers named by that rule's letter.
    for (const Shape& shape : shapes) {
        for (int rule = 0; rule < kRuleCount<SplitRule>; ++rule) {
            SCOPED_TRACE(testing::Message() << shape.what << ", " << RuleName(SplitRule(rule)));
            const PackingJob job = Job(shape.sheetLength, shape.sheetWidth, 3,
                                       {Row(0, shape.partLength, shape.partWidth, 1, RotateRule::Never)});
            tPack run;
            ASSERT_TRUE(RunPack(run, job, PackWith(0, rule, 0, false, 0)).isEmpty());
            ASSERT_EQ(Placed(run).size(), 1u);
            EXPECT_EQ(Placed(run)[0]->x, 0);
            EXPECT_EQ(Placed(run)[0]->y, 0);
            EXPECT_EQ(FreeBoxes(run, 0), shape.choice[rule] == 'L' ? shape.fullLength : shape.fullWidth);
            EXPECT_TRUE(CheckLayout(run, job).empty());
        }
    }
}

// Two free rectangles of one sheet (kerf 3) given in creation order: those sharing a side length and
// lying a kerf apart along the other side become one; anything else stays as it was.
TEST(Merge, RectanglesAKerfApartWithACommonSideBecomeOne) {
    // Each case puts its rectangles on an empty 1000 x 1000 sheet with kerf 3 and merges once. Two
    // 300 mm rectangles side by side, a kerf apart, become 300 + 3 + 300 = 603 long; three in a
    // row take two merges to reach 306.
    struct Case {
        const char* what;
        std::vector<Box> rects;
        std::vector<Box> after;
    };
    const Case cases[] = {
        {"side by side, the later one right", {{0, 0, 300, 500}, {303, 0, 300, 500}}, {{0, 0, 603, 500}}},
        {"side by side, the later one left", {{303, 0, 300, 500}, {0, 0, 300, 500}}, {{0, 0, 603, 500}}},
        {"stacked, the later one above", {{0, 0, 300, 200}, {0, 203, 300, 200}}, {{0, 0, 300, 403}}},
        {"stacked, the later one below", {{0, 203, 300, 200}, {0, 0, 300, 200}}, {{0, 0, 300, 403}}},
        {"three in a row", {{0, 0, 100, 50}, {103, 0, 100, 50}, {206, 0, 100, 50}}, {{0, 0, 306, 50}}},
        {"10 apart, not a kerf",
         {{0, 0, 300, 200}, {0, 210, 300, 200}},
         {{0, 0, 300, 200}, {0, 210, 300, 200}}},
        {"touching without the kerf",
         {{0, 0, 300, 200}, {300, 0, 300, 200}},
         {{0, 0, 300, 200}, {300, 0, 300, 200}}},
        {"a kerf apart, other widths",
         {{0, 0, 300, 200}, {303, 0, 300, 250}},
         {{0, 0, 300, 200}, {303, 0, 300, 250}}},
        {"a kerf apart, shifted",
         {{0, 0, 300, 200}, {5, 203, 300, 200}},
         {{0, 0, 300, 200}, {5, 203, 300, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tPack run;
        run.kerf = 3;
        run.AddStock(1000, 1000, false);
        // Empties the sheet's free list so that only the case's rectangles take part in the merge.
        run.free.clear();
        for (const Box& b : c.rects) {
            tFreeRect r;
            r.id = ++run.nextRectId;
            r.x = b.x, r.y = b.y, r.length = b.length, r.width = b.width;
            // The area is set by hand, and after merging it must still equal length x width, so a
            // merge has to update it.
            r.area = b.length * b.width;
            run.free.push_back(r);
        }
        run.MergeFreeRects(0);
        std::vector<Box> after = c.after;
        std::sort(after.begin(), after.end(),
                  [](const Box& a, const Box& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
        EXPECT_EQ(FreeBoxes(run, 0), after);
        // Each merge removes one rectangle, so the merge count is the drop in their number: 3 - 1
        // = 2 for three in a row.
        const int merges = int(c.rects.size() - c.after.size());
        EXPECT_EQ(run.mergeCount, merges);
        for (const tFreeRect& r : run.FreeRectsOfSheet(0)) {
            // Every rectangle left must be flagged merged exactly when the case merged at all.
            EXPECT_EQ(r.merged, merges > 0);
            EXPECT_DOUBLE_EQ(r.area, r.length * r.width);
        }
    }
}

// A job whose leftovers line up under every split rule, packed with merging: the plan is the reference
// packer's, merging took place, and the plan passes the layout checker; without merging nothing merges.
TEST(Merge, EverySplitRuleMergesAsTheReferenceAndStaysCuttable) {
    // Three rows of parts that may not turn are packed under every split rule, with and without
    // merging. Each run must match the reference packer placement by placement.
    const PackingJob job = Job(1000, 600, 3,
                               {Row(0, 50, 50, 2, RotateRule::Never), Row(1, 350, 350, 3, RotateRule::Never),
                                Row(2, 450, 400, 3, RotateRule::Never)});
    for (int rule = 0; rule < kRuleCount<SplitRule>; ++rule) {
        for (bool merge : {false, true}) {
            SCOPED_TRACE(testing::Message() << RuleName(SplitRule(rule)) << (merge ? ", merging" : ""));
            const PackSettings settings = PackWith(2, rule, 0, merge, 0);
            tPack run;
            ASSERT_TRUE(RunPack(run, job, settings).isEmpty());
            const RefResult ref = ReferencePack(job, settings, true);
            const auto placed = Placed(run);
            ASSERT_EQ(placed.size(), ref.placements.size());
            for (size_t i = 0; i < placed.size(); ++i) {
                const TPart& p = *placed[i];
                EXPECT_EQ(
                    (RefPlacement{p.partId, p.sheet, p.sequence, p.x, p.y, p.length, p.width, p.rotated}),
                    ref.placements[i])
                    << "placement " << i + 1;
            }
            // The reference must merge just as often, and merging must actually happen when it is
            // enabled, or the job would not test it.
            EXPECT_EQ(run.mergeCount, ref.mergeCount);
            if (merge)
                EXPECT_GT(run.mergeCount, 0);
            else
                EXPECT_EQ(run.mergeCount, 0);
            const auto faults = CheckLayout(run, job);
            EXPECT_TRUE(faults.empty()) << faults.front();
        }
    }
}

// The Must part is 400 x 900, which fits the 1000 x 500 sheet only when turned. noRotation forbids
// every turn, so the part is loaded but stays unplaced with both pieces remaining. The part that
// needs no turn is still placed.
TEST(Rotation, MustTurnPartIsNeverPlacedWhenNothingMayTurn) {
    PackingJob job =
        Job(1000, 500, 0, {Row(0, 400, 900, 2, RotateRule::Must), Row(1, 100, 100, 1, RotateRule::Allowed)});
    job.noRotation = true;
    tPack run;
    LoadRecord rec;
    RunPack(run, job, {}, &rec);
    EXPECT_EQ(rec.skipped.size(), 0u); // it passes the sheet-size test turned
    const TPart* mustTurn = run.FindPart(0);
    ASSERT_TRUE(mustTurn);
    EXPECT_FALSE(mustTurn->placed());
    EXPECT_EQ(mustTurn->remaining, 2);
    ASSERT_TRUE(run.FindPart(1));
    EXPECT_TRUE(run.FindPart(1)->placed());
    EXPECT_TRUE(CheckLayout(run, job).empty());
}

// Part 1 may turn and fits only when turned, so every run turns it. Part 0 may turn only without
// grain: with grain it must lie as entered, and without grain the test leaves its orientation
// open.
TEST(Rotation, GrainKeepsRuleZeroPartsAsTheyLie) {
    // 300 x 900 fits the 1000 x 500 sheet only turned.
    for (bool grain : {false, true}) {
        SCOPED_TRACE(grain ? "grain" : "no grain");
        PackingJob job = Job(
            1000, 500, 0,
            {Row(0, 300, 450, 1, RotateRule::IfNoGrain), Row(1, 200, 900, 1, RotateRule::Allowed)}, grain);
        tPack run;
        RunPack(run, job, {});
        EXPECT_TRUE(CheckLayout(run, job).empty());
        EXPECT_TRUE(run.FindPart(1)->rotated);
        if (grain) {
            EXPECT_FALSE(run.FindPart(0)->rotated);
        }
    }
}

// After loading, the row is a single record standing for all three pieces: partCount is 3 and the
// area is 3 x 400 x 400 = 480000. Packing adds one record for each further piece.
TEST(Copies, EachInstanceOfARowGetsItsOwnRecord) {
    tPack run;
    PackingJob job = Job(1000, 500, 0, {Row(7, 400, 400, 3, RotateRule::Never)});
    LoadRun(run, job, {});
    EXPECT_EQ(run.parts.size(), 1u);
    EXPECT_EQ(run.partCount, 3);
    EXPECT_DOUBLE_EQ(run.partsArea, 3 * 400 * 400);
    run.Pack(0);
    ASSERT_EQ(run.parts.size(), 3u);
    const auto copies = run.PartsById(7);
    ASSERT_EQ(copies.size(), 3u);
    // The row stays first in the list and is placed last; the copies carry the count they were made at.
    EXPECT_EQ(copies[0]->remaining, 1);
    EXPECT_EQ(copies[0]->sequence, 3);
    EXPECT_EQ(copies[1]->remaining, 2);
    EXPECT_EQ(copies[2]->remaining, 1);
    EXPECT_EQ(copies[1]->sequence, 1);
    EXPECT_EQ(copies[2]->sequence, 2);
    EXPECT_TRUE(CheckLayout(run, job).empty());
}

TEST(Tolerance, ExactFitSurvivesRoundingOfDecimalSizes) {
    // 2440 - 1218.4 - 3.2 is a hair below 1218.4 in binary arithmetic; two such parts still share a sheet.
    PackingJob job = Job(2440, 1220, 3.2, {Row(0, 1218.4, 1220, 2, RotateRule::Never)});
    tPack run;
    RunPack(run, job, PackWith(0, 0, 0, false, 0));
    // stockCount includes the reserve sheet, so minus one it is the number of sheets used; both
    // parts fit on one.
    EXPECT_EQ(run.stockCount - 1, 1);
    EXPECT_TRUE(CheckLayout(run, job).empty());
}

// Rows are listed for cabinets 3, 1 and 2, with three sizes of two pieces each, 18 in all. With a
// window of one, placements must follow cabinet numbers in rising order, whatever the list order.
TEST(SlidingWindow, OneCabinetAtATime) {
    std::vector<PartRowInput> rows;
    int id = 0;
    for (int cab : {3, 1, 2})
        for (double size : {300.0, 200.0, 120.0})
            rows.push_back(Row(id++, size, size * 0.8, 2, RotateRule::Allowed, cab));
    PackingJob job = Job(1000, 600, 3, rows);
    tPack run;
    RunPack(run, job, PackWith(2, 1, 0, false, 1));
    const auto placed = Placed(run);
    ASSERT_EQ(placed.size(), 18u);
    for (size_t i = 1; i < placed.size(); ++i)
        EXPECT_LE(placed[i - 1]->cabinetNumber, placed[i]->cabinetNumber) << "placement " << i + 1;
    EXPECT_TRUE(CheckLayout(run, job).empty());
}

TEST(SlidingWindow, NewCabinetsWaitForTheOldestToFinish) {
    // Window 2: cabinet 2 (one part, placed first) finishes long before cabinet 1 (four parts). No
    // cabinet 3 or 4 part may come before cabinet 1's last; then both arrive together, so the larger
    // cabinet 4 part (best area) is placed before cabinet 3 is done.
    PackingJob job =
        Job(1000, 1000, 0,
            {Row(0, 480, 480, 4, RotateRule::Never, 1), Row(1, 490, 490, 1, RotateRule::Never, 2),
             Row(2, 150, 150, 3, RotateRule::Never, 3), Row(3, 300, 300, 1, RotateRule::Never, 4)});
    tPack run;
    RunPack(run, job, PackWith(2, 0, 0, false, 2));
    const auto placed = Placed(run);
    // 1 << 30 lies above any sequence number, so the first placement found always lowers it.
    int lastCab1 = 0, lastCab2 = 0, firstCab3 = 1 << 30, lastCab3 = 0, firstCab4 = 1 << 30;
    for (const TPart* p : placed) {
        if (p->cabinetNumber == 1) lastCab1 = std::max(lastCab1, p->sequence);
        if (p->cabinetNumber == 2) lastCab2 = std::max(lastCab2, p->sequence);
        if (p->cabinetNumber == 3)
            firstCab3 = std::min(firstCab3, p->sequence), lastCab3 = std::max(lastCab3, p->sequence);
        if (p->cabinetNumber == 4) firstCab4 = std::min(firstCab4, p->sequence);
    }
    // 4 + 1 + 3 + 1 = 9 pieces, all placed.
    ASSERT_EQ(placed.size(), 9u);
    EXPECT_LT(lastCab2, lastCab1);
    EXPECT_GT(firstCab3, lastCab1);
    EXPECT_GT(firstCab4, lastCab1);
    EXPECT_LT(firstCab4, lastCab3);
}

// Sheets 0 to 2 get plan 1 with a run of 3, and sheet 3 gets plan 2 with a run of 1; routing plans
// follow the same numbers. ShownSheets(0) gives two entries, one per cut plan, while
// ShownSheets(2) gives all four. Stock area counts the four used sheets, 4 x 500000, but not the
// reserve.
TEST(PlanNumbering, IdenticalSheetsShareACutPlan) {
    // Three sheets holding one 1000 x 500 part each (a part exactly as large as the sheet is a candidate
    // for it), then one sheet with the smaller part.
    PackingJob job =
        Job(1000, 500, 0, {Row(0, 1000, 500, 3, RotateRule::Never), Row(1, 500, 500, 1, RotateRule::Never)});
    tPack run;
    RunPack(run, job, {});
    ASSERT_EQ(run.stockCount, 5); // four used and the reserve
    const int cut[] = {1, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(run.stock[i].cutPlan, cut[i]);
        EXPECT_EQ(run.stock[i].cutPlanRun, i < 3 ? 3 : 1);
        EXPECT_EQ(run.stock[i].routePlan, cut[i]);
    }
    EXPECT_EQ(run.ShownSheets(0).size(), 2u);
    EXPECT_EQ(run.ShownSheets(2).size(), 4u);
    EXPECT_DOUBLE_EQ(run.stockArea, 4 * 1000 * 500);
    const LastSheetInfo last = run.LastSheet();
    EXPECT_EQ(last.sheet, 3);
    EXPECT_DOUBLE_EQ(last.partsArea, 500 * 500);
}

// Two sheets with the same sizes but different part ids share cut plan 1 yet get routing plans 1
// and 2. So ShownSheets(0) gives one entry and ShownSheets(1) gives two, one per routing plan.
TEST(PlanNumbering, SameSizesWithOtherPartNamesNeedANewRoutingPlan) {
    PackingJob job =
        Job(1000, 500, 0, {Row(0, 1000, 500, 1, RotateRule::Never), Row(1, 1000, 500, 1, RotateRule::Never)});
    tPack run;
    RunPack(run, job, {});
    EXPECT_EQ(run.stock[0].cutPlan, 1);
    EXPECT_EQ(run.stock[1].cutPlan, 1);
    EXPECT_EQ(run.stock[0].routePlan, 1);
    EXPECT_EQ(run.stock[1].routePlan, 2);
    EXPECT_EQ(run.ShownSheets(0).size(), 1u);
    EXPECT_EQ(run.ShownSheets(1).size(), 2u);
}

// The 400 x 400 part goes on the first off cut, which is 450 x 450. The 300 x 300 off cut is not
// used but still counts as stock, so stockArea is 202500 + 90000 = 292500, and the reserve sheet
// adds nothing.
TEST(OffCuts, AreUsedFirstAndAnUnusedOneStillCounts) {
    PackingJob job = Job(1000, 500, 0, {Row(0, 400, 400, 1, RotateRule::Never)});
    job.offcuts = {{450, 450, 1}, {300, 300, 1}};
    tPack run;
    RunPack(run, job, {});
    ASSERT_EQ(run.stockCount, 3); // two off cuts and the untouched reserve sheet
    EXPECT_TRUE(run.stock[0].isOffCut);
    EXPECT_EQ(run.FindPart(0)->sheet, 0);
    // The unused off cut continues the plan series and its area counts as used stock.
    EXPECT_EQ(run.stock[1].cutPlan, 1);
    EXPECT_EQ(run.stock[1].cutPlanRun, 2);
    EXPECT_DOUBLE_EQ(run.stockArea, 450 * 450 + 300 * 300);
    EXPECT_TRUE(CheckLayout(run, job).empty());
}

// With no rows, only the reserve entry exists; a LastSheet sheet of -1 marks that none was used,
// and nothing is shown.
TEST(Pack, EmptyJobUsesNoSheet) {
    tPack run;
    RunPack(run, Job(1000, 500), {});
    EXPECT_EQ(run.stockCount, 1);
    EXPECT_EQ(run.LastSheet().sheet, -1);
    EXPECT_TRUE(run.ShownSheets(2).empty());
}

} // namespace

// The valid stored codes in the table are: fit rules 0 to 2, split rules 0 to 5, part sorts 0 and
// 1, rotation rules 0 to 3, and strategies 0 to 4. Negatives and anything larger, including 1 <<
// 40, which is beyond the int range, name no rule.
TEST(RuleCodes, StoredIntegersOutsideTheirRangeNameNoRule) {
    struct Case {
        long long stored;
        bool fit, split, sort, rotate, strategy;
    };
    const Case cases[] = {
        {0, true, true, true, true, true},          {1, true, true, true, true, true},
        {2, true, true, false, true, true},         {3, false, true, false, true, true},
        {4, false, true, false, false, true},       {5, false, true, false, false, false},
        {6, false, false, false, false, false},     {-1, false, false, false, false, false},
        {40000, false, false, false, false, false}, {1LL << 40, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(RuleFromStored<FitRule>(c.stored).has_value(), c.fit);
        EXPECT_EQ(RuleFromStored<SplitRule>(c.stored).has_value(), c.split);
        EXPECT_EQ(RuleFromStored<PartSort>(c.stored).has_value(), c.sort);
        EXPECT_EQ(RuleFromStored<RotateRule>(c.stored).has_value(), c.rotate);
        EXPECT_EQ(RuleFromStored<Strategy>(c.stored).has_value(), c.strategy);
    }
    // Code 5 is the sixth split rule, BestArea2. A rule's name and a strategy's label are separate
    // texts, as "Best Yield" and "Yield" show.
    EXPECT_EQ(RuleFromStored<SplitRule>(5), SplitRule::BestArea2);
    EXPECT_STREQ(RuleName(*RuleFromStored<SplitRule>(3)), "Rip 2");
    EXPECT_STREQ(RuleName(*RuleFromStored<Strategy>(4)), "Best Yield");
    EXPECT_STREQ(StrategyLabel(Strategy::BestYield), "Yield");
}

// CabinetNumber ignores surrounding spaces and keeps a minus sign; empty text, letters or a
// decimal point give 0. CutText shortens 130 characters to the 128 of the Job limit and leaves
// shorter text as it is.
TEST(PartRecord, CabinetNumberAndTextLimits) {
    const std::pair<const char*, int> cabinets[] = {{"12", 12}, {" 7 ", 7}, {"", 0},
                                                    {"A3", 0},  {"3.5", 0}, {"-2", -2}};
    for (const auto& [text, number] : cabinets)
        EXPECT_EQ(CabinetNumber(text), number) << text;
    EXPECT_EQ(CutText(QString(130, 'j'), PartTextLimit::Job).size(), 128);
    EXPECT_EQ(CutText("short", PartTextLimit::Description), "short");
}
