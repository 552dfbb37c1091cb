#pragma once
// The edging text of a part: the edging codes of edges 1 to 4 joined by '-'; an empty code is no banding.
// Edges 1 and 2 run along the part's length, edges 3 and 4 along its width.

#include <QString>

#include <array>

inline constexpr int kEdgeCount = 4;
using EdgeCodes = std::array<QString, kEdgeCount>;

// The codes of edges 1 to 4: the text split at '-', text after a fourth dash ignored, missing codes
// empty. Blanks around a code are not part of it.
EdgeCodes SplitEdging(const QString& edging);
// The text of four codes, always with three dashes: "A-A--".
QString JoinEdging(const EdgeCodes& codes);
// The edging text with the code of one edge (1 to 4) replaced; other edges keep theirs.
QString SetEdgeCode(const QString& edging, int edge, const QString& code);
// The first four items of the text split at '-' when it has more than three, else four empty codes.
EdgeCodes FullEdgeCodes(const QString& edging);
