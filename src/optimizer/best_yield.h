#pragma once
// "Best Yield": a search for fewer sheets, seeded with the winner of the "Pack Tightest" trials, that
// empties the least filled sheets by packing their pieces again together with those of other sheets;
// where sizes repeat, also from plans built of guillotine patterns sheet by sheet.

#include "optimizer/layout_checker.h"
#include "optimizer/packing_job.h"

#include <atomic>
#include <cstdint>
#include <functional>

// Search steps of the default effort; effort is counted in steps, never in seconds, so a job gives the
// same plans on any machine.
inline constexpr int kDefaultYieldEffort = 10000;
inline constexpr int kMaxYieldEffort = 10000000;

struct YieldOptions {
    int effort = kDefaultYieldEffort; // search steps after the seed
    int threads = 0;                  // 0: one per core; the plans do not depend on it
    int window = 0;                   // the sliding window of the seed's trials
    const std::atomic<bool>* cancel = nullptr;
    // Called on the calling thread with the steps done and the steps planned (the seed's trials first
    // count one step each); it may set the cancel flag.
    std::function<void(int64_t done, int64_t total)> progress;
    // Called on the final run once its rows are loaded, before the pieces are placed (the part extras
    // of a material go on the rows there).
    std::function<void(tPack&)> afterLoad;
    // A safety net only: the search ends after this many seconds even when its steps are not done.
    double timeCapSeconds = 120;
};

struct YieldOutcome {
    bool seeded = false;       // the seed's trials finished
    bool stoppedEarly = false; // cancelled during the search: the result is the best plan so far
    bool timeCapped = false;   // the safety cap ended the search: the best plan so far
    PackSettings seed;         // the settings of the winning trial the search started from
    int seedSheets = 0;        // stock pieces of that trial
    int sheets = 0;            // stock pieces of the result (off cuts included, the reserve not)
    int lowerBound = 0;        // the area bound of the same count
    int64_t steps = 0;         // search steps taken
    bool fromPatterns = false; // the result grew from a plan of the pattern search
    double lastOffcutArea = 0; // the largest rectangle left free on the last sheet
};

// The lower bound on stock pieces by area: every off cut (they are always counted) plus the full sheets
// the rest of the part area needs.
int YieldAreaBound(const PackingJob& job);

// Runs the seed's trials and the search, and leaves the result in run as a finished packing: loaded from
// the job, placed, sorted and numbered, like RunPack. Returns the failure text of the seed, if any; empty
// with outcome->seeded false when cancelled before the seed existed (run then holds nothing).
QString RunBestYield(tPack& run, const PackingJob& job, const YieldOptions& options, YieldOutcome* outcome,
                     LoadRecord* record = nullptr);

// The largest empty rectangle of a sheet that keeps a kerf from every piece: the off cut a shop can put
// back on the rack. Coordinates are those of the trimmed stock piece.
double LargestFreeRectangle(double length, double width, double kerf, const std::vector<LayoutBox>& pieces);
