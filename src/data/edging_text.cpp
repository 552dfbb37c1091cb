// Reading and writing the edging text of a part.
#include "data/edging_text.h"

#include <QStringList>

EdgeCodes SplitEdging(const QString& edging) {
    EdgeCodes codes;
    // Example: " A - B" gives "A", "B", "", ""; in "A-B-C-D-E" the E is dropped.
    const QStringList items = edging.split(u'-');
    for (int i = 0; i < kEdgeCount && i < items.size(); ++i)
        codes[std::size_t(i)] = items[i].trimmed();
    return codes;
}

QString JoinEdging(const EdgeCodes& codes) {
    // Empty codes still take their place, so four empty codes give "---".
    return QStringList(codes.begin(), codes.end()).join(u'-');
}

QString SetEdgeCode(const QString& edging, int edge, const QString& code) {
    EdgeCodes codes = SplitEdging(edging);
    // An edge outside 1 to 4 changes no code, yet the text comes back split and joined again.
    if (edge >= 1 && edge <= kEdgeCount) codes[std::size_t(edge - 1)] = code.trimmed();
    return JoinEdging(codes);
}

EdgeCodes FullEdgeCodes(const QString& edging) {
    EdgeCodes codes;
    const QStringList items = edging.split(u'-');
    // More than three items means at least four, so items[0] to items[3] exist; unlike SplitEdging
    // the codes are not trimmed.
    if (items.size() <= 3) return codes;
    for (int i = 0; i < kEdgeCount; ++i)
        codes[std::size_t(i)] = items[i];
    return codes;
}
