#pragma once
// The DXF writer for the CNC router: builds one file at a time as lines in memory (header comments, an
// empty HEADER, the BLOCKS made while writing, the ENTITIES) and saves it in one step. Knows the number
// format and units, the part's origin on the sheet, the quarter turn of turned parts and of swapped sheet
// files, the shapes the machining is made of, and hands a copy of what it writes to a preview.

#include "dxf/preview_geometry.h"
#include "rules/cnc_switch_tables.h"
#include "rules/layer_names.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

struct StrokeGlyph;

namespace dxf_file_text {
inline constexpr char kCannotWrite[] = "Cannot write %1: %2";
} // namespace dxf_file_text

// The groups the writer emits: a group-code line and a value line each.
enum class DxfGroup {
    SectionStart,
    SectionEnd,
    Vertex,
    PolylineStart,
    Circle,
    SequenceEnd,
    FileEnd,
    Insert,
    BlocksName,
    BlockEnd,
    HeaderName,
    EntitiesName,
    BlockStart,
    LayerName,
    Name,
    X,
    Y,
    Z,
    Thickness,
    Radius,
    Bulge,
    Rotation,
    FollowFlag,
    Closed,
    FlagValue,
    ExtrusionX,
    ExtrusionY,
    ExtrusionZ,
    Comment,
};

inline constexpr char kDxfSeparator[] = "********************************";
// tan(22.5 degrees): a quarter circle; counter-clockwise when positive.
inline constexpr double kQuarterBulge = 0.4142;
// Part type given to BeginFile for a sheet file: only the title and the flags are written.
inline constexpr int kSheetFilePartType = -1;

// What the writer reads of the machining settings.
struct DxfRules {
    bool swapSwitch = false; // "Swap DXF X and Y"
    LayerNames layers;       // the global layer names by slot
    LayerNames drawerLayers; // the current drawer system's layer names by slot
};

struct DxfPoint {
    double x = 0;
    double y = 0;
    bool operator==(const DxfPoint&) const = default;
};

// A part outline as the outline builders walk it: points in order, each with the arc flag that makes the
// edge to the next point a clockwise quarter circle (relieved corners).
struct OutlinePath {
    std::vector<DxfPoint> points;
    std::vector<bool> arcs;
    // Bulges of edges that are arcs of their own (not corner reliefs), by the point the edge starts at;
    // shorter than points when the last edges have none.
    std::vector<double> bulges;
    double cornerRadius = 0;

    void Add(double x, double y, bool arc = false);
    // A relieved corner at C: two points by the corner type 1 to 4, the first with the arc flag; with no
    // radius only C itself.
    void AddReliefCorner(double cx, double cy, int cornerType);
    // A corner at C cut back by sqrt(size^2 / 2) along both of its edges, towards the previous and the next
    // corner of the outline.
    void AddClippedCorner(double cx, double cy, DxfPoint previous, DxfPoint next, double size);
};
// A corner notch's size as the builders use it: 0 when it is not positive or larger than a positive extent.
double UsableNotch(double size, double extent);

class TDxf {
public:
    // Create: an empty file; thickness and extrusions start off. logMode 2 logs the layer names written.
    explicit TDxf(QStringList* fileLog = nullptr, int logMode = 0);

    void SetUnits(bool imperial);
    int units() const { return m_units; }
    // The preview that receives copies of the shapes; none disables it. Not owned.
    void SetPreview(TPreview* preview) { m_preview = preview; }
    TPreview* preview() const { return m_preview; }
    void SetRules(DxfRules rules) { m_rules = std::move(rules); }
    const DxfRules& rules() const { return m_rules; }

    // Starts a file: clears the previous one's state, writes the header comments, the HEADER section and
    // the BLOCKS section, and opens ENTITIES. A part type of 0 or more adds the layer, position and cabinet
    // comments; sheet files pass kSheetFilePartType.
    void BeginFile(const QString& fileName, DxfWriterFlags bits, const QString& cabinetText,
                   int cabinetNumber, bool swapFlag, bool flipFlag, bool turnedFlag, int partType,
                   double sheetLength, double sheetWidth);
    // Closes ENTITIES, writes EOF and saves to DxfSavePath(fileName). False with the reason when the file
    // cannot be written; the lines stay until the next BeginFile.
    bool EndFile(QString* error = nullptr);

    // The origin of the following part on the sheet and the extent the preview mirrors it in.
    void SetOrigin(double partWidth, double originX, double originY);

    // One group into the target (the file's lines when none). Thickness is dropped while writeThickness is
    // clear; a PolylineStart into the file starts a preview shape.
    void Emit(DxfGroup kind, const QString& value = {}, QStringList* target = nullptr);
    // 10 x, 20 y, 30 z and, when thickness is not 0, 39 thickness; turned when the swap rule applies.
    void EmitPoint(double x, double y, double z = 0, double thickness = 0, QStringList* target = nullptr);
    // A non-empty name becomes the current layer and is written; an empty one writes nothing and keeps it.
    void SetLayer(const QString& name, QStringList* target = nullptr);
    // A vertex at (x, y) plus the origin, with a preview point; only the preview point when previewOnly.
    void AddVertex(double x, double y, double z = 0, bool previewOnly = false);
    // The same with a bulge (written when not 0) for the edge to the next vertex.
    void AddArcVertex(double x, double y, double bulge, double z = 0);

    // A hole block in BLOCKS: a circle of the diameter at the base point with thickness -depth. Nothing for
    // a diameter <= 0 or a block this file already has.
    void DefineHoleBlock(const QString& blockName, const QString& layer, double depth, double diameter);
    bool HasBlock(const QString& blockName) const;
    // One drilled hole on the current holeFace: a CIRCLE, or an INSERT of the named block, which the file
    // gets defined first when it lacks it (depth is written as the thickness: negative downwards). Nothing
    // for a diameter <= 0.
    void WriteHole(const QString& layer, PreviewColour colour, const QString& blockName, double diameter,
                   double depth, double x, double y);

    // Shapes. Arguments are in the part's own frame; with swapAxes the shape is written exchanged (x with y,
    // extents and run directions with them) keeping its winding. Single cuts run from the anchor when
    // startAtEnd equals reverse.
    void WriteSegment(const QString& layer, PreviewColour colour, bool startAtEnd, bool alongY, double dx,
                      double dy, double x, double y, double z = 0);
    void WriteLine(DxfPoint a, DxfPoint b, const QString& layer, bool invert, PreviewColour colour,
                   double z = 0);
    // The anchor, anchor + (dx, 0) and anchor + (0, dy); an extent equal to skipValue is left out.
    void WriteCorner(const QString& layer, PreviewColour colour, bool startAtEnd, double skipValue, double dx,
                     double dy, double x, double y, double z = 0);
    void WriteRectangle(const QString& layer, PreviewColour colour, double thickness, double x, double y,
                        double width, double length);
    void WritePolygon(const std::vector<DxfPoint>& points, PreviewColour colour, const QString& layer,
                      double thickness);
    // Points mirrored across the extent (extent - x) when mirror differs from invert.
    void WritePointList(const std::vector<DxfPoint>& points, const QString& layer, bool mirror, bool invert,
                        double thickness, double extent, double x, double y);
    // Slots with quarter-circle ends over the rectangle at (x, y) with extents e1 along x and e2 along y.
    // A: the width is limited to e2 and the slot kept within e1 from x (shift) or ending at x; along x when
    // alongX. B: the width is limited to e1 and taken off the run; along y when direction differs from
    // second. C: along y when alongY. D: along x when alongX.
    void WriteSlotA(const QString& layer, PreviewColour colour, bool shift, bool alongX, double slotWidth,
                    double thickness, double x, double y, double e1, double e2);
    void WriteSlotB(const QString& layer, PreviewColour colour, bool direction, bool second, double slotWidth,
                    double thickness, double x, double y, double e1, double e2);
    void WriteSlotC(const QString& layer, PreviewColour colour, bool alongY, double slotWidth,
                    double thickness, double x, double y, double e1, double e2);
    void WriteSlotD(const QString& layer, PreviewColour colour, bool alongX, double slotWidth,
                    double thickness, double x, double y, double e1, double e2);
    // A strip with count rectangular notches of toothWidth: on the edge at y (or, alongY, at x + e1), spread
    // over the run widened by spread, each (across + toothDepth) / 2 deep.
    void WriteComb(const QString& layer, PreviewColour colour, bool alongY, double toothWidth,
                   double toothDepth, int count, double spread, double x, double y, double e1, double e2);
    // The side view of a hole bored into an edge: four vertices, on the length when onLength.
    void WriteEdgeBore(bool onLength, const QString& layer, const QString& operationName,
                       PreviewColour colour, double diameter, double depth, double holeX, double holeY,
                       bool invert);
    // A part outline: one closed polyline, arcs written with bulge -0.4142.
    void WriteOutlinePath(const OutlinePath& outline, const QString& layer, PreviewColour colour,
                          double thickness);

    // Stroke labels: a digit 0..9 or an edge symbol 1..8 at (x, y) plus the origin, turned by angle degrees,
    // at depth insertZ. With a block name the glyph is defined once per file and inserted; without, drawn.
    void PlaceDigit(const QString& layer, int digit, double angle, const QString& blockName, double x,
                    double y);
    void PlaceSymbol(const QString& layer, int symbol, double angle, const QString& blockName, double x,
                     double y);

    // Length text in the file's units: millimetres, or inches; "0.####".
    QString Length(double mm) const;

    const QStringList& lines() const { return m_lines; }
    QString fileName() const { return m_fileName; }
    QString layerName() const { return m_layerName; }
    double originX() const { return m_originX; }
    double originY() const { return m_originY; }
    double partWidth() const { return m_partWidth; }
    // Whether points are turned by the swap rule now (a swapped sheet file being exported).
    bool TurnsPoints() const { return m_rules.swapSwitch && planExportRunning; }
    // The y a preview point gets: mirrored across the part when mirrorPreview is set.
    double PreviewY(double y) const;

    // Settings the machining sets before a part or a file.
    bool swapAxes = false;          // the part is turned: shapes are written exchanged
    bool mirrorPreview = false;     // preview points are mirrored across the part
    bool writeThickness = false;    // not "Create 2D Files DXF": 39 lines are written
    bool writeExtrusions = false;   // "Holes Need Extrusions in DXF"
    bool planExportRunning = false; // a cut-plan export is writing sheet files: the swap rule applies
    bool reverse = false;           // "Reverse Single Cuts"
    int holeFace = 0;               // 0 the face, 1..4 an edge (horizontal drilling)
    double holeElevation = 0;       // height of an edge hole above the face
    double cornerRadius = 0;        // relief radius of outline corners
    double labelScale = 1;          // digit glyphs are scaled by it
    double symbolScale = 1;         // edge symbols are scaled by it
    double labelSpacing = 0;
    double insertZ = 0; // depth of label glyphs
    QDate fileDate;     // the date in the title comment; today when not valid

    // Preview attributes of the next shapes.
    bool nextIsPolygon = false; // the next polyline becomes a filled preview polygon
    bool previewHighlight = false;
    bool previewSmall = false;
    bool previewFlagA = false; // the start mark of the next shape; cleared after use
    bool previewFlagB = false;
    QString previewName;
    PreviewColour outlineColour = preview_colour::Green;        // colour entry 1
    PreviewColour outlineHighlightColour = preview_colour::Red; // colour entry 15

private:
    // The points of one polyline and where it goes.
    struct PolyVertex {
        double x = 0;
        double y = 0;
        double bulge = 0;
    };
    QString number(double value) const;
    // Part-frame points on the sheet: exchanged when swapAxes (see placed), the origin added.
    std::vector<PolyVertex> placed(const std::vector<PolyVertex>& vertices, bool closed) const;
    DxfPoint placedPoint(double x, double y) const;
    // Envelope of a polyline: its point (the anchor, with the thickness of a closed shape), none, or none
    // and no follow flag either.
    enum class Envelope { Point, None, NoneNoFollow };
    // A polyline of vertices in file coordinates; the preview shape gets the points.
    void writePolyline(const QString& layer, PreviewColour colour, bool closed, double thickness, double z,
                       const std::vector<PolyVertex>& vertices, Envelope envelope, DxfPoint envelopePoint,
                       const QString& name = {}, const char* bulgePattern = "0.####");
    void writeVertex(const PolyVertex& v, double z, const char* bulgePattern, QStringList* target);
    // Two half-slots over the rectangle, along x or along y, as one closed polyline.
    void writeSlot(const QString& layer, PreviewColour colour, double thickness, double slotWidth,
                   bool alongX, double x, double y, double e1, double e2, DxfPoint envelope);
    void halfSlot(std::vector<PolyVertex>& out, double w, double run, bool alongX, DxfPoint start,
                  DxfPoint end) const;
    void insertBlock(const QStringList& definition);
    void placeGlyph(const QString& layer, const StrokeGlyph& glyph, double angle, const QString& blockName,
                    double x, double y);
    void startPreviewShape();
    void addVertex(double x, double y, double bulge, double z, bool previewOnly);

    QStringList* m_fileLog = nullptr;
    int m_logMode = 0;
    int m_units = 0;
    TPreview* m_preview = nullptr;
    TPolyLine* m_previewShape = nullptr;
    DxfRules m_rules;

    QStringList m_lines;
    QString m_fileName;
    QString m_layerName;
    QString m_lastRawLayer; // the last layer text and its DXF name, so vertices do not clean it again
    QString m_lastLayerName;
    double m_originX = 0;
    double m_originY = 0;
    double m_partWidth = 0;
    qsizetype m_blockInsertIndex = 0;
    QSet<QString> m_fileBlocks;
    bool m_inBlock = false;      // writing a block definition: its points are never turned
    bool m_glyphPreview = false; // a glyph is written: its preview is made apart
};
