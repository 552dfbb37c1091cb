// Optimizing one material: loading, trials, the final run and its figures.
#include "optimizer/optimize_material.h"

#include "optimizer/material_stock.h"
#include "optimizer/part_loader.h"
#include "rules/cnc_switches.h"

#include <QElapsedTimer>

#include <unordered_set>

void DropUnusedStock(tPack& run) {
    std::unordered_set<int32_t> holding;
    for (const TPart* p : run.parts)
        if (p->placed()) holding.insert(p->sheet);
    // The last piece is the reserve sheet and stays.
    for (int32_t i = static_cast<int32_t>(run.stock.size()) - 2; i >= 0; --i)
        if (!holding.contains(run.stock[static_cast<size_t>(i)].sheet)) run.DropStock(i);
}

OptimizeOutcome OptimizeMaterial(const QSqlDatabase& db, const CncSwitches& switches,
                                 const EdgingList& edgings, TMaterial& material,
                                 const OptimizeRequest& request, OptimizeLists& lists) {
    OptimizeOutcome out;
    out.strategy = request.strategy;
    out.settings = request.controls;
    if (request.restoreSettings && material.strategy != -1) {
        out.strategy = material.strategy;
        out.settings = {material.fitRule, material.splitRule, material.sortBy, material.merge,
                        material.window};
    }
    if (!request.restoreSettings) lists.clear();
    const size_t skippedBefore = lists.skipped.size();
    auto finish = [&] {
        material.skipped = static_cast<int32_t>(lists.skipped.size() - skippedBefore);
        return out;
    };

    MaterialParts parts;
    if (!LoadMaterialParts(db, request.projectId, material.materialId, edgings, PaddingFromSwitches(switches),
                           parts, &out.error))
        return finish();
    const StockOptions stock{request.trim, switches.flag("cbDxfIgnoreRotation"), request.useOffcuts};
    std::optional<PackingJob> job = LoadMaterialStock(db, material, stock, &out.error);
    if (!job) return finish();
    job->rows = parts.rows;

    QElapsedTimer ticks;
    ticks.start();

    if (out.strategy < ManualStrategy) {
        const std::vector<PackSettings> trials = StrategyTrials(out.strategy, out.settings.window);
        out.trialCount = static_cast<int>(trials.size());
        const std::vector<TrialResult> results = RunTrials(*job, trials, request.trials);
        if (request.trials.cancel && request.trials.cancel->load()) {
            // The material keeps its last result, skipped count included.
            out.cancelled = true;
            return out;
        }
        const int winner = ChooseWinner(results);
        if (winner >= 0) out.settings = results[static_cast<size_t>(winner)].settings;
    }

    // The final run records the sheet-size decisions; they do not depend on the settings, so they are
    // those of the first trial.
    LoadRecord record;
    tPack& run = material.run;
    LoadRun(run, *job, out.settings, &record);
    ApplyPartExtras(run, parts);
    out.packError = run.Pack(out.settings.window);
    run.SortResults();
    run.NumberPlans();
    for (int i : record.accepted)
        lists.accepted.push_back(parts.ids[static_cast<size_t>(i)]);
    for (int i : record.skipped)
        lists.skipped.push_back(parts.ids[static_cast<size_t>(i)]);

    material.time = static_cast<int32_t>(ticks.elapsed());
    material.usedArea = run.stockArea;
    material.partsArea = run.partsArea;
    material.partCount = run.partCount;
    material.sheetCount = run.stockCount - 1;
    material.strategy = out.strategy;
    material.merge = out.settings.merge;
    material.sortBy = out.settings.sortBy;
    material.fitRule = out.settings.fitRule;
    material.splitRule = out.settings.splitRule;
    material.window = out.settings.window;
    material.shownSheets.clear(); // the stock list is rebuilt; the layout list asks anew

    if (request.useOffcuts) DropUnusedStock(run);
    out.ok = true;
    return finish();
}
