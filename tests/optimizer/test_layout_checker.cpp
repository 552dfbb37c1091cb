// The layout checker must see each kind of fault it exists for.
#include "optimizer/layout_checker.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// The second argument is the saw width. The grid's gaps are exactly 3, so a 3 mm saw passes
// through them and a 4 mm one does not. The pinwheel fails even at kerf 0, so its fault lies in
// the arrangement, not the saw.
TEST(GuillotineSeparable, PinwheelHasNoThroughCut) {
    // Five pieces of a 300 x 300 square in a pinwheel: every straight line across hits a piece.
    std::vector<LayoutBox> pinwheel = {
        {0, 0, 200, 100}, {200, 0, 100, 200}, {100, 200, 200, 100}, {0, 100, 100, 200}, {100, 100, 100, 100}};
    EXPECT_FALSE(IsGuillotineSeparable(pinwheel, 0));
    std::vector<LayoutBox> grid = {{0, 0, 100, 100}, {103, 0, 100, 100}, {0, 103, 203, 50}};
    EXPECT_TRUE(IsGuillotineSeparable(grid, 3));
    EXPECT_FALSE(IsGuillotineSeparable(grid, 4)); // the gaps are narrower than this saw
}

// 3000 unit boxes meet corner to corner along a diagonal, which a zero kerf lets cuts pass
// between; so long a chain must still be found separable without running out of stack.
TEST(GuillotineSeparable, DeepStaircaseDoesNotExhaustTheStack) {
    std::vector<LayoutBox> stairs;
    for (int i = 0; i < 3000; ++i)
        stairs.push_back({double(i), double(i), 1, 1});
    EXPECT_TRUE(IsGuillotineSeparable(stairs, 0));
}

// One way to spoil a correct packing, and a piece of text that at least one line of the checker's
// report must then contain.
struct Fault {
    const char* name;
    std::function<void(tPack&)> spoil;
    const char* expected; // text the report must contain
};

// The job is packed afresh for each fault, and once with none; the untouched plan must pass, so
// every report below comes from the spoiling alone. Part 0 is 300 x 200 and may never turn, and
// part 2 must turn.
TEST(CheckLayout, ReportsEachKindOfFault) {
    const PackingJob job =
        Job(1000, 500, 3,
            {Row(0, 300, 200, 2, RotateRule::Never), Row(1, 250, 100, 1, RotateRule::Allowed),
             Row(2, 100, 80, 1, RotateRule::Must)});
    const Fault faults[] = {
        {"overlap", [](tPack& r) { r.parts[1]->x = r.parts[0]->x + 10, r.parts[1]->y = r.parts[0]->y; },
         "closer than the kerf"},
        {"kerf",
         [](tPack& r) {
             // Part 1 starts 1 mm past part 0's end, a gap below the 3 mm kerf, so it is reported
             // the same way as the overlap.
             r.parts[1]->x = r.parts[0]->x + r.parts[0]->length + 1, r.parts[1]->y = r.parts[0]->y;
         },
         "closer than the kerf"},
        {"outside", [](tPack& r) { r.parts[0]->x = 900; }, "outside"},
        {"turned",
         [](tPack& r) {
             // Swapping the sides and marking the part turned breaks its Never rule.
             for (TPart* p : r.parts)
                 if (p->partId == 0) std::swap(p->length, p->width), p->rotated = true;
         },
         "rotation rule"},
        {"not turned",
         [](tPack& r) {
             // The packer turns part 2; swapping back and clearing the flag leaves it as it was
             // entered.
             for (TPart* p : r.parts)
                 if (p->partId == 2) std::swap(p->length, p->width), p->rotated = false;
         },
         "must be turned"},
        {"lost", [](tPack& r) { r.parts.erase(r.parts.begin()); }, "placed +"},
        {"duplicated", [](tPack& r) { r.parts.push_back(r.parts[0]); }, "instances for quantity"},
        {"reserve", [](tPack& r) { r.parts[0]->sheet = r.stock.back().sheet; }, "reserve"},
    };
    {
        tPack clean;
        RunPack(clean, job, {});
        ASSERT_TRUE(CheckLayout(clean, job).empty());
    }
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        tPack run;
        RunPack(run, job, {});
        f.spoil(run);
        const auto found = CheckLayout(run, job);
        ASSERT_FALSE(found.empty());
        bool named = false;
        for (const std::string& s : found)
            named = named || s.find(f.expected) != std::string::npos;
        EXPECT_TRUE(named) << found.front();
    }
}

// Rotation is forbidden, so each piece keeps the pinwheel shape at its index. After a normal pack,
// every piece is moved onto sheet 0 at its pinwheel place. The pieces neither overlap nor leave
// the 300 x 300 sheet at kerf 0, so the only fault left is the missing through cut.
TEST(CheckLayout, ReportsAnUncuttableSheet) {
    std::vector<PartRowInput> rows = {Row(0, 200, 100), Row(1, 100, 200), Row(2, 200, 100), Row(3, 100, 200),
                                      Row(4, 100, 100)};
    for (PartRowInput& r : rows)
        r.rotate = RotateRule::Never;
    const PackingJob job = Job(300, 300, 0, rows);
    tPack run;
    RunPack(run, job, {});
    const LayoutBox pinwheel[] = {
        {0, 0, 200, 100}, {200, 0, 100, 200}, {100, 200, 200, 100}, {0, 100, 100, 200}, {100, 100, 100, 100}};
    for (TPart* p : run.parts) {
        const LayoutBox& b = pinwheel[p->partId];
        p->sheet = 0, p->x = b.x, p->y = b.y;
    }
    const auto found = CheckLayout(run, job);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("through cuts"), std::string::npos);
}

} // namespace
