#pragma once
// The job's stored plans (the settings that reproduce each material's cut plan) and DXF batch numbers.

#include "optimizer/packing_model.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

class Settings;

// The stored settings of a material's plan in a job; none when the job keeps no plan for it. A database
// failure also gives none and fills error.
std::optional<PlanSettings> LookupPlan(const QSqlDatabase& db, int projectId, int materialId,
                                       QString* error = nullptr);

// Reads the material's stored plan into its settings. planStored tells whether there was one.
bool LoadMaterialPlan(const QSqlDatabase& db, int projectId, TMaterial& material, QString* error = nullptr);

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
