#pragma once
// The stroke glyphs engraved in labels: the ten digits and the eight edge symbols, as polylines about the
// glyph's centre (x across, y up; bulges for arcs).

#include <vector>

struct GlyphVertex {
    double x = 0;
    double y = 0;
    double bulge = 0; // of the edge to the next vertex
};

struct GlyphStroke {
    bool closed = false;
    std::vector<GlyphVertex> vertices;
};

struct StrokeGlyph {
    const char* name = ""; // the comment that ends it in a file: "Label 7", "Label Triangle" ...
    std::vector<GlyphStroke> strokes;
};

// The edge symbols by number.
enum class EdgeSymbol { None = 0, Ellipse, Triangle, Line, Equal, Cross, Square, Plate, Arc };
inline constexpr int kEdgeSymbolCount = 8;

// A digit 0..9 in glyph units (6.5 high, 3.5 wide), to be multiplied by the label scale; empty otherwise.
const StrokeGlyph& DigitGlyph(int digit);
// An edge symbol 1..8 at the given symbol scale (3.5 by 2.1 at scale 1); empty otherwise.
StrokeGlyph SymbolGlyph(int symbol, double symbolScale);
