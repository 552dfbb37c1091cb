#include "data/connection.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

bool Connection::open(const QString& path, bool readOnly, QString* error) {
    close();
    static QAtomicInt counter;
    const QString name = QStringLiteral("voranta-%1").arg(counter.fetchAndAddRelaxed(1));
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (!db.isValid()) {
            why = QStringLiteral("the SQLite driver of Qt SQL is not installed");
        } else {
            db.setDatabaseName(path);
            if (readOnly) db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!db.open()) {
                why = db.lastError().text();
            } else {
                // Opening does not read the file; the first query tells whether it is a database at all.
                QSqlQuery probe(db);
                if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
                    why = probe.lastError().text();
            }
            if (!why.isEmpty()) db.close();
        }
    }
    if (!why.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        if (error)
            *error =
                QStringLiteral("Cannot open the database %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    m_name = name;
    return true;
}

void Connection::close() {
    if (m_name.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}
