// Cut sequence: the pieces of a sheet split into strips across one axis, each strip into strips across the
// other, and so on, from the geometry alone; the cuts come out in saw order.
#include "optimizer/cut_sequence.h"

#include "optimizer/packing_model.h"
#include "optimizer/packing_tolerance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEps = kFitTolerance;

// A rectangle of the sheet while it is being cut: lo and hi per axis (0 = x, 1 = y).
struct Rect {
    double lo[2];
    double hi[2];
};

double low(const LayoutBox& b, int axis) {
    return axis == 0 ? b.x : b.y;
}
double high(const LayoutBox& b, int axis) {
    return axis == 0 ? b.x + b.length : b.y + b.width;
}

// A rectangle still to be cut and its pieces: a range of the decomposer's order.
struct Task {
    Rect rect;
    size_t begin, end;
};

// How one rectangle is cut across one axis: the cut positions in order and the strips they leave, each
// with its pieces.
struct Stage {
    int axis = 0;
    int strips = 0;
    std::vector<double> cuts;
    std::vector<Task> children;
};

QString text(double v) {
    return QString::number(v, 'g', 12);
}

class Decomposer {
public:
    Decomposer(const std::vector<LayoutBox>& boxes, double kerf) : m_boxes(boxes), m_kerf(kerf) {
        m_order.resize(boxes.size());
        for (size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = static_cast<int>(i);
    }

    bool run(const Rect& root, std::vector<SawCut>& cuts, QString* error) {
        std::vector<Task> todo{{root, 0, m_order.size()}};
        Stage stages[2];
        while (!todo.empty()) {
            const Task task = todo.back();
            todo.pop_back();
            for (int axis : {0, 1}) {
                sortRange(task, axis);
                plan(task, axis, stages[axis]);
            }
            // The axis that gives more strips is cut first; x on a tie. A rectangle without any cut is
            // one piece.
            int chosen = -1;
            for (int axis : {0, 1})
                if (!stages[axis].cuts.empty() && (chosen < 0 || stages[axis].strips > stages[chosen].strips))
                    chosen = axis;
            if (chosen < 0) {
                if (task.end - task.begin == 1) continue;
                if (error)
                    *error =
                        QStringLiteral("%1 pieces in %2 x %3 mm at %4, %5 cannot be freed by through cuts")
                            .arg(task.end - task.begin)
                            .arg(text(task.rect.hi[0] - task.rect.lo[0]),
                                 text(task.rect.hi[1] - task.rect.lo[1]), text(task.rect.lo[0]),
                                 text(task.rect.lo[1]));
                return false;
            }
            // The children's ranges follow the order of the chosen axis.
            if (chosen == 0) sortRange(task, 0);
            const Stage& stage = stages[chosen];
            const int other = 1 - chosen;
            for (double at : stage.cuts) {
                SawCut cut;
                cut.n = static_cast<int>(cuts.size()) + 1;
                cut.axis = chosen == 0 ? CutAxis::X : CutAxis::Y;
                cut.at = SnapLength(at);
                cut.from = SnapLength(task.rect.lo[other]);
                cut.to = SnapLength(task.rect.hi[other]);
                cuts.push_back(cut);
            }
            for (auto it = stage.children.rbegin(); it != stage.children.rend(); ++it)
                todo.push_back(*it);
        }
        return true;
    }

private:
    void sortRange(const Task& task, int axis) {
        std::sort(m_order.begin() + task.begin, m_order.begin() + task.end,
                  [&](int a, int b) { return low(m_boxes[a], axis) < low(m_boxes[b], axis); });
    }

    // The cuts across the axis, with the range sorted along it. Pieces closer together than the kerf
    // (overlapping in the axis) stay in one strip. Each strip is freed at its pieces' extent on both sides:
    // a waste strip before it is cut off at its near edge minus the kerf, and one cut at its far edge frees
    // it from the rest.
    void plan(const Task& task, int axis, Stage& stage) const {
        stage.axis = axis;
        stage.strips = 0;
        stage.cuts.clear();
        stage.children.clear();
        const double end = task.rect.hi[axis];
        double cur = task.rect.lo[axis]; // where the rest of the rectangle starts
        size_t i = task.begin;
        while (i < task.end) {
            const double s = low(m_boxes[m_order[i]], axis);
            double e = high(m_boxes[m_order[i]], axis);
            size_t j = i + 1;
            while (j < task.end && low(m_boxes[m_order[j]], axis) < e + m_kerf - kEps) {
                e = std::max(e, high(m_boxes[m_order[j]], axis));
                ++j;
            }
            ++stage.strips;
            double start = cur, stop = end;
            if (s - cur > kEps) {
                stage.cuts.push_back(s - m_kerf);
                start = s;
            }
            // Whatever follows, the next strips or the offcut after the last one, is cut away.
            if (end - e > kEps) {
                stage.cuts.push_back(e);
                stop = e;
                cur = e + m_kerf;
            }
            Task child{task.rect, i, j};
            child.rect.lo[axis] = start;
            child.rect.hi[axis] = stop;
            stage.children.push_back(child);
            i = j;
        }
    }

    const std::vector<LayoutBox>& m_boxes;
    double m_kerf;
    std::vector<int> m_order;
};

} // namespace

bool SheetCutSequence(const SawSheet& sheet, const std::vector<LayoutBox>& pieces, std::vector<SawCut>& cuts,
                      QString* error) {
    cuts.clear();
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const double L = sheet.length, W = sheet.width, t = sheet.trim, k = sheet.kerf;
    if (!std::isfinite(L) || !std::isfinite(W) || !std::isfinite(t) || !std::isfinite(k) || k < 0 || t < 0 ||
        !(L - 2 * t > 0) || !(W - 2 * t > 0))
        return fail(QStringLiteral("a sheet of %1 x %2 mm with trim %3 and kerf %4 cannot be cut")
                        .arg(text(L), text(W), text(t), text(k)));
    for (const LayoutBox& b : pieces) {
        auto piece = [&b](const char* why) {
            return QStringLiteral("the piece of %1 x %2 mm at %3, %4 %5")
                .arg(text(b.length), text(b.width), text(b.x), text(b.y), QLatin1String(why));
        };
        const bool sized = std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.length) &&
                           std::isfinite(b.width) && b.length > kEps && b.width > kEps;
        if (!sized) return fail(piece("has no size"));
        if (b.x < t - kEps || b.y < t - kEps || b.x + b.length > L - t + kEps || b.y + b.width > W - t + kEps)
            return fail(piece("lies outside the trimmed sheet"));
    }
    if (pieces.empty()) return true;

    Rect root{{0, 0}, {L, W}};
    if (t > kEps) {
        const SawCut trims[] = {{1, CutAxis::X, t - k, 0, W},
                                {2, CutAxis::X, L - t, 0, W},
                                {3, CutAxis::Y, t - k, t, L - t},
                                {4, CutAxis::Y, W - t, t, L - t}};
        for (SawCut c : trims) {
            c.at = SnapLength(c.at), c.from = SnapLength(c.from), c.to = SnapLength(c.to);
            cuts.push_back(c);
        }
        root = {{t, t}, {L - t, W - t}};
    }
    Decomposer decomposer(pieces, k);
    if (!decomposer.run(root, cuts, error)) {
        cuts.clear();
        return false;
    }
    return true;
}

bool RunCutSequences(const tPack& run, std::vector<SheetCuts>& sheets, QString* error) {
    sheets.clear();
    if (run.stock.empty()) return true;
    const double trim = run.trim;
    int32_t last = 0;
    for (const tFreeRect& s : run.stock)
        last = std::max(last, s.sheet);
    std::vector<std::vector<LayoutBox>> boxes(static_cast<size_t>(last) + 1);
    for (const TPart* p : run.parts)
        if (p->placed() && p->sheet <= last)
            boxes[p->sheet].push_back({p->x + trim, p->y + trim, p->length, p->width});
    for (size_t i = 0; i + 1 < run.stock.size(); ++i) {
        const tFreeRect& s = run.stock[i];
        SheetCuts sheet;
        sheet.sheet = s.sheet;
        sheet.offCut = s.isOffCut;
        sheet.saw = {s.length + 2 * trim, s.width + 2 * trim, trim, run.kerf};
        QString why;
        if (!SheetCutSequence(sheet.saw, boxes[s.sheet], sheet.cuts, &why)) {
            if (error) *error = QStringLiteral("sheet %1: %2").arg(s.sheet + 1).arg(why);
            sheets.clear();
            return false;
        }
        sheets.push_back(std::move(sheet));
    }
    return true;
}
