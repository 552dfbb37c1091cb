#include "data/sqlite_raw.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryFile>
#include <QVariant>

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace {

sqlite3* handleOf(const QSqlDatabase& db, QString* error) {
    const QVariant v = db.isOpen() ? db.driver()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        if (sqlite3* handle = *static_cast<sqlite3* const*>(v.constData())) return handle;
    if (error) *error = QStringLiteral("The database connection is not an open SQLite connection");
    return nullptr;
}

QString messageOf(sqlite3* handle) {
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

int scriptAuthorizer(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

// Steps every statement of the script; the first failure is described in error.
bool runStatements(sqlite3* handle, const QByteArray& script, QString* error) {
    const char* tail = script.constData();
    const char* end = tail + script.size();
    while (tail < end) {
        sqlite3_stmt* statement = nullptr;
        const char* next = nullptr;
        if (sqlite3_prepare_v2(handle, tail, int(end - tail), &statement, &next) != SQLITE_OK) {
            if (error) *error = messageOf(handle);
            return false;
        }
        tail = next;
        if (!statement) continue; // blanks or comments only
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            if (error) *error = messageOf(handle);
            return false;
        }
    }
    return true;
}

} // namespace

bool ExecuteScript(const QSqlDatabase& db, const QByteArray& script, QString* error) {
    sqlite3* handle = handleOf(db, error);
    if (!handle) return false;
    if (sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error) *error = messageOf(handle);
        return false;
    }
    sqlite3_set_authorizer(handle, scriptAuthorizer, nullptr);
    bool ok = runStatements(handle, script, error);
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    if (ok && sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error) *error = messageOf(handle);
        ok = false;
    }
    if (!ok && !sqlite3_get_autocommit(handle)) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

bool IsReadOnly(const QSqlDatabase& db) {
    sqlite3* handle = handleOf(db, nullptr);
    return handle && sqlite3_db_readonly(handle, "main") == 1;
}

bool BackupDatabase(const QSqlDatabase& db, const QString& targetPath, QString* error) {
    sqlite3* source = handleOf(db, error);
    if (!source) return false;
    QTemporaryFile temp(targetPath + QStringLiteral(".new-XXXXXX"));
    if (!temp.open()) {
        if (error)
            *error = QStringLiteral("Cannot create %1: %2").arg(temp.fileTemplate(), temp.errorString());
        return false;
    }
    temp.close();
    sqlite3* target = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(temp.fileName()).constData(), &target, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (backup) sqlite3_backup_finish(backup);
    }
    if (!ok && error) *error = target ? messageOf(target) : QStringLiteral("out of memory");
    sqlite3_close(target);
    if (!ok) return false;
    // The rename replaces the earlier backup in one step.
    std::error_code failure;
    std::filesystem::rename(temp.filesystemFileName(), QFile(targetPath).filesystemFileName(), failure);
    if (failure) {
        if (error)
            *error = QStringLiteral("Cannot replace %1: %2")
                         .arg(targetPath, QString::fromStdString(failure.message()));
        return false;
    }
    temp.setAutoRemove(false);
    return true;
}

SqliteStatement::SqliteStatement(const QSqlDatabase& db, const QString& sql) {
    m_handle = handleOf(db, &m_error);
    if (!m_handle) return;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &m_statement, nullptr) !=
        SQLITE_OK) {
        m_error = messageOf(m_handle);
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(int index, const QVariant& value) {
    if (!m_statement) return;
    const int at = index + 1;
    if (value.isNull()) {
        sqlite3_bind_null(m_statement, at);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(m_statement, at, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_statement, at, value.toDouble());
        return;
    default: {
        const QString text = value.toString();
        // SQLite copies the text, which is UTF-16 in the host's byte order like QString.
        sqlite3_bind_text16(m_statement, at, text.utf16(), int(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT);
        return;
    }
    }
}

bool SqliteStatement::exec() {
    if (!m_statement) return false;
    const int status = sqlite3_step(m_statement);
    if (status != SQLITE_DONE && status != SQLITE_ROW) m_error = messageOf(m_handle);
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return status == SQLITE_DONE || status == SQLITE_ROW;
}
