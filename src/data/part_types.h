#pragma once
// The 39 part types of a part row (0 to 38) and their names in part lists, labels and reports.

#include <QString>

inline constexpr int kPartTypeCount = 39;

// The name of a part type; empty outside 0..38.
QString PartTypeName(int partType);
