#include "data/sqlite_raw.h"

#include "core/interrupt.h"
#include "data/new_copies.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVariant>

#include <sqlite3.h>

#include <dlfcn.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

std::atomic<bool> g_forceQtSql{false};

// Whether the SQLite library the driver calls is the one linked into this program. The handle Qt hands
// out is a bare pointer: given to the functions of another copy of SQLite (a driver plugin built with its
// own copy, or a program linked against a different one) it would be read with that copy's layout, locks
// and allocator. The driver's code lives in its plugin, which dladdr finds from the driver's meta-object.
// Asked through the plugin's own handle, dlsym resolves "sqlite3_libversion" the way the plugin's
// dependencies provide it; a plugin with a private copy yields its own function or none. The two are the
// same library when that function lives in the loaded object that holds the version text our own
// sqlite3_libversion() returns. (The text's address is compared rather than our function's address, which
// a program built without position independence would see as an entry of its own.) Anything that cannot
// be established counts as a different library.
bool driverSharesOurSqlite(const QSqlDriver* driver) {
    Dl_info driverObject{};
    if (!dladdr(static_cast<const void*>(driver->metaObject()), &driverObject) || !driverObject.dli_fname)
        return false;
    void* plugin = dlopen(driverObject.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!plugin) return false;
    void* theirs = dlsym(plugin, "sqlite3_libversion");
    dlclose(plugin);
    Dl_info theirObject{}, ourObject{};
    return theirs && dladdr(theirs, &theirObject) &&
           dladdr(static_cast<const void*>(sqlite3_libversion()), &ourObject) &&
           theirObject.dli_fbase == ourObject.dli_fbase;
}

// The check once per driver class; every QSQLITE connection shares the answer.
bool driverSharesOurSqliteCached(const QSqlDriver* driver) {
    static std::mutex mutex;
    static const QMetaObject* checked = nullptr;
    static bool shares = false;
    const std::lock_guard lock(mutex);
    if (checked != driver->metaObject()) {
        shares = driverSharesOurSqlite(driver);
        checked = driver->metaObject();
    }
    return shares;
}

// The connection's handle when it may be used here; null sends the caller to Qt SQL.
sqlite3* usableHandle(const QSqlDatabase& db) {
    if (g_forceQtSql.load(std::memory_order_relaxed) || !db.isOpen()) return nullptr;
    const QSqlDriver* driver = db.driver();
    const QVariant v = driver->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
    return handle && driverSharesOurSqliteCached(driver) ? handle : nullptr;
}

bool setError(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

bool notOpen(const QSqlDatabase& db, QString* error) {
    if (db.isOpen()) return false;
    setError(error, QStringLiteral("The database connection is not open"));
    return true;
}

// SQLite's own words, as the raw path reports them.
QString messageOf(const QSqlError& error) {
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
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

// Where the next token starts: blanks, "--" comments and "/* */" comments are skipped.
const char* skipBlank(const char* p, const char* end) {
    while (p < end) {
        if (std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
        } else if (*p == '-' && p + 1 < end && p[1] == '-') {
            const void* newline = std::memchr(p, '\n', std::size_t(end - p));
            p = newline ? static_cast<const char*>(newline) + 1 : end;
        } else if (*p == '/' && p + 1 < end && p[1] == '*') {
            const char* close = p + 2;
            while (close + 1 < end && !(close[0] == '*' && close[1] == '/'))
                ++close;
            p = close + 1 < end ? close + 2 : end;
        } else {
            break;
        }
    }
    return p;
}

// The statements of a script, each up to the semicolon that ends it for SQLite (semicolons in texts,
// names, comments and trigger bodies do not), the last one also without a semicolon. Pieces holding only
// blanks, comments and semicolons are left out.
QList<QByteArray> splitStatements(const QByteArray& script) {
    QList<QByteArray> statements;
    const auto keep = [&statements](const QByteArray& piece) {
        const char* first = skipBlank(piece.constData(), piece.constData() + piece.size());
        if (first < piece.constData() + piece.size() && *first != ';') statements << piece;
    };
    qsizetype start = 0;
    for (qsizetype semicolon = script.indexOf(';'); semicolon >= 0;
         semicolon = script.indexOf(';', semicolon + 1)) {
        const QByteArray piece = script.mid(start, semicolon + 1 - start);
        if (sqlite3_complete(piece.constData()) != 1) continue;
        keep(piece);
        start = semicolon + 1;
    }
    keep(script.mid(start));
    return statements;
}

// What the script authorizer refuses, recognised by the statement's first keyword: ending or opening
// transactions and savepoints, and reaching other database files.
bool refusedInScript(const QByteArray& statement) {
    const char* end = statement.constData() + statement.size();
    const char* first = skipBlank(statement.constData(), end);
    const char* last = first;
    while (last < end && (std::isalnum(static_cast<unsigned char>(*last)) || *last == '_'))
        ++last;
    const QByteArray keyword = QByteArray(first, last - first).toUpper();
    for (const char* refused :
         {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "ATTACH", "DETACH"})
        if (keyword == refused) return true;
    return false;
}

bool executeScriptThroughQt(const QSqlDatabase& db, const QByteArray& script, QString* error) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) return setError(error, messageOf(query.lastError()));
    bool ok = true;
    for (const QByteArray& statement : splitStatements(script)) {
        if (refusedInScript(statement)) {
            ok = setError(error, QStringLiteral("not authorized"));
            break;
        }
        if (!query.exec(QString::fromUtf8(statement))) {
            ok = setError(error, messageOf(query.lastError()));
            break;
        }
        query.finish();
    }
    if (ok && !query.exec(QStringLiteral("COMMIT"))) ok = setError(error, messageOf(query.lastError()));
    if (!ok) {
        query.finish();
        // Also when COMMIT failed; with no transaction left open this only reports that.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    }
    return ok;
}

// Puts a finished copy in the target's place in one step, so the earlier file survives a failure.
bool replaceWith(QTemporaryFile& copy, const QString& targetPath, QString* error) {
    std::error_code failure;
    std::filesystem::rename(copy.filesystemFileName(), QFile(targetPath).filesystemFileName(), failure);
    if (failure)
        return setError(error, QStringLiteral("Cannot replace %1: %2")
                                   .arg(targetPath, QString::fromStdString(failure.message())));
    copy.setAutoRemove(false);
    return true;
}

} // namespace

bool RawSqliteUsable(const QSqlDatabase& db) {
    return usableHandle(db) != nullptr;
}

void ForceQtSqlFallbackForTesting(bool on) {
    g_forceQtSql.store(on, std::memory_order_relaxed);
}

namespace {
extern "C" int vetoWhenInterrupted(void*) {
    return InterruptRequested() ? 1 : 0;
}
} // namespace

bool RefuseCommitsOnceInterrupted(const QSqlDatabase& db) {
    sqlite3* handle = usableHandle(db);
    if (!handle) return false;
    sqlite3_commit_hook(handle, vetoWhenInterrupted, nullptr);
    return true;
}

bool ExecuteScript(const QSqlDatabase& db, const QByteArray& script, QString* error) {
    if (notOpen(db, error)) return false;
    sqlite3* handle = usableHandle(db);
    if (!handle) return executeScriptThroughQt(db, script, error);
    if (sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return setError(error, messageOf(handle));
    sqlite3_set_authorizer(handle, scriptAuthorizer, nullptr);
    bool ok = runStatements(handle, script, error);
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    if (ok && sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        ok = setError(error, messageOf(handle));
    if (!ok && !sqlite3_get_autocommit(handle)) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

bool InTransaction(const QSqlDatabase& db) {
    if (!db.isOpen()) return false;
    if (sqlite3* handle = usableHandle(db)) return sqlite3_get_autocommit(handle) == 0;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("BEGIN"))) {
        query.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return messageOf(query.lastError()).contains(QLatin1String("within a transaction"));
}

bool IsReadOnly(const QSqlDatabase& db) {
    if (!db.isOpen()) return false;
    if (sqlite3* handle = usableHandle(db)) return sqlite3_db_readonly(handle, "main") == 1;
    if (db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY"))) return true;
    // SQLite opens a file it may not write read-only.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA database_list"))) return false;
    while (query.next())
        if (query.value(1).toString() == QLatin1String("main")) {
            const QString file = query.value(2).toString();
            return !file.isEmpty() && !QFileInfo(file).isWritable();
        }
    return false;
}

bool BackupDatabase(const QSqlDatabase& db, const QString& targetPath, QString* error) {
    if (notOpen(db, error)) return false;
    // What a backup that was killed left behind goes first.
    RemoveStaleCopies(targetPath);
    const std::unique_ptr<QTemporaryFile> copy = NewLockedCopy(targetPath, error);
    if (!copy) return false;
    QTemporaryFile& temp = *copy;
    sqlite3* source = usableHandle(db);
    if (!source) {
        // The file exists and is empty, which VACUUM INTO accepts.
        QSqlQuery query(db);
        if (!query.prepare(QStringLiteral("VACUUM INTO ?")))
            return setError(error, messageOf(query.lastError()));
        query.bindValue(0, temp.fileName());
        if (!query.exec()) return setError(error, messageOf(query.lastError()));
        return replaceWith(temp, targetPath, error);
    }
    sqlite3* target = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(temp.fileName()).constData(), &target, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (backup) sqlite3_backup_finish(backup);
    }
    if (!ok) setError(error, target ? messageOf(target) : QStringLiteral("out of memory"));
    sqlite3_close(target);
    return ok && replaceWith(temp, targetPath, error);
}

SqliteStatement::SqliteStatement(const QSqlDatabase& db, const QString& sql) {
    if (notOpen(db, &m_error)) return;
    m_handle = usableHandle(db);
    if (!m_handle) {
        auto query = std::make_unique<QSqlQuery>(db);
        if (!query->prepare(sql)) {
            m_error = messageOf(query->lastError());
            return;
        }
        m_query = std::move(query);
        return;
    }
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
    if (m_query) {
        m_query->bindValue(index, value);
        return;
    }
    if (!m_statement) return;
    const int at = index + 1;
    // A null text counts as null, as Qt SQL binds it.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull())) {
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

void SqliteStatement::bindText(int index, QByteArrayView utf8) {
    if (m_query) {
        m_query->bindValue(index, utf8.isEmpty() ? QString(QLatin1String("")) : QString::fromUtf8(utf8));
        return;
    }
    if (!m_statement) return;
    sqlite3_bind_text(m_statement, index + 1, utf8.isEmpty() ? "" : utf8.data(), int(utf8.size()),
                      SQLITE_TRANSIENT);
}

bool SqliteStatement::exec() {
    if (m_query) {
        const bool ok = m_query->exec();
        if (!ok) m_error = messageOf(m_query->lastError());
        for (qsizetype i = 0; i < m_query->boundValues().size(); ++i)
            m_query->bindValue(int(i), QVariant());
        return ok;
    }
    if (!m_statement) return false;
    const int status = sqlite3_step(m_statement);
    if (status != SQLITE_DONE && status != SQLITE_ROW) m_error = messageOf(m_handle);
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return status == SQLITE_DONE || status == SQLITE_ROW;
}
