#pragma once
// Small helpers shared by the database tests: one-value queries, statements that must succeed, files.

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

// The first value of the first row; an invalid value when the statement fails or returns nothing.
inline QVariant QueryValue(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next()) return {};
    return query.value(0);
}

inline QStringList QueryColumn(const QSqlDatabase& db, const QString& sql) {
    QStringList values;
    QSqlQuery query(db);
    if (query.exec(sql))
        while (query.next())
            values << query.value(0).toString();
    return values;
}

inline bool Exec(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    const bool ok = query.exec(sql);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    return ok;
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
