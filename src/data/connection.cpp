/*
 * Opens a QSQLITE connection under a fresh registry name, and closes and unregisters it again.
 * open first closes any earlier connection, then registers a numbered name, sets the busy timeout
 * and the read-only option, and runs a probe query. On any failure it unregisters the name and
 * reports either busy or the driver's error. The name is kept only after a successful probe, so
 * isOpen and close act only on a connection that works.
 */
#include "data/connection.h"

#include "data/sqlite_raw.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

bool Connection::open(const QString& path, bool readOnly, QString* error) {
    close();
    static QAtomicInt counter;
    // A counter shared by every Connection gives each open call a different name, so two
    // connections do not share a registry entry.
    const QString name = QStringLiteral("voranta-%1").arg(counter.fetchAndAddRelaxed(1));
    QString why;
    bool busy = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (!db.isValid()) {
            why = QStringLiteral("the SQLite driver of Qt SQL is not installed");
        } else {
            db.setDatabaseName(path);
            QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
            if (readOnly) options += QLatin1String(";QSQLITE_OPEN_READONLY");
            db.setConnectOptions(options);
            if (!db.open()) {
                why = db.lastError().text();
            } else {
                // Opening does not read the file; the first query tells whether it is a database at all.
                QSqlQuery probe(db);
                if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
                    why = probe.lastError().text();
                    // SQLITE_BUSY or SQLITE_LOCKED: a database that another program holds.
                    const QString code = probe.lastError().nativeErrorCode();
                    busy = code == QLatin1String("5") || code == QLatin1String("6");
                }
            }
            if (!why.isEmpty()) db.close();
        }
    }
    if (!why.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        if (error && busy)
            *error =
                QStringLiteral("The database %1 is busy: another program is writing to it and kept it "
                               "locked for the %2 seconds this program waits. Try again when it is done.")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(kBusyTimeoutMs / 1000);
        else if (error)
            *error =
                QStringLiteral("Cannot open the database %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    m_name = name;
    // Work that was interrupted stores nothing, however it writes.
    RefuseCommitsOnceInterrupted(db());
    return true;
}

void Connection::close() {
    if (m_name.isEmpty()) return;
    {
        // The false argument fetches the handle without opening the connection again just to close
        // it.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}
