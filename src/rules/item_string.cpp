/*
 * Splits and joins the comma-separated item strings that store a column's values, and converts
 * each item between its stored text and a typed value. Lenient splitting also treats blanks as
 * separators and strict splitting only commas; both read double-quoted items with doubled quotes
 * inside. A ColumnDesc lists the items and their kinds, and an Encoding adjusts how nulls, empty
 * text and unused slots read and write. readColumnItems and writeColumnItems apply valueFromItem
 * and itemText position by position. Malformed values, and values of the wrong kind, fall back to
 * each item's default text.
 */
#include "rules/item_string.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr QChar Quote = u'"';
constexpr QChar Comma = u',';
constexpr QChar Bar = u'|';
// The rules files turn every backquote back into a comma, so an item holding one must be quoted to stay one
// item after a trip through them.
constexpr QChar Backquote = u'`';

// Blanks and control characters (NUL included) separate lenient items.
bool isBlank(QChar c) {
    return c.unicode() <= u' ';
}

QString fromLatin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A quoted item from the opening quote at i: a doubled quote stands for one quote; an item without its
// closing quote runs to the end. Leaves i after the closing quote.
QString quotedItem(QStringView text, qsizetype& i) {
    // For example, at i = 0 in "\"a\"\"b\",c" the result is a"b, and i is left at 6, on the comma.
    QString item;
    ++i;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == Quote) {
            if (i + 1 < text.size() && text[i + 1] == Quote) {
                item += Quote;
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        item += c;
        ++i;
    }
    return item;
}

// Empty or all-blank text gives no items. For example "a b,,c" gives "a", "b", an empty item and
// "c", and "1, " gives "1" and an empty item.
QStringList splitLenient(QStringView text) {
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    if (i == n) return items;
    while (true) {
        if (text[i] == Quote) {
            items.append(quotedItem(text, i));
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(text[i]) && text[i] != Comma)
                ++i;
            items.append(text.mid(start, i - start).toString());
        }
        skipBlanks();
        if (i == n) break;
        if (text[i] == Comma) {
            ++i;
            skipBlanks();
            // A comma always separates two items, so a last item written as a single blank (an empty list)
            // is still there.
            if (i == n) {
                items.append(QString());
                break;
            }
        }
        // Otherwise a blank, or the end of a quoted item, started the next item.
    }
    return items;
}

// Blanks stay inside items. Empty text gives no items, but "," gives two empty ones. Characters
// right after a closing quote start a new item, so "\"a\"b,c" gives "a", "b" and "c".
QStringList splitStrict(QStringView text) {
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (n == 0) return items;
    while (true) {
        if (text[i] == Quote) {
            items.append(quotedItem(text, i));
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != Comma)
                ++i;
            items.append(text.mid(start, i - start).toString());
        }
        if (i == n) break;
        if (text[i] == Comma) {
            ++i;
            if (i == n) {
                items.append(QString());
                break;
            }
        }
    }
    return items;
}

// A quote that is not the first character does not force quoting, since only a leading quote
// starts a quoted item when read.
bool needsQuotes(const QString& text, Splitting splitting) {
    if (text.startsWith(Quote) || text.contains(Comma) || text.contains(Backquote)) return true;
    if (splitting == Splitting::Lenient) {
        for (const QChar c : text)
            if (isBlank(c)) return true;
    }
    return false;
}

QString protect(QString text, Splitting splitting) {
    if (!needsQuotes(text, splitting)) return text;
    // Doubling matches quotedItem's reading; for example a,"b is written "a,""b" and read back as
    // a,"b.
    text.replace(Quote, QStringLiteral("\"\""));
    return Quote + text + Quote;
}

// The default texts are Latin-1 byte strings. Anything that is not a finite number gives 0.
double numberOrZero(std::string_view text) {
    double value = 0;
    return readItemNumber(fromLatin1(text), value) ? value : 0.0;
}

} // namespace

QStringList splitItems(QStringView text, Splitting splitting) {
    return splitting == Splitting::Lenient ? splitLenient(text) : splitStrict(text);
}

// Surrounding whitespace, infinities and NaN are rejected, and value is left untouched on failure.
bool readItemNumber(QStringView item, double& value) {
    if (item.isEmpty() || item.front().isSpace() || item.back().isSpace()) return false;
    double parsed = 0;
    if (!ReadDecimal(item, parsed) || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Only an optional sign followed by digits is accepted; an empty item or a bare sign fails. The
// cap of int max + 1 lets "-2147483648" through while "2147483648" is rejected on the later check.
// Stopping at the first overflow keeps the qint64 from overflowing.
bool readItemInteger(QStringView item, int& value) {
    qsizetype i = 0;
    bool negative = false;
    if (i < item.size() && (item[i] == u'+' || item[i] == u'-')) negative = item[i++] == u'-';
    if (i == item.size()) return false;
    qint64 magnitude = 0;
    for (; i < item.size(); ++i) {
        const char16_t c = item[i].unicode();
        if (c < u'0' || c > u'9') return false;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1) return false;
    }
    const qint64 signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(signedValue);
    return true;
}

QString formatItemNumber(double value) {
    // NaN and infinities are written as "0".
    if (!std::isfinite(value)) return QStringLiteral("0");
    return FormatNumberPattern(value, "0.####");
}

// List and Text both hold a QString, so any string fits either kind.
bool valueFitsKind(const ItemValue& value, ItemKind kind) {
    switch (kind) {
    case ItemKind::Number:
        return std::holds_alternative<double>(value);
    case ItemKind::Integer:
        return std::holds_alternative<int>(value);
    case ItemKind::Flag:
        return std::holds_alternative<bool>(value);
    case ItemKind::List:
    case ItemKind::Text:
        return std::holds_alternative<QString>(value);
    case ItemKind::Unused:
        return std::holds_alternative<std::monostate>(value);
    }
    return false;
}

// A flag defaults to true only for the exact text "1", and an unreadable integer default gives 0.
ItemValue defaultValue(const ItemDesc& item) {
    switch (item.kind) {
    case ItemKind::Number:
        return numberOrZero(item.defaultText);
    case ItemKind::Integer: {
        int value = 0;
        return readItemInteger(fromLatin1(item.defaultText), value) ? value : 0;
    }
    case ItemKind::Flag:
        return item.defaultText == "1";
    case ItemKind::List:
    case ItemKind::Text:
        return fromLatin1(item.defaultText);
    case ItemKind::Unused:
        break;
    }
    return std::monostate{};
}

ColumnValues columnDefaults(const ColumnDesc& column) {
    ColumnValues values;
    values.reserve(column.items.size());
    for (const ItemDesc& item : column.items)
        values.push_back(defaultValue(item));
    return values;
}

// A number that does not read takes the value of notNumberText, or 0 when that does not read
// either, while an integer falls back to 0. A flag is true only for "1". Bars in a list become
// commas, so "10|20|c1" reads as "10,20,c1".
ItemValue valueFromItem(const ItemDesc& item, const Encoding& encoding, QStringView stored) {
    switch (item.kind) {
    case ItemKind::Number: {
        double value = 0;
        return readItemNumber(stored, value) ? value : numberOrZero(item.notNumberText);
    }
    case ItemKind::Integer: {
        int value = 0;
        return readItemInteger(stored, value) ? value : 0;
    }
    case ItemKind::Flag:
        return stored == u"1";
    case ItemKind::List: {
        QString list = stored.toString();
        list.replace(Bar, Comma);
        return list;
    }
    case ItemKind::Text:
        if (encoding.nullWordIsEmpty && stored == u"(null)") return QString();
        return stored.toString();
    case ItemKind::Unused:
        break;
    }
    return std::monostate{};
}

QString itemText(const ItemDesc& item, const Encoding& encoding, Splitting splitting,
                 const ItemValue& value) {
    if (item.kind == ItemKind::Unused) return fromLatin1(encoding.unusedText);
    // A value of the wrong kind is written as the item's default. Every default defaultValue gives
    // fits its kind, so the call recurses at most once.
    if (!valueFitsKind(value, item.kind)) return itemText(item, encoding, splitting, defaultValue(item));
    switch (item.kind) {
    case ItemKind::Number:
        return formatItemNumber(std::get<double>(value));
    case ItemKind::Integer:
        return QString::number(std::get<int>(value));
    case ItemKind::Flag:
        // alwaysWrittenClear writes "0" whatever the value.
        return std::get<bool>(value) && !item.alwaysWrittenClear ? QStringLiteral("1") : QStringLiteral("0");
    case ItemKind::List: {
        QString list = std::get<QString>(value);
        // An empty list is written as a single blank rather than nothing.
        if (list.isEmpty()) return QStringLiteral(" ");
        // Commas become bars so the list stays one item. It is still quoted when it starts with a
        // quote, holds a backquote or, when split leniently, holds a blank.
        list.replace(Comma, Bar);
        return protect(list, splitting);
    }
    case ItemKind::Text: {
        QString text = std::get<QString>(value);
        // Commas are removed before the empty check, so text made only of commas is written as
        // emptyText.
        if (encoding.textCommasRemoved) text.remove(Comma);
        if (text.isEmpty()) return fromLatin1(encoding.emptyText);
        return protect(text, splitting);
    }
    case ItemKind::Unused:
        break;
    }
    return {};
}

void readColumnItems(const ColumnDesc& column, const Encoding& encoding, QStringView stored,
                     ColumnValues& values, const ColumnValues& defaults) {
    // Values restart from the defaults unless the encoding keeps missing values and the sizes
    // match. In that case only items marked clearedBeforeRead are reset, and positions with no
    // stored item keep their earlier values.
    if (!encoding.missingKeepsValue || values.size() != column.items.size()) {
        values = defaults;
    } else {
        for (const ItemDesc& item : column.items) {
            const auto p = static_cast<std::size_t>(item.position);
            if (item.clearedBeforeRead) values[p] = defaults[p];
        }
    }
    const QStringList items = splitItems(stored, column.splitting);
    // Stored items beyond the column's positions are ignored, and unused positions keep whatever
    // values already holds.
    const qsizetype count = std::min<qsizetype>(items.size(), column.positions());
    for (qsizetype p = 0; p < count; ++p) {
        const ItemDesc& item = column.items[static_cast<std::size_t>(p)];
        if (item.kind == ItemKind::Unused) continue;
        values[static_cast<std::size_t>(p)] = valueFromItem(item, encoding, items[p]);
    }
    // The clearedAfterRead position ends false, whatever the stored text said.
    if (column.clearedAfterRead >= 0) values[static_cast<std::size_t>(column.clearedAfterRead)] = false;
}

QString writeColumnItems(const ColumnDesc& column, const Encoding& encoding, const ColumnValues& values) {
    QString text;
    for (const ItemDesc& item : column.items) {
        // A comma goes before every item except the one at position 0, and a position beyond the
        // end of values is written from its default.
        if (item.position > 0) text += Comma;
        const auto p = static_cast<std::size_t>(item.position);
        text +=
            itemText(item, encoding, column.splitting, p < values.size() ? values[p] : defaultValue(item));
    }
    return text;
}
