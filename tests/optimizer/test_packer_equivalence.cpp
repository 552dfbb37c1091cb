// The fast packer against the plain reference packer, placement by placement, over every trial of
// several instances; and the merging fault that the cuttability guard mends.
#include "core/split_mix.h"
#include "optimizer/layout_checker.h"
#include "reference_packer.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <set>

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

// How the packer finds candidates: the plain cached scan, which short lists take, and the staircases
// of long lists, tried here on short lists too.
const int32_t kScans[] = {tPack().staircaseRows, 0};

// The packer equals the reference with the same mends, by either scan. Where the exact-area mend never
// decided a placement, it also equals the plain rule placement by placement. Returns whether the mend
// decided one.
bool ExpectSameAsReference(const PackingJob& job, const PackSettings& s) {
    SCOPED_TRACE(testing::Message() << "fit " << s.fitRule << " split " << s.splitRule << " sort " << s.sortBy
                                    << " merge " << s.merge << " window " << s.window);
    const RefResult ref = ReferencePack(job, s, true);
    const RefResult plainRule = ref.mendUsed ? RefResult{} : ReferencePack(job, s, true, false);
    for (const int32_t staircaseRows : kScans) {
        SCOPED_TRACE(testing::Message() << "staircases from " << staircaseRows << " rows");
        tPack run;
        run.staircaseRows = staircaseRows;
        RunPack(run, job, s);
        ExpectSamePlacements(run, ref);
        if (!ref.mendUsed) {
            SCOPED_TRACE("the plain rule");
            ExpectSamePlacements(run, plainRule);
        }
        const auto faults = CheckLayout(run, job);
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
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

// A cut list as a cabinet shop's are: almost every row a size of its own (one material 2440 x 1220,
// kerf 3, parts 100-1200 x 50-600), from a fixed seed, with what each case adds.
struct DistinctRows {
    const char* name;
    int rows;
    uint64_t seed;
    bool rotations = false;  // every rotation rule, not only "turn without grain"
    bool cabinets = false;   // cabinet numbers, for the sliding window
    bool quantities = false; // one to three pieces a row
    bool extras = false;     // half-millimetre sizes, rows of equal area, half sheets, off cuts
    bool grain = false;
    int window = 0;
};

PackingJob Generate(const DistinctRows& c) {
    SplitMix64 random{c.seed};
    auto between = [&random](int lo, int hi) { return random.between(lo, hi); };
    PackingJob job = Job(2440, 1220, 3, {}, c.grain);
    std::set<std::pair<double, double>> seen;
    auto add = [&](double length, double width) {
        if (!seen.insert({length, width}).second) return;
        PartRowInput r = Row(static_cast<int>(job.rows.size()) + 1, length, width);
        if (c.rotations) r.rotate = static_cast<RotateRule>(between(0, 3));
        if (c.cabinets) r.cabinetNumber = between(1, c.rows / 6);
        if (c.quantities) r.quantity = between(1, 3);
        job.rows.push_back(r);
    };
    if (c.extras) {
        // Two half sheets: the second is exactly as large as what the first leaves.
        add(1218.5, 1220);
        job.rows.back().quantity = 2;
        job.offcuts = {{3000, 1300, 1}, {1200, 800, 2}};
    }
    while (static_cast<int>(job.rows.size()) < c.rows) {
        const int length = between(100, 1200), width = between(50, 600);
        add(c.extras && between(0, 9) == 0 ? length + 0.5 : length, width);
        if (c.extras && length % 2 == 0 && width <= 300 && between(0, 4) == 0)
            add(length / 2, width * 2); // the same area in another shape
    }
    return job;
}

struct DistinctCase {
    DistinctRows rows;
    std::vector<PackSettings> trials;
};

void PrintTo(const DistinctCase& c, std::ostream* os) {
    *os << c.rows.name << ", " << c.rows.rows << " rows";
}

class DistinctRowsEquivalence : public testing::TestWithParam<DistinctCase> {};

// The packer's shortcuts (staircases of candidates, watched bisection thresholds) over thousands of
// placements, each checked placement by placement against the plain reference.
TEST_P(DistinctRowsEquivalence, EveryPlacementAsTheReference) {
    const DistinctRows& c = GetParam().rows;
    const PackingJob job = Generate(c);
    for (PackSettings s : GetParam().trials) {
        s.window = c.window;
        SCOPED_TRACE(testing::Message() << c.name << ": fit " << s.fitRule << " split " << s.splitRule
                                        << " sort " << s.sortBy << " merge " << s.merge);
        tPack run;
        RunPack(run, job, s);
        ExpectSamePlacements(run, ReferencePack(job, s, true));
        const auto faults = CheckLayout(run, job);
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Generated, DistinctRowsEquivalence,
    testing::Values(
        DistinctCase{{"distinct rows", 2000, 11}, {PackWith(0, 0, 0)}},
        DistinctCase{{"distinct rows, merged", 1000, 15}, {PackWith(2, 5, 1, true)}},
        DistinctCase{{"rotation rules, grain, quantities", 600, 12, true, false, true, false, true},
                     {PackWith(1, 3, 1, true), PackWith(0, 4, 0)}},
        DistinctCase{{"cabinets in a window of three", 800, 13, false, true, false, false, false, 3},
                     {PackWith(0, 1, 0), PackWith(2, 2, 1, true)}},
        DistinctCase{{"off cuts, equal areas, half sheets", 600, 14, true, false, true, true},
                     {PackWith(1, 1, 0, true), PackWith(2, 0, 1)}}),
    [](const testing::TestParamInfo<DistinctCase>& info) { return "case" + std::to_string(info.index); });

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

        for (const int32_t staircaseRows : kScans) {
            SCOPED_TRACE(testing::Message() << "staircases from " << staircaseRows << " rows");
            tPack run;
            run.staircaseRows = staircaseRows;
            RunPack(run, inst.job, s);
            const auto faults = CheckLayout(run, inst.job);
            EXPECT_TRUE(faults.empty()) << faults.front();
            if (!cuttable) {
                EXPECT_GT(run.refusedPlacements, 0);
                continue;
            }
            // Where the plain rule gives a cuttable plan, the guarded packer gives exactly that plan.
            EXPECT_EQ(run.refusedPlacements, 0);
            const auto placed = Placed(run);
            ASSERT_EQ(placed.size(), plain.placements.size());
            for (size_t i = 0; i < placed.size(); ++i) {
                const TPart& p = *placed[i];
                ASSERT_EQ(
                    (RefPlacement{p.partId, p.sheet, p.sequence, p.x, p.y, p.length, p.width, p.rotated}),
                    plain.placements[i]);
            }
        }
        ++(cuttable ? identical : uncuttable);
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
