// The case routines of PartMachining: connectors (Rafix fittings with their dowels, MiniFix cams) in the
// faces of horizontal parts, pilot holes and joint-variant construction holes of tops and bottoms, leg
// levelers, and the blind dados of sides, tops and bottoms. Placement choices: machining_layout.h.
#include "dxf/machining_layout.h"
#include "dxf/part_machining.h"

#include <algorithm>
#include <cmath>

namespace mv = machining_values;

namespace {

// Layer slots: pocket() and line() write onto m_context.layers[slot] and record the slot in
// m_cuts, so each kind of cut lands on its own layer; the other slots are handed to hole().
constexpr int kBlindDadoSlot = 1;
constexpr int kBackDadoSlot = 3;
constexpr int kPocketScrewSlot = 7;
constexpr int kScoreSlot = 25;
constexpr int kHangersSlot = 27;
constexpr int kBackPilotSlot = 35;
constexpr int kConstructionSlot = 8;
constexpr int kDowelSlot = 9;
constexpr int kRafixDowelSlot = 18;
constexpr int kMiniFixSlot = 20;
constexpr int kRafixSlot = 21;
constexpr int kLegsSlot = 26;
constexpr int kSidePilotSlot = 34;
constexpr int kRafixBoltSlot = 37;
constexpr int kRafixTenonSlot = 38;
constexpr int kSeparateCombinedSlot = 33;

// Tolerance for the bounds checks, which accept a cut overshooting the part by up to 1e-9. Spread
// and Row subtract it before ceil, so a run that is an exact multiple of the spacing (600 at 200:
// 3 gaps) gets no extra gap from rounding.
constexpr double kEpsilon = 1e-9;

// Types 0 through 2 count as tops and bottoms here; pilotOnly() depends on this range.
bool TopOrBottom(int type) {
    return type >= 0 && type <= 2;
}

// Positions from a to b no more than maxSpacing apart: both ends and evenly between.
std::vector<double> Spread(double a, double b, double maxSpacing) {
    // b below a gives no positions and a zero-length run gives one. Example: a = 50, b = 550,
    // maxSpacing 200: 500 / 200 = 2.5, ceil gives 3 gaps, so 50, 216.67, 383.33 and 550. A spacing
    // of 0 or less gives one gap, so only the two ends.
    if (b < a) return {};
    if (b - a < kEpsilon) return {a};
    const int gaps = maxSpacing > 0 ? std::max(1, int(std::ceil((b - a) / maxSpacing - kEpsilon))) : 1;
    std::vector<double> out;
    for (int i = 0; i <= gaps; ++i)
        out.push_back(a + (b - a) * i / gaps);
    return out;
}

// A row over an extent: from offset in from each end at no more than maxSpacing; with no offset, evenly
// inside the ends (the ends themselves left out).
std::vector<double> Row(double extent, double offset, double maxSpacing) {
    // With an offset the row is Spread between the offsets. Otherwise at least 2 gaps and only the
    // inner points: extent 600, spacing 250 gives 2.4, ceil 3, so 200 and 400; a spacing of 0 or
    // less gives the midpoint alone.
    if (offset > 0) return Spread(offset, extent - offset, maxSpacing);
    const int gaps = maxSpacing > 0 ? std::max(2, int(std::ceil(extent / maxSpacing - kEpsilon))) : 2;
    std::vector<double> out;
    for (int i = 1; i < gaps; ++i)
        out.push_back(extent * i / gaps);
    return out;
}

} // namespace

// A top or bottom whose PilotValue is -1 gets only pilot holes. The connector, MiniFix and
// construction routines return early for it, and topPilotHoles adds a row across its width.
bool PartMachining::pilotOnly() const {
    return TopOrBottom(m_state.type) && value(mv::PilotValue) == -1;
}

double PartMachining::caseThickness() const {
    // A positive CaseThickness value overrides both fallbacks below.
    const double t = value(mv::CaseThickness);
    if (t > 0) return t;
    // A back is thinner than the case it closes.
    return m_state.type == 10 ? kMachiningGeometry.backCaseThickness : m_state.thickness;
}

std::vector<double> PartMachining::connectorColumns(const QString& list) const {
    const RuleSet& r = *m_rules;
    const double W = m_state.width;
    const int type = m_state.type;
    // Types 0, 12 and 13 narrower than EditWidthTopAsSplit get a single column at mid-width, and
    // the list is ignored.
    if ((type == 0 || type == 12 || type == 13) && W < r.number("EditWidthTopAsSplit")) return {W / 2};
    std::vector<double> out = columns(list, 10);
    bool centre = false;
    const QStringList items = list.split(u',');
    // Only the first ten items are scanned for "c1", in any case, the same ten that columns() is
    // given. The centre is added only when the width reaches EditSizeCleanC1. Sorting and unique()
    // drop a centre that the list already yields at exactly W / 2.
    for (qsizetype i = 0; i < items.size() && i < 10; ++i)
        if (items[i].trimmed().compare(QLatin1String("c1"), Qt::CaseInsensitive) == 0) centre = true;
    if (centre && W >= r.number("EditSizeCleanC1")) {
        out.push_back(W / 2);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    return out;
}

bool PartMachining::pocket(int slot, PreviewColour colour, double depth, double x, double y, double dx,
                           double dy, bool clearHoles) {
    // A rejected pocket writes nothing and returns false: a zero or negative depth or size, or a
    // rectangle that reaches outside the part by more than the tolerance.
    if (depth <= 0 || dx <= 0 || dy <= 0) return false;
    const double L = m_state.length, W = m_state.width;
    if (x < -kEpsilon || y < -kEpsilon || x + dx > L + kEpsilon || y + dy > W + kEpsilon) return false;
    // With clearHoles the pocket gives way to any face-0 hole it would cut into. The check takes
    // the rectangle's point nearest the hole's centre: for a hole at (100, 50) of diameter 8 and a
    // pocket from x 102, that point is 2 away, under the radius of 4, so the pocket is refused.
    // Only holes already in m_holes count, so holes placed after the pocket are not checked.
    if (clearHoles)
        for (const PlacedHole& h : m_holes) {
            if (h.face != 0) continue;
            const double nx = std::clamp(h.x, x, x + dx), ny = std::clamp(h.y, y, y + dy);
            if (std::hypot(h.x - nx, h.y - ny) < h.diameter / 2) return false;
        }
    // Cuts are written on face 0 and downward, hence the negated depth. Each written cut is also
    // kept in m_cuts.
    m_dxf.holeFace = 0;
    m_dxf.WriteRectangle(m_context.layers[std::size_t(slot)], colour, -depth, x, y, dx, dy);
    m_cuts.push_back({slot, x, y, dx, dy, depth, clearHoles});
    return true;
}

bool PartMachining::line(int slot, PreviewColour colour, double depth, double width, double x, double y,
                         double dx, double dy) {
    // The line must run along exactly one axis: both deltas zero or both non-zero is refused.
    if (depth <= 0 || (dx == 0) == (dy == 0)) return false;
    const double L = m_state.length, W = m_state.width;
    const double h = width / 2;
    // The bit's edge may reach the part's edge, not pass it.
    const bool inside =
        dx != 0 ? x >= -kEpsilon && x + dx <= L + kEpsilon && y - h >= -kEpsilon && y + h <= W + kEpsilon
                : y >= -kEpsilon && y + dy <= W + kEpsilon && x - h >= -kEpsilon && x + h <= L + kEpsilon;
    if (!inside) return false;
    m_dxf.holeFace = 0;
    // The flag after false tells the writer whether the segment runs along y.
    m_dxf.WriteSegment(m_context.layers[std::size_t(slot)], colour, false, dy != 0, dx, dy, x, y, -depth);
    m_cuts.push_back({slot, x, y, dx, dy, depth});
    return true;
}

void PartMachining::connectorHoles() {
    const RuleSet& r = *m_rules;
    if (pilotOnly()) return;
    const int type = m_state.type;
    // Sides take housings only in the whole-part variant (standing on a bottom, under a top).
    if ((type == 6 || type == 7) && !(m_state.optionBits & mv::TypeOptionBit)) return;
    const double L = m_state.length;
    const bool tall = m_part->CabType == 7;
    const bool bottomHanger = (m_state.optionBits & mv::BottomHangerBit) != 0;
    QString list;
    switch (type) {
    case 0:
        list = r.list("EditRafixSplitList");
        break;
    case 11:
        list = bottomHanger ? r.list("EditRafixHangerListBot") : r.list("EditRafixHangerList");
        break;
    case 13:
        list = r.list("EditRafixSinkList");
        break;
    case 19:
        list = r.list("EditRafixKickList");
        break;
    default:
        list = tall && type != 12 ? r.list("EditRafixTallList") : r.list("EditRafixList");
        break;
    }
    // The distance from the end is the first positive number in EditRafixCenter, or 0 when there
    // is none.
    const std::vector<double> across = connectorColumns(list);
    double fromEdge = 0;
    for (const QString& item : r.list("EditRafixCenter").split(u',')) {
        bool ok = false;
        const double v = item.trimmed().toDouble(&ok);
        if (ok && v > 0) {
            fromEdge = v;
            break;
        }
    }
    // The housing never breaks out through the end edge.
    const double c =
        std::max(fromEdge + (type == 11 ? r.number("EditRafixOffsetHangers") : r.number("EditRafixOffset")),
                 r.number("EditRafixDiameter") / 2 + kMachiningGeometry.connectorEdgeMinimum);
    // At c of L / 2 or more the housings from the two ends would meet or cross, so the part gets
    // none. Example: c = 37 on a 70 long part.
    if (c >= L / 2) return;
    // Every column gets a fitting at both ends, c in from x = 0 and c in from x = L.
    for (const double y : across)
        for (const double x : {c, L - c})
            rafixFitting(x, y, r.number("EditRafixDiameter"));
}

void PartMachining::rafixFitting(double x, double y, double diameter) {
    const RuleSet& r = *m_rules;
    // Fittings are drilled only when their depth is positive and their flag is set.
    const bool fittings = r.number("EditRafixDepth") > 0 && r.flag("cbRafixDepth");
    // The dowel goes beside a fitting that is drilled (or everywhere with the fittings off).
    const bool drilled =
        fittings ? hole(kRafixSlot, preview_colour::Blue, diameter, r.number("EditRafixDepth"), x, y) : true;
    // The dowel needs hole() to report the fitting placed, unless fittings are off, plus its own
    // positive depth and flag.
    if (!drilled || r.number("EditRafixDowelDepth") <= 0 || !r.flag("cbRafixDowelDepth")) return;
    const double offset = r.number("EditRafixDowelOffset");
    // The dowel is shifted toward the middle of the width. Example: W = 500, fitting at y 37,
    // offset 32: the dowel goes at 69; a fitting at 463 gets its dowel at 431.
    hole(kRafixDowelSlot, preview_colour::Blue, r.number("EditRafixDowelDiameter"),
         r.number("EditRafixDowelDepth"), x, y <= m_state.width / 2 ? y + offset : y - offset);
}

void PartMachining::minifixHoles() {
    const RuleSet& r = *m_rules;
    if (pilotOnly()) return;
    const int type = m_state.type;
    // A hanger takes cams only with its type option (edge bores otherwise), a side only in the whole-part
    // variant.
    if ((type == 11 || type == 6 || type == 7) && !(m_state.optionBits & mv::TypeOptionBit)) return;
    if (r.number("EditMinifixDepth") <= 0 || !r.flag("cbMinifixDepth")) return;
    const double L = m_state.length;
    const bool tall = m_part->CabType == 7;
    QString list;
    switch (type) {
    case 0:
        list = r.list("EditMinifixSplitList");
        break;
    case 11:
        list = (m_state.optionBits & mv::BottomHangerBit) ? r.list("EditMinifixHangerListBot")
                                                          : r.list("EditMinifixHangerList");
        break;
    case 13:
        list = r.list("EditMinifixSinkList");
        break;
    case 19:
        list = r.list("EditMinifixKickList");
        break;
    default:
        list = tall && type != 12 ? r.list("EditMinifixTallList") : r.list("EditMinifixList");
        break;
    }
    // The cam centre is EditMinifixCenter, but never closer to the end than half the diameter plus
    // the edge minimum. The same L / 2 check as the Rafix housings follows.
    const double c = std::max(r.number("EditMinifixCenter"),
                              r.number("EditMinifixDiameter") / 2 + kMachiningGeometry.connectorEdgeMinimum);
    if (c >= L / 2) return;
    for (const double y : connectorColumns(list))
        for (const double x : {c, L - c})
            hole(kMiniFixSlot, preview_colour::Blue, r.number("EditMinifixDiameter"),
                 r.number("EditMinifixDepth"), x, y);
}

void PartMachining::topPilotHoles() {
    const RuleSet& r = *m_rules;
    if (r.number("EditSidePilotDepth") <= 0 || !r.flag("cbSidePilotDepth")) return;
    const double L = m_state.length, W = m_state.width;
    const double autoDepth = r.number("EditSidePilotAutoDepth");
    // An auto depth other than -1 is added to the part's thickness: 18 thick with auto 20 drills
    // 38. At -1 the fixed EditSidePilotDepth is used.
    const double depth = autoDepth != -1 ? m_state.thickness + autoDepth : r.number("EditSidePilotDepth");
    const double diameter = r.number("EditSidePilotDiameter");
    const double spacing = r.number("EditSidePilotMaxSpacing");
    const double t = caseThickness();
    std::vector<double> across =
        columns(m_state.type == 0 ? r.list("EditSidePilotSplitList") : r.list("EditSidePilotFullList"), 10);
    // Pilot-only parts also get an evenly spread row across the width, appended to the listed
    // columns.
    if (pilotOnly()) {
        const std::vector<double> row = Row(W, r.number("EditSidePilotHorizontalOffset"), spacing);
        across.insert(across.end(), row.begin(), row.end());
    }
    // Each column is drilled at half the case thickness in from both ends.
    for (const double x : {t / 2, L - t / 2})
        for (const double y : across)
            hole(kSidePilotSlot, preview_colour::Black, diameter, depth, x, y);
    const double back = value(mv::BackThickness);
    // The back row needs cbBack and a back thinner than the part's width; it sits at the middle of
    // the back's thickness.
    if (r.flag("cbBack") && back > 0 && back < W)
        for (const double x : Row(L, r.number("EditSidePilotVerticalOffset"), spacing))
            hole(kSidePilotSlot, preview_colour::Black, diameter, depth, x, W - back / 2);
    // "Pilot for Hangers": a row into the hanger rail standing in front of the back.
    if (m_state.type != 0 && r.flag("cbHangers") && value(mv::HangerWidth) > 0) {
        // The hanger row sits half a case thickness in front of the back, or of the back edge when
        // there is no back; y at 0 or less drops it.
        const double y = W - std::max(0.0, back) - t / 2;
        if (y > 0)
            for (const double x : Row(L, r.number("EditSidePilotVerticalOffset"), spacing))
                hole(kSidePilotSlot, preview_colour::Black, diameter, depth, x, y);
    }
}

void PartMachining::topConstruction() {
    const RuleSet& r = *m_rules;
    if (pilotOnly()) return;
    const int variant = int(value(mv::PilotValue));
    // Variant 1 gets rows at both ends, variant 2 only at the t / 2 end; any other variant gets
    // none.
    if (variant != 1 && variant != 2) return;
    const TPart& p = *m_part;
    const double L = m_state.length;
    const double t = caseThickness();
    std::vector<double> rows{along(t / 2)};
    if (variant == 1) rows.push_back(along(L - t / 2));
    const bool tall = p.CabType == 7;
    const int type = m_state.type;
    const double cDepth = r.number("EditConstructDepth");
    if (cDepth > 0 && r.flag("cbConstructDepth")) {
        const QString list = type == 0  ? r.list("EditSplitSpacingList")
                             : tall     ? r.list("EditTallSpacingList")
                             : isBase() ? r.list("EditBaseSpacingList")
                                        : r.list("EditUpperSpacingList");
        const double d = r.number("EditConstructDiameter");
        const double pocketLength = std::abs(r.number("EditConstructPocket"));
        for (const double x : rows)
            for (const double y : columns(list, 10)) {
                // A pocket length, taken unsigned, turns each hole into a slot d wide centred on
                // (x, y). The slot is placed with clearHoles, so it yields to holes already
                // drilled.
                if (pocketLength > 0)
                    pocket(kConstructionSlot, preview_colour::Blue, cDepth, x - d / 2, y - pocketLength / 2,
                           d, pocketLength, true);
                else
                    hole(kConstructionSlot, preview_colour::Blue, d, cDepth, x, y);
            }
    }
    const double dDepth = r.number("EditConstructDepth_2");
    if (dDepth > 0 && r.flag("cbConstructDepth_2")) {
        const QString list = type == 0  ? r.list("EditSplitSpacingList_2")
                             : tall     ? r.list("EditTallSpacingList_2")
                             : isBase() ? r.list("EditBaseSpacingList_2")
                                        : r.list("EditUpperSpacingList_2");
        // The second set uses the same rows with its own lists, diameter and the dowel slot.
        for (const double x : rows)
            for (const double y : columns(list, 10))
                hole(kDowelSlot, preview_colour::Blue, r.number("EditConstructDiameter_2"), dDepth, x, y);
    }
}

void PartMachining::legHoles() {
    const RuleSet& r = *m_rules;
    const TPart& p = *m_part;
    // Legs need part details whose Gaps[3] carries HasLegsBit, plus a positive leg depth and its
    // flag.
    if (!p.details || !(int(p.details->Gaps[3]) & mv::HasLegsBit)) return;
    if (r.number("EditLegDepth") <= 0 || !r.flag("cbLegDepth")) return;
    const double L = m_state.length, W = m_state.width;
    const auto& legs = p.details->Legs;
    // A leg offset of 0 or less falls back to the default edge distance.
    const auto offset = [](double v) { return v > 0 ? v : kMachiningGeometry.legEdgeDefault; };
    const double half = std::max(0.0, r.number("EditLegCenterToCenter")) / 2;
    // Four legs: Legs[0] in from x = 0, Legs[1] in from x = L, Legs[2] and Legs[3] in from the two
    // long edges.
    for (const double x : {along(offset(legs[0])), along(L - offset(legs[1]))})
        for (const double y : {offset(legs[2]), W - offset(legs[3])}) {
            // A positive centre-to-centre distance gives two holes per leg, straddling it along x:
            // 32 puts them at x - 16 and x + 16.
            if (half > 0) {
                hole(kLegsSlot, preview_colour::Black, r.number("EditLegDiameter"), r.number("EditLegDepth"),
                     x - half, y);
                hole(kLegsSlot, preview_colour::Black, r.number("EditLegDiameter"), r.number("EditLegDepth"),
                     x + half, y);
            } else {
                hole(kLegsSlot, preview_colour::Black, r.number("EditLegDiameter"), r.number("EditLegDepth"),
                     x, y);
            }
        }
}

void PartMachining::blindDado() {
    const RuleSet& r = *m_rules;
    if (r.number("EditBlindDepth") <= 0 || !r.flag("cbBlindDepth")) return;
    const int type = m_state.type;
    const double L = m_state.length, W = m_state.width;
    // The depth is the blind depth plus its adjustment. The width falls back to the case thickness
    // when EditBlindDadoWidth is not positive.
    const double depth = r.number("EditBlindDepth") + r.number("EditBlindDepthAdj");
    const double width =
        r.number("EditBlindDadoWidth") > 0 ? r.number("EditBlindDadoWidth") : caseThickness();
    // "Full Dado": the sides' dados run through, from the front edge to the back edge.
    const bool through = (type == 6 || type == 7) && m_context.switches.flag("cbFullDado");
    // A stopped dado keeps the front and back overruns clear, with negative overruns read as 0.
    const double y0 = through ? 0 : std::max(0.0, r.number("EditBlindOverrunFront"));
    const double y1 = through ? W : W - std::max(0.0, r.number("EditBlindOverrunBack"));
    if (depth <= 0 || width <= 0 || y1 - y0 <= 0) return;
    const double bit = r.number("EditBlindBitSize");
    // One dado across the part from lower x.
    const auto dado = [&](double x) {
        // A dado no wider than the bit is one line down its centre, at x + width / 2. A wider one
        // is a pocket that ignores the holes.
        if (width <= bit)
            line(kBlindDadoSlot, preview_colour::Blue, depth, width, x + width / 2, y0, 0, y1 - y0);
        else
            pocket(kBlindDadoSlot, preview_colour::Blue, depth, x, y0, width, y1 - y0, false);
    };
    const std::vector<double> fixed = fixedPositions();
    if (type == 6 || type == 7) {
        const double adjust = r.number("EditBlindUpDownAdj");
        // Bottom at the x = 0 end (the other end when mirrored), top at the far end.
        const double bottom = m_state.mirrored ? L - width - adjust : adjust;
        const double top = m_state.mirrored ? adjust : L - width - adjust;
        dado(bottom);
        dado(top);
        for (const double at : fixed)
            if (at - width / 2 > width && at + width / 2 < L - width) dado(along(at) - width / 2);
    } else if (type == 35) {
        // A tall partition stands on the bottom and under the top (their dados hold it); it carries the
        // fixed shelves beside it.
        for (const double at : fixed)
            if (at - width / 2 > width && at + width / 2 < L - width) dado(along(at) - width / 2);
    } else if (type == 8 || type == 9 || type == 10) {
        // Corner braces and blind panels carry the fixed shelves that end against them; a back only with
        // "Dado Backs", and never as deep as the back is thick (the dado would cut it in two).
        if (type == 10 && (!m_context.switches.flag("cbDadoBacks") || depth >= m_state.thickness)) return;
        // These parts have no end dados, so a shelf only has to lie inside the part.
        for (const double at : fixed)
            if (at - width / 2 > 0 && at + width / 2 < L) dado(along(at) - width / 2);
    } else if (type == 1 || type == 2) {
        for (const double at : fixed)
            if (at - width / 2 > 0 && at + width / 2 < L) dado(along(at) - width / 2);
    }
}

std::pair<double, double> PartMachining::backEdgeRun(double bottomNotch, double topNotch) const {
    const RuleSet& r = *m_rules;
    const double L = m_state.length, W = m_state.width;
    // The notches from their ends; a negative notch runs out at the end.
    double bottomStop = std::max(0.0, bottomNotch);
    double topStop = std::max(0.0, topNotch);
    // Clear of the outline's features at the back edge: the hanger rail's notch below the top end, the
    // corner clipped for a brace at the bottom.
    const OutlineShape shape = ChooseOutline();
    // The hanger notch extends the top stop to the end of the chord, with the chord start clamped
    // to the part's length.
    if (shape == OutlineShape::HangerNotch)
        topStop = std::max(topStop, std::clamp(r.number("EditChordStart"), 0.0, L) +
                                        std::max(0.0, r.number("EditChordLength")));
    if (shape == OutlineShape::CornerCut) {
        // The corner stop is c / √2 of the usable notch: c = 100 stops the run 70.71 from the
        // bottom end.
        const double c = UsableNotch(corner(mv::CornerCut), std::min(L, W));
        bottomStop = std::max(bottomStop, std::sqrt(c * c / 2));
    }
    // Unmirrored, the bottom end is x = 0. Example: L = 700, bottom stop 20, top stop 50 gives 20
    // to 650; mirrored it gives 50 to 680.
    return {m_state.mirrored ? topStop : bottomStop, L - (m_state.mirrored ? bottomStop : topStop)};
}

int PartMachining::rafixBackCount(double length) const {
    const RuleSet& r = *m_rules;
    // Backs get bolts only with a positive depth, cbRafixBackDepth and cbRafixSkip all set.
    if (r.number("EditRafixBackDepth") <= 0 || !r.flag("cbRafixBackDepth") || !r.flag("cbRafixSkip"))
        return 0;
    // The thresholds are tried from Back3 down. With 1200, 600 and 0, a length of 800 gets 2 bolts
    // and 100 gets 1.
    return length > r.number("EditRafixBack3")   ? 3
           : length > r.number("EditRafixBack2") ? 2
           : length > r.number("EditRafixBack1") ? 1
                                                 : 0;
}

void PartMachining::rafixBacks() {
    const RuleSet& r = *m_rules;
    const double L = m_state.length, W = m_state.width;
    const int count = rafixBackCount(L);
    if (count == 0) return;
    if (m_state.type == 10) {
        // The back's housings near its long edges, the bolts' distance in from them; their dowels beside.
        if (r.number("EditRafixDepth") <= 0 || !r.flag("cbRafixDepth")) return;
        const double d = r.number("EditRafixDiameter");
        const double c =
            std::max(r.number("EditRafixConnectorOffset"), d / 2 + kMachiningGeometry.connectorEdgeMinimum);
        for (int k = 1; k <= count; ++k)
            for (const double y : {c, W - c})
                rafixFitting(L * k / (count + 1), y, d);
        return;
    }
    // A side: the mortise the back stands in, along the back edge, and the bolts in its floor.
    const double width = r.number("EditRafixPocketWidth") > 0
                             ? r.number("EditRafixPocketWidth") + r.number("EditRafixTenonThAdj")
                             : r.number("EditRafixBackBitSize");
    // The mortise ends the offset adjustment in from the back edge. It is dropped when it would
    // reach y = 0 or less.
    const double y1 = W - std::max(0.0, r.number("EditRafixBackOffsetAdj"));
    const double y0 = y1 - width;
    if (width <= 0 || y0 <= 0) return;
    const auto [x0, x1] = backEdgeRun(r.number("EditRafixBottomOverrun"), r.number("EditRafixTopOverrun"));
    if (x1 - x0 <= 0) return;
    const double depth = r.number("EditRafixTenonDepth") + r.number("EditRafixDepthAdj");
    if (width <= r.number("EditRafixBackBitSize"))
        line(kRafixTenonSlot, preview_colour::Blue, depth, width, x0, (y0 + y1) / 2, x1 - x0, 0);
    else
        pocket(kRafixTenonSlot, preview_colour::Blue, depth, x0, y0, x1 - x0, width, false);
    // Bolts are spread evenly along the run and centred in the mortise's width.
    for (int k = 1; k <= count; ++k)
        hole(kRafixBoltSlot, preview_colour::Blue, r.number("EditRafixBackDiameter"),
             r.number("EditRafixBackDepth"), x0 + (x1 - x0) * k / (count + 1), (y0 + y1) / 2);
}

void PartMachining::backDado() {
    const RuleSet& r = *m_rules;
    if (r.number("EditBackDadoDepth") <= 0 || !r.flag("cbBackDadoDepth")) return;
    const double W = m_state.width;
    const double width = r.number("EditBackDadoWidth");
    // The same layout as the Rafix mortise, without bolts: y0 at 0 or less or an empty run drops
    // the dado.
    const double y1 = W - std::max(0.0, r.number("EditBackOffsetAdj"));
    const double y0 = y1 - width;
    if (width <= 0 || y0 <= 0) return;
    const auto [x0, x1] = backEdgeRun(r.number("EditBackOverrunBottom"), r.number("EditBackOverrunTop"));
    if (x1 - x0 <= 0) return;
    const double depth = r.number("EditBackDadoDepth");
    if (width <= r.number("EditBackBitSize"))
        line(kBackDadoSlot, preview_colour::Blue, depth, width, x0, (y0 + y1) / 2, x1 - x0, 0);
    else
        pocket(kBackDadoSlot, preview_colour::Blue, depth, x0, y0, x1 - x0, width, false);
}

void PartMachining::sidePilotHoles() {
    const RuleSet& r = *m_rules;
    if (r.number("EditSidePilotDepth") <= 0 || !r.flag("cbSidePilotDepth")) return;
    const double L = m_state.length, W = m_state.width;
    const double back = value(mv::BackThickness);
    const double autoDepth = r.number("EditSidePilotAutoDepth");
    const double depth = autoDepth != -1 ? m_state.thickness + autoDepth : r.number("EditSidePilotDepth");
    const double diameter = r.number("EditSidePilotDiameter");
    if (r.flag("cbBack") && back > 0 && back < W)
        for (const double x :
             Row(L, r.number("EditSidePilotVerticalOffset"), r.number("EditSidePilotMaxSpacing")))
            hole(kSidePilotSlot, preview_colour::Black, diameter, depth, x, W - back / 2);
    // "Pilot for Hangers": two holes into the end of the hanger rail under the top, in front of the back.
    const double hanger = value(mv::HangerWidth);
    const double t = caseThickness();
    // The hanger holes sit half a case thickness in front of the back. The hanger must also fit
    // within the length below the top's thickness.
    const double y = W - std::max(0.0, back) - t / 2;
    if (r.flag("cbHangers") && hanger > 0 && y > 0 && t + hanger < L)
        for (const double fromTop : {t + hanger / 4, t + 3 * hanger / 4})
            hole(kSidePilotSlot, preview_colour::Black, diameter, depth,
                 m_state.mirrored ? fromTop : L - fromTop, y);
}

void PartMachining::hangerHoles() {
    const RuleSet& r = *m_rules;
    // Base cabinets get no hanger holes.
    if (isBase() || r.number("EditHangerDepth") <= 0 || !r.flag("cbHangerDepth")) return;
    const double L = m_state.length;
    // The hanger centre is measured from the top end: x = L minus it, or the value itself when
    // mirrored.
    const double x = m_state.mirrored ? r.number("EditHangerCenter") : L - r.number("EditHangerCenter");
    for (const double y : columns(r.list("EditHangerList"), 10))
        hole(kHangersSlot, preview_colour::Maroon, r.number("EditHangerDiameter"),
             r.number("EditHangerDepth"), x, y);
}

void PartMachining::backPilotHoles() {
    const RuleSet& r = *m_rules;
    if (r.number("EditBackPilotDepth") <= 0 || !r.flag("cbBackPilotDepth")) return;
    const double L = m_state.length, W = m_state.width;
    const double autoDepth = r.number("EditBackPilotAutoDepth");
    const double depth = autoDepth != -1 ? m_state.thickness + autoDepth : r.number("EditBackPilotDepth");
    const double diameter = r.number("EditBackPilotDiameter");
    const double spacing = r.number("EditBackPilotMaxSpacing");
    const double t = caseThickness();
    // Into the case's back edges: the sides along the back's long edges, the top and bottom across its
    // ends (the top at x = length unless mirrored), every fixed shelf across at its position.
    for (const double y : {t / 2, W - t / 2})
        for (const double x : Row(L, r.number("EditBackPilotVerticalOffset"), spacing))
            hole(kBackPilotSlot, preview_colour::Black, diameter, depth, x, y);
    // The bottom row is the mirror of the top row, t / 2 from the other end.
    const double top = m_state.mirrored ? t / 2 : L - t / 2;
    const double bottom = L - top;
    std::vector<double> rows;
    if (!r.flag("cbSkipBottom")) rows.push_back(bottom);
    if (!r.flag("cbSkipTop")) rows.push_back(top);
    // Fixed shelves add rows only strictly between the end rows' thicknesses, t < at < L - t.
    for (const double at : fixedPositions())
        if (at > t && at < L - t) rows.push_back(along(at));
    for (const double x : rows)
        for (const double y : Row(W, r.number("EditBackPilotHorizontalOffset"), spacing))
            hole(kBackPilotSlot, preview_colour::Black, diameter, depth, x, y);
}

void PartMachining::pocketScrews() {
    const RuleSet& r = *m_rules;
    if (r.number("EditPocketDepth") <= 0 || !r.flag("cbPocketDepth")) return;
    const double L = m_state.length, W = m_state.width;
    if (W < r.number("EditPocketMinWidth")) return;
    const double bit = r.number("EditPocketWidth");
    const double length = r.number("EditPocketLength");
    // Both the edge inset and the end offset are at least half the bit, so no slot's edge passes
    // the part's edge.
    const double in = std::max(r.number("EditPocketVertOffset"), bit / 2);
    // Both slots and their insets must fit across the width. W = 100, inset 10, length 40 needs
    // exactly 100 and fits; length 41 needs 102 and no slots are cut.
    if (bit <= 0 || length <= 0 || 2 * (in + length) > W) return;
    const double offset = std::max(r.number("EditPocketHorOffset"), bit / 2);
    for (const double x : Spread(offset, L - offset, r.number("EditPocketMaxSpacing"))) {
        // Each position gets a pair of slots, one from the front inset inward and one ending at
        // the back inset.
        line(kPocketScrewSlot, preview_colour::Blue, r.number("EditPocketDepth"), bit, x, in, 0, length);
        line(kPocketScrewSlot, preview_colour::Blue, r.number("EditPocketDepth"), bit, x, W - in - length, 0,
             length);
    }
}

void PartMachining::scoreLines() {
    const RuleSet& r = *m_rules;
    const double depth = r.number("EditScoring");
    if (depth <= 0) return;
    const double L = m_state.length, W = m_state.width;
    for (const double at : fixedPositions())
        if (at > 0 && at < L) line(kScoreSlot, preview_colour::Black, depth, 0, along(at), 0, 0, W);
}

std::vector<double> PartMachining::combinedSeparations() const {
    std::vector<std::pair<double, double>> fronts; // bottom edge and height, above the slab's bottom end
    if (m_part && m_part->details) {
        const auto& doors = m_part->details->Doors;
        // Door records come in fixed-size groups, smaller for version 0. Element 0 of a group is
        // the bottom edge and element 1 the height; a height of 0 or less is skipped, and an
        // incomplete last group is ignored.
        const std::size_t group =
            m_part->version == 0 ? drawer_layout::DoorGroupVersion0 : drawer_layout::DoorGroup;
        for (std::size_t g = 0; g + group <= doors.size(); g += group)
            if (doors[g + 1] > 0) fronts.emplace_back(doors[g], doors[g + 1]);
    }
    // Sorted by bottom edge, so each front is compared with the one directly below it.
    std::sort(fronts.begin(), fronts.end());
    std::vector<double> out;
    for (std::size_t i = 1; i < fronts.size(); ++i) {
        const double top = fronts[i - 1].first + fronts[i - 1].second;
        // Centred in the reveal between the two fronts (fronts that overlap are no layout to cut).
        if (fronts[i].first >= top) out.push_back((top + fronts[i].first) / 2);
    }
    return out;
}

void PartMachining::combinedCuts() {
    const RuleSet& r = *m_rules;
    if (!r.flag("cbCombinedDepth")) return;
    const double autoDepth = r.number("EditCombinedAutoDepth");
    const double depth = autoDepth != -1 ? m_state.thickness + autoDepth : r.number("EditCombinedDepth");
    const double bit = r.number("EditCombinedBitSize");
    const double L = m_state.length, W = m_state.width;
    for (const double at : combinedSeparations()) {
        // Separations at or beyond the slab's ends are skipped.
        if (at <= 0 || at >= L) continue;
        // One cut across the slab's whole width parts the fronts above and below it.
        const double x = m_state.mirrored ? at : L - at;
        // A positive bit size gives a pocket that wide, centred on the separation; otherwise a
        // zero-width line.
        if (bit > 0)
            pocket(kSeparateCombinedSlot, preview_colour::Blue, depth, x - bit / 2, 0, bit, W, false);
        else
            line(kSeparateCombinedSlot, preview_colour::Blue, depth, 0, x, 0, 0, W);
    }
}
