#pragma once
// The edgings in memory, sorted by code: what each edge of a part is banded with, and the strip totals
// of the edging summary.

#include "core/units.h"
#include "data/edging_text.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QSqlDatabase;

// One Edging row with the totals of the summary.
struct TEdgeDet {
    int32_t colour = 0; // 0x00BBGGRR
    double thickness = 0;
    int32_t symbol = 0;
    QString fullName;
    QString code;
    double cost = 0;        // hundredths per metre, or per foot with square-feet display
    double totalLength = 0; // millimetres of strips counted
    double extra = 0;       // millimetres added to every strip
    int32_t strips = 0;
};

// What one edge of a part is banded with; the defaults mean no banding.
struct EdgeDetail {
    int32_t colour = -1;
    double thickness = 0;
    int32_t symbol = 0;
    QString fullName;
    bool operator==(const EdgeDetail&) const = default;
};

// One line of the edging summary.
struct EdgingSummaryRow {
    QString Code;
    QString FullName;
    QString Thickness; // in the display unit
    int Strips = 0;
    double TotalLength = 0; // feet or metres
    double TotalCost = 0;   // currency units
};

class EdgingList {
public:
    // Reads every Edging row anew. On failure the list is empty and error says why.
    bool RebuildEdgingList(const QSqlDatabase& db, QString* error = nullptr);
    const std::vector<TEdgeDet>& entries() const { return m_entries; }
    // The edging of a code, found without regard to letter case; null for an empty or unknown code.
    const TEdgeDet* find(const QString& code) const;

    // Per edge 1 to 4 of an edging text; unknown codes count as no banding.
    std::array<EdgeDetail, kEdgeCount> EdgeDetails(const QString& edging) const;
    std::array<double, kEdgeCount> edgeThicknesses(const QString& edging) const;

    void ResetEdgingTotals();
    // Counts the strips of one placed piece: each banded edge adds a strip of the part's length (edges 1
    // and 2) or width (edges 3 and 4), both as entered, plus the edging's extra.
    void AddPartEdging(const QString& edging, double partLength, double partWidth);
    // One row per edging with strips, lengths in feet (useSquareFeet) or metres.
    std::vector<EdgingSummaryRow> FillEdgingSummary(bool useSquareFeet, LengthUnit lengthUnit) const;

private:
    TEdgeDet* findEntry(const QString& code);
    std::vector<TEdgeDet> m_entries;
};
