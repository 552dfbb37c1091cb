/*
 * TDxf collects a DXF file as alternating group-code and value lines in m_lines, draws an optional
 * preview alongside it, and writes the file out at EndFile. BeginFile must come first: it clears
 * the per-file state and writes the header comments, an empty HEADER section, an open BLOCKS
 * section whose position it keeps in m_blockInsertIndex, and an open ENTITIES section. Entity
 * writers then append through Emit, EmitPoint and SetLayer, while block definitions are built in
 * separate lists and spliced into BLOCKS by insertBlock. The origin, current layer, current
 * preview shape and m_inBlock are shared by every writer.
 */
#include "dxf/dxf_writer.h"

#include "core/units.h"
#include "dxf/dxf_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

struct GroupLines {
    const char* code;
    const char* value; // null: the value passed
};

// Maps each group to its code line and, for entity and section markers, its fixed value; codes
// carry a leading space and are written as given. The 999 after the switch covers a value outside
// the enum.
GroupLines groupLines(DxfGroup kind) {
    switch (kind) {
    case DxfGroup::SectionStart:
        return {" 0", "SECTION"};
    case DxfGroup::SectionEnd:
        return {" 0", "ENDSEC"};
    case DxfGroup::Vertex:
        return {" 0", "VERTEX"};
    case DxfGroup::PolylineStart:
        return {" 0", "POLYLINE"};
    case DxfGroup::Circle:
        return {" 0", "CIRCLE"};
    case DxfGroup::SequenceEnd:
        return {" 0", "SEQEND"};
    case DxfGroup::FileEnd:
        return {" 0", "EOF"};
    case DxfGroup::Insert:
        return {" 0", "INSERT"};
    case DxfGroup::BlocksName:
        return {" 2", "BLOCKS"};
    case DxfGroup::BlockEnd:
        return {" 0", "ENDBLK"};
    case DxfGroup::HeaderName:
        return {" 2", "HEADER"};
    case DxfGroup::EntitiesName:
        return {" 2", "ENTITIES"};
    case DxfGroup::BlockStart:
        return {" 0", "BLOCK"};
    case DxfGroup::LayerName:
        return {" 8", nullptr};
    case DxfGroup::Name:
        return {" 2", nullptr};
    case DxfGroup::X:
        return {" 10", nullptr};
    case DxfGroup::Y:
        return {" 20", nullptr};
    case DxfGroup::Z:
        return {" 30", nullptr};
    case DxfGroup::Thickness:
        return {" 39", nullptr};
    case DxfGroup::Radius:
        return {" 40", nullptr};
    case DxfGroup::Bulge:
        return {" 42", nullptr};
    case DxfGroup::Rotation:
        return {" 50", nullptr};
    case DxfGroup::FollowFlag:
        return {" 66", nullptr};
    case DxfGroup::Closed:
        return {" 70", "1"};
    case DxfGroup::FlagValue:
        return {" 70", nullptr};
    case DxfGroup::ExtrusionX:
        return {" 210", nullptr};
    case DxfGroup::ExtrusionY:
        return {" 220", nullptr};
    case DxfGroup::ExtrusionZ:
        return {" 230", nullptr};
    case DxfGroup::Comment:
        return {" 999", nullptr};
    }
    return {" 999", nullptr};
}

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

QString integer(int value) {
    return QString::number(value);
}

// The drawer box parts carry the drawer system's layer names in their header.
bool isDrawerBoxPart(int partType) {
    return partType >= 20 && partType <= 24;
}

// Indexes into m_rules.layers and m_rules.drawerLayers, in the order their names are joined in the
// Lyrs= and Dlyr= comments.
constexpr int kCabinetHeaderSlots[] = {0, 2, 19, 21, 29, 3, 38};
constexpr int kDrawerHeaderSlots[] = {11, 12, 15, 20, 21, 30, 32, 33, 34, 35};

} // namespace

// Keeps points and arcs the same length; bulges are filled separately and may be shorter, which
// WriteOutlinePath allows.
void OutlinePath::Add(double x, double y, bool arc) {
    points.push_back({x, y});
    arcs.push_back(arc);
}

// With a non-zero cornerRadius and a type from 1 to 4, the corner becomes two points cornerRadius
// from it, the first flagged as an arc; type 1 at (100, 50) with radius 5 adds (95, 50) as an arc,
// then (100, 45). Otherwise only the corner point is added.
void OutlinePath::AddReliefCorner(double cx, double cy, int cornerType) {
    const double r = cornerRadius;
    if (r != 0) {
        switch (cornerType) {
        case 1:
            Add(cx - r, cy, true);
            Add(cx, cy - r);
            return;
        case 2:
            Add(cx, cy - r, true);
            Add(cx + r, cy);
            return;
        case 3:
            Add(cx, cy + r, true);
            Add(cx - r, cy);
            return;
        case 4:
            Add(cx + r, cy, true);
            Add(cx, cy + r);
            return;
        default:
            break;
        }
    }
    Add(cx, cy);
}

void OutlinePath::AddClippedCorner(double cx, double cy, DxfPoint previous, DxfPoint next, double size) {
    // Each new point lies on the line to its neighbour, size / sqrt 2 from the corner; size 10
    // gives about 7.07. A neighbour on the corner itself yields the corner.
    const double cut = std::sqrt(size * size / 2);
    const auto towards = [&](DxfPoint p) {
        const double dx = p.x - cx;
        const double dy = p.y - cy;
        const double length = std::hypot(dx, dy);
        if (length == 0) return DxfPoint{cx, cy};
        return DxfPoint{cx + dx / length * cut, cy + dy / length * cut};
    };
    const DxfPoint a = towards(previous);
    const DxfPoint b = towards(next);
    Add(a.x, a.y);
    Add(b.x, b.y);
}

// A size of 0 or less, or one larger than a positive extent, becomes 0; an extent of 0 or less
// sets no limit.
double UsableNotch(double size, double extent) {
    if (size <= 0) return 0;
    if (extent > 0 && size > extent) return 0;
    return size;
}

TDxf::TDxf(QStringList* fileLog, int logMode) : m_fileLog(fileLog), m_logMode(logMode) {}

void TDxf::SetUnits(bool imperial) {
    // 2 marks imperial, and Length then converts every millimetre value to inches.
    m_units = imperial ? 2 : 0;
}

QString TDxf::Length(double mm) const {
    if (m_units == 2) {
        // Divided in long double before formatting; 50.8 mm gives 2 inches.
        const long double inches = static_cast<long double>(mm) / 25.4L;
        return FormatNumberPattern(static_cast<double>(inches), "0.####");
    }
    return FormatNumberPattern(mm, "0.####");
}

QString TDxf::number(double value) const {
    return Length(value);
}

// Mirrors y about the part's middle: with origin y 0 and part width 600, y 100 shows at 500.
double TDxf::PreviewY(double y) const {
    if (!mirrorPreview) return y;
    return m_originY + m_partWidth - (y - m_originY);
}

// Called only from Emit for a POLYLINE going to the main list while m_preview is set.
// nextIsPolygon and previewFlagA apply to one shape and are cleared here; the other preview
// settings carry over to later shapes.
void TDxf::startPreviewShape() {
    std::unique_ptr<TPolyLine> shape;
    if (nextIsPolygon) {
        shape = std::make_unique<TPolyGon>();
        shape->colour = preview_colour::Green;
        shape->filled = true;
        shape->closed = true;
        nextIsPolygon = false;
    } else {
        shape = std::make_unique<TPolyLine>();
    }
    shape->dashed = previewSmall;
    shape->name = previewName;
    shape->colour = previewHighlight ? outlineHighlightColour : outlineColour;
    shape->highlightA = previewHighlight;
    shape->highlightB = previewHighlight;
    shape->markAxis = previewFlagB;
    shape->arcMark = previewFlagA;
    previewFlagA = false;
    m_previewShape = shape.get();
    m_preview->shapes.push_back(std::move(shape));
}

void TDxf::Emit(DxfGroup kind, const QString& value, QStringList* target) {
    if (kind == DxfGroup::Thickness && !writeThickness) return;
    QStringList& out = target ? *target : m_lines;
    // Preview shapes start only for polylines written to the file's own lines outside glyph
    // placement; block definitions and glyph strokes get none.
    if (kind == DxfGroup::PolylineStart && m_preview && &out == &m_lines && !m_glyphPreview)
        startPreviewShape();
    const GroupLines group = groupLines(kind);
    out.append(latin(group.code));
    // Fixed-value groups ignore the value passed.
    if (group.value) {
        out.append(latin(group.value));
        return;
    }
    switch (kind) {
    case DxfGroup::LayerName:
        // The cleaned name of the last layer is cached, so a repeated layer skips DxfName.
        if (value != m_lastRawLayer) {
            m_lastRawLayer = value;
            m_lastLayerName = DxfName(value);
        }
        out.append(m_lastLayerName);
        // Log mode 2 records every layer line written.
        if (m_logMode == 2 && m_fileLog) m_fileLog->append(m_lastLayerName);
        break;
    case DxfGroup::Name:
        out.append(DxfName(value));
        break;
    case DxfGroup::Comment:
        out.append(DxfLine(value));
        break;
    default:
        out.append(value);
        break;
    }
}

void TDxf::EmitPoint(double x, double y, double z, double thickness, QStringList* target) {
    // Turns the point a quarter turn clockwise, from (x, y) to (y, -x): (10, 3) is written as (3,
    // -10). Block definitions stay unturned, because their inserts carry the rotation.
    if (TurnsPoints() && !m_inBlock) {
        const double turnedX = y;
        y = -x;
        x = turnedX;
    }
    Emit(DxfGroup::X, number(x), target);
    Emit(DxfGroup::Y, number(y), target);
    Emit(DxfGroup::Z, number(z), target);
    if (thickness != 0) Emit(DxfGroup::Thickness, number(thickness), target);
}

void TDxf::SetLayer(const QString& name, QStringList* target) {
    // An empty name writes nothing and keeps the previous m_layerName, which writeVertex repeats
    // on every VERTEX.
    if (name.isEmpty()) return;
    m_layerName = name;
    Emit(DxfGroup::LayerName, name, target);
}

void TDxf::SetOrigin(double partWidth, double originX, double originY) {
    m_partWidth = partWidth;
    m_originX = originX;
    m_originY = originY;
}

void TDxf::AddVertex(double x, double y, double z, bool previewOnly) {
    addVertex(x, y, 0, z, previewOnly);
}

void TDxf::AddArcVertex(double x, double y, double bulge, double z) {
    addVertex(x, y, bulge, z, false);
}

void TDxf::addVertex(double x, double y, double bulge, double z, bool previewOnly) {
    // Only the origin is added here; swapAxes is not applied to these vertices.
    x += m_originX;
    y += m_originY;
    if (m_previewShape) m_previewShape->AddPoint(x, PreviewY(y));
    if (!previewOnly) writeVertex({x, y, bulge}, z, "0.####", nullptr);
}

void TDxf::writeVertex(const PolyVertex& v, double z, const char* bulgePattern, QStringList* target) {
    Emit(DxfGroup::Vertex, {}, target);
    if (!m_layerName.isEmpty()) Emit(DxfGroup::LayerName, m_layerName, target);
    EmitPoint(v.x, v.y, z, 0, target);
    // A bulge of 0 is left out, which gives a straight segment.
    if (v.bulge != 0) Emit(DxfGroup::Bulge, FormatNumberPattern(v.bulge, bulgePattern), target);
}

void TDxf::BeginFile(const QString& fileName, DxfWriterFlags bits, const QString& cabinetText,
                     int cabinetNumber, bool swapFlag, bool flipFlag, bool turnedFlag, int partType,
                     double sheetLength, double sheetWidth) {
    // Resets the per-file state; m_units, the layer-name cache and the preview carry over.
    m_originX = 0;
    m_originY = 0;
    holeElevation = 0;
    m_lines.clear();
    m_fileBlocks.clear();
    m_layerName.clear();
    m_previewShape = nullptr;
    m_fileName = fileName;

    const QDate date = fileDate.isValid() ? fileDate : QDate::currentDate();
    const QString unitsWord = m_units == 2 ? QStringLiteral("Imperial") : QStringLiteral("Metric");
    Emit(DxfGroup::Comment, unitsWord + QStringLiteral(" - Created with Voranta CNC ") +
                                date.toString(QStringLiteral("yyyyMMdd")));
    Emit(DxfGroup::Comment, QStringLiteral("Bits=") + integer(bits));
    // A negative partType leaves out the Lyrs, Dlyr, Posi and Cabs comments.
    if (partType >= 0) {
        QStringList names;
        for (const int slot : kCabinetHeaderSlots)
            names.append(DxfName(m_rules.layers[static_cast<std::size_t>(slot)]));
        Emit(DxfGroup::Comment, QStringLiteral("Lyrs=") + names.join(u','));
        if (isDrawerBoxPart(partType)) {
            QStringList drawerNames;
            for (const int slot : kDrawerHeaderSlots)
                drawerNames.append(DxfName(m_rules.drawerLayers[static_cast<std::size_t>(slot)]));
            Emit(DxfGroup::Comment, QStringLiteral("Dlyr=") + drawerNames.join(u','));
        }
        Emit(DxfGroup::Comment, QStringLiteral("Posi=%1,%2,%3,%4")
                                    .arg(partType)
                                    .arg(turnedFlag ? 1 : 0)
                                    .arg(flipFlag ? 1 : 0)
                                    .arg(swapFlag ? 1 : 0));
        Emit(DxfGroup::Comment, QStringLiteral("Cabs=") + integer(cabinetNumber) + u',' + cabinetText);
    }
    Emit(DxfGroup::SectionStart);
    Emit(DxfGroup::HeaderName);
    Emit(DxfGroup::SectionEnd);
    Emit(DxfGroup::Comment, latin(kDxfSeparator));
    Emit(DxfGroup::SectionStart);
    Emit(DxfGroup::BlocksName);
    // The index of the BLOCKS line itself, so insertBlock puts definitions after it and before
    // this section's ENDSEC.
    m_blockInsertIndex = m_lines.size() - 1;
    Emit(DxfGroup::SectionEnd);
    Emit(DxfGroup::Comment, latin(kDxfSeparator));
    Emit(DxfGroup::SectionStart);
    Emit(DxfGroup::EntitiesName);

    if (m_preview) {
        m_preview->sheetLength = sheetLength;
        m_preview->sheetWidth = sheetWidth;
        // The sheet outline is added only while the preview holds no shapes yet.
        if (m_preview->empty()) {
            auto sheet = std::make_unique<TPolyGon>();
            sheet->colour = preview_colour::White;
            sheet->closed = true;
            sheet->AddPoint(0, 0);
            sheet->AddPoint(sheetLength, 0);
            sheet->AddPoint(sheetLength, sheetWidth);
            sheet->AddPoint(0, sheetWidth);
            m_preview->shapes.push_back(std::move(sheet));
        }
    }
}

bool TDxf::HasBlock(const QString& blockName) const {
    return m_fileBlocks.contains(DxfName(blockName));
}

bool TDxf::EndFile(QString* error) {
    Emit(DxfGroup::SectionEnd);
    Emit(DxfGroup::FileEnd);
    const QString path = DxfSavePath(m_fileName);
    // Written in place, without waiting for the disk (an export writes many files; a sync for each would
    // cost more than writing them); a failure is reported and the lines stay for another try.
    QFile file(path);
    const QByteArray bytes = DxfFileBytes(m_lines);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    // flush runs even after a failed write; written stays false if any step failed, and m_lines is
    // kept.
    written = file.flush() && written;
    if (!written) {
        if (error)
            *error = QString::fromUtf8(dxf_file_text::kCannotWrite)
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

void TDxf::insertBlock(const QStringList& definition) {
    // Pre-increment places each line after the previous one and leaves the index on the last line
    // inserted, so a later definition follows this one; with the index at 10, the lines go to 11,
    // 12 and onwards.
    for (const QString& line : definition)
        m_lines.insert(++m_blockInsertIndex, line);
}

void TDxf::DefineHoleBlock(const QString& blockName, const QString& layer, double depth, double diameter) {
    const QString name = DxfName(blockName);
    // Nothing is written for a non-positive diameter, an empty name, or a block this file already
    // has.
    if (diameter <= 0 || name.isEmpty() || m_fileBlocks.contains(name)) return;
    m_fileBlocks.insert(name);
    QStringList block;
    Emit(DxfGroup::BlockStart, {}, &block);
    Emit(DxfGroup::LayerName, layer, &block);
    Emit(DxfGroup::Name, name, &block);
    Emit(DxfGroup::FlagValue, QStringLiteral("64"), &block);
    // Only the two base points are kept unturned.
    m_inBlock = true;
    EmitPoint(0, 0, 0, 0, &block);
    Emit(DxfGroup::Circle, {}, &block);
    Emit(DxfGroup::LayerName, layer, &block);
    EmitPoint(0, 0, 0, 0, &block);
    m_inBlock = false;
    // WriteHole passes -depth, so a hole of depth 15 gets thickness 15 here.
    if (depth != 0) Emit(DxfGroup::Thickness, number(-depth), &block);
    Emit(DxfGroup::Radius, number(diameter / 2), &block);
    Emit(DxfGroup::BlockEnd, {}, &block);
    insertBlock(block);
}

void TDxf::WriteHole(const QString& layer, PreviewColour colour, const QString& blockName, double diameter,
                     double depth, double x, double y) {
    if (diameter <= 0) return;
    // Faces 1 to 4 are the edges, and any other value is the top face, 0. Each edge gets its
    // extrusion direction and the signs s and d for its object coordinates; without
    // writeExtrusions they stay 1 and no extrusion is written.
    const int face = holeFace >= 1 && holeFace <= 4 ? holeFace : 0;
    int ex = 0, ey = 0, ez = 0;
    double s = 1, d = 1;
    if (writeExtrusions) {
        switch (face) {
        case 1:
            ex = 1;
            break;
        case 2:
            ex = -1;
            s = -1;
            d = -1;
            break;
        case 3:
            ey = -1;
            s = -1;
            break;
        case 4:
            ey = 1;
            d = -1;
            break;
        default:
            ez = 1;
            break;
        }
    }
    const QString block = DxfName(blockName);
    if (!block.isEmpty()) DefineHoleBlock(block, layer, -depth, diameter);

    Emit(block.isEmpty() ? DxfGroup::Circle : DxfGroup::Insert);
    SetLayer(layer);
    if (!block.isEmpty()) Emit(DxfGroup::Name, block);
    // The swap comes before the origin is added, as in placedPoint.
    if (swapAxes) std::swap(x, y);
    if (face == 0) {
        const double px = x + m_originX;
        const double py = y + m_originY;
        if (m_preview) {
            auto circle = std::make_unique<TCircle>();
            circle->colour = colour;
            circle->name = previewName;
            circle->x = px;
            circle->y = PreviewY(py);
            circle->radius = diameter / 2;
            m_preview->shapes.push_back(std::move(circle));
        }
        EmitPoint(px, py, 0);
    } else {
        // An edge hole in the object coordinates of its extrusion.
        Emit(DxfGroup::X, number((x + m_originX) * d));
        Emit(DxfGroup::Y, number(holeElevation));
        Emit(DxfGroup::Z, number((y + m_originY) * s));
    }
    // A block insert carries its thickness and radius in the definition.
    if (block.isEmpty()) {
        if (depth != 0) Emit(DxfGroup::Thickness, number(depth));
        Emit(DxfGroup::Radius, number(diameter / 2));
    }
    if (writeExtrusions) {
        // A swapped sheet turns about z: an edge hole keeps its object coordinates (their axes turn with the
        // extrusion) and only the extrusion turns.
        if (face != 0 && TurnsPoints()) {
            // The same quarter turn that EmitPoint applies, from (ex, ey) to (ey, -ex): face 1's
            // (1, 0, 0) becomes (0, -1, 0).
            const int turnedX = ey;
            ey = -ex;
            ex = turnedX;
        }
        Emit(DxfGroup::ExtrusionX, integer(ex));
        Emit(DxfGroup::ExtrusionY, integer(ey));
        Emit(DxfGroup::ExtrusionZ, integer(ez));
    }
    Emit(DxfGroup::Comment, latin(kDxfSeparator));
}
