// "Best Yield": never more sheets than "Pack Tightest", every plan sound under grain, kerf, trim and off
// cuts, the same plans with any number of threads, the area bound as the end, and cancellation.
#include "optimizer/best_yield.h"
#include "optimizer/layout_checker.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <tuple>

namespace {

// Sheets of the "Pack Tightest" winner: the number of the last used piece plus one.
int TightestSheets(const PackingJob& job) {
    const auto results = RunTrials(job, StrategyTrials(Strategy::PackTightest, 0));
    const int w = ChooseWinner(results);
    return w < 0 ? -1 : results[static_cast<size_t>(w)].last.sheet + 1;
}

// Everything a plan shows of each piece, in result order.
using Layout = std::vector<std::tuple<int, int, int, double, double, bool>>;
Layout LayoutOf(const tPack& run) {
    Layout out;
    for (const TPart* p : run.parts)
        out.emplace_back(p->partId, p->sheet, p->sequence, p->x, p->y, p->rotated);
    return out;
}

YieldOutcome Yield(tPack& run, const PackingJob& job, int effort, int threads = 0,
                   LoadRecord* record = nullptr) {
    YieldOptions o;
    o.effort = effort;
    o.threads = threads;
    YieldOutcome out;
    EXPECT_TRUE(RunBestYield(run, job, o, &out, record).isEmpty());
    return out;
}

TEST(BestYield, SameSheetsOrFewerThanPackTightestAndEveryPlanChecks) {
    for (const char* name :
         {"Class_03_20_1.txt", "Class_03_60_1.txt", "Class_09_20_1.txt", "ASZ-kerf4.txt"}) {
        SCOPED_TRACE(name);
        const InstanceFile inst = LoadInstance(TestData(name));
        tPack run;
        const YieldOutcome out = Yield(run, inst.job, 600);
        ASSERT_TRUE(out.seeded);
        const std::vector<std::string> faults = CheckLayout(run, inst.job);
        EXPECT_TRUE(faults.empty()) << faults.front();
        EXPECT_EQ(out.seedSheets, TightestSheets(inst.job));
        EXPECT_LE(out.sheets, out.seedSheets);
        EXPECT_GE(out.sheets, out.lowerBound);
        EXPECT_EQ(out.sheets, run.stockCount - 1);
        EXPECT_EQ(run.placements(), run.partCount) << "every piece placed";
    }
}

TEST(BestYield, BeatsTheTrialsAndStopsAtTheAreaBound) {
    // The 72 greedy trials need 6 sheets here; 5 is the area bound, which the search reaches.
    const InstanceFile inst = LoadInstance(TestData("Class_03_20_1.txt"));
    tPack run;
    const YieldOutcome out = Yield(run, inst.job, 50000);
    EXPECT_EQ(out.seedSheets, 6);
    EXPECT_EQ(out.lowerBound, 5);
    EXPECT_EQ(out.sheets, 5);
    EXPECT_LT(out.steps, 50000) << "the search ends at the bound";
    EXPECT_TRUE(CheckLayout(run, inst.job).empty());
}

TEST(BestYield, TheSamePlansWithAnyNumberOfThreads) {
    const InstanceFile inst = LoadInstance(TestData("Class_03_60_1.txt"));
    tPack one, two, five;
    const YieldOutcome a = Yield(one, inst.job, 1500, 1);
    const YieldOutcome b = Yield(two, inst.job, 1500, 2);
    const YieldOutcome c = Yield(five, inst.job, 1500, 5);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.steps, c.steps);
    EXPECT_EQ(a.sheets, b.sheets);
    const Layout la = LayoutOf(one);
    EXPECT_EQ(la, LayoutOf(two));
    EXPECT_EQ(la, LayoutOf(five));
    // And the same again on a second run: nothing is left over from the first.
    tPack again;
    Yield(again, inst.job, 1500, 2);
    EXPECT_EQ(la, LayoutOf(again));
}

// Hand cases: the rules the greedy packer keeps hold for the search's plans too.
struct HandCase {
    const char* what;
    PackingJob job;
    int sheets; // expected stock pieces, off cuts included
};

PackingJob WithOffcuts(PackingJob job, std::vector<OffcutInput> offcuts) {
    job.offcuts = std::move(offcuts);
    job.useOffcuts = true;
    return job;
}

PackingJob WithTrim(PackingJob job, double trim) {
    job.trim = trim;
    return job;
}

TEST(BestYield, HandCasesWithGrainKerfTrimAndOffcuts) {
    const HandCase cases[] = {
        // Four pieces that fill the sheet exactly once a 4 mm kerf is between them, six times over.
        {"kerf", Job(1000, 500, 4, {Row(1, 498, 248, 24)}), 6},
        // With grain, rule-0 rows lie as loaded: 600 x 300 goes twice along 1200, never turned.
        {"grain", Job(1200, 700, 0, {Row(1, 600, 300, 8), Row(2, 300, 650, 3, RotateRule::IfNoGrain)}, true),
         3},
        // Rows that must turn and rows that never do, on one sheet size.
        {"rotation rules",
         Job(1000, 600, 3, {Row(1, 580, 300, 5, RotateRule::Must), Row(2, 450, 280, 7, RotateRule::Never)}),
         4},
        // A 10 mm trim leaves 980 x 480: two 490 x 480 pieces fill it only without a kerf.
        {"trim", WithTrim(Job(1000, 500, 0, {Row(1, 490, 480, 6)}), 10), 3},
        // Off cuts first: both are counted, and the pieces that fit them are cut from them.
        {"off cuts",
         WithOffcuts(Job(1000, 500, 2, {Row(1, 400, 200, 9), Row(2, 300, 150, 4)}), {{450, 450, 2}}), 4},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.what);
        tPack run;
        LoadRecord record;
        const YieldOutcome out = Yield(run, c.job, 2000, 0, &record);
        const std::vector<std::string> faults = CheckLayout(run, c.job);
        EXPECT_TRUE(faults.empty()) << faults.front();
        EXPECT_EQ(out.sheets, c.sheets);
        EXPECT_LE(out.sheets, TightestSheets(c.job));
        EXPECT_EQ(run.placements(), run.partCount);
        if (!c.job.offcuts.empty()) {
            // The off cuts come first in the stock list and hold pieces.
            ASSERT_GE(run.stock.size(), 3u);
            EXPECT_TRUE(run.stock[0].isOffCut && run.stock[1].isOffCut);
            int onOffcuts = 0;
            for (const TPart* p : run.parts)
                onOffcuts += p->sheet == run.stock[0].sheet || p->sheet == run.stock[1].sheet;
            EXPECT_GT(onOffcuts, 0);
        }
        if (c.job.grain) {
            for (const TPart* p : run.parts)
                EXPECT_FALSE(p->rotated) << "part " << p->partId << " turned against the grain";
        }
    }
}

// Many pieces of a few sizes: the plans built from patterns (strips, rows, columns of pieces) beat the
// greedy seed's search here, and they keep kerf, trim, grain, rotation rules and off cuts as every plan.
TEST(BestYield, PatternPlansKeepEveryRule) {
    struct PatternCase {
        const char* what;
        PackingJob job;
    };
    const PatternCase cases[] = {
        {"kerf, trim and grain", WithTrim(Job(2440, 1220, 4,
                                              {Row(1, 597, 296, 40), Row(2, 390, 183, 55),
                                               Row(3, 251, 142, 70, RotateRule::IfNoGrain)},
                                              true),
                                          10)},
        {"rotation rules",
         Job(2800, 1400, 3,
             {Row(1, 933, 372, 30, RotateRule::Never), Row(2, 571, 408, 35, RotateRule::Allowed),
              Row(3, 300, 450, 40, RotateRule::Must), Row(4, 727, 333, 25, RotateRule::Allowed)})},
        {"off cuts",
         WithOffcuts(Job(2000, 1000, 2, {Row(1, 463, 144, 60), Row(2, 341, 153, 50), Row(3, 161, 182, 45)}),
                     {{900, 700, 2}, {1500, 400, 1}})},
        {"no kerf, two sizes", Job(1000, 1000, 0, {Row(1, 330, 210, 80), Row(2, 250, 170, 90)})},
    };
    int fromPatterns = 0;
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.what);
        tPack run;
        const YieldOutcome out = Yield(run, c.job, 1000);
        const std::vector<std::string> faults = CheckLayout(run, c.job);
        EXPECT_TRUE(faults.empty()) << faults.front();
        EXPECT_EQ(run.placements(), run.partCount);
        EXPECT_LE(out.sheets, out.seedSheets);
        EXPECT_GE(out.sheets, out.lowerBound);
        if (c.job.grain)
            for (const TPart* p : run.parts)
                EXPECT_FALSE(p->rotated) << "part " << p->partId << " turned against the grain";
        for (const TPart* p : run.parts) {
            const PartRowInput& r = c.job.rows[static_cast<size_t>(p->partId - 1)];
            if (r.rotate == RotateRule::Never) EXPECT_FALSE(p->rotated);
            if (r.rotate == RotateRule::Must) EXPECT_TRUE(p->rotated);
        }
        fromPatterns += out.fromPatterns;
        // The same plan with one thread and with two.
        tPack one;
        const YieldOutcome single = Yield(one, c.job, 1000, 1);
        EXPECT_EQ(single.fromPatterns, out.fromPatterns);
        EXPECT_EQ(LayoutOf(one), LayoutOf(run));
    }
    EXPECT_GT(fromPatterns, 0) << "no case took a plan of the pattern search";
}

TEST(BestYield, SkippedRowsAndQuantitiesAreAccountedFor) {
    // Row 2 is larger than the sheet: skipped with all its pieces; the others keep their quantities.
    const PackingJob job = Job(800, 400, 3, {Row(1, 390, 190, 7), Row(2, 900, 100, 3), Row(3, 250, 120, 5)});
    tPack run;
    LoadRecord record;
    Yield(run, job, 500, 0, &record);
    EXPECT_TRUE(CheckLayout(run, job).empty());
    ASSERT_EQ(record.skipped.size(), 1u);
    EXPECT_EQ(record.skipped[0], (SkippedRow{1, 3}));
    std::map<int, int> placed;
    for (const TPart* p : run.parts)
        placed[p->partId] += p->placed();
    EXPECT_EQ(placed[1], 7);
    EXPECT_EQ(placed[3], 5);
    EXPECT_EQ(placed.count(2), 0u);
}

TEST(BestYield, CancelledDuringTheSearchKeepsTheBestPlanSoFarMarked) {
    const InstanceFile inst = LoadInstance(TestData("Class_03_60_1.txt"));
    std::atomic<bool> cancel{false};
    YieldOptions o;
    o.effort = 1000000;
    o.cancel = &cancel;
    std::vector<int64_t> reports;
    o.progress = [&](int64_t done, int64_t total) {
        reports.push_back(done);
        EXPECT_EQ(total, 72 + 1000000);
        if (done > 72) cancel = true; // the first report of the search
    };
    tPack run;
    YieldOutcome out;
    EXPECT_TRUE(RunBestYield(run, inst.job, o, &out).isEmpty());
    EXPECT_TRUE(out.seeded);
    EXPECT_TRUE(out.stoppedEarly);
    EXPECT_LT(out.steps, 1000000);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_TRUE(CheckLayout(run, inst.job).empty());
    EXPECT_LE(out.sheets, out.seedSheets);
    EXPECT_EQ(run.placements(), run.partCount);
}

TEST(BestYield, ProgressRunsThroughBothPhasesAndCancelInTheSecondKeepsASoundPlan) {
    // Sizes repeat here, so the pattern search runs after the first search: progress reports the first
    // phase in the first half of the effort and the pattern phase in the second, never going back.
    const InstanceFile inst = LoadInstance(TestData("ASZ-kerf4.txt"));
    YieldOptions o;
    o.effort = 1000;
    std::vector<int64_t> reports;
    o.progress = [&](int64_t done, int64_t total) {
        reports.push_back(done);
        EXPECT_EQ(total, 72 + 1000);
    };
    tPack full;
    YieldOutcome whole;
    EXPECT_TRUE(RunBestYield(full, inst.job, o, &whole).isEmpty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 72 + 1000);
    EXPECT_TRUE(
        std::any_of(reports.begin(), reports.end(), [](int64_t d) { return d > 72 + 500 && d < 72 + 1000; }));

    // Cancelled once the second phase reports: the plan is complete and sound, and no worse than the seed.
    std::atomic<bool> cancel{false};
    o.cancel = &cancel;
    reports.clear();
    o.progress = [&](int64_t done, int64_t) {
        reports.push_back(done);
        if (done > 72 + 500) cancel = true;
    };
    tPack run;
    YieldOutcome out;
    EXPECT_TRUE(RunBestYield(run, inst.job, o, &out).isEmpty());
    EXPECT_TRUE(out.stoppedEarly);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_TRUE(CheckLayout(run, inst.job).empty());
    EXPECT_LE(out.sheets, out.seedSheets);
    EXPECT_EQ(run.placements(), run.partCount);
}

TEST(BestYield, CancelledBeforeTheSeedLeavesNothing) {
    const InstanceFile inst = LoadInstance(TestData("Class_09_20_1.txt"));
    std::atomic<bool> cancel{true};
    YieldOptions o;
    o.cancel = &cancel;
    tPack run;
    YieldOutcome out;
    EXPECT_TRUE(RunBestYield(run, inst.job, o, &out).isEmpty());
    EXPECT_FALSE(out.seeded);
    EXPECT_TRUE(run.parts.empty());
}

TEST(LargestFreeRectangle, KeepsAKerfFromEveryPiece) {
    struct Case {
        std::vector<LayoutBox> pieces;
        double kerf, area;
    };
    const Case cases[] = {
        {{}, 3, 100.0 * 50},
        {{{0, 0, 40, 50}}, 0, 60.0 * 50},
        {{{0, 0, 40, 50}}, 5, 55.0 * 50},
        {{{0, 0, 40, 20}, {0, 30, 100, 20}}, 0, 60.0 * 30}, // beside the first piece, below the strip
        {{{30, 20, 10, 10}}, 2, 58.0 * 50},                 // beside the piece, a kerf away, full width
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(LargestFreeRectangle(100, 50, cases[i].kerf, cases[i].pieces), cases[i].area);
    }
}

TEST(YieldAreaBound, OffcutsCountAndCoverArea) {
    PackingJob job = Job(100, 100, 0, {Row(1, 50, 50, 9)}); // 2.25 sheets of area
    EXPECT_EQ(YieldAreaBound(job), 3);
    job = WithOffcuts(job, {{50, 50, 2}}); // two off cuts take half a sheet: 1.75 sheets more
    EXPECT_EQ(YieldAreaBound(job), 4);
}

} // namespace
