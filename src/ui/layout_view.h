#pragma once
// The sheet shown on the layout page, drawn to scale by the plan painter: the whole sheet fits the view,
// the wheel zooms around the pointer, a drag with the middle or right button (or the left one away from
// the parts) pans, and "fit" shows the whole sheet again. Drawn anew at every size, so it stays sharp.

#include "dxf/preview_geometry.h"
#include "plan/plan_painter.h"

#include <QWidget>

#include <memory>

class LayoutView : public QWidget {
    Q_OBJECT
public:
    explicit LayoutView(QWidget* parent = nullptr);

    struct Sheet {
        double length = 0; // the stock piece, without its trim
        double width = 0;
        double trim = 0;
        double kerf = 0;
        int layout = 0;
        std::vector<const TPart*> parts; // drawing order
    };
    // The sheet to show; none hides the drawing. Zoom and pan return to the whole sheet when it changes.
    void setSheet(std::optional<Sheet> sheet);
    const std::optional<Sheet>& sheet() const { return m_sheet; }
    void setStyle(const PlanStyle& style);
    const PlanStyle& style() const { return m_style; }
    // The selected part and the parts whose texts are red.
    void setSelected(const TPart* part);
    const TPart* selected() const { return m_selected; }
    void setMarked(std::unordered_set<const TPart*> marked);
    // The DXF view: the sheet drawn from its nested preview (what its DXF file holds) instead of the plan,
    // with the part texts over it when showText; none returns to the plan.
    void setPreview(std::shared_ptr<TPreview> preview, bool showText, const PreviewStyle& style = {});
    const TPreview* preview() const { return m_preview.get(); }
    bool showsPreviewText() const { return m_previewText; }
    // The saw's cuts drawn over the sheet, numbered; none drawn when empty.
    void setCuts(std::vector<SawCut> cuts);
    const std::vector<SawCut>& cuts() const { return m_cuts; }

    // Where the sheet lies now, with the zoom and pan applied.
    PlanGeometry geometry() const;
    // The parts as drawn now: their numbers and rectangles (rectangles only while the scale shows details).
    std::vector<DrawnPart> drawnParts() const;
    // The first part in drawing order whose rectangle holds the point; -1 none.
    int partAt(QPoint point) const;

    double zoom() const { return m_zoom; }
    QPoint pan() const { return m_pan; }
    // Zooms by factor keeping the sheet point under `anchor` where it is.
    void zoomAt(QPoint anchor, double factor);

public slots:
    // The whole sheet in the view.
    void fit();

signals:
    // The left button went down on a part (index into drawnParts()) with these keys held.
    void partPressed(int index, Qt::KeyboardModifiers modifiers);
    // The left button came up after a press on a part, with these keys held.
    void partReleased(int index, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    SheetDrawing drawing() const;

    std::optional<Sheet> m_sheet;
    PlanStyle m_style;
    const TPart* m_selected = nullptr;
    std::unordered_set<const TPart*> m_marked;
    std::vector<SawCut> m_cuts;
    std::shared_ptr<TPreview> m_preview;
    bool m_previewText = false;
    PreviewStyle m_previewStyle;
    double m_zoom = 1;
    QPoint m_pan;
    // A drag that pans: where it started and the pan then.
    std::optional<QPoint> m_dragStart;
    QPoint m_dragPan;
    int m_pressedPart = -1;
};
