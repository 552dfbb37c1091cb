#pragma once
// A QSQLITE connection under a name of its own, removed from Qt SQL's registry when the object goes away.

#include <QSqlDatabase>
#include <QString>

// How long a statement waits for a database another program has locked before it fails as busy.
inline constexpr int kBusyTimeoutMs = 5000;

class Connection {
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file (created when missing unless readOnly) and checks that it is an SQLite database. A
    // database that stays locked by another program for kBusyTimeoutMs is reported as busy.
    bool open(const QString& path, bool readOnly, QString* error);
    void close();
    bool isOpen() const { return !m_name.isEmpty(); }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};
