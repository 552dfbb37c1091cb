#pragma once
// Engraved labels: a part's cabinet number in stroke digits inside a box on the part, framed by the symbols
// of its four edges' edging. tLabels lays the box out, TSym picks the symbols, WriteLabel writes them.

#include "dxf/dxf_writer.h"

#include <QString>

#include <array>
#include <vector>

class CncSwitches;

// The four edge symbols of a label, top, left, bottom and right, with their angles.
struct TSym {
    std::array<int, 4> symbols{};
    std::array<double, 4> angles{0, 90, 180, 270};

    // edgeSymbols are the symbol numbers of edges 1 to 4: the top takes edge 2's, the left edge 3's, the
    // bottom edge 1's and the right edge 4's; a flipped part (right-handed, the other way round for the
    // partitions 31 and 37) exchanges left and right, and a turned part moves each one place round.
    void Assign(int partType, const std::array<int, 4>& edgeSymbols, bool rightHand, bool turned);
};

// The label values of the CNC switches.
struct LabelSettings {
    double scale = 1;       // "Scaling Factor"
    double spacing = 1.5;   // "Spacing"
    double offset = 2;      // "Offset"
    double symbolScale = 1; // "Symbol Scaling Factor"
};
LabelSettings LabelSettingsOf(const CncSwitches& switches);

class tLabels {
public:
    tLabels(int choice, const LabelSettings& settings);

    // Keeps the digits of the text, in order.
    void SetText(const QString& text);
    void SetTurned(bool turned) { this->turned = turned; }
    // The box on a part of the given width (across) and length (along), and the first digit's place.
    void Place(double xOffset, double yOffset, double partWidth, double partLength);
    // Where the top, left, bottom and right symbols go.
    std::array<DxfPoint, 4> PlaceSymbols() const;
    void PlaceFirstDigit();

    int choice = 0;
    double scale = 1;
    double spacing = 0;
    double offset = 0;
    double symbolScale = 1;
    std::vector<int> digits;
    bool turned = false;
    double pitch = 0;
    double halfHeight = 0;
    double glyphHeight = 0;
    double glyphWidth = 0;
    double margin = 2.1;
    double firstOffset = 0;
    double boxWidth = 0;  // along the digits
    double boxHeight = 0; // across them
    double boxX = 0;
    double boxY = 0;
    double firstX = 0;
    double firstY = 0;
    TSym symbols;
};

// What a part's label needs.
struct LabelRequest {
    int choice = 0;    // the part type's label choice 1..9; 0 writes nothing
    QString cabinet;   // the part's Cabinet text
    double length = 0; // along the part (a side's extra value included)
    double width = 0;  // across it
    bool turned = false;
    double xOffset = 0; // the part type's label offsets as stored
    double yOffset = 0;
    int partType = 0;
    bool rightHand = false;
    std::array<int, 4> edgeSymbols{}; // SymbolID of edges 1 to 4
    QString layer;                    // the Labels layer
    QString blockPrefix;              // rule set name and the Labels hole kind text; empty: no blocks
};

// The label text: the cabinet text read as a whole number, without leading zeros; "0" when it is none.
QString LabelText(const QString& cabinet);
// The offsets a label choice uses: negatives count as 0; choices 3 and 6 use no X offset, 7 neither, 8 and
// 9 no Y offset.
std::pair<double, double> LabelOffsets(int choice, double xOffset, double yOffset);
// Set for the right-handed part types 7, 21, 34, 35, 37 and blind panels (9) of cabinet kind 5.
bool RightHandPart(int partType, int cabinetKind);
// The depth labels are engraved at: the scoring depth, or 0 in flattened 2D files.
double LabelDepth(double scoringDepth, bool twoD, bool flatten2D);

// Writes the label of the current part (the writer's origin, scale, spacing and insertZ set): the edge
// symbols, a green preview of the box, and the digits. Returns the layout used.
tLabels WriteLabel(TDxf& dxf, const LabelRequest& request, const LabelSettings& settings);
