#pragma once
// Optimizing one material of the open job in three steps: read its packing problem from the database on
// the connection's thread, pack it anywhere into a fresh result (trials and final run), and apply the
// finished result to the material in one step on the thread that owns it.

#include "optimizer/best_yield.h"
#include "optimizer/material.h"
#include "optimizer/packing_job.h"
#include "optimizer/part_loader.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CncSwitches;
class EdgingList;

// The part keys the sheet-size test decided on during one optimization command.
struct OptimizeLists {
    std::vector<SkippedRow> skipped; // one entry per refused row: its ID and refused instances
    std::vector<int> accepted;       // one ID per accepted row
    void clear() {
        skipped.clear();
        accepted.clear();
    }
};

struct OptimizeRequest {
    int projectId = 0;
    Strategy strategy = Strategy::PreferCrossCuts; // the current strategy
    // What the controls show: "Level 1", "Level 2", "Sort Parts", "Level 3" and the sliding window.
    PackSettings controls;
    // Take the material's own last settings when it has a strategy (a batch does); otherwise the lists
    // are emptied when the result is applied.
    bool restoreSettings = false;
    bool useOffcuts = false;          // the "Off Cuts" button
    double trim = 0;                  // TrimSheets
    int effort = kDefaultYieldEffort; // search steps of "Best Yield"
};

// Everything packing one material needs, read on the connection's thread; packing touches no database.
struct MaterialPackInput {
    int materialId = 0;
    Strategy strategy = Strategy::PreferCrossCuts;
    PackSettings settings;            // of the final run under Manual, else the window the trials use
    int effort = kDefaultYieldEffort; // search steps of "Best Yield"
    bool clearLists = true;
    bool useOffcuts = false;
    PackingJob job;      // sheet, stock and rows
    MaterialParts parts; // the rows' keys and extras (its rows moved into job)
    MaterialSheet sheet; // the sheet row's figures, shown once the result is applied
};

// A finished (or cancelled) packing of one material, built apart from what is shown.
struct MaterialPackResult {
    bool cancelled = false;
    QString packError; // a failure that ended the final packing early; the run keeps what was placed
    Strategy strategy = Strategy::PreferCrossCuts;
    PackSettings settings; // the winner under the automatic strategies
    int trialCount = 0;
    int32_t time = 0;       // milliseconds of trials and final run
    int32_t sheetCount = 0; // stock pieces used, unused off cuts included
    std::unique_ptr<tPack> run;
    std::vector<int> accepted;       // part IDs, one per accepted row
    std::vector<SkippedRow> skipped; // part IDs with their refused instances
};

// Reads the material's parts, sheet row and off cuts. None when the database fails or the material has
// no sheet row (error says which). Nothing of the material changes.
std::optional<MaterialPackInput> ReadMaterialPack(const QSqlDatabase& db, const CncSwitches& switches,
                                                  const EdgingList& edgings, const TMaterial& material,
                                                  const OptimizeRequest& request, QString* error = nullptr);

// Runs the strategy's trials and the final run of the winner. Safe on any thread; cancelled (through
// trials.cancel) before the final run, it returns a result marked cancelled without a run.
MaterialPackResult PackMaterial(const MaterialPackInput& input, const TrialOptions& trials);

// Makes a finished result the material's: run, figures, sheet row, settings and the skipped count, all
// at once; the lists get its part keys (emptied first unless the input keeps them). A cancelled result
// changes nothing.
void ApplyMaterialResult(TMaterial& material, const MaterialPackInput& input, MaterialPackResult&& result,
                         OptimizeLists& lists);

struct OptimizeOutcome {
    bool ok = false; // the final run was made
    bool cancelled = false;
    QString error;     // why nothing was run (database failure, no sheet row)
    QString packError; // a failure that ended the final packing early; the run keeps what was placed
    Strategy strategy = Strategy::PreferCrossCuts;
    PackSettings settings; // what the controls show afterwards: the winner under the automatic strategies
    int trialCount = 0;
};

// The three steps at once on the calling thread, for callers that wait anyway. A cancelled trial series
// leaves the material untouched.
OptimizeOutcome OptimizeMaterial(const QSqlDatabase& db, const CncSwitches& switches,
                                 const EdgingList& edgings, TMaterial& material,
                                 const OptimizeRequest& request, OptimizeLists& lists,
                                 const TrialOptions& trials = {});

// Removes from the run's stock list every piece that holds no part, except the reserve sheet at its end.
void DropUnusedStock(tPack& run);
