// Loading a run from a job, and the trials of the strategies on a pool of threads.
#include "optimizer/packing_job.h"

#include "core/limits.h"
#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

// Resets first because one run is reused across trials (each worker keeps its own), so no parts or
// stock of an earlier trial remain. The run gets the trimmed sheet: a 2440 x 1220 sheet with trim
// 10 packs as 2420 x 1200.
void LoadRun(tPack& run, const PackingJob& job, const PackSettings& settings, LoadRecord* record) {
    run.Reset();
    run.stockLength = job.stockLength();
    run.stockWidth = job.stockWidth();
    run.kerf = job.kerf;
    run.trim = job.trim;
    run.freeRotate = !job.grain;
    run.noRotation = job.noRotation;
    run.merge = settings.merge;
    run.fitRule = settings.fitRule;
    run.splitRule = settings.splitRule;
    run.sortBy = settings.sortBy;
    // Record indexes are positions in job.rows, which PackMaterial maps back to part IDs through
    // parts.ids. A refused row counts its quantity, with a negative quantity counted as 0.
    for (size_t i = 0; i < job.rows.size(); ++i) {
        const bool accepted = run.AddPart(job.rows[i]);
        if (!record) continue;
        if (accepted)
            record->accepted.push_back(static_cast<int>(i));
        else
            record->skipped.push_back({static_cast<int>(i), std::max(0, job.rows[i].quantity)});
    }
    // Each off cut is added quantity times and trimmed on every side like the sheet: quantity 3 of
    // 800 x 600 with trim 5 adds three 790 x 590 pieces.
    if (job.useOffcuts) {
        for (const OffcutInput& o : job.offcuts)
            for (int32_t q = 0; q < o.quantity; ++q)
                run.AddStock(o.length - 2 * job.trim, o.width - 2 * job.trim, true);
    }
}

// Stops at the first fault found, checking in this order: sheet, kerf, trim, each off cut, each
// row, then the total piece count.
QString CheckPackingJob(const PackingJob& job) {
    auto length = [](double v) { return std::isfinite(v) && v > 0 && v <= kMaxLengthMm; };
    auto text = [](double v) { return QString::number(v, 'g', 12); };
    if (!length(job.sheetLength) || !length(job.sheetWidth))
        return QStringLiteral(
                   "The sheet of %1 x %2 mm cannot be cut: sides must be above 0 and at most %3 mm")
            .arg(text(job.sheetLength), text(job.sheetWidth), text(kMaxLengthMm));
    if (!std::isfinite(job.kerf) || job.kerf < 0 || job.kerf > kMaxKerfMm)
        return QStringLiteral("A kerf of %1 mm cannot be cut: it must be from 0 to %2 mm")
            .arg(text(job.kerf), text(kMaxKerfMm));
    // Fails when the trim takes half a side or more: trim 700 on a 1220 wide sheet leaves -180.
    if (!std::isfinite(job.trim) || job.trim < 0 || !(job.stockLength() > 0) || !(job.stockWidth() > 0))
        return QStringLiteral("A trim of %1 mm leaves nothing of the %2 x %3 mm sheet")
            .arg(text(job.trim), text(job.sheetLength), text(job.sheetWidth));
    // Kept as long long so that many rows at kMaxRowQuantity cannot overflow before the total is
    // compared with kMaxJobPieces.
    long long pieces = 0;
    for (const OffcutInput& o : job.offcuts) {
        if (!length(o.length) || !length(o.width))
            return QStringLiteral(
                       "An off cut of %1 x %2 mm cannot be cut: sides must be above 0 and at most %3 mm")
                .arg(text(o.length), text(o.width), text(kMaxLengthMm));
        if (o.quantity < 0 || o.quantity > kMaxRowQuantity)
            return QStringLiteral("An off cut asks for %1 pieces; at most %2 may be asked for")
                .arg(o.quantity)
                .arg(kMaxRowQuantity);
        pieces += o.quantity;
    }
    for (const PartRowInput& r : job.rows) {
        if (r.quantity < 0 || r.quantity > kMaxRowQuantity)
            return QStringLiteral("Part %1 asks for %2 pieces; at most %3 may be asked for")
                .arg(r.details ? r.details->PartID : QString::number(r.partId))
                .arg(r.quantity)
                .arg(kMaxRowQuantity);
        pieces += r.quantity;
    }
    if (pieces > kMaxJobPieces)
        return QStringLiteral("The material asks for %1 pieces; at most %2 are packed at once")
            .arg(pieces)
            .arg(kMaxJobPieces);
    return {};
}

int64_t LoadRecord::skippedInstances() const {
    int64_t n = 0;
    for (const SkippedRow& s : skipped)
        n += s.count;
    return n;
}

QString RunPack(tPack& run, const PackingJob& job, const PackSettings& settings, LoadRecord* record) {
    LoadRun(run, job, settings, record);
    QString error = run.Pack(settings.window);
    run.SortResults();
    run.NumberPlans();
    return error;
}

// The loops run in the tie-breaking order. PackTightest yields 2 x 3 x 6 x 2 = 72 trials.
// PreferCrossCuts (fit 0, split 0 or 1) and PreferRips (fit 1, split 2 or 3) yield 8 each. Manual
// and BestYield yield none.
std::vector<PackSettings> StrategyTrials(Strategy strategy, int window) {
    std::vector<PackSettings> trials;
    for (int sortBy = 0; sortBy < kRuleCount<PartSort>; ++sortBy)
        for (int fit = 0; fit < kRuleCount<FitRule>; ++fit)
            for (int split = 0; split < kRuleCount<SplitRule>; ++split)
                for (int merge = 0; merge <= 1; ++merge) {
                    const bool wanted =
                        (strategy == Strategy::PreferCrossCuts && fit == 0 && split <= 1) ||
                        (strategy == Strategy::PreferRips && fit == 1 && (split == 2 || split == 3)) ||
                        strategy == Strategy::PackTightest;
                    if (wanted)
                        trials.push_back({static_cast<FitRule>(fit), static_cast<SplitRule>(split),
                                          static_cast<PartSort>(sortBy), merge == 1, window});
                }
    return trials;
}

namespace {

// Runs without a record, since the sheet-size decisions do not depend on the settings.
QString PackTrial(tPack& run, const PackingJob& job, const PackSettings& settings) {
    LoadRun(run, job, settings);
    return run.Pack(settings.window);
}

// One trial into its result slot. Whatever goes wrong stays inside the trial: it is marked not done and
// the others go on.
void RunOneTrial(tPack& run, const PackingJob& job, const PackSettings& settings, const TrialRunner& runner,
                 TrialResult& result) {
    result.settings = settings;
    try {
        // A runner from the options replaces the default packing. LastSheet is read only for a
        // trial that finished, so a failed trial keeps a default last and is skipped by
        // ChooseWinner.
        result.error = runner ? runner(run, job, settings) : PackTrial(run, job, settings);
        result.done = result.error.isEmpty();
        if (result.done) result.last = run.LastSheet();
    } catch (const std::exception& e) {
        result.done = false;
        result.error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        result.done = false;
        result.error = QStringLiteral("unknown failure");
    }
}

} // namespace

std::vector<TrialResult> RunTrials(const PackingJob& job, const std::vector<PackSettings>& trials,
                                   const TrialOptions& options) {
    // Sized up front so each trial writes only its own slot, which keeps results in trial order
    // whichever thread ran them.
    std::vector<TrialResult> results(trials.size());
    auto cancelled = [&] { return options.cancel && options.cancel->load(); };
    int threads =
        options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    // Never more threads than trials: 16 cores and 8 trials give 8. A hardware count of 0, or no
    // trials at all, gives 1, the serial path.
    threads = std::clamp(threads, 1, static_cast<int>(std::max<size_t>(1, trials.size())));
    int reported = 0;
    // Calls progress once per count, so a jump from 2 to 5 finished trials still reports 3, 4 and
    // 5.
    auto report = [&](int upTo) {
        while (reported < upTo) {
            ++reported;
            if (options.progress) options.progress(reported);
        }
    };
    if (threads == 1) {
        // Serial on the calling thread: one trial after another, reporting each.
        tPack run;
        // Cancel is checked before each trial; trials never started stay not done.
        for (size_t i = 0; i < trials.size() && !cancelled(); ++i) {
            RunOneTrial(run, job, trials[i], options.runTrial, results[i]);
            report(static_cast<int>(i) + 1);
        }
        return results;
    }

    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    int finished = 0; // guarded by mutex
    int running = threads;
    auto worker = [&] {
        tPack run; // one run per thread, reused so its lists keep their capacity
        // fetch_add hands each index to exactly one worker. A worker that takes an index and then
        // sees cancel leaves that trial not done.
        for (size_t i; (i = next.fetch_add(1)) < trials.size();) {
            if (cancelled()) break;
            RunOneTrial(run, job, trials[i], options.runTrial, results[i]);
            {
                const std::lock_guard lock(mutex);
                ++finished;
            }
            changed.notify_one();
        }
        {
            const std::lock_guard lock(mutex);
            --running;
        }
        changed.notify_one();
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    // The calling thread reports progress as trials finish, so its callback may touch what that thread
    // owns. It sleeps until a trial finishes or every worker has stopped.
    for (int seen = 0;;) {
        std::unique_lock lock(mutex);
        // The predicate reads both counters under the lock, so a notify sent before the wait
        // begins is not lost.
        changed.wait(lock, [&] { return finished != seen || running == 0; });
        seen = finished;
        const bool allStopped = running == 0;
        // Unlocks before reporting, so the progress callback never holds the mutex that workers
        // need to record a finished trial.
        lock.unlock();
        report(seen);
        if (allStopped) break;
    }
    // By this point every worker has left its loop, so join only waits for the threads to exit.
    for (std::thread& t : pool)
        t.join();
    return results;
}

int ChooseWinner(const std::vector<TrialResult>& results) {
    // The first finished trial sets the mark, so a job of any number of sheets has a winner.
    int best = -1;
    for (size_t i = 0; i < results.size(); ++i) {
        const TrialResult& r = results[i];
        if (!r.done) continue;
        // Strict comparisons keep the earlier trial on a full tie. Example: trial 3 ends on sheet
        // 4 with area 1.2 on it and trial 7 ends on sheet 4 with 0.9, so trial 7 wins; a later
        // trial with sheet 4 and 0.9 does not replace it.
        if (best < 0 || r.last.sheet < results[best].last.sheet ||
            (r.last.sheet == results[best].last.sheet && r.last.partsArea < results[best].last.partsArea))
            best = static_cast<int>(i);
    }
    return best;
}
