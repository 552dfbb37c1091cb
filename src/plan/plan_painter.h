#pragma once
// Pictures of cut plans: a sheet drawn to scale with its parts, their fills, edging lines, dimensions and
// texts; the thumbnails of the layout list; the picture of a printed plan. One painter for the window,
// the printed plans and the exported pictures; it needs QtGui only.

#include "core/units.h"
#include "optimizer/cut_sequence.h"
#include "optimizer/packing_model.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

#include <array>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

class QPainter;

// Above this many millimetres per pixel parts are plain rectangles: no texts, dimensions or edging.
inline constexpr double kDetailScale = 8;
inline constexpr int kViewMargin = 20;
inline constexpr int kThumbnailMargin = 5;
inline constexpr int kPictureMargin = 10;
inline constexpr QSize kPlanPictureSize{900, 375};
// The box left of a thumbnail that holds the plan's number.
inline constexpr int kThumbnailNumberWidth = 28;

// Where a sheet lies in a box of pixels.
struct PlanGeometry {
    double scale = 1; // millimetres per pixel
    int originX = 0;  // the untrimmed sheet's top-left corner in pixels
    int originY = 0;
    int sheetWidthPx = 0;  // the untrimmed sheet's length across
    int sheetHeightPx = 0; // and its width down
    double fullLength = 0; // the stock piece's length and width plus the trim at both ends
    double fullWidth = 0;
    double trim = 0;
    int gap = 0;    // pixels the parts move right and down (kerf gap on a trimmed sheet)
    int shrink = 0; // pixels taken off each part's right and bottom (kerf gap)

    bool detailed() const { return scale <= kDetailScale; }
    bool operator==(const PlanGeometry&) const = default;
};

// A rectangle of pixels; right and bottom lie just outside it, so a point is inside when
// left <= x < right and top <= y < bottom.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const PixelRect&) const = default;
};

// Scale and origin of a stock piece of length x width (trim at each end besides) in a box, with the margin
// kept free all round; the sheet fills the box's width or height and is centred the other way. The kerf
// gap shows when detailed and kerf >= 1.
PlanGeometry ComputePlanGeometry(QSize box, int margin, double length, double width, double trim,
                                 double kerf);

// A part's rectangle for layout choice 0 (as packed), 1 (mirrored left-right), 2 (both ways) or 3
// (top-bottom); x, y, length and width in millimetres on the trimmed sheet. A mirrored rectangle is the
// exact mirror image within the sheet's pixels.
PixelRect PartPixelRect(const PlanGeometry& g, int layout, double x, double y, double length, double width);

// The colours of the edging lines on the bottom, top, left and right sides of a drawn part from its four
// edges' colours (edge 1 bottom, 2 top, 3 left, 4 right as entered; -1 no edging). Some part types enter
// their left and right edges the other way round, and a turned part's edges turn with it.
std::array<double, 4> EdgeSideColors(const std::array<double, 4>& edgeColor, int partType, bool turned);

// What the part's text says.
struct PartTextRules {
    int printedId = 1;                             // 0 cabinet=name, 1 part id=name, 2 cabinet=name=part id
    bool useCode = false;                          // the part type's short code instead of the description
    std::function<QString(int partType)> partCode; // the short code of a part type
};
QString PartText(const TPart& part, const PartTextRules& rules);
// The name in that text: the description, or with useCode the part type's short code (a pull-out front
// whose third Doors number is 1 starts with "P").
QString PartName(const TPart& part, const PartTextRules& rules);

// A stored colour (0x00BBGGRR, as the settings and edging rows keep it); invalid for a negative value.
QColor StoredColor(double stored);

struct PlanStyle {
    QColor partFill{166, 202, 240};
    QColor rotatedFill{255, 191, 255};
    QColor selectedFill{255, 255, 255};
    QColor background{240, 240, 240};
    bool colorRotated = true;
    LengthUnit unit = LengthUnit::Millimetres;
    // The canvas font; the vertical font is the same family at 1.5 times its size, turned upright.
    QString fontFamily = QStringLiteral("Arial");
    int fontSize = 8;
    PartTextRules text;
    // Part texts, dimensions and edging lines (in detailed views).
    bool details = true;
};

// One sheet to draw.
struct SheetDrawing {
    PlanGeometry geometry;
    int layout = 0;
    double kerf = 0;
    // The parts on the sheet in drawing order (sheet sequence).
    std::vector<const TPart*> parts;
    // The selected part.
    const TPart* selected = nullptr;
    // Parts whose rows are marked: their texts are red.
    const std::unordered_set<const TPart*>* marked = nullptr;
};

// A part as drawn: its number on the sheet (from 1) and its rectangle.
struct DrawnPart {
    const TPart* part = nullptr;
    int number = 0;
    PixelRect rect;
};

// Arial, the plans' font, drawn by its metric twin where it is missing (Liberation Sans, then Arimo, then
// DejaVu Sans). Programs that draw plans call it once.
void InstallPlanFontStandIns();

// The vertical font for a canvas font of that size.
QFont CanvasFont(const PlanStyle& style);
QFont VerticalFont(const PlanStyle& style);

// Whether the part text fits the rectangle with room for the dimensions.
bool PartTextFits(const QString& text, const PixelRect& rect, bool turned, const QFont& font);

// Draws the sheet (black frame, white inside) and its parts; returns the parts in
// drawing order with their rectangles (rectangles only when detailed, as a click can find only those).
std::vector<DrawnPart> PaintSheet(QPainter& painter, const SheetDrawing& sheet, const PlanStyle& style);

// The part texts alone, over a sheet drawn otherwise (the DXF view with "Show Text"): each part's text in its
// rectangle, red when it is selected or marked; only while detailed. Returns the parts as PaintSheet does.
std::vector<DrawnPart> PaintPartTexts(QPainter& painter, const SheetDrawing& sheet, const PlanStyle& style);
// A layout-list thumbnail: a thin frame in the grid colour, the sheet (yellow when it holds no part) and
// its parts' fills, no texts. The sheet's geometry is for the thumbnail's size with kThumbnailMargin.
void PaintThumbnail(QPainter& painter, QSize size, const QColor& frame, const SheetDrawing& sheet,
                    const PlanStyle& style);

// The picture of a printed plan, drawn into the box of kPlanPictureSize (the caller's transform places and
// scales it, so a PDF gets vector drawing and real text). The sheet's geometry comes from
// PlanPictureGeometry. Fills are the style's in colour, else white and light grey; the background is white
// while printing, else the style's.
struct PlanPictureOptions {
    bool color = true;
    bool printing = true;
};
PlanGeometry PlanPictureGeometry(double stockLength, double stockWidth, double trim, double kerf);
std::vector<DrawnPart> PaintPlanPicture(QPainter& painter, const SheetDrawing& sheet, PlanStyle style,
                                        const PlanPictureOptions& options);

// The saw's cuts over a drawn sheet: each cut a red line along the middle of its kerf band, across the
// rectangle it splits, with its number in a small box at its middle. Cuts are in millimetres on the
// untrimmed sheet; the layout choice mirrors them as it mirrors the parts.
void PaintCuts(QPainter& painter, const PlanGeometry& g, int layout, double kerf,
               const std::vector<SawCut>& cuts, const PlanStyle& style);
