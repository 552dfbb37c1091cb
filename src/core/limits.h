#pragma once
// The largest lengths and quantities the program takes from outside: beyond them a value is a typing
// error, and taking it would exhaust memory or the packer's tolerances.

// Any sheet, off-cut or part side, in millimetres: 100 m. Panels come a few metres long; the packer
// works to 1e-6 mm, which needs sides well below 1e9 mm.
inline constexpr double kMaxLengthMm = 100000;
// The pieces one part row or off-cut row may ask for.
inline constexpr int kMaxRowQuantity = 10000;
// The pieces of one material's packing problem, all rows together.
inline constexpr long long kMaxJobPieces = 1000000;
// The kerf of a saw blade, in millimetres.
inline constexpr double kMaxKerfMm = 100;
