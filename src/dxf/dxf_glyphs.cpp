// The stroke glyphs of engraved labels: the digits and the edge symbols, drawn or defined once per file as
// blocks and inserted.
#include "dxf/stroke_glyphs.h"

#include "core/units.h"
#include "dxf/dxf_text.h"
#include "dxf/dxf_writer.h"

#include <cmath>
#include <numbers>

namespace {

using Glyph = StrokeGlyph;

// Digits in glyph units (x across, y up, 3.5 by 6.5 about the centre), scaled by the label scale. The zero is
// closed: its left side is the closing edge.
const std::vector<Glyph>& digitGlyphs() {
    // Built once on first use. DigitGlyph indexes this list by digit, so the entries must stay in
    // order 0 to 9. Each triple is x, y and the bulge of the segment leaving that vertex; a
    // non-zero bulge makes that segment an arc.
    static const std::vector<Glyph> glyphs = {
        {"Label 0",
         {{true,
           {{-1.6268, 1.6232, -1}, {1.6268, 1.6232, 0}, {1.6268, -1.6232, -1}, {-1.6268, -1.6232, 0}}}}},
        {"Label 1", {{false, {{-1, 2.1325, 0}, {1, 3.25, 0}, {1, -3.25, 0}}}}},
        {"Label 2",
         {{false,
           {{-1.2606, 2.7142, -1.1347}, {0.9033, 0.0008, 0.1902}, {-1.75, -3.25, 0}, {1.75, -3.25, 0}}}}},
        {"Label 3",
         {{false, {{-1.1595, 2.8872, -1.4222}, {-0.1626, 0.1483, -1.4252}, {-1.2548, -2.8525, 0}}}}},
        {"Label 4", {{false, {{1.75, -1.43, 0}, {-1.75, -1.43, 0}, {0.938, 3.25, 0}, {0.938, -3.25, 0}}}}},
        {"Label 5",
         {{false,
           {{1.4251, 3.25, 0},
            {-1.4251, 3.25, 0},
            {-1.6521, 0.502, 0},
            {-0.2788, 0.502, -1.5095},
            {-1.6053, -2.7005, 0}}}}},
        {"Label 6",
         {{false,
           {{1.3659, 3.25, 0.2484},
            {-1.0001, 1.7361, 0.1143},
            {-1.75, -1.5, 7.5955},
            {-1.5155, -0.625, 0}}}}},
        {"Label 7", {{false, {{-1.75, 3.25, 0}, {1.75, 3.25, 0.131}, {-1.028, -3.25, 0}}}}},
        {"Label 8", {{false, {{0.3942, 0.256, 15.3224}, {0, 0.2041, -15.3248}, {-0.447, 0.1452, 0}}}}},
        {"Label 9", {{false, {{1.5155, 0.625, -7.5955}, {1.75, 1.5, 0}, {1.75, -3.25, 0}}}}},
    };
    return glyphs;
}

} // namespace

const StrokeGlyph& DigitGlyph(int digit) {
    // Static, so the reference returned outlives the call. Any digit outside 0 to 9 gets this
    // empty glyph, and PlaceDigit places nothing for it.
    static const StrokeGlyph none;
    if (digit < 0 || digit > 9) return none;
    return digitGlyphs()[static_cast<std::size_t>(digit)];
}

// a = 1.75 and b = 1.05 times the symbol scale.
StrokeGlyph SymbolGlyph(int symbol, double scale) {
    // Symbols come back already scaled, unlike digits. With scale 2, a = 3.5 and b = 2.1, so the
    // square spans 7 by 4.2 about its centre and the line lies at y = -2.1.
    const double a = 1.75 * scale;
    const double b = 1.05 * scale;
    switch (symbol) {
    case 1:
        // Two vertices, each with bulge 0.6, closed: the outline is two arcs, one running each way
        // between (-a, 0) and (a, 0).
        return {"Label Ellipse", {{true, {{-a, 0, 0.6}, {a, 0, 0.6}}}}};
    case 2:
        return {"Label Triangle", {{true, {{-a, -b, 0}, {0, b, 0}, {a, -b, 0}}}}};
    case 3:
        return {"Label Line", {{false, {{-a, -b, 0}, {a, -b, 0}}}}};
    case 4:
        return {"Label Equal", {{false, {{-a, -b, 0}, {a, -b, 0}}}, {false, {{-a, 0, 0}, {a, 0, 0}}}}};
    case 5:
        return {"Label Cross", {{false, {{-a, 0, 0}, {a, 0, 0}}}, {false, {{0, b, 0}, {0, -b, 0}}}}};
    case 6:
        return {"Label Square", {{true, {{-a, -b, 0}, {-a, b, 0}, {a, b, 0}, {a, -b, 0}}}}};
    case 7:
        return {"Label Plate", {{true, {{-a, -b, 0}, {-a, 0, 0}, {0, b, 0}, {a, 0, 0}, {a, -b, 0}}}}};
    case 8:
        // Open, so only the first vertex's bulge is used: a single arc from (-a, 0) to (a, 0).
        return {"Label Arc", {{false, {{-a, 0, 0.6}, {a, 0, 0}}}}};
    default:
        return {};
    }
}

void TDxf::PlaceDigit(const QString& layer, int digit, double angle, const QString& blockName, double x,
                      double y) {
    // A copy, since the table is shared and const; only the copy is scaled.
    StrokeGlyph glyph = DigitGlyph(digit);
    if (glyph.strokes.empty()) return;
    for (GlyphStroke& stroke : glyph.strokes)
        for (GlyphVertex& v : stroke.vertices) {
            // Only x and y are scaled: a bulge sets an arc's sweep, not its size, so a uniformly
            // scaled glyph keeps its bulges.
            v.x *= labelScale;
            v.y *= labelScale;
        }
    placeGlyph(layer, glyph, angle, blockName, x, y);
}

void TDxf::PlaceSymbol(const QString& layer, int symbol, double angle, const QString& blockName, double x,
                       double y) {
    const StrokeGlyph glyph = SymbolGlyph(symbol, symbolScale);
    if (glyph.strokes.empty()) return;
    placeGlyph(layer, glyph, angle, blockName, x, y);
}

// Draws the glyph in the preview, then writes it as polylines at its sheet position when the block
// name is empty; otherwise it writes a block, defined once per file in glyph coordinates, and an
// INSERT at the sheet position.
void TDxf::placeGlyph(const QString& layer, const StrokeGlyph& glyph, double angle, const QString& blockName,
                      double x, double y) {
    const std::vector<GlyphStroke>& strokes = glyph.strokes;
    const double ix = x + m_originX;
    const double iy = y + m_originY;
    const double iz = insertZ;
    const double radians = angle * std::numbers::pi / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Rotates a glyph vertex counter-clockwise by angle about the glyph centre, then moves it to
    // the insertion point; with angle 90, (1, 0) lands at (ix, iy + 1). The bulge is kept, as a
    // rotation does not change an arc's sense.
    const auto onSheet = [&](const GlyphVertex& v) {
        return PolyVertex{ix + v.x * c - v.y * s, iy + v.x * s + v.y * c, v.bulge};
    };
    const QString comment = QString::fromLatin1(glyph.name) + QStringLiteral(" ***************");

    // The preview shows the glyph where it lands, drawn or inserted.
    if (m_preview) {
        for (const GlyphStroke& stroke : strokes) {
            auto line = std::make_unique<TPolyLine>();
            line->colour = preview_colour::Black;
            line->name = previewName;
            for (const GlyphVertex& v : stroke.vertices) {
                const PolyVertex p = onSheet(v);
                line->AddPoint(p.x, PreviewY(p.y));
            }
            // The preview joins vertices with straight chords and ignores bulges; a closed stroke
            // repeats its first point to draw its closing edge.
            if (stroke.closed && !stroke.vertices.empty()) {
                const PolyVertex p = onSheet(stroke.vertices.front());
                line->AddPoint(p.x, PreviewY(p.y));
            }
            m_preview->shapes.push_back(std::move(line));
        }
    }
    // Clearing the current preview shape keeps later vertices from extending an outline drawn
    // earlier; m_glyphPreview stops Emit from starting preview shapes for the polylines below,
    // which were already drawn above.
    m_previewShape = nullptr;
    m_glyphPreview = true;

    // Each non-empty stroke becomes POLYLINE, layer, optional closed flag, a point at its first
    // vertex, follow flag 1, its vertices and SEQEND. Local strokes stay in glyph coordinates at z
    // 0 about the block's base point.
    const auto writeStrokes = [&](QStringList* target, bool local) {
        for (const GlyphStroke& stroke : strokes) {
            if (stroke.vertices.empty()) continue;
            Emit(DxfGroup::PolylineStart, {}, target);
            SetLayer(layer, target);
            if (stroke.closed) Emit(DxfGroup::Closed, {}, target);
            const double z = local ? 0 : iz;
            const PolyVertex first = local
                                         ? PolyVertex{stroke.vertices.front().x, stroke.vertices.front().y, 0}
                                         : onSheet(stroke.vertices.front());
            EmitPoint(first.x, first.y, z, 0, target);
            Emit(DxfGroup::FollowFlag, QStringLiteral("1"), target);
            for (const GlyphVertex& v : stroke.vertices)
                writeVertex(local ? PolyVertex{v.x, v.y, v.bulge} : onSheet(v), z, "0.#####", target);
            Emit(DxfGroup::SequenceEnd, {}, target);
        }
        Emit(DxfGroup::Comment, comment, target);
    };

    const QString block = DxfName(blockName);
    // An empty block name draws the glyph in place; m_glyphPreview is reset here too, so later
    // polylines get preview shapes again.
    if (block.isEmpty()) {
        writeStrokes(nullptr, false);
        m_glyphPreview = false;
        return;
    }
    // m_fileBlocks is cleared by BeginFile, so each block is defined by its first placement in a
    // file; later calls with the same name only insert it, reusing that first geometry and layer
    // whatever glyph they pass.
    if (!m_fileBlocks.contains(block)) {
        m_fileBlocks.insert(block);
        QStringList definition;
        // With m_inBlock set, EmitPoint leaves the definition's points unturned; the INSERT's
        // rotation below does the turning.
        m_inBlock = true;
        Emit(DxfGroup::BlockStart, {}, &definition);
        SetLayer(layer, &definition);
        Emit(DxfGroup::Name, block, &definition);
        Emit(DxfGroup::FlagValue, QStringLiteral("64"), &definition);
        EmitPoint(0, 0, 0, 0, &definition);
        writeStrokes(&definition, true);
        Emit(DxfGroup::BlockEnd, {}, &definition);
        m_inBlock = false;
        insertBlock(definition);
    }
    m_glyphPreview = false;

    Emit(DxfGroup::Insert);
    SetLayer(layer);
    Emit(DxfGroup::Name, block);
    EmitPoint(ix, iy, iz);
    // A turned sheet turns the glyph with it, as a drawn glyph's points are.
    const double rotation = TurnsPoints() ? angle - 90 : angle;
    // Zero rotation is left out. On a turned sheet an angle of 0 is written as -90, and an angle
    // of 90 as 0.
    if (rotation != 0) Emit(DxfGroup::Rotation, FormatNumberPattern(rotation, "0.####"));
    if (writeExtrusions) {
        Emit(DxfGroup::ExtrusionX, QStringLiteral("0"));
        Emit(DxfGroup::ExtrusionY, QStringLiteral("0"));
        Emit(DxfGroup::ExtrusionZ, QStringLiteral("1"));
    }
    Emit(DxfGroup::Comment, {});
}
