// Optimizing one material from the database, and the statistics of materials and batches.
#include "test_parts_fixture.h"

#include "data/edging_list.h"
#include "optimizer/best_yield.h"
#include "optimizer/layout_checker.h"
#include "optimizer/material_stock.h"
#include "optimizer/optimize_material.h"
#include "optimizer/part_loader.h"
#include "optimizer/statistics.h"
#include "rules/cnc_switches.h"
#include "test_support.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace {

// Cost is kept in hundredths and charged by the share of sheet area used: 5000 for a 1.0e6 sheet
// with 2.0e6 used gives 50.00 x 2 = 100.00. Waste is (used - parts) / used, here 0.5 / 2 = 25 %.
// The waste cost is that share of the cost, rounded to hundredths.
TEST(Statistics, WasteAndCostFigures) {
    struct Case {
        double cost, used, parts, sheetArea;
        double total, waste;
        const char* wasteText;
    };
    // With nothing used, both sums are zero and the waste text is empty. A sheet with no area
    // costs nothing, yet its zero waste still prints, without a leading zero.
    const Case cases[] = {
        {5000, 2.0e6, 1.5e6, 1.0e6, 100.00, 25.00, "25.0% Waste"},
        {3333, 1.0e6, 0.9e6, 3.0e6, 11.11, 1.11, "10.0% Waste"}, // 11.11 x 0.1 = 1.111
        {1, 1.5e6, 1.0e6, 1.0e6, 0.02, 0.01, "33.3% Waste"},     // 0.015 rounds up, 0.02/3 down
        {5000, 0, 0, 1.0e6, 0, 0, ""},                           // nothing used
        {5000, 1.0e6, 1.0e6, 0, 0, 0, ".0% Waste"},              // a sheet without area costs nothing
    };
    for (const Case& c : cases) {
        TMaterial m(1, "Oak", 18);
        m.cost = c.cost;
        m.usedArea = c.used;
        m.partsArea = c.parts;
        m.sheetArea = c.sheetArea;
        const ResultStatistics s = MaterialStatistics(m);
        EXPECT_DOUBLE_EQ(s.cost, c.total) << c.cost << " " << c.used;
        EXPECT_DOUBLE_EQ(s.wasteCost, c.waste) << c.cost << " " << c.used;
        EXPECT_EQ(WasteText(c.used, c.parts), QString::fromLatin1(c.wasteText));
    }
}

// Each word of a label goes through the translator. Time is in milliseconds shown to three
// decimals (1250 gives 1.250), and money passes to FormatCost in hundredths (1234.5 gives 123450).
// Waste is (1.0e6 - 0.875e6) / 1.0e6 = 12.5 %.
TEST(Statistics, LabelTextsPassThroughTheDictionary) {
    const Translator upper = [](const QString& w) { return w.toUpper(); };
    ResultStatistics s;
    s.sheets = 3;
    s.parts = 12;
    s.usedArea = 1.0e6;
    s.partsArea = 0.875e6;
    s.time = 1250;
    s.cost = 1234.5;
    s.wasteCost = 0.07;
    const StatisticTexts t = StatisticLabels(s, false, upper);
    EXPECT_EQ(t.waste, "12.5% WASTE");
    EXPECT_EQ(t.sheets, "3 SHEET(S)");
    EXPECT_EQ(t.parts, "12 PART(S)");
    EXPECT_EQ(t.time, "1.250 SECONDS");
    EXPECT_EQ(t.cost, FormatCost(123450));
    EXPECT_EQ(t.wasteCost, FormatCost(7));
    EXPECT_EQ(t.usedArea, FormatArea(false, false, 1.0e6, upper));
    EXPECT_EQ(SecondsText(7), "0.007 seconds");
    // Default figures have nothing used, so the waste label is empty.
    EXPECT_EQ(StatisticLabels({}, true).waste, "");
}

// Counts, areas and time are summed over every material, including one never packed, whose 5 ms
// makes the total 155. Costs are the sum of each material's own figures. The waste share comes
// from the summed areas, (3.0e6 - 2.4e6) / 3.0e6 = 20 %, whereas averaging the 25 % and 10 % of
// the two materials would give 17.5 %.
TEST(Statistics, BatchSumsAndBlendsTheWaste) {
    TMaterial a(1, "Oak", 18), b(2, "Birch", 18), c(3, "MDF", 16);
    a.sheetCount = 2, a.partCount = 10, a.usedArea = 2.0e6, a.partsArea = 1.5e6, a.time = 100;
    a.cost = 5000, a.sheetArea = 1.0e6;
    b.sheetCount = 1, b.partCount = 3, b.usedArea = 1.0e6, b.partsArea = 0.9e6, b.time = 50;
    b.cost = 3333, b.sheetArea = 3.0e6;
    c.time = 5; // not optimized into anything
    const ResultStatistics s = BatchStatistics({&a, &b, &c});
    EXPECT_EQ(s.sheets, 3);
    EXPECT_EQ(s.parts, 13);
    EXPECT_DOUBLE_EQ(s.usedArea, 3.0e6);
    EXPECT_DOUBLE_EQ(s.partsArea, 2.4e6);
    EXPECT_EQ(s.time, 155);
    EXPECT_DOUBLE_EQ(s.cost, MaterialStatistics(a).cost + MaterialStatistics(b).cost);
    EXPECT_DOUBLE_EQ(s.wasteCost, MaterialStatistics(a).wasteCost + MaterialStatistics(b).wasteCost);
    EXPECT_EQ(StatisticLabels(s, false).waste, "20.0% Waste"); // blended, not averaged
    // An empty batch gives default figures.
    EXPECT_EQ(BatchStatistics({}), ResultStatistics{});
}

// Each test starts with an 18 mm oak sheet row of kerf 4 and cost 6000. The accepted and skipped
// lists are a member, so they carry over between calls within one test, which the batch cases rely
// on.
class OptimizeTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        oak = addMaterial("Oak", "18.0", {{"KF", 4.0}, {"Cost", 6000}});
    }
    // Rebuilds the edging list for every call and pins the project to 1 and the threads to one, so
    // each call reads the database rows as they are now.
    OptimizeOutcome optimize(TMaterial& m, OptimizeRequest request, TrialOptions trials = {}) {
        EdgingList edgings;
        EXPECT_TRUE(edgings.RebuildEdgingList(db()));
        request.projectId = 1;
        trials.threads = 1;
        return OptimizeMaterial(db(), switches, edgings, m, request, lists, trials);
    }
    // The packing problem the optimizer sees, for an independent check of its result.
    PackingJob problem(TMaterial& m, const OptimizeRequest& request) {
        EdgingList edgings;
        EXPECT_TRUE(edgings.RebuildEdgingList(db()));
        MaterialParts parts;
        EXPECT_TRUE(LoadMaterialParts(db(), 1, m.materialId, edgings, PaddingFromSwitches(switches), parts));
        std::optional<SheetStock> stock =
            LoadMaterialStock(db(), m.name, m.thickness, {request.trim, false, request.useOffcuts});
        EXPECT_TRUE(stock);
        stock->job.rows = parts.rows;
        return stock->job;
    }

    int oak = 0;
    CncSwitches switches;
    OptimizeLists lists;
};

// With no parts the run still succeeds and leaves every figure at zero. It records the default
// PreferCrossCuts strategy and reports that strategy's 8 trials.
TEST_F(OptimizeTest, AMaterialWithoutPartsGivesAnEmptyResult) {
    TMaterial m(oak, "Oak", 18);
    const OptimizeOutcome out = optimize(m, {});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(m.sheetCount, 0);
    EXPECT_EQ(m.partCount, 0);
    EXPECT_DOUBLE_EQ(m.usedArea, 0);
    EXPECT_EQ(WasteText(m.usedArea, m.partsArea), "");
    EXPECT_GE(m.time, 0);
    EXPECT_EQ(m.strategy, Strategy::PreferCrossCuts);
    EXPECT_EQ(out.trialCount, 8);
}

// Five rows with quantities 3 + 2 + 4 + 5 + 2 make 16 parts, each allowed to rotate (Rotate 2).
// For every strategy the trials are rerun outside the optimizer on the same job. The optimizer
// must have kept the settings of the trial that ChooseWinner picks.
TEST_F(OptimizeTest, TheWinnerOfTheTrialsIsTheFinalRun) {
    const int rows[][3] = {{900, 500, 3}, {700, 650, 2}, {1200, 300, 4}, {450, 450, 5}, {2000, 200, 2}};
    for (const auto& r : rows)
        addPart("p", {{"MaterialID", oak},
                      {"HT", r[0]},
                      {"Length", QString::number(r[0]) + ".0"},
                      {"WD", r[1]},
                      {"Width", QString::number(r[1]) + ".0"},
                      {"Quantity", r[2]},
                      {"Rotate", 2}});
    for (Strategy strategy : {Strategy::PreferCrossCuts, Strategy::PreferRips, Strategy::PackTightest}) {
        TMaterial m(oak, "Oak", 18);
        OptimizeRequest request;
        request.strategy = strategy;
        request.trim = 5;
        const OptimizeOutcome out = optimize(m, request);
        ASSERT_TRUE(out.ok) << out.error.toStdString();

        const PackingJob job = problem(m, request);
        const std::vector<PackSettings> trials = StrategyTrials(strategy, 0);
        const std::vector<TrialResult> results = RunTrials(job, trials, {1, nullptr, {}, {}});
        const int winner = ChooseWinner(results);
        ASSERT_GE(winner, 0);
        EXPECT_EQ(out.settings, trials[static_cast<size_t>(winner)]) << strategy;
        EXPECT_EQ(out.trialCount, static_cast<int>(trials.size()));
        EXPECT_EQ(m.plan(), (PlanSettings{strategy, out.settings.sortBy, out.settings.fitRule,
                                          out.settings.splitRule, out.settings.merge, 0, 0}));
        // Sheets in a result are numbered from zero, so the winner's last sheet plus one is the
        // count. The used area charges whole untrimmed 2440 x 1220 sheets.
        EXPECT_EQ(m.sheetCount, results[static_cast<size_t>(winner)].last.sheet + 1);
        EXPECT_EQ(m.partCount, 16);
        EXPECT_DOUBLE_EQ(m.usedArea, m.sheetCount * 2440.0 * 1220);
        EXPECT_TRUE(CheckLayout(*m.run, job).empty()) << strategy;
        // A single optimization starts the lists afresh, so each strategy's run lists the five
        // rows again rather than adding to the last run's.
        EXPECT_EQ(lists.accepted.size(), 5u);
        EXPECT_TRUE(lists.skipped.empty());
    }
}

// Best yield first runs the 72 PackTightest trials and keeps that winner's settings, then searches
// for fewer sheets. The result lies between the job's area bound and the winner's sheet count, and
// the strategy recorded is BestYield.
TEST_F(OptimizeTest, BestYieldStartsFromTheTightestWinnerAndNeverUsesMoreSheets) {
    const int rows[][3] = {{900, 500, 3}, {700, 650, 2}, {1200, 300, 4}, {450, 450, 5}, {2000, 200, 2}};
    for (const auto& r : rows)
        addPart("p", {{"MaterialID", oak},
                      {"HT", r[0]},
                      {"Length", QString::number(r[0]) + ".0"},
                      {"WD", r[1]},
                      {"Width", QString::number(r[1]) + ".0"},
                      {"Quantity", r[2]},
                      {"Rotate", 2}});
    TMaterial m(oak, "Oak", 18);
    OptimizeRequest request;
    request.strategy = Strategy::BestYield;
    request.trim = 5;
    request.effort = 3000;
    const OptimizeOutcome out = optimize(m, request);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_TRUE(out.packError.isEmpty()) << out.packError.toStdString();

    const PackingJob job = problem(m, request);
    const std::vector<PackSettings> trials = StrategyTrials(Strategy::PackTightest, 0);
    const std::vector<TrialResult> results = RunTrials(job, trials, {1, nullptr, {}, {}});
    const int winner = ChooseWinner(results);
    ASSERT_GE(winner, 0);
    EXPECT_EQ(out.settings, trials[static_cast<size_t>(winner)]);
    EXPECT_EQ(out.trialCount, 72);
    EXPECT_EQ(m.strategy, Strategy::BestYield);
    EXPECT_EQ(m.plan().strategy, Strategy::BestYield);
    EXPECT_LE(m.sheetCount, results[static_cast<size_t>(winner)].last.sheet + 1);
    EXPECT_GE(m.sheetCount, YieldAreaBound(job));
    EXPECT_EQ(m.partCount, 16);
    EXPECT_DOUBLE_EQ(m.usedArea, m.sheetCount * 2440.0 * 1220);
    EXPECT_TRUE(CheckLayout(*m.run, job).empty());
    EXPECT_EQ(lists.accepted.size(), 5u);
}

// Lengths spread over 300 to 1199 and widths over 150 to 649; i = 1 gives 673 x 361. A
// PackTightest result is shown first. Best yield then starts with so much effort that only
// cancelling stops it. Progress counts finished steps, so a count past the 72 trials means the
// search has begun. Cancelling there leaves the shown run and its strategy in place.
TEST_F(OptimizeTest, BestYieldCancelledDuringItsSearchKeepsTheShownResult) {
    // Forty sizes of their own, which the trials do not pack down to the area bound.
    for (int i = 0; i < 40; ++i) {
        const int l = 300 + (i * 373) % 900, w = 150 + (i * 211) % 500;
        addPart("p", {{"MaterialID", oak},
                      {"HT", l},
                      {"Length", QString::number(l) + ".0"},
                      {"WD", w},
                      {"Width", QString::number(w) + ".0"},
                      {"Rotate", 2}});
    }
    TMaterial m(oak, "Oak", 18);
    OptimizeRequest request;
    request.strategy = Strategy::PackTightest;
    ASSERT_TRUE(optimize(m, request).ok);
    const tPack* shown = m.run.get();

    std::atomic<bool> cancel{false};
    TrialOptions trials;
    trials.cancel = &cancel;
    int reports = 0;
    trials.progress = [&](int done) {
        ++reports;
        if (done > 72) cancel = true; // the first report of the search, after the trials
    };
    request.strategy = Strategy::BestYield;
    request.effort = 1000000;
    const OptimizeOutcome out = optimize(m, request, trials);
    EXPECT_TRUE(out.cancelled);
    EXPECT_FALSE(out.ok);
    EXPECT_GT(reports, 72);
    EXPECT_EQ(m.run.get(), shown);
    EXPECT_EQ(m.strategy, Strategy::PackTightest);
}

// The 3000 long part is beyond the 2440 sheet and is skipped with its quantity of 2. The zero
// length row never loads, so it is neither skipped nor accepted. The stale entry 999 is dropped
// because a single optimization clears the lists.
TEST_F(OptimizeTest, TooLargeAndEmptyPartsAreCountedAsTheyShouldBe) {
    const int big =
        addPart("big", {{"MaterialID", oak}, {"HT", 3000.0}, {"Length", "3000.0"}, {"Quantity", 2}});
    addPart("zero", {{"MaterialID", oak}, {"Length", "0"}, {"Quantity", 4}});
    const int ok = addPart("ok", {{"MaterialID", oak}});
    TMaterial m(oak, "Oak", 18);
    lists.skipped = {{999, 1}}; // from an earlier command: a single optimization starts afresh
    const OptimizeOutcome out = optimize(m, {});
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(lists.skipped, (std::vector<SkippedRow>{{big, 2}}));
    EXPECT_EQ(lists.accepted, (std::vector<int>{ok}));
    EXPECT_EQ(m.skipped, 2);
    EXPECT_EQ(m.partCount, 1);

    // In a batch the lists grow, and each material counts only its own growth.
    OptimizeRequest batch;
    // This run's skipped row is appended after the first, and again.skipped is 2, not 4.
    batch.restoreSettings = true;
    TMaterial again(oak, "Oak", 18);
    ASSERT_TRUE(optimize(again, batch).ok);
    EXPECT_EQ(lists.skipped, (std::vector<SkippedRow>{{big, 2}, {big, 2}}));
    EXPECT_EQ(again.skipped, 2);
}

// EditTrimParts gives a padding of 2 and EditNarrowWidth a narrow limit of 100, so the 80 wide
// part is packed as 254 x 84. The checks use min and max because the part may be turned. The parts
// area is taken from the padded size.
TEST_F(OptimizeTest, SmallPartsArePackedPadded) {
    switches.setNumber("EditTrimParts", 2);
    switches.setNumber("EditNarrowWidth", 100);
    addPart("narrow",
            {{"MaterialID", oak}, {"HT", 250.0}, {"Length", "250.0"}, {"WD", 80.0}, {"Width", "80.0"}});
    TMaterial m(oak, "Oak", 18);
    OptimizeRequest request;
    request.strategy = Strategy::Manual;
    ASSERT_TRUE(optimize(m, request).ok);
    ASSERT_EQ(m.run->parts.size(), 1u);
    const TPart& p = *m.run->parts[0];
    EXPECT_DOUBLE_EQ(std::max(p.length, p.width), 254);
    EXPECT_DOUBLE_EQ(std::min(p.length, p.width), 84);
    EXPECT_DOUBLE_EQ(p.oversize, 4);
    EXPECT_DOUBLE_EQ(m.partsArea, 254.0 * 84);
}

// Manual runs no trials and packs with the controls as given. In a batch with restoreSettings, a
// material that already has a strategy is packed with its own stored plan; its stored split rule,
// changed here to Rip2, is what the restored settings carry. A material with no strategy yet takes
// the controls and runs the 72 PackTightest trials.
TEST_F(OptimizeTest, ManualAndRestoredSettingsAreUsedAsTheyAre) {
    addPart("a", {{"MaterialID", oak}, {"Quantity", 6}});
    OptimizeRequest request;
    request.strategy = Strategy::Manual;
    request.controls = PackWith(2, 4, 1, true, 3);
    TMaterial m(oak, "Oak", 18);
    OptimizeOutcome out = optimize(m, request);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.trialCount, 0);
    EXPECT_EQ(out.settings, request.controls);
    EXPECT_EQ(m.plan(), (PlanSettings{Strategy::Manual, PartSort::ByLength, FitRule::BestArea,
                                      SplitRule::BestArea1, true, 3, 0}));
    EXPECT_EQ(m.run->fitRule, FitRule::BestArea);
    EXPECT_EQ(m.run->splitRule, SplitRule::BestArea1);

    // A batch restores the material's own manual plan whatever the controls show...
    OptimizeRequest batch;
    batch.strategy = Strategy::PackTightest;
    batch.controls = PackWith(0, 0, 0, false, 0);
    batch.restoreSettings = true;
    m.splitRule = SplitRule::Rip2;
    out = optimize(m, batch);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.strategy, Strategy::Manual);
    EXPECT_EQ(out.settings, PackWith(2, 3, 1, true, 3));
    EXPECT_EQ(m.splitRule, SplitRule::Rip2);
    // ... and a material never optimized takes the controls.
    TMaterial fresh(oak, "Oak", 18);
    out = optimize(fresh, batch);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(fresh.strategy, Strategy::PackTightest);
    EXPECT_EQ(out.trialCount, 72);
}

// The 600 x 300 part fits on the 700 x 400 off cut, so no full sheet holds parts. Each listed off
// cut counts in sheets and used area: 1 + 2 = 3 sheets, and 700 x 400 + 2 x 300 x 200. The run's
// stock keeps only the used off cut and a reserve full sheet.
TEST_F(OptimizeTest, UnusedOffcutsCountButAreNoLongerListed) {
    insertRow("Partial", {{"MaterialID", oak}, {"Length", "700.0"}, {"Width", "400.0"}, {"Quantity", 1}});
    insertRow("Partial", {{"MaterialID", oak}, {"Length", "300.0"}, {"Width", "200.0"}, {"Quantity", 2}});
    addPart("a", {{"MaterialID", oak}});
    TMaterial m(oak, "Oak", 18);
    OptimizeRequest request;
    request.useOffcuts = true;
    request.strategy = Strategy::Manual;
    ASSERT_TRUE(optimize(m, request).ok);
    // The part goes onto the first off cut; the two small ones hold nothing.
    EXPECT_EQ(m.sheetCount, 3);
    EXPECT_DOUBLE_EQ(m.usedArea, 700.0 * 400 + 2 * 300.0 * 200);
    ASSERT_EQ(m.run->stock.size(), 2u); // the used off cut and the reserve
    EXPECT_TRUE(m.run->stock[0].isOffCut);
    EXPECT_EQ(m.run->parts[0]->sheet, m.run->stock[0].sheet);
    EXPECT_FALSE(m.run->stock[1].isOffCut);

    // Without the button, off cuts stay out.
    request.useOffcuts = false;
    ASSERT_TRUE(optimize(m, request).ok);
    EXPECT_EQ(m.sheetCount, 1);
    EXPECT_DOUBLE_EQ(m.usedArea, 2440.0 * 1220);
}

// No sheet row is 25 mm thick, so the run fails with an error. No strategy is set and nothing is
// counted as skipped.
TEST_F(OptimizeTest, AMaterialWithoutSheetRowRunsNothing) {
    addPart("a", {{"MaterialID", oak}});
    TMaterial m(oak, "Oak", 25);
    const OptimizeOutcome out = optimize(m, {});
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_FALSE(m.strategy.has_value());
    EXPECT_EQ(m.skipped, 0);
}

// Every material row gets sides of 1e308, which the run rejects with an error naming the sides.
// Nothing is placed and no strategy is recorded.
TEST_F(OptimizeTest, ASheetBeyondAnySawIsReportedAndNothingIsPlaced) {
    addPart("a", {{"MaterialID", oak}, {"Quantity", 46}});
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("UPDATE [Material] SET [Length] = '1e308', [Width] = '1e308'"));
    TMaterial m(oak, "Oak", 18);
    const OptimizeOutcome out = optimize(m, {});
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.contains("sides must be above 0")) << out.error.toStdString();
    EXPECT_EQ(m.partCount, 0);
    EXPECT_EQ(m.sheetCount, 0);
    EXPECT_FALSE(m.strategy.has_value());
}

// Captures each figure of the shown result. It then changes the sheet row and the parts, and
// starts a run whose cancel flag is already set. The cancelled run must leave the run object,
// sheet, plan, statistics, counts, both lists and the checked flag as captured, so nothing of the
// new sheet row or part b shows.
TEST_F(OptimizeTest, ACancelledRunKeepsEveryFigureOfTheShownResult) {
    // The shown result: two parts skipped as too large, the others on sheets costing 60.00 with kerf 4.
    addPart("big", {{"MaterialID", oak}, {"HT", 3000.0}, {"Length", "3000.0"}, {"Quantity", 2}});
    addPart("a", {{"MaterialID", oak}, {"Quantity", 5}});
    TMaterial m(oak, "Oak", 18);
    OptimizeRequest request;
    request.strategy = Strategy::PreferRips;
    request.trim = 5;
    ASSERT_TRUE(optimize(m, request).ok);
    m.checked = true;
    const tPack* run = m.run.get();
    const MaterialSheet sheet = m.sheet();
    const PlanSettings plan = m.plan();
    const ResultStatistics figures = MaterialStatistics(m);
    // One tuple compares the counts, areas, time and the run's stock and part counts at once.
    const auto before = std::make_tuple(m.skipped, m.partCount, m.sheetCount, m.usedArea, m.partsArea, m.time,
                                        m.sheetArea, run->stockCount, run->parts.size());
    const OptimizeLists listsBefore = lists;
    ASSERT_EQ(sheet.cost, 6000);
    ASSERT_EQ(m.skipped, 2);

    // The sheet row changes, then a run with other settings is cancelled.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("UPDATE [Material] SET [Cost] = 80000, [KF] = 9, [WD] = 1000, [HT] = 2000"));
    addPart("b", {{"MaterialID", oak}, {"Quantity", 3}});
    std::atomic<bool> cancel{true};
    OptimizeRequest other;
    other.strategy = Strategy::PackTightest;
    TrialOptions trials;
    trials.cancel = &cancel;
    const OptimizeOutcome out = optimize(m, other, trials);
    EXPECT_TRUE(out.cancelled);
    EXPECT_FALSE(out.ok);

    EXPECT_EQ(m.run.get(), run);
    EXPECT_EQ(m.sheet(), sheet);
    EXPECT_EQ(m.plan(), plan);
    EXPECT_EQ(MaterialStatistics(m), figures);
    EXPECT_EQ(std::make_tuple(m.skipped, m.partCount, m.sheetCount, m.usedArea, m.partsArea, m.time,
                              m.sheetArea, run->stockCount, run->parts.size()),
              before);
    EXPECT_EQ(lists.accepted, listsBefore.accepted);
    EXPECT_EQ(lists.skipped, listsBefore.skipped);
    EXPECT_TRUE(m.checked);
}

// Six part lengths run from 700 to 885 in steps of 37, with quantities cycling 2, 3, 4. A plain
// PackTightest run first finds the winning settings, and the hooked runs then fail exactly those.
TEST_F(OptimizeTest, AFailingTrialNeverWins) {
    for (int i = 0; i < 6; ++i)
        addPart("p", {{"MaterialID", oak},
                      {"HT", 700.0 + 37 * i},
                      {"Length", QString::number(700 + 37 * i)},
                      {"Quantity", 2 + i % 3}});
    TMaterial plain(oak, "Oak", 18);
    OptimizeRequest request;
    request.strategy = Strategy::PackTightest;
    ASSERT_TRUE(optimize(plain, request).ok);

    // The winner's trial fails (throws, or reports a failure): the next best wins and the run goes on.
    for (bool throws : {true, false}) {
        SCOPED_TRACE(throws);
        TrialOptions trials;
        int failing = 0;
        // Built field by field from the plain run's stored plan, in the order fit, split, sort,
        // merge, window.
        const PackSettings won{plain.fitRule, plain.splitRule, plain.sortBy, plain.merge, plain.window};
        // The hook runs each trial. For the winning settings it returns an error text or throws;
        // otherwise it loads and packs as normal. The optimizer must call it once for those
        // settings, drop that trial and pick the next best, keeping the part count and using no
        // fewer sheets.
        trials.runTrial = [&](tPack& run, const PackingJob& job, const PackSettings& s) -> QString {
            if (s == won) {
                ++failing;
                if (throws) throw std::runtime_error("out of memory");
                return QStringLiteral("packing failed");
            }
            LoadRun(run, job, s);
            return run.Pack(s.window);
        };
        TMaterial m(oak, "Oak", 18);
        const OptimizeOutcome out = optimize(m, request, trials);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(failing, 1);
        EXPECT_NE(out.settings, won);
        EXPECT_GE(m.sheetCount, plain.sheetCount);
        EXPECT_EQ(m.partCount, plain.partCount);
    }
}

// The sheet row is shown numbered from one, so row 2 reads as sheet 3. Waste is 1 - 0.75 = 25 % of
// the stock area, and the waste cost is that share of the 40.00 cost. The size is shown width
// first.
TEST(SheetLabels, TheShownSheetsFiguresAndItsPlanSeries) {
    SheetLabelInput in;
    in.partsDrawn = 7;
    in.fullLength = 2440;
    in.fullWidth = 1220;
    in.partsArea = 2440.0 * 1220 * 0.75;
    in.costHundredths = 4000; // 40.00 for the whole stock row
    in.stockArea = 2440.0 * 1220;
    in.row = 2;
    SheetLabelTexts t = SheetLabels(in);
    EXPECT_EQ(t, (SheetLabelTexts{"7 part(s)", "25.0% Waste", "Sheet: 3", "40.00", "10.00", "1220 x 2440",
                                  "Current Plan (1) sheets"}));
    // A plan standing for four sheets counts them; the texts go through the translator.
    in.everySheetShown = false;
    // When not every sheet is drawn, the plan stands for seriesLength sheets. The label reads
    // Plan, the cost is 4 x 40.00 = 160.00 and the waste cost is 25 % of that. Lengths follow the
    // chosen unit.
    in.seriesLength = 4;
    in.unit = LengthUnit::DecimalInches;
    t = SheetLabels(in, [](const QString& s) { return s.toUpper(); });
    EXPECT_EQ(t.sheet, "PLAN: 3");
    EXPECT_EQ(t.cost, "160.00");
    EXPECT_EQ(t.wasteCost, "40.00");
    EXPECT_EQ(t.currentSheet, "CURRENT PLAN (4) SHEETS");
    EXPECT_EQ(t.sheetSize, FormatLength(LengthUnit::DecimalInches, 1220) + " x " +
                               FormatLength(LengthUnit::DecimalInches, 2440));
    // No area: no waste text, no cost.
    in = {};
    // An empty input has no area, so there is no waste text, and a zero cost still prints with two
    // decimals.
    EXPECT_EQ(SheetLabels(in).waste, "");
    EXPECT_EQ(SheetLabels(in).cost, "0.00");
}

} // namespace
