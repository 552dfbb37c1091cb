#pragma once
// The columns of a record table described as data (stored fields, derived columns, their grid titles), and
// the readers that turn stored values into numbers whatever an older program or an import left in them.

#include <QHash>
#include <QString>
#include <QVariant>

#include <climits>
#include <span>
#include <string_view>

enum class FieldKind {
    Key,     // the auto-increment row key
    Integer, // whole numbers
    Real,    // numbers the save rules derive from a text column
    Boolean,
    Text,
    Length, // millimetres kept as LengthStorageText, shown and typed in the display unit
    Cost,   // whole hundredths, shown and typed as currency
};

// The header role of a column's width (an int): the width a grid gives the column at first, in average
// character widths of the grid's font; 0 for a column a grid leaves hidden unless the user asks for it.
inline constexpr int ColumnWidthRole = Qt::UserRole + 50;
// The header role of a column's field name (a QString) as sort keys and tinted titles name it; a grid over
// a model that is no RecordModel finds its fields by it, whatever language the captions are in.
inline constexpr int FieldNameRole = Qt::UserRole + 51;

// How a grid shows a column: the title's caption (Qt::DisplayRole), its width (ColumnWidthRole) and the
// title's tooltip (Qt::ToolTipRole); the field's name comes with FieldNameRole.
struct ColumnHeader {
    std::string_view caption; // empty: the column's name
    int width = 0;
    std::string_view tooltip;
};

// A column's header data for a role; null for other roles.
QVariant ColumnHeaderData(const ColumnHeader& header, const QString& name, int role);

// Titles a window gave columns in place of their captions (a translation, through setHeaderData).
class ColumnTitles {
public:
    // The title set for the column in Qt::DisplayRole, else the table's data.
    QVariant apply(int section, int role, QVariant fromTable) const {
        if (role == Qt::DisplayRole) {
            const auto set = m_titles.constFind(section);
            if (set != m_titles.constEnd()) return *set;
        }
        return fromTable;
    }
    // Whether a title of that role for that column is kept; only titles are.
    bool set(int section, int role, const QVariant& title) {
        if (role != Qt::DisplayRole) return false;
        m_titles.insert(section, title.toString());
        return true;
    }

private:
    QHash<int, QString> m_titles;
};

struct FieldSpec {
    int column; // the model's column number; equal to the position in its table
    std::string_view name;
    FieldKind kind;
    bool editable = true;  // false: written by the save rules only
    int maxLength = 0;     // Text: most characters a user may type; 0 for no limit
    int minimum = INT_MIN; // Integer: the range a user may type
    int maximum = INT_MAX;
    ColumnHeader header = {};

    // The same field with its grid title.
    constexpr FieldSpec titled(std::string_view caption, int width, std::string_view tooltip) const {
        FieldSpec f = *this;
        f.header = {caption, width, tooltip};
        return f;
    }
};

// A column worked out from the stored ones, shown after them.
struct DerivedField {
    std::string_view name;
    ColumnHeader header = {};
};

namespace fields {
constexpr FieldSpec Key(int c, std::string_view n) {
    return {c, n, FieldKind::Key, false};
}
constexpr FieldSpec Int(int c, std::string_view n, int lo = INT_MIN, int hi = INT_MAX) {
    return {c, n, FieldKind::Integer, true, 0, lo, hi};
}
// A whole number the save rules fill in.
constexpr FieldSpec Fixed(int c, std::string_view n) {
    return {c, n, FieldKind::Integer, false};
}
constexpr FieldSpec Real(int c, std::string_view n) {
    return {c, n, FieldKind::Real, false};
}
constexpr FieldSpec Bool(int c, std::string_view n) {
    return {c, n, FieldKind::Boolean};
}
constexpr FieldSpec Text(int c, std::string_view n, int maxLength = 0) {
    return {c, n, FieldKind::Text, true, maxLength};
}
constexpr FieldSpec Length(int c, std::string_view n) {
    return {c, n, FieldKind::Length};
}
constexpr FieldSpec Cost(int c, std::string_view n) {
    return {c, n, FieldKind::Cost};
}
} // namespace fields

// True when every field's column equals its position and the key comes first.
constexpr bool FieldsInColumnOrder(std::span<const FieldSpec> table) {
    if (table.empty() || table[0].kind != FieldKind::Key) return false;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].column != int(i)) return false;
    return true;
}

// True when every column has a caption and a tooltip and no width is negative.
constexpr bool HeaderComplete(const ColumnHeader& header) {
    return !header.caption.empty() && !header.tooltip.empty() && header.width >= 0;
}
constexpr bool EveryColumnTitled(std::span<const FieldSpec> fields, std::span<const DerivedField> derived) {
    for (const FieldSpec& f : fields)
        if (!HeaderComplete(f.header)) return false;
    for (const DerivedField& d : derived)
        if (!HeaderComplete(d.header)) return false;
    return true;
}

// The text as stored: never null, so that an empty value is kept as the empty text.
inline QString StoredText(const QVariant& value) {
    const QString text = value.toString();
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// A whole number, or 0 for null, text that is not one, or a value beyond the range of int.
int ReadInteger(const QVariant& value);
// A number ('.' as decimal point), or 0.
double ReadReal(const QVariant& value);
// Numbers are true when nonzero; the texts "true", "y", "yes" and nonzero numbers are true.
bool ReadBoolean(const QVariant& value);
