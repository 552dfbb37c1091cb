// Savepoints by name on the raw connection; each gets a name of its own so that they nest.
#include "data/sql_savepoint.h"

#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {
std::atomic<int> g_savepointCount{0};
}

SqlSavepoint::SqlSavepoint(const QSqlDatabase& db)
    : m_db(db), m_name(QStringLiteral("voranta_%1").arg(++g_savepointCount)) {
    m_active = run(QStringLiteral("SAVEPOINT ") + m_name);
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
    if (run(QStringLiteral("RELEASE SAVEPOINT ") + m_name)) {
        m_active = false;
        return true;
    }
    rollback();
    return false;
}

void SqlSavepoint::rollback() {
    if (!m_active) return;
    m_active = false;
    // ROLLBACK TO leaves the savepoint open; RELEASE closes it (and an outer transaction of ours with it).
    run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    run(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}
