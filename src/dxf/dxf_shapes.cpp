// The shapes of TDxf: polylines built in the part's own frame and placed on the sheet.
#include "dxf/dxf_writer.h"

#include <algorithm>

// Each vertex gets the part origin added; with swapAxes its x and y are exchanged first.
std::vector<TDxf::PolyVertex> TDxf::placed(const std::vector<PolyVertex>& vertices, bool closed) const {
    std::vector<PolyVertex> out;
    out.reserve(vertices.size());
    if (!swapAxes) {
        for (const PolyVertex& v : vertices)
            out.push_back({v.x + m_originX, v.y + m_originY, v.bulge});
        return out;
    }
    // Exchanging x and y mirrors the shape across the diagonal, which turns its arcs the other way. An
    // open path keeps its order (where a cut starts matters) with its bulges negated; a closed one is walked
    // backwards from the same first point, so its winding and its arcs' sense stay as they were.
    const auto exchanged = [&](const PolyVertex& v, double bulge) {
        return PolyVertex{v.y + m_originX, v.x + m_originY, bulge};
    };
    const std::size_t n = vertices.size();
    // A closed path of fewer than three points is handled as an open one.
    if (!closed || n < 3) {
        for (const PolyVertex& v : vertices)
            out.push_back(exchanged(v, -v.bulge));
        return out;
    }
    // With n = 4 the output visits original points 0, 3, 2, 1. Output vertex k takes the bulge of
    // original edge n-1-k, the edge that now leaves it: at k = 1, point 3 gets edge 2's bulge, for
    // edge 2 to 3 now runs 3 to 2. Reversing negates a bulge and mirroring negates it again, so
    // the value is copied unchanged.
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t at = (n - k) % n; // the point walked to
        const std::size_t edge = n - 1 - k; // the edge walked backwards starts at this point
        out.push_back(exchanged(vertices[at], vertices[edge].bulge));
    }
    return out;
}

DxfPoint TDxf::placedPoint(double x, double y) const {
    if (swapAxes) std::swap(x, y);
    return {x + m_originX, y + m_originY};
}

// POLYLINE is emitted first so that Emit can start the preview shape that this method colours and
// fills. Envelope::Point writes a point carrying thickness only when closed; Envelope::None writes
// the name instead, if one is given; NoneNoFollow leaves out the point and the follow flag.
void TDxf::writePolyline(const QString& layer, PreviewColour colour, bool closed, double thickness, double z,
                         const std::vector<PolyVertex>& vertices, Envelope envelope, DxfPoint envelopePoint,
                         const QString& name, const char* bulgePattern) {
    Emit(DxfGroup::PolylineStart);
    if (m_previewShape) m_previewShape->colour = colour;
    SetLayer(layer);
    if (envelope == Envelope::None && !name.isEmpty()) Emit(DxfGroup::Name, name);
    if (closed) Emit(DxfGroup::Closed);
    if (envelope == Envelope::Point) EmitPoint(envelopePoint.x, envelopePoint.y, z, closed ? thickness : 0);
    if (envelope != Envelope::NoneNoFollow) Emit(DxfGroup::FollowFlag, QStringLiteral("1"));
    for (const PolyVertex& v : vertices) {
        // The preview gets straight segments between vertices; bulges reach only the file.
        if (m_previewShape) m_previewShape->AddPoint(v.x, PreviewY(v.y));
        writeVertex(v, z, bulgePattern, nullptr);
    }
    Emit(DxfGroup::SequenceEnd);
    Emit(DxfGroup::Comment, QString::fromLatin1(kDxfSeparator));
}

// A straight cut from (x, y) along one axis by dx or dy, with the other offset ignored. It starts
// at (x, y) when startAtEnd equals the member reverse, and at the far end otherwise.
void TDxf::WriteSegment(const QString& layer, PreviewColour colour, bool startAtEnd, bool alongY, double dx,
                        double dy, double x, double y, double z) {
    const PolyVertex anchor{x, y, 0};
    const PolyVertex end = alongY ? PolyVertex{x, y + dy, 0} : PolyVertex{x + dx, y, 0};
    const std::vector<PolyVertex> path =
        startAtEnd == reverse ? std::vector<PolyVertex>{anchor, end} : std::vector<PolyVertex>{end, anchor};
    writePolyline(layer, colour, false, 0, z, placed(path, false), Envelope::Point, placedPoint(x, y));
}

// Runs from a to b when exactly one of invert and reverse is set, and from b to a otherwise; the
// envelope point is a either way.
void TDxf::WriteLine(DxfPoint a, DxfPoint b, const QString& layer, bool invert, PreviewColour colour,
                     double z) {
    const PolyVertex first{a.x, a.y, 0};
    const PolyVertex second{b.x, b.y, 0};
    const std::vector<PolyVertex> path =
        invert != reverse ? std::vector<PolyVertex>{first, second} : std::vector<PolyVertex>{second, first};
    writePolyline(layer, colour, false, 0, z, placed(path, false), Envelope::Point, placedPoint(a.x, a.y));
}

// An offset equal to skipValue drops its point. With dx 5 and dy equal to skipValue, the path is
// (x, y) then (x + 5, y), or the reverse order when startAtEnd differs from reverse.
void TDxf::WriteCorner(const QString& layer, PreviewColour colour, bool startAtEnd, double skipValue,
                       double dx, double dy, double x, double y, double z) {
    std::vector<PolyVertex> between;
    if (dx != skipValue) between.push_back({x + dx, y, 0});
    if (dy != skipValue) between.push_back({x, y + dy, 0});
    std::vector<PolyVertex> path;
    const PolyVertex anchor{x, y, 0};
    if (startAtEnd == reverse) path.push_back(anchor);
    path.insert(path.end(), between.begin(), between.end());
    if (startAtEnd != reverse) path.push_back(anchor);
    writePolyline(layer, colour, false, 0, z, placed(path, false), Envelope::Point, placedPoint(x, y));
}

// Corners run counter-clockwise for positive width and length (x right, y up), starting at (x, y),
// which is also the envelope point.
void TDxf::WriteRectangle(const QString& layer, PreviewColour colour, double thickness, double x, double y,
                          double width, double length) {
    const std::vector<PolyVertex> path = {
        {x, y, 0}, {x + width, y, 0}, {x + width, y + length, 0}, {x, y + length, 0}};
    writePolyline(layer, colour, true, thickness, 0, placed(path, true), Envelope::Point, placedPoint(x, y));
}

void TDxf::WritePolygon(const std::vector<DxfPoint>& points, PreviewColour colour, const QString& layer,
                        double thickness) {
    if (points.empty()) return;
    std::vector<PolyVertex> path;
    for (const DxfPoint& p : points)
        path.push_back({p.x, p.y, 0});
    writePolyline(layer, colour, true, thickness, 0, placed(path, true), Envelope::Point,
                  placedPoint(points.front().x, points.front().y));
}

void TDxf::WritePointList(const std::vector<DxfPoint>& points, const QString& layer, bool mirror, bool invert,
                          double thickness, double extent, double x, double y) {
    if (points.empty()) return;
    // Mirrored when exactly one of mirror and invert is set: each x becomes extent - x, so with
    // extent 600 a point at 100 goes to 500. The vertex order is kept, and x and y give only the
    // envelope point.
    const bool mirrored = mirror != invert;
    std::vector<PolyVertex> path;
    for (const DxfPoint& p : points)
        path.push_back({mirrored ? extent - p.x : p.x, p.y, 0});
    writePolyline(layer, outlineColour, true, thickness, 0, placed(path, true), Envelope::Point,
                  placedPoint(x, y));
}

// Appends one side of a slot from start to end. With w > 0 it adds an arc of radius w/2, a
// straight of run - w and a second arc, each started by kQuarterBulge on a vertex. Along x from
// (0, 0) to (100, 0) with w 10 and run 100, it appends (0, 0) with an arc, (5, -5), (95, -5) with
// an arc, and (100, 0).
void TDxf::halfSlot(std::vector<PolyVertex>& out, double w, double run, bool alongX, DxfPoint start,
                    DxfPoint end) const {
    out.push_back({start.x, start.y, 0});
    if (w > 0) {
        double r = w / 2;
        double straight = run - w;
        // An end lying before the start flips both the offset and the straight, so the side runs
        // the other way.
        if ((alongX && end.x < start.x) || (!alongX && end.y < start.y)) {
            r = -r;
            straight = -straight;
        }
        out.back().bulge = kQuarterBulge;
        const DxfPoint arcEnd =
            alongX ? DxfPoint{start.x + r, start.y - r} : DxfPoint{start.x + r, start.y + r};
        out.push_back({arcEnd.x, arcEnd.y, 0});
        // When run equals w there is no straight, and the second arc starts where the first one
        // ends.
        if (straight != 0) {
            if (alongX)
                out.push_back({arcEnd.x + straight, arcEnd.y, 0});
            else
                out.push_back({arcEnd.x, arcEnd.y + straight, 0});
        }
        out.back().bulge = kQuarterBulge;
    }
    out.push_back({end.x, end.y, 0});
}

// Joins two halfSlot sides into one closed outline: along x, the bottom runs left to right and the
// top right to left; along y, the right side runs up and the left side down. With no width it is
// the rectangle x to x + e1 by y to y + e2.
void TDxf::writeSlot(const QString& layer, PreviewColour colour, double thickness, double slotWidth,
                     bool alongX, double x, double y, double e1, double e2, DxfPoint envelope) {
    std::vector<PolyVertex> path;
    if (alongX) {
        halfSlot(path, slotWidth, e1, true, {x, y}, {x + e1, y});
        halfSlot(path, slotWidth, e1, true, {x + e1, y + e2}, {x, y + e2});
    } else {
        halfSlot(path, slotWidth, e2, false, {x + e1, y}, {x + e1, y + e2});
        halfSlot(path, slotWidth, e2, false, {x, y + e2}, {x, y});
    }
    writePolyline(layer, colour, true, thickness, 0, placed(path, true), Envelope::Point,
                  placedPoint(envelope.x, envelope.y));
}

void TDxf::WriteSlotA(const QString& layer, PreviewColour colour, bool shift, bool alongX, double slotWidth,
                      double thickness, double x, double y, double e1, double e2) {
    // The width is capped at e2 and taken off e1. With shift false, x 200, e1 100 and width 10, x
    // becomes 105 and e1 becomes 90; with shift true, x becomes 205. Without a width or a shift,
    // the slot moves left by e1.
    double w = slotWidth;
    if (w > 0) {
        w = std::min(w, e2);
        x = shift ? x + w / 2 : x - (e1 - w / 2);
        e1 -= w;
    } else if (!shift) {
        x -= e1;
    }
    writeSlot(layer, colour, thickness, w, alongX, x, y, e1, e2, {x, y});
}

void TDxf::WriteSlotB(const QString& layer, PreviewColour colour, bool direction, bool second,
                      double slotWidth, double thickness, double x, double y, double e1, double e2) {
    // Along y when exactly one of direction and second is set. The width is capped at e1 in both
    // cases, taken off the run, and half of it moves the start.
    const bool alongY = direction != second;
    double w = slotWidth;
    if (w > 0) {
        w = std::min(w, e1);
        if (alongY) {
            e2 -= w;
            y += w / 2;
        } else {
            e1 -= w;
            x += w / 2;
        }
    }
    writeSlot(layer, colour, thickness, w, !alongY, x, y, e1, e2, {x + 10, y});
}

void TDxf::WriteSlotC(const QString& layer, PreviewColour colour, bool alongY, double slotWidth,
                      double thickness, double x, double y, double e1, double e2) {
    writeSlot(layer, colour, thickness, slotWidth, !alongY, x, y, e1, e2, {x, y});
}

void TDxf::WriteSlotD(const QString& layer, PreviewColour colour, bool alongX, double slotWidth,
                      double thickness, double x, double y, double e1, double e2) {
    writeSlot(layer, colour, thickness, slotWidth, alongX, x, y, e1, e2, {x, y});
}

// Notches are cut into the bottom edge (along x) or the right edge (along y) of the rectangle x to
// x + e1 by y to y + e2. With run 100, spread 0 and count 3, the pitch is 25 and the notch centres
// lie at 25, 50 and 75; each notch is toothWidth wide and (across + toothDepth) / 2 deep.
void TDxf::WriteComb(const QString& layer, PreviewColour colour, bool alongY, double toothWidth,
                     double toothDepth, int count, double spread, double x, double y, double e1, double e2) {
    count = std::max(count, 0);
    const double run = alongY ? e2 : e1;
    const double across = alongY ? e1 : e2;
    const double pitch = (run + spread) / (count + 1);
    const double depth = (across + toothDepth) / 2;
    const double h = toothWidth / 2;
    std::vector<PolyVertex> path;
    path.push_back({x, y, 0});
    if (alongY) path.push_back({x + e1, y, 0});
    double s = -spread / 2;
    for (int i = 0; i < count; ++i) {
        s += pitch;
        if (alongY) {
            path.push_back({x + e1, y + s - h, 0});
            path.push_back({x + e1 - depth, y + s - h, 0});
            path.push_back({x + e1 - depth, y + s + h, 0});
            path.push_back({x + e1, y + s + h, 0});
        } else {
            path.push_back({x + s - h, y, 0});
            path.push_back({x + s - h, y + depth, 0});
            path.push_back({x + s + h, y + depth, 0});
            path.push_back({x + s + h, y, 0});
        }
    }
    if (!alongY) path.push_back({x + e1, y, 0});
    path.push_back({x + e1, y + e2, 0});
    path.push_back({x, y + e2, 0});
    writePolyline(layer, colour, true, 0, 0, placed(path, true), Envelope::NoneNoFollow, {});
}

// An open, three-sided outline of a bore into an edge: diameter wide and depth deep from the hole
// line, running the other way when invert is set. On length with diameter 8, depth 12 and hole
// (50, 0), it gives (54, 0), (54, 12), (46, 12), (46, 0).
void TDxf::WriteEdgeBore(bool onLength, const QString& layer, const QString& operationName,
                         PreviewColour colour, double diameter, double depth, double holeX, double holeY,
                         bool invert) {
    const double r = diameter / 2;
    const double d = invert ? -depth : depth;
    std::vector<PolyVertex> path;
    if (onLength) {
        const double x0 = holeX - r;
        path = {{x0 + diameter, holeY, 0}, {x0 + diameter, holeY + d, 0}, {x0, holeY + d, 0}, {x0, holeY, 0}};
    } else {
        const double y0 = holeY - r;
        path = {{holeX, y0, 0}, {holeX + d, y0, 0}, {holeX + d, y0 + diameter, 0}, {holeX, y0 + diameter, 0}};
    }
    writePolyline(layer, colour, false, 0, 0, placed(path, false), Envelope::None, {}, operationName);
}

void TDxf::WriteOutlinePath(const OutlinePath& outline, const QString& layer, PreviewColour colour,
                            double thickness) {
    if (outline.points.empty()) return;
    std::vector<PolyVertex> path;
    for (std::size_t i = 0; i < outline.points.size(); ++i) {
        // The arc flag takes precedence over the bulge list; a point past the end of either list
        // counts as no arc and bulge 0.
        const bool arc = i < outline.arcs.size() && outline.arcs[i];
        const double bulge = i < outline.bulges.size() ? outline.bulges[i] : 0;
        path.push_back({outline.points[i].x, outline.points[i].y, arc ? -kQuarterBulge : bulge});
    }
    const std::vector<PolyVertex> file = placed(path, true);
    // The envelope point is the first vertex after placement, so the origin and the swap are not
    // applied twice.
    writePolyline(layer, colour, true, thickness, 0, file, Envelope::Point, {file.front().x, file.front().y});
}
