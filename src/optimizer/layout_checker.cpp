// Layout checker: verifies packing results from the outside, without trusting the packer's bookkeeping.
#include "optimizer/layout_checker.h"

#include "optimizer/packing_job.h"
#include "optimizer/packing_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

constexpr double kEps = 1e-6;

// Finds a through cut of the given axis in [begin, end) and partitions the boxes at it. Returns the
// split point or 0 when there is none.
size_t findCut(std::vector<LayoutBox>& boxes, size_t begin, size_t end, double kerf, bool alongX) {
    auto lo = [alongX](const LayoutBox& b) { return alongX ? b.x : b.y; };
    auto hi = [alongX](const LayoutBox& b) { return alongX ? b.x + b.length : b.y + b.width; };
    std::sort(boxes.begin() + begin, boxes.begin() + end,
              [&](const LayoutBox& a, const LayoutBox& b) { return lo(a) < lo(b); });
    double reach = hi(boxes[begin]);
    for (size_t i = begin + 1; i < end; ++i) {
        if (reach + kerf <= lo(boxes[i]) + kEps) return i;
        reach = std::max(reach, hi(boxes[i]));
    }
    return 0;
}

std::string describe(const TPart& p) {
    std::ostringstream s;
    s << "part " << p.partId << " (seq " << p.sequence << ", sheet " << p.sheet << ", at " << p.x << ","
      << p.y << ", " << p.length << "x" << p.width << ")";
    return s.str();
}

} // namespace

bool IsGuillotineSeparable(std::vector<LayoutBox>& boxes, double kerf) {
    // Any cut that exists may be taken: a subset of a separable set is separable. Work on an explicit
    // stack so that a deep staircase cannot exhaust the call stack.
    std::vector<std::pair<size_t, size_t>> todo{{0, boxes.size()}};
    while (!todo.empty()) {
        auto [b, e] = todo.back();
        todo.pop_back();
        if (e - b < 2) continue;
        size_t cut = findCut(boxes, b, e, kerf, true);
        if (!cut) cut = findCut(boxes, b, e, kerf, false);
        if (!cut) return false;
        todo.push_back({b, cut});
        todo.push_back({cut, e});
    }
    return true;
}

std::vector<std::string> CheckLayout(const tPack& run, const PackingJob& job) {
    std::vector<std::string> faults;
    auto fault = [&faults](const std::string& text) {
        if (faults.size() < 50) faults.push_back(text);
    };
    const double SL = job.sheetLength - 2 * job.trim;
    const double SW = job.sheetWidth - 2 * job.trim;

    // Stock pieces by number; the last one is the untouched reserve.
    std::map<int, const tFreeRect*> pieces;
    for (const tFreeRect& s : run.stock)
        pieces[s.sheet] = &s;
    const int reserve = run.stock.empty() ? -1 : run.stock.back().sheet;

    std::map<int, std::vector<const TPart*>> bySheet;
    std::map<int, int> sequences;
    for (const TPart* p : run.parts) {
        if (p->sheet < 0) {
            if (p->sequence != -1) fault(describe(*p) + ": unplaced but has a sequence");
            continue;
        }
        bySheet[p->sheet].push_back(p);
        if (sequences[p->sequence]++ > 0) fault(describe(*p) + ": sequence used twice");
        auto it = pieces.find(p->sheet);
        if (it == pieces.end()) {
            fault(describe(*p) + ": on a stock piece that does not exist");
            continue;
        }
        if (p->sheet == reserve) fault(describe(*p) + ": placed on the reserve sheet");
        const tFreeRect& s = *it->second;
        if (p->x < -kEps || p->y < -kEps || p->x + p->length > s.length + kEps ||
            p->y + p->width > s.width + kEps)
            fault(describe(*p) + ": outside its trimmed stock piece");
    }

    // Every accepted row: instances placed or unplaced add up to the quantity; rotation kept.
    std::map<int, const PartRowInput*> rows;
    for (const PartRowInput& r : job.rows)
        rows[r.partId] = &r;
    std::map<int, int> instances;
    for (const TPart* p : run.parts) {
        ++instances[p->partId];
        auto it = rows.find(p->partId);
        if (it == rows.end()) {
            fault(describe(*p) + ": belongs to no input row");
            continue;
        }
        const PartRowInput& r = *it->second;
        const double l = p->rotated ? r.width : r.length;
        const double w = p->rotated ? r.length : r.width;
        if (std::fabs(l - p->length) > kEps || std::fabs(w - p->width) > kEps)
            fault(describe(*p) + ": size differs from its row");
        if (!p->placed()) continue;
        const bool mayTurn =
            !job.noRotation && (r.rotate == RotateRule::Allowed || r.rotate == RotateRule::Must ||
                                (r.rotate == RotateRule::IfNoGrain && !job.grain));
        if (p->rotated && !mayTurn) fault(describe(*p) + ": turned against its rotation rule");
        if (!job.noRotation && r.rotate == RotateRule::Must && !p->rotated)
            fault(describe(*p) + ": must be turned but lies as loaded");
    }
    for (const PartRowInput& r : job.rows) {
        const bool accepted = r.quantity > 0 && tPack::AcceptPart(SL, SW, r.rotate, r.length, r.width);
        const int expected = accepted ? r.quantity : 0;
        if (instances[r.partId] > expected)
            fault("row " + std::to_string(r.partId) + ": " + std::to_string(instances[r.partId]) +
                  " instances for quantity " + std::to_string(expected));
        if (accepted && instances[r.partId] == 0) fault("row " + std::to_string(r.partId) + ": lost");
    }
    // A row whose instances are not all placed keeps the rest unplaced: the instance records must still
    // account for the full quantity once placed copies and the unplaced row itself are counted with
    // its remaining count.
    for (const PartRowInput& r : job.rows) {
        int placed = 0;
        const TPart* unplaced = nullptr;
        for (const TPart* p : run.parts) {
            if (p->partId != r.partId) continue;
            if (p->placed())
                ++placed;
            else
                unplaced = p;
        }
        const int left = unplaced ? unplaced->remaining : 0;
        if (instances[r.partId] > 0 && placed + left != r.quantity)
            fault("row " + std::to_string(r.partId) + ": " + std::to_string(placed) + " placed + " +
                  std::to_string(left) + " unplaced != quantity " + std::to_string(r.quantity));
    }

    // Kerf between pieces and guillotine structure, sheet by sheet.
    for (auto& [sheet, ps] : bySheet) {
        std::vector<const TPart*> byX = ps;
        std::sort(byX.begin(), byX.end(), [](const TPart* a, const TPart* b) { return a->x < b->x; });
        for (size_t i = 0; i < byX.size(); ++i) {
            const TPart& a = *byX[i];
            for (size_t j = i + 1; j < byX.size(); ++j) {
                const TPart& b = *byX[j];
                if (b.x >= a.x + a.length + job.kerf - kEps) break;
                const bool apart =
                    a.x + a.length + job.kerf <= b.x + kEps || b.x + b.length + job.kerf <= a.x + kEps ||
                    a.y + a.width + job.kerf <= b.y + kEps || b.y + b.width + job.kerf <= a.y + kEps;
                if (!apart) fault(describe(a) + " and " + describe(b) + ": overlap or closer than the kerf");
            }
        }
        std::vector<LayoutBox> boxes;
        for (const TPart* p : ps)
            boxes.push_back({p->x, p->y, p->length, p->width});
        if (!IsGuillotineSeparable(boxes, job.kerf))
            fault("sheet " + std::to_string(sheet) + ": no sequence of through cuts frees every piece");
    }
    return faults;
}
