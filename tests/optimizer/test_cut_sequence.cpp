// The saw's cut sequence: hand-made sheets with known cut lists, and every plan of generated and benchmark
// instances replayed cut by cut on its sheet.
#include "optimizer/cut_sequence.h"
#include "optimizer/layout_checker.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace {

// Tolerance for every comparison in the replay, so values that differ only by rounding count as
// equal.
constexpr double kEps = 1e-6;

// Prints a cut as its number, axis, position, and the span it runs along the other axis.
std::ostream& operator<<(std::ostream& o, const SawCut& c) {
    return o << c.n << ": " << (c.axis == CutAxis::X ? "x" : "y") << " at " << c.at << " from " << c.from
             << " to " << c.to;
}

// One cut per line, appended to failure messages.
std::string Listed(const std::vector<SawCut>& cuts) {
    std::ostringstream s;
    for (const SawCut& c : cuts)
        s << "\n  " << c;
    return s.str();
}

// A box indexed by axis, 0 for x and 1 for y, so one piece of code handles cuts in both
// directions.
struct Box {
    double lo[2], hi[2];
};

Box FromLayout(const LayoutBox& b) {
    return {{b.x, b.y}, {b.x + b.length, b.y + b.width}};
}

// True only for a real overlap: ranges that merely touch, or overlap by less than kEps, do not
// count.
bool Overlap(double a0, double a1, double b0, double b1) {
    return a0 < b1 - kEps && b0 < a1 - kEps;
}

// Saws the sheet as the cuts say and returns what went wrong. Each cut must run across exactly one current
// rectangle from edge to edge, its kerf band inside it or reaching past its edge only where no rectangle
// is left (beyond the sheet, or in an earlier band); it must leave something of the rectangle, cross no
// piece, and with no kerf leave two parts. In the end every piece must be exactly one final rectangle.
std::vector<std::string> Replay(const SawSheet& sheet, const std::vector<LayoutBox>& pieces,
                                const std::vector<SawCut>& cuts) {
    std::vector<std::string> faults;
    // At most 20 faults are kept, so one wrong sheet does not flood the output.
    auto fault = [&](const std::string& text) {
        if (faults.size() < 20) faults.push_back(text);
    };
    const double k = sheet.kerf;
    // Cutting starts from the whole untrimmed sheet; trim cuts are replayed like any other cut.
    std::vector<Box> rects{{{0, 0}, {sheet.length, sheet.width}}};
    std::vector<Box> boxes;
    for (const LayoutBox& b : pieces)
        boxes.push_back(FromLayout(b));
    for (size_t i = 0; i < cuts.size(); ++i) {
        const SawCut& c = cuts[i];
        std::ostringstream name;
        name << c;
        if (c.n != static_cast<int>(i) + 1) fault(name.str() + ": numbered out of order");
        // a is the axis the cut's position lies on and o the axis it runs along: an X cut sits at
        // an x and runs from..to in y.
        const int a = c.axis == CutAxis::X ? 0 : 1, o = 1 - a;
        int found = -1, matches = 0;
        for (size_t r = 0; r < rects.size(); ++r) {
            const Box& R = rects[r];
            // A cut must run the full extent of its rectangle along o, and its band from at to at
            // plus kerf must reach into the rectangle along a. Example: rectangle 0 to 1000, kerf
            // 3, cut at 998: 998 is below 1000 and 1001 above 0, so it matches, with its band
            // running past the sheet.
            if (std::fabs(R.lo[o] - c.from) > kEps || std::fabs(R.hi[o] - c.to) > kEps) continue;
            if (!(c.at < R.hi[a] - kEps && c.at + k > R.lo[a] + kEps)) continue;
            found = static_cast<int>(r);
            ++matches;
        }
        if (matches != 1) {
            fault(name.str() + ": runs across " + std::to_string(matches) + " rectangles");
            continue;
        }
        // With a kerf the band must miss every piece. With no kerf, the line may lie on a piece
        // edge but not inside it.
        for (const Box& p : boxes)
            if (Overlap(p.lo[o], p.hi[o], c.from, c.to) &&
                (k > 0 ? Overlap(p.lo[a], p.hi[a], c.at, c.at + k)
                       : p.lo[a] < c.at - kEps && c.at + kEps < p.hi[a]))
                fault(name.str() + ": crosses a piece");
        // The band may touch only the chosen rectangle; overlapping any other current rectangle is
        // a fault.
        for (size_t r = 0; r < rects.size(); ++r)
            if (static_cast<int>(r) != found && Overlap(rects[r].lo[o], rects[r].hi[o], c.from, c.to) &&
                Overlap(rects[r].lo[a], rects[r].hi[a], c.at, c.at + k))
                fault(name.str() + ": its band reaches into another rectangle");
        const Box R = rects[found];
        rects.erase(rects.begin() + found);
        // The cut leaves the part before at and the part after the band, and an empty or negative
        // part is dropped. Example: rectangle 0 to 1000, cut at 998, kerf 3: the low part is 0 to
        // 998, and the high part would start at 1001, so it is gone.
        Box left = R, right = R;
        left.hi[a] = c.at;
        right.lo[a] = c.at + k;
        const bool hasLeft = left.hi[a] - left.lo[a] > kEps, hasRight = right.hi[a] - right.lo[a] > kEps;
        // A cut must leave at least one part of its rectangle.
        if (!hasLeft && !hasRight) fault(name.str() + ": leaves nothing of its rectangle");
        if (hasLeft) rects.push_back(left);
        if (hasRight) rects.push_back(right);
    }
    // holder[r] is the index of the piece found in final rectangle r, or -1 while none is.
    std::vector<int> holder(rects.size(), -1);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& p = boxes[i];
        int in = -1;
        // The last rectangle that holds the piece within kEps is the one taken.
        for (size_t r = 0; r < rects.size(); ++r) {
            const Box& R = rects[r];
            if (R.lo[0] <= p.lo[0] + kEps && p.hi[0] <= R.hi[0] + kEps && R.lo[1] <= p.lo[1] + kEps &&
                p.hi[1] <= R.hi[1] + kEps)
                in = static_cast<int>(r);
        }
        std::ostringstream name;
        name << "piece " << i << " at " << p.lo[0] << ", " << p.lo[1];
        if (in < 0) {
            fault(name.str() + ": in no final rectangle");
            continue;
        }
        const Box& R = rects[in];
        // Sides 0 and 1 are low and high x, and 2 and 3 low and high y. Any gap between the piece
        // and its rectangle is waste the cuts did not remove.
        for (int side = 0; side < 4; ++side) {
            const int a = side / 2;
            const double excess = side % 2 == 0 ? p.lo[a] - R.lo[a] : R.hi[a] - p.hi[a];
            if (excess > kEps) {
                std::ostringstream more;
                more << ": keeps " << excess << " mm of waste on its " << (side % 2 ? "high " : "low ")
                     << (a ? "y" : "x") << " side";
                fault(name.str() + more.str());
            }
        }
        // Two pieces in one final rectangle mean no cut ran between them.
        if (holder[in] >= 0) fault(name.str() + ": shares its final rectangle");
        holder[in] = static_cast<int>(i);
    }
    return faults;
}

// On a fault the ASSERT returns only from this helper, printing the whole cut list; callers check
// HasFatalFailure themselves.
void ExpectFreedAtSize(const SawSheet& sheet, const std::vector<LayoutBox>& pieces,
                       const std::vector<SawCut>& cuts, const std::string& where) {
    const std::vector<std::string> faults = Replay(sheet, pieces, cuts);
    ASSERT_TRUE(faults.empty()) << where << ": " << faults.front() << Listed(cuts);
}

// Expected cuts are written with number 0 and numbered by Numbered before the comparison.
struct HandCase {
    const char* name;
    SawSheet sheet;
    std::vector<LayoutBox> pieces;
    std::vector<SawCut> expected;
};

// Gives the cuts the numbers 1, 2, and so on in list order.
std::vector<SawCut> Numbered(std::vector<SawCut> cuts) {
    for (size_t i = 0; i < cuts.size(); ++i)
        cuts[i].n = static_cast<int>(i) + 1;
    return cuts;
}

constexpr CutAxis X = CutAxis::X, Y = CutAxis::Y;

// A strip of three pieces beside a full-width piece: the strip needs a sub-strip, since the piece above
// reaches past the gap between the two below.
std::vector<LayoutBox> StripWithSubStrip(double o) {
    // o is the trim offset. With kerf 3, the second and third pieces start 3 past the previous
    // end: 500 + 3 = 503 and 503 + 300 + 3 = 806. The top piece starts at 200 + 3 = 203 and runs
    // 400 long to 903, over the gap from 803 to 806 below it.
    return {{o, o, 500, 600}, {o + 503, o, 300, 200}, {o + 806, o, 194, 200}, {o + 503, o + 203, 400, 397}};
}

TEST(CutSequence, HandMadeSheetsGiveTheirKnownCuts) {
    // Sheets are given as length, width, trim and kerf; cuts as number, axis, position, from and
    // to. With trim 10 and kerf 3 the first cut is at 7, so its band ends at 10, where the trimmed
    // sheet starts. With trim 2 the cut is at -1, and the band runs past the sheet edge.
    const HandCase cases[] = {
        {"kerf 0, trim 0: one strip cut, then the second strip in two",
         {1000, 500, 0, 0},
         {{0, 0, 400, 500}, {400, 0, 600, 250}, {400, 250, 600, 250}},
         {{0, X, 400, 0, 500}, {0, Y, 250, 400, 1000}}},
        {"kerf 3, trim 0: a strip needing a sub-strip; pieces at the edges need no cut there",
         {1000, 600, 0, 3},
         StripWithSubStrip(0),
         {{0, X, 500, 0, 600}, {0, Y, 200, 503, 1000}, {0, X, 803, 0, 200}, {0, X, 903, 203, 600}}},
        {"kerf 3, trim 10: the four trim cuts first, then the same cuts",
         {1020, 620, 10, 3},
         StripWithSubStrip(10),
         {{0, X, 7, 0, 620},
          {0, X, 1010, 0, 620},
          {0, Y, 7, 10, 1010},
          {0, Y, 610, 10, 1010},
          {0, X, 510, 10, 610},
          {0, Y, 210, 513, 1010},
          {0, X, 813, 10, 210},
          {0, X, 913, 213, 610}}},
        {"kerf 0, trim 5: the trim cuts alone free a piece as large as the trimmed sheet",
         {1010, 510, 5, 0},
         {{5, 5, 1000, 500}},
         {{0, X, 5, 0, 510}, {0, X, 1005, 0, 510}, {0, Y, 5, 5, 1005}, {0, Y, 505, 5, 1005}}},
        {"kerf 3: a piece away from every edge is cut out across x, then across y",
         {1000, 500, 0, 3},
         {{100, 50, 200, 100}},
         {{0, X, 97, 0, 500}, {0, X, 300, 0, 500}, {0, Y, 47, 100, 300}, {0, Y, 150, 100, 300}}},
        {"kerf 3: the offcut after the last strip is cut off",
         {1000, 500, 0, 3},
         {{0, 0, 996, 500}},
         {{0, X, 996, 0, 500}}},
        {"kerf 3: an offcut exactly as wide as the kerf is sawn away whole",
         {1000, 500, 0, 3},
         {{0, 0, 997, 500}},
         {{0, X, 997, 0, 500}}},
        {"kerf 3: an offcut narrower than the kerf is sawn away, the band reaching past the sheet",
         {1000, 500, 0, 3},
         {{0, 0, 998, 500}},
         {{0, X, 998, 0, 500}}},
        {"kerf 3: horizontal strips are cut first when they are more than the vertical ones",
         {1000, 500, 0, 3},
         {{0, 0, 1000, 100}, {0, 103, 400, 100}, {403, 103, 597, 100}, {0, 206, 1000, 294}},
         {{0, Y, 100, 0, 1000}, {0, Y, 203, 0, 1000}, {0, X, 400, 103, 203}}},
        {"kerf 3: a gap wider than one kerf and narrower than two takes two cuts, the second partly in the "
         "first one's band",
         {1000, 500, 0, 3},
         {{0, 0, 100, 500}, {104, 0, 896, 500}},
         {{0, X, 100, 0, 500}, {0, X, 101, 0, 500}}},
        {"kerf 3, trim 2: a trim narrower than the kerf is cut with the band reaching past the sheet",
         {1000, 500, 2, 3},
         {{2, 2, 400, 496}, {405, 2, 593, 496}},
         {{0, X, -1, 0, 500},
          {0, X, 998, 0, 500},
          {0, Y, -1, 2, 998},
          {0, Y, 498, 2, 998},
          {0, X, 402, 2, 498}}},
        {"an empty sheet is not cut", {1000, 500, 10, 3}, {}, {}},
    };
    // Each case is checked three ways: the exact cut list, a replay, and the same cuts from the
    // pieces in reverse order.
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SawCut> cuts;
        QString error;
        ASSERT_TRUE(SheetCutSequence(c.sheet, c.pieces, cuts, &error)) << error.toStdString();
        EXPECT_EQ(cuts, Numbered(c.expected)) << "got" << Listed(cuts);
        ExpectFreedAtSize(c.sheet, c.pieces, cuts, c.name);
        // The same pieces in another order give the same cuts.
        std::vector<LayoutBox> reversed(c.pieces.rbegin(), c.pieces.rend());
        std::vector<SawCut> again;
        ASSERT_TRUE(SheetCutSequence(c.sheet, reversed, again));
        EXPECT_EQ(again, cuts);
    }
}

TEST(CutSequence, PiecesThatNoThroughCutsFreeAreRefused) {
    struct Refused {
        const char* name;
        SawSheet sheet;
        std::vector<LayoutBox> pieces;
        const char* expected;
    };
    // In the pinwheel, each line along a piece edge crosses another piece: x 100 and x 200 cut the
    // bottom and top pieces, y 100 and y 200 the right and left ones. The kerf case leaves a gap
    // of 2 where the kerf is 3.
    const Refused cases[] = {
        {"pinwheel",
         {300, 300, 0, 0},
         {{0, 0, 200, 100},
          {200, 0, 100, 200},
          {100, 200, 200, 100},
          {0, 100, 100, 200},
          {100, 100, 100, 100}},
         "cannot be freed"},
        {"closer than the kerf",
         {1000, 500, 0, 3},
         {{0, 0, 100, 100}, {102, 0, 100, 100}},
         "cannot be freed"},
        {"overlapping", {1000, 500, 0, 0}, {{0, 0, 100, 100}, {50, 50, 100, 100}}, "cannot be freed"},
        {"in the trim", {1000, 500, 10, 3}, {{5, 10, 100, 100}}, "outside the trimmed sheet"},
        {"no size", {1000, 500, 0, 3}, {{0, 0, 0, 100}}, "has no size"},
        {"a trim that leaves nothing", {1000, 500, 250, 3}, {}, "cannot be cut"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        // The output starts non-empty, so the test can see that a refusal empties it.
        std::vector<SawCut> cuts{{1, X, 0, 0, 0}};
        QString error;
        EXPECT_FALSE(SheetCutSequence(c.sheet, c.pieces, cuts, &error));
        EXPECT_TRUE(error.contains(c.expected)) << error.toStdString();
        EXPECT_TRUE(cuts.empty());
    }
}

TEST(CutSequence, ADeeplyNestedSheetIsCutStageByStage) {
    // A spiral of bars: a column at the left, a row at the bottom of what is left, and so on, so every
    // strip holds the next stage; the last bar has the empty rest cut off.
    const int n = 300;
    const SawSheet sheet{double(n), double(n), 0, 0};
    std::vector<LayoutBox> bars;
    double x = 0, y = 0;
    // Even bars are columns 1 wide at the left of what remains, odd bars rows 1 high at its
    // bottom. After 300 bars, x and y both reach 150, and the square above and right of that is
    // the empty rest.
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0)
            bars.push_back({x, y, 1, n - y}), x += 1;
        else
            bars.push_back({x, y, n - x, 1}), y += 1;
    }
    std::vector<SawCut> cuts;
    QString error;
    ASSERT_TRUE(SheetCutSequence(sheet, bars, cuts, &error)) << error.toStdString();
    EXPECT_EQ(cuts.size(), size_t(n));
    ExpectFreedAtSize(sheet, bars, cuts, "spiral");
}

// Every sheet of the run: its cuts free every piece, and the run's sheets are all there.
void ExpectRunCuttable(const tPack& run, const PackingJob& job, const std::string& where) {
    std::vector<SheetCuts> sheets;
    QString error;
    ASSERT_TRUE(RunCutSequences(run, sheets, &error)) << where << ": " << error.toStdString();
    // The run has one more stock piece than it has cut lists.
    ASSERT_EQ(sheets.size() + 1, run.stock.size()) << where;
    std::vector<std::vector<LayoutBox>> pieces(run.stock.size());
    for (const TPart* p : run.parts)
        if (p->placed())
            pieces.at(p->sheet).push_back({p->x + job.trim, p->y + job.trim, p->length, p->width});
    for (size_t i = 0; i < sheets.size(); ++i) {
        const SheetCuts& s = sheets[i];
        ASSERT_EQ(s.sheet, run.stock[i].sheet);
        // Each saw sheet is its stock piece plus the trim on both sides.
        EXPECT_DOUBLE_EQ(s.saw.length, run.stock[i].length + 2 * job.trim);
        EXPECT_DOUBLE_EQ(s.saw.width, run.stock[i].width + 2 * job.trim);
        EXPECT_DOUBLE_EQ(s.saw.kerf, job.kerf);
        // A sheet with no pieces must get no cuts.
        if (pieces[s.sheet].empty()) EXPECT_TRUE(s.cuts.empty()) << where << " sheet " << s.sheet;
        ExpectFreedAtSize(s.saw, pieces[s.sheet], s.cuts, where + " sheet " + std::to_string(s.sheet + 1));
        // A fatal failure inside ExpectFreedAtSize only returns from there, so the loop checks for
        // it and stops here.
        if (testing::Test::HasFatalFailure()) return;
    }
}

// A few settings of each kind: every split rule, every fit rule, merging on and off.
std::vector<PackSettings> SomeTrials() {
    // Six settings from one counter running 0 to 5. The counter is passed as is second, modulo 3
    // first and modulo 2 third, with true fourth for odd counters.
    std::vector<PackSettings> out;
    for (int split = 0; split < 6; ++split)
        out.push_back(PackWith(split % 3, split, split % 2, split % 2 == 1));
    return out;
}

TEST(CutSequence, EveryPlanOfGeneratedJobsIsFreedPieceByPiece) {
    // A fixed seed makes the generated instances the same on every run.
    std::mt19937 random(20240611);
    const double kerfs[] = {0, 3.2, 4};
    const double trims[] = {0, 2, 10};
    int sheets = 0;
    for (int instance = 0; instance < 60; ++instance) {
        std::uniform_int_distribution<int> rows(1, 12), quantity(1, 6);
        std::uniform_real_distribution<double> side(40, 1200);
        // The kerf changes with each instance and the trim every three, so each nine instances
        // cover every pair. Every fifth instance has grain.
        PackingJob job = Job(2440, 1220, kerfs[instance % 3]);
        job.trim = trims[(instance / 3) % 3];
        job.grain = instance % 5 == 0;
        const int n = rows(random);
        for (int r = 0; r < n; ++r) {
            // Decimal sizes and a few that fill a strip exactly.
            double l = std::round(side(random) * 10) / 10, w = std::round(side(random) * 10) / 10;
            // Every fourth row is as long as half of stockLength() less a kerf, so two of them
            // fill the length with one kerf between. Example: 2440 and kerf 4 give 1218, and 1218
            // + 4 + 1218 = 2440.
            if (r % 4 == 3) l = (job.stockLength() - job.kerf) / 2;
            job.rows.push_back(Row(r, l, w, quantity(random), RotateRule::Allowed));
        }
        for (const PackSettings& s : SomeTrials()) {
            tPack run;
            RunPack(run, job, s);
            const std::string where = "instance " + std::to_string(instance) + " split " +
                                      std::to_string(StoredRule(s.splitRule)) + (s.merge ? " merged" : "");
            ExpectRunCuttable(run, job, where);
            if (HasFatalFailure()) return;
            // Sheets used, stockCount less one, are summed over all runs and reported as a test
            // property.
            sheets += run.stockCount - 1;
        }
    }
    RecordProperty("sheets", sheets);
}

// The benchmark instances: the copies among the test data, and the whole sets when they are at hand.
QStringList BenchmarkInstances() {
    // The test data folder is always searched. The sets folder, from VORANTA_BENCH_SETS or the
    // built-in default, is added only when it is a directory.
    QStringList folders{QStringLiteral(VORANTA_TEST_DATA)};
    const QString sets = qEnvironmentVariable("VORANTA_BENCH_SETS", QStringLiteral(VORANTA_BENCH_SETS));
    if (QFileInfo(sets).isDir()) folders << sets;
    QStringList files;
    for (const QString& folder : folders) {
        QDirIterator it(folder, {"*.txt"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    // Sorted so that file i, and with it the trial it gets, is the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(CutSequence, EveryPlanOfTheBenchmarkInstancesIsFreedPieceByPiece) {
    const QStringList files = BenchmarkInstances();
    ASSERT_FALSE(files.isEmpty());
    const std::vector<PackSettings> trials = SomeTrials();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        InstanceFile inst;
        QString error;
        if (!ReadInstanceFile(path, inst, error)) continue; // not an instance (other test data)
        // One trial an instance, the next kind for the next one: every kind over the set.
        const PackSettings& s = trials[static_cast<size_t>(i) % trials.size()];
        tPack run;
        RunPack(run, inst.job, s);
        ExpectRunCuttable(run, inst.job,
                          QFileInfo(path).fileName().toStdString() + " split " +
                              std::to_string(StoredRule(s.splitRule)) + (s.merge ? " merged" : ""));
        // Stop at the first fatal failure rather than run every remaining file.
        if (HasFatalFailure()) return;
    }
    // The count includes the files skipped as not instances.
    RecordProperty("instances", static_cast<int>(files.size()));
}

} // namespace
