/*
 * Keeps named part-type selections in two tables: FilterReports holds each selection's ID and
 * name, and FilterItems holds one row per checked part type, with PartID stored as text. list and
 * types only read. add asks the Prompter for a name, checks it, takes the next ID and inserts the
 * name and type rows inside one savepoint. remove and update also work inside their own savepoint.
 * Every database failure goes through fail(), which keeps the driver's text in m_error for
 * errorString().
 */
#include "data/filter_selections.h"

#include "core/prompter.h"
#include "data/sql_savepoint.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// Values bind by position in list order. A failed prepare returns false, and the query's lastError
// then explains it.
bool Exec(QSqlQuery& query, const QString& sql, const QVariantList& values = {}) {
    if (!query.prepare(sql)) return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

} // namespace

// Returns false so that callers can write "return fail(...)".
bool FilterSelections::fail(const QString& error) {
    m_error = error;
    return false;
}

std::optional<QList<FilterSelection>> FilterSelections::list() {
    QSqlQuery query(m_db);
    if (!Exec(query, QStringLiteral("SELECT [ID], [Name] FROM [FilterReports] ORDER BY [ID]"))) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    QList<FilterSelection> out;
    while (query.next())
        out.append({query.value(0).toInt(), query.value(1).toString()});
    return out;
}

std::optional<QList<int>> FilterSelections::types(int id) {
    QSqlQuery query(m_db);
    if (!Exec(query, QStringLiteral("SELECT [PartID] FROM [FilterItems] WHERE [ID] = ?"), {id})) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    QList<int> out;
    while (query.next()) {
        bool ok = false;
        // PartID is text, so it is trimmed and parsed here. Rows that do not parse are skipped and
        // duplicates are dropped: " 7", "7", "x", "3" give [3, 7].
        const int type = query.value(0).toString().trimmed().toInt(&ok);
        if (ok && !out.contains(type)) out.append(type);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Writes each type as decimal text, which is what types() parses back. It stops at the first
// failed insert, and the caller then returns without committing its savepoint. Duplicates in the
// list are written as given.
bool FilterSelections::writeTypes(int id, const QList<int>& types) {
    QSqlQuery query(m_db);
    for (const int type : types)
        if (!Exec(query, QStringLiteral("INSERT INTO [FilterItems] ([ID], [PartID]) VALUES (?, ?)"),
                  {id, QString::number(type)}))
            return fail(query.lastError().text());
    return true;
}

std::optional<FilterSelection> FilterSelections::add(const QList<int>& types) {
    PromptCaption caption(m_prompter, QString::fromLatin1(filter_selection_text::kAddCaption));
    const std::optional<QString> answer =
        m_prompter.askText(QString::fromLatin1(filter_selection_text::kAddPrompt), {});
    // A cancelled question returns before any database work.
    if (!answer) return std::nullopt;
    const QString name = answer->trimmed();
    // The immediate lock is taken before the name check and the MAX+1 ID, so both are read under
    // the same savepoint as the insert that relies on them.
    SqlSavepoint savepoint(m_db, SqlSavepoint::Lock::Immediate);
    if (!savepoint.isActive()) {
        fail(savepoint.errorString());
        return std::nullopt;
    }
    QSqlQuery query(m_db);
    if (!Exec(query, QStringLiteral("SELECT [ID] FROM [FilterReports] WHERE lower([Name]) = lower(?)"),
              {name})) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    QString refusal;
    // lower() makes the name check ignore letter case, so "doors" is refused when "Doors" exists.
    // A used name is reported before a short one. After trimming, "abc" is too short and "abcd"
    // passes.
    if (query.next())
        refusal = QStringLiteral("%1 '%2' %3")
                      .arg(QLatin1String(filter_selection_text::kNameUsed), name,
                           QLatin1String(filter_selection_text::kNameUsedEnd));
    else if (name.size() < 4)
        refusal = QStringLiteral("%1 '%2'").arg(QLatin1String(filter_selection_text::kNameTooShort), name);
    query.finish();
    // Clearing m_error lets a caller tell a refusal, which has an empty errorString, from a
    // database failure.
    if (!refusal.isEmpty()) {
        savepoint.rollback();
        m_error.clear();
        m_prompter.inform(refusal);
        return std::nullopt;
    }
    // IFNULL gives ID 1 for an empty table; IDs 1, 2, 5 give 6.
    if (!Exec(query, QStringLiteral("SELECT IFNULL(MAX([ID]), 0) + 1 FROM [FilterReports]")) ||
        !query.next()) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    const FilterSelection added{query.value(0).toInt(), name};
    query.finish();
    if (!Exec(query, QStringLiteral("INSERT INTO [FilterReports] ([ID], [Name]) VALUES (?, ?)"),
              {added.id, name})) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    if (!writeTypes(added.id, types)) return std::nullopt;
    if (!savepoint.commit()) {
        fail(savepoint.errorString());
        return std::nullopt;
    }
    return added;
}

// An unknown id deletes nothing and still returns true.
bool FilterSelections::remove(int id) {
    SqlSavepoint savepoint(m_db);
    if (!savepoint.isActive()) return fail(savepoint.errorString());
    QSqlQuery query(m_db);
    if (!Exec(query, QStringLiteral("DELETE FROM [FilterReports] WHERE [ID] = ?"), {id}) ||
        !Exec(query, QStringLiteral("DELETE FROM [FilterItems] WHERE [ID] = ?"), {id}))
        return fail(query.lastError().text());
    if (!savepoint.commit()) return fail(savepoint.errorString());
    return true;
}

// Replaces rather than merges: all old rows go first, so an empty list leaves the selection with
// no types.
bool FilterSelections::update(int id, const QList<int>& types) {
    SqlSavepoint savepoint(m_db);
    if (!savepoint.isActive()) return fail(savepoint.errorString());
    QSqlQuery query(m_db);
    if (!Exec(query, QStringLiteral("DELETE FROM [FilterItems] WHERE [ID] = ?"), {id}))
        return fail(query.lastError().text());
    if (!writeTypes(id, types)) return false;
    if (!savepoint.commit()) return fail(savepoint.errorString());
    return true;
}
