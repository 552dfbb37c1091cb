// Rewriting the machining lists of a parts file into the stored comma form.
#include "import/list_rewriting.h"

#include "core/units.h"
#include "data/import_fields.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

enum class Item : unsigned char { Length, Integer, Text };

constexpr int kFlatItems = 27;
using FlatPattern = std::array<Item, kFlatItems>;

// Every item a length except the ones named (counted from 1).
constexpr FlatPattern lengthsExcept(std::initializer_list<int> integers) {
    FlatPattern p{};
    p.fill(Item::Length);
    for (int i : integers)
        p[std::size_t(i - 1)] = Item::Integer;
    return p;
}

constexpr std::array<FlatPattern, kFlatPatternCount> kFlatPatterns{
    lengthsExcept({4}),                  // 0 Gaps, Corners of sides, backs and partitions
    lengthsExcept({1, 4}),               // 1 Stretchers
    lengthsExcept({}),                   // 2 Drawers, Tall, Handless, other Corners
    lengthsExcept({6}),                  // 3 Legs
    lengthsExcept({12, 14, 25, 26, 27}), // 4 Values
};

constexpr Item L = Item::Length, I = Item::Integer, T = Item::Text;
constexpr std::array<std::array<Item, 5>, kGroupedPatternCount> kGroupedPatterns{{
    {L, L, I, L, T}, // 0 Doors: position, height, hinged, depth, short code
    {L, L, L, I, T}, // 1 Pullouts: position, height, depth, placement, short code
    {L, I, L, L, L}, // 2 Shelves
    {L, I, L, L, L}, // 3 Fixed
    {L, L, L, L, L}, // 4 Hinges
    {I, I, L, L, L}, // 5 Clusters
}};

QString lengthItem(const QString& item, const ListReading& reading) {
    if (const std::optional<double> mm = ReadImportLength(reading.eval, item, reading.inches))
        return LengthStorageText(*mm);
    if (reading.badLengths) reading.badLengths->append(item.trimmed());
    return LengthStorageText(0);
}

QString typedItem(QString item, Item kind, const ListReading& reading) {
    item.replace(u'_', u' ');
    switch (kind) {
    case Item::Length:
        return lengthItem(item, reading);
    case Item::Integer:
        return QString::number(ReadImportInteger(item).value_or(-1));
    case Item::Text:
        break;
    }
    return item;
}

// The list text with "~ " taken out; none when nothing is left.
std::optional<QString> listText(const QString& text) {
    QString t = text;
    t.remove(QStringLiteral("~ "));
    if (t.trimmed().isEmpty()) return std::nullopt;
    return t;
}

} // namespace

int CornersPattern(int partType) {
    switch (partType) {
    case 6:
    case 7:
    case 10:
    case 31:
    case 35:
    case 37:
        return 0;
    default:
        return 2;
    }
}

QString RewriteFlatList(const QString& text, int pattern, const ListReading& reading) {
    const std::optional<QString> t = listText(text);
    if (!t) return {};
    const FlatPattern& kinds = kFlatPatterns[std::size_t(std::clamp(pattern, 0, kFlatPatternCount - 1))];
    QString out;
    const QStringList items = t->split(u'|');
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Items beyond the pattern are copied rather than guessed at.
        const Item kind = i < kFlatItems ? kinds[std::size_t(i)] : Item::Text;
        out += typedItem(items[i], kind, reading);
        out += u',';
    }
    return out;
}

QString RewriteGroupedList(const QString& text, int pattern, const ListReading& reading) {
    const std::optional<QString> t = listText(text);
    if (!t) return {};
    pattern = std::clamp(pattern, 0, kGroupedPatternCount - 1);
    const auto& kinds = kGroupedPatterns[std::size_t(pattern)];
    const qsizetype padTo = pattern <= 1 ? 5 : 1;
    QStringList out;
    for (const QString& group : t->split(u'|')) {
        const QStringList items = group.split(u'=');
        for (qsizetype j = 0; j < items.size(); ++j)
            out << typedItem(items[j], j < qsizetype(kinds.size()) ? kinds[std::size_t(j)] : Item::Text,
                             reading);
        for (qsizetype j = items.size(); j < padTo; ++j)
            out << QStringLiteral("0");
    }
    return out.join(u',');
}

QString RewriteClosets(const QString& text, const ListReading& reading) {
    if (text.isEmpty()) return {};
    QString t = text;
    t.remove(QStringLiteral("~ "));
    t.replace(u' ', u'_');
    t.remove(QStringLiteral("mm"));
    const QStringList items = t.split(u'|');
    QStringList out;
    qsizetype i = 0;
    while (i < items.size()) {
        out << items[i++]; // the name
        if (i == items.size()) break;
        const QString count = items[i++];
        out << count;
        // A negative count is taken as 0: one length and four empty places, like any short group.
        const qint64 e = std::max(ReadImportInteger(count).value_or(0), 0);
        const qint64 lengths = std::min<qint64>(e + 1, items.size() - i);
        for (qint64 k = 0; k < lengths; ++k)
            out << typedItem(items[i++], Item::Length, reading);
        if (lengths < e + 1) break; // the text ended inside the group
        for (qint64 k = e; k < 4; ++k)
            out << QString();
    }
    return out.join(u',').trimmed();
}
