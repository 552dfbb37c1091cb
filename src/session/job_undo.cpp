// Undo and redo of the open job's changes: the rows of a change's scope are read before and after it, and
// only the rows that differ are kept, each as the values that changed, or whole when it came or went.
#include "session/job_undo.h"

#include "data/data_module.h"
#include "data/sql_savepoint.h"
#include "data/sqlite_raw.h"

#include <QAction>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUndoStack>

#include <memory>
#include <utility>
#include <vector>

QString SqlIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

// One recorded step: the rows that differ before and after it.
struct JobUndo::Step {
    enum class Kind : quint8 { Changed, Deleted, Added };
    struct Row {
        Kind kind;
        qint64 key;
        // Changed: the columns whose values differ (indexes into `columns`) with those values before and
        // after. Deleted: the whole row before (in `wholeColumns`' order); Added: the whole row after.
        std::vector<int> changed;
        QVariantList before, after;
    };
    QString table;
    QStringList columns;      // the scope's columns, the key first
    QStringList wholeColumns; // every column of the table, the key first
    std::vector<Row> rows;
    QString identity; // the database it was recorded in
};

// The stack's command of a step. The stack calls redo() when the step is pushed: the change has been made
// by then, so that first call does nothing.
class JobUndoStep : public QUndoCommand {
public:
    JobUndoStep(JobUndo& owner, const QString& name, std::unique_ptr<JobUndo::Step> step)
        : QUndoCommand(name), m_owner(owner), m_step(std::move(step)) {}
    void undo() override { m_owner.restore(*m_step, true); }
    void redo() override {
        if (!m_pushed) {
            m_pushed = true;
            return;
        }
        m_owner.restore(*m_step, false);
    }

private:
    JobUndo& m_owner;
    std::unique_ptr<JobUndo::Step> m_step;
    bool m_pushed = false;
};

namespace {

// Values compared as stored: a null differs from an empty text, a number from its text.
bool SameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.metaType() == b.metaType() && a == b;
}

// The key first, then the other columns in their order.
QStringList KeyFirst(const QString& key, const QStringList& columns) {
    QStringList out{key};
    for (const QString& c : columns)
        if (c.compare(key, Qt::CaseInsensitive) != 0) out << c;
    return out;
}

QString ColumnList(const QStringList& columns) {
    QStringList quoted;
    for (const QString& c : columns)
        quoted << SqlIdentifier(c);
    return quoted.join(QLatin1String(", "));
}

// The rows a statement reads, each its values in the statement's column order.
bool ReadRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values, int columnCount,
              std::vector<QVariantList>& rows, QString& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        error = query.lastError().text();
        return false;
    }
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        QVariantList row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c)
            row << query.value(c);
        rows.push_back(std::move(row));
    }
    return true;
}

// Runs a prepared statement with its values; false (with the database's error) when it fails or does not
// change exactly one row while `oneRow` is asked.
bool RunOnRow(QSqlQuery& query, const QVariantList& values, bool oneRow, QString& error) {
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    if (oneRow && query.numRowsAffected() != 1) {
        error = QString::fromLatin1(undo_text::kRowsChanged);
        return false;
    }
    return true;
}

} // namespace

JobUndo::JobUndo(DataModule& data, QObject* parent)
    : QObject(parent), m_data(data), m_stack(new QUndoStack(this)) {
    m_stack->setUndoLimit(kUndoLimit);
    m_identity = databaseIdentity();
    // A job opened anew, or its rows replaced, leaves nothing the steps could be undone on.
    connect(&data, &DataModule::currentJobChanged, this, &JobUndo::clear);
    connect(&data, &DataModule::jobReset, this, &JobUndo::clear);
}

JobUndo::~JobUndo() = default;

QUndoStack& JobUndo::stack() {
    return *m_stack;
}

QString JobUndo::databaseIdentity() const {
    const QSqlDatabase db = m_data.db();
    return db.connectionName() + u'\n' + db.databaseName();
}

bool JobUndo::tableColumns(const QString& table, QStringList& columns, QString& error) {
    if (const auto found = m_tableColumns.constFind(table); found != m_tableColumns.cend()) {
        columns = *found;
        return true;
    }
    std::vector<QVariantList> rows;
    if (!ReadRows(m_data.db(), QStringLiteral("SELECT [name] FROM pragma_table_info(?) ORDER BY [cid]"),
                  {table}, 1, rows, error))
        return false;
    columns.clear();
    for (const QVariantList& row : rows)
        columns << row[0].toString();
    if (columns.isEmpty()) {
        error = QStringLiteral("There is no table %1.").arg(table);
        return false;
    }
    m_tableColumns.insert(table, columns);
    return true;
}

bool JobUndo::run(const QString& name, const UndoScope& scope, const std::function<bool()>& change) {
    m_error.clear();
    if (m_restoring) {
        m_error = QStringLiteral("Nothing can be changed while a change is undone or redone.");
        return false;
    }
    const QSqlDatabase db = m_data.db();
    // Inside someone else's transaction the change is part of their work, which may still roll back.
    const bool record = !InTransaction(db);
    if (record && databaseIdentity() != m_identity) {
        clear();
        m_tableColumns.clear();
        m_identity = databaseIdentity();
    }
    // Immediate: nothing else writes between the rows read before and the change.
    SqlSavepoint savepoint(db, SqlSavepoint::Lock::Immediate);
    if (!savepoint.isActive()) {
        m_error = savepoint.errorString();
        return false;
    }
    if (!record) {
        if (!change()) return false;
        if (savepoint.commit()) return true;
        m_error = savepoint.errorString();
        return false;
    }

    auto step = std::make_unique<Step>();
    step->table = scope.table;
    step->identity = m_identity;
    QStringList whole;
    if (!tableColumns(scope.table, whole, m_error)) return false;
    if (!whole.contains(scope.key, Qt::CaseInsensitive)) {
        m_error = QStringLiteral("The table %1 has no column %2.").arg(scope.table, scope.key);
        return false;
    }
    step->wholeColumns = KeyFirst(scope.key, whole);
    step->columns = scope.columns.isEmpty() ? step->wholeColumns : KeyFirst(scope.key, scope.columns);
    const QString table = SqlIdentifier(scope.table);
    const QString key = SqlIdentifier(scope.key);
    const QString columns = ColumnList(step->columns);
    const int n = int(step->columns.size());

    // Before: the scope's rows and the largest key, above which every row the change adds lies.
    std::vector<QVariantList> before, largest;
    if (!ReadRows(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, table), {}, 1, largest, m_error))
        return false;
    const QVariant oldLargest = largest.empty() ? QVariant() : largest.front().front();
    if (!scope.where.isEmpty() &&
        !ReadRows(
            db,
            QStringLiteral("SELECT %1 FROM %2 WHERE (%3) ORDER BY %4").arg(columns, table, scope.where, key),
            scope.values, n, before, m_error))
        return false;

    if (!change()) return false;

    // After: the same keys' rows as they are now (bound as one JSON list), and every row added.
    QHash<qint64, QVariantList> now;
    if (!before.empty()) {
        QStringList keys;
        keys.reserve(qsizetype(before.size()));
        for (const QVariantList& row : before)
            keys << QString::number(row[0].toLongLong());
        std::vector<QVariantList> rows;
        if (!ReadRows(db,
                      QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (SELECT [value] FROM json_each(?))")
                          .arg(columns, table, key),
                      {u'[' + keys.join(u',') + u']'}, n, rows, m_error))
            return false;
        now.reserve(qsizetype(rows.size()));
        for (QVariantList& row : rows)
            now.insert(row[0].toLongLong(), std::move(row));
    }
    std::vector<QVariantList> added;
    const QString addedSql = QStringLiteral("SELECT %1 FROM %2").arg(ColumnList(step->wholeColumns), table) +
                             (oldLargest.isNull() ? QString() : QStringLiteral(" WHERE %1 > ?").arg(key)) +
                             QStringLiteral(" ORDER BY %1").arg(key);
    if (!ReadRows(db, addedSql, oldLargest.isNull() ? QVariantList() : QVariantList{oldLargest},
                  int(step->wholeColumns.size()), added, m_error))
        return false;

    for (QVariantList& old : before) {
        const qint64 k = old[0].toLongLong();
        const auto found = now.find(k);
        if (found == now.end()) {
            if (!scope.columns.isEmpty()) {
                m_error = QStringLiteral("\"%1\" deleted rows of %2 while naming only some of its columns.")
                              .arg(name, scope.table);
                return false;
            }
            step->rows.push_back({Step::Kind::Deleted, k, {}, std::move(old), {}});
            continue;
        }
        Step::Row row{Step::Kind::Changed, k, {}, {}, {}};
        for (int c = 1; c < n; ++c) {
            if (SameValue(old[c], (*found)[c])) continue;
            row.changed.push_back(c);
            row.before << old[c];
            row.after << (*found)[c];
        }
        if (!row.changed.empty()) step->rows.push_back(std::move(row));
    }
    for (QVariantList& row : added)
        step->rows.push_back({Step::Kind::Added, row[0].toLongLong(), {}, {}, std::move(row)});

    if (!savepoint.commit()) {
        m_error = savepoint.errorString();
        return false;
    }
    if (!step->rows.empty()) m_stack->push(new JobUndoStep(*this, name, std::move(step)));
    return true;
}

bool JobUndo::apply(const Step& step, bool toBefore, QString& error) {
    const QSqlDatabase db = m_data.db();
    SqlSavepoint savepoint(db, SqlSavepoint::Lock::Immediate);
    if (!savepoint.isActive()) {
        error = savepoint.errorString();
        return false;
    }
    const QString table = SqlIdentifier(step.table);
    const QString key = SqlIdentifier(step.columns.front());
    // The rows the step added go on undo, the rows it deleted on redo.
    const Step::Kind leaving = toBefore ? Step::Kind::Added : Step::Kind::Deleted;
    const Step::Kind coming = toBefore ? Step::Kind::Deleted : Step::Kind::Added;
    QSqlQuery remove(db), insert(db);
    QStringList marks;
    for (qsizetype i = 0; i < step.wholeColumns.size(); ++i)
        marks << QStringLiteral("?");
    if (!remove.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key)) ||
        !insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, ColumnList(step.wholeColumns), marks.join(QLatin1String(", "))))) {
        error = remove.lastError().text() + insert.lastError().text();
        return false;
    }
    for (const Step::Row& row : step.rows)
        if (row.kind == leaving && !RunOnRow(remove, {row.key}, true, error)) return false;
    // A row comes back with its key; a key taken meanwhile fails the insert.
    for (const Step::Row& row : step.rows)
        if (row.kind == coming && !RunOnRow(insert, toBefore ? row.before : row.after, false, error))
            return false;
    // Changed rows take the values of the other side, only where they still hold this side's.
    QHash<QString, QSqlQuery> updates;
    for (const Step::Row& row : step.rows) {
        if (row.kind != Step::Kind::Changed) continue;
        QStringList sets, checks;
        for (const int c : row.changed) {
            const QString column = SqlIdentifier(step.columns[c]);
            sets << column + QStringLiteral(" = ?");
            checks << column + QStringLiteral(" IS ?");
        }
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4")
                .arg(table, sets.join(QLatin1String(", ")), key, checks.join(QLatin1String(" AND ")));
        auto query = updates.find(sql);
        if (query == updates.end()) {
            query = updates.insert(sql, QSqlQuery(db));
            if (!query->prepare(sql)) {
                error = query->lastError().text();
                return false;
            }
        }
        QVariantList values = toBefore ? row.before : row.after;
        values << row.key;
        values << (toBefore ? row.after : row.before);
        if (!RunOnRow(*query, values, true, error)) return false;
    }
    if (savepoint.commit()) return true;
    error = savepoint.errorString();
    return false;
}

void JobUndo::restore(const Step& step, bool toBefore) {
    // After a failure the steps are on their way out; none of them is applied any more.
    if (m_clearPending) return;
    // A grid's unsaved row would be saved by the models' reading again, in the middle of the step.
    if (m_dropPending) m_dropPending();
    QString error;
    bool done = false;
    if (step.identity != databaseIdentity()) {
        error = QStringLiteral("The database is not the one the change was made in.");
    } else {
        m_restoring = true;
        done = apply(step, toBefore, error);
        if (done) emit rowsRestored(step.table);
        m_restoring = false;
    }
    if (!done) failRestore(error);
}

void JobUndo::failRestore(const QString& cause) {
    m_failure = cause;
    m_clearPending = true;
    // The stack is in the middle of its undo or redo: it is cleared once that is over.
    QMetaObject::invokeMethod(this, &JobUndo::finishFailure, Qt::QueuedConnection);
}

void JobUndo::finishFailure() {
    if (!m_clearPending) return;
    if (m_restoring) {
        QMetaObject::invokeMethod(this, &JobUndo::finishFailure, Qt::QueuedConnection);
        return;
    }
    m_clearPending = false;
    m_stack->clear();
    emit restoreFailed(std::exchange(m_failure, QString()));
}

void JobUndo::clear() {
    m_stack->clear();
}

void JobUndo::undo() {
    if (m_mayRestore && !m_mayRestore()) return;
    // An edit not saved yet is the latest change: taking it back is this undo.
    if (m_dropPending && m_dropPending()) return;
    m_stack->undo();
    finishFailure();
}

void JobUndo::redo() {
    if (m_mayRestore && !m_mayRestore()) return;
    if (m_dropPending) m_dropPending();
    m_stack->redo();
    finishFailure();
}

QAction* JobUndo::createUndoAction(QObject* parent, const QString& prefix) {
    QAction* action = m_stack->createUndoAction(parent, prefix);
    disconnect(action, &QAction::triggered, m_stack, &QUndoStack::undo);
    connect(action, &QAction::triggered, this, &JobUndo::undo);
    return action;
}

QAction* JobUndo::createRedoAction(QObject* parent, const QString& prefix) {
    QAction* action = m_stack->createRedoAction(parent, prefix);
    disconnect(action, &QAction::triggered, m_stack, &QUndoStack::redo);
    connect(action, &QAction::triggered, this, &JobUndo::redo);
    return action;
}
