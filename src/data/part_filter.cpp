/*
 * Marks parts of one job as filtered out and keeps what each run changed for undo. ParseNumberList
 * turns text such as "1-3,7" into the stored three-digit numbers "001", "002", "003", "007". The
 * filter methods each build an UPDATE that sets Flag to 1 on the job's rows that do not match, and
 * hand it to run. run clears Flag first and executes the statement inside one savepoint. It
 * compares each row's mark before and after, then keeps the prior marks of only the changed rows
 * in m_previous. A successful filter records its list in m_applied; every failure goes through
 * fail, which sets m_error.
 */
#include "data/part_filter.h"

#include "data/sql_savepoint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

QString Stored(qint64 n) {
    // Numbers are padded to at least three digits, so 7 becomes "007" while 1234 stays "1234",
    // matching the stored text.
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

qint64 Number(const QString& text) {
    bool ok = false;
    // Text that is not a whole number counts as 0.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// A list bound as one value: the statements read it with json_each, however long it is.
QString JsonList(const QStringList& texts) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

QString JsonList(const QList<int>& numbers) {
    QJsonArray array;
    for (const int n : numbers)
        array.append(n);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

std::optional<QStringList> ParseNumberList(const QString& text, QString* error) {
    QStringList out;
    for (const QString& raw : text.trimmed().split(QLatin1Char(','))) {
        const QString item = raw.trimmed();
        if (item.isEmpty()) continue;
        qint64 low = 0, high = 0;
        // Empty pieces are dropped, so "5-" or "-5" is just 5, "-" is 0, and "9-4" runs from 4 to
        // 9.
        if (item.contains(QLatin1Char('-'))) {
            QStringList pieces = item.split(QLatin1Char('-'));
            pieces.removeIf([](const QString& p) { return p.trimmed().isEmpty(); });
            if (!pieces.isEmpty()) {
                low = Number(pieces.first());
                high = Number(pieces.last());
            }
            if (low > high) std::swap(low, high);
        } else {
            low = high = Number(item);
        }
        // The test subtracts rather than adds, so a huge range cannot overflow; for example, with
        // 10 numbers listed and a limit of 100, a range whose high minus low is 90 or more is
        // refused.
        if (high - low >= kMaxListedNumbers - out.size()) {
            if (error) *error = QString::fromLatin1(filter_text::kTooManyNumbers).arg(kMaxListedNumbers);
            return std::nullopt;
        }
        for (qint64 n = low; n <= high; ++n)
            out << Stored(n);
    }
    return out;
}

QString TypeListText(const QList<int>& types) {
    QStringList texts;
    for (const int t : types)
        texts << QString::number(t);
    return texts.join(QLatin1Char(','));
}

bool PartFilter::fail(const QString& error) {
    m_error = error;
    return false;
}

bool PartFilter::run(const QString& filter, const QVariantList& values, const char* column) {
    // Cleared first, so a failed run leaves nothing to undo.
    m_previous.clear();
    const QString mark = QLatin1String(column);
    // The savepoint covers the read before, the updates and the read after, so all three see one
    // state and a failure rolls the updates back.
    SqlSavepoint savepoint(m_db, SqlSavepoint::Lock::Immediate);
    if (!savepoint.isActive()) return fail(savepoint.errorString());
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The marks as they were, for undo.
    query.prepare(
        QStringLiteral("SELECT [ID], IFNULL([%1], 0) FROM [Parts] WHERE [ProjectID] = ? ORDER BY [ID]")
            .arg(mark));
    query.addBindValue(m_jobId);
    if (!query.exec()) return fail(query.lastError().text());
    std::vector<std::pair<int, bool>> before;
    while (query.next())
        before.emplace_back(query.value(0).toInt(), query.value(1).toInt() != 0);
    query.finish();
    const auto exec = [&](const QString& sql, const QVariantList& bound) {
        if (!query.prepare(sql)) return false;
        for (const QVariant& v : bound)
            query.addBindValue(v);
        return query.exec();
    };
    // Only Flag runs reset the mark before the filter; an Option run leaves Flag as it is.
    if (mark == QLatin1String("Flag") &&
        !exec(QStringLiteral("UPDATE [Parts] SET [Flag] = 0 WHERE [ProjectID] = ?"), {m_jobId}))
        return fail(query.lastError().text());
    // An empty filter, as from clear, only resets Flag.
    if (!filter.isEmpty() && !exec(filter, values)) return fail(query.lastError().text());
    query.finish();
    // Only the rows whose mark changed are kept for undo.
    QSqlQuery after(m_db);
    after.setForwardOnly(true);
    after.prepare(
        QStringLiteral("SELECT [ID], IFNULL([%1], 0) FROM [Parts] WHERE [ProjectID] = ? ORDER BY [ID]")
            .arg(mark));
    after.addBindValue(m_jobId);
    if (!after.exec()) return fail(after.lastError().text());
    std::vector<std::pair<int, bool>> changed;
    std::size_t i = 0;
    while (after.next()) {
        const int key = after.value(0).toInt();
        const bool now = after.value(1).toInt() != 0;
        // Both lists are in ID order, so i advances to each key in turn without starting over.
        while (i < before.size() && before[i].first != key)
            ++i;
        // The mark as it was before is kept, so undo can restore exactly the rows that changed.
        if (i < before.size() && before[i].second != now) changed.push_back(before[i]);
    }
    after.finish();
    if (!savepoint.commit()) return fail(savepoint.errorString());
    m_previous = std::move(changed);
    return true;
}

bool PartFilter::filterCabinets(const QString& list, std::optional<int> materialId, const QList<int>& types) {
    QString why;
    const std::optional<QStringList> cabinets = ParseNumberList(list, &why);
    if (!cabinets) return fail(why);
    if (cabinets->isEmpty()) return fail(QString::fromLatin1(filter_text::kEmptyList));
    // A row is marked when any one test fails: its cabinet is not listed, or, when given, its type
    // is not listed or its material differs. A missing cabinet is compared as empty text, so such
    // a row is always marked.
    QString sql = QStringLiteral("UPDATE [Parts] SET [Flag] = 1 WHERE [ProjectID] = ? AND ( "
                                 "IFNULL([Cabinet], '') NOT IN (SELECT value FROM json_each(?))");
    QVariantList values{m_jobId, JsonList(*cabinets)};
    if (!types.isEmpty()) {
        sql += QStringLiteral(" OR IFNULL([PartType], -1) NOT IN (SELECT value FROM json_each(?))");
        values << JsonList(types);
    }
    if (materialId) {
        sql += QStringLiteral(" OR IFNULL([MaterialID], -1) != ?");
        values << *materialId;
    }
    sql += QStringLiteral(" )");
    if (!run(sql, values)) return false;
    // m_applied holds the expanded list, so "1-3" is kept as "001,002,003".
    m_applied = cabinets->join(QLatin1Char(','));
    return true;
}

bool PartFilter::filterParts(const QString& list) {
    QString why;
    const std::optional<QStringList> parts = ParseNumberList(list, &why);
    if (!parts) return fail(why);
    if (parts->isEmpty()) return fail(QString::fromLatin1(filter_text::kEmptyList));
    if (!run(QStringLiteral("UPDATE [Parts] SET [Flag] = 1 WHERE [ProjectID] = ? AND "
                            "IFNULL([PartID], '') NOT IN (SELECT value FROM json_each(?))"),
             {m_jobId, JsonList(*parts)}))
        return false;
    m_applied = parts->join(QLatin1Char(','));
    return true;
}

bool PartFilter::filterTypes(const QList<int>& types) {
    if (types.isEmpty()) return fail(QString::fromLatin1(filter_text::kNoTypes));
    if (!run(QStringLiteral("UPDATE [Parts] SET [Flag] = 1 WHERE [ProjectID] = ? AND "
                            "IFNULL([PartType], -1) NOT IN (SELECT value FROM json_each(?))"),
             {m_jobId, JsonList(types)}))
        return false;
    m_applied = TypeListText(types);
    return true;
}

bool PartFilter::keepSelected() {
    // Selected rows (Option set) stay unmarked and every other row of the job is marked; m_applied
    // is left as it was.
    return run(QStringLiteral("UPDATE [Parts] SET [Flag] = CASE WHEN IFNULL([Option], 0) THEN 0 ELSE 1 END "
                              "WHERE [ProjectID] = ?"),
               {m_jobId});
}

bool PartFilter::clear() {
    m_applied.clear();
    // m_applied is emptied even when the run then fails.
    return run({}, {});
}

bool PartFilter::unselectAll() {
    // Clears the selection instead of the filter, with Option as the column whose changes are kept
    // for undo.
    return run(QStringLiteral("UPDATE [Parts] SET [Option] = 0 WHERE [ProjectID] = ?"), {m_jobId}, "Option");
}

int PartFilter::filteredCount() const {
    QSqlQuery query(m_db);
    query.prepare(
        QStringLiteral("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = ? AND IFNULL([Flag], 0) != 0"));
    query.addBindValue(m_jobId);
    // -1 tells a failed count from a count of zero.
    if (!query.exec() || !query.next()) return -1;
    return query.value(0).toInt();
}
