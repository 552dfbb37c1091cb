#pragma once
// Values shown for a part row that are worked out from it: sizes less their edge banding, bar code and
// drawing colour.

#include "data/edging_text.h"

#include <QString>

#include <array>

struct AdjustedSize {
    double width = 0;
    double length = 0;
    // Bit 1 (2): the width was reduced; bit 0 (1): the length was.
    int adjusted = 0;
    bool operator==(const AdjustedSize&) const = default;
};

// The part's width and length less the banding of its edges (thicknesses of edges 1 to 4, 0 for none)
// when showAdjusted is on. Tops, bottoms and shelves of cabinet types 2, 3 and 6 keep their sizes (except
// a shelf of type 3 banded on edge 4); those of corner cabinets (types 8 and 9) lose √2 × edge 1 across
// their 45° front edge.
// partType is the stored code; one that is no part type counts as an ordinary panel.
AdjustedSize AdjustPartSize(double width, double length, int partType, int cabType,
                            const std::array<double, kEdgeCount>& edgeThickness, bool showAdjusted);

// "012-6": the part number and the part type.
QString PartBarCode(const QString& partId, int partType);

// The colour (0x00BBGGRR) the part's dados are drawn in: red for tops, bottoms, cabinet and drawer sides.
int PartDadoColour(int partType);
