#pragma once
// The preview of a DXF file: copies of the polylines, outlines and drilled holes the writer emits, in DXF
// millimetres, drawn scaled to fit for the nested view. Never written anywhere.

#include <QString>

#include <memory>
#include <vector>

class QPainter;

// Preview colours are stored colours (0x00BBGGRR), as the options' colour table keeps them.
using PreviewColour = int;
namespace preview_colour {
inline constexpr PreviewColour Black = 0x000000;
inline constexpr PreviewColour White = 0xFFFFFF;
inline constexpr PreviewColour Red = 0x0000FF;
inline constexpr PreviewColour Green = 0x008000;
inline constexpr PreviewColour Blue = 0xFF0000;
inline constexpr PreviewColour Maroon = 0x000080;
} // namespace preview_colour

// The colours a preview is drawn with that the shapes do not carry.
struct PreviewStyle {
    PreviewColour brush = preview_colour::White; // colour entry 0: the canvas brush
    PreviewColour fill = 0xE0E0E0;               // fill of a filled polygon
    PreviewColour fillHighlight = 0x80FFFF;      // the same for a highlighted part
    bool showStart = false;                      // mark where each single cut starts
};

struct TPt {
    double x = 0;
    double y = 0;
    bool operator==(const TPt&) const = default;
};

// Pixel placement of millimetres: (offsetX + x / scale, offsetY + y / scale), rounded; scale is millimetres
// per pixel.
struct PreviewFit {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
    bool operator==(const PreviewFit&) const = default;
};

class TGeo {
public:
    virtual ~TGeo() = default;
    virtual void Draw(QPainter& canvas, const PreviewFit& fit, const PreviewStyle& style) const = 0;

    PreviewColour colour = preview_colour::Black;
    QString name;
    bool dotted = false;     // outline dotted black instead of in colour
    bool filled = false;     // polygon: filled with the fill colour
    bool arcMark = false;    // polyline: the start mark of a corner outline
    bool highlightA = false; // the part is highlighted
    bool highlightB = false; // selects the highlight fill colour
    bool markAxis = false;   // compared with highlightA for the direction of the start mark
    bool dashed = false;     // small parts are drawn dashed
    bool closed = false;     // drawn in the first pass
};

class TPolyLine : public TGeo {
public:
    void AddPoint(double x, double y) { points.push_back({x, y}); }
    void Clear() { points.clear(); }
    void Draw(QPainter& canvas, const PreviewFit& fit, const PreviewStyle& style) const override;

    std::vector<TPt> points;
};

class TPolyGon : public TPolyLine {
public:
    void Draw(QPainter& canvas, const PreviewFit& fit, const PreviewStyle& style) const override;
};

class TCircle : public TGeo {
public:
    void Draw(QPainter& canvas, const PreviewFit& fit, const PreviewStyle& style) const override;

    double x = 0;
    double y = 0;
    double radius = 0;
};

// Scale and offsets that fit a sheet of length L (along x) by W (along y) into width x height pixels with
// the margin kept free: by width and centred vertically when the sheet is relatively wider than the area,
// else by height and centred horizontally.
PreviewFit FitScale(double length, double width, int canvasWidth, int canvasHeight, int margin);
inline constexpr int kPreviewMargin = 20;

// The shapes of the file being previewed and the extents of its sheet (or part).
class TPreview {
public:
    void ClearPreview() { shapes.clear(); }
    bool empty() const { return shapes.empty(); }
    PreviewFit FitScale(int canvasWidth, int canvasHeight, int margin = kPreviewMargin) const;
    // Draws into the painter over width x height pixels: the background, then shape 0 (the sheet) and
    // every closed shape in order, then every open shape after the first. Only shape 0 is filled: the
    // flags are set so. Returns the number of shapes drawn.
    int RenderPreview(QPainter& canvas, int width, int height, PreviewColour background,
                      const PreviewStyle& style);
    // The shapes alone, in the same two passes, placed by the fit given (a view that zooms and pans);
    // returns the number of shapes drawn.
    int Draw(QPainter& canvas, const PreviewFit& fit, const PreviewStyle& style);

    std::vector<std::unique_ptr<TGeo>> shapes;
    double sheetLength = 0;
    double sheetWidth = 0;
};
