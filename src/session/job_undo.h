#pragma once
// Undo and redo of the open job's changes: each command that writes rows of the job (a grid's edit,
// insert or delete, a multi-row command, a filter) runs through here, and the rows it touched are kept as
// they were before and after, so that the step can be undone and redone exactly (keys included).

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class DataModule;
class QUndoStack;

// The rows a change may touch: a table, its key column and the condition of the rows, with bound values.
// `columns` names the columns the change writes; empty means whole rows, and then rows may also be
// inserted (any row the change adds to the table is found by its key) or deleted.
struct UndoScope {
    QString table;       // "Parts", "Material", "Partial"
    QString key;         // "ID", "MaterialID", ...
    QString where;       // e.g. "[ProjectID] = ? AND [Option] <> 0"
    QVariantList values; // the where's bound values
    QStringList columns; // the columns written; empty: whole rows
};

class JobUndo : public QObject {
    Q_OBJECT
public:
    explicit JobUndo(DataModule& data, QObject* parent = nullptr);
    ~JobUndo() override;

    QUndoStack& stack();

    // Runs `change` inside one transaction. When it returns true and the transaction is kept, the rows of
    // `scope` before and after are recorded as one step named `name` ("Delete 12 parts"). When it returns
    // false nothing it wrote is kept and nothing is recorded.
    bool run(const QString& name, const UndoScope& scope, const std::function<bool()>& change);
    // Forgets every step (a job was opened anew, or the database changed).
    void clear();

signals:
    // An undo or redo rewrote rows of this table: the models showing it read them again.
    void rowsRestored(const QString& table);

private:
    DataModule& m_data;
    QUndoStack* m_stack;
};
