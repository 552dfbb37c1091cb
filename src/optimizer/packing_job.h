#pragma once
// A packing problem for one material, the settings of a run, and the trials of the strategies.

#include "optimizer/packing_model.h"

#include <atomic>
#include <functional>
#include <vector>

struct OffcutInput {
    double length = 0; // untrimmed
    double width = 0;
    int32_t quantity = 1;
};

// Everything the packer needs of one material: the sheet, its kerf and trim, grain, and the rows.
struct PackingJob {
    double sheetLength = 0; // untrimmed
    double sheetWidth = 0;
    double kerf = 0;
    double trim = 0;
    bool grain = false;      // Rotate-0 parts may not turn
    bool noRotation = false; // no part turns at all
    bool useOffcuts = true;
    std::vector<PartRowInput> rows;
    std::vector<OffcutInput> offcuts;

    double stockLength() const { return sheetLength - 2 * trim; }
    double stockWidth() const { return sheetWidth - 2 * trim; }
};

// Fit rule ("Level 1"), split rule ("Level 2"), merging ("Level 3"), sort order and sliding window.
struct PackSettings {
    FitRule fitRule = FitRule::CrossCut;
    SplitRule splitRule = SplitRule::CrossCut1;
    PartSort sortBy = PartSort::ByWidth;
    bool merge = false;
    int window = 0;
    bool operator==(const PackSettings&) const = default;
};

// A row the sheet-size test refused, with its instances: counted, never one entry per instance, so a
// typing error in a quantity costs no memory.
struct SkippedRow {
    int row = 0; // index into PackingJob::rows, or a part key where the lists name parts
    int32_t count = 0;
    bool operator==(const SkippedRow&) const = default;
};

// Rows the sheet-size test accepted and refused, by index into PackingJob::rows.
struct LoadRecord {
    std::vector<int> accepted;       // one entry per accepted row
    std::vector<SkippedRow> skipped; // one entry per refused row
    int64_t skippedInstances() const;
};

// Why the job cannot be packed: a sheet, off cut or kerf that is not a finite length within the limits of
// core/limits.h, a trim that leaves nothing of the sheet, or a quantity beyond them. Empty when it can.
// Parts that are too large or not positive are no fault here: the sheet-size test skips them.
QString CheckPackingJob(const PackingJob& job);

// Resets the run and fills it from the job: settings, rows (sheet-size test) and off cuts.
void LoadRun(tPack& run, const PackingJob& job, const PackSettings& settings, LoadRecord* record = nullptr);

// Loads, packs, sorts the results and numbers the plans. Returns the packer's failure text, if any.
QString RunPack(tPack& run, const PackingJob& job, const PackSettings& settings,
                LoadRecord* record = nullptr);

// The trial combinations of a strategy, in the order that decides ties: sort order outermost, then fit
// rule, split rule, and merge off before on. Manual has none.
std::vector<PackSettings> StrategyTrials(Strategy strategy, int window);

struct TrialResult {
    PackSettings settings;
    LastSheetInfo last;
    bool done = false; // the trial ran to its end without a failure
    QString error;     // why a trial that ran did not finish
};

// Packs one trial into run and returns the packer's failure text, if any. The default loads and packs.
using TrialRunner = std::function<QString(tPack& run, const PackingJob& job, const PackSettings& settings)>;

struct TrialOptions {
    int threads = 0; // 0: one per core; 1: serial on the calling thread
    const std::atomic<bool>* cancel = nullptr;
    // Called on the calling thread with 1, 2, ... up to the number of finished trials, as they finish; it
    // may set the cancel flag.
    std::function<void(int)> progress;
    // How a trial is packed; empty for the packer itself.
    TrialRunner runTrial;
};

// Runs every trial; the results stand in trial order whatever thread ran them. A trial that fails (the
// packer reports a failure or throws) is not done, so it never wins.
std::vector<TrialResult> RunTrials(const PackingJob& job, const std::vector<PackSettings>& trials,
                                   const TrialOptions& options = {});

// Index of the winning trial: fewest sheets (number of the last used piece), then least part area on
// the last sheet, then the earliest trial. -1 when no trial finished without a failure.
int ChooseWinner(const std::vector<TrialResult>& results);
