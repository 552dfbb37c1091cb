#pragma once
// Random values for the items of the rule tables, and readable failure output for them.

#include "../core/print_qt.h"
#include "rules/item_string.h"
#include "rules/item_tables.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *out << ']';
}
QT_END_NAMESPACE

inline std::ostream& operator<<(std::ostream& out, const ItemValue& value) {
    if (std::holds_alternative<double>(value)) return out << "number " << std::get<double>(value);
    if (std::holds_alternative<int>(value)) return out << "integer " << std::get<int>(value);
    if (std::holds_alternative<bool>(value)) return out << "flag " << std::get<bool>(value);
    if (std::holds_alternative<QString>(value))
        return out << "text \"" << std::get<QString>(value).toStdString() << '"';
    return out << "unused";
}

// Values that a stored string keeps exactly: numbers of at most four decimals, lists of numbers and codes,
// texts of any characters but the comma (which texts lose) and, where asked, blanks and quotes.
class ValueMaker {
public:
    explicit ValueMaker(unsigned seed) : m_random(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    double number() {
        switch (below(6)) {
        case 0:
            return 0.0;
        case 1:
            return -double(below(100000)) / 10000.0; // negative, four decimals
        case 2:
            return double(below(2000000)) / 100.0;
        case 3:
            return (below(2) ? -1 : 1) *
                   double(std::uniform_int_distribution<long long>(0, 99999999999LL)(m_random)) /
                   10000.0; // beyond single precision, still exact to four decimals
        case 4:
            return double(below(5000));
        default:
            return 0.0001 * (below(2) ? -1 : 1);
        }
    }

    int integer() {
        switch (below(4)) {
        case 0:
            return std::numeric_limits<int>::min();
        case 1:
            return std::numeric_limits<int>::max();
        default:
            return std::uniform_int_distribution<int>(-100000, 100000)(m_random);
        }
    }

    QString list() {
        const int count = below(5); // 0 is the empty list
        QStringList entries;
        for (int i = 0; i < count; ++i) {
            if (below(5) == 0)
                entries.append(QStringLiteral("c%1").arg(below(3) + 1));
            else
                entries.append(formatItemNumber(number()));
        }
        return entries.join(u',');
    }

    // Free text; the stored form must quote what would split it.
    QString text(bool allowEmpty) {
        static const QString pieces[] = {
            QStringLiteral("Clip"),    QStringLiteral("holes for"), QStringLiteral("\"quoted\""),
            QStringLiteral("a\"b"),    QStringLiteral("x|y"),       QStringLiteral("Ünïcödé €"),
            QStringLiteral("  lead"),  QStringLiteral("tab\there"), QStringLiteral("'"),
            QStringLiteral("(null)x"), QStringLiteral("5"),         QStringLiteral("\"")};
        const int count = allowEmpty ? below(4) : 1 + below(3);
        QString text;
        for (int i = 0; i < count; ++i)
            text += pieces[below(int(std::size(pieces)))];
        return text;
    }

    // Every item of a record. Strict columns read an empty list or text back as one blank, so they get
    // non-empty ones here; flags stored as "0" or cleared after reading stay clear.
    template <class Record> void fill(Record& record) {
        const RecordTable& table = Record::table();
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const ColumnDesc& column = table.columns[c];
            const bool emptyStays = column.splitting == Splitting::Lenient;
            for (const ItemDesc& item : column.items) {
                const ItemPlace place{int(c), item.position};
                switch (item.kind) {
                case ItemKind::Number:
                    record.setValue(place, number());
                    break;
                case ItemKind::Integer:
                    record.setValue(place, integer());
                    break;
                case ItemKind::Flag:
                    record.setValue(place, !item.alwaysWrittenClear &&
                                               column.clearedAfterRead != item.position && below(2) == 1);
                    break;
                case ItemKind::List: {
                    QString value = list();
                    while (!emptyStays && value.isEmpty())
                        value = list();
                    record.setValue(place, value);
                    break;
                }
                case ItemKind::Text:
                    record.setValue(place, text(emptyStays));
                    break;
                case ItemKind::Unused:
                    break;
                }
            }
        }
    }

private:
    std::mt19937 m_random;
};
