// The edgings in memory and the strip totals.
#include "data/edging_list.h"

#include "core/units.h"
#include "data/record_fields.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Comparator for lower_bound in find; it must order exactly like the sort in RebuildEdgingList
// (case-insensitive), or the binary search can miss entries.
bool codeBefore(const TEdgeDet& entry, const QString& code) {
    return QString::compare(entry.code, code, Qt::CaseInsensitive) < 0;
}

} // namespace

bool EdgingList::RebuildEdgingList(const QSqlDatabase& db, QString* error) {
    // Cleared before the query, so a failed query leaves the list empty rather than stale.
    m_entries.clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT [Code], [FullName], [TH], [LEN], [Cost], [Color], [SymbolID] FROM "
                                   "[Edging] ORDER BY [ID]"))) {
        if (error) *error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        TEdgeDet e;
        // Codes are trimmed here because find trims its key; untrimmed codes would never compare
        // equal.
        e.code = query.value(0).toString().trimmed();
        e.fullName = query.value(1).toString();
        e.thickness = ReadReal(query.value(2));
        e.extra = ReadReal(query.value(3));
        e.cost = ReadReal(query.value(4));
        e.colour = ReadInteger(query.value(5));
        e.symbol = ReadInteger(query.value(6));
        m_entries.push_back(std::move(e));
    }
    // stable_sort keeps the ID order among codes that differ only in letter case, and lower_bound
    // returns the first of them, so find gives the one with the lowest ID.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const TEdgeDet& a, const TEdgeDet& b) {
        return QString::compare(a.code, b.code, Qt::CaseInsensitive) < 0;
    });
    return true;
}

const TEdgeDet* EdgingList::find(const QString& code) const {
    const QString key = code.trimmed();
    if (key.isEmpty()) return nullptr;
    // lower_bound lands on the first entry not below the key; equality is then checked
    // case-insensitively. Example: entries "ab", "AC" and key "Ac" land on "AC", which matches.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, codeBefore);
    if (it == m_entries.end() || QString::compare(it->code, key, Qt::CaseInsensitive) != 0) return nullptr;
    return &*it;
}

TEdgeDet* EdgingList::findEntry(const QString& code) {
    // The const lookup is reused; casting its result back is sound because this object is not
    // const here.
    return const_cast<TEdgeDet*>(std::as_const(*this).find(code));
}

std::array<EdgeDetail, kEdgeCount> EdgingList::EdgeDetails(const QString& edging) const {
    std::array<EdgeDetail, kEdgeCount> details;
    const EdgeCodes codes = SplitEdging(edging);
    for (int i = 0; i < kEdgeCount; ++i) {
        if (const TEdgeDet* e = find(codes[std::size_t(i)]))
            details[std::size_t(i)] = {e->colour, e->thickness, e->symbol, e->fullName};
    }
    return details;
}

std::array<double, kEdgeCount> EdgingList::edgeThicknesses(const QString& edging) const {
    std::array<double, kEdgeCount> t{};
    const auto details = EdgeDetails(edging);
    for (int i = 0; i < kEdgeCount; ++i)
        t[std::size_t(i)] = details[std::size_t(i)].thickness;
    return t;
}

// Totals only accumulate, so this must come before a run of AddPartEdging calls.
void EdgingList::ResetEdgingTotals() {
    for (TEdgeDet& e : m_entries) {
        e.totalLength = 0;
        e.strips = 0;
    }
}

void EdgingList::AddPartEdging(const QString& edging, double partLength, double partWidth) {
    const EdgeCodes codes = SplitEdging(edging);
    for (int i = 0; i < kEdgeCount; ++i) {
        TEdgeDet* e = findEntry(codes[std::size_t(i)]);
        if (!e) continue;
        e->strips += 1;
        // Example: a 600 x 400 part with edging "A-A--" and an extra of 20 gives A two strips and
        // 620 + 620 = 1240 mm.
        e->totalLength += e->extra + (i < 2 ? partLength : partWidth);
    }
}

std::vector<EdgingSummaryRow> EdgingList::FillEdgingSummary(bool useSquareFeet, LengthUnit lengthUnit) const {
    std::vector<EdgingSummaryRow> rows;
    for (const TEdgeDet& e : m_entries) {
        // Only edgings counted since the last ResetEdgingTotals make a row.
        if (e.strips <= 0) continue;
        EdgingSummaryRow row;
        row.Code = e.code;
        row.FullName = e.fullName;
        row.Thickness = FormatLength(lengthUnit, e.thickness);
        row.Strips = e.strips;
        // Costs are hundredths per foot or per metre.
        if (useSquareFeet) {
            // A foot is 304.8 mm and costs are hundredths, hence 304.8 x 100 = 30480. In metres:
            // 1240 mm at cost 250 gives 1.24 m and 250 x 1240 x 1e-5 = 3.1.
            row.TotalLength = e.totalLength / 304.8;
            row.TotalCost = e.cost * e.totalLength / 30480.0;
        } else {
            row.TotalLength = e.totalLength * 0.001;
            row.TotalCost = e.cost * e.totalLength * 1e-5;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
