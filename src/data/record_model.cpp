// Reading, showing, ordering and typing into the rows of a record table.
#include "data/record_model.h"

#include "core/limits.h"
#include "core/prompter.h"
#include "core/units.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

// A title sort's text is a ';'-separated list of fields. Descending adds ":D" to each field, so
// "A;B" becomes "A:D;B:D". A tag that has no entry gives the empty text.
QString TitleSortFields(std::span<const TitleSort> sorts, int tag, bool descending) {
    for (const TitleSort& s : sorts) {
        if (s.tag != tag) continue;
        const QString ascending = QString::fromLatin1(s.ascending.data(), qsizetype(s.ascending.size()));
        if (!descending) return ascending;
        QStringList fields = ascending.split(u';');
        for (QString& f : fields)
            f += QLatin1String(":D");
        return fields.join(u';');
    }
    return {};
}

namespace {

QString bracketed(std::string_view name) {
    return QLatin1Char('[') + QLatin1String(name.data(), qsizetype(name.size())) + QLatin1Char(']');
}

} // namespace

RecordModel::RecordModel(DataModule& data, const TableSpec& spec, QObject* parent)
    : QAbstractTableModel(parent), m_data(data), m_spec(spec) {
    // The SQL built below and query.value(c) in refresh depend on field c sitting at column c,
    // with the key first.
    Q_ASSERT(FieldsInColumnOrder(spec.fields) && EveryColumnTitled(spec.fields, spec.derived));
    QStringList columns, assignments, marks;
    for (const FieldSpec& f : spec.fields) {
        m_fieldNames << QString::fromLatin1(f.name.data(), qsizetype(f.name.size()));
        columns << bracketed(f.name);
        // The key takes part in SELECT and in the WHERE clauses only. The database assigns it, so
        // INSERT and the SET list leave it out.
        if (f.kind == FieldKind::Key) continue;
        assignments << bracketed(f.name) + QLatin1String(" = ?");
        marks << QStringLiteral("?");
    }
    const QString table = bracketed(spec.table);
    const QString key = bracketed(spec.fields[0].name);
    m_selectSql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1String(", ")), table);
    m_insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.mid(1).join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    // Bound values are the non-key fields in column order, followed by the key for the WHERE
    // clause.
    m_updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                      .arg(table, assignments.join(QLatin1String(", ")), key);
    m_deleteSql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key);
    // Lengths follow the display unit, and derived values the display settings.
    connect(&data, &DataModule::settingsChanged, this, &RecordModel::redisplay);
}

// The default scope is the whole table. A false result leaves the model with no rows, and no query
// runs.
bool RecordModel::selectScope(QString& where, QVariantList& values) const {
    where.clear();
    values.clear();
    return true;
}

bool RecordModel::refresh() {
    // Pending edits are posted and lookups loaded first; if either fails, the rows stay as they
    // were.
    if (!postPending() || !loadLookups()) return false;
    QString where;
    QVariantList values;
    std::vector<Record> rows;
    if (selectScope(where, values)) {
        QSqlQuery query(m_data.db());
        query.setForwardOnly(true);
        QString sql = m_selectSql;
        if (!where.isEmpty()) sql += QLatin1String(" WHERE ") + where;
        // Ordering by key gives the stored order; sortBy returns to this order when it is given no
        // fields.
        sql += QLatin1String(" ORDER BY ") + bracketed(m_spec.fields[0].name);
        bool ok = query.prepare(sql);
        for (const QVariant& v : values)
            query.addBindValue(v);
        ok = ok && query.exec();
        if (!ok) {
            failDatabase(query.lastError().text());
            return false;
        }
        // Only stored columns are read; derived columns are computed each time they are asked for.
        const int n = storedColumnCount();
        while (query.next()) {
            Record r(static_cast<std::size_t>(n));
            for (int c = 0; c < n; ++c)
                r[std::size_t(c)] = query.value(c);
            if (accepts(r)) rows.push_back(std::move(r));
        }
    }
    // The stable sort keeps rows that compare equal in key order.
    if (!m_sort.isEmpty())
        std::stable_sort(rows.begin(), rows.end(),
                         [this](const Record& a, const Record& b) { return lessThan(a, b); });

    // The current record's key and row are taken before the reset. The cursor then follows the
    // same record, or, when that record is gone, stays at the old row number clamped to the new
    // rows: row 5 with 3 rows left becomes row 2.
    const int key = currentKey();
    const int oldRow = m_current;
    beginResetModel();
    m_rows = std::move(rows);
    // The key index is rebuilt from nothing, since keys that are no longer loaded must not stay in
    // it.
    m_keyRows.clear();
    reindexFrom(0);
    m_active = true;
    m_current = rowOfKey(key);
    if (m_current < 0 && !m_rows.empty()) m_current = std::clamp(oldRow, 0, rowCount() - 1);
    endResetModel();
    emit currentRowChanged(m_current);
    // The row count and state go out through the data module's signal, after the current row has
    // been reported.
    notify();
    return true;
}

// Stored fields are searched before derived ones, without regard to case. Derived columns are
// numbered after the stored columns: with 10 stored fields, the first derived column is 10.
int RecordModel::columnOf(QStringView name) const {
    for (int c = 0; c < storedColumnCount(); ++c)
        if (name.compare(m_fieldNames[c], Qt::CaseInsensitive) == 0) return c;
    for (std::size_t i = 0; i < m_spec.derived.size(); ++i) {
        const std::string_view d = m_spec.derived[i].name;
        if (name.compare(QLatin1String(d.data(), qsizetype(d.size())), Qt::CaseInsensitive) == 0)
            return storedColumnCount() + int(i);
    }
    return -1;
}

QString RecordModel::columnName(int column) const {
    if (column >= 0 && column < storedColumnCount()) return m_fieldNames[column];
    const int d = column - storedColumnCount();
    if (d < 0 || d >= int(m_spec.derived.size())) return {};
    const std::string_view name = m_spec.derived[std::size_t(d)].name;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString RecordModel::tableName() const {
    return QString::fromLatin1(m_spec.table.data(), qsizetype(m_spec.table.size()));
}

int RecordModel::currentKey() const {
    // The key is in column 0. With no current row the result is 0, which rowOfKey treats as no
    // record.
    return m_current < 0 ? 0 : integer(m_rows[std::size_t(m_current)], 0);
}

int RecordModel::rowOfKey(int key) const {
    // Keys of 0 or below are never indexed, so a row that has no key yet cannot be found by key.
    if (key <= 0) return -1;
    const int row = m_keyRows.value(key, -1);
    Q_ASSERT(row < 0 || integer(m_rows[std::size_t(row)], 0) == key);
    return row;
}

void RecordModel::reindexFrom(int from, int to) {
    // A negative to means up to the last row; from is clamped to 0, and rows whose key is not
    // positive are skipped.
    const int end = to < 0 ? rowCount() : std::min(to, rowCount());
    for (int row = std::max(from, 0); row < end; ++row)
        if (const int key = integer(m_rows[std::size_t(row)], 0); key > 0) m_keyRows.insert(key, row);
}

void RecordModel::eraseRow(int row) {
    // Every row after the erased one moves up by one, so only the rows from that position on are
    // indexed again.
    m_keyRows.remove(integer(m_rows[std::size_t(row)], 0));
    m_rows.erase(m_rows.begin() + row);
    reindexFrom(row);
}

bool RecordModel::locateKey(int key) {
    const int row = rowOfKey(key);
    return row >= 0 && setCurrentRow(row);
}

bool RecordModel::locate(const std::function<bool(const Record&)>& match) {
    // Finds the first matching row in the current order; false when none matches or the move to it
    // is refused.
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), match);
    return it != m_rows.end() && setCurrentRow(int(it - m_rows.begin()));
}

QVariant RecordModel::value(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    const Record& r = m_rows[std::size_t(row)];
    // Stored cells come back raw; derived cells are computed on each call.
    return column < storedColumnCount() ? r[std::size_t(column)] : derivedValue(r, column);
}

DatasetState RecordModel::state() const {
    if (!m_active) return DatasetState::Inactive;
    return m_state == EditState::Browse ? DatasetState::Browsing : DatasetState::Editing;
}

// Sort fields are compared in turn and the first that differs decides, reversed when descending.
// Rows equal on every field give false, which keeps the order strict for stable_sort.
bool RecordModel::lessThan(const Record& a, const Record& b) const {
    for (const SortField& f : m_sort) {
        const int c = CompareSortValues(a[std::size_t(f.column)], b[std::size_t(f.column)]);
        if (c != 0) return f.descending ? c > 0 : c < 0;
    }
    return false;
}

bool RecordModel::sortBy(const QString& fieldList) {
    QList<SortField> order;
    // Fields are looked up among the stored columns only. A list that cannot be parsed changes
    // neither the order nor any pending edit.
    if (!ParseSortFields(fieldList, m_fieldNames, order)) {
        m_error = QStringLiteral("Cannot sort by \"%1\".").arg(fieldList);
        return false;
    }
    if (!postPending()) return false;
    m_sort = order;
    m_sortText = fieldList;
    // Without fields the rows return to their stored order, which is the order of their keys.
    const QList<SortField> byKey{SortField{0, false}};
    const QList<SortField>& effective = m_sort.isEmpty() ? byKey : m_sort;

    // Sorting row numbers instead of rows keeps each row's old position. newRowOf[old] = new then
    // maps the persistent indexes and the current row: a permutation {2, 0, 1} moves old row 2
    // first and gives newRowOf = {1, 2, 0}.
    std::vector<int> permutation(m_rows.size());
    std::iota(permutation.begin(), permutation.end(), 0);
    std::stable_sort(permutation.begin(), permutation.end(), [&](int l, int r) {
        for (const SortField& f : effective) {
            const int c = CompareSortValues(m_rows[std::size_t(l)][std::size_t(f.column)],
                                            m_rows[std::size_t(r)][std::size_t(f.column)]);
            if (c != 0) return f.descending ? c > 0 : c < 0;
        }
        return false;
    });
    // This is announced before any row moves, and layoutChanged follows only after the persistent
    // indexes point at the new rows, as QAbstractItemModel requires.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(m_rows.size());
    std::vector<Record> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t i = 0; i < permutation.size(); ++i) {
        newRowOf[std::size_t(permutation[i])] = int(i);
        sorted.push_back(std::move(m_rows[std::size_t(permutation[i])]));
    }
    m_rows = std::move(sorted);
    // The same keys all get their new rows, so each entry is overwritten and no clearing is
    // needed.
    reindexFrom(0);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& i : before)
        after << index(newRowOf[std::size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    if (m_current >= 0) m_current = newRowOf[std::size_t(m_current)];
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit currentRowChanged(m_current);
    return true;
}

void RecordModel::redisplay() {
    // Every cell is reported as changed, since the display settings affect lengths and derived
    // columns anywhere in the table.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void RecordModel::rowChanged(int row) {
    if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int RecordModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : storedColumnCount() + int(m_spec.derived.size());
}

QVariant RecordModel::displayValue(const Record& r, int column) const {
    // Booleans show "Y" or nothing; lengths stored as millimetre text are shown in the display
    // unit; costs stored in whole hundredths are formatted as currency.
    switch (field(column).kind) {
    case FieldKind::Key:
    case FieldKind::Integer:
        return integer(r, column);
    case FieldKind::Real:
        return real(r, column);
    case FieldKind::Boolean:
        return boolean(r, column) ? QStringLiteral("Y") : QString();
    case FieldKind::Text:
        return text(r, column);
    case FieldKind::Length:
        return FormatLength(m_data.lengthUnit(), ReadStorageLength(text(r, column)));
    case FieldKind::Cost:
        return FormatCost(integer(r, column));
    }
    return {};
}

QVariant RecordModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const Record& r = m_rows[std::size_t(index.row())];
    const int c = index.column();
    // Derived columns answer the display, edit and raw roles with the same computed value, and no
    // other role.
    if (c >= storedColumnCount())
        return role == Qt::DisplayRole || role == Qt::EditRole || role == RawRole ? derivedValue(r, c)
                                                                                  : QVariant();
    const FieldKind kind = field(c).kind;
    switch (role) {
    case RawRole:
        return r[std::size_t(c)];
    case Qt::DisplayRole:
        return displayValue(r, c);
    case Qt::EditRole:
        switch (kind) {
        case FieldKind::Boolean:
            return boolean(r, c);
        case FieldKind::Integer:
            return integer(r, c);
        // Lengths and costs are edited from their displayed text, so the editor opens with what
        // the grid shows. Keys and reals fall through to the raw value.
        case FieldKind::Length:
        case FieldKind::Cost:
            return displayValue(r, c);
        case FieldKind::Text:
            return text(r, c);
        case FieldKind::Key:
        case FieldKind::Real:
            break;
        }
        return r[std::size_t(c)];
    case Qt::CheckStateRole:
        if (kind == FieldKind::Boolean) return boolean(r, c) ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers number the rows from 1.
    if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= columnCount()) return {};
    const ColumnHeader& header = section < storedColumnCount()
                                     ? field(section).header
                                     : m_spec.derived[std::size_t(section - storedColumnCount())].header;
    // A title the window has set replaces only the display role; width, tooltip and field name
    // still come from the spec.
    return m_titles.apply(section, role, ColumnHeaderData(header, columnName(section), role));
}

bool RecordModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return false;
    // Only display titles are kept; any other role is refused without a signal.
    if (!m_titles.set(section, role, value)) return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags RecordModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Derived columns and fields that only the save rules write can be selected but never edited.
    if (index.column() >= storedColumnCount()) return f;
    const FieldSpec& spec = field(index.column());
    if (!spec.editable) return f;
    if (spec.kind == FieldKind::Boolean) f |= Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

// Turns typed input into the stored form of the column, or returns false with a message. Keys and
// reals are never typed.
bool RecordModel::convertInput(int column, const QVariant& input, QVariant& stored, QString& error) const {
    const FieldSpec& f = field(column);
    const QString name = columnName(column);
    const QString typed = input.toString();
    switch (f.kind) {
    case FieldKind::Key:
    case FieldKind::Real:
        return false;
    case FieldKind::Boolean:
        stored = ReadBoolean(input);
        return true;
    case FieldKind::Text:
        // A maxLength of 0 means no limit.
        if (f.maxLength > 0 && typed.size() > f.maxLength) {
            error = QStringLiteral("%1 can hold at most %2 characters.").arg(name).arg(f.maxLength);
            return false;
        }
        stored = StoredText(typed);
        return true;
    case FieldKind::Length: {
        QString text = typed, message;
        double mm = 0;
        // The text is parsed in the display unit, using the data module's evaluator, and its
        // message is passed on unchanged.
        if (!ParseLength(m_data.evaluator(), m_data.lengthUnit(), text, message, mm)) {
            error = message;
            return false;
        }
        if (mm < 0) {
            error = QStringLiteral("%1 cannot be negative.").arg(name);
            return false;
        }
        // The limit is shown in the display unit, with " mm" or an inch mark.
        if (mm > kMaxLengthMm) {
            const LengthUnit unit = m_data.lengthUnit();
            error = QStringLiteral("%1 cannot be more than %2%3.")
                        .arg(name, FormatLength(unit, kMaxLengthMm),
                             unit == LengthUnit::Millimetres ? QStringLiteral(" mm") : QStringLiteral("\""));
            return false;
        }
        stored = LengthStorageText(mm);
        return true;
    }
    case FieldKind::Cost: {
        QString plain = typed.trimmed();
        // Commas are removed as thousands separators before the check. Empty text stands for 0 and
        // passes, and amounts beyond 1e13 are refused.
        plain.remove(u',');
        double amount = 0;
        if (!plain.isEmpty() && (!ReadDecimal(plain, amount) || std::abs(amount) > 1e13)) {
            error = QStringLiteral("\"%1\" is not an amount for %2.").arg(typed, name);
            return false;
        }
        if (amount < 0) {
            error = QStringLiteral("%1 cannot be negative.").arg(name);
            return false;
        }
        stored = ParseCost(typed);
        return true;
    }
    case FieldKind::Integer: {
        const QString plain = typed.trimmed();
        bool ok = true;
        int n = 0;
        // Empty text gives 0.
        if (!plain.isEmpty()) n = plain.toInt(&ok);
        if (!ok) {
            double x = 0;
            // toInt refuses "12.0", so decimals with no fractional part are accepted here: "12.0"
            // gives 12, and "12.5" is refused.
            ok = ReadDecimal(plain, x) && x == std::trunc(x) && std::abs(x) <= 2147483647.0;
            n = ok ? int(x) : 0;
        }
        if (!ok) {
            error = QStringLiteral("\"%1\" is not a whole number for %2.").arg(typed, name);
            return false;
        }
        if (n < f.minimum || n > f.maximum) {
            // A field with no upper bound is reported by its minimum alone.
            error = f.maximum == INT_MAX
                        ? QStringLiteral("%1 cannot be below %2.").arg(name).arg(f.minimum)
                        : QStringLiteral("%1 must be from %2 to %3.").arg(name).arg(f.minimum).arg(f.maximum);
            return false;
        }
        stored = n;
        return true;
    }
    }
    return false;
}

bool RecordModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only stored columns can be set; derived columns always refuse.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= storedColumnCount()) return false;
    const int column = index.column();
    const FieldSpec& f = field(column);
    if (!f.editable || f.kind == FieldKind::Key) return false;
    QVariant input = value;
    if (role == Qt::CheckStateRole) {
        if (f.kind != FieldKind::Boolean) return false;
        // The check state becomes a bool, so convertInput reads it as it reads typed input.
        input = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    }
    QVariant stored;
    QString error;
    // Conversion comes before the column's own rules, and either refusal is reported through
    // editRefused.
    if (!convertInput(column, input, stored, error) || !checkValue(column, stored, error)) {
        refuseEdit(index.row(), column, error);
        return false;
    }
    // The edited row becomes current before the value is written; if that move fails, nothing is
    // written.
    return setCurrentRow(index.row()) && setValue(column, stored);
}

void RecordModel::notify() {
    // Passes the record count and state that RecordButtons takes, along with the dataset's
    // identity.
    emit m_data.datasetChanged(rowCount(), state(), m_spec.dataset);
}

void RecordModel::refuseEdit(int row, int column, const QString& message) {
    // The message is stored even when it is empty, which clears the last error; the signal goes
    // out only for a non-empty message.
    m_error = message;
    if (!message.isEmpty()) emit editRefused(row, column, message);
}

void RecordModel::refuseAction(RecordAction action, const QString& message) {
    m_error = message;
    if (!message.isEmpty()) emit actionRefused(action, message);
}

void RecordModel::failDatabase(const QString& message) {
    m_error = message;
    if (!message.isEmpty()) emit databaseFailed(message);
}

void ShowRecordMessages(RecordModel& model, Prompter& prompter) {
    // Every edit refusal, action refusal and database failure is shown through the prompter. The
    // model is the context of each connection, so the connections end with it.
    const auto show = [&prompter](const QString& message) { prompter.inform(message); };
    QObject::connect(&model, &RecordModel::editRefused, &model,
                     [show](int, int, const QString& message) { show(message); });
    QObject::connect(&model, &RecordModel::actionRefused, &model,
                     [show](RecordAction, const QString& message) { show(message); });
    QObject::connect(&model, &RecordModel::databaseFailed, &model, show);
}
