// Optimizing one material: reading its problem, packing it apart, applying the result.
#include "optimizer/optimize_material.h"

#include "optimizer/best_yield.h"
#include "optimizer/layout_checker.h"
#include "optimizer/material_stock.h"
#include "optimizer/sheet_info.h"
#include "rules/cnc_switches.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <unordered_set>

void DropUnusedStock(tPack& run) {
    std::unordered_set<int32_t> holding;
    for (const TPart* p : run.parts)
        if (p->placed()) holding.insert(p->sheet);
    // The last piece is the reserve sheet and stays.
    for (int32_t i = static_cast<int32_t>(run.stock.size()) - 2; i >= 0; --i)
        if (!holding.contains(run.stock[static_cast<size_t>(i)].sheet)) run.DropStock(i);
}

std::optional<MaterialPackInput> ReadMaterialPack(const QSqlDatabase& db, const CncSwitches& switches,
                                                  const EdgingList& edgings, const TMaterial& material,
                                                  const OptimizeRequest& request, QString* error) {
    MaterialPackInput in;
    in.materialId = material.materialId;
    in.strategy = request.strategy;
    in.settings = request.controls;
    if (request.restoreSettings && material.strategy) {
        in.strategy = *material.strategy;
        in.settings = {material.fitRule, material.splitRule, material.sortBy, material.merge,
                       material.window};
    }
    in.clearLists = !request.restoreSettings;
    in.useOffcuts = request.useOffcuts;
    in.effort = request.effort;

    if (!LoadMaterialParts(db, request.projectId, material.materialId, edgings, PaddingFromSwitches(switches),
                           in.parts, error))
        return std::nullopt;
    const StockOptions stock{request.trim, switches.flag("cbDxfIgnoreRotation"), request.useOffcuts};
    std::optional<SheetStock> sheet = LoadMaterialStock(db, material.name, material.thickness, stock, error);
    if (!sheet) return std::nullopt;
    in.job = std::move(sheet->job);
    in.sheet = sheet->sheet;
    in.job.rows = std::move(in.parts.rows);
    in.parts.rows.clear();
    if (const QString fault = CheckPackingJob(in.job); !fault.isEmpty()) {
        if (error) *error = QStringLiteral("%1: %2").arg(material.name, fault);
        return std::nullopt;
    }
    return in;
}

MaterialPackResult PackMaterial(const MaterialPackInput& in, const TrialOptions& trials) {
    MaterialPackResult out;
    out.strategy = in.strategy;
    out.settings = in.settings;
    QElapsedTimer ticks;
    ticks.start();

    LoadRecord record;
    out.run = std::make_unique<tPack>();
    tPack& run = *out.run;
    if (in.strategy == Strategy::BestYield) {
        // The search runs the trials of "Pack Tightest" itself and places the final run.
        YieldOptions yield;
        yield.effort = in.effort;
        yield.threads = trials.threads;
        yield.cancel = trials.cancel;
        yield.window = in.settings.window;
        if (trials.progress)
            yield.progress = [&trials](int64_t done, int64_t) { trials.progress(static_cast<int>(done)); };
        yield.afterLoad = [&in](tPack& loaded) { ApplyPartExtras(loaded, in.parts); };
        YieldOutcome outcome;
        out.packError = RunBestYield(run, in.job, yield, &outcome, &record);
        out.trialCount = static_cast<int>(StrategyTrials(Strategy::PackTightest, 0).size());
        // A cancelled search is not kept even though its best plan so far is complete: a stored plan
        // names only the strategy and the settings, and optimizing again from them must give the same
        // plan, which only the finished search does.
        if (outcome.stoppedEarly || (trials.cancel && trials.cancel->load())) {
            out.cancelled = true;
            out.run.reset();
            return out;
        }
        out.settings = outcome.seed;
        out.settings.window = in.settings.window;
    } else {
        if (in.strategy != Strategy::Manual) {
            const std::vector<PackSettings> settings = StrategyTrials(in.strategy, in.settings.window);
            out.trialCount = static_cast<int>(settings.size());
            const std::vector<TrialResult> results = RunTrials(in.job, settings, trials);
            if (trials.cancel && trials.cancel->load()) {
                out.cancelled = true;
                out.run.reset();
                return out;
            }
            const int winner = ChooseWinner(results);
            if (winner >= 0) out.settings = results[static_cast<size_t>(winner)].settings;
        }
        // The final run records the sheet-size decisions; they do not depend on the settings, so they are
        // those of the first trial.
        LoadRun(run, in.job, out.settings, &record);
        ApplyPartExtras(run, in.parts);
        out.packError = run.Pack(out.settings.window);
        run.SortResults();
        run.NumberPlans();
    }
#ifndef NDEBUG
    // Every plan a debug build shows has passed the independent check.
    if (out.packError.isEmpty()) {
        const std::vector<std::string> faults = CheckLayout(run, in.job);
        if (!faults.empty()) {
            out.packError = QStringLiteral("The cut plan fails its check: %1")
                                .arg(QString::fromStdString(faults.front()));
            qWarning("%s", qPrintable(out.packError));
        }
    }
#endif
    // Off cuts the plan passed over still count as used; only then are they dropped from the list.
    out.sheetCount = run.stockCount - 1;
    if (in.useOffcuts) DropUnusedStock(run);
    for (int i : record.accepted)
        out.accepted.push_back(in.parts.ids[static_cast<size_t>(i)]);
    for (const SkippedRow& s : record.skipped)
        out.skipped.push_back({in.parts.ids[static_cast<size_t>(s.row)], s.count});
    out.time = static_cast<int32_t>(ticks.elapsed());
    return out;
}

void ApplyMaterialResult(TMaterial& material, const MaterialPackInput& in, MaterialPackResult&& result,
                         OptimizeLists& lists) {
    if (result.cancelled || !result.run) return;
    if (in.clearLists) lists.clear();
    lists.accepted.insert(lists.accepted.end(), result.accepted.begin(), result.accepted.end());
    lists.skipped.insert(lists.skipped.end(), result.skipped.begin(), result.skipped.end());

    material.setSheet(in.sheet);
    material.run = std::move(result.run);
    const tPack& run = *material.run;
    int64_t skipped = 0;
    for (const SkippedRow& s : result.skipped)
        skipped += s.count;
    material.skipped = skipped;
    material.time = result.time;
    material.usedArea = run.stockArea;
    material.partsArea = run.partsArea;
    material.partCount = run.partCount;
    material.sheetCount = result.sheetCount;
    material.strategy = result.strategy;
    material.merge = result.settings.merge;
    material.sortBy = result.settings.sortBy;
    material.fitRule = result.settings.fitRule;
    material.splitRule = result.settings.splitRule;
    material.window = result.settings.window;
    material.shownSheets.clear(); // the stock list is new; the layout list asks anew
    material.sheetInfo.clear();   // its records point at the old run's pieces
}

OptimizeOutcome OptimizeMaterial(const QSqlDatabase& db, const CncSwitches& switches,
                                 const EdgingList& edgings, TMaterial& material,
                                 const OptimizeRequest& request, OptimizeLists& lists,
                                 const TrialOptions& trials) {
    OptimizeOutcome out;
    out.strategy = request.strategy;
    out.settings = request.controls;
    std::optional<MaterialPackInput> in =
        ReadMaterialPack(db, switches, edgings, material, request, &out.error);
    if (!in) return out;
    MaterialPackResult result = PackMaterial(*in, trials);
    out.cancelled = result.cancelled;
    out.strategy = result.strategy;
    out.settings = result.settings;
    out.trialCount = result.trialCount;
    out.packError = result.packError;
    out.ok = !result.cancelled;
    ApplyMaterialResult(material, *in, std::move(result), lists);
    return out;
}
