// Plan rows and batch numbers: bound statements, multi-row writes in one savepoint.
#include "optimizer/plan_store.h"

#include "data/settings.h"
#include "data/sql_savepoint.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

bool failed(const QSqlQuery& q, QString* error) {
    if (error) *error = q.lastError().text();
    return false;
}

} // namespace

std::optional<PlanSettings> LookupPlan(const QSqlDatabase& db, int projectId, int materialId,
                                       QString* error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT [Strategy], [SortBy], [Level1], [Level2], [Merge], [Window], [Layout] "
                             "FROM [Plan] WHERE [ProjectID] = ? AND [MaterialID] = ?"));
    q.addBindValue(projectId);
    q.addBindValue(materialId);
    if (!q.exec()) {
        failed(q, error);
        return std::nullopt;
    }
    if (!q.next()) return std::nullopt;
    PlanSettings p;
    p.strategy = q.value(0).toInt();
    p.sortBy = q.value(1).toInt();
    p.fitRule = q.value(2).toInt();
    p.splitRule = q.value(3).toInt();
    p.merge = q.value(4).toInt() != 0;
    p.window = q.value(5).toInt();
    p.layout = q.value(6).toInt();
    return p;
}

bool LoadMaterialPlan(const QSqlDatabase& db, int projectId, TMaterial& material, QString* error) {
    QString lookupError;
    const std::optional<PlanSettings> p = LookupPlan(db, projectId, material.materialId, &lookupError);
    if (!lookupError.isEmpty()) {
        if (error) *error = lookupError;
        return false;
    }
    material.planStored = p.has_value();
    if (p) {
        material.setPlan(*p);
        material.planLoaded = true;
        material.storedPlan = *p;
    }
    return true;
}

void ApplyDefaultPlan(const Settings& settings, TMaterial& material) {
    material.strategy = settings.get<"DefaultPlan">();
    material.window = settings.get<"Slide">();
    material.layout = settings.get<"Layout">();
}

bool SavePlans(const QSqlDatabase& db, int projectId, const std::vector<TMaterial*>& materials,
               QString* error) {
    SqlSavepoint transaction(db);
    if (!transaction.isActive()) {
        if (error) *error = transaction.errorString();
        return false;
    }
    for (const TMaterial* m : materials) {
        if (m->strategy == -1) continue;
        // One row per job and material: an existing row is updated, otherwise one is added.
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO [Plan] ([ProjectID], [MaterialID], [SortBy], [Level1], [Level2], "
            "[Merge], [Strategy], [Window], [Layout]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT ([ProjectID], [MaterialID]) DO UPDATE SET [SortBy] = excluded.[SortBy], "
            "[Level1] = excluded.[Level1], [Level2] = excluded.[Level2], "
            "[Merge] = excluded.[Merge], [Strategy] = excluded.[Strategy], "
            "[Window] = excluded.[Window], [Layout] = excluded.[Layout]"));
        for (const QVariant& v : {QVariant(projectId), QVariant(m->materialId), QVariant(m->sortBy),
                                  QVariant(m->fitRule), QVariant(m->splitRule), QVariant(m->merge ? 1 : 0),
                                  QVariant(m->strategy), QVariant(m->window), QVariant(m->layout)})
            q.addBindValue(v);
        if (!q.exec()) return failed(q, error);
    }
    if (!transaction.commit()) {
        if (error) *error = transaction.errorString();
        return false;
    }
    // Only once the rows are kept do the materials count as stored.
    for (TMaterial* m : materials) {
        if (m->strategy == -1) continue;
        m->planStored = true;
        m->storedPlan = m->plan();
    }
    return true;
}

bool DeletePlan(const QSqlDatabase& db, int projectId, TMaterial& material, QString* error) {
    if (!material.planStored) return true;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM [Plan] WHERE [ProjectID] = ? AND [MaterialID] = ?"));
    q.addBindValue(projectId);
    q.addBindValue(material.materialId);
    if (!q.exec()) return failed(q, error);
    material.planStored = false;
    return true;
}

PlanMark PlanMarkOf(const TMaterial& material) {
    if (!material.planStored) return PlanMark::None;
    return material.plan() == material.storedPlan ? PlanMark::Stored : PlanMark::Changed;
}

int NextBatchNumber(const QSqlDatabase& db, int projectId, QString* error) {
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT MAX([Batch]) FROM [Parts] WHERE [ProjectID] = ? AND [Batch] IS NOT NULL"));
    q.addBindValue(projectId);
    if (!q.exec()) {
        failed(q, error);
        return -1;
    }
    // No batch yet reads as 0, so the first export is batch 1.
    return (q.next() ? q.value(0).toInt() : 0) + 1;
}

int StampBatch(const QSqlDatabase& db, int batch, const std::vector<int>& partIds, QString* error) {
    SqlSavepoint transaction(db);
    if (!transaction.isActive()) {
        if (error) *error = transaction.errorString();
        return -1;
    }
    int stamped = 0;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE [Parts] SET [Batch] = ? WHERE [ID] = ?"));
    for (int id : partIds) {
        q.addBindValue(batch);
        q.addBindValue(id);
        if (!q.exec()) {
            failed(q, error);
            return -1;
        }
        stamped += q.numRowsAffected() > 0;
    }
    if (!transaction.commit()) {
        if (error) *error = transaction.errorString();
        return -1;
    }
    return stamped;
}
