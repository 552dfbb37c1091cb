// The guillotine packer: greedy placement into free rectangles, splitting and merging of the rest.
#include "optimizer/guillotine_tree.h"
#include "optimizer/layout_checker.h"
#include "optimizer/packing_model.h"
#include "optimizer/packing_tolerance.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

// How the candidate search stays fast while it picks exactly what the plain scan picks.
//
// The plain rule scans, for every free rectangle F, the active rows before the bisection start p and
// keeps the one with the lowest score (the nearest to p on a tie). The bisection runs over the active
// list in sort order, which is not area order, so p jumps whenever a row leaves the list: on a cut list
// of distinct sizes, for about a fifth of the rectangles at every finished row, by hundreds of rows.
//
// 1. Staircase. Each rectangle keeps, of the active rows that fit it (as the scan takes them: as they
//    lie, else turned; not refused; not larger in area), in sort order, those that score no worse than
//    every row before them. The scan's pick for any p is the last step before p. The staircase is made
//    only as far as the picks have needed it (up to p and one step beyond). A finished or refused row
//    that was a step leaves a gap, filled by scanning only the rows after it up to the next living step
//    (the rows before it were no steps and still are none). The scans pass over blocks of rows whose
//    sorted lengths, widths and areas show that none fits or none scores low enough; most blocks show it
//    by the ends of those ranges alone.
// 2. Thresholds. The bisection over an unsorted list still answers like a bisection over a sorted one:
//    give each node of its implicit tree its area clamped into the range of areas that reach the node;
//    these thresholds rise along the list, and p is the number of them below the area searched for. So a
//    rectangle's pick stays as long as the threshold at its pick's row stays below its area and the one
//    at the next step's row does not. When a row leaves, the thresholds are made again below the first
//    node whose row changed, only in subtrees holding a watched row, and only the rectangles watching a
//    threshold that crossed their area pick again. Rows exactly as large as a rectangle are candidates
//    from p on (see refresh); such a rectangle also watches the last of them before p and the first from
//    p on, and picks again when one of them is finished.
// 3. Ranking. Every rectangle's pick is kept current with its score, so the winner is the rectangle with
//    the lowest (score, scan order), as the scan would find it.
struct tPack::Candidate {
    int32_t pos = -1;  // position of the row in the sorted list
    int32_t row = -1;  // its active index (plain scan only)
    int32_t rect = -1; // index into free
    bool turned = false;
    double score = 2147483647.0;
};

namespace {

// Scores must be below this to count at all, as in the plain scan.
constexpr double kNoScore = 2147483647.0;
constexpr uint8_t kAsLies = 1, kTurns = 2;
constexpr uint8_t kWaiting = 0, kActive = 1, kFinished = 2;
constexpr int32_t kEnd = 2147483647; // a position after every row

template <typename Node> int32_t bisect(const std::vector<Node>& nodes, double area) {
    int32_t lo = 0, hi = static_cast<int32_t>(nodes.size()) - 1;
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        if (nodes[mid].area < area)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return lo;
}

struct Extent {
    double length, width, area;
};

double Score(FitRule rule, const Extent& f, double length, double width, double area) {
    const double dl = std::fabs(f.length - length);
    const double dw = std::fabs(f.width - width);
    switch (rule) {
    case FitRule::CrossCut:
        return std::min(dl, dw);
    case FitRule::Rip:
        return std::max(dl, dw);
    case FitRule::BestArea:
        break;
    }
    return f.area - area;
}

using RefusedSizes = std::vector<std::pair<double, double>>;

// Piece sizes refused in a rectangle's corner (null when none): a size is refused with every larger one.
bool Refused(const RefusedSizes* refused, double pl, double pw) {
    if (!refused) return false;
    for (const auto& [l, w] : *refused)
        if (pl >= l && pw >= w) return true;
    return false;
}

// How the scan takes a row into a rectangle: 0 not at all, 1 as it lies, 2 turned. As it lies when it
// may and fits; turned only when that fails.
[[gnu::always_inline]] inline int FitOf(uint8_t fit, double length, double width, const Extent& f,
                                        const RefusedSizes* refused) {
    const double tol = kFitTolerance;
    if ((fit & kAsLies) && length <= f.length + tol && width <= f.width + tol &&
        !Refused(refused, length, width))
        return 1;
    if ((fit & kTurns) && width <= f.length + tol && length <= f.width + tol &&
        !Refused(refused, width, length))
        return 2;
    return 0;
}

} // namespace

QString tPack::Pack(int window) {
    try {
        packLoop(window);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return {};
}

void tPack::packLoop(int window) {
    m_remaining = static_cast<int32_t>(parts.size());
    m_sequence = 0;
    m_finished = 0;
    m_uncuttable.clear();
    m_reserve = AddStock(stockLength, stockWidth, false);
    if (window < 0) window = 0;

    sorted = parts;
    std::stable_sort(sorted.begin(), sorted.end(), [this](const TPart* a, const TPart* b) {
        if (a->cabinetNumber != b->cabinetNumber) return a->cabinetNumber < b->cabinetNumber;
        const double ka = sortBy == PartSort::ByWidth ? a->length : a->width;
        const double kb = sortBy == PartSort::ByWidth ? b->length : b->width;
        if (ka != kb) return ka > kb;
        return a->partId < b->partId;
    });

    nodes.clear();
    for (size_t i = 0; i < sorted.size(); ++i) {
        TPart* p = sorted[i];
        if (nodes.empty() || nodes.back().key != p->cabinetNumber)
            nodes.push_back(tNode{p->cabinetNumber, 0, false, {}, static_cast<int32_t>(i)});
        nodes.back().parts.push_back(p);
        ++nodes.back().count;
    }

    const int groups = static_cast<int>(nodes.size());
    if (groups < window) window = groups;
    m_windowed = !(window == 0 || window == groups);
    const size_t n = sorted.size();
    m_pLen.resize(n);
    m_pWid.resize(n);
    m_pArea.resize(n);
    m_pFit.resize(n);
    m_pState.assign(n, m_windowed ? kWaiting : kActive);
    m_byArea.resize(n);
    m_uMinArea = 1e300;
    m_uMinSide = 1e300;
    for (size_t i = 0; i < n; ++i) {
        const TPart* r = sorted[i];
        m_pLen[i] = r->length;
        m_pWid[i] = r->width;
        m_pArea[i] = r->area;
        // Without any rotation every part is offered as it lies, even one that must turn.
        m_pFit[i] = static_cast<uint8_t>(((noRotation || r->Rotate != RotateRule::Must) ? kAsLies : 0) |
                                         (MayTurn(*r) ? kTurns : 0));
        m_byArea[i] = {r->area, static_cast<int32_t>(i)};
        m_uMinArea = std::min(m_uMinArea, r->area);
        m_uMinSide = std::min(m_uMinSide, std::min(r->length, r->width));
    }
    std::sort(m_byArea.begin(), m_byArea.end());
    m_unfinishedByArea.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_unfinishedByArea[i] = m_byArea[i].second;
    m_unfinishedDropped = 0;
    m_witnessed.assign(n, 0);

    active.clear();
    if (!m_windowed) {
        active = sorted;
    } else {
        m_remaining = 0;
        for (int g = 0; g < window; ++g) {
            tNode& node = nodes[g];
            node.active = true;
            active.insert(active.end(), node.parts.begin(), node.parts.end());
            m_remaining += static_cast<int32_t>(node.parts.size());
            std::fill_n(m_pState.begin() + node.start, node.parts.size(), kActive);
        }
    }
    m_staircases = static_cast<int32_t>(n) >= staircaseRows;
    ++m_epoch;
    if (m_staircases) {
        m_watchLow.assign(n, {});
        m_watchHigh.assign(n, {});
        m_watchCount.assign(n, 0);
        rebuildActiveIndex();
        const double fullArea = stockLength * stockWidth;
        m_bigOffcuts = 0;
        for (const tFreeRect& f : free)
            m_bigOffcuts += f.isOffCut && f.area > fullArea;
        rebuildScanOrder();
    } else {
        plainRebuild(true);
    }

    while (m_remaining != 0) {
        Candidate c;
        if (!findCandidate(c)) break;
        tFreeRect& f = free[c.rect];
        const double pl = c.turned ? m_pWid[c.pos] : m_pLen[c.pos];
        const double pw = c.turned ? m_pLen[c.pos] : m_pWid[c.pos];
        if ((f.mergeDerived || m_sheetTrees[f.sheet]) &&
            !placementKeepsSheetCuttable(f.sheet, f.x, f.y, pl, pw)) {
            // Merged space would let this piece straddle a former cut line so that no sequence of
            // through cuts frees it; take the next candidate instead.
            if (m_staircases) {
                refuse(f.id, pl, pw);
            } else {
                m_uncuttable[f.id].push_back({pl, pw});
                f.candEpoch = -1;
            }
            ++refusedPlacements;
            continue;
        }
        placeCandidate(c);
    }
}

// The plain scan: each rectangle caches its pick, which stands while the active list is unchanged and,
// when a row leaves it, while the bisection start moved only with it and the row did not win.
void tPack::plainRebuild(bool withIndex) {
    m_sArea.clear();
    m_sLen.clear();
    m_sWid.clear();
    m_sPos.clear();
    m_sFit.clear();
    m_minArea = m_minSide = 1e300;
    for (size_t i = 0; i < m_pState.size(); ++i) {
        if (m_pState[i] != kActive) continue;
        m_sArea.push_back(m_pArea[i]);
        m_sLen.push_back(m_pLen[i]);
        m_sWid.push_back(m_pWid[i]);
        m_sPos.push_back(static_cast<int32_t>(i));
        m_sFit.push_back(m_pFit[i]);
        m_minArea = std::min(m_minArea, m_pArea[i]);
        m_minSide = std::min(m_minSide, std::min(m_pLen[i], m_pWid[i]));
    }
    if (m_sArea.empty()) m_minArea = m_minSide = 0;
    if (!withIndex) return;
    m_sAreaIndex = m_sArea;
    std::sort(m_sAreaIndex.begin(), m_sAreaIndex.end());
}

namespace {
int32_t bisectAreas(const std::vector<double>& areas, double area) {
    int32_t lo = 0, hi = static_cast<int32_t>(areas.size()) - 1;
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        if (areas[mid] < area)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return lo;
}
} // namespace

// A row left the active list. A rectangle's cached candidate still stands when the rows it was chosen
// from are the same but for the removed one, and that one did not win: the scan would pick the same.
void tPack::plainRowRemoved(int32_t index) {
    for (tFreeRect& f : free) {
        if (f.candEpoch != m_epoch) continue;
        const int32_t start = bisectAreas(m_sArea, f.area);
        const int32_t expected = index < f.candStart ? f.candStart - 1 : f.candStart;
        if (start != expected || f.candRow == index) {
            f.candEpoch = -1;
            continue;
        }
        f.candStart = start;
        if (f.candRow > index) --f.candRow;
    }
}

// The best candidate of one rectangle among the active rows, as the plain scan finds it there.
void tPack::plainBest(tFreeRect& f) {
    const double tol = kFitTolerance;
    f.candEpoch = m_epoch;
    f.candRow = -1;
    f.candScore = kNoScore;
    f.candTurned = false;
    f.candStart = 0;
    if (f.area < m_minArea || std::min(f.length, f.width) + tol < m_minSide) return;
    const RefusedSizes* refused = nullptr;
    if (!m_uncuttable.empty()) {
        auto it = m_uncuttable.find(f.id);
        if (it != m_uncuttable.end()) refused = &it->second;
    }
    const Extent e{f.length, f.width, f.area};
    auto consider = [&](int32_t i) {
        const int fit = FitOf(m_sFit[i], m_sLen[i], m_sWid[i], e, refused);
        if (fit == 0) return;
        const double s = Score(fitRule, e, m_sLen[i], m_sWid[i], m_sArea[i]);
        if (s < f.candScore) f.candScore = s, f.candRow = i, f.candTurned = fit == 2;
    };
    // Start position by bisection, as if active were in ascending area order.
    const int32_t lo = bisectAreas(m_sArea, f.area);
    f.candStart = lo;
    for (int32_t i = lo - 1; i >= 0; --i)
        if (m_sArea[i] <= f.area) consider(i);
    // The scan above never reaches a row from the start on, so a part exactly as large as the rectangle
    // could be passed over for good (a part the size of a whole sheet was never placed). Rows of exactly
    // the rectangle's area are candidates too, after the others, in list order.
    if (std::binary_search(m_sAreaIndex.begin(), m_sAreaIndex.end(), f.area)) {
        const auto rows = static_cast<int32_t>(m_sArea.size());
        for (int32_t i = lo; i < rows; ++i)
            if (m_sArea[i] == f.area) consider(i);
    }
}

bool tPack::plainFind(Candidate& best) {
    // The scan over rectangles in order with a strictly better score is the same as taking, in order,
    // the first rectangle whose own best is the lowest; each rectangle's own best is cached.
    const double fullArea = stockLength * stockWidth;
    bool found = false;
    const auto rects = static_cast<int32_t>(free.size());
    for (int32_t fi = 0; fi < rects; ++fi) {
        tFreeRect& f = free[fi];
        if (f.candEpoch != m_epoch) plainBest(f);
        if (f.candRow >= 0 && f.candScore < best.score) {
            best = {m_sPos[f.candRow], f.candRow, fi, f.candTurned, f.candScore};
            found = true;
        }
        if (found && f.isOffCut && f.area > fullArea) break;
        // Scores are never negative and a later candidate must be strictly better: nothing can win now.
        if (found && best.score <= 0) break;
    }
    return found;
}

// The bisection's and the scans' view of the active rows, made anew when rows join the active list.
void tPack::rebuildActiveIndex() {
    m_aNode.clear();
    m_cPos.clear();
    m_cLen.clear();
    m_cWid.clear();
    m_cArea.clear();
    m_cFit.clear();
    m_cFinished = 0;
    m_minArea = 1e300;
    m_minSide = 1e300;
    for (size_t i = 0; i < m_pState.size(); ++i) {
        if (m_pState[i] != kActive) continue;
        const auto pos = static_cast<int32_t>(i);
        m_aNode.push_back({m_pArea[i], 0, pos});
        m_cPos.push_back(pos);
        m_cLen.push_back(m_pLen[i]);
        m_cWid.push_back(m_pWid[i]);
        m_cArea.push_back(m_pArea[i]);
        m_cFit.push_back(m_pFit[i]);
        m_minArea = std::min(m_minArea, m_pArea[i]);
        m_minSide = std::min(m_minSide, std::min(m_pLen[i], m_pWid[i]));
    }
    if (m_aNode.empty()) m_minArea = m_minSide = 0;
    m_aWatched.assign((m_aNode.size() + 63) / 64, 0);
    for (size_t i = 0; i < m_aNode.size(); ++i)
        if (m_watchCount[m_aNode[i].pos] != 0) m_aWatched[i / 64] |= uint64_t{1} << (i % 64);
    rebuildScanBlocks();
    const double inf = std::numeric_limits<double>::infinity();
    clampRange(0, static_cast<int32_t>(m_aNode.size()) - 1, -inf, inf);
}

void tPack::compactScanList() {
    size_t out = 0;
    for (size_t k = 0; k < m_cPos.size(); ++k) {
        if (m_pState[m_cPos[k]] != kActive) continue;
        m_cPos[out] = m_cPos[k];
        m_cLen[out] = m_cLen[k];
        m_cWid[out] = m_cWid[k];
        m_cArea[out] = m_cArea[k];
        m_cFit[out] = m_cFit[k];
        ++out;
    }
    m_cPos.resize(out);
    m_cLen.resize(out);
    m_cWid.resize(out);
    m_cArea.resize(out);
    m_cFit.resize(out);
    m_cFinished = 0;
    rebuildScanBlocks();
}

namespace {
constexpr size_t kBlock = 32;
}

void tPack::rebuildScanBlocks() {
    m_bLen = m_cLen;
    m_bWid = m_cWid;
    m_bArea = m_cArea;
    for (size_t b = 0; b < m_cPos.size(); b += kBlock) {
        const auto from = static_cast<std::ptrdiff_t>(b);
        const auto to = static_cast<std::ptrdiff_t>(std::min(m_cPos.size(), b + kBlock));
        std::sort(m_bLen.begin() + from, m_bLen.begin() + to);
        std::sort(m_bWid.begin() + from, m_bWid.begin() + to);
        std::sort(m_bArea.begin() + from, m_bArea.begin() + to);
    }
}

namespace {

// The least |v - x| over x in the ascending range [first, last).
double Nearest(const double* first, const double* last, double v) {
    const double* at = std::lower_bound(first, last, v);
    double d = std::numeric_limits<double>::infinity();
    if (at != last) d = std::fabs(v - *at);
    if (at != first) d = std::min(d, std::fabs(v - *(at - 1)));
    return d;
}

} // namespace

size_t tPack::activeIndex(int32_t pos) const {
    return static_cast<size_t>(std::lower_bound(m_aNode.begin(), m_aNode.end(), pos,
                                                [](const ActiveNode& n, int32_t p) { return n.pos < p; }) -
                               m_aNode.begin());
}

// The threshold at one active index, down the bisection's path to it.
double tPack::clampAt(int32_t index) const {
    int32_t lo = 0, hi = static_cast<int32_t>(m_aNode.size()) - 1;
    double low = -std::numeric_limits<double>::infinity(), high = -low;
    for (;;) {
        const int32_t mid = (lo + hi) / 2;
        const double c = std::clamp(m_aNode[mid].area, low, high);
        if (mid == index) return c;
        if (index < mid)
            hi = mid - 1, high = c;
        else
            lo = mid + 1, low = c;
    }
}

bool tPack::anyWatched(int32_t lo, int32_t hi) const {
    const auto w0 = static_cast<size_t>(lo) / 64, w1 = static_cast<size_t>(hi) / 64;
    const uint64_t first = ~uint64_t{0} << (lo % 64);
    const uint64_t last = ~uint64_t{0} >> (63 - hi % 64);
    if (w0 == w1) return (m_aWatched[w0] & first & last) != 0;
    if (m_aWatched[w0] & first) return true;
    for (size_t w = w0 + 1; w < w1; ++w)
        if (m_aWatched[w]) return true;
    return (m_aWatched[w1] & last) != 0;
}

// A row gains its first watcher or loses its last: its bit, and when it gains one its threshold now.
void tPack::setWatched(int32_t pos, bool on) {
    const size_t at = activeIndex(pos);
    if (at >= m_aNode.size() || m_aNode[at].pos != pos) return;
    if (on) {
        m_aWatched[at / 64] |= uint64_t{1} << (at % 64);
        m_aNode[at].clamp = clampAt(static_cast<int32_t>(at));
    } else {
        m_aWatched[at / 64] &= ~(uint64_t{1} << (at % 64));
    }
}

// The thresholds of the bisection tree over active indices [lo, hi], whose areas reach it from above
// `low` up to `high`: each node's area clamped into that range. A search for area A goes right at a node
// exactly when the threshold is below A, and the thresholds rise along the list, so the bisection start
// is the number of thresholds below A. Rectangles watching a threshold that changed are looked at.
void tPack::clampRange(int32_t lo, int32_t hi, double low, double high) {
    // The tree is at most 32 levels deep, so its pending right halves fit a small stack.
    struct ClampRange {
        int32_t lo, hi;
        double low, high;
    };
    ClampRange stack[64];
    int top = 0;
    if (lo <= hi) stack[top++] = {lo, hi, low, high};
    ActiveNode* nodes = m_aNode.data();
    auto set = [&](int32_t i, double low, double high) {
        const double c = std::clamp(nodes[i].area, low, high);
        if (c != nodes[i].clamp) {
            nodes[i].clamp = c;
            if (m_watchCount[nodes[i].pos] != 0) checkWatchers(i);
        }
        return c;
    };
    while (top > 0) {
        ClampRange r = stack[--top];
        for (;;) {
            if (!anyWatched(r.lo, r.hi)) break; // nobody asks for thresholds there
            // Subtrees of up to three rows directly, the rest by halves.
            switch (r.hi - r.lo) {
            case 0:
                set(r.lo, r.low, r.high);
                break;
            case 1: {
                const double c = set(r.lo, r.low, r.high);
                set(r.hi, c, r.high);
                break;
            }
            case 2: {
                const double c = set(r.lo + 1, r.low, r.high);
                set(r.lo, r.low, c);
                set(r.hi, c, r.high);
                break;
            }
            default:
                if (r.hi < r.lo) break;
                const int32_t mid = (r.lo + r.hi) / 2;
                const double c = set(mid, r.low, r.high);
                stack[top++] = {mid + 1, r.hi, c, r.high};
                r.hi = mid - 1;
                r.high = c;
                continue;
            }
            break;
        }
    }
}

// The threshold at an active index changed: rectangles whose pick it bounds may have another pick now.
void tPack::checkWatchers(int32_t index) {
    const int32_t pos = m_aNode[index].pos;
    const double c = m_aNode[index].clamp;
    for (const int32_t id : m_watchLow[pos])
        if (!(c < m_memo[id].area)) markDirty(id);
    for (const int32_t id : m_watchHigh[pos])
        if (!(m_memo[id].area <= c)) markDirty(id);
}

void tPack::markDirty(int32_t id) {
    RectMemo& m = m_memo[id];
    if (m.dirty) return;
    m.dirty = true;
    m_dirty.push_back(id);
}

// Row `pos` leaves the active list. The bisection tree over the shorter list keeps the nodes of the
// longer one, rows and ranges alike, down the side of the removed index that keeps its shape; below the
// first node whose row changes every threshold is made again.
void tPack::removeActive(int32_t pos) {
    const auto at = static_cast<std::ptrdiff_t>(activeIndex(pos));
    m_aNode.erase(m_aNode.begin() + at);
    active.erase(active.begin() + at);
    // Close the gap in the watched bits.
    const auto q0 = static_cast<size_t>(at);
    for (size_t w = q0 / 64; w < m_aWatched.size(); ++w) {
        const uint64_t next = w + 1 < m_aWatched.size() ? m_aWatched[w + 1] << 63 : 0;
        if (w == q0 / 64) {
            const uint64_t keep = (uint64_t{1} << (q0 % 64)) - 1;
            m_aWatched[w] = (m_aWatched[w] & keep) | ((m_aWatched[w] >> 1) & ~keep) | next;
        } else {
            m_aWatched[w] = (m_aWatched[w] >> 1) | next;
        }
    }
    for (const int32_t id : m_watchLow[pos])
        markDirty(id);
    for (const int32_t id : m_watchHigh[pos])
        markDirty(id);
    const auto q = static_cast<int32_t>(at);
    int32_t lo = 0;                                       // where the old subtree starts
    auto size = static_cast<int32_t>(m_aNode.size()) + 1; // its size before the removal
    double low = -std::numeric_limits<double>::infinity(), high = -low;
    while (size > 1) {
        const int32_t half = size / 2;
        if (size % 2 == 1 && q - lo < half) {
            // Odd: the node keeps its row and right subtree; the removal is in the left subtree.
            high = std::clamp(m_aNode[lo + half - 1].area, low, high);
            size = half;
        } else if (size % 2 == 0 && q - lo >= half) {
            // Even: the node keeps its row and left subtree; the removal is in the right subtree.
            low = std::clamp(m_aNode[lo + half - 1].area, low, high);
            lo += half;
            size = half;
        } else {
            clampRange(lo, lo + size - 2, low, high);
            return;
        }
    }
}

int64_t tPack::scanKey(const tFreeRect& f) const {
    // The scan order: creation order, or sheet then creation order when merging.
    return merge ? (static_cast<int64_t>(f.sheet) << 32) | static_cast<uint32_t>(f.id) : f.id;
}

// Calls visit(position, turned, score) for every active row at a position in [from, to) that the plain
// scan would take into rectangle id, in position order, until visit returns false; rows in blocks where
// none can score `worst` or better are passed over. Returns the position after the last row looked at:
// `to`, or the one after the row where visit stopped.
template <typename Visit>
int32_t tPack::scanRows(int32_t id, int32_t from, int32_t to, const double& worst, Visit&& visit) const {
    const RectMemo& m = m_memo[id];
    const Extent f{m.length, m.width, m.area};
    const double tol = kFitTolerance;
    const RefusedSizes* refused = nullptr;
    if (!m_uncuttable.empty()) {
        auto it = m_uncuttable.find(id);
        if (it != m_uncuttable.end()) refused = &it->second;
    }
    size_t k = from <= 0 ? 0 : std::lower_bound(m_cPos.begin(), m_cPos.end(), from) - m_cPos.begin();
    const size_t end =
        to == kEnd ? m_cPos.size() : std::lower_bound(m_cPos.begin(), m_cPos.end(), to) - m_cPos.begin();
    while (k < end) {
        const size_t first = k / kBlock * kBlock;
        const size_t blockEnd = std::min(end, first + kBlock);
        const size_t last = std::min(m_cPos.size(), first + kBlock);
        // Pass over the block when no row of it fits, or none can score `worst` or better: its sides'
        // nearest to the rectangle's, or its largest area not above the rectangle's, tell.
        const double* lens = m_bLen.data();
        const double* wids = m_bWid.data();
        const double* areas = m_bArea.data();
        const bool fits = (lens[first] <= f.length + tol && wids[first] <= f.width + tol) ||
                          (wids[first] <= f.length + tol && lens[first] <= f.width + tol);
        bool pass = areas[first] > f.area || !fits;
        if (!pass && worst < kNoScore) {
            // A side beyond the block's range of that side is nearest to its end, found without a search.
            auto far = [worst](const double* a, const double* b, double v) {
                if (v <= a[0]) return a[0] - v > worst;
                if (v >= *(b - 1)) return v - *(b - 1) > worst;
                return Nearest(a, b, v) > worst;
            };
            switch (fitRule) {
            case FitRule::CrossCut:
                pass = far(lens + first, lens + last, f.length) && far(wids + first, wids + last, f.width);
                break;
            case FitRule::Rip:
                pass = far(lens + first, lens + last, f.length) || far(wids + first, wids + last, f.width);
                break;
            case FitRule::BestArea: {
                // No row of the block is large enough: nothing more to look at.
                if (f.area - areas[last - 1] > worst) {
                    pass = true;
                    break;
                }
                // A row that fits is no larger than the longest length and the widest width that fit.
                auto below = [](const double* a, const double* b, double v) {
                    const double* at = std::upper_bound(a, b, v);
                    return at == a ? 0.0 : *(at - 1);
                };
                const double lies = below(lens + first, lens + last, f.length + tol) *
                                    below(wids + first, wids + last, f.width + tol);
                const double turns = below(lens + first, lens + last, f.width + tol) *
                                     below(wids + first, wids + last, f.length + tol);
                const double largest = std::min(std::max(lies, turns),
                                                *(std::upper_bound(areas + first, areas + last, f.area) - 1));
                pass = f.area - largest > worst;
                break;
            }
            }
        }
        if (pass) {
            k = blockEnd;
            continue;
        }
        for (; k < blockEnd; ++k) {
            if (m_cArea[k] > f.area) continue;
            const int fit = FitOf(m_cFit[k], m_cLen[k], m_cWid[k], f, refused);
            if (fit == 0 || m_pState[m_cPos[k]] != kActive) continue;
            const double s = Score(fitRule, f, m_cLen[k], m_cWid[k], m_cArea[k]);
            if (s < kNoScore && !visit(m_cPos[k], fit == 2, s)) return m_cPos[k] + 1;
        }
    }
    return to;
}

void tPack::buildStairs(const tFreeRect& f) {
    if (m_memo.size() <= static_cast<size_t>(f.id)) {
        m_memo.resize(static_cast<size_t>(f.id) + 1);
        m_stairs.resize(static_cast<size_t>(f.id) + 1);
    }
    RectMemo& m = m_memo[f.id];
    m.length = f.length;
    m.width = f.width;
    m.area = f.area;
    m.epoch = m_epoch;
    m.exactArea = false;
    m.scanned = kEnd;
    std::vector<StairStep>& steps = m_stairs[f.id];
    steps.clear();
    const double tol = kFitTolerance;
    if (f.area < m_minArea || std::min(f.length, f.width) + tol < m_minSide) return;
    m.exactArea = std::binary_search(m_byArea.begin(), m_byArea.end(), std::pair<double, int32_t>{f.area, 0},
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m.scanned = 0; // the staircase is made as far as the look-ups need it
}

// Makes the staircase of rectangle id known up to position `to`, or, with `oneMore`, further on up to
// and with its next step.
void tPack::extendStairs(int32_t id, int32_t to, bool oneMore) {
    RectMemo& m = m_memo[id];
    std::vector<StairStep>& steps = m_stairs[id];
    double low = steps.empty() ? kNoScore : steps.back().score;
    if (m.scanned < to) {
        scanRows(id, m.scanned, to, low, [&](int32_t pos, bool turned, double s) {
            if (s <= low) low = s, steps.push_back({pos, turned, false, s});
            return true;
        });
        m.scanned = to;
    }
    if (!oneMore || m.scanned == kEnd) return;
    m.scanned = scanRows(id, m.scanned, kEnd, low, [&](int32_t pos, bool turned, double s) {
        if (s > low) return true;
        steps.push_back({pos, turned, false, s});
        return false;
    });
}

// Step `dead` of a staircase belongs to a finished row. Every step between its living neighbours is
// replaced by the rows between them that now score no worse than everything before them. The rows
// before the first dead step were no steps (they scored worse than the living step before them, or no
// row before them fitted at all) and are none now, so the scan starts after that step.
void tPack::mendStairs(int32_t id, std::vector<StairStep>& steps, int32_t dead) {
    int32_t a = dead - 1;
    while (a >= 0 && !stepAlive(steps[a]))
        --a;
    auto b = static_cast<size_t>(dead) + 1;
    while (b < steps.size() && !stepAlive(steps[b]))
        ++b;
    const int32_t from = steps[static_cast<size_t>(a + 1)].pos + 1;
    const int32_t to = b < steps.size() ? steps[b].pos : m_memo[id].scanned;
    double low = a >= 0 ? steps[a].score : kNoScore;
    std::vector<StairStep>& found = m_stairBuffer;
    found.clear();
    scanRows(id, from, to, low, [&](int32_t pos, bool turned, double s) {
        if (s <= low) low = s, found.push_back({pos, turned, false, s});
        return true;
    });
    const auto at = steps.erase(steps.begin() + (a + 1), steps.begin() + static_cast<std::ptrdiff_t>(b));
    steps.insert(at, found.begin(), found.end());
}

// A piece of this size is refused in the rectangle's corner, and so is every larger one. Steps of its
// staircase that it no longer takes (or takes the other way round) are marked, and its pick made again.
void tPack::refuse(int32_t id, double pl, double pw) {
    RefusedSizes& sizes = m_uncuttable[id];
    std::erase_if(sizes, [&](const std::pair<double, double>& s) { return s.first >= pl && s.second >= pw; });
    sizes.push_back({pl, pw});
    const RectMemo& m = m_memo[id];
    const Extent f{m.length, m.width, m.area};
    for (StairStep& s : m_stairs[id]) {
        const int fit = FitOf(m_pFit[s.pos], m_pLen[s.pos], m_pWid[s.pos], f, &sizes);
        if (fit == 0)
            s.refused = true;
        else
            s.turned = fit == 2;
    }
    refresh(id);
}

void tPack::watch(int32_t id, const std::array<int32_t, 4>& rows) {
    RectMemo& m = m_memo[id];
    if (m.watched == rows) return;
    auto count = [this](int32_t pos, int delta) {
        const uint16_t before = m_watchCount[pos];
        m_watchCount[pos] = static_cast<uint16_t>(before + delta);
        if ((before == 0) != (m_watchCount[pos] == 0)) setWatched(pos, before == 0);
    };
    // Slots 0 and 2 watch from below (a threshold reaching the area), 1 and 3 from above.
    auto lists = [this](size_t slot) -> std::vector<std::vector<int32_t>>& {
        return slot % 2 == 0 ? m_watchLow : m_watchHigh;
    };
    for (size_t slot = 0; slot < rows.size(); ++slot) {
        const int32_t pos = m.watched[slot];
        if (pos < 0 || pos == rows[slot]) continue;
        std::vector<int32_t>& l = lists(slot)[pos];
        const auto it = std::find(l.begin(), l.end(), id);
        if (it == l.end()) continue;
        *it = l.back();
        l.pop_back();
        count(pos, -1);
    }
    for (size_t slot = 0; slot < rows.size(); ++slot) {
        const int32_t pos = rows[slot];
        if (pos < 0 || pos == m.watched[slot]) continue;
        lists(slot)[pos].push_back(id);
        count(pos, 1);
    }
    m.watched = rows;
}

// The rectangle's best candidate for the present active list, as the plain scan would find it; the rows
// whose thresholds bound it are watched, and its place in the ranking is set.
void tPack::refresh(int32_t id) {
    RectMemo& m = m_memo[id];
    m.dirty = false;
    m.row = -1;
    m.score = kNoScore;
    m.turned = false;
    int32_t low = -1, high = -1, exactLow = -1, exactHigh = -1;
    std::vector<StairStep>& steps = m_stairs[id];
    if (!steps.empty() || m.scanned != kEnd || m.exactArea) {
        const int32_t p = bisect(m_aNode, m.area);
        const int32_t bound = p < static_cast<int32_t>(m_aNode.size()) ? m_aNode[p].pos : kEnd;
        if (m.scanned < bound) extendStairs(id, bound, false);
        int32_t j;
        for (;;) {
            const auto it = std::lower_bound(steps.begin(), steps.end(), bound,
                                             [](const StairStep& s, int32_t pos) { return s.pos < pos; });
            j = static_cast<int32_t>(it - steps.begin()) - 1;
            if (j >= 0 && !stepAlive(steps[j])) {
                mendStairs(id, steps, j);
            } else if (static_cast<size_t>(j + 1) < steps.size() && !stepAlive(steps[j + 1])) {
                mendStairs(id, steps, j + 1);
            } else if (static_cast<size_t>(j + 1) == steps.size() && m.scanned != kEnd) {
                extendStairs(id, m.scanned, true); // the step after the pick is watched
            } else {
                break;
            }
        }
        if (j >= 0) {
            m.row = steps[j].pos;
            m.score = steps[j].score;
            m.turned = steps[j].turned;
            low = steps[j].pos;
        }
        if (static_cast<size_t>(j + 1) < steps.size()) high = steps[j + 1].pos;
        if (m.exactArea && bound != kEnd) {
            // The bisection start leaves out, for good, a row exactly as large as the rectangle after it
            // (a part the size of a whole sheet was never placed). Such rows are candidates too, after
            // the others, in list order.
            const RefusedSizes* refused = nullptr;
            if (!m_uncuttable.empty()) {
                auto r = m_uncuttable.find(id);
                if (r != m_uncuttable.end()) refused = &r->second;
            }
            const Extent f{m.length, m.width, m.area};
            auto it =
                std::lower_bound(m_byArea.begin(), m_byArea.end(), std::pair<double, int32_t>{m.area, bound});
            for (; it != m_byArea.end() && it->first == m.area; ++it) {
                const int32_t pos = it->second;
                if (m_pState[pos] != kActive) continue;
                const int fit = FitOf(m_pFit[pos], m_pLen[pos], m_pWid[pos], f, refused);
                if (fit == 0) continue;
                const double s = Score(fitRule, f, m_pLen[pos], m_pWid[pos], m_pArea[pos]);
                if (s < m.score) m.score = s, m.row = pos, m.turned = fit == 2;
            }
        }
        if (m.exactArea) {
            // Those rows change only when one of them is finished (see placeCandidate) or the bisection
            // start passes one: the last before it and the first from it on are watched.
            auto it =
                std::lower_bound(m_byArea.begin(), m_byArea.end(),
                                 std::pair<double, int32_t>{m.area, std::numeric_limits<int32_t>::min()});
            for (; it != m_byArea.end() && it->first == m.area; ++it) {
                if (m_pState[it->second] != kActive) continue;
                if (it->second >= bound) {
                    exactHigh = it->second;
                    break;
                }
                exactLow = it->second;
            }
        }
    }
    watch(id, {low, high, exactLow, exactHigh});
    m_liveScore[m.slot] = m.row >= 0 ? m.score : kNoScore;
}

void tPack::refreshDirty() {
    for (size_t i = 0; i < m_dirty.size(); ++i) {
        const int32_t id = m_dirty[i];
        if (m_memo[id].dirty && m_memo[id].slot >= 0) refresh(id);
        m_memo[id].dirty = false;
    }
    m_dirty.clear();
}

// A rectangle joins the scan: its staircase is made when it has none for the present rows.
void tPack::enterScan(const tFreeRect& f) {
    if (static_cast<size_t>(f.id) >= m_memo.size() || m_memo[f.id].epoch != m_epoch) buildStairs(f);
    RectMemo& m = m_memo[f.id];
    m.key = scanKey(f);
    m.slot = static_cast<int32_t>(m_liveId.size());
    m_liveId.push_back(f.id);
    m_liveScore.push_back(kNoScore);
    m_liveKey.push_back(m.key);
    if (m.exactArea) m_exactArea.push_back(f.id);
    refresh(f.id);
}

// A rectangle leaves the scan; when it is gone for good (placed into, merged away, no row fits it any
// more) its staircase goes too.
void tPack::leaveScan(int32_t id, bool gone) {
    if (static_cast<size_t>(id) >= m_memo.size()) return;
    RectMemo& m = m_memo[id];
    if (m.slot >= 0) {
        const int32_t last = m_liveId.back();
        m_liveId[m.slot] = last;
        m_liveScore[m.slot] = m_liveScore.back();
        m_liveKey[m.slot] = m_liveKey.back();
        m_memo[last].slot = m.slot;
        m_liveId.pop_back();
        m_liveScore.pop_back();
        m_liveKey.pop_back();
        m.slot = -1;
        watch(id, {-1, -1, -1, -1});
        if (m.exactArea) std::erase(m_exactArea, id);
    }
    if (!gone) return;
    m.epoch = -1;
    std::vector<StairStep>().swap(m_stairs[id]);
}

// Every rectangle in the scan with a staircase for the present rows.
void tPack::rebuildScanOrder() {
    m_liveId.clear();
    m_liveScore.clear();
    m_liveKey.clear();
    m_exactArea.clear();
    m_dirty.clear();
    for (std::vector<int32_t>& l : m_watchLow)
        l.clear();
    for (std::vector<int32_t>& l : m_watchHigh)
        l.clear();
    std::fill(m_watchCount.begin(), m_watchCount.end(), 0);
    std::fill(m_aWatched.begin(), m_aWatched.end(), 0);
    for (const tFreeRect& f : free) {
        if (static_cast<size_t>(f.id) < m_memo.size()) {
            RectMemo& m = m_memo[f.id];
            m.slot = -1;
            m.dirty = false;
            m.watched = {-1, -1, -1, -1};
        }
        enterScan(f);
    }
}

bool tPack::findCandidate(Candidate& best) {
    return m_staircases ? stairFind(best) : plainFind(best);
}

bool tPack::stairFind(Candidate& best) {
    if (m_bigOffcuts == 0) {
        // The scan over rectangles in order with a strictly better score picks the rectangle with the
        // lowest (best score, scan order).
        double score = kNoScore;
        int64_t key = 0;
        int32_t slot = -1;
        for (size_t i = 0; i < m_liveScore.size(); ++i) {
            const double s = m_liveScore[i];
            if (s < score || (s == score && slot >= 0 && m_liveKey[i] < key)) {
                score = s;
                key = m_liveKey[i];
                slot = static_cast<int32_t>(i);
            }
        }
        if (slot < 0) return false;
        const RectMemo& m = m_memo[m_liveId[slot]];
        const auto at = std::lower_bound(free.begin(), free.end(), m.key,
                                         [this](const tFreeRect& f, int64_t k) { return scanKey(f) < k; });
        best = {m.row, -1, static_cast<int32_t>(at - free.begin()), m.turned, m.score};
        return true;
    }
    // While an untouched off cut larger than a sheet is in the scan, the scan stops after it once it has
    // found a candidate: the rectangles are taken in scan order.
    const double fullArea = stockLength * stockWidth;
    bool found = false;
    const int32_t rects = static_cast<int32_t>(free.size());
    for (int32_t fi = 0; fi < rects; ++fi) {
        const tFreeRect& f = free[fi];
        const RectMemo& m = m_memo[f.id];
        if (m.row >= 0 && m.score < best.score) {
            best = {m.row, -1, fi, m.turned, m.score};
            found = true;
        }
        if (found && f.isOffCut && f.area > fullArea) break;
    }
    return found;
}

void tPack::placeCandidate(const Candidate& c) {
    const tFreeRect f = free[c.rect];
    const size_t at = m_staircases ? activeIndex(c.pos) : static_cast<size_t>(c.row);
    TPart* row = active[at];
    TPart* inst = row;
    bool rowFinished = false;
    bool activated = false;
    if (row->remaining > 1) {
        --row->remaining;
        inst = &partStore.emplace_back(*row);
        parts.push_back(inst);
    } else {
        --m_remaining;
        m_pState[c.pos] = kFinished;
        if (++m_unfinishedDropped * 2 > m_unfinishedByArea.size()) {
            std::erase_if(m_unfinishedByArea, [this](int32_t pos) { return m_pState[pos] == kFinished; });
            m_unfinishedDropped = 0;
        }
        if (m_staircases) {
            removeActive(c.pos);
            if (++m_cFinished * 2 > m_cPos.size()) compactScanList();
            for (const int32_t id : m_exactArea)
                if (m_memo[id].area == m_pArea[c.pos]) markDirty(id); // one of its rows of equal area
            activated = finishRow(row);
            if (activated) rebuildActiveIndex();
        } else {
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(at));
            activated = finishRow(row);
            plainRebuild(activated);
            if (!activated) {
                m_sAreaIndex.erase(std::lower_bound(m_sAreaIndex.begin(), m_sAreaIndex.end(), row->area));
                plainRowRemoved(c.row);
            }
        }
        if (activated) ++m_epoch; // new rows: every cached candidate must be looked at again
        rowFinished = true;
    }

    inst->x = f.x;
    inst->y = f.y;
    if (c.turned) std::swap(inst->length, inst->width);
    inst->sheet = f.sheet;
    inst->sequence = ++m_sequence;
    inst->rotated = c.turned;
    m_sheetParts[f.sheet].push_back(inst);
    if (!m_uncuttable.empty()) m_uncuttable.erase(f.id);

    free.erase(free.begin() + c.rect);
    if (m_staircases) leaveScan(f.id, true);
    if (f.isOffCut && f.area > stockLength * stockWidth) --m_bigOffcuts;
    split(f, inst->length, inst->width);
    if (f.sheet == m_reserve) {
        m_reserve = AddStock(stockLength, stockWidth, false);
        if (m_staircases) enterScan(free.back());
    }
    if (merge) mergeSheet(f.sheet);
    if (rowFinished) buryDeadRects(c.pos);
    if (!m_staircases) return;
    if (activated)
        rebuildScanOrder();
    else
        refreshDirty();
}

bool tPack::finishRow(TPart* row) {
    if (!m_windowed) return false;
    auto it = std::lower_bound(nodes.begin(), nodes.end(), row->cabinetNumber,
                               [](const tNode& n, int32_t key) { return n.key < key; });
    if (it == nodes.end() || it->key != row->cabinetNumber) return false;
    if (std::find(it->parts.begin(), it->parts.end(), row) == it->parts.end()) return false;
    if (--it->count != 0) return false;
    ++m_finished;
    if (it != nodes.begin()) return false;
    // The oldest group is done: bring in as many new groups as have finished, then drop the finished
    // ones from the front.
    int toActivate = m_finished;
    for (tNode& n : nodes) {
        if (toActivate == 0) break;
        if (n.active) continue;
        n.active = true;
        active.insert(active.end(), n.parts.begin(), n.parts.end());
        m_remaining += static_cast<int32_t>(n.parts.size());
        std::fill_n(m_pState.begin() + n.start, n.parts.size(), kActive);
        --toActivate;
    }
    int toRemove = m_finished;
    for (auto n = nodes.begin(); n != nodes.end() && toRemove > 0;) {
        if (n->count == 0) {
            n = nodes.erase(n);
            --toRemove;
        } else {
            ++n;
        }
    }
    m_finished = 0;
    return true;
}

int32_t tPack::fitsAnyUnfinished(const tFreeRect& f) const {
    const double tol = kFitTolerance;
    if (f.area < m_uMinArea || std::min(f.length, f.width) + tol < m_uMinSide) return -1;
    for (const int32_t pos : m_unfinishedByArea) {
        if (m_pArea[pos] > f.area) break;
        if (m_pState[pos] == kFinished) continue;
        const double l = m_pLen[pos], w = m_pWid[pos];
        if ((m_pFit[pos] & kAsLies) && l <= f.length + tol && w <= f.width + tol) return pos;
        if ((m_pFit[pos] & kTurns) && w <= f.length + tol && l <= f.width + tol) return pos;
    }
    return -1;
}

// Whole stock pieces always stay; any other rectangle while some unfinished row fits it. The row found
// is kept, so the question is asked again only when that row is finished.
bool tPack::keepsInScan(tFreeRect& f) {
    if (f.isStock) return true;
    if (!f.fitWitness) {
        const int32_t pos = fitsAnyUnfinished(f);
        if (pos >= 0) {
            f.fitWitness = sorted[pos];
            ++m_witnessed[pos];
        }
    }
    return f.fitWitness != nullptr;
}

// Moves rectangles that no unfinished row fits out of the scan. The set of unfinished rows only
// shrinks, so such a rectangle can come back only by merging. Only a finished row that was some
// rectangle's witness asks for a look.
void tPack::buryDeadRects(int32_t finishedPos) {
    if (m_witnessed[finishedPos] == 0) return;
    m_witnessed[finishedPos] = 0;
    const TPart* finished = sorted[finishedPos];
    size_t out = 0;
    for (size_t i = 0; i < free.size(); ++i) {
        if (free[i].fitWitness == finished) free[i].fitWitness = nullptr;
        if (keepsInScan(free[i])) {
            if (out != i) free[out] = free[i];
            ++out;
            continue;
        }
        if (m_staircases)
            leaveScan(free[i].id, true);
        else
            free[i].candEpoch = -1; // no cache is kept up to date outside the scan
        std::vector<tFreeRect>& dead = deadFree[free[i].sheet];
        auto at = std::upper_bound(dead.begin(), dead.end(), free[i].id,
                                   [](int32_t id, const tFreeRect& r) { return id < r.id; });
        dead.insert(at, free[i]);
    }
    free.resize(out);
}

void tPack::split(const tFreeRect& f, double pl, double pw) {
    const double k = kerf;
    const double dl = f.length - pl;
    const double dw = f.width - pw;
    bool fullLength;
    switch (splitRule) {
    case SplitRule::CrossCut1:
        fullLength = f.length <= f.width;
        break;
    case SplitRule::CrossCut2:
        fullLength = dl <= dw;
        break;
    case SplitRule::Rip1:
        fullLength = f.length > f.width;
        break;
    case SplitRule::Rip2:
        fullLength = dl > dw;
        break;
    case SplitRule::BestArea1:
        fullLength = pl * dw > dl * pw;
        break;
    case SplitRule::BestArea2:
        fullLength = pl * dw <= dl * pw;
        break;
    default:
        fullLength = true;
        break;
    }
    tFreeRect a, b;
    a.x = f.x;
    a.y = SnapLength(f.y + pw + k);
    a.length = fullLength ? f.length : pl;
    a.width = SnapLength(f.width - pw - k);
    b.x = SnapLength(f.x + pl + k);
    b.y = f.y;
    b.length = SnapLength(f.length - pl - k);
    b.width = fullLength ? pw : f.width;
    for (tFreeRect* r : {&a, &b}) {
        // Leftovers thinner than the fit tolerance are rounding noise, not stock.
        if (!(r->length > kFitTolerance && r->width > kFitTolerance)) continue;
        r->sheet = f.sheet;
        r->id = ++nextRectId;
        r->area = r->length * r->width;
        r->mergeDerived = f.mergeDerived;
        addFree(*r);
    }
}

void tPack::addFree(tFreeRect& r) {
    if (!keepsInScan(r)) {
        deadFree[r.sheet].push_back(r); // the newest rectangle of its sheet: creation order holds
        return;
    }
    if (!merge) {
        free.push_back(r);
        if (m_staircases) enterScan(r);
        return;
    }
    // Sheet, then creation order: the newest rectangle goes after the others of its sheet.
    auto at = std::upper_bound(free.begin(), free.end(), r.sheet,
                               [](int32_t sheet, const tFreeRect& x) { return sheet < x.sheet; });
    free.insert(at, r);
    if (m_staircases) enterScan(r);
}

void tPack::mergeSheet(int32_t sheet) {
    // The sheet's rectangles, live and dead, in creation order: the order merging walks.
    auto first = std::lower_bound(free.begin(), free.end(), sheet,
                                  [](const tFreeRect& x, int32_t s) { return x.sheet < s; });
    auto last =
        std::upper_bound(first, free.end(), sheet, [](int32_t s, const tFreeRect& x) { return s < x.sheet; });
    std::vector<tFreeRect>& dead = deadFree[sheet];
    std::vector<tFreeRect>& rects = m_mergeBuffer;
    rects.clear();
    std::merge(first, last, dead.begin(), dead.end(), std::back_inserter(rects),
               [](const tFreeRect& a, const tFreeRect& b) { return a.id < b.id; });

    const double k = kerf;
    auto R = [](double v) { return RoundHalfAway(v, 3); };
    const int32_t before = mergeCount;
    for (size_t i = 0; i < rects.size(); ++i) {
        size_t j = i + 1;
        while (j < rects.size()) {
            tFreeRect& P = rects[i];
            const tFreeRect& Q = rects[j];
            bool merged = false;
            if (Q.length == P.length && Q.x == P.x) {
                if (R(P.y - k) == R(Q.y + Q.width)) {
                    P.y = SnapLength(P.y - (Q.width + k));
                    merged = true;
                } else if (R(P.y + P.width) == R(Q.y - k)) {
                    merged = true;
                }
                if (merged) P.width = SnapLength(Q.width + k + P.width);
            } else if (Q.width == P.width && Q.y == P.y) {
                if (R(P.x - k) == R(Q.x + Q.length)) {
                    P.x = SnapLength(P.x - (Q.length + k));
                    merged = true;
                } else if (R(P.x + P.length) == R(Q.x - k)) {
                    merged = true;
                }
                if (merged) P.length = SnapLength(P.length + k + Q.length);
            }
            if (!merged) {
                ++j;
                continue;
            }
            P.area = P.length * P.width;
            if (!m_uncuttable.empty()) m_uncuttable.erase(P.id); // its corner may have moved
            P.merged = true;
            P.mergeDerived = true;
            P.candEpoch = -1;
            if (m_staircases) {
                if (static_cast<size_t>(P.id) < m_memo.size()) m_memo[P.id].epoch = -1;
                leaveScan(Q.id, true);
            }
            rects.erase(rects.begin() + j);
            ++mergeCount;
        }
    }
    if (mergeCount == before) return;

    if (m_staircases)
        for (auto r = first; r != last; ++r)
            leaveScan(r->id, false);
    std::vector<tFreeRect>& live = m_liveBuffer;
    live.clear();
    dead.clear();
    for (tFreeRect& r : rects) {
        if (keepsInScan(r)) {
            live.push_back(r);
        } else {
            if (m_staircases) leaveScan(r.id, true);
            dead.push_back(r);
            dead.back().candEpoch = -1;
        }
    }
    const auto at = free.erase(first, last);
    free.insert(at, live.begin(), live.end());
    if (m_staircases)
        for (const tFreeRect& r : live)
            enterScan(r);
}

// Once merged space is in play on a sheet, every placement there is checked against its tree of cuts
// (and added to it when it passes). Before that the sheet is cut exactly as it was split.
bool tPack::placementKeepsSheetCuttable(int32_t sheet, double x, double y, double pl, double pw) {
    std::unique_ptr<GuillotineTree>& tree = m_sheetTrees[sheet];
    if (!tree) {
        tree = std::make_unique<GuillotineTree>(kerf);
        std::vector<LayoutBox> boxes;
        boxes.reserve(m_sheetParts[sheet].size());
        for (const TPart* p : m_sheetParts[sheet])
            boxes.push_back({p->x, p->y, p->length, p->width});
        tree->build(boxes);
    }
    return tree->tryInsert({x, y, pl, pw});
}
