/*
 * Writes the [Option] marks of [Parts] rows through the shared connection. Each public method
 * opens an SqlSavepoint, runs its statements with positional bound values through Run, and commits
 * only after every statement has succeeded. On any failure it returns before committing and passes
 * the message to fail, which keeps it for errorString. togglePart and check open their savepoint
 * with the Immediate lock; markParts uses the default.
 */
#include "session/layout_marks.h"

#include "data/sql_savepoint.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Binds the values in order to the statement's "?" placeholders. A false result from prepare or
// exec leaves the reason in query.lastError(), which the callers pass to fail.
bool Run(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    if (!query.prepare(sql)) return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

} // namespace

// Storing the message and returning false lets the bool methods end with "return fail(...)".
// togglePart calls it and then returns nullopt itself.
bool LayoutMarks::fail(const QString& error) {
    m_error = error;
    return false;
}

// Flips the mark in SQL and reads the stored value back rather than computing it here. A NULL or 0
// [Option] becomes 1, and any other value becomes 0.
std::optional<bool> LayoutMarks::togglePart(int partKey) {
    SqlSavepoint savepoint(m_db, SqlSavepoint::Lock::Immediate);
    if (!savepoint.isActive()) {
        fail(savepoint.errorString());
        return std::nullopt;
    }
    QSqlQuery query(m_db);
    if (!Run(query,
             QStringLiteral(
                 "UPDATE [Parts] SET [Option] = CASE WHEN IFNULL([Option], 0) = 0 THEN 1 ELSE 0 END "
                 "WHERE [ID] = ?"),
             {partKey})) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    // An UPDATE whose [ID] matches no row succeeds without error, so the affected-row count is
    // what reports a missing part. A count above one is refused too.
    if (query.numRowsAffected() != 1) {
        fail(QStringLiteral("There is no part row %1.").arg(partKey));
        return std::nullopt;
    }
    if (!Run(query, QStringLiteral("SELECT [Option] FROM [Parts] WHERE [ID] = ?"), {partKey}) ||
        !query.next()) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    // Any nonzero value reads as marked, matching the flip above.
    const bool marked = query.value(0).toInt() != 0;
    // Drops the SELECT's result set so no statement on this query is still active when the
    // savepoint commits.
    query.finish();
    if (!savepoint.commit()) {
        fail(savepoint.errorString());
        return std::nullopt;
    }
    return marked;
}

bool LayoutMarks::markParts(const std::vector<int>& partKeys, bool marked) {
    // An empty list succeeds without opening a savepoint or touching the database.
    if (partKeys.empty()) return true;
    QStringList placeholders;
    // The mark is bound first because its "?" comes before the IN list. For example, keys {4, 9}
    // with marked true give "IN (?,?)" bound to {1, 4, 9}.
    QVariantList values{marked ? 1 : 0};
    for (const int key : partKeys) {
        placeholders << QStringLiteral("?");
        values << key;
    }
    SqlSavepoint savepoint(m_db);
    if (!savepoint.isActive()) return fail(savepoint.errorString());
    QSqlQuery query(m_db);
    // Only the number of placeholders comes from the list; the keys are bound.
    if (!Run(query,
             QStringLiteral("UPDATE [Parts] SET [Option] = ? WHERE [ID] IN (%1)")
                 .arg(placeholders.join(QLatin1Char(','))),
             values))
        return fail(query.lastError().text());
    if (!savepoint.commit()) return fail(savepoint.errorString());
    return true;
}

bool LayoutMarks::check(int jobId, int currentPartKey, bool sameMaterial) {
    SqlSavepoint savepoint(m_db, SqlSavepoint::Lock::Immediate);
    if (!savepoint.isActive()) return fail(savepoint.errorString());
    QSqlQuery query(m_db);
    if (!Run(query,
             QStringLiteral(
                 "SELECT IFNULL([Option], 0), [MaterialID] FROM [Parts] WHERE [ID] = ? AND [ProjectID] = ?"),
             {currentPartKey, jobId}))
        return fail(query.lastError().text());
    // The current row must belong to the job. It is read inside the same savepoint as the write
    // that depends on it.
    if (!query.next()) return fail(QStringLiteral("There is no part row %1 in the job.").arg(currentPartKey));
    const bool currentMarked = query.value(0).toInt() != 0;
    const QVariant material = query.value(1);
    query.finish();
    // Shared WHERE tail: only this job's rows whose [Flag] is 0 or NULL change, so rows filtered
    // out keep their marks.
    const QString unfiltered = QStringLiteral(" WHERE [ProjectID] = ? AND IFNULL([Flag], 0) = 0");
    const bool ok =
        sameMaterial
            ? Run(query,
                  QStringLiteral(
                      "UPDATE [Parts] SET [Option] = CASE WHEN [MaterialID] IS ? THEN 1 ELSE 0 END") +
                      unfiltered,
                  {material, jobId})
            : Run(query, QStringLiteral("UPDATE [Parts] SET [Option] = ?") + unfiltered,
                  {currentMarked ? 0 : 1, jobId});
    if (!ok) return fail(query.lastError().text());
    if (!savepoint.commit()) return fail(savepoint.errorString());
    return true;
}
