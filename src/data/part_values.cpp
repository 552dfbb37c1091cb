// Derived values of a part row.
#include "data/part_values.h"

#include "data/part_types.h"

#include <cmath>
#include <optional>

namespace {

// A stored code that is no part type is none of these, so its part is treated as an ordinary panel.
bool isTopBottomOrShelf(std::optional<PartType> type) {
    return type == PartType::Top || type == PartType::Bottom || type == PartType::Shelf;
}

} // namespace

// t holds the band thicknesses of edges 1 to 4. By default the width loses edges 1 and 2, and the
// length loses edges 3 and 4. In cabinet types 2, 3 and 6, tops, bottoms and shelves keep their
// sizes, except a shelf in type 3 whose edge 4 is banded. In corner types 8 and 9, the width of
// those parts loses √2 times edge 1 (plus edges 2 and 3 for a shelf). For example, a 600 by 700
// ordinary panel with t {1, 1, 2, 2} becomes 598 by 696, with adjusted 3.
AdjustedSize AdjustPartSize(double width, double length, int partType, int cabType,
                            const std::array<double, kEdgeCount>& t, bool showAdjusted) {
    AdjustedSize size{width, length, 0};
    if (!showAdjusted) return size;
    const std::optional<PartType> type = CodeFromStored<PartType>(partType);
    const bool shelf = type == PartType::Shelf;
    const bool adjustedCabinet = cabType == 2 || cabType == 3 || cabType == 6;
    const bool excluded = adjustedCabinet && isTopBottomOrShelf(type) && !(shelf && cabType == 3 && t[3] > 0);
    if (excluded) return size;
    const bool corner = (cabType == 8 || cabType == 9) && isTopBottomOrShelf(type);
    const double lengthDeduction = t[2] + t[3];
    double widthDeduction = t[0] + t[1];
    if (corner) widthDeduction = shelf ? t[1] + t[2] + std::sqrt(2.0) * t[0] : std::sqrt(2.0) * t[0];
    size.length -= lengthDeduction;
    size.width -= widthDeduction;
    size.adjusted = (widthDeduction != 0 ? 2 : 0) + (lengthDeduction != 0 ? 1 : 0);
    return size;
}

// For example, part "012" of type 14 gives "012-14".
QString PartBarCode(const QString& partId, int partType) {
    return partId + QLatin1Char('-') + QString::number(partType);
}

// Codes that are no part type, like the types not listed, get white.
int PartDadoColour(int partType) {
    constexpr int red = 0x0000FF, white = 0xFFFFFF;
    const std::optional<PartType> type = CodeFromStored<PartType>(partType);
    if (!type) return white;
    switch (*type) {
    case PartType::Top:
    case PartType::Bottom:
    case PartType::LeftSide:
    case PartType::RightSide:
    case PartType::LeftDrawerSide:
    case PartType::RightDrawerSide:
        return red;
    default:
        return white;
    }
}
