#pragma once
// What Qt SQL cannot do, or not fast enough, done on the connection's own SQLite handle: scripts, backups
// and bulk writes. The handle is used only when it belongs to the SQLite library this program links;
// otherwise each of these runs through Qt SQL instead, with the same outcome.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QSqlDatabase;
class QSqlQuery;
class QVariant;
struct sqlite3;
struct sqlite3_stmt;

// Whether the connection's SQLite handle may be used with the SQLite functions this program links: the
// connection is open, its driver hands out a "sqlite3*", and the driver's plugin uses the very same loaded
// SQLite library (see sqlite_raw.cpp). False sends every function below through Qt SQL.
bool RawSqliteUsable(const QSqlDatabase& db);
// For tests: refuse every raw handle while on, so the Qt SQL paths run.
void ForceQtSqlFallbackForTesting(bool on);

// From now on every commit on the connection, a single statement's included, is turned into a rollback
// once an interrupt was requested (core/interrupt.h). False through Qt SQL, which cannot do this; there
// only SqlSavepoint refuses to commit.
bool RefuseCommitsOnceInterrupted(const QSqlDatabase& db);

// Runs every statement of a UTF-8 script inside one transaction; on the first error the transaction is
// rolled back, so the database is left as it was. Statements that would end that transaction or reach
// other database files (BEGIN, COMMIT, SAVEPOINT, ATTACH ...) are refused. Through Qt SQL the script is
// cut into statements where SQLite would end one (sqlite3_complete), and the refused kinds are recognised
// by their first keyword.
bool ExecuteScript(const QSqlDatabase& db, const QByteArray& script, QString* error);

// Whether a transaction is open on the connection (a savepoint, a BEGIN, whoever opened it). Through Qt
// SQL: whether SQLite refuses to begin another one.
bool InTransaction(const QSqlDatabase& db);

// Whether SQLite opened the connection's database read-only (it does so silently for a file it may not
// write). Through Qt SQL: whether the main database's file may be written.
bool IsReadOnly(const QSqlDatabase& db);

// Writes a consistent copy of the open database to targetPath through SQLite's backup API. The copy is
// made beside the target first and then put in its place, so an earlier file of that name survives a
// failed backup. Through Qt SQL the copy is made with VACUUM INTO, which needs no transaction to be open.
bool BackupDatabase(const QSqlDatabase& db, const QString& targetPath, QString* error);

// One prepared statement on the connection's own SQLite handle, for bulk writes where Qt's binding of
// each value costs more than the write itself. Values bind as Qt SQL binds them: null, whole numbers
// (booleans as 0 and 1), reals and texts. Without a usable handle it is a prepared QSqlQuery.
class SqliteStatement {
public:
    SqliteStatement(const QSqlDatabase& db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_statement != nullptr || m_query != nullptr; }
    QString errorString() const { return m_error; }
    // Binds the value of the index-th placeholder, counted from 0.
    void bind(int index, const QVariant& value);
    // Binds UTF-8 text without a copy into a QString; empty text binds the empty text, never null.
    void bindText(int index, QByteArrayView utf8);
    // Runs the statement with the values bound, then clears them for the next row.
    bool exec();

private:
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    std::unique_ptr<QSqlQuery> m_query; // the Qt SQL path
    int m_placeholders = 0;
    QString m_error;
};
