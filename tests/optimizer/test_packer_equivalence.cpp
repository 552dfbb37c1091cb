// The fast packer against the plain reference packer, placement by placement, over every trial of
// several instances; and the merging fault that the cuttability guard mends.
#include "optimizer/layout_checker.h"
#include "reference_packer.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

void ExpectSamePlacements(const tPack& run, const RefResult& ref) {
    const auto placed = Placed(run);
    ASSERT_EQ(placed.size(), ref.placements.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        const TPart& p = *placed[i];
        const RefPlacement got{p.partId, p.sheet, p.sequence, p.x, p.y, p.length, p.width, p.rotated};
        ASSERT_EQ(got, ref.placements[i]) << "placement " << i + 1;
    }
    EXPECT_EQ(run.stockCount, ref.stockCount);
    EXPECT_EQ(run.mergeCount, ref.mergeCount);
}

// The packer equals the reference with the same mends. Where the exact-area mend never decided a
// placement, it also equals the plain rule placement by placement. Returns whether the mend decided one.
bool ExpectSameAsReference(const PackingJob& job, const PackSettings& s) {
    SCOPED_TRACE(testing::Message() << "fit " << s.fitRule << " split " << s.splitRule << " sort " << s.sortBy
                                    << " merge " << s.merge << " window " << s.window);
    tPack run;
    RunPack(run, job, s);
    const RefResult ref = ReferencePack(job, s, true);
    ExpectSamePlacements(run, ref);
    if (!ref.mendUsed) {
        SCOPED_TRACE("the plain rule");
        ExpectSamePlacements(run, ReferencePack(job, s, true, false));
    }
    const auto faults = CheckLayout(run, job);
    EXPECT_TRUE(faults.empty()) << faults.front();
    return ref.mendUsed;
}

class Equivalence : public testing::TestWithParam<const char*> {};

TEST_P(Equivalence, EveryTrialPlacesExactlyAsTheReference) {
    const InstanceFile inst = LoadInstance(GetParam());
    int plain = 0;
    for (const PackSettings& s : StrategyTrials(Strategy::PackTightest, 0))
        plain += !ExpectSameAsReference(inst.job, s);
    RecordProperty("trialsAsThePlainRule", plain);
}

// A part exactly as large as a free rectangle: the plain rule's bisection start leaves it out of that
// rectangle for good, so two half-sheet parts took two sheets and a sheet-sized part was never placed.
TEST(Equivalence, ThePlainRulePassesOverExactFitsAndTheMendPlacesThem) {
    struct Case {
        PackingJob job;
        int sheetsPlain, sheetsMended;
    };
    const Case cases[] = {
        {Job(1000, 500, 0, {Row(0, 500, 500, 2, RotateRule::Never)}), 2, 1},
        {Job(1000, 500, 0, {Row(0, 1000, 500, 1, RotateRule::Never)}), 0, 1},
    };
    for (const Case& c : cases) {
        for (const PackSettings& s : StrategyTrials(Strategy::PackTightest, 0)) {
            SCOPED_TRACE(testing::Message() << "fit " << s.fitRule << " split " << s.splitRule);
            const RefResult plain = ReferencePack(c.job, s, true, false);
            int plainSheets = 0;
            for (const RefPlacement& p : plain.placements)
                plainSheets = std::max(plainSheets, p.sheet + 1);
            EXPECT_EQ(plainSheets, c.sheetsPlain);
            EXPECT_TRUE(ExpectSameAsReference(c.job, s));
            tPack run;
            RunPack(run, c.job, s);
            EXPECT_EQ(run.LastSheet().sheet + 1, c.sheetsMended);
            EXPECT_EQ(Placed(run).size(), c.job.rows[0].quantity);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Instances, Equivalence,
                         testing::Values(VORANTA_TEST_DATA "/Class_03_60_1.txt",
                                         VORANTA_TEST_DATA "/Class_09_20_1.txt",
                                         VORANTA_TEST_DATA "/ASZ-kerf4.txt", VORANTA_TEST_DATA "/ASZZ.txt",
                                         VORANTA_EXAMPLES "/kitchen_carcass.txt"));

TEST(Equivalence, WindowsGrainAndOffCutsOfTheKitchen) {
    InstanceFile inst = LoadInstance(VORANTA_EXAMPLES "/kitchen_carcass.txt");
    for (bool grain : {false, true}) {
        inst.job.grain = grain;
        for (int window : {1, 2, 3, 7, 12})
            for (const PackSettings& s : StrategyTrials(Strategy::PreferCrossCuts, window))
                ExpectSameAsReference(inst.job, s);
    }
}

// Merging free rectangles across a former cut line can produce a plan no panel saw can cut: pieces
// that interlock so that no through cut runs between them. This instance shows it.
TEST(MergeFault, UnguardedMergingYieldsUncuttablePlansAndTheGuardKeepsTheRest) {
    const InstanceFile inst = LoadInstance(TestData("C7_1.txt"));
    int uncuttable = 0, identical = 0;
    for (const PackSettings& s : StrategyTrials(Strategy::PackTightest, 0)) {
        if (!s.merge) continue;
        SCOPED_TRACE(testing::Message()
                     << "fit " << s.fitRule << " split " << s.splitRule << " sort " << s.sortBy);
        const RefResult plain = ReferencePack(inst.job, s, false);
        std::map<int, std::vector<LayoutBox>> sheets;
        for (const RefPlacement& p : plain.placements)
            sheets[p.sheet].push_back({p.x, p.y, p.length, p.width});
        bool cuttable = true;
        for (auto& [sheet, boxes] : sheets)
            cuttable = cuttable && IsGuillotineSeparable(boxes, inst.job.kerf);

        tPack run;
        RunPack(run, inst.job, s);
        const auto faults = CheckLayout(run, inst.job);
        EXPECT_TRUE(faults.empty()) << faults.front();
        if (!cuttable) {
            ++uncuttable;
            EXPECT_GT(run.refusedPlacements, 0);
            continue;
        }
        // Where the plain rule gives a cuttable plan, the guarded packer gives exactly that plan.
        EXPECT_EQ(run.refusedPlacements, 0);
        const auto placed = Placed(run);
        ASSERT_EQ(placed.size(), plain.placements.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            const TPart& p = *placed[i];
            ASSERT_EQ((RefPlacement{p.partId, p.sheet, p.sequence, p.x, p.y, p.length, p.width, p.rotated}),
                      plain.placements[i]);
        }
        ++identical;
    }
    EXPECT_GT(uncuttable, 0) << "the instance no longer shows the merging fault";
    EXPECT_GT(identical, 0);
}

TEST(MergeFault, GuardedPackerMatchesGuardedReference) {
    const InstanceFile inst = LoadInstance(TestData("C7_1.txt"));
    for (const PackSettings& s : StrategyTrials(Strategy::PackTightest, 0))
        if (s.merge && s.sortBy == PartSort::ByWidth && s.fitRule == FitRule::CrossCut)
            ExpectSameAsReference(inst.job, s);
}

} // namespace
