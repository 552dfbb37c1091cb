#pragma once
// Numeric tolerance of the packer's fit tests.

// Free-rectangle extents are sums and differences of part sizes and kerfs, so an exact fit can come
// out a few ulps short (2440 - 1218.4 - 3.2 < 1218.4). A micrometre is far below what any saw holds
// and far above the rounding noise, so fits are tested against it.
inline constexpr double kFitTolerance = 1e-6;

#include <cmath>

// New free-rectangle geometry is snapped to a millionth of a millimetre, so that a leftover meant to be
// exactly as long as a part (2440 - 1218.4 - 3.2) compares equal to it in length and in area.
inline double SnapLength(double v) {
    return std::round(v * 1e6) / 1e6;
}
