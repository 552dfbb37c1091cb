#pragma once
// The rows of one database table for a grid: stored and derived columns, an order by field list, a
// filter, the current row, and the insert/edit/save/cancel/delete cycle that runs the table's rules.

#include "data/data_module.h"
#include "data/record_actions.h"
#include "data/record_fields.h"
#include "data/sort_fields.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVariantList>

#include <functional>
#include <span>
#include <string_view>
#include <vector>

// The field lists of a grid's column titles: a title with this tag sorts by the ascending list, a second
// click by the same list with every field descending.
struct TitleSort {
    int tag;
    std::string_view ascending;
};
// The field list of a title tag; empty for a tag without one.
QString TitleSortFields(std::span<const TitleSort> sorts, int tag, bool descending);

class Prompter;

class RecordModel : public QAbstractTableModel, public RecordActions {
    Q_OBJECT
public:
    // The stored values of a row, by column.
    using Record = std::vector<QVariant>;
    // The stored value itself, not its display text.
    static constexpr int RawRole = Qt::UserRole + 1;

    struct TableSpec {
        std::string_view table;
        std::span<const FieldSpec> fields;     // stored columns, the key first
        std::span<const DerivedField> derived; // the derived columns that follow them
        Dataset dataset;
    };

    RecordModel(DataModule& data, const TableSpec& spec, QObject* parent = nullptr);

    // Reads the rows again (a pending edit is saved first) and returns to the current record when it is
    // still there. False when the database fails (databaseFailed says why).
    bool refresh();
    bool isActive() const { return m_active; }
    QString errorString() const { return m_error; }
    Dataset dataset() const { return m_spec.dataset; }

    // The table the rows are stored in.
    QString tableName() const;
    int storedColumnCount() const { return int(m_spec.fields.size()); }
    // A stored or derived column by name, without regard to letter case; -1 when there is none.
    int columnOf(QStringView name) const;
    QString columnName(int column) const;

    int currentRow() const { return m_current; }
    // The key of the current row; 0 when there is none or it is not saved yet.
    int currentKey() const;
    // Moves to a row, saving a pending edit first; false when that save fails.
    bool setCurrentRow(int row);
    // The row of a saved record by its key, at once however many rows there are; -1 when not shown.
    int rowOfKey(int key) const;
    bool locateKey(int key);
    // Moves to the first row that matches.
    bool locate(const std::function<bool(const Record&)>& match);

    // A stored value as stored, or a derived value.
    QVariant value(int row, int column) const;
    QVariant currentValue(int column) const { return value(m_current, column); }
    const Record& record(int row) const { return m_rows[std::size_t(row)]; }

    DatasetState state() const;
    bool isEditing() const { return m_state != EditState::Browse; }
    bool isInserting() const { return m_state == EditState::Insert; }

    // A new row after the others, in insert mode; announced as inserted.
    bool insert();
    bool edit();
    // Runs the save rules and writes the row. On failure the row stays in edit mode.
    bool save();
    void cancel();
    // Deletes the current row after the table's checks and, unless skipped, its question.
    bool remove(Confirm confirm = Confirm::Ask);
    // Sets a stored value of the current row as it is to be stored, putting the row into edit mode.
    bool setValue(int column, const QVariant& stored);
    // Inverts a boolean column of the current row (the caller saves).
    bool toggle(int column);
    bool runAction(RecordAction action, Confirm confirm) override;

    // One write of the edit cycle: a row saved as new, saved over its stored values, or deleted.
    struct Write {
        enum class Kind { Insert, Update, Delete };
        Kind kind;
        const Record& row; // as it is written; a new row's key is not known yet
    };
    // Runs `apply`, the row's one INSERT, UPDATE or DELETE, and answers whether it is kept. On failure
    // `error` says why (apply writes the database's error there itself). Without a journal the edit cycle
    // runs its writes alone; the session's journal makes each of them one step to undo.
    using WriteJournal = std::function<bool(const RecordModel& model, const Write& write,
                                            const std::function<bool()>& apply, QString& error)>;
    void setWriteJournal(WriteJournal journal) { m_journal = std::move(journal); }

    // Orders the rows by a field list such as "PartID:D;Description:D"; the empty list restores the stored
    // order. The current record stays current. False for an unknown field.
    bool sortBy(const QString& fieldList);
    QString sortFields() const { return m_sortText; }
    // Shows every value again, after the display unit or a display setting changed.
    void redisplay();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Columns: the caption (DisplayRole), the tooltip (ToolTipRole) and the width (ColumnWidthRole) of the
    // column's field table. Rows: the row number.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A column's title (Qt::DisplayRole) in place of its caption, as a translation gives it.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Typed input: lengths in the display unit, costs as currency, numbers checked. Bad input is refused
    // with editRefused and leaves the value unchanged; no dialog is opened here.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void currentRowChanged(int row);
    void recordSaved(int key, bool inserted);
    void recordDeleted(int key);
    // The table's rules refused a typed value (column >= 0) or the save of a row (column -1); the row
    // keeps its value, or stays in edit mode. The message says why.
    void editRefused(int row, int column, const QString& message);
    // The table's rules refused an insert or a delete.
    void actionRefused(RecordAction action, const QString& message);
    // The database could not read or write the rows; the message says why.
    void databaseFailed(const QString& message);

protected:
    DataModule& data() const { return m_data; }
    const FieldSpec& field(int column) const { return m_spec.fields[std::size_t(column)]; }

    // Reads what the derived columns look up; false (after telling the user) fails the refresh.
    virtual bool loadLookups() { return true; }
    // The WHERE condition of the rows to read, with its values; false to read no rows at all.
    virtual bool selectScope(QString& where, QVariantList& values) const;
    // The filter: rows that are read but not shown.
    virtual bool accepts(const Record&) const { return true; }
    virtual bool canInsert(QString& /*error*/) const { return true; }
    virtual void initRecord(Record&) {}
    // Checks a typed value of a column before it is taken.
    virtual bool checkValue(int /*column*/, const QVariant& /*stored*/, QString& /*error*/) const {
        return true;
    }
    // The save rules; false (with a message, or none when the user was already asked) keeps the edit.
    virtual bool beforePost(Record&, QString& /*error*/) { return true; }
    virtual void afterPost(const Record&, bool /*inserted*/) {}
    // What databaseFailed says when the database refused to write a row.
    virtual QString postFailureMessage(const QString& databaseError) const { return databaseError; }
    // Checks and the question (unless skipped); false leaves the row.
    virtual bool beforeDelete(const Record&, Confirm) { return true; }
    virtual void afterDelete(const Record&) {}
    virtual QVariant derivedValue(const Record&, int /*column*/) const { return {}; }
    // The display text of a stored column.
    virtual QVariant displayValue(const Record& record, int column) const;

    // Tells the data module's listeners the row count and state.
    void notify();
    // Keep the message in errorString() and report it by its signal; an empty message (the user was asked
    // already) is kept and not reported.
    void refuseEdit(int row, int column, const QString& message);
    void refuseAction(RecordAction action, const QString& message);
    void failDatabase(const QString& message);

    static QString text(const Record& r, int column) { return r[std::size_t(column)].toString(); }
    static int integer(const Record& r, int column) { return ReadInteger(r[std::size_t(column)]); }
    static double real(const Record& r, int column) { return ReadReal(r[std::size_t(column)]); }
    static bool boolean(const Record& r, int column) { return ReadBoolean(r[std::size_t(column)]); }

private:
    enum class EditState { Browse, Edit, Insert };

    bool postPending();
    bool moveTo(int row);
    bool convertInput(int column, const QVariant& input, QVariant& stored, QString& error) const;
    bool write(Record& r, bool inserting, QString& error);
    bool deleteRow(const Record& r, QString& error);
    // Runs a write through the journal, when there is one.
    bool journaled(Write::Kind kind, const Record& r, const std::function<bool()>& apply, QString& error);
    bool lessThan(const Record& a, const Record& b) const;
    // After a save: drops the row when the filter hides it, else moves it to its place in the order.
    void settle(int row);
    // Keeps m_keyRows true after rows moved or left: the rows from `from` up to `to` (all when -1).
    void reindexFrom(int from, int to = -1);
    void eraseRow(int row);
    void rowChanged(int row);

    DataModule& m_data;
    TableSpec m_spec;
    WriteJournal m_journal;
    ColumnTitles m_titles;
    QStringList m_fieldNames;
    QString m_selectSql, m_insertSql, m_updateSql, m_deleteSql;
    std::vector<Record> m_rows;
    QHash<int, int> m_keyRows; // the row of every saved record by key
    Record m_original;         // the row before the pending edit
    int m_returnKey = 0;       // the row that was current before an insert
    QList<SortField> m_sort;
    QString m_sortText;
    QString m_error;
    int m_current = -1;
    EditState m_state = EditState::Browse;
    bool m_active = false;
};

// Shows a model's refusals and database failures to the user as messages (the command line and the
// session; a window may show editRefused beside the cell instead).
void ShowRecordMessages(RecordModel& model, Prompter& prompter);
