#pragma once
// Typed values of a family of packed columns, filled from and written to their stored text through the
// tables.

#include "rules/item_string.h"
#include "rules/item_tables.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Values of every column of a record table. Items are reached by the names of the tables, checked when the
// program is compiled (number("EditShelfDepth")), or by place for code that walks the tables.
template <const RecordTable& Table> class PackedRecord {
public:
    template <ItemKind Kind> using Item = ItemRef<Table, Kind>;

    PackedRecord() { resetToDefaults(); }

    static constexpr const RecordTable& table() { return Table; }

    double number(Item<ItemKind::Number> item) const { return std::get<double>(value(item.place)); }
    int integer(Item<ItemKind::Integer> item) const { return std::get<int>(value(item.place)); }
    bool flag(Item<ItemKind::Flag> item) const { return std::get<bool>(value(item.place)); }
    const QString& list(Item<ItemKind::List> item) const { return std::get<QString>(value(item.place)); }
    const QString& text(Item<ItemKind::Text> item) const { return std::get<QString>(value(item.place)); }

    void setNumber(Item<ItemKind::Number> item, double v) { slot(item.place) = v; }
    void setInteger(Item<ItemKind::Integer> item, int v) { slot(item.place) = v; }
    void setFlag(Item<ItemKind::Flag> item, bool v) { slot(item.place) = v; }
    void setList(Item<ItemKind::List> item, const QString& v) { slot(item.place) = v; }
    void setText(Item<ItemKind::Text> item, const QString& v) { slot(item.place) = v; }

    const ItemValue& value(ItemPlace place) const {
        return m_columns[static_cast<std::size_t>(place.column)][static_cast<std::size_t>(place.position)];
    }
    // Refuses a value of another kind than the item's.
    bool setValue(ItemPlace place, const ItemValue& v) {
        if (!place.valid() || place.column >= int(m_columns.size())) return false;
        const ColumnDesc& column = Table.columns[static_cast<std::size_t>(place.column)];
        if (place.position < 0 || place.position >= column.positions()) return false;
        if (!valueFitsKind(v, column.items[static_cast<std::size_t>(place.position)].kind)) return false;
        slot(place) = v;
        return true;
    }

    const ColumnValues& columnValues(int column) const { return m_columns[static_cast<std::size_t>(column)]; }

    // A null or empty column gives no items.
    void readColumn(int column, QStringView stored) {
        const auto c = static_cast<std::size_t>(column);
        readColumnItems(Table.columns[c], Table.encoding, stored, m_columns[c], defaults()[c]);
    }
    QString packedColumn(int column) const {
        return writeColumnItems(Table.columns[static_cast<std::size_t>(column)], Table.encoding,
                                m_columns[static_cast<std::size_t>(column)]);
    }

    // Reads every column from a row keyed by column name; a column the row lacks reads as null.
    void readRow(const QHash<QString, QString>& row) {
        for (std::size_t c = 0; c < Table.columns.size(); ++c) {
            const std::string_view name = Table.columns[c].name;
            readColumn(int(c), row.value(QString::fromLatin1(name.data(), qsizetype(name.size()))));
        }
    }
    // The stored text of every column, in the order of the table.
    QStringList packedColumns() const {
        QStringList texts;
        for (std::size_t c = 0; c < Table.columns.size(); ++c)
            texts.append(packedColumn(int(c)));
        return texts;
    }

    void resetToDefaults() { m_columns = defaults(); }

    friend bool operator==(const PackedRecord&, const PackedRecord&) = default;

private:
    // Read from the tables once.
    static const std::vector<ColumnValues>& defaults() {
        static const std::vector<ColumnValues> values = [] {
            std::vector<ColumnValues> columns;
            for (const ColumnDesc& column : Table.columns)
                columns.push_back(columnDefaults(column));
            return columns;
        }();
        return values;
    }

    ItemValue& slot(ItemPlace place) {
        return m_columns[static_cast<std::size_t>(place.column)][static_cast<std::size_t>(place.position)];
    }

    std::vector<ColumnValues> m_columns;
};

// A read-only view of one column whose items follow a shared layout, reached by the layout's names:
// holeSet.number("depth").
template <const auto& Layout> class SubRecordView {
public:
    template <ItemKind Kind> struct Field {
        int position;
        consteval Field(const char* name) : position(findLayoutItem(Layout, name, Kind)) {}
    };

    explicit SubRecordView(const ColumnValues& values) : m_values(&values) {}

    double number(Field<ItemKind::Number> f) const { return std::get<double>(at(f.position)); }
    int integer(Field<ItemKind::Integer> f) const { return std::get<int>(at(f.position)); }
    bool flag(Field<ItemKind::Flag> f) const { return std::get<bool>(at(f.position)); }
    const QString& list(Field<ItemKind::List> f) const { return std::get<QString>(at(f.position)); }
    const QString& text(Field<ItemKind::Text> f) const { return std::get<QString>(at(f.position)); }

private:
    const ItemValue& at(int position) const { return (*m_values)[static_cast<std::size_t>(position)]; }

    const ColumnValues* m_values;
};

// A column of a record table that follows the given shared layout, checked when the program is compiled.
template <const RecordTable& Table> struct LayoutColumnRef {
    int column;
    consteval LayoutColumnRef(const char* name, std::string_view record)
        : column(findColumn(Table, name, record)) {}
};
