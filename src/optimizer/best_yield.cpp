// "Best Yield": an iterated search that empties the least filled sheets of the "Pack Tightest" winner.
#include "optimizer/best_yield.h"

#include "core/split_mix.h"

#include "optimizer/packing_tolerance.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <thread>
#include <tuple>

// How the search works.
//
// The seed is the winner of the 72 greedy trials, taken apart into bins (one per stock piece) that hold
// their pieces and positions. A step picks a target sheet (biased towards the least filled ones) and
// one to three partner bins, pools all their pieces and packs the pool again: partners first, the
// target last, each bin filled as far as it goes by a randomized guillotine best fit (free rectangles
// split in two at every piece, so every bin stays cuttable by through cuts). A step is kept when every
// pooled piece found a place and the sum of the squared fill ratios of the bins involved did not drop:
// pieces flow from thin bins into full ones until the target is empty, and then it is gone. A step
// never adds a bin, so the result is never worse than the seed.
//
// The kerf is folded into the sizes: every piece and every bin grows by one kerf in both directions, so
// pieces that touch in the grown picture keep a kerf between them on the sheet, and one reaching the
// grown bin's far edge ends exactly at the sheet's edge.
//
// Where sizes repeat, a second phase builds whole plans from three- and four-stage guillotine patterns
// (see PatternSearch below), and the best of them is searched again as the seed was; it is taken when
// it ends with fewer bins or, at the same count, a higher sum of squares.
//
// Determinism: the search runs in rounds of kLanes lanes. Every lane starts from the round's best and
// takes its steps with a generator seeded by round and lane; the next round starts from the best lane
// (fewest bins, then the higher sum of squares, then the lower lane). Threads only run lanes, so the
// result is the same with any number of them. Random numbers come from our own generator and integer
// arithmetic, never from the standard library's distributions, which differ between libraries.

namespace {

constexpr double kEps = kFitTolerance;
constexpr int kLanes = 4;
constexpr int kStepsPerRound = 200;
constexpr size_t kPiecesPerStep = 32;
constexpr int64_t kSheetsPerEffort = 40;
constexpr int64_t kMaxEffortScale = 4;
constexpr int kFillTries = 3; // randomized fills per bin in a step, the best kept
// The pattern search: passes per lane for every kEffortPerPass steps of effort asked, at most
// kWorkPerPass cells of its dynamic programme per pass; how far a value moves towards its correction, and
// the noise on the correction.
constexpr int kEffortPerPass = 1000;
constexpr int64_t kWorkPerPass = 40'000'000;
constexpr double kValueBlend = 0.3;
constexpr double kValueNoise = 0.1;
constexpr size_t kPatternPiecesPerType = 8; // the pieces per distinct size from which patterns are tried

using Rng = SplitMix64;

constexpr uint8_t kAsLies = 1, kTurns = 2;

// A distinct piece size with the ways it may lie; kerf already added.
struct PieceType {
    double l, w; // grown by the kerf
    double area; // the real area
    uint8_t fit; // kAsLies, kTurns
};

struct Item {
    int32_t row; // index into the loaded rows
    int32_t type;
};

struct Place {
    int32_t item;
    double x, y; // lower left corner on the trimmed piece
    bool turned;
};

struct Bin {
    int32_t kind = -1; // -1 a full sheet, else the index of the off cut
    double used = 0;   // area of its pieces
    std::vector<Place> places;
};

struct Problem {
    double kerf = 0;
    double sheetL = 0, sheetW = 0; // trimmed
    std::vector<std::pair<double, double>> offcuts;
    std::vector<PieceType> types;
    std::vector<Item> items;
    double minSide = 0, minArea = 0; // smallest grown side and real area of any piece

    double binL(int kind) const { return kind < 0 ? sheetL : offcuts[static_cast<size_t>(kind)].first; }
    double binW(int kind) const { return kind < 0 ? sheetW : offcuts[static_cast<size_t>(kind)].second; }
    double binArea(int kind) const { return binL(kind) * binW(kind); }
    double fill(const Bin& b) const { return b.used / binArea(b.kind); }
};

struct Solution {
    std::vector<Bin> bins; // off cut bins first, in their order, then the full sheets
    double score = 0;      // sum of squared fill ratios

    int fullSheets() const {
        int n = 0;
        for (const Bin& b : bins)
            n += b.kind < 0;
        return n;
    }
};

double Score(const Problem& pb, const Solution& s) {
    double v = 0;
    for (const Bin& b : s.bins) {
        const double f = pb.fill(b);
        v += f * f;
    }
    return v;
}

// Fewer bins, then the higher score.
bool Better(const Solution& a, const Solution& b) {
    if (a.bins.size() != b.bins.size()) return a.bins.size() < b.bins.size();
    return a.score > b.score + 1e-12;
}

// The pieces waiting to be packed, grouped by type; each group a stack of item indices.
struct Pool {
    std::vector<int32_t> types;
    std::vector<std::vector<int32_t>> items;
    std::vector<double> weight; // this fill's random preference per group
    std::vector<int32_t> slot;  // group of each type, -1 when none
    size_t left = 0;

    void clear() {
        for (size_t g = 0; g < types.size(); ++g) {
            items[g].clear();
            slot[static_cast<size_t>(types[g])] = -1;
        }
        types.clear();
        left = 0;
    }
    size_t groupOf(const Problem& pb, int32_t item) const {
        return static_cast<size_t>(slot[static_cast<size_t>(pb.items[static_cast<size_t>(item)].type)]);
    }
    // Returns the pieces of a fill to the pool.
    void putBack(const Problem& pb, const Bin& bin) {
        for (auto p = bin.places.rbegin(); p != bin.places.rend(); ++p)
            items[groupOf(pb, p->item)].push_back(p->item);
        left += bin.places.size();
    }
    // Takes a fill's pieces out of the pool: any piece of the same type, which is the same piece to the
    // saw, so the bin's entries are renamed to the ones taken.
    void take(const Problem& pb, Bin& bin) {
        for (Place& p : bin.places) {
            auto& group = items[groupOf(pb, p.item)];
            p.item = group.back();
            group.pop_back();
        }
        left -= bin.places.size();
    }
    void add(const Problem& pb, int32_t item) {
        const size_t t = static_cast<size_t>(pb.items[static_cast<size_t>(item)].type);
        if (slot.size() < pb.types.size()) slot.resize(pb.types.size(), -1);
        if (slot[t] < 0) {
            slot[t] = static_cast<int32_t>(types.size());
            types.push_back(static_cast<int32_t>(t));
            if (items.size() < types.size()) items.emplace_back();
        }
        items[static_cast<size_t>(slot[t])].push_back(item);
        ++left;
    }
};

struct FreeRect {
    double x, y, l, w;
    // Its best piece type in this fill (-1: none fits), how it lies and its scores.
    int32_t group = -1;
    bool turned = false;
    double s1 = 0, s2 = 0;
};

struct FillRule {
    int fit;   // 0 best short side, 1 best long side, 2 best area, 3 largest piece first
    int split; // 0..5, see splitAcross
    double noise;
};

FillRule RandomRule(Rng& rng) {
    static constexpr double kNoise[] = {0.0, 0.05, 0.2, 0.5};
    return {rng.below(4), rng.below(6), kNoise[rng.below(4)]};
}

// Whether the leftover above the piece takes the rectangle's full length (else the one beside it takes
// its full width).
bool splitAcross(int rule, const FreeRect& r, double pl, double pw) {
    const double dl = r.l - pl, dw = r.w - pw;
    switch (rule) {
    case 0:
        return r.l <= r.w; // along the shorter side
    case 1:
        return r.l > r.w;
    case 2:
        return r.l * dw >= dl * r.w; // keep the larger leftover whole
    case 3:
        return r.l * dw < dl * r.w;
    case 4:
        return dl <= dw;
    default:
        return dl > dw;
    }
}

// Fills one bin from the pool as far as it goes: every step puts the best pair of free rectangle and
// piece type, the rectangle is split in two guillotine leftovers. Returns the free rectangles left.
void FillBin(const Problem& pb, Bin& bin, Pool& pool, const FillRule& rule, Rng& rng,
             std::vector<FreeRect>& rects) {
    const double k = pb.kerf;
    rects.clear();
    rects.push_back({0, 0, pb.binL(bin.kind) + k, pb.binW(bin.kind) + k, -1, false, 0, 0});
    bin.places.clear();
    bin.used = 0;
    pool.weight.resize(pool.types.size());
    for (size_t g = 0; g < pool.types.size(); ++g)
        pool.weight[g] = pb.types[static_cast<size_t>(pool.types[g])].area * (1.0 + rule.noise * rng.unit());
    // Each free rectangle keeps its best piece type; it changes only when that type runs out, since the
    // pool only shrinks and the preferences hold for the whole fill.
    auto bestFor = [&](FreeRect& r) {
        r.group = -1;
        for (size_t g = 0; g < pool.types.size(); ++g) {
            if (pool.items[g].empty()) continue;
            const PieceType& t = pb.types[static_cast<size_t>(pool.types[g])];
            for (int o = 0; o < 2; ++o) {
                if (!(t.fit & (o ? kTurns : kAsLies))) continue;
                const double pl = o ? t.w : t.l, pw = o ? t.l : t.w;
                if (pl > r.l + kEps || pw > r.w + kEps) continue;
                const double dl = r.l - pl, dw = r.w - pw;
                double s1, s2 = -pool.weight[g];
                switch (rule.fit) {
                case 0:
                    s1 = std::min(dl, dw);
                    break;
                case 1:
                    s1 = std::max(dl, dw);
                    break;
                case 2:
                    s1 = r.l * r.w - pl * pw;
                    break;
                default:
                    s1 = -pool.weight[g];
                    s2 = std::min(dl, dw);
                    break;
                }
                if (r.group < 0 || s1 < r.s1 - kEps || (s1 <= r.s1 + kEps && s2 < r.s2 - kEps)) {
                    r.group = static_cast<int32_t>(g);
                    r.turned = o == 1;
                    r.s1 = s1;
                    r.s2 = s2;
                }
            }
        }
    };
    bestFor(rects.front());
    while (pool.left > 0 && !rects.empty()) {
        int bestRect = -1;
        for (size_t ri = 0; ri < rects.size(); ++ri) {
            FreeRect& r = rects[ri];
            if (r.group >= 0 && pool.items[static_cast<size_t>(r.group)].empty()) bestFor(r);
            if (r.group < 0) continue;
            const FreeRect* b = bestRect < 0 ? nullptr : &rects[static_cast<size_t>(bestRect)];
            if (!b || r.s1 < b->s1 - kEps || (r.s1 <= b->s1 + kEps && r.s2 < b->s2 - kEps))
                bestRect = static_cast<int>(ri);
        }
        if (bestRect < 0) break;
        const FreeRect r = rects[static_cast<size_t>(bestRect)];
        rects.erase(rects.begin() + bestRect);
        const int bestGroup = r.group;
        const bool bestTurned = r.turned;
        auto& group = pool.items[static_cast<size_t>(bestGroup)];
        const int32_t item = group.back();
        group.pop_back();
        --pool.left;
        const PieceType& t = pb.types[static_cast<size_t>(pool.types[static_cast<size_t>(bestGroup)])];
        const double pl = bestTurned ? t.w : t.l, pw = bestTurned ? t.l : t.w;
        bin.places.push_back({item, r.x, r.y, bestTurned});
        bin.used += t.area;
        const bool across = splitAcross(rule.split, r, pl, pw);
        FreeRect above{r.x, SnapLength(r.y + pw), across ? r.l : pl, SnapLength(r.w - pw)};
        FreeRect beside{SnapLength(r.x + pl), r.y, SnapLength(r.l - pl), across ? pw : r.w};
        for (FreeRect* f : {&above, &beside}) {
            if (!(f->l + kEps >= pb.minSide && f->w + kEps >= pb.minSide &&
                  (f->l - k) * (f->w - k) + kEps >= pb.minArea))
                continue;
            bestFor(*f);
            if (f->group >= 0) rects.push_back(*f);
        }
    }
}

struct Scratch {
    Pool pool;
    Bin candidate;
    std::vector<FreeRect> rects;
    std::vector<int> order;
    std::vector<Bin> trial;
};

// One step of the search on s. Returns true when it changed s; pooled is the number of pieces it packed
// again.
bool Step(const Problem& pb, Solution& s, Rng& rng, Scratch& w, size_t& pooled) {
    pooled = 0;
    const int n = static_cast<int>(s.bins.size());
    // The full sheets by fill, least first.
    std::vector<int>& order = w.order;
    order.clear();
    for (int i = 0; i < n; ++i)
        if (s.bins[static_cast<size_t>(i)].kind < 0) order.push_back(i);
    if (order.empty() || n < 2) return false;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const double fa = pb.fill(s.bins[static_cast<size_t>(a)]),
                     fb = pb.fill(s.bins[static_cast<size_t>(b)]);
        return fa != fb ? fa < fb : a < b;
    });
    const double u = rng.unit();
    const int target =
        order[static_cast<size_t>(static_cast<int>(u * u * u * static_cast<double>(order.size())))];
    const int k = 1 + rng.below(std::min(3, n - 1));
    std::vector<int> chosen{target};
    const bool thin = rng.below(2) == 0 && static_cast<int>(order.size()) >
                                               k + 1; // partners from the thin end too, or from anywhere
    while (static_cast<int>(chosen.size()) < k + 1) {
        int c = rng.below(n);
        if (thin) {
            const double v = rng.unit();
            c = order[static_cast<size_t>(static_cast<int>(v * v * static_cast<double>(order.size())))];
        }
        if (std::find(chosen.begin(), chosen.end(), c) == chosen.end()) chosen.push_back(c);
    }
    // Partners in random order, the target last.
    for (int i = k; i > 1; --i)
        std::swap(chosen[static_cast<size_t>(i)], chosen[static_cast<size_t>(1 + rng.below(i))]);
    std::rotate(chosen.begin(), chosen.begin() + 1, chosen.end());

    Pool& pool = w.pool;
    pool.clear();
    double before = 0;
    for (int b : chosen) {
        const Bin& bin = s.bins[static_cast<size_t>(b)];
        for (const Place& p : bin.places)
            pool.add(pb, p.item);
        const double f = pb.fill(bin);
        before += f * f;
    }
    pooled = pool.left;
    w.trial.resize(chosen.size());
    double after = 0;
    for (size_t i = 0; i < chosen.size(); ++i) {
        Bin& nb = w.trial[i];
        nb.kind = s.bins[static_cast<size_t>(chosen[i])].kind;
        w.candidate.kind = nb.kind;
        // The best of a few randomized fills; the last bin takes what is left, so it only needs one
        // that takes everything.
        const bool last = i + 1 == chosen.size();
        nb.used = -1;
        for (int t = 0; t < kFillTries; ++t) {
            FillBin(pb, w.candidate, pool, RandomRule(rng), rng, w.rects);
            const bool all = pool.left == 0;
            if (w.candidate.used > nb.used + kEps) {
                nb.places = w.candidate.places;
                nb.used = w.candidate.used;
            }
            pool.putBack(pb, w.candidate);
            if (last && all) break;
        }
        pool.take(pb, nb);
        const double f = pb.fill(nb);
        after += f * f;
    }
    if (pool.left > 0 || after < before - 1e-12) return false;
    for (size_t i = 0; i < chosen.size(); ++i)
        std::swap(s.bins[static_cast<size_t>(chosen[i])], w.trial[i]);
    s.score += after - before;
    if (s.bins[static_cast<size_t>(target)].places.empty()) s.bins.erase(s.bins.begin() + target);
    return true;
}

// Steps until the lane has spent its effort: a step counts one per kPiecesPerStep pieces it packs again
// (at least one), so sheets of hundreds of pieces do not take hundreds of times as long.
void RunLane(const Problem& pb, Solution& s, uint64_t seed, int64_t effort, int bound,
             const std::atomic<bool>* cancel, int64_t& taken) {
    Rng rng{seed};
    Scratch w;
    while (taken < effort) {
        if (static_cast<int>(s.bins.size()) <= bound) break;
        if (cancel && cancel->load(std::memory_order_relaxed)) break;
        size_t pooled = 0;
        Step(pb, s, rng, w, pooled);
        taken += std::max<int64_t>(1, static_cast<int64_t>((pooled + kPiecesPerStep - 1) / kPiecesPerStep));
    }
    s.score = Score(pb, s); // the sum drifts by rounding; read it again for the comparison
}

// The pattern search: whole plans built sheet by sheet from staged guillotine patterns.
//
// A pattern is the most valuable filling of one bin that a dynamic programme over piece sizes finds:
// strips across the bin, rows stacked in each strip, in each row columns side by side, each column as
// many pieces of one size as the row's height holds (a piece shorter than its place is trimmed by a
// last cut). The programme works on whole cells: piece sizes are
// rounded up and bin sizes down, so a pattern that fits in cells fits on the sheet. A plan takes
// patterns for its bins in turn from the pieces still waiting (off cuts first), and between plans each
// piece type's value is corrected by how well the sheets that held its pieces were filled: pieces that
// ended on thin sheets gain value and are cut earlier the next time ("sequential value correction").

struct PatternItem {
    int32_t type;
    bool turned;
    int p, q;      // cells along the strip direction and across it
    double rp, rq; // the same, grown sizes in length units
    double value;
    int cap; // most copies in one row
};

// One pattern: strips, each of rows, each row the item indices side by side; sizes in cells.
struct PatternRow {
    int height = 0;
    std::vector<int> items;
};
struct PatternStrip {
    int width = 0;
    std::vector<PatternRow> rows;
};
using PatternLayout = std::vector<PatternStrip>;

class PatternSolver {
public:
    // Work units (cells times item and height counts) above which a bin is not solved.
    static constexpr double kMaxWork = 4e7;

    static double estimate(int P, int Q, size_t items) {
        const double n = static_cast<double>(items);
        return n * n * (static_cast<double>(P) + static_cast<double>(Q));
    }

    int64_t work = 0; // cells visited so far, the measure of the pattern search's effort

    // The best staged pattern of a P x Q bin; returns its value.
    double solve(int P, int Q, const std::vector<PatternItem>& items, PatternLayout& out) {
        out.clear();
        heights_.clear();
        widths_.clear();
        for (const PatternItem& it : items)
            if (it.p <= P && it.q <= Q) {
                heights_.push_back(it.q);
                widths_.push_back(it.p);
            }
        if (heights_.empty()) return 0;
        std::sort(heights_.begin(), heights_.end());
        heights_.erase(std::unique(heights_.begin(), heights_.end()), heights_.end());
        std::sort(widths_.begin(), widths_.end());
        widths_.erase(std::unique(widths_.begin(), widths_.end()), widths_.end());
        const size_t nh = heights_.size(), na = widths_.size(), row = static_cast<size_t>(P) + 1,
                     col = static_cast<size_t>(Q) + 1;
        // A row is never longer than the widest strip, which is as wide as its widest piece.
        const size_t rc = static_cast<size_t>(widths_.back()) + 1;
        work += static_cast<int64_t>(items.size() * nh * rc + na * row + na * nh * col);
        // Rows: for every height, a bounded knapsack along P over the items no taller.
        eligible_.assign(nh, {});
        take_.resize(nh);
        rowValue_.assign(nh * rc, 0);
        rowArg_.assign(nh * rc, 0);
        cnt_.assign(rc, 0);
        for (size_t h = 0; h < nh; ++h) {
            std::vector<int>& el = eligible_[h];
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].q <= heights_[h] && items[i].p <= P) el.push_back(static_cast<int>(i));
            take_[h].assign(el.size() * rc, 0);
            double* R = &rowValue_[h * rc];
            for (size_t k = 0; k < el.size(); ++k) {
                const PatternItem& it = items[static_cast<size_t>(el[k])];
                uint8_t* tk = &take_[h][k * rc];
                const size_t p = static_cast<size_t>(it.p);
                // A column of as many pieces as the row's height holds, one over the other.
                const int stack = heights_[h] / it.q;
                const double value = it.value * stack;
                const int cap = (it.cap + stack - 1) / stack;
                for (size_t c = 0; c < p; ++c)
                    cnt_[c] = 0;
                for (size_t c = p; c < rc; ++c) {
                    const double cand = R[c - p] + value;
                    if (cnt_[c - p] < cap && cand > R[c] + 1e-9) {
                        R[c] = cand;
                        cnt_[c] = cnt_[c - p] + 1;
                        tk[c] = 1;
                    } else {
                        cnt_[c] = 0;
                    }
                }
            }
            int* arg = &rowArg_[h * rc];
            arg[0] = 0;
            for (size_t c = 1; c < rc; ++c)
                arg[c] = R[c] > R[static_cast<size_t>(arg[c - 1])] + 1e-9 ? static_cast<int>(c) : arg[c - 1];
        }
        // Strips: for every strip width, rows stacked along Q.
        stripChoice_.assign(na * col, -1);
        stripValue_.assign(na, 0);
        std::vector<double>& S = scratch_;
        S.assign(col, 0);
        for (size_t a = 0; a < na; ++a) {
            const size_t w = static_cast<size_t>(widths_[a]);
            int* ch = &stripChoice_[a * col];
            for (size_t b = 1; b < col; ++b) {
                S[b] = S[b - 1];
                for (size_t h = 0; h < nh && static_cast<size_t>(heights_[h]) <= b; ++h) {
                    const double v = rowValue_[h * rc + static_cast<size_t>(rowArg_[h * rc + w])];
                    if (v <= 0) continue;
                    const double cand = S[b - static_cast<size_t>(heights_[h])] + v;
                    if (cand > S[b] + 1e-9) {
                        S[b] = cand;
                        ch[b] = static_cast<int>(h);
                    }
                }
            }
            stripValue_[a] = S[col - 1];
        }
        // The bin: strips side by side along P.
        std::vector<double> T(row, 0);
        std::vector<int> tc(row, -1);
        for (size_t x = 1; x < row; ++x) {
            T[x] = T[x - 1];
            for (size_t a = 0; a < na && static_cast<size_t>(widths_[a]) <= x; ++a) {
                if (stripValue_[a] <= 0) continue;
                const double cand = T[x - static_cast<size_t>(widths_[a])] + stripValue_[a];
                if (cand > T[x] + 1e-9) {
                    T[x] = cand;
                    tc[x] = static_cast<int>(a);
                }
            }
        }
        for (size_t x = row - 1; x > 0;) {
            if (tc[x] < 0) {
                --x;
                continue;
            }
            const size_t a = static_cast<size_t>(tc[x]);
            const size_t w = static_cast<size_t>(widths_[a]);
            PatternStrip strip;
            strip.width = widths_[a];
            for (size_t b = col - 1; b > 0;) {
                const int h = stripChoice_[a * col + b];
                if (h < 0) {
                    --b;
                    continue;
                }
                const size_t hh = static_cast<size_t>(h);
                std::vector<int> pieces;
                size_t c = static_cast<size_t>(rowArg_[hh * rc + w]);
                const std::vector<int>& el = eligible_[hh];
                for (size_t k = el.size(); k-- > 0;) {
                    const size_t p = static_cast<size_t>(items[static_cast<size_t>(el[k])].p);
                    while (c >= p && take_[hh][k * rc + c]) {
                        pieces.push_back(el[k]);
                        c -= p;
                    }
                }
                strip.rows.push_back({heights_[hh], std::move(pieces)});
                b -= static_cast<size_t>(heights_[hh]);
            }
            out.push_back(std::move(strip));
            x -= w;
        }
        return T[row - 1];
    }

private:
    std::vector<int> heights_, widths_, cnt_, rowArg_, stripChoice_;
    std::vector<std::vector<int>> eligible_;
    std::vector<std::vector<uint8_t>> take_;
    std::vector<double> rowValue_, stripValue_, scratch_;
};

struct PatternPlace {
    int32_t type;
    bool turned;
    double x, y;
};

// Places a pattern's pieces for the demand left (taken from it): strips from the bin's origin along P,
// rows along Q, pieces side by side, every strip as wide as its widest row and every row as tall as its
// tallest piece. Where the demand runs short of the pattern, and in the room a pattern leaves, the
// most valuable waiting piece that fits is put instead, as long as one does; new rows and strips too.
void RealizePattern(const std::vector<PatternItem>& items, const PatternLayout& layout, int P, int Q,
                    bool swapped, std::vector<int>& demand, std::vector<PatternPlace>& out) {
    out.clear();
    // The most valuable waiting item no larger than p x q cells, -1 when none.
    auto pick = [&](int p, int q) {
        int best = -1;
        for (size_t i = 0; i < items.size(); ++i) {
            const PatternItem& it = items[i];
            if (it.p > p || it.q > q || demand[static_cast<size_t>(it.type)] <= 0) continue;
            if (best < 0 || it.value > items[static_cast<size_t>(best)].value + 1e-9)
                best = static_cast<int>(i);
        }
        return best;
    };
    double sp = 0; // real position of the next strip
    int cp = 0;    // its cell position
    auto place = [&](int i, double p, double q) {
        const PatternItem& it = items[static_cast<size_t>(i)];
        --demand[static_cast<size_t>(it.type)];
        out.push_back(swapped ? PatternPlace{it.type, it.turned, q, p}
                              : PatternPlace{it.type, it.turned, p, q});
    };
    // Fills one row of at most width x height cells at (rp, sq) after the pattern's pieces; returns its
    // real length and height.
    auto fillRow = [&](const std::vector<int>* planned, int width, int height, double rp0, double sq,
                       double& realHeight) {
        double rp = rp0;
        int cells = 0;
        realHeight = 0;
        // A column of the item's pieces, as many as the row's height holds and are waiting.
        auto column = [&](int i) {
            const PatternItem& it = items[static_cast<size_t>(i)];
            const int n = std::min(height / it.q, demand[static_cast<size_t>(it.type)]);
            double q = sq;
            for (int j = 0; j < n; ++j) {
                place(i, rp, q);
                q = SnapLength(q + it.rq);
            }
            rp = SnapLength(rp + it.rp);
            cells += it.p;
            realHeight = std::max(realHeight, q - sq);
        };
        if (planned)
            for (int i : *planned)
                if (demand[static_cast<size_t>(items[static_cast<size_t>(i)].type)] > 0) column(i);
        for (int i; (i = pick(width - cells, height)) >= 0;)
            column(i);
        return rp - rp0;
    };
    // Fills one strip of width cells at sp: the planned rows, then new rows led by the most valuable
    // piece that fits.
    auto fillStrip = [&](const PatternStrip* planned, int width) {
        double sq = 0, realWidth = 0;
        int cq = 0;
        if (planned)
            for (const PatternRow& row : planned->rows) {
                double h;
                const double len = fillRow(&row.items, width, row.height, sp, sq, h);
                if (h <= 0) continue;
                realWidth = std::max(realWidth, len);
                sq = SnapLength(sq + h);
                cq += row.height;
            }
        for (int lead; (lead = pick(width, Q - cq)) >= 0;) {
            const int height = items[static_cast<size_t>(lead)].q;
            const std::vector<int> first{lead};
            double h;
            const double len = fillRow(&first, width, height, sp, sq, h);
            realWidth = std::max(realWidth, len);
            sq = SnapLength(sq + h);
            cq += height;
        }
        return realWidth;
    };
    for (const PatternStrip& strip : layout) {
        const double w = fillStrip(&strip, strip.width);
        if (w <= 0) continue;
        sp = SnapLength(sp + w);
        cp += strip.width;
    }
    for (int lead; (lead = pick(P - cp, Q)) >= 0;) {
        const int width = items[static_cast<size_t>(lead)].p;
        const double w = fillStrip(nullptr, width);
        sp = SnapLength(sp + w);
        cp += width;
    }
}

struct PatternContext {
    double cell = 1;
    std::vector<std::vector<int32_t>> itemsOfType;
    int up(double v) const { return static_cast<int>(std::ceil(v / cell - 1e-6)); }
    int down(double v) const { return static_cast<int>(std::floor(v / cell + 1e-6)); }
};

PatternContext MakePatternContext(const Problem& pb) {
    PatternContext ctx;
    double largest = pb.sheetL + pb.kerf;
    largest = std::max(largest, pb.sheetW + pb.kerf);
    for (const auto& [l, w] : pb.offcuts)
        largest = std::max({largest, l + pb.kerf, w + pb.kerf});
    ctx.cell = std::max(1.0, std::ceil(largest / 6000));
    ctx.itemsOfType.assign(pb.types.size(), {});
    for (size_t i = pb.items.size(); i-- > 0;)
        ctx.itemsOfType[static_cast<size_t>(pb.items[i].type)].push_back(static_cast<int32_t>(i));
    return ctx;
}

// The dynamic programme's patterns of one bin kind for both strip directions, kept while the demand
// that shaped them stays the same: what a row may hold of each type.
struct PatternCache {
    std::vector<int> key;
    std::vector<PatternItem> items[2];
    PatternLayout layout[2];
    int P[2] = {0, 0}, Q[2] = {0, 0};
};

// The pattern of one bin for the pieces still waiting (demand per type); places go to out. Returns false
// when the bin is too large for the programme.
bool BestPattern(const Problem& pb, const PatternContext& ctx, int kind, const std::vector<int>& demand,
                 const std::vector<double>& value, PatternSolver& solver, PatternCache& cache,
                 std::vector<PatternPlace>& out) {
    const double gl = pb.binL(kind) + pb.kerf, gw = pb.binW(kind) + pb.kerf;
    const int L = ctx.down(gl), W = ctx.down(gw);
    std::vector<int> key(pb.types.size(), 0);
    for (size_t t = 0; t < pb.types.size(); ++t)
        key[t] = demand[t] > 0;
    if (key != cache.key) {
        cache.key = key;
        for (int swapped = 0; swapped < 2; ++swapped) {
            const int P = swapped ? W : L, Q = swapped ? L : W;
            std::vector<PatternItem>& items = cache.items[swapped];
            items.clear();
            for (size_t t = 0; t < pb.types.size(); ++t) {
                if (key[t] <= 0) continue;
                const PieceType& ty = pb.types[t];
                for (int o = 0; o < 2; ++o) {
                    if (!(ty.fit & (o ? kTurns : kAsLies))) continue;
                    const double pl = o ? ty.w : ty.l, pw = o ? ty.l : ty.w; // along the length, the width
                    PatternItem it{static_cast<int32_t>(t), o == 1, 0, 0, 0, 0, value[t], demand[t]};
                    it.rp = swapped ? pw : pl;
                    it.rq = swapped ? pl : pw;
                    it.p = ctx.up(it.rp);
                    it.q = ctx.up(it.rq);
                    if (it.p <= P && it.q <= Q) items.push_back(it);
                }
            }
            if (PatternSolver::estimate(P, Q, items.size()) > PatternSolver::kMaxWork) {
                cache.key.clear();
                return false;
            }
            solver.solve(P, Q, items, cache.layout[swapped]);
            cache.P[swapped] = P;
            cache.Q[swapped] = Q;
        }
    }
    out.clear();
    double bestValue = 0;
    std::vector<PatternPlace> places;
    for (int swapped = 0; swapped < 2; ++swapped) {
        std::vector<int> left = demand;
        RealizePattern(cache.items[swapped], cache.layout[swapped], cache.P[swapped], cache.Q[swapped],
                       swapped == 1, left, places);
        double v = 0;
        for (const PatternPlace& p : places)
            v += value[static_cast<size_t>(p.type)];
        if (v > bestValue + 1e-9) {
            bestValue = v;
            out.swap(places);
        }
    }
    return true;
}

// One plan by patterns with the given values. Returns false when some bin could not be solved, no
// pattern took a piece, the work budget ran out or stop said so.
bool BuildByPatterns(const Problem& pb, const PatternContext& ctx, const std::vector<double>& value,
                     PatternSolver& solver, int64_t budget, const std::function<bool()>& stop,
                     Solution& out) {
    std::vector<int> demand(pb.types.size(), 0);
    for (size_t t = 0; t < pb.types.size(); ++t)
        demand[t] = static_cast<int>(ctx.itemsOfType[t].size());
    std::vector<size_t> used(pb.types.size(), 0);
    size_t left = pb.items.size();
    std::vector<PatternPlace> places;
    PatternCache sheets;
    out.bins.clear();
    const int kinds = static_cast<int>(pb.offcuts.size());
    for (int k = 0; left > 0 || k < kinds; ++k) {
        const int kind = k < kinds ? k : -1;
        Bin bin;
        bin.kind = kind;
        if (left > 0) {
            PatternCache offcut;
            if (solver.work > budget || stop()) return false;
            if (!BestPattern(pb, ctx, kind, demand, value, solver, kind < 0 ? sheets : offcut, places))
                return false;
            for (const PatternPlace& p : places) {
                const size_t t = static_cast<size_t>(p.type);
                --demand[t];
                --left;
                bin.places.push_back({ctx.itemsOfType[t][used[t]++], p.x, p.y, p.turned});
                bin.used += pb.types[t].area;
            }
            if (kind < 0 && bin.places.empty()) return false;
        }
        out.bins.push_back(std::move(bin));
    }
    out.score = Score(pb, out);
    return true;
}

// Plans by patterns, the values corrected after each, until the passes or the work budget are spent; the
// best plan in out. Returns false when no plan was finished.
bool PatternSearch(const Problem& pb, int passes, int64_t budget, uint64_t seed,
                   const std::function<bool()>& stop, Solution& out) {
    const PatternContext ctx = MakePatternContext(pb);
    PatternSolver solver;
    Rng rng{seed};
    std::vector<double> value(pb.types.size());
    for (size_t t = 0; t < pb.types.size(); ++t)
        value[t] = pb.types[t].area * (1.0 + kValueNoise * (rng.unit() - 0.5));
    bool found = false;
    Solution plan;
    std::vector<double> sum(pb.types.size()), count(pb.types.size());
    for (int pass = 0; pass < passes; ++pass) {
        if (stop()) break;
        if (!BuildByPatterns(pb, ctx, value, solver, budget, stop, plan)) break;
        if (!found || Better(plan, out)) {
            out = plan;
            found = true;
        }
        // A piece's new value: its area over the fill of the sheet it ended on, averaged over its type,
        // blended with the old value and with a little noise so that the lanes part ways.
        std::fill(sum.begin(), sum.end(), 0.0);
        std::fill(count.begin(), count.end(), 0.0);
        for (const Bin& b : plan.bins) {
            const double f = pb.fill(b);
            if (f <= 0) continue;
            for (const Place& p : b.places) {
                const size_t t = static_cast<size_t>(pb.items[static_cast<size_t>(p.item)].type);
                sum[t] += 1.0 / f;
                count[t] += 1;
            }
        }
        for (size_t t = 0; t < pb.types.size(); ++t) {
            if (count[t] <= 0) continue;
            const double target =
                pb.types[t].area * (sum[t] / count[t]) * (1.0 + kValueNoise * (rng.unit() - 0.5));
            value[t] = (1 - kValueBlend) * value[t] + kValueBlend * target;
        }
    }
    return found;
}

std::vector<LayoutBox> BoxesOf(const Problem& pb, const Bin& b) {
    std::vector<LayoutBox> boxes;
    for (const Place& p : b.places) {
        const PieceType& t = pb.types[static_cast<size_t>(pb.items[static_cast<size_t>(p.item)].type)];
        const double l = (p.turned ? t.w : t.l) - pb.kerf, w = (p.turned ? t.l : t.w) - pb.kerf;
        boxes.push_back({p.x, p.y, l, w});
    }
    return boxes;
}

// The last sheet: among the least filled full sheets, the one that can leave the largest off cut, packed
// again in the way that leaves the most.
void PolishLastSheet(const Problem& pb, Solution& s) {
    std::vector<int> full;
    for (size_t i = 0; i < s.bins.size(); ++i)
        if (s.bins[i].kind < 0) full.push_back(static_cast<int>(i));
    if (full.empty()) return;
    std::sort(full.begin(), full.end(), [&](int a, int b) {
        const double fa = pb.fill(s.bins[static_cast<size_t>(a)]),
                     fb = pb.fill(s.bins[static_cast<size_t>(b)]);
        return fa != fb ? fa < fb : a < b;
    });
    full.resize(std::min<size_t>(full.size(), 4));
    Rng rng{0x5eed};
    Scratch w;
    int bestBin = -1;
    double bestArea = -1;
    for (int bi : full) {
        Bin& bin = s.bins[static_cast<size_t>(bi)];
        double area = LargestFreeRectangle(pb.sheetL, pb.sheetW, pb.kerf, BoxesOf(pb, bin));
        for (int attempt = 0; attempt < 48; ++attempt) {
            Pool& pool = w.pool;
            pool.clear();
            for (const Place& p : bin.places)
                pool.add(pb, p.item);
            Bin trial;
            trial.kind = bin.kind;
            FillBin(pb, trial, pool, RandomRule(rng), rng, w.rects);
            if (pool.left > 0) continue;
            const double a = LargestFreeRectangle(pb.sheetL, pb.sheetW, pb.kerf, BoxesOf(pb, trial));
            if (a > area + kEps) {
                area = a;
                bin = std::move(trial);
            }
        }
        if (area > bestArea + kEps) {
            bestArea = area;
            bestBin = bi;
        }
    }
    // The full sheets by fill, fullest first, with the chosen one last.
    std::vector<Bin> offcuts, sheets;
    Bin last;
    for (size_t i = 0; i < s.bins.size(); ++i) {
        if (static_cast<int>(i) == bestBin)
            last = std::move(s.bins[i]);
        else if (s.bins[i].kind >= 0)
            offcuts.push_back(std::move(s.bins[i]));
        else
            sheets.push_back(std::move(s.bins[i]));
    }
    std::stable_sort(sheets.begin(), sheets.end(),
                     [&](const Bin& a, const Bin& b) { return pb.fill(a) > pb.fill(b); });
    s.bins = std::move(offcuts);
    s.bins.insert(s.bins.end(), std::make_move_iterator(sheets.begin()),
                  std::make_move_iterator(sheets.end()));
    if (bestBin >= 0) s.bins.push_back(std::move(last));
}

bool MayTurn(const PackingJob& job, RotateRule r) {
    if (job.noRotation) return false;
    switch (r) {
    case RotateRule::IfNoGrain:
        return !job.grain;
    case RotateRule::Never:
        return false;
    case RotateRule::Allowed:
    case RotateRule::Must:
        return true;
    }
    return false;
}

} // namespace

int YieldAreaBound(const PackingJob& job) {
    const double sheet = job.stockLength() * job.stockWidth();
    double area = 0;
    for (const PartRowInput& r : job.rows)
        if (r.quantity > 0 &&
            tPack::AcceptPart(job.stockLength(), job.stockWidth(), r.rotate, r.length, r.width))
            area += r.quantity * r.length * r.width;
    int pieces = 0;
    if (job.useOffcuts) {
        for (const OffcutInput& o : job.offcuts) {
            pieces += o.quantity;
            area -= o.quantity * (o.length - 2 * job.trim) * (o.width - 2 * job.trim);
        }
    }
    if (area > 0) pieces += static_cast<int>(std::ceil(area / sheet - 1e-9));
    return pieces;
}

double LargestFreeRectangle(double length, double width, double kerf, const std::vector<LayoutBox>& pieces) {
    std::vector<double> x0{0}, x1{length};
    for (const LayoutBox& b : pieces) {
        x0.push_back(b.x + b.length + kerf);
        x1.push_back(b.x - kerf);
    }
    std::sort(x0.begin(), x0.end());
    x0.erase(std::unique(x0.begin(), x0.end()), x0.end());
    std::sort(x1.begin(), x1.end());
    x1.erase(std::unique(x1.begin(), x1.end()), x1.end());
    double best = 0;
    std::vector<std::pair<double, double>> blocked;
    for (double a : x0) {
        if (a > length + kEps) continue;
        for (double b : x1) {
            if (b <= a + kEps) continue;
            blocked.clear();
            for (const LayoutBox& p : pieces)
                if (p.x - kerf < b - kEps && p.x + p.length + kerf > a + kEps)
                    blocked.push_back({p.y - kerf, p.y + p.width + kerf});
            std::sort(blocked.begin(), blocked.end());
            double from = 0, gap = 0;
            for (const auto& [lo, hi] : blocked) {
                gap = std::max(gap, std::min(lo, width) - from);
                from = std::max(from, hi);
            }
            gap = std::max(gap, width - from);
            best = std::max(best, gap * (b - a));
        }
    }
    return best;
}

QString RunBestYield(tPack& run, const PackingJob& job, const YieldOptions& options, YieldOutcome* outcome,
                     LoadRecord* record) {
    YieldOutcome local;
    YieldOutcome& out = outcome ? *outcome : local;
    out = {};
    auto cancelled = [&] { return options.cancel && options.cancel->load(); };
    const std::vector<PackSettings> trials = StrategyTrials(Strategy::PackTightest, options.window);
    const int64_t total = static_cast<int64_t>(trials.size()) + std::max(0, options.effort);
    TrialOptions topt;
    topt.threads = options.threads;
    topt.cancel = options.cancel;
    if (options.progress) topt.progress = [&](int n) { options.progress(n, total); };
    const std::vector<TrialResult> results = RunTrials(job, trials, topt);
    const int winner = ChooseWinner(results);
    if (cancelled()) {
        run.Reset();
        return {};
    }
    // The greedy packer's run of one setting as the result, as "Pack Tightest" makes it.
    auto greedyResult = [&](const PackSettings& settings) {
        LoadRun(run, job, settings, record);
        if (options.afterLoad) options.afterLoad(run);
        const QString error = run.Pack(settings.window);
        run.SortResults();
        run.NumberPlans();
        out.sheets = run.stockCount - 1;
        return error;
    };
    out.seeded = true;
    out.lowerBound = YieldAreaBound(job);
    // No trial finished: the first one's run, with its failure, as the other strategies show it.
    if (winner < 0) return greedyResult(trials.front());
    out.seed = results[static_cast<size_t>(winner)].settings;

    // The seed, taken apart into bins.
    LoadRecord seedRecord;
    tPack seedRun;
    const QString seedError = RunPack(seedRun, job, out.seed, &seedRecord);
    out.seedSheets = seedRun.stockCount - 1;
    out.sheets = out.seedSheets;
    if (!seedError.isEmpty()) return greedyResult(out.seed);

    Problem pb;
    pb.kerf = job.kerf;
    pb.sheetL = job.stockLength();
    pb.sheetW = job.stockWidth();
    if (job.useOffcuts)
        for (const OffcutInput& o : job.offcuts)
            for (int32_t q = 0; q < o.quantity; ++q)
                pb.offcuts.push_back({o.length - 2 * job.trim, o.width - 2 * job.trim});
    std::map<std::tuple<double, double, int>, int32_t> typeOf;
    // Per loaded row: its first item; items of a row follow each other.
    std::vector<int32_t> firstItem;
    std::multimap<int32_t, int32_t> rowsOfId; // part ID -> loaded row
    pb.minSide = 1e300;
    pb.minArea = 1e300;
    for (size_t j = 0; j < seedRecord.accepted.size(); ++j) {
        const PartRowInput& r = job.rows[static_cast<size_t>(seedRecord.accepted[j])];
        const bool asLies = job.noRotation || r.rotate != RotateRule::Must;
        const uint8_t fit =
            static_cast<uint8_t>((asLies ? kAsLies : 0) | (MayTurn(job, r.rotate) ? kTurns : 0));
        const auto key = std::make_tuple(r.length, r.width, static_cast<int>(fit));
        auto it = typeOf.find(key);
        if (it == typeOf.end()) {
            it = typeOf.emplace(key, static_cast<int32_t>(pb.types.size())).first;
            pb.types.push_back({r.length + job.kerf, r.width + job.kerf, r.length * r.width, fit});
        }
        firstItem.push_back(static_cast<int32_t>(pb.items.size()));
        for (int32_t q = 0; q < r.quantity; ++q)
            pb.items.push_back({static_cast<int32_t>(j), it->second});
        rowsOfId.emplace(r.partId, static_cast<int32_t>(j));
        pb.minSide = std::min(pb.minSide, std::min(r.length, r.width) + job.kerf);
        pb.minArea = std::min(pb.minArea, r.length * r.width);
    }

    Solution best;
    std::vector<int32_t> nextOfRow(firstItem);
    std::vector<int32_t> binOfSheet(static_cast<size_t>(std::max(0, seedRun.nextSheet)), -1);
    int offcutIndex = 0;
    for (size_t i = 0; i + 1 < seedRun.stock.size(); ++i) {
        const tFreeRect& piece = seedRun.stock[i];
        Bin b;
        b.kind = piece.isOffCut ? offcutIndex++ : -1;
        binOfSheet[static_cast<size_t>(piece.sheet)] = static_cast<int32_t>(best.bins.size());
        best.bins.push_back(std::move(b));
    }
    bool mapped = true;
    for (const TPart* p : seedRun.parts) {
        if (!p->placed()) {
            mapped = false; // the seed left pieces over; the search takes only complete plans
            continue;
        }
        int32_t row = -1;
        for (auto [it, end] = rowsOfId.equal_range(p->partId); it != end; ++it) {
            const int32_t j = it->second;
            const int32_t lastItem = j + 1 < static_cast<int32_t>(firstItem.size())
                                         ? firstItem[static_cast<size_t>(j) + 1]
                                         : static_cast<int32_t>(pb.items.size());
            const PartRowInput& r =
                job.rows[static_cast<size_t>(seedRecord.accepted[static_cast<size_t>(j)])];
            if (nextOfRow[static_cast<size_t>(j)] < lastItem && r.length == p->originalLength &&
                r.width == p->originalWidth) {
                row = j;
                break;
            }
        }
        const int32_t binIndex = p->sheet < static_cast<int32_t>(binOfSheet.size())
                                     ? binOfSheet[static_cast<size_t>(p->sheet)]
                                     : -1;
        if (row < 0 || binIndex < 0) {
            mapped = false;
            continue;
        }
        const int32_t item = nextOfRow[static_cast<size_t>(row)]++;
        Bin& b = best.bins[static_cast<size_t>(binIndex)];
        b.places.push_back({item, p->x, p->y, p->rotated});
        b.used += pb.types[static_cast<size_t>(pb.items[static_cast<size_t>(item)].type)].area;
    }
    if (!mapped || pb.items.empty()) {
        // Nothing the search can take apart: the seed is the result.
        return greedyResult(out.seed);
    }
    // The seed's last full sheets may stand empty only when pieces lie on off cuts; they count as used
    // by the seed but not here.
    std::erase_if(best.bins, [](const Bin& b) { return b.kind < 0 && b.places.empty(); });
    best.score = Score(pb, best);

    // Rounds of lanes from the best so far.
    // The effort is for every kSheetsPerEffort full sheets of the seed, up to kMaxEffortScale times: a
    // step touches a few sheets, so a job of many sheets needs more of them.
    const int64_t asked = std::clamp(options.effort, 0, kMaxYieldEffort);
    const int64_t scale = std::clamp<int64_t>((best.fullSheets() + kSheetsPerEffort - 1) / kSheetsPerEffort,
                                              1, kMaxEffortScale);
    const int64_t effort = asked * scale;
    const int bound = out.lowerBound;
    int threads =
        options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, kLanes);
    QElapsedTimer clock;
    clock.start();
    // Runs lane(0..kLanes-1) on the threads; which thread runs a lane changes nothing.
    auto runLanes = [&](const std::function<void(int)>& lane) {
        if (threads == 1) {
            for (int l = 0; l < kLanes; ++l)
                lane(l);
            return;
        }
        std::atomic<int> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (int l; (l = next.fetch_add(1)) < kLanes;)
                    lane(l);
            });
        for (std::thread& t : pool)
            t.join();
    };
    int round = 0;
    // The rounds of a search from best, reporting progress from base over span of the effort asked.
    auto search = [&](Solution& best, int64_t base, int64_t span) {
        int64_t done = 0;
        for (; done<effort&& static_cast<int>(best.bins.size())> bound; ++round) {
            if (cancelled()) {
                out.stoppedEarly = true;
                break;
            }
            if (clock.elapsed() > options.timeCapSeconds * 1000) {
                out.timeCapped = true;
                break;
            }
            const int64_t left = effort - done;
            const int perLane =
                static_cast<int>(std::min<int64_t>(kStepsPerRound, (left + kLanes - 1) / kLanes));
            std::vector<Solution> lanes(kLanes, best);
            std::vector<int64_t> taken(kLanes, 0);
            auto lane = [&](int l) {
                RunLane(pb, lanes[static_cast<size_t>(l)],
                        0x9e3779b97f4a7c15ull * static_cast<uint64_t>(round + 1) + static_cast<uint64_t>(l),
                        perLane, bound, options.cancel, taken[static_cast<size_t>(l)]);
            };
            runLanes(lane);
            if (cancelled()) out.stoppedEarly = true;
            int winnerLane = -1;
            for (int l = 0; l < kLanes; ++l)
                if (winnerLane < 0 ||
                    Better(lanes[static_cast<size_t>(l)], lanes[static_cast<size_t>(winnerLane)]))
                    winnerLane = l;
            // A round never makes the best worse: every kept step holds the bin count or lowers it.
            if (!Better(best, lanes[static_cast<size_t>(winnerLane)]))
                best = std::move(lanes[static_cast<size_t>(winnerLane)]);
            int64_t roundSteps = 0;
            for (int64_t t : taken)
                roundSteps += t;
            done += std::max<int64_t>(roundSteps, 1);
            out.steps += roundSteps;
            if (options.progress)
                options.progress(static_cast<int64_t>(trials.size()) + base +
                                     std::min<int64_t>(done, effort) * span / std::max<int64_t>(effort, 1),
                                 total);
            if (out.stoppedEarly) break;
        }
    };
    // The first half of the progress is the search from the seed, the second the pattern search.
    search(best, 0, asked / 2);
    // Plans built from patterns in lanes of their own, the best of them searched as the seed was; taken
    // when it beats the search's result. Only where sizes repeat: there a pattern serves several sheets
    // and a row takes several pieces of a size, while on jobs of mostly distinct sizes the patterns are
    // one more greedy fill and seldom beat the search.
    const bool repeats = pb.items.size() >= kPatternPiecesPerType * pb.types.size();
    if (repeats && static_cast<int>(best.bins.size()) > bound && !out.stoppedEarly && !out.timeCapped &&
        asked > 0) {
        const int passes = static_cast<int>(std::max<int64_t>(1, asked / kEffortPerPass));
        std::vector<Solution> plans(kLanes);
        std::vector<char> built(kLanes, 0);
        const auto stop = [&] { return cancelled() || clock.elapsed() > options.timeCapSeconds * 1000; };
        runLanes([&](int l) {
            built[static_cast<size_t>(l)] = PatternSearch(
                pb, passes, passes * kWorkPerPass, 0x5851f42d4c957f2dull * static_cast<uint64_t>(l + 1), stop,
                plans[static_cast<size_t>(l)]);
        });
        if (cancelled())
            out.stoppedEarly = true;
        else if (clock.elapsed() > options.timeCapSeconds * 1000)
            out.timeCapped = true;
        int chosen = -1;
        for (int l = 0; l < kLanes; ++l)
            if (built[static_cast<size_t>(l)] &&
                (chosen < 0 || Better(plans[static_cast<size_t>(l)], plans[static_cast<size_t>(chosen)])))
                chosen = l;
        // A plan of more bins than the search's result is left: the search rarely takes it that far.
        if (chosen >= 0 && !out.stoppedEarly && !out.timeCapped &&
            plans[static_cast<size_t>(chosen)].bins.size() <= best.bins.size()) {
            Solution plan = std::move(plans[static_cast<size_t>(chosen)]);
            search(plan, asked / 2, asked - asked / 2);
            if (Better(plan, best)) {
                best = std::move(plan);
                out.fromPatterns = true;
            }
        }
    }
    if (options.progress && !cancelled()) options.progress(total, total);
    PolishLastSheet(pb, best);

    // The result as a finished run.
    LoadRun(run, job, out.seed, record);
    if (options.afterLoad) options.afterLoad(run);
    std::vector<FixedPlacement> placements;
    placements.reserve(pb.items.size());
    const int32_t offcutCount = static_cast<int32_t>(pb.offcuts.size());
    int32_t sheet = offcutCount;
    for (const Bin& b : best.bins) {
        const int32_t number = b.kind >= 0 ? b.kind : sheet++;
        for (const Place& p : b.places)
            placements.push_back({pb.items[static_cast<size_t>(p.item)].row, number, p.x, p.y, p.turned});
    }
    const QString error = run.PlaceFixed(placements, sheet - 1);
    run.SortResults();
    run.NumberPlans();
    out.sheets = run.stockCount - 1;
    if (!best.bins.empty())
        out.lastOffcutArea =
            LargestFreeRectangle(pb.binL(best.bins.back().kind), pb.binW(best.bins.back().kind), pb.kerf,
                                 BoxesOf(pb, best.bins.back()));
    return error;
}
