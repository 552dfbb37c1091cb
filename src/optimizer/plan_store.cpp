// Plan rows and batch numbers: bound statements, multi-row writes in one savepoint.
#include "optimizer/plan_store.h"

#include "data/settings.h"
#include "data/sql_savepoint.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <array>

namespace {

// Copies the query's error text into error when one is given and always returns false, so a bool
// function can end with return failed(q, error); callers returning none or -1 call it only to fill
// error.
bool failed(const QSqlQuery& q, QString* error) {
    if (error) *error = q.lastError().text();
    return false;
}

} // namespace

// The seven columns are read in SELECT order and handed to PlanFromStored by position, so the
// column list and the argument order must stay matched. A failed query and a missing row both give
// none; only the failure fills error, which is how LoadMaterialPlan tells them apart.
std::optional<PlanSettings> LookupPlan(const QSqlDatabase& db, int projectId, int materialId, QString* error,
                                       QString* invalid) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT [Strategy], [SortBy], [Level1], [Level2], [Merge], [Window], [Layout] "
                             "FROM [Plan] WHERE [ProjectID] = ? AND [MaterialID] = ?"));
    q.addBindValue(projectId);
    q.addBindValue(materialId);
    if (!q.exec()) {
        failed(q, error);
        return std::nullopt;
    }
    // No row for this job and material: none, with neither error nor invalid touched.
    if (!q.next()) return std::nullopt;
    std::array<qint64, 7> stored{};
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i] = q.value(static_cast<int>(i)).toLongLong();
    return PlanFromStored(stored[0], stored[1], stored[2], stored[3], stored[4], stored[5], stored[6],
                          invalid);
}

// The values are checked in a fixed order and only the first bad one is named in invalid. For
// example, valid rules with merge 2 give none and "the unknown Level 3 2".
std::optional<PlanSettings> PlanFromStored(qint64 strategy, qint64 sortBy, qint64 level1, qint64 level2,
                                           qint64 merge, qint64 window, qint64 layout, QString* invalid) {
    const std::optional<Strategy> s = RuleFromStored<Strategy>(strategy);
    const std::optional<PartSort> sort = RuleFromStored<PartSort>(sortBy);
    const std::optional<FitRule> fit = RuleFromStored<FitRule>(level1);
    const std::optional<SplitRule> split = RuleFromStored<SplitRule>(level2);
    auto refuse = [&](const char* what, qint64 value) -> std::optional<PlanSettings> {
        if (invalid)
            *invalid =
                QStringLiteral("The stored plan has the unknown %1 %2; the material is optimized as if "
                               "it had none.")
                    .arg(QLatin1String(what))
                    .arg(value);
        return std::nullopt;
    };
    if (!s) return refuse("strategy", strategy);
    if (!sort) return refuse("sort order", sortBy);
    if (!fit) return refuse("Level 1", level1);
    if (!split) return refuse("Level 2", level2);
    if (merge != 0 && merge != 1) return refuse("Level 3", merge);
    // The window range includes kMaxWindow itself, while layout must stay below kLayoutChoices, so
    // a stored layout equal to kLayoutChoices is refused.
    if (window < 0 || window > kMaxWindow) return refuse("sliding window", window);
    if (layout < 0 || layout >= kLayoutChoices) return refuse("layout", layout);
    PlanSettings p;
    p.strategy = *s;
    p.sortBy = *sort;
    p.fitRule = *fit;
    p.splitRule = *split;
    p.merge = merge == 1;
    // The range checks above keep window within 0 to kMaxWindow, so the narrowing does not change
    // its value.
    p.window = static_cast<int32_t>(window);
    p.layout = static_cast<int32_t>(layout);
    return p;
}

// A missing row and an invalid row both return true with planStored false, leaving the material's
// settings as they were; only a database failure returns false.
bool LoadMaterialPlan(const QSqlDatabase& db, int projectId, TMaterial& material, QString* error,
                      QString* invalid) {
    QString lookupError;
    const std::optional<PlanSettings> p =
        LookupPlan(db, projectId, material.materialId, &lookupError, invalid);
    if (!lookupError.isEmpty()) {
        if (error) *error = lookupError;
        return false;
    }
    // storedPlan keeps the settings as read, so PlanMarkOf can later tell whether they have been
    // changed since.
    material.planStored = p.has_value();
    if (p) {
        material.setPlan(*p);
        material.planLoaded = true;
        material.storedPlan = *p;
    }
    return true;
}

Strategy DefaultStrategy(const Settings& settings) {
    // An unknown stored default strategy falls back to PackTightest.
    return RuleFromStored<Strategy>(settings.get<"DefaultPlan">()).value_or(Strategy::PackTightest);
}

int32_t DefaultLayout(const Settings& settings) {
    const int layout = settings.get<"Layout">();
    // An out-of-range layout falls back to 0 rather than being clamped, unlike the window.
    return layout >= 0 && layout < kLayoutChoices ? layout : 0;
}

int32_t DefaultWindow(const Settings& settings) {
    // For example, -5 gives 0 and 2000000 gives kMaxWindow.
    return std::clamp(settings.get<"Slide">(), 0, kMaxWindow);
}

void ApplyDefaultPlan(const Settings& settings, TMaterial& material) {
    material.strategy = DefaultStrategy(settings);
    material.window = DefaultWindow(settings);
    material.layout = DefaultLayout(settings);
}

bool SavePlans(const QSqlDatabase& db, int projectId, const std::vector<TMaterial*>& materials,
               QString* error) {
    SqlSavepoint transaction(db);
    if (!transaction.isActive()) {
        if (error) *error = transaction.errorString();
        return false;
    }
    for (const TMaterial* m : materials) {
        // A material without a strategy has neither been optimized nor loaded, so it has no plan
        // to write.
        if (!m->strategy) continue;
        // One row per job and material: an existing row is updated, otherwise one is added.
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO [Plan] ([ProjectID], [MaterialID], [SortBy], [Level1], [Level2], "
            "[Merge], [Strategy], [Window], [Layout]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT ([ProjectID], [MaterialID]) DO UPDATE SET [SortBy] = excluded.[SortBy], "
            "[Level1] = excluded.[Level1], [Level2] = excluded.[Level2], "
            "[Merge] = excluded.[Merge], [Strategy] = excluded.[Strategy], "
            "[Window] = excluded.[Window], [Layout] = excluded.[Layout]"));
        // The bind order follows the INSERT column list (SortBy first, Strategy fifth), which
        // differs from the SELECT order in LookupPlan.
        for (const QVariant& v :
             {QVariant(projectId), QVariant(m->materialId), QVariant(StoredRule(m->sortBy)),
              QVariant(StoredRule(m->fitRule)), QVariant(StoredRule(m->splitRule)),
              QVariant(m->merge ? 1 : 0), QVariant(StoredRule(*m->strategy)), QVariant(m->window),
              QVariant(m->layout)})
            q.addBindValue(v);
        // The first failed write returns before the commit, and the materials' planStored and
        // storedPlan are left as they were.
        if (!q.exec()) return failed(q, error);
    }
    if (!transaction.commit()) {
        if (error) *error = transaction.errorString();
        return false;
    }
    // Only once the rows are kept do the materials count as stored.
    for (TMaterial* m : materials) {
        if (!m->strategy) continue;
        m->planStored = true;
        m->storedPlan = m->plan();
    }
    return true;
}

bool DeletePlan(const QSqlDatabase& db, int projectId, TMaterial& material, QString* error) {
    // Nothing to delete when the material has no stored row, so no query runs.
    if (!material.planStored) return true;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM [Plan] WHERE [ProjectID] = ? AND [MaterialID] = ?"));
    q.addBindValue(projectId);
    q.addBindValue(material.materialId);
    if (!q.exec()) return failed(q, error);
    // storedPlan is left behind, but PlanMarkOf checks planStored first, so the mark becomes None.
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
    // On failure this returns -1 and the error; with no batch yet, the aggregate gives one NULL
    // row.
    q.addBindValue(projectId);
    if (!q.exec()) {
        failed(q, error);
        return -1;
    }
    // No batch yet reads as 0, so the first export is batch 1.
    return (q.next() ? q.value(0).toInt() : 0) + 1;
}

// One prepared update is reused for every key. For example, keys {3, 7, 9} where 7 has no row
// stamp two rows and return 2; any failure returns -1 without committing.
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
        // The comparison adds 1 for an id that matched a row and 0 for one that did not.
        stamped += q.numRowsAffected() > 0;
    }
    if (!transaction.commit()) {
        if (error) *error = transaction.errorString();
        return -1;
    }
    return stamped;
}
