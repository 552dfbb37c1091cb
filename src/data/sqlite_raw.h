#pragma once
// The two jobs Qt SQL cannot do, done on the connection's own SQLite handle: scripts and backups.

#include <QByteArray>
#include <QString>

class QSqlDatabase;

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
