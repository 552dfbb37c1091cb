// Field-list orders of the grids.
#include "data/sort_fields.h"

#include <algorithm>
#include <numeric>

// Parses into a local list and copies it out only at the end, so a bad item leaves fields as they
// were. For example, "Name:D; note" with fieldNames Name and Note gives {0, descending} and {1,
// ascending}, and an empty list gives no fields.
bool ParseSortFields(const QString& list, const QStringList& fieldNames, QList<SortField>& fields) {
    QList<SortField> parsed;
    for (const QString& item : list.split(u';', Qt::SkipEmptyParts)) {
        QString name = item.trimmed();
        bool descending = false;
        if (const qsizetype colon = name.indexOf(u':'); colon >= 0) {
            // Any suffix after the colon other than D or d rejects the whole list.
            if (name.mid(colon + 1).compare(QLatin1String("D"), Qt::CaseInsensitive) != 0) return false;
            descending = true;
            name.truncate(colon);
        }
        const auto known = std::find_if(fieldNames.cbegin(), fieldNames.cend(), [&](const QString& field) {
            return field.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (known == fieldNames.cend()) return false;
        // When fieldNames repeats a name, the first case-insensitive match wins.
        parsed.append({int(known - fieldNames.cbegin()), descending});
    }
    fields = parsed;
    return true;
}

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

int CompareSortValues(const QVariant& a, const QVariant& b) {
    // Maps null to 0 and any other value to 1, so a null compared with a value gives -1, and two
    // nulls compare equal.
    if (a.isNull() || b.isNull()) return int(!a.isNull()) - int(!b.isNull());
    // A number compared with text falls through to the text comparison, so 10 sorts before "9".
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const QString x = a.toString(), y = b.toString();
    if (const int c = QString::compare(x, y, Qt::CaseInsensitive); c != 0) return c;
    // The case-sensitive pass orders "abc" and "ABC", which the first pass calls equal.
    return QString::compare(x, y, Qt::CaseSensitive);
}

QList<int> SortOrder(const QList<QVariantList>& rows, const QList<SortField>& fields) {
    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
        for (const SortField& f : fields) {
            // QList::value gives a null QVariant for a column past the end of a row, so a short
            // row sorts as null on that field.
            const int c = CompareSortValues(rows[l].value(f.column), rows[r].value(f.column));
            if (c != 0) return f.descending ? c > 0 : c < 0;
        }
        // Rows that are equal on every field, or any rows when there are no fields, are not
        // ordered, so stable_sort keeps their input order.
        return false;
    });
    return order;
}
