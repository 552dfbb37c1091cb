#pragma once
// The job's stored plans (the settings that reproduce each material's cut plan) and DXF batch numbers.

#include "optimizer/material.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

class Settings;

// The largest sliding window a plan or the settings may hold.
inline constexpr int32_t kMaxWindow = 1000000;

// The stored settings of a material's plan in a job; none when the job keeps no plan for it. A database
// failure also gives none and fills error. A row holding a value outside its range counts as no plan;
// invalid then says which value.
std::optional<PlanSettings> LookupPlan(const QSqlDatabase& db, int projectId, int materialId,
                                       QString* error = nullptr, QString* invalid = nullptr);

// The plan a stored row's values describe; none (and invalid says why) when one is out of its range.
std::optional<PlanSettings> PlanFromStored(qint64 strategy, qint64 sortBy, qint64 level1, qint64 level2,
                                           qint64 merge, qint64 window, qint64 layout,
                                           QString* invalid = nullptr);

// Reads the material's stored plan into its settings. planStored tells whether there was a usable one; an
// invalid row leaves the material as without a plan and fills invalid.
bool LoadMaterialPlan(const QSqlDatabase& db, int projectId, TMaterial& material, QString* error = nullptr,
                      QString* invalid = nullptr);

// The default strategy, layout and sliding window of the settings; a stored value out of its range gives
// the factory default.
Strategy DefaultStrategy(const Settings& settings);
int32_t DefaultLayout(const Settings& settings);
int32_t DefaultWindow(const Settings& settings);

// A material that has no plan takes the defaults: strategy, sliding window and layout from the settings.
void ApplyDefaultPlan(const Settings& settings, TMaterial& material);

// Writes the plan of every material that was optimized or loaded (strategy not -1), updating a stored
// row or adding one, all in one transaction.
bool SavePlans(const QSqlDatabase& db, int projectId, const std::vector<TMaterial*>& materials,
               QString* error = nullptr);

// Deletes the material's stored plan, when it has one.
bool DeletePlan(const QSqlDatabase& db, int projectId, TMaterial& material, QString* error = nullptr);

// The mark of a materials-list line: nothing, a stored plan, or a stored plan whose settings have been
// changed since.
enum class PlanMark { None, Stored, Changed };
PlanMark PlanMarkOf(const TMaterial& material);

// One more than the highest batch number among the job's parts (1 when none carries one).
int NextBatchNumber(const QSqlDatabase& db, int projectId, QString* error = nullptr);

// Writes the batch number into the given part rows, in one transaction; keys without a row are passed
// over. Returns the number of rows stamped, or -1 on a database failure.
int StampBatch(const QSqlDatabase& db, int batch, const std::vector<int>& partIds, QString* error = nullptr);
