// Small statements about parts and sheet materials.
#include "data/parts_records.h"

#include "core/units.h"
#include "data/job_store.h"
#include "data/sql_savepoint.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <climits>

namespace {

// Runs a statement with its values bound in order; false when it fails.
bool run(QSqlQuery& query, const QString& sql, std::initializer_list<QVariant> values) {
    // Values are bound by position, so they must come in the order of the statement's question
    // marks; a failed prepare returns before anything is bound.
    if (!query.prepare(sql)) return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

// Reads the first column of the first row as a count; a failed statement or a result with no row
// gives -1, so callers can tell a failure from a count of zero.
int countOf(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values) {
    QSqlQuery query(db);
    if (!run(query, sql, values) || !query.next()) return -1;
    return query.value(0).toInt();
}

} // namespace

QString NextPartID(const QSqlDatabase& db, int projectId) {
    // The highest number, not the highest text: after "999" and "1000" comes "1001".
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query, QStringLiteral("SELECT [PartID] FROM [Parts] WHERE [ProjectID] = ?"), {projectId}))
        return {};
    // Starting from 0 means a job with no numeric PartID gets "001".
    int highest = 0;
    while (query.next()) {
        bool ok = false;
        // Text that is not a whole number, such as "A1", is skipped; trimming lets " 12 " count as
        // 12.
        const int n = query.value(0).toString().trimmed().toInt(&ok);
        if (ok && n > highest) highest = n;
    }
    // One more than INT_MAX would overflow, so this case gives the empty text, as a database
    // failure does.
    if (highest == INT_MAX) return {};
    // Padded with zeros to at least three digits: a highest number of 7 gives "008", and 999 gives
    // "1000".
    return QStringLiteral("%1").arg(highest + 1, 3, 10, QLatin1Char('0'));
}

int CountMarkedParts(const QSqlDatabase& db, int projectId, PartMark mark) {
    const QString sql =
        mark == PartMark::Flag
            ? QStringLiteral("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = ? AND [Flag] = 1")
            : QStringLiteral("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = ? AND [Option] = 1");
    return countOf(db, sql, {projectId});
}

bool ClearPartMarks(const QSqlDatabase& db, int projectId, PartMark mark, QString* error) {
    // Writes the message only when the caller asked for one, and always yields false so that each
    // failing step is a single return.
    const auto fail = [error](const QString& why) {
        if (error) *error = QStringLiteral("Cannot clear the parts' marks: ") + why;
        return false;
    };
    // The update runs inside a savepoint that is committed only after the update has succeeded.
    SqlSavepoint savepoint(db);
    if (!savepoint.isActive()) return fail(savepoint.errorString());
    QSqlQuery query(db);
    const QString sql = mark == PartMark::Flag
                            ? QStringLiteral("UPDATE [Parts] SET [Flag] = 0 WHERE [ProjectID] = ?")
                            : QStringLiteral("UPDATE [Parts] SET [Option] = 0 WHERE [ProjectID] = ?");
    if (!run(query, sql, {projectId})) return fail(query.lastError().text());
    if (!savepoint.commit()) return fail(savepoint.errorString());
    return true;
}

std::optional<MaterialRow> ReadMaterialRow(const QSqlDatabase& db, int materialId) {
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("SELECT [Material], [Thickness] FROM [Material] WHERE [MaterialID] = ?"),
             {materialId}) ||
        !query.next())
        return std::nullopt;
    // Thickness is stored as text and read with the same reader as stored lengths.
    return MaterialRow{query.value(0).toString(), ReadStorageLength(query.value(1).toString())};
}

double MaterialThickness(const QSqlDatabase& db, int materialId) {
    const auto row = ReadMaterialRow(db, materialId);
    // A missing row and a database failure both give 0 and cannot be told apart here.
    return row ? row->thickness : 0.0;
}

QString PartThicknessText(double materialThickness) {
    return FormatGeneral(materialThickness);
}

int CountJobPartsOfMaterial(const QSqlDatabase& db, int projectId, int materialId) {
    return countOf(db,
                   QStringLiteral("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = ? AND [MaterialID] = ?"),
                   {projectId, materialId});
}

// An unknown ProjectID updates no row, and the statement still succeeds.
bool TouchJob(const QSqlDatabase& db, int projectId) {
    QSqlQuery query(db);
    return run(query, QStringLiteral("UPDATE [Project] SET [Modified_Date] = ? WHERE [ProjectID] = ?"),
               {JobTimestamp(), projectId});
}
