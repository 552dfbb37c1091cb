/*
 * Draws the preview shapes with QPainter. Each shape maps its millimetre points to pixels through
 * a PreviewFit, takes its pen from its flags and draws itself. FitScale computes that fit for a
 * sheet. TPreview paints the background and then its shapes in two passes, setting each shape's
 * filled flag as it goes, so only the first shape is filled.
 */
#include "dxf/preview_geometry.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace {

// Red sits in the low byte, green in the next and blue above them, so preview_colour::Red,
// 0x0000FF, gives QColor(255, 0, 0).
QColor colourOf(PreviewColour stored) {
    const auto c = static_cast<unsigned>(stored);
    return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                  static_cast<int>((c >> 16) & 0xFFu));
}

// The code divides by scale because scale is millimetres per pixel: with scale 2 and offset 20, x
// = 100 mm lands on pixel 70.
QPoint pixel(const PreviewFit& fit, double x, double y) {
    return QPoint(static_cast<int>(std::lround(fit.offsetX + x / fit.scale)),
                  static_cast<int>(std::lround(fit.offsetY + y / fit.scale)));
}

// The points as a ring: the first repeated after the last.
QPolygon ring(const std::vector<TPt>& points, const PreviewFit& fit) {
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()) + 1);
    for (const TPt& p : points)
        polygon.append(pixel(fit, p.x, p.y));
    // Repeating the first point makes drawPolyline draw the closing edge as well; the guard keeps
    // first() off an empty polygon.
    if (!points.empty()) polygon.append(polygon.first());
    return polygon;
}

QPen outlinePen(const TGeo& shape) {
    // Dotted overrides both the colour and the dashed flag.
    if (shape.dotted) return QPen(Qt::black, 1, Qt::DotLine);
    return QPen(colourOf(shape.colour), 1, shape.dashed ? Qt::DashLine : Qt::SolidLine);
}

} // namespace

void TPolyLine::Draw(QPainter& canvas, const PreviewFit& fit, const PreviewStyle& style) const {
    if (points.empty()) return;
    const QPolygon polygon = ring(points, fit);
    canvas.setPen(outlinePen(*this));
    canvas.drawPolyline(polygon);
    if (points.size() == 2 && style.showStart) {
        // Where the single cut starts.
        canvas.setPen(QPen(Qt::red, 2));
        canvas.drawLine(polygon[0], polygon[0] + QPoint(10, 10));
    } else if (arcMark && points.size() >= 2) {
        // The start of a corner outline: its first edge is hidden and a quarter arc drawn from the first
        // point, its radius the horizontal or the vertical run of that edge.
        const QColor hidden = canvas.brush().color();
        // The pen takes the current brush colour, which RenderPreview and TPreview::Draw set from
        // the style's brush, so the first edge already drawn is painted over in the canvas colour.
        canvas.setPen(QPen(hidden, 1));
        canvas.drawLine(polygon[0], polygon[1]);
        const QPoint run = polygon[1] - polygon[0];
        // When markAxis equals highlightA the radius is the horizontal run; otherwise it is the
        // vertical run.
        const int radius = std::abs(markAxis == highlightA ? run.x() : run.y());
        canvas.setPen(outlinePen(*this));
        // Qt measures angles in sixteenths of a degree, so the arc starts at twelve o'clock and
        // sweeps a quarter turn counter-clockwise to nine.
        canvas.drawArc(QRect(polygon[0].x() - radius, polygon[0].y() - radius, 2 * radius, 2 * radius),
                       90 * 16, 90 * 16);
    }
}

void TPolyGon::Draw(QPainter& canvas, const PreviewFit& fit, const PreviewStyle& style) const {
    if (points.empty()) return;
    // Restoring the previous brush keeps this polygon's fill from carrying over to the shapes
    // drawn after it.
    const QBrush previous = canvas.brush();
    if (filled) canvas.setBrush(colourOf(highlightB ? style.fillHighlight : style.fill));
    canvas.setPen(outlinePen(*this));
    canvas.drawPolygon(ring(points, fit));
    canvas.setBrush(previous);
}

void TCircle::Draw(QPainter& canvas, const PreviewFit& fit, const PreviewStyle&) const {
    const QPoint centre = pixel(fit, x, y);
    // The radius is at least one pixel, so a hole smaller than a pixel still shows.
    const int r = std::max(1, static_cast<int>(std::lround(radius / fit.scale)));
    canvas.setPen(outlinePen(*this));
    // The outline runs through the pixels centre - r to centre + r, both included.
    canvas.drawEllipse(QRect(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
}

PreviewFit FitScale(double length, double width, int canvasWidth, int canvasHeight, int margin) {
    const double w = canvasWidth - 2.0 * margin;
    const double h = canvasHeight - 2.0 * margin;
    PreviewFit fit{1, double(margin), double(margin)};
    // A size that is zero, negative or NaN, or a margin that uses up the canvas, leaves scale 1
    // with both offsets at the margin and so avoids dividing by zero.
    if (!(length > 0) || !(width > 0) || !(w > 0) || !(h > 0)) return fit;
    // Example: a 2440 by 1220 sheet in 600 by 400 pixels with margin 20 leaves 560 by 360. Since 2
    // > 1.56, scale is 2440/560 ≈ 4.357, the sheet is 280 pixels tall, and offsetY = 20 + (360 −
    // 280)/2 = 60.
    if (length / width > w / h) {
        fit.scale = length / w;
        fit.offsetY = margin + (h - std::round(width / fit.scale)) / 2;
    } else {
        fit.scale = width / h;
        fit.offsetX = margin + (w - std::round(length / fit.scale)) / 2;
    }
    return fit;
}

PreviewFit TPreview::FitScale(int canvasWidth, int canvasHeight, int margin) const {
    return ::FitScale(sheetLength, sheetWidth, canvasWidth, canvasHeight, margin);
}

int TPreview::RenderPreview(QPainter& canvas, int width, int height, PreviewColour background,
                            const PreviewStyle& style) {
    canvas.save();
    // Save and restore hand the painter back in the state the caller left it in.
    canvas.fillRect(QRect(0, 0, width, height), colourOf(background));
    canvas.setBrush(colourOf(style.brush));
    const int drawn = Draw(canvas, FitScale(width, height, kPreviewMargin), style);
    canvas.restore();
    return drawn;
}

int TPreview::Draw(QPainter& canvas, const PreviewFit& fit, const PreviewStyle& style) {
    canvas.save();
    canvas.setBrush(colourOf(style.brush));
    int drawn = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        TGeo& shape = *shapes[i];
        // The filled flag is rewritten on every draw, which is why Draw is not const; only shape 0
        // keeps it set.
        shape.filled = i == 0;
        if (i == 0 || shape.closed) {
            shape.Draw(canvas, fit, style);
            ++drawn;
        }
    }
    // The second pass starts at 1 because shape 0 was drawn in the first pass whether closed or
    // not, so the open shapes end up above every closed one.
    for (std::size_t i = 1; i < shapes.size(); ++i) {
        if (shapes[i]->closed) continue;
        shapes[i]->Draw(canvas, fit, style);
        ++drawn;
    }
    canvas.restore();
    return drawn;
}
