#pragma once
// Descriptors of the packed machining settings: one row per item of a packed column, read by the codec, the
// SQL builders, the rules files and the options editor alike.

#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

enum class ItemKind : unsigned char {
    Number,  // "0.####", millimetres unless the item's unit says otherwise
    Flag,    // "1" or "0"
    Integer, // plain decimal, 32-bit
    List,    // a comma list held with commas, stored with "|"
    Text,    // free text
    Unused,  // a position that carries nothing; skipped on reading, written as the encoding says
};

// What a number item measures; the editor shows lengths in the display unit and the others plainly.
enum class NumberUnit : unsigned char { Length, Factor, SquareMillimetres };

// How the text of a column splits into items.
enum class Splitting : unsigned char {
    Lenient, // comma text: blanks and control characters separate items too, "..." quotes an item
    Strict,  // only the comma separates; blanks belong to the items, a leading '"' still quotes one
};

struct ItemDesc {
    int position = 0;
    ItemKind kind = ItemKind::Unused;
    std::string_view control;     // the rules-editor control that edits the item; empty when none
    std::string_view defaultText; // the value of a missing item, as held in memory ("8", "37,-42", "1")
    std::string_view caption;     // the editor's label ("|" between alternatives of a shared layout)
    std::string_view name;        // the name code uses for an item without a control, or in a shared layout
    std::string_view choices;     // "|"-separated drop-down entries or a check box's own text
    NumberUnit unit = NumberUnit::Length;
    std::string_view notNumberText = "0"; // the value of an item that is present but not a number
    bool clearedBeforeRead = false;       // reset before a read even where the string keeps other items
    bool alwaysWrittenClear = false;      // a flag stored as "0" whatever it holds

    // A copy with one field changed; the builders below name the fields the tables set.
    template <class T> constexpr ItemDesc with(T ItemDesc::*field, T value) const {
        ItemDesc copy = *this;
        copy.*field = value;
        return copy;
    }
    constexpr ItemDesc named(std::string_view codeName) const { return with(&ItemDesc::name, codeName); }
    constexpr ItemDesc withChoices(std::string_view texts) const { return with(&ItemDesc::choices, texts); }
    constexpr ItemDesc inUnit(NumberUnit numberUnit) const { return with(&ItemDesc::unit, numberUnit); }
    constexpr ItemDesc ifNotNumber(std::string_view value) const {
        return with(&ItemDesc::notNumberText, value);
    }
    constexpr ItemDesc clearBeforeRead() const { return with(&ItemDesc::clearedBeforeRead, true); }
    constexpr ItemDesc writtenClear() const { return with(&ItemDesc::alwaysWrittenClear, true); }
};

// Row builders, so that the tables read like the item tables they transcribe: num(0, "EditShelfDepth", "8").
// The tables themselves live in namespaces nested in this one.
namespace rule_tables {

constexpr ItemDesc itemOf(int position, ItemKind kind, std::string_view control, std::string_view defaultText,
                          std::string_view caption) {
    ItemDesc item;
    item.position = position;
    item.kind = kind;
    item.control = control;
    item.defaultText = defaultText;
    item.caption = caption;
    return item;
}

template <ItemKind Kind> struct ValuedItem {
    constexpr ItemDesc operator()(int position, std::string_view control, std::string_view defaultText,
                                  std::string_view caption = {}) const {
        return itemOf(position, Kind, control, defaultText, caption);
    }
};
inline constexpr ValuedItem<ItemKind::Number> num;
inline constexpr ValuedItem<ItemKind::Flag> flag;
inline constexpr ValuedItem<ItemKind::Integer> integer;
inline constexpr ValuedItem<ItemKind::List> list;

// Texts are empty when missing.
constexpr ItemDesc text(int position, std::string_view control, std::string_view caption = {}) {
    return itemOf(position, ItemKind::Text, control, {}, caption);
}
constexpr ItemDesc unused(int position) {
    return itemOf(position, ItemKind::Unused, {}, {}, {});
}

} // namespace rule_tables

// A layout shared by several columns (a sub-record) takes each column's control names position by position;
// an empty name leaves the item without a control.
template <std::size_t N>
constexpr std::array<ItemDesc, N> withControls(const std::array<ItemDesc, N>& layout,
                                               const std::array<std::string_view, N>& controls) {
    std::array<ItemDesc, N> items = layout;
    for (std::size_t i = 0; i < N; ++i)
        items[i].control = controls[i];
    return items;
}

struct ColumnDesc {
    std::string_view name; // the database column
    std::span<const ItemDesc> items;
    std::string_view caption; // the editor's group caption; empty when none
    std::string_view record;  // the shared layout ("tHoleSet", ...) of a sub-record column; empty otherwise
    Splitting splitting = Splitting::Lenient;
    int clearedAfterRead = -1; // a flag position reset in memory after every read
    int positions() const { return static_cast<int>(items.size()); }
};

// A column of a layout of its own, split leniently.
constexpr ColumnDesc columnOf(std::string_view name, std::span<const ItemDesc> items,
                              std::string_view caption = {}) {
    ColumnDesc column;
    column.name = name;
    column.items = items;
    column.caption = caption;
    return column;
}

// How one family of columns writes and reads what the item kinds leave open.
struct Encoding {
    std::string_view unusedText;    // what an unused position is written as
    std::string_view emptyText;     // what an empty text item is written as
    bool textCommasRemoved = true;  // text items lose their commas when written
    bool nullWordIsEmpty = false;   // the stored word "(null)" reads as the empty text
    bool missingKeepsValue = false; // items missing from a short string keep their values, not the defaults
};

// The packed columns of one table row (or of one single column such as the CNC switches).
struct RecordTable {
    std::string_view table; // the database table holding the columns
    Encoding encoding;
    std::span<const ColumnDesc> columns;
};

// Where an item sits: its column's index in the table and its position in the column.
struct ItemPlace {
    int column = -1;
    int position = -1;
    bool valid() const { return column >= 0; }
};

// An item of a table is known by its control, or by its name where it has no control; the items of shared
// layouts are known by their names only inside their layout.
constexpr bool itemHasKey(const ColumnDesc& column, const ItemDesc& item, std::string_view key) {
    if (item.kind == ItemKind::Unused) return false;
    if (!item.control.empty() && item.control == key) return true;
    return item.control.empty() && column.record.empty() && item.name == key;
}

// Compile-time lookups; a name that is missing fails the build at the call site.
consteval ItemPlace findItem(const RecordTable& table, std::string_view key, ItemKind kind) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        for (const ItemDesc& item : table.columns[c].items) {
            if (itemHasKey(table.columns[c], item, key)) {
                if (item.kind != kind) throw "the item has another kind";
                return {static_cast<int>(c), item.position};
            }
        }
    }
    throw "no item of that name";
}

consteval int findColumn(const RecordTable& table, std::string_view name, std::string_view record) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        if (table.columns[c].name == name) {
            if (table.columns[c].record != record) throw "the column has another layout";
            return static_cast<int>(c);
        }
    }
    throw "no column of that name";
}

template <std::size_t N>
consteval int findLayoutItem(const std::array<ItemDesc, N>& layout, std::string_view key, ItemKind kind) {
    for (const ItemDesc& item : layout) {
        if (item.kind != ItemKind::Unused && item.name == key) {
            if (item.kind != kind) throw "the item has another kind";
            return item.position;
        }
    }
    throw "no item of that name";
}

// A named item of a record table of the given kind, checked when the program is compiled:
// number("EditShelfDepth") compiles only where that item is a number.
template <const RecordTable& Table, ItemKind Kind> struct ItemRef {
    ItemPlace place;
    consteval ItemRef(const char* key) : place(findItem(Table, key, Kind)) {}
};

// Runtime lookups, for names that come from outside (editor controls, file headers).
int columnIndex(const RecordTable& table, std::string_view name);
ItemPlace itemPlace(const RecordTable& table, std::string_view key);
const ItemDesc& itemDesc(const RecordTable& table, ItemPlace place);

// A table is well formed when every column lists its positions in order, from 0.
constexpr bool positionsInOrder(const RecordTable& table) {
    for (const ColumnDesc& column : table.columns) {
        for (std::size_t i = 0; i < column.items.size(); ++i)
            if (column.items[i].position != static_cast<int>(i)) return false;
    }
    return true;
}
