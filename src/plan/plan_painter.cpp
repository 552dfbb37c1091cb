/*
 * Turns a sheet's millimetre layout into pixels and paints it with QPainter. ComputePlanGeometry,
 * or PlanPictureGeometry for the fixed print box, fixes the scale, origin and kerf gap once per
 * sheet. PartPixelRect maps each part through that geometry and the layout's mirroring, and
 * DrawSheet fills every part and, when the scale is detailed and style.details is set, adds edging
 * lines, dimensions and the part text. PaintSheet, PaintThumbnail and PaintPlanPicture pick the
 * style and the empty-sheet colour; PaintPartTexts and PaintCuts draw over a sheet painted
 * elsewhere. The public painting functions leave the painter's pen, brush and font as they found
 * them.
 */
#include "plan/plan_painter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

int Round(double v) {
    // Halves round away from zero, so 2.5 gives 3; every pixel position here goes through this.
    return int(std::lround(v));
}

// Part types whose left and right edges are entered the other way round.
bool EdgesEnteredMirrored(int partType) {
    return partType == 7 || partType == 21 || partType == 31 || partType == 34;
}

// A whole number from the start of a text, 0 when it is not one.
int LeadingNumber(const QString& text) {
    bool ok = false;
    // Only a text that is wholly an integer once trimmed counts: " 42 " gives 42, while "42a" or
    // an empty text gives 0.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

PixelRect Shrunk(const PixelRect& r, int by) {
    // A rectangle narrower than twice `by` comes out with right below left; callers clamp the
    // widths they derive from it with std::max(0, ...).
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

} // namespace

PlanGeometry ComputePlanGeometry(QSize box, int margin, double length, double width, double trim,
                                 double kerf) {
    PlanGeometry g;
    g.trim = trim;
    g.fullLength = length + 2 * trim;
    g.fullWidth = width + 2 * trim;
    // Kept at least 1 so the ratio and the scale never divide by zero, even when the margins take
    // the whole box.
    const int availableWidth = std::max(1, box.width() - 2 * margin);
    const int availableHeight = std::max(1, box.height() - 2 * margin);
    // A sheet with no length or width keeps scale 1 and zero pixel sizes and just sits at the
    // margin.
    if (g.fullLength <= 0 || g.fullWidth <= 0) {
        g.originX = margin;
        g.originY = margin;
        return g;
    }
    const double ratio = double(availableWidth) / availableHeight;
    // The sheet fills the width when it is relatively longer than the free box, else the height.
    // Box 900 x 375 with margin 10 leaves 880 x 355 (ratio 2.48); a 2800 x 2070 sheet with trim 10
    // is 2820 x 2090 (ratio 1.35), so it fills the height: scale 2090 / 355 = 5.89 mm per pixel,
    // width 479 px, originX round(401 * 0.5 + 10) = 211.
    if (g.fullLength / g.fullWidth > ratio) {
        g.scale = g.fullLength / availableWidth;
        g.originX = margin;
        g.originY = Round((availableHeight - Round(g.fullWidth / g.scale)) * 0.5 + margin);
    } else {
        g.scale = g.fullWidth / availableHeight;
        g.originY = margin;
        g.originX = Round((availableWidth - Round(g.fullLength / g.scale)) * 0.5 + margin);
    }
    g.sheetWidthPx = Round(g.fullLength / g.scale);
    g.sheetHeightPx = Round(g.fullWidth / g.scale);
    // The kerf gap is shown only when detailed and the kerf is at least 1 mm. shrink takes a pixel
    // off each part's right and bottom; gap moves parts by a pixel only on a trimmed sheet.
    if (g.detailed() && kerf >= 1) {
        g.shrink = 1;
        g.gap = trim != 0 ? 1 : 0;
    }
    return g;
}

PixelRect PartPixelRect(const PlanGeometry& g, int layout, double x, double y, double length, double width) {
    // Adds the trim back because the origin is the untrimmed sheet's corner. With scale 5, trim 10
    // and gap 1, a part at x 0 of length 500 gives L = round(1 + 10 / 5) = 3 and R = round(1 + 510
    // / 5) = 103.
    const auto px = [&](double v) { return Round(g.gap + (g.trim + v) / g.scale); };
    const int L = px(x), R = px(x + length), T = px(y), B = px(y + width);
    const int ox = g.originX, oy = g.originY, sw = g.sheetWidthPx, sh = g.sheetHeightPx, s = g.shrink;
    const bool mirrorX = layout == 1 || layout == 2;
    const bool mirrorY = layout == 2 || layout == 3;
    PixelRect r;
    // A mirrored part is the exact mirror image within the sheet's pixels, its kerf gap still at the right
    // and bottom.
    if (mirrorX) {
        // Mirroring swaps the roles of L and R. With origin 10, sheet width 479, L 3, R 103 and
        // shrink 1: unmirrored left 13 and right 112, mirrored left 10 + 479 - 103 = 386 and right
        // 10 + 479 - 3 - 1 = 485.
        r.left = ox + sw - R;
        r.right = ox + sw - L - s;
    } else {
        r.left = ox + L;
        r.right = ox + R - s;
    }
    if (mirrorY) {
        r.top = oy + sh - B;
        r.bottom = oy + sh - T - s;
    } else {
        r.top = oy + T;
        r.bottom = oy + B - s;
    }
    return r;
}

std::array<double, 4> EdgeSideColors(const std::array<double, 4>& edgeColor, int partType, bool turned) {
    // Edges 1..4 as the part lies unturned: bottom, top, left, right.
    std::array<double, 4> e = edgeColor;
    // Entries 3 and 4 are swapped before any turning, so the turn below acts on sides as the part
    // lies.
    if (EdgesEnteredMirrored(partType)) std::swap(e[2], e[3]);
    if (!turned) return e;
    // Turned: the bottom shows edge 4, the top edge 3, the left edge 1, the right edge 2.
    return {e[3], e[2], e[0], e[1]};
}

QString PartName(const TPart& part, const PartTextRules& rules) {
    const TPartDetails* d = part.details.get();
    QString name = d ? d->Description : QString();
    // The code replaces the description only when useCode is set and a partCode function is
    // present; a part without details otherwise gets an empty name.
    if (rules.useCode && rules.partCode) {
        name = rules.partCode(part.PartType);
        const bool pullOut = (part.PartType >= 20 && part.PartType <= 24) || part.PartType == 36;
        // Replaces the code's first character; needs details to read Doors, so a part without them
        // keeps its code unchanged.
        if (pullOut && d && d->Doors[2] == 1 && !name.isEmpty()) name.replace(0, 1, QLatin1Char('P'));
    }
    return name;
}

QString PartText(const TPart& part, const PartTextRules& rules) {
    const TPartDetails* d = part.details.get();
    const QString name = PartName(part, rules);
    // A part without details prints 0 for both cabinet and part id.
    const QString cab = QString::number(d ? LeadingNumber(d->Cabinet) : 0);
    const QString id = QString::number(d ? LeadingNumber(d->PartID) : 0);
    // Cabinet "3", name "Side" and id "17" give "3=Side" for 0, "3=Side=17" for 2 and "17=Side"
    // for 1 or any other value.
    switch (rules.printedId) {
    case 0:
        return cab + QLatin1Char('=') + name;
    case 2:
        return cab + QLatin1Char('=') + name + QLatin1Char('=') + id;
    default:
        return id + QLatin1Char('=') + name;
    }
}

QColor StoredColor(double stored) {
    // Values above 0xFFFFFF are invalid too. The low byte is red: stored 255 gives pure red,
    // 0xFF0000 pure blue.
    if (stored < 0 || stored > 0xFFFFFF) return {};
    // The conversion drops any fraction of the stored value.
    const auto v = static_cast<quint32>(stored);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void InstallPlanFontStandIns() {
    QFont::insertSubstitutions(
        QStringLiteral("Arial"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
}

QFont CanvasFont(const PlanStyle& style) {
    // Sized in pixels of the picture, as the screen shows a point size (96 per inch), so a PDF or any other
    // device draws the same plan as the window.
    QFont font(style.fontFamily);
    // Size 8 gives 8 * 96 / 72 = 10.67, so 11 pixels; a zero or negative size still gives 1.
    font.setPixelSize(std::max(1, Round(style.fontSize * 96.0 / 72.0)));
    return font;
}

QFont VerticalFont(const PlanStyle& style) {
    QFont font(style.fontFamily);
    // Size 8 gives a 12-pixel font.
    font.setPixelSize(std::max(1, Round(style.fontSize * 1.5)));
    font.setWeight(QFont::Light);
    return font;
}

bool PartTextFits(const QString& text, const PixelRect& rect, bool turned, const QFont& font) {
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const PixelRect inner = Shrunk(rect, 2);
    // A turned part's text runs upright, so it is measured against the height instead of the
    // width.
    const int across = turned ? inner.bottom - inner.top : inner.right - inner.left;
    // The text must leave one line height free at each end for the dimensions. Inner width 96 with
    // a 13-pixel line height allows text up to 70 pixels wide.
    return across - 2 * h >= w;
}

namespace {

// Text running upwards from (x, y): the first character at the bottom.
void DrawUpright(QPainter& p, int x, int y, const QString& text) {
    p.save();
    p.translate(x, y);
    p.rotate(-90);
    // After the -90° turn the local y axis points right on screen, so dropping the baseline by one
    // ascent keeps the glyphs to the right of x as they read upward from y.
    p.drawText(QPoint(0, p.fontMetrics().ascent()), text);
    p.restore();
}

void DrawSheetRect(QPainter& p, const PlanGeometry& g, bool empty) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(empty ? QColor(Qt::yellow) : QColor(Qt::white));
    // Minus 1 because a 1-pixel pen outline spans one pixel more than the given width and height.
    p.drawRect(g.originX, g.originY, g.sheetWidthPx - 1, g.sheetHeightPx - 1);
}

void DrawEdging(QPainter& p, const PixelRect& r, const TPart& part) {
    if (!part.details) return;
    // The part's rotated flag decides whether the edges turn with it.
    const std::array<double, 4> side = EdgeSideColors(part.details->edgeColor, part.PartType, part.rotated);
    // Each line twice, the second a pixel further inside.
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass moves the line one pixel inward from its side: the bottom is drawn at bottom -
        // 2 and then bottom - 3, the top at top + 1 and then top + 2.
        const int in = pass;
        const struct {
            double color;
            QLine line;
        } lines[] = {
            {side[0], QLine(r.left, r.bottom - 2 - in, r.right - 1, r.bottom - 2 - in)},
            {side[1], QLine(r.left, r.top + 1 + in, r.right - 1, r.top + 1 + in)},
            {side[2], QLine(r.left + 1 + in, r.top, r.left + 1 + in, r.bottom - 1)},
            {side[3], QLine(r.right - 2 - in, r.top, r.right - 2 - in, r.bottom - 1)},
        };
        for (const auto& l : lines) {
            const QColor color = StoredColor(l.color);
            // A side whose stored colour is -1 or out of range has no edging and is skipped.
            if (!color.isValid()) continue;
            p.setPen(QPen(color, 2, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(l.line);
        }
    }
}

void DrawDimensions(QPainter& p, const PixelRect& r, const TPart& part, const PlanStyle& style,
                    const QFont& canvas, const QFont& vertical) {
    const PixelRect inner = Shrunk(r, 2);
    p.setPen(Qt::black);
    p.setFont(canvas);
    const QString length = FormatLength(style.unit, part.length);
    // The length goes at the top right, 4 pixels in from the right edge; the width then runs
    // upright up the left edge from the bottom.
    p.drawText(QRect(inner.left, inner.top, inner.right - inner.left - 4, inner.bottom - inner.top),
               Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, length);
    p.setFont(vertical);
    DrawUpright(p, inner.left, inner.bottom, FormatLength(style.unit, part.width));
}

void DrawPartText(QPainter& p, const PixelRect& r, const QString& text, bool turned, bool red,
                  const QFont& canvas, const QFont& vertical) {
    const PixelRect inner = Shrunk(r, 2);
    p.setPen(red ? QColor(Qt::red) : QColor(Qt::black));
    // A text longer than the part is shortened with an ellipsis rather than running over its neighbours.
    if (!turned) {
        p.setFont(canvas);
        const QString shown =
            QFontMetrics(canvas).elidedText(text, Qt::ElideRight, std::max(0, inner.right - inner.left));
        p.drawText(inner.toQRect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
        return;
    }
    p.setFont(vertical);
    const QFontMetrics metrics(vertical);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max(0, inner.bottom - inner.top));
    const int w = metrics.horizontalAdvance(shown);
    const int h = metrics.height();
    const int centreX = (inner.left + inner.right) / 2;
    const int centreY = (inner.top + inner.bottom) / 2;
    // The upright text is h wide and w tall on screen, so starting h / 2 left and w / 2 below the
    // centre centres it both ways; a 60 by 13 text centred at (100, 200) starts at (94, 230).
    DrawUpright(p, centreX - h / 2, centreY + w / 2, shown);
}

} // namespace

namespace {

std::vector<DrawnPart> DrawSheet(QPainter& p, const SheetDrawing& sheet, const PlanStyle& style,
                                 bool yellowWhenEmpty) {
    std::vector<DrawnPart> drawn;
    const PlanGeometry& g = sheet.geometry;
    p.save();
    // Only the thumbnail call asks for yellow, and only when the sheet holds no part.
    DrawSheetRect(p, g, yellowWhenEmpty && sheet.parts.empty());
    const QFont canvas = CanvasFont(style);
    const QFont vertical = VerticalFont(style);
    int number = 0;
    for (const TPart* part : sheet.parts) {
        const PixelRect r = PartPixelRect(g, sheet.layout, part->x, part->y, part->length, part->width);
        const bool selected = sheet.selected == part;
        QColor fill = style.partFill;
        // A selected part's fill wins over the rotated fill; rotated parts get their own fill only
        // while colorRotated is set.
        if (selected)
            fill = style.selectedFill;
        else if (part->rotated && style.colorRotated)
            fill = style.rotatedFill;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(fill);
        // Minus 1 matches the pen's extra pixel; clamped so a part thinner than a pixel draws no
        // negative size.
        p.drawRect(r.left, r.top, std::max(0, r.right - r.left - 1), std::max(0, r.bottom - r.top - 1));
        // Numbers count from 1 in drawing order and are given even when not detailed, so a part
        // keeps its number at every scale.
        DrawnPart out{part, ++number, {}};
        // A coarse drawing leaves rect all zero, and contains() is false for it, so clicks find no
        // part.
        if (g.detailed()) {
            out.rect = r;
            if (style.details) {
                DrawEdging(p, r, *part);
                const QString text = PartText(*part, style.text);
                // The dimensions appear only when the text leaves room for them; the text itself
                // is always drawn, elided if needed.
                if (PartTextFits(text, r, part->rotated, canvas))
                    DrawDimensions(p, r, *part, style, canvas, vertical);
                // A null marked set means no red texts.
                const bool red = sheet.marked && sheet.marked->count(part);
                DrawPartText(p, r, text, part->rotated, red, canvas, vertical);
            }
        }
        drawn.push_back(out);
    }
    p.restore();
    return drawn;
}

} // namespace

std::vector<DrawnPart> PaintSheet(QPainter& p, const SheetDrawing& sheet, const PlanStyle& style) {
    return DrawSheet(p, sheet, style, false);
}

std::vector<DrawnPart> PaintPartTexts(QPainter& p, const SheetDrawing& sheet, const PlanStyle& style) {
    std::vector<DrawnPart> drawn;
    const PlanGeometry& g = sheet.geometry;
    p.save();
    const QFont canvas = CanvasFont(style);
    const QFont vertical = VerticalFont(style);
    int number = 0;
    for (const TPart* part : sheet.parts) {
        DrawnPart out{part, ++number, {}};
        if (g.detailed()) {
            out.rect = PartPixelRect(g, sheet.layout, part->x, part->y, part->length, part->width);
            // Here the selected part is shown by red text, as no fill is drawn.
            const bool red = sheet.selected == part || (sheet.marked && sheet.marked->count(part));
            DrawPartText(p, out.rect, PartText(*part, style.text), part->rotated, red, canvas, vertical);
        }
        drawn.push_back(out);
    }
    p.restore();
    return drawn;
}

void PaintThumbnail(QPainter& p, QSize size, const QColor& frame, const SheetDrawing& sheet,
                    const PlanStyle& style) {
    p.save();
    p.setPen(QPen(frame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    // A copy, so the caller's style keeps its details; the thumbnail shows only the frame and
    // fills.
    PlanStyle plain = style;
    plain.details = false;
    DrawSheet(p, sheet, plain, true);
    p.restore();
}

PlanGeometry PlanPictureGeometry(double stockLength, double stockWidth, double trim, double kerf) {
    return ComputePlanGeometry(kPlanPictureSize, kPictureMargin, stockLength, stockWidth, trim, kerf);
}

std::vector<DrawnPart> PaintPlanPicture(QPainter& p, const SheetDrawing& sheet, PlanStyle style,
                                        const PlanPictureOptions& options) {
    // Without colour the selected part is not highlighted, while rotated parts stay light grey
    // when colorRotated is set.
    if (!options.color) {
        style.partFill = Qt::white;
        style.rotatedFill = QColor(224, 224, 224);
        style.selectedFill = Qt::white;
    }
    // The whole box is filled first so the margins around the sheet take the background.
    p.fillRect(QRect(QPoint(0, 0), kPlanPictureSize),
               options.printing ? QColor(Qt::white) : style.background);
    return PaintSheet(p, sheet, style);
}

void PaintCuts(QPainter& p, const PlanGeometry& g, int layout, double kerf, const std::vector<SawCut>& cuts,
               const PlanStyle& style) {
    const bool mirrorX = layout == 1 || layout == 2;
    const bool mirrorY = layout == 2 || layout == 3;
    // A point of the untrimmed sheet in pixels.
    const auto px = [&](double x) {
        // No trim term, unlike PartPixelRect: cut positions are measured on the untrimmed sheet.
        // Mirroring leaves out the shrink pixel.
        const int v = Round(g.gap + x / g.scale);
        return mirrorX ? g.originX + g.sheetWidthPx - v : g.originX + v;
    };
    const auto py = [&](double y) {
        const int v = Round(g.gap + y / g.scale);
        return mirrorY ? g.originY + g.sheetHeightPx - v : g.originY + v;
    };
    p.save();
    QFont font = CanvasFont(style);
    font.setBold(true);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const QColor red(220, 0, 0);
    for (const SawCut& cut : cuts) {
        // A cut at 500 with a 4 mm kerf is drawn at 502 mm.
        const double middle = cut.at + kerf / 2;
        // An X cut is a line at fixed x running from `from` to `to` along y; a Y cut is the same
        // turned.
        const QPoint a =
            cut.axis == CutAxis::X ? QPoint(px(middle), py(cut.from)) : QPoint(px(cut.from), py(middle));
        const QPoint b =
            cut.axis == CutAxis::X ? QPoint(px(middle), py(cut.to)) : QPoint(px(cut.to), py(middle));
        p.setPen(QPen(red, 1, Qt::DashLine));
        p.drawLine(a, b);
        const QString number = QString::number(cut.n);
        // The label box is 4 pixels wider than the number and one line high.
        const QSize box(metrics.horizontalAdvance(number) + 4, metrics.height());
        const QPoint centre = (a + b) / 2;
        const QRect label(centre - QPoint(box.width() / 2, box.height() / 2), box);
        p.setPen(QPen(red, 1));
        // The pen turns solid for the box, and its white fill hides the dashed line under the
        // number.
        p.setBrush(Qt::white);
        p.drawRect(label.adjusted(0, 0, -1, -1));
        p.drawText(label, Qt::AlignCenter, number);
    }
    p.restore();
}
