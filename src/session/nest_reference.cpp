/*
 * Builds both directions of the nest view's cross-reference in one pass and formats number lists
 * for display. Sets and an ordered map give the ascending, duplicate-free order that NestRow
 * promises.
 */
#include "session/nest_reference.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <set>

NestReference BuildNestReference(const std::vector<std::vector<int>>& cabinetsOfSheet) {
    NestReference out;
    std::map<int, std::set<int>> sheetsOfCabinet;
    for (std::size_t i = 0; i < cabinetsOfSheet.size(); ++i) {
        const int sheet = int(i) + 1;
        // Repeats collapse and sort here, so cabinets {7, 3, 7} on a sheet give the row 3, 7; each
        // cabinet's set then gathers its sheets.
        std::set<int> cabinets(cabinetsOfSheet[i].begin(), cabinetsOfSheet[i].end());
        out.bySheet.push_back({sheet, std::vector<int>(cabinets.begin(), cabinets.end())});
        for (const int cabinet : cabinets)
            sheetsOfCabinet[cabinet].insert(sheet);
    }
    for (const auto& [cabinet, sheets] : sheetsOfCabinet)
        out.byCabinet.push_back({cabinet, std::vector<int>(sheets.begin(), sheets.end())});
    return out;
}

QString NestListText(const std::vector<int>& numbers) {
    QStringList parts;
    for (const int n : numbers)
        parts << QString::number(n);
    return parts.join(QStringLiteral(", "));
}
