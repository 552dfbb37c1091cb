// The outlines of PartMachining: which shape a part gets, in the fixed order of the shape rules, and the
// closed path of each shape in the part's own frame (x along its length, y across; front edge y = 0).
#include "dxf/drawer_machining.h"
#include "dxf/machining_layout.h"
#include "dxf/part_machining.h"

#include <algorithm>
#include <cmath>

namespace mv = machining_values;

namespace {

bool TopToShelf(int type) {
    return type >= 1 && type <= 4;
}

// The outline walked the other way round along the length (x -> length - x), keeping its winding: the
// points reversed, and each arc flag moved to the point that now starts its edge.
OutlinePath MirroredAlongX(const OutlinePath& path, double length) {
    OutlinePath out;
    out.cornerRadius = path.cornerRadius;
    const std::size_t n = path.points.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t at = n - 1 - k;
        // The edge new[k] -> new[k + 1] is the old edge at - 1 -> at walked backwards.
        const std::size_t edge = (at + n - 1) % n;
        out.points.push_back({length - path.points[at].x, path.points[at].y});
        out.arcs.push_back(edge < path.arcs.size() && path.arcs[edge]);
    }
    return out;
}

} // namespace

std::string_view OutlineShapeName(OutlineShape shape) {
    switch (shape) {
    case OutlineShape::HangerNotch:
        return "hanger notch";
    case OutlineShape::SideCutOut:
        return "side cut-out";
    case OutlineShape::CornerCut:
        return "corner cut";
    case OutlineShape::Notched:
        return "notched";
    case OutlineShape::Corner:
        return "corner";
    case OutlineShape::Angled:
        return "angled";
    case OutlineShape::NotchedDrawer:
        return "notched drawer";
    case OutlineShape::Back:
        return "back";
    case OutlineShape::Joint:
        return "joint";
    case OutlineShape::Comb:
        return "comb";
    case OutlineShape::PointList:
        return "point list";
    case OutlineShape::Rectangle:
        return "rectangle";
    }
    return "rectangle";
}

OutlineShape PartMachining::ChooseOutline() const {
    const TPart& p = *m_part;
    const RuleSet& r = *m_rules;
    const int type = m_state.type;
    const int cab = p.CabType;
    const double length = m_state.length, width = m_state.width;
    const bool side = type == 6 || type == 7;
    const bool hasCutOut =
        UsableNotch(corner(mv::CutOutAlong), length) > 0 && UsableNotch(corner(mv::CutOutAcross), width) > 0;
    const int outlineFlags = int(value(mv::OutlineFlags));
    const bool joint = (outlineFlags & mv::JointOutlineFlag) != 0;

    // 1. A side of a cabinet that is not a base cabinet, without cut-out values, under a hanger rail.
    if (side && !isBase() && !hasCutOut && r.number("EditHangerDepth") > 0 && r.flag("cbHangerDepth") &&
        r.number("EditChordHeight") >= 0 && r.number("EditChordLength") > 0)
        return OutlineShape::HangerNotch;
    // 2. Any other side.
    if (side) {
        if (hasCutOut) return OutlineShape::SideCutOut;
        const int braces = r.integer("cbCornerBraces"); // None, Base, Uppers, Both
        const bool bracesApply = braces == 3 || (braces == 1 && isBase()) || (braces == 2 && !isBase());
        if (bracesApply && UsableNotch(corner(mv::CornerCut), std::min(length, width)) > 0)
            return OutlineShape::CornerCut;
        return OutlineShape::Rectangle;
    }
    // 3. Tops to fixed shelves of cabinet kind 3 with notches.
    if (TopToShelf(type) && cab == 3 && value(mv::NotchCount) >= 1) return OutlineShape::Notched;
    // 4. Tops to fixed shelves of the corner kinds.
    if (TopToShelf(type) && (cab == 2 || cab == 3 || cab == 6)) return OutlineShape::Corner;
    // 5. Tops, bottoms and shelves of the angled kinds.
    if (type >= 1 && type <= 3 && (cab == 8 || cab == 9)) return OutlineShape::Angled;
    // 6. Drawer backs and fronts with under-mount notches (from their drawer system).
    if ((type == 22 || type == 23) && UndermountNotch(m_context, p)) return OutlineShape::NotchedDrawer;
    // 7. Backs with the back flag.
    if (type == 10 && (outlineFlags & mv::BackOutlineFlag) != 0) return OutlineShape::Back;
    // 8. Parts with the blind-dado joint outline.
    const bool jointType = type == 0 || type == 1 || type == 2 || type == 4 || type == 5 || type == 11 ||
                           type == 12 || type == 13 || type == 19;
    if (joint && jointType) {
        if (type == 5) return OutlineShape::Comb;
        if (TopToShelf(type) && cab == 11) return OutlineShape::PointList;
        return OutlineShape::Joint;
    }
    // 9. Dividers.
    if (type == 5) return OutlineShape::Comb;
    // 10. Shaped tops to fixed shelves.
    if (TopToShelf(type) && cab == 11) return OutlineShape::PointList;
    return OutlineShape::Rectangle;
}

OutlinePath PartMachining::OutlineOf(OutlineShape shape) const {
    const RuleSet& r = *m_rules;
    const double L = m_state.length, W = m_state.width;
    OutlinePath path;
    path.cornerRadius = m_state.cornerRadius;
    const auto rectangle = [&] {
        path.Add(0, 0);
        path.Add(L, 0);
        path.Add(L, W);
        path.Add(0, W);
    };
    // From (L, W - across) round the far edge (y = width) to (0, W - across), both corners notched `along`
    // by `across`, their inside corners relieved.
    const auto notchedFarEdge = [&](double along, double across) {
        path.Add(L, W - across);
        path.AddReliefCorner(L - along, W - across, 4);
        path.Add(L - along, W);
        path.Add(along, W);
        path.AddReliefCorner(along, W - across, 3);
        path.Add(0, W - across);
    };
    switch (shape) {
    case OutlineShape::HangerNotch: {
        // A shallow arc cut into the back edge (y = W) for the hanging rail: from "Chord Start" below the
        // top end, "Chord Length" long, "Chord Height" deep.
        const double start = std::clamp(r.number("EditChordStart"), 0.0, L);
        const double chord = std::clamp(r.number("EditChordLength"), 0.0, L - start);
        const double height = std::min(r.number("EditChordHeight"), W / 2);
        path.Add(0, 0);
        path.Add(L, 0);
        path.Add(L, W);
        if (chord > 0) {
            path.Add(L - start, W);
            path.points.push_back({L - start - chord, W});
            path.arcs.push_back(false);
            // The arc runs from the point before: its bulge bends it into the part.
            path.bulges.resize(path.points.size(), 0);
            path.bulges[path.points.size() - 2] = -2 * height / chord;
        }
        path.Add(0, W);
        break;
    }
    case OutlineShape::SideCutOut: {
        // The toe-kick cut-out at the bottom front corner; its inside corner relieved.
        const double a = UsableNotch(corner(mv::CutOutAlong), L);
        const double b = UsableNotch(corner(mv::CutOutAcross), W);
        path.Add(a, 0);
        path.Add(L, 0);
        path.Add(L, W);
        path.Add(0, W);
        path.Add(0, b);
        path.AddReliefCorner(a, b, 1);
        break;
    }
    case OutlineShape::CornerCut: {
        // The bottom back corner clipped for a corner brace.
        const double c = UsableNotch(corner(mv::CornerCut), std::min(L, W));
        path.Add(0, 0);
        path.Add(L, 0);
        path.Add(L, W);
        path.AddClippedCorner(0, W, {L, W}, {0, 0}, c);
        break;
    }
    case OutlineShape::Notched: {
        // Notches at the back corners: the top end's, and with two or more the bottom end's too.
        const double a = UsableNotch(corner(mv::CutOutAlong), L / 2);
        const double b = UsableNotch(corner(mv::CutOutAcross), W);
        const bool both = value(mv::NotchCount) >= 2;
        path.Add(0, 0);
        path.Add(L, 0);
        if (a > 0 && b > 0) {
            path.Add(L, W - b);
            path.AddReliefCorner(L - a, W - b, 4);
            path.Add(L - a, W);
        } else {
            path.Add(L, W);
        }
        if (both && a > 0 && b > 0) {
            path.Add(a, W);
            path.AddReliefCorner(a, W - b, 3);
            path.Add(0, W - b);
        } else {
            path.Add(0, W);
        }
        break;
    }
    case OutlineShape::Corner: {
        // The L of a corner cabinet: the far front corner notched.
        const double a = UsableNotch(corner(mv::CutOutAlong), L);
        const double b = UsableNotch(corner(mv::CutOutAcross), W);
        if (a > 0 && b > 0 && a < L && b < W) {
            path.Add(0, 0);
            path.Add(L - a, 0);
            path.AddReliefCorner(L - a, b, 2);
            path.Add(L, b);
            path.Add(L, W);
            path.Add(0, W);
        } else {
            rectangle();
        }
        break;
    }
    case OutlineShape::Angled: {
        // The front corner at the far end clipped at 45 degrees.
        const double c = UsableNotch(corner(mv::CornerCut), std::min(L, W));
        path.Add(0, 0);
        if (c > 0)
            path.AddClippedCorner(L, 0, {0, 0}, {L, W}, c);
        else
            path.Add(L, 0);
        path.Add(L, W);
        path.Add(0, W);
        break;
    }
    case OutlineShape::Back: {
        // Both corners of the top end notched to clear the rails.
        const double a = UsableNotch(corner(mv::CutOutAlong), L);
        const double b = UsableNotch(corner(mv::CutOutAcross), W / 2);
        if (a > 0 && b > 0) {
            path.Add(0, 0);
            path.Add(L - a, 0);
            path.AddReliefCorner(L - a, b, 2);
            path.Add(L, b);
            path.Add(L, W - b);
            path.AddReliefCorner(L - a, W - b, 4);
            path.Add(L - a, W);
            path.Add(0, W);
        } else {
            rectangle();
        }
        break;
    }
    case OutlineShape::Joint: {
        // Tenons at both ends: the front and back corners notched by the blind dado's depth along the part
        // and the front and back notch values across it, so the part fits a dado stopped short of the
        // edges.
        const double depth = UsableNotch(r.number("EditBlindDepth"), L / 2);
        const double front = UsableNotch(r.number("EditBlindOverrunFront"), W / 2);
        const double back = UsableNotch(r.number("EditBlindOverrunBack"), W / 2);
        const bool f = depth > 0 && front > 0, b = depth > 0 && back > 0;
        if (f) {
            path.Add(depth, 0);
            path.Add(L - depth, 0);
            path.AddReliefCorner(L - depth, front, 2);
            path.Add(L, front);
        } else {
            path.Add(0, 0);
            path.Add(L, 0);
        }
        if (b) {
            notchedFarEdge(depth, back);
        } else {
            path.Add(L, W);
            path.Add(0, W);
        }
        if (f) {
            path.Add(0, front);
            path.AddReliefCorner(depth, front, 1);
        }
        break;
    }
    case OutlineShape::Comb: {
        // Half-lap slots from the front edge, the part's thickness wide and half its width deep.
        const int count = std::max(0, int(value(mv::NotchCount)));
        const double h = m_state.thickness / 2;
        const double pitch = L / (count + 1);
        const double depth = W / 2;
        path.Add(0, 0);
        for (int i = 1; i <= count; ++i) {
            const double s = i * pitch;
            path.Add(s - h, 0);
            path.Add(s - h, depth);
            path.Add(s + h, depth);
            path.Add(s + h, 0);
        }
        path.Add(L, 0);
        path.Add(L, W);
        path.Add(0, W);
        break;
    }
    case OutlineShape::PointList: {
        const auto& c = m_part->details ? m_part->details->Corners : std::array<double, 8>{};
        const bool any = std::any_of(c.begin(), c.end(), [](double v) { return v != 0; });
        if (!any) {
            rectangle();
            break;
        }
        for (std::size_t i = 0; i < 4; ++i)
            path.Add(std::clamp(c[2 * i], 0.0, L), std::clamp(c[2 * i + 1], 0.0, W));
        break;
    }
    case OutlineShape::NotchedDrawer: {
        // Both bottom corners (y = width) notched to clear the under-mount slides' rear ends.
        const auto notch = UndermountNotch(m_context, *m_part);
        const double a = notch ? UsableNotch(notch->first, L / 2) : 0;
        const double b = notch ? UsableNotch(notch->second, W) : 0;
        path.Add(0, 0);
        path.Add(L, 0);
        if (a > 0 && b > 0) {
            notchedFarEdge(a, b);
        } else {
            path.Add(L, W);
            path.Add(0, W);
        }
        break;
    }
    case OutlineShape::Rectangle:
        rectangle();
        break;
    }
    // End features sit at the other end of a mirrored part; the comb and the point list are symmetric or
    // flipped by their own rule.
    const bool endFeature = shape == OutlineShape::SideCutOut || shape == OutlineShape::CornerCut ||
                            shape == OutlineShape::HangerNotch;
    if (m_state.mirrored && endFeature) {
        OutlinePath mirrored = MirroredAlongX(path, L);
        if (!path.bulges.empty()) {
            const std::size_t n = path.points.size();
            mirrored.bulges.assign(n, 0);
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t at = n - 1 - k;
                const std::size_t edge = (at + n - 1) % n;
                mirrored.bulges[k] = edge < path.bulges.size() ? path.bulges[edge] : 0;
            }
        }
        return mirrored;
    }
    return path;
}

void PartMachining::WriteOutline() {
    const PartMachiningState& s = m_state;
    const OutlineShape shape = ChooseOutline();
    const PreviewColour colour = m_highlighted ? m_dxf.outlineHighlightColour : m_dxf.outlineColour;
    m_dxf.previewSmall = s.smallPart;
    m_dxf.previewHighlight = m_highlighted;
    m_dxf.nextIsPolygon = true;
    const double thickness = -s.thickness;
    if (shape == OutlineShape::Rectangle) {
        m_dxf.WriteRectangle(s.outlineLayer, colour, thickness, 0, 0, s.length, s.width);
    } else if (shape == OutlineShape::PointList) {
        const OutlinePath path = OutlineOf(shape);
        const bool flip = s.type == 2   ? m_rules->flag("cbFlipBottoms")
                          : s.type == 4 ? m_rules->flag("cbFlipFixed")
                                        : m_rules->flag("cbFlipTops");
        m_dxf.WritePointList(path.points, s.outlineLayer, flip, false, thickness, s.length, 0, 0);
    } else if (shape == OutlineShape::Comb) {
        m_dxf.WriteComb(s.outlineLayer, colour, false, s.thickness, 0,
                        std::max(0, int(value(mv::NotchCount))), 0, 0, 0, s.length, s.width);
    } else {
        m_dxf.WriteOutlinePath(OutlineOf(shape), s.outlineLayer, colour, thickness);
    }
    m_dxf.previewSmall = false;
    m_dxf.previewHighlight = false;
    m_dxf.nextIsPolygon = false;
}
