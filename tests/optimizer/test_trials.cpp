// Trials of the strategies: which combinations run, how the winner is chosen, and that the thread pool
// chooses what the serial order chooses.
#include "optimizer/layout_checker.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(StrategyTrials, CombinationsAndTheirOrder) {
    EXPECT_EQ(StrategyTrials(Strategy::PreferCrossCuts, 0).size(), 8u);
    EXPECT_EQ(StrategyTrials(Strategy::PreferRips, 0).size(), 8u);
    EXPECT_EQ(StrategyTrials(Strategy::Manual, 0).size(), 0u);
    // PackTightest varies merge fastest, then Level 2 (6 codes), Level 1 (3) and sort (2): 2 × 6 ×
    // 3 × 2 = 72, so index 2 is the first split change, 12 the first fit change and 36 the first
    // sort change; the window 3 is copied into every trial.
    const auto all = StrategyTrials(Strategy::PackTightest, 3);
    ASSERT_EQ(all.size(), 72u);
    EXPECT_EQ(all[0], (PackWith(0, 0, 0, false, 3)));
    EXPECT_EQ(all[1], (PackWith(0, 0, 0, true, 3)));
    EXPECT_EQ(all[2], (PackWith(0, 1, 0, false, 3)));
    EXPECT_EQ(all[12], (PackWith(1, 0, 0, false, 3)));
    EXPECT_EQ(all[36], (PackWith(0, 0, 1, false, 3)));
    // PreferRips keeps the fit at Rip and tries only the two rip splits.
    for (const PackSettings& s : StrategyTrials(Strategy::PreferRips, 0)) {
        EXPECT_EQ(s.fitRule, FitRule::Rip);
        EXPECT_TRUE(s.splitRule == SplitRule::Rip1 || s.splitRule == SplitRule::Rip2);
    }
}

TEST(ChooseWinner, FewestSheetsThenLeastOnTheLastThenEarliest) {
    // Builds a finished trial with the given sheet and area on its last sheet; a default
    // TrialResult counts as unfinished.
    auto r = [](int sheet, double area) { return TrialResult{{}, {sheet, area}, true, {}}; };
    struct Case {
        std::vector<TrialResult> results;
        int winner;
    };
    // In the first case 2 sheets tie between indexes 1 and 2, and 500 < 900 picks 2; fully equal
    // results go to the earlier index; an empty list gives -1.
    const Case cases[] = {
        {{r(3, 100), r(2, 900), r(2, 500)}, 2},
        {{r(2, 500), r(2, 500), r(3, 1)}, 0},
        {{r(1500, 10), r(1499, 20)}, 1}, // more than a thousand sheets still has a winner
        {{r(-1, 0), r(-1, 0)}, 0},
        {{TrialResult{}, r(4, 4)}, 1}, // a trial that did not finish never wins
        {{}, -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ChooseWinner(cases[i].results), cases[i].winner);
    }
}

TEST(RunTrials, ThreadPoolGivesTheSerialResults) {
    const InstanceFile inst = LoadInstance(TestData("Class_03_60_1.txt"));
    const auto trials = StrategyTrials(Strategy::PackTightest, 0);
    TrialOptions serial;
    serial.threads = 1;
    TrialOptions pool;
    pool.threads = 4;
    // Atomic, since the callback can be called from pool threads.
    std::atomic<int> progressCalls{0};
    pool.progress = [&](int) { ++progressCalls; };
    // Results come back in trial order whatever the thread count, so they can be compared index by
    // index.
    const auto a = RunTrials(inst.job, trials, serial);
    const auto b = RunTrials(inst.job, trials, pool);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].settings, b[i].settings);
        EXPECT_EQ(a[i].last.sheet, b[i].last.sheet);
        EXPECT_EQ(a[i].last.partsArea, b[i].last.partsArea);
    }
    // Only the pool run has a callback, and it is called once for each of the 72 trials.
    EXPECT_EQ(progressCalls.load(), 72);
    const int w = ChooseWinner(a);
    ASSERT_GE(w, 0);
    EXPECT_EQ(w, ChooseWinner(b));
    // The winner's final run uses the sheets its trial promised, and can be cut.
    tPack run;
    RunPack(run, inst.job, a[w].settings);
    EXPECT_EQ(run.stockCount - 2, a[w].last.sheet);
    // CheckLayout reports found problems as a list, so empty means the final layout passes.
    EXPECT_TRUE(CheckLayout(run, inst.job).empty());
}

TEST(RunTrials, CancelStopsBeforeAnyTrial) {
    const InstanceFile inst = LoadInstance(TestData("Class_09_20_1.txt"));
    // Cancel is already set before the call, so no trial finishes and no winner exists.
    std::atomic<bool> cancel{true};
    TrialOptions o;
    o.cancel = &cancel;
    const auto results = RunTrials(inst.job, StrategyTrials(Strategy::PackTightest, 0), o);
    EXPECT_EQ(ChooseWinner(results), -1);
}

} // namespace
