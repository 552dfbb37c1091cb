// Straight transcription of the greedy guillotine rules: full scans, a sort per placement, no caches.
#include "reference_packer.h"

#include "core/units.h"
#include "optimizer/layout_checker.h"
#include "optimizer/packing_tolerance.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

// A free rectangle still to be filled. sheet is the stock index. id is unique across the run and
// keys refusals and the merge order. offcut marks a rectangle that began as an offcut. derived
// marks one produced by a merge, or split from such a one. area is compared with row areas to
// prune the scan.
struct Rect {
    int sheet, id;
    bool offcut, derived;
    double x, y, l, w, area;
};

// One part row. rotate holds the StoredRule number, remaining counts pieces still to place, and
// area is length times width.
struct Row {
    int partId, cabinet, rotate, remaining;
    double l, w, area;
};

} // namespace

RefResult ReferencePack(const PackingJob& job, const PackSettings& s, bool guardCuttable,
                        bool exactAreaMend) {
    const double tol = kFitTolerance, k = job.kerf;
    const double SL = job.stockLength(), SW = job.stockWidth();
    RefResult out;
    std::vector<Rect> free;
    int nextId = 0, nextSheet = 0;
    // Appends one whole stock piece as a free rectangle and returns its sheet index. Sheets are
    // numbered in the order they are added, so offcuts come before the first full sheet. The
    // stored area counts the trim on both sides.
    auto addStock = [&](double l, double w, bool offcut) {
        free.push_back(
            {nextSheet++, ++nextId, offcut, false, 0, 0, l, w, (l + 2 * job.trim) * (w + 2 * job.trim)});
        ++out.stockCount;
        return nextSheet - 1;
    };
    std::vector<Row> rows;
    // Rows with no pieces, or that AcceptPart turns down, never enter the search.
    for (const PartRowInput& r : job.rows)
        if (r.quantity > 0 && tPack::AcceptPart(SL, SW, r.rotate, r.length, r.width))
            rows.push_back({r.partId, r.cabinetNumber, StoredRule(r.rotate), r.quantity, r.length, r.width,
                            r.length * r.width});
    // Each piece of an offcut's quantity becomes its own sheet, reduced by the trim on each side.
    if (job.useOffcuts)
        for (const OffcutInput& o : job.offcuts)
            for (int q = 0; q < o.quantity; ++q)
                addStock(o.length - 2 * job.trim, o.width - 2 * job.trim, true);
    // One full sheet is always kept empty at the end. When a placement lands on it, another is
    // added, so stockCount is one more than the sheets used.
    int reserve = addStock(SL, SW, false);

    std::vector<int> sorted(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        sorted[i] = static_cast<int>(i);
    // Order: cabinet ascending, then length for sortBy 0 or width otherwise, descending, then
    // partId ascending. The stable sort keeps load order for exact ties.
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        const Row &ra = rows[a], &rb = rows[b];
        if (ra.cabinet != rb.cabinet) return ra.cabinet < rb.cabinet;
        const double ka = StoredRule(s.sortBy) == 0 ? ra.l : ra.w,
                     kb = StoredRule(s.sortBy) == 0 ? rb.l : rb.w;
        if (ka != kb) return ka > kb;
        return ra.partId < rb.partId;
    });
    // The rows of one cabinet. count is how many of them still have pieces, and active is whether
    // they have been added to the active list.
    struct Group {
        int key, count;
        bool active;
        std::vector<int> rows;
    };
    std::vector<Group> groups;
    // Since the order is cabinet first, each cabinet forms one consecutive group.
    for (int r : sorted) {
        if (groups.empty() || groups.back().key != rows[r].cabinet)
            groups.push_back({rows[r].cabinet, 0, false, {}});
        groups.back().rows.push_back(r);
        ++groups.back().count;
    }
    // A window of 0, or of at least the number of groups, puts every row in play at once.
    // Otherwise only the first window groups start active; for example, five groups and window 2
    // activate the first two.
    int window = std::max(0, s.window);
    if (static_cast<int>(groups.size()) < window) window = static_cast<int>(groups.size());
    const bool windowed = !(window == 0 || window == static_cast<int>(groups.size()));
    std::vector<int> active;
    // remaining counts active rows that still have pieces, not pieces.
    int remaining = static_cast<int>(rows.size());
    if (!windowed) {
        active = sorted;
    } else {
        remaining = 0;
        for (int g = 0; g < window; ++g) {
            groups[g].active = true;
            active.insert(active.end(), groups[g].rows.begin(), groups[g].rows.end());
            remaining += static_cast<int>(groups[g].rows.size());
        }
    }
    // Whether a row may be placed turned: never under noRotation, rule 0 only without grain, rule
    // 1 never, any other rule always.
    auto mayTurn = [&](const Row& r) {
        if (job.noRotation) return false;
        return r.rotate == 0 ? !job.grain : r.rotate != 1;
    };
    // Placed boxes per sheet, for the through-cut check. sheetTouched marks sheets that have once
    // passed the check; after that, every further placement on them is checked too.
    std::vector<std::vector<LayoutBox>> sheetBoxes(1000);
    std::vector<bool> sheetTouched(1000, false);
    // Combinations of rectangle id, row index and orientation that failed the check. They are
    // skipped until the next placement, which clears the set.
    std::set<std::tuple<int, int, bool>> refused;
    int finished = 0, sequence = 0;

    // One placement per pass. The loop also ends when no rectangle takes any active row.
    while (remaining != 0) {
        double best = 2147483647.0;
        int bestRow = -1, bestRect = -1;
        bool bestTurned = false, bestViaMend = false;
        // Only to save time on long lists: a rectangle smaller in area or in its shorter side than every
        // active row has no candidate, and one of an area no active row has gets none from the mend.
        std::vector<double> areas;
        double side = 1e300;
        for (int r : active) {
            areas.push_back(rows[r].area);
            side = std::min(side, std::min(rows[r].l, rows[r].w));
        }
        std::sort(areas.begin(), areas.end());
        // Rectangles are tried in the order of free, which is sheet then id once merging has
        // sorted it. The first candidate with the lowest score wins, since only a strictly lower
        // score replaces it.
        for (size_t fi = 0; fi < free.size(); ++fi) {
            const Rect& F = free[fi];
            if (areas.empty() || F.area < areas.front() || std::min(F.l, F.w) + tol < side) continue;
            // The bisection treats active as ordered by area and leaves lo at the first index it
            // takes as not smaller than F. Example: areas 100, 50, 200 and F.area 150 give lo 2,
            // so indices 1 and 0 are scanned.
            int lo = 0, hi = static_cast<int>(active.size()) - 1;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                if (rows[active[mid]].area < F.area)
                    lo = mid + 1;
                else
                    hi = mid - 1;
            }
            auto consider = [&](int i, bool viaMend) {
                const Row& R = rows[active[i]];
                auto isRefused = [&](bool t) {
                    return !refused.empty() && refused.count(std::make_tuple(F.id, active[i], t)) != 0;
                };
                const double dl = std::fabs(F.l - R.l), dw = std::fabs(F.w - R.w);
                // Score by fitRule: 0 gives the smaller side difference, 1 the larger, anything
                // else the leftover area. The differences use the row as loaded, even for a turned
                // fit.
                const double score = StoredRule(s.fitRule) == 0   ? std::min(dl, dw)
                                     : StoredRule(s.fitRule) == 1 ? std::max(dl, dw)
                                                                  : F.area - R.area;
                // Rules 3 and above may not lie as loaded unless rotation is off. The turned fit
                // is tried only when the as-loaded one does not fit or is refused.
                const bool asLies = job.noRotation || R.rotate < 3;
                if (asLies && R.l <= F.l + tol && R.w <= F.w + tol && !isRefused(false)) {
                    if (score < best)
                        best = score, bestRow = i, bestRect = static_cast<int>(fi), bestTurned = false,
                        bestViaMend = viaMend;
                } else if (mayTurn(R) && R.w <= F.l + tol && R.l <= F.w + tol && !isRefused(true)) {
                    if (score < best)
                        best = score, bestRow = i, bestRect = static_cast<int>(fi), bestTurned = true,
                        bestViaMend = viaMend;
                }
            };
            // Scanning down from just below lo, only rows no larger than the rectangle are
            // considered.
            for (int i = lo - 1; i >= 0; --i)
                if (rows[active[i]].area <= F.area) consider(i, false);
            // The mend: rows exactly as large as the rectangle from the start on, after the others.
            if (exactAreaMend && std::binary_search(areas.begin(), areas.end(), F.area))
                for (int i = lo; i < static_cast<int>(active.size()); ++i)
                    if (rows[active[i]].area == F.area) consider(i, true);
            // Once a candidate exists, an offcut larger in area than a full sheet ends the scan of
            // further rectangles.
            if (bestRow >= 0 && F.offcut && F.area > SL * SW) break;
        }
        // No candidate anywhere: the remaining pieces stay unplaced.
        if (bestRow < 0) break;
        out.mendUsed = out.mendUsed || bestViaMend;
        // Copied, because free is appended to and erased from below.
        const Rect F = free[bestRect];
        const int r = active[bestRow];
        const double pl = bestTurned ? rows[r].w : rows[r].l, pw = bestTurned ? rows[r].l : rows[r].w;
        // The check runs on rectangles from a merge, or on sheets already checked. A refusal
        // records the combination and starts the pass again without placing anything.
        if (guardCuttable && (F.derived || sheetTouched[F.sheet])) {
            std::vector<LayoutBox> boxes = sheetBoxes[F.sheet];
            boxes.push_back({F.x, F.y, pl, pw});
            if (!IsGuillotineSeparable(boxes, k)) {
                refused.emplace(F.id, r, bestTurned);
                continue;
            }
            sheetTouched[F.sheet] = true;
        }
        refused.clear();
        // A row leaves active only with its last piece; then its group's count falls.
        if (rows[r].remaining > 1) {
            --rows[r].remaining;
        } else {
            --remaining;
            active.erase(active.begin() + bestRow);
            if (windowed) {
                auto g = std::find_if(groups.begin(), groups.end(),
                                      [&](const Group& x) { return x.key == rows[r].cabinet; });
                // Finished groups are counted. Only when the first group finishes do that many
                // inactive groups open and that many finished groups drop. Example: window 2,
                // groups G0 to G3; G1 finishes first and nothing opens; when G0 finishes, finished
                // is 2, so G2 and G3 open and G0 and G1 are erased.
                if (g != groups.end() && --g->count == 0) {
                    ++finished;
                    if (g == groups.begin()) {
                        int n = finished;
                        for (Group& x : groups)
                            if (n > 0 && !x.active) {
                                x.active = true;
                                active.insert(active.end(), x.rows.begin(), x.rows.end());
                                remaining += static_cast<int>(x.rows.size());
                                --n;
                            }
                        n = finished;
                        for (auto it = groups.begin(); it != groups.end() && n > 0;)
                            if (it->count == 0)
                                it = groups.erase(it), --n;
                            else
                                ++it;
                        finished = 0;
                    }
                }
            }
        }
        // Sequence numbers start at 1 in placement order.
        out.placements.push_back({rows[r].partId, F.sheet, ++sequence, F.x, F.y, pl, pw, bestTurned});
        sheetBoxes[F.sheet].push_back({F.x, F.y, pl, pw});
        bool full;
        const double dl = F.l - pl, dw = F.w - pw;
        // When full is set, A (the strip beyond the piece in y) spans the whole rectangle length,
        // and B is only as high as the piece. Otherwise B spans the whole width and A is only as
        // long as the piece. Example: F 1000 x 500, piece 400 x 200, kerf 3. Full gives A 1000 x
        // 297 and B 597 x 200; not full gives A 400 x 297 and B 597 x 500. Rule 1 here compares
        // 600 with 300 and picks not full.
        switch (StoredRule(s.splitRule)) {
        case 0:
            full = F.l <= F.w;
            break;
        case 1:
            full = dl <= dw;
            break;
        case 2:
            full = F.l > F.w;
            break;
        case 3:
            full = dl > dw;
            break;
        case 4:
            full = pl * dw > dl * pw;
            break;
        case 5:
            full = pl * dw <= dl * pw;
            break;
        default:
            full = true;
        }
        // Both parts keep the sheet and the derived flag and start with id and area 0. These are
        // set only if the part is kept.
        Rect A{F.sheet,
               0,
               false,
               F.derived,
               F.x,
               SnapLength(F.y + pw + k),
               full ? F.l : pl,
               SnapLength(F.w - pw - k),
               0};
        Rect B{F.sheet,         0, false, F.derived, SnapLength(F.x + pl + k), F.y, SnapLength(F.l - pl - k),
               full ? pw : F.w, 0};
        // A part no longer or wider than the tolerance is dropped, including one the kerf makes
        // negative.
        for (Rect* n : {&A, &B})
            if (n->l > tol && n->w > tol) {
                n->id = ++nextId;
                n->area = n->l * n->w;
                free.push_back(*n);
            }
        // bestRect still indexes F, since the new parts were appended after it.
        free.erase(free.begin() + bestRect);
        if (F.sheet == reserve) reserve = addStock(SL, SW, false);
        if (s.merge) {
            // Sorting groups each sheet's rectangles in id order, which also fixes the scan order
            // of later passes.
            std::sort(free.begin(), free.end(), [](const Rect& a, const Rect& b) {
                return a.sheet != b.sheet ? a.sheet < b.sheet : a.id < b.id;
            });
            // Edges are compared rounded to three decimals, but the matching lengths, widths and
            // positions along the shared edge must be exactly equal.
            auto R = [](double v) { return RoundHalfAway(v, 3); };
            for (size_t i = 0; i < free.size(); ++i) {
                if (free[i].sheet != F.sheet) continue;
                size_t j = i + 1;
                while (j < free.size() && free[j].sheet == F.sheet) {
                    Rect &P = free[i], &Q = free[j];
                    bool m = false;
                    // If Q lies directly below P, a kerf apart, P moves down to Q and grows by Q
                    // plus the kerf; if Q lies directly above, only P's size grows. Example: Q at
                    // y 0 and 200 wide, kerf 3, P at y 203 and 100 wide: P becomes y 0 and 303
                    // wide.
                    if (Q.l == P.l && Q.x == P.x) {
                        if (R(P.y - k) == R(Q.y + Q.w))
                            P.y = SnapLength(P.y - (Q.w + k)), m = true;
                        else if (R(P.y + P.w) == R(Q.y - k))
                            m = true;
                        if (m) P.w = SnapLength(Q.w + k + P.w);
                    } else if (Q.w == P.w && Q.y == P.y) {
                        if (R(P.x - k) == R(Q.x + Q.l))
                            P.x = SnapLength(P.x - (Q.l + k)), m = true;
                        else if (R(P.x + P.l) == R(Q.x - k))
                            m = true;
                        if (m) P.l = SnapLength(P.l + k + Q.l);
                    }
                    // With no merge, the next Q is tried. After a merge j stays put, so the grown
                    // P meets the rectangle that slid into Q's place.
                    if (!m) {
                        ++j;
                        continue;
                    }
                    P.area = P.l * P.w;
                    // A merged rectangle is marked so that placements into it go through the
                    // through-cut check.
                    P.derived = true;
                    free.erase(free.begin() + j);
                    ++out.mergeCount;
                }
            }
        }
    }
    return out;
}
