#pragma once
// The machining lists of a parts file ("|" between items, "=" inside a group) rewritten into the stored
// comma form, each item typed by its position: lengths in millimetres, whole numbers, texts.

#include <QString>
#include <QStringList>

class TExprEval;

// What the length items of a list are read with, and where the items that are not lengths are listed.
struct ListReading {
    TExprEval& eval;
    bool inches = false;
    // Items that did not read as a length (stored as 0); may be null.
    QStringList* badLengths = nullptr;
};

inline constexpr int kFlatPatternCount = 5;
inline constexpr int kGroupedPatternCount = 6;

// A flat list: item i (from 1) typed by entry i of the pattern, every item followed by ",". An empty text
// stays empty.
QString RewriteFlatList(const QString& text, int pattern, const ListReading& reading);
// A grouped list: groups at "|", items at "="; item j of each group typed by entry j of the pattern; the
// groups of patterns 0 and 1 padded with "0" to five items. All items joined by ",". Empty stays empty.
QString RewriteGroupedList(const QString& text, int pattern, const ListReading& reading);
// Closets: groups of a name, a count e and e + 1 lengths, each group followed by 4 - e empty items so that
// it has five length places. Blanks become "_" and "mm" is removed throughout; empty stays empty.
QString RewriteClosets(const QString& text, const ListReading& reading);
// The Corners list takes pattern 0 for sides, backs and partitions, else pattern 2.
int CornersPattern(int partType);
