#pragma once
// What Qt SQL cannot do, or not fast enough, done on the connection's own SQLite handle: scripts, backups
// and bulk writes.

#include <QByteArray>
#include <QString>

class QSqlDatabase;
class QVariant;
struct sqlite3;
struct sqlite3_stmt;

// Runs every statement of a UTF-8 script inside one transaction; on the first error the transaction is
// rolled back, so the database is left as it was. Statements that would end that transaction or reach
// other database files (BEGIN, COMMIT, SAVEPOINT, ATTACH ...) are refused.
bool ExecuteScript(const QSqlDatabase& db, const QByteArray& script, QString* error);

// Whether SQLite opened the connection's database read-only (it does so silently for a file it may not
// write).
bool IsReadOnly(const QSqlDatabase& db);

// Writes a consistent copy of the open database to targetPath through SQLite's backup API. The copy is
// made beside the target first and then put in its place, so an earlier file of that name survives a
// failed backup.
bool BackupDatabase(const QSqlDatabase& db, const QString& targetPath, QString* error);

// One prepared statement on the connection's own SQLite handle, for bulk writes where Qt's binding of
// each value costs more than the write itself. Values bind as Qt SQL binds them: null, whole numbers
// (booleans as 0 and 1), reals and texts.
class SqliteStatement {
public:
    SqliteStatement(const QSqlDatabase& db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_statement != nullptr; }
    QString errorString() const { return m_error; }
    // Binds the value of the index-th placeholder, counted from 0.
    void bind(int index, const QVariant& value);
    // Runs the statement with the values bound, then clears them for the next row.
    bool exec();

private:
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QString m_error;
};
