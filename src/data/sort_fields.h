#pragma once
// Grid orders written as field lists: "Note;Name" sorts by Note, then Name; ":D" makes a field descending.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdlib>

struct SortField {
    int column = 0;
    bool descending = false;
    bool operator==(const SortField&) const = default;
};

// The fields of a list such as "Modified_Date:D;Name:D", by their position in fieldNames (compared without
// regard to letter case). False, leaving fields untouched, when a name is unknown or a suffix is not ":D".
bool ParseSortFields(const QString& list, const QStringList& fieldNames, QList<SortField>& fields);

// Orders two values of one column: null first, numbers by value, texts without regard to letter case and
// then with it, anything else by its text.
int CompareSortValues(const QVariant& a, const QVariant& b);

// The row positions in the order of the fields; rows that compare equal keep their order.
QList<int> SortOrder(const QList<QVariantList>& rows, const QList<SortField>& fields);

// The sort after a click on a title whose field has that tag: the sorted field turns the other way, any
// other field sorts ascending. Positive ascending, negative descending, 0 none.
inline int NextSortColumn(int sortColumn, int clickedTag) {
    return clickedTag == std::abs(sortColumn) ? -sortColumn : clickedTag;
}
