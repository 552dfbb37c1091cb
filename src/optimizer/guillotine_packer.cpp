// The guillotine packer: greedy placement into free rectangles, splitting and merging of the rest.
#include "optimizer/guillotine_tree.h"
#include "optimizer/layout_checker.h"
#include "optimizer/packing_model.h"
#include "optimizer/packing_tolerance.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <exception>

struct tPack::Candidate {
    int32_t row = -1;  // index into active
    int32_t rect = -1; // index into free
    bool turned = false;
    double score = 2147483647.0;
};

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
    for (TPart* p : sorted) {
        if (nodes.empty() || nodes.back().key != p->cabinetNumber)
            nodes.push_back(tNode{p->cabinetNumber, 0, false, {}});
        nodes.back().parts.push_back(p);
        ++nodes.back().count;
    }

    const int groups = static_cast<int>(nodes.size());
    if (groups < window) window = groups;
    m_windowed = !(window == 0 || window == groups);
    active.clear();
    if (!m_windowed) {
        active = sorted;
    } else {
        m_remaining = 0;
        for (int g = 0; g < window; ++g) {
            tNode& n = nodes[g];
            n.active = true;
            active.insert(active.end(), n.parts.begin(), n.parts.end());
            m_remaining += static_cast<int32_t>(n.parts.size());
        }
    }
    m_unfinished = sorted;
    rebuildActiveCache();
    rebuildAreaIndex();
    ++m_epoch;
    rebuildUniverse();

    while (m_remaining != 0) {
        Candidate c;
        if (!findCandidate(c)) break;
        tFreeRect& f = free[c.rect];
        const TPart* row = active[c.row];
        const double pl = c.turned ? row->width : row->length;
        const double pw = c.turned ? row->length : row->width;
        if ((f.mergeDerived || m_sheetTrees[f.sheet]) &&
            !placementKeepsSheetCuttable(f.sheet, f.x, f.y, pl, pw)) {
            // Merged space would let this piece straddle a former cut line so that no sequence of
            // through cuts frees it; take the next candidate instead.
            m_uncuttable[f.id].push_back({pl, pw});
            f.candEpoch = -1;
            ++refusedPlacements;
            continue;
        }
        placeCandidate(c);
    }
}

void tPack::rebuildActiveCache() {
    const size_t n = active.size();
    m_aArea.resize(n);
    m_aLen.resize(n);
    m_aWid.resize(n);
    m_aAsLies.resize(n);
    m_aTurn.resize(n);
    m_minArea = n ? 1e300 : 0;
    m_minSide = n ? 1e300 : 0;
    for (size_t i = 0; i < n; ++i) {
        const TPart* r = active[i];
        m_aArea[i] = r->area;
        m_aLen[i] = r->length;
        m_aWid[i] = r->width;
        // Without any rotation every part is offered as it lies, even one that must turn.
        m_aAsLies[i] = noRotation || r->Rotate != RotateRule::Must;
        m_aTurn[i] = MayTurn(*r);
        m_minArea = std::min(m_minArea, r->area);
        m_minSide = std::min(m_minSide, std::min(r->length, r->width));
    }
}

void tPack::rebuildAreaIndex() {
    m_aAreaIndex = m_aArea;
    std::sort(m_aAreaIndex.begin(), m_aAreaIndex.end());
}

namespace {
int32_t bisect(const std::vector<double>& areas, double area) {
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
void tPack::rowRemoved(int32_t index) {
    for (tFreeRect& f : free) {
        if (f.candEpoch != m_epoch) continue;
        const int32_t start = bisect(m_aArea, f.area);
        const int32_t expected = index < f.candStart ? f.candStart - 1 : f.candStart;
        if (start != expected || f.candRow == index) {
            f.candEpoch = -1;
            continue;
        }
        f.candStart = start;
        if (f.candRow > index) --f.candRow;
    }
}

void tPack::rebuildUniverse() {
    const size_t n = m_unfinished.size();
    m_uArea.resize(n);
    m_uLen.resize(n);
    m_uWid.resize(n);
    m_uAsLies.resize(n);
    m_uTurn.resize(n);
    m_uMinArea = 1e300;
    m_uMinSide = 1e300;
    for (size_t i = 0; i < n; ++i) {
        const TPart* r = m_unfinished[i];
        m_uArea[i] = r->area;
        m_uLen[i] = r->length;
        m_uWid[i] = r->width;
        m_uAsLies[i] = noRotation || r->Rotate != RotateRule::Must;
        m_uTurn[i] = MayTurn(*r);
        m_uMinArea = std::min(m_uMinArea, r->area);
        m_uMinSide = std::min(m_uMinSide, std::min(r->length, r->width));
    }
}

const TPart* tPack::fitsAnyUnfinished(const tFreeRect& f) const {
    const double tol = kFitTolerance;
    if (f.area < m_uMinArea || std::min(f.length, f.width) + tol < m_uMinSide) return nullptr;
    for (size_t i = 0; i < m_uArea.size(); ++i) {
        if (m_uArea[i] > f.area) continue;
        if (m_uAsLies[i] && m_uLen[i] <= f.length + tol && m_uWid[i] <= f.width + tol) return m_unfinished[i];
        if (m_uTurn[i] && m_uWid[i] <= f.length + tol && m_uLen[i] <= f.width + tol) return m_unfinished[i];
    }
    return nullptr;
}

// Whole stock pieces always stay; any other rectangle while some unfinished row fits it. The row found
// is kept, so the question is asked again only when that row is finished.
bool tPack::keepsInScan(tFreeRect& f) const {
    if (f.isStock) return true;
    if (!f.fitWitness) f.fitWitness = fitsAnyUnfinished(f);
    return f.fitWitness != nullptr;
}

// Moves rectangles that no unfinished row fits out of the scan. The set of unfinished rows only
// shrinks, so such a rectangle can come back only by merging.
void tPack::buryDeadRects(const TPart* finished) {
    size_t out = 0;
    for (size_t i = 0; i < free.size(); ++i) {
        if (free[i].fitWitness == finished) free[i].fitWitness = nullptr;
        if (keepsInScan(free[i])) {
            if (out != i) free[out] = free[i];
            ++out;
            continue;
        }
        free[i].candEpoch = -1; // no cache is kept up to date outside the scan
        std::vector<tFreeRect>& dead = deadFree[free[i].sheet];
        auto at = std::upper_bound(dead.begin(), dead.end(), free[i].id,
                                   [](int32_t id, const tFreeRect& r) { return id < r.id; });
        dead.insert(at, free[i]);
    }
    free.resize(out);
}

// The best candidate of one rectangle among the active rows, as the full scan would find it there.
void tPack::localBest(tFreeRect& f) {
    const double tol = kFitTolerance;
    f.candEpoch = m_epoch;
    f.candRow = -1;
    f.candScore = 2147483647.0;
    f.candTurned = false;
    f.candStart = 0;
    if (f.area < m_minArea || std::min(f.length, f.width) + tol < m_minSide) return;
    const std::vector<std::pair<double, double>>* uncuttable = nullptr;
    if (!m_uncuttable.empty()) {
        auto it = m_uncuttable.find(f.id);
        if (it != m_uncuttable.end()) uncuttable = &it->second;
    }
    auto refused = [uncuttable](double pl, double pw) {
        for (const auto& [l, w] : *uncuttable)
            if (pl >= l && pw >= w) return true;
        return false;
    };
    auto score = [this, &f](int32_t i) {
        const double dl = std::fabs(f.length - m_aLen[i]);
        const double dw = std::fabs(f.width - m_aWid[i]);
        switch (fitRule) {
        case FitRule::CrossCut:
            return std::min(dl, dw);
        case FitRule::Rip:
            return std::max(dl, dw);
        case FitRule::BestArea:
            break;
        }
        return f.area - m_aArea[i];
    };
    auto consider = [&](int32_t i) {
        const bool liesFits = m_aAsLies[i] && m_aLen[i] <= f.length + tol && m_aWid[i] <= f.width + tol &&
                              (!uncuttable || !refused(m_aLen[i], m_aWid[i]));
        if (liesFits) {
            const double s = score(i);
            if (s < f.candScore) f.candScore = s, f.candRow = i, f.candTurned = false;
        } else if (m_aTurn[i] && m_aWid[i] <= f.length + tol && m_aLen[i] <= f.width + tol &&
                   (!uncuttable || !refused(m_aWid[i], m_aLen[i]))) {
            const double s = score(i);
            if (s < f.candScore) f.candScore = s, f.candRow = i, f.candTurned = true;
        }
    };
    // Start position by bisection, as if active were in ascending area order.
    const int32_t lo = bisect(m_aArea, f.area);
    f.candStart = lo;
    for (int32_t i = lo - 1; i >= 0; --i)
        if (m_aArea[i] <= f.area) consider(i);
    // The scan above never reaches a row from the start on, so a part exactly as large as the rectangle
    // could be passed over for good (a part the size of a whole sheet was never placed). Rows of exactly
    // the rectangle's area are candidates too, after the others, in list order.
    if (std::binary_search(m_aAreaIndex.begin(), m_aAreaIndex.end(), f.area)) {
        const int32_t rows = static_cast<int32_t>(m_aArea.size());
        for (int32_t i = lo; i < rows; ++i)
            if (m_aArea[i] == f.area) consider(i);
    }
}

bool tPack::findCandidate(Candidate& best) {
    // The scan over rectangles in order with a strictly better score is the same as taking, in order,
    // the first rectangle whose own best is the lowest; each rectangle's own best is cached.
    const double fullArea = stockLength * stockWidth;
    bool found = false;
    const int32_t rects = static_cast<int32_t>(free.size());
    for (int32_t fi = 0; fi < rects; ++fi) {
        tFreeRect& f = free[fi];
        if (f.candEpoch != m_epoch) localBest(f);
        if (f.candRow >= 0 && f.candScore < best.score) {
            best = {f.candRow, fi, f.candTurned, f.candScore};
            found = true;
        }
        if (found && f.isOffCut && f.area > fullArea) break;
        // Scores are never negative and a later candidate must be strictly better: nothing can win now.
        if (found && best.score <= 0) break;
    }
    return found;
}

void tPack::placeCandidate(const Candidate& c) {
    const tFreeRect f = free[c.rect];
    TPart* row = active[c.row];
    TPart* inst = row;
    bool rowFinished = false;
    if (row->remaining > 1) {
        --row->remaining;
        inst = &partStore.emplace_back(*row);
        parts.push_back(inst);
    } else {
        --m_remaining;
        active.erase(active.begin() + c.row);
        const bool activated = finishRow(row);
        rebuildActiveCache();
        if (activated) {
            rebuildAreaIndex();
            ++m_epoch; // new rows: every cached candidate must be looked at again
        } else {
            m_aAreaIndex.erase(std::lower_bound(m_aAreaIndex.begin(), m_aAreaIndex.end(), row->area));
            rowRemoved(c.row);
        }
        m_unfinished.erase(std::find(m_unfinished.begin(), m_unfinished.end(), row));
        rebuildUniverse();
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
    split(f, inst->length, inst->width);
    if (f.sheet == m_reserve) m_reserve = AddStock(stockLength, stockWidth, false);
    if (merge) mergeSheet(f.sheet);
    if (rowFinished) buryDeadRects(row);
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
        deadFree[r.sheet].push_back(r);
        deadFree[r.sheet].back().candEpoch = -1; // the newest rectangle of its sheet: creation order holds
        return;
    }
    if (!merge) {
        free.push_back(r);
        return;
    }
    // Sheet, then creation order: the newest rectangle goes after the others of its sheet.
    auto at = std::upper_bound(free.begin(), free.end(), r.sheet,
                               [](int32_t sheet, const tFreeRect& x) { return sheet < x.sheet; });
    free.insert(at, r);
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
            rects.erase(rects.begin() + j);
            ++mergeCount;
        }
    }
    if (mergeCount == before) return;

    std::vector<tFreeRect>& live = m_liveBuffer;
    live.clear();
    dead.clear();
    for (tFreeRect& r : rects) {
        if (keepsInScan(r)) {
            live.push_back(r);
        } else {
            dead.push_back(r);
            dead.back().candEpoch = -1;
        }
    }
    const auto at = free.erase(first, last);
    free.insert(at, live.begin(), live.end());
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
