#pragma once
// Undo and redo of the open job's changes: each command that writes rows of the job (a grid's edit,
// insert or delete, a multi-row command, a filter) runs through here, and the rows it touched are kept as
// they were before and after, so that the step can be undone and redone exactly (keys included).

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class DataModule;
class QAction;
class QUndoStack;

// The texts of undo and redo, each passed through the translation.
namespace undo_text {
// The menu items' texts before the step's name ("Undo Delete 12 parts").
inline constexpr char kUndo[] = "Undo";
inline constexpr char kRedo[] = "Redo";
inline constexpr char kUndoHint[] = "Take back the last change of the job";
inline constexpr char kRedoHint[] = "Make the change taken back again";
// Followed by a line with the cause.
inline constexpr char kRestoreFailed[] =
    "The change could not be undone or redone; nothing was changed and the list of changes to undo is "
    "cleared.";
inline constexpr char kRowsChanged[] = "The rows have been changed since.";
// The steps of the grids' edit cycle; %1 is the part number.
inline constexpr char kEditPart[] = "Edit part %1";
inline constexpr char kInsertPart[] = "Insert part";
inline constexpr char kDeletePart[] = "Delete part %1";
inline constexpr char kEditSheet[] = "Edit sheet";
inline constexpr char kInsertSheet[] = "Insert sheet";
inline constexpr char kDeleteSheet[] = "Delete sheet";
inline constexpr char kEditOffcut[] = "Edit off cut";
inline constexpr char kInsertOffcut[] = "Insert off cut";
inline constexpr char kDeleteOffcut[] = "Delete off cut";
} // namespace undo_text

// The rows a change may touch: a table, its key column and the condition of the rows, with bound values.
// `columns` names the columns the change writes; empty means whole rows, and then rows may also be
// inserted (any row the change adds to the table is found by its key) or deleted. An empty `where` names
// no rows: a change that only adds rows. Table and column names come from the program, never from input.
struct UndoScope {
    QString table;       // "Parts", "Material", "Partial"
    QString key;         // "ID", "MaterialID", ...
    QString where;       // e.g. "[ProjectID] = ? AND [Option] <> 0"
    QVariantList values; // the where's bound values
    QStringList columns; // the columns written; empty: whole rows
};

// A table or column name quoted for SQL ("Parts" -> "\"Parts\"").
QString SqlIdentifier(const QString& name);

class JobUndo : public QObject {
    Q_OBJECT
public:
    // The steps kept; older ones are forgotten.
    static constexpr int kUndoLimit = 100;

    explicit JobUndo(DataModule& data, QObject* parent = nullptr);
    ~JobUndo() override;

    QUndoStack& stack();

    // Runs `change` inside one transaction. When it returns true and the transaction is kept, the rows of
    // `scope` before and after are recorded as one step named `name` ("Delete 12 parts"); a change that
    // leaves every row as it was records nothing. When it returns false nothing it wrote is kept and
    // nothing is recorded. Run inside a transaction someone else opened (which may still roll back), the
    // change is part of that work and is not recorded on its own; the outer command records it. False, with
    // errorString(), also while a step is being undone or redone, and for a scope naming its columns whose
    // change deleted rows (they could not be restored whole).
    bool run(const QString& name, const UndoScope& scope, const std::function<bool()>& change);
    // Why the last run failed when the change itself did not say.
    QString errorString() const { return m_error; }
    // Forgets every step (a job was opened anew, or the database changed).
    void clear();

    // What undo() and redo() ask first: whether they may run now (the session refuses while it optimizes
    // and tells the user), and dropping a grid's row edit not saved yet, which undo() counts as its step.
    void setMayRestore(std::function<bool()> mayRestore) { m_mayRestore = std::move(mayRestore); }
    void setDropPending(std::function<bool()> dropPending) { m_dropPending = std::move(dropPending); }

    // The menu items: the stack's actions, whose texts follow the step ("Undo Delete 12 parts") and which
    // are enabled while there is a step, triggering undo() and redo().
    QAction* createUndoAction(QObject* parent, const QString& prefix);
    QAction* createRedoAction(QObject* parent, const QString& prefix);

    bool isRestoring() const { return m_restoring; }

public slots:
    // Drops a pending row edit when there is one, else takes back the last step.
    void undo();
    // Drops a pending row edit, then makes the step taken back last again.
    void redo();

signals:
    // An undo or redo rewrote rows of this table: the models showing it read them again.
    void rowsRestored(const QString& table);
    // An undo or redo failed and changed nothing (the rows differ from the step's, or the database
    // refused); the steps are forgotten. The cause, untranslated.
    void restoreFailed(const QString& cause);

private:
    friend class JobUndoStep;
    struct Step;
    // Brings the rows of a step to their state before (undo) or after it; called by the stack's command.
    void restore(const Step& step, bool before);
    bool apply(const Step& step, bool before, QString& error);
    bool tableColumns(const QString& table, QStringList& columns, QString& error);
    QString databaseIdentity() const;
    // A failed undo or redo: the steps are forgotten and the user told once the stack's own work is done.
    void failRestore(const QString& cause);
    void finishFailure();

    DataModule& m_data;
    QUndoStack* m_stack;
    std::function<bool()> m_mayRestore;
    std::function<bool()> m_dropPending;
    QHash<QString, QStringList> m_tableColumns;
    QString m_identity; // the database the steps were recorded in
    QString m_error;
    QString m_failure; // the cause of a failed undo or redo not told yet
    bool m_restoring = false;
    bool m_clearPending = false;
};
