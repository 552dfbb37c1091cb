// Derived values of a part row.
#include "data/part_values.h"

#include <cmath>

namespace {

constexpr int kTop = 1, kBottom = 2, kShelf = 3;

bool isTopBottomOrShelf(int partType) {
    return partType == kTop || partType == kBottom || partType == kShelf;
}

} // namespace

AdjustedSize AdjustPartSize(double width, double length, int partType, int cabType,
                            const std::array<double, kEdgeCount>& t, bool showAdjusted) {
    AdjustedSize size{width, length, 0};
    if (!showAdjusted) return size;
    const bool adjustedCabinet = cabType == 2 || cabType == 3 || cabType == 6;
    const bool excluded =
        adjustedCabinet && isTopBottomOrShelf(partType) && !(partType == kShelf && cabType == 3 && t[3] > 0);
    if (excluded) return size;
    const bool corner = (cabType == 8 || cabType == 9) && isTopBottomOrShelf(partType);
    const double lengthDeduction = t[2] + t[3];
    double widthDeduction = t[0] + t[1];
    if (corner)
        widthDeduction = partType == kShelf ? t[1] + t[2] + std::sqrt(2.0) * t[0] : std::sqrt(2.0) * t[0];
    size.length -= lengthDeduction;
    size.width -= widthDeduction;
    size.adjusted = (widthDeduction != 0 ? 2 : 0) + (lengthDeduction != 0 ? 1 : 0);
    return size;
}

QString PartBarCode(const QString& partId, int partType) {
    return partId + QLatin1Char('-') + QString::number(partType);
}

int PartDadoColour(int partType) {
    switch (partType) {
    case 1:
    case 2:
    case 6:
    case 7:
    case 20:
    case 21:
        return 255;
    default:
        return 0xFFFFFF;
    }
}
