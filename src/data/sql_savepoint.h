#pragma once
// All-or-nothing groups of statements that also nest inside a transaction someone else opened.

#include <QSqlDatabase>
#include <QString>

class SqlSavepoint {
public:
    // Deferred: outside a transaction, the database is locked for writing by the first write. Immediate:
    // outside a transaction, it is locked for writing at once (waiting for another program's write to end),
    // so that what is read inside cannot change before it is written: a find-or-add decided inside holds
    // under concurrency. Inside a transaction both are a savepoint of it.
    enum class Lock { Deferred, Immediate };

    // Opens the savepoint; check isActive() (errorString() says why it could not be opened).
    explicit SqlSavepoint(const QSqlDatabase& db, Lock lock = Lock::Deferred);
    // Undoes every change made since the savepoint unless commit() succeeded.
    ~SqlSavepoint();
    SqlSavepoint(const SqlSavepoint&) = delete;
    SqlSavepoint& operator=(const SqlSavepoint&) = delete;

    bool isActive() const { return m_active; }
    QString errorString() const { return m_error; }
    // Keeps the changes. False, with the changes undone, when they cannot be kept or an interrupt was
    // requested (core/interrupt.h).
    bool commit();
    void rollback();

private:
    bool run(const QString& statement);

    QSqlDatabase m_db;
    QString m_name;
    QString m_error;
    bool m_active = false;
    bool m_beginsTransaction = false; // no transaction was open before it
    bool m_ownsTransaction = false;   // began with BEGIN IMMEDIATE: ends with COMMIT or ROLLBACK
};
