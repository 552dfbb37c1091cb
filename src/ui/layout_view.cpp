/*
 * Draws one sheet to scale and turns mouse input into zoom, pan and part clicks. geometry() places
 * the sheet in pixels from the widget's size, the zoom and the pan, and painting and hit testing
 * both go through it, so a click finds the part drawn under the pointer. A left press and release
 * on a part become partPressed and partReleased; a press elsewhere starts a drag that moves the
 * pan until the button comes up. Setting another sheet, fit() and zooming back to 1 all return to
 * the whole sheet.
 */
#include "ui/layout_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Zoom 1 is the whole sheet fitted to the view; the zoom stays within these bounds.
constexpr double kMinZoom = 1;
constexpr double kMaxZoom = 64;
constexpr double kZoomStep = 1.25; // per notch of the wheel
} // namespace

LayoutView::LayoutView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pb"));
    setMouseTracking(false);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(120, 80);
}

void LayoutView::setSheet(std::optional<Sheet> sheet) {
    m_sheet = std::move(sheet);
    // Each new sheet, or none, starts fitted again.
    m_zoom = 1;
    m_pan = {};
    update();
}

void LayoutView::setStyle(const PlanStyle& style) {
    m_style = style;
    update();
}

void LayoutView::setSelected(const TPart* part) {
    m_selected = part;
    update();
}

void LayoutView::setPreview(std::shared_ptr<TPreview> preview, bool showText, const PreviewStyle& style) {
    m_preview = std::move(preview);
    m_previewText = showText;
    m_previewStyle = style;
    update();
}

void LayoutView::setCuts(std::vector<SawCut> cuts) {
    m_cuts = std::move(cuts);
    update();
}

void LayoutView::setMarked(std::unordered_set<const TPart*> marked) {
    m_marked = std::move(marked);
    update();
}

PlanGeometry LayoutView::geometry() const {
    if (!m_sheet) return {};
    // The sheet is laid out in a box the zoom makes larger, moved by the pan; every figure stays whole
    // pixels.
    const QSize box(int(std::lround(width() * m_zoom)), int(std::lround(height() * m_zoom)));
    PlanGeometry g = ComputePlanGeometry(box, int(std::lround(kViewMargin * m_zoom)), m_sheet->length,
                                         m_sheet->width, m_sheet->trim, m_sheet->kerf);
    g.originX += m_pan.x();
    g.originY += m_pan.y();
    return g;
}

SheetDrawing LayoutView::drawing() const {
    SheetDrawing d;
    if (!m_sheet) return d;
    d.geometry = geometry();
    d.layout = m_sheet->layout;
    d.kerf = m_sheet->kerf;
    d.parts = m_sheet->parts;
    d.selected = m_selected;
    d.marked = &m_marked;
    return d;
}

std::vector<DrawnPart> LayoutView::drawnParts() const {
    std::vector<DrawnPart> out;
    if (!m_sheet) return out;
    const PlanGeometry g = geometry();
    int number = 0;
    for (const TPart* part : m_sheet->parts) {
        // Parts are numbered from 1 in drawing order; the rectangle is set only while the geometry
        // is detailed.
        DrawnPart d{part, ++number, {}};
        if (g.detailed())
            d.rect = PartPixelRect(g, m_sheet->layout, part->x, part->y, part->length, part->width);
        out.push_back(d);
    }
    return out;
}

int LayoutView::partAt(QPoint point) const {
    const std::vector<DrawnPart> parts = drawnParts();
    // The first rectangle in drawing order that holds the point wins.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].rect.contains(point.x(), point.y())) return int(i);
    return -1;
}

void LayoutView::zoomAt(QPoint anchor, double factor) {
    const double zoom = std::clamp(m_zoom * factor, kMinZoom, kMaxZoom);
    if (zoom == m_zoom) return;
    // Reaching the minimum goes through fit(), which also clears the pan so the sheet lies whole
    // in the view.
    if (zoom == kMinZoom) {
        fit();
        return;
    }
    // The point under the anchor sits at (anchor - pan) in the zoomed box; it scales with the box.
    const double k = zoom / m_zoom;
    // E.g. anchor (100,100), pan (20,20), zoom 1 to 2: inBox is (80,80) times 2, (160,160), so the
    // new pan is (-60,-60) and the sheet point under the pointer stays put.
    const QPointF inBox = QPointF(anchor - m_pan) * k;
    m_pan = (QPointF(anchor) - inBox).toPoint();
    m_zoom = zoom;
    update();
}

void LayoutView::fit() {
    m_zoom = 1;
    m_pan = {};
    update();
}

void LayoutView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_style.background);
    if (!m_sheet) return;
    const SheetDrawing d = drawing();
    // The preview's drawing replaces the plan, with part texts only when asked; saw cuts go over
    // either.
    if (m_preview) {
        // The preview's millimetres lie on the sheet as the plan's do: the same scale and origin.
        const PlanGeometry& g = d.geometry;
        m_preview->Draw(painter, PreviewFit{g.scale, double(g.originX), double(g.originY)}, m_previewStyle);
        if (m_previewText) PaintPartTexts(painter, d, m_style);
    } else {
        PaintSheet(painter, d, m_style);
    }
    if (!m_cuts.empty()) PaintCuts(painter, d.geometry, d.layout, d.kerf, m_cuts, m_style);
}

void LayoutView::wheelEvent(QWheelEvent* event) {
    if (!m_sheet) return;
    // 120 units make one notch: one notch up multiplies by 1.25, one down by 0.8, and finer wheels
    // give fractions of a step.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    zoomAt(event->position().toPoint(), std::pow(kZoomStep, notches));
    event->accept();
}

void LayoutView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A left press on a part is sent on and starts no drag; a left press elsewhere, or any
        // middle or right press, starts one from the pan held now.
        m_pressedPart = partAt(at);
        if (m_pressedPart >= 0) {
            emit partPressed(m_pressedPart, event->modifiers());
            return;
        }
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton ||
        event->button() == Qt::RightButton) {
        m_dragStart = at;
        m_dragPan = m_pan;
    }
}

void LayoutView::mouseMoveEvent(QMouseEvent* event) {
    // The pan moves only during a drag, by how far the pointer moved from where the drag began.
    if (!m_dragStart) return;
    m_pan = m_dragPan + (event->position().toPoint() - *m_dragStart);
    setCursor(Qt::ClosedHandCursor);
    update();
}

void LayoutView::mouseReleaseEvent(QMouseEvent* event) {
    // Ending a drag sends no release signal, whatever the button.
    if (m_dragStart) {
        m_dragStart.reset();
        unsetCursor();
        return;
    }
    // Only a left release after a press on a part is sent, and the stored part is cleared so one
    // press gives one release.
    if (event->button() == Qt::LeftButton && m_pressedPart >= 0) {
        const int part = m_pressedPart;
        m_pressedPart = -1;
        emit partReleased(part, event->modifiers());
    }
}

void LayoutView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click away from the parts shows the whole sheet again.
    if (partAt(event->position().toPoint()) < 0)
        fit();
    else
        mousePressEvent(event);
}
