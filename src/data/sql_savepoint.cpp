// Savepoints by name on the raw connection; each gets a name of its own so that they nest.
#include "data/sql_savepoint.h"

#include "core/interrupt.h"
#include "data/sqlite_raw.h"

#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {
std::atomic<int> g_savepointCount{0};
}

SqlSavepoint::SqlSavepoint(const QSqlDatabase& db, Lock lock)
    : m_db(db), m_name(QStringLiteral("voranta_%1").arg(++g_savepointCount)) {
    m_beginsTransaction = !InTransaction(db);
    if (lock == Lock::Immediate) {
        QSqlQuery begin(m_db);
        if (begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            m_ownsTransaction = true;
        } else if (!begin.lastError().text().contains(QLatin1String("within a transaction"))) {
            // Busy beyond the wait, read-only, or gone: nothing was begun.
            m_error = begin.lastError().text();
            return;
        }
        // Else a transaction is open already and holds what it holds; the savepoint nests in it.
    }
    m_active = run(QStringLiteral("SAVEPOINT ") + m_name);
    if (!m_active && m_ownsTransaction) {
        run(QStringLiteral("ROLLBACK"));
        m_ownsTransaction = false;
    }
}

SqlSavepoint::~SqlSavepoint() {
    rollback();
}

bool SqlSavepoint::run(const QString& statement) {
    QSqlQuery query(m_db);
    if (query.exec(statement)) return true;
    if (m_error.isEmpty()) { // the first failure says why
        m_error = query.lastError().text();
        // A closed connection fails without a driver error.
        if (m_error.isEmpty())
            m_error = m_db.isOpen() ? statement + QStringLiteral(" failed")
                                    : QStringLiteral("the database is not open");
    }
    return false;
}

bool SqlSavepoint::commit() {
    if (!m_active) return false;
    // Work that was interrupted keeps nothing, however far it got.
    if (InterruptRequested()) {
        if (m_error.isEmpty()) m_error = QString::fromLatin1(kInterruptedMessage);
        rollback();
        return false;
    }
    if (run(QStringLiteral("RELEASE SAVEPOINT ") + m_name) &&
        (!m_ownsTransaction || run(QStringLiteral("COMMIT")))) {
        m_active = false;
        m_ownsTransaction = false;
        return true;
    }
    if (m_ownsTransaction) {
        // The savepoint may be released already; the transaction is what is left to undo.
        m_active = false;
        m_ownsTransaction = false;
        run(QStringLiteral("ROLLBACK"));
        return false;
    }
    rollback();
    return false;
}

void SqlSavepoint::rollback() {
    if (!m_active) return;
    m_active = false;
    if (m_ownsTransaction) {
        m_ownsTransaction = false;
        run(QStringLiteral("ROLLBACK"));
        return;
    }
    // The transaction this savepoint began ends with it: a RELEASE would commit it, which the interrupt's
    // commit hook refuses, and that would leave the connection inside a transaction.
    if (m_beginsTransaction && run(QStringLiteral("ROLLBACK"))) return;
    // ROLLBACK TO leaves the savepoint open; RELEASE closes it (and an outer transaction of ours with it).
    run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    run(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}
