// Loading a run from a job, and the trials of the strategies on a pool of threads.
#include "optimizer/packing_job.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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
    for (size_t i = 0; i < job.rows.size(); ++i) {
        const bool accepted = run.AddPart(job.rows[i]);
        if (!record) continue;
        if (accepted)
            record->accepted.push_back(static_cast<int>(i));
        else
            record->skipped.insert(record->skipped.end(), std::max(0, job.rows[i].quantity),
                                   static_cast<int>(i));
    }
    if (job.useOffcuts) {
        for (const OffcutInput& o : job.offcuts)
            for (int32_t q = 0; q < o.quantity; ++q)
                run.AddStock(o.length - 2 * job.trim, o.width - 2 * job.trim, true);
    }
}

QString RunPack(tPack& run, const PackingJob& job, const PackSettings& settings, LoadRecord* record) {
    LoadRun(run, job, settings, record);
    QString error = run.Pack(settings.window);
    run.SortResults();
    run.NumberPlans();
    return error;
}

std::vector<PackSettings> StrategyTrials(int strategy, int window) {
    std::vector<PackSettings> trials;
    for (int sortBy = 0; sortBy <= 1; ++sortBy)
        for (int fit = 0; fit <= 2; ++fit)
            for (int split = 0; split <= 5; ++split)
                for (int merge = 0; merge <= 1; ++merge) {
                    const bool wanted = (strategy == PreferCrossCuts && fit == 0 && split <= 1) ||
                                        (strategy == PreferRips && fit == 1 && (split == 2 || split == 3)) ||
                                        strategy == PackTightest;
                    if (wanted) trials.push_back({fit, split, sortBy, merge == 1, window});
                }
    return trials;
}

std::vector<TrialResult> RunTrials(const PackingJob& job, const std::vector<PackSettings>& trials,
                                   const TrialOptions& options) {
    std::vector<TrialResult> results(trials.size());
    std::atomic<size_t> next{0};
    std::atomic<int> finished{0};
    std::mutex mutex;
    std::condition_variable changed;
    auto cancelled = [&] { return options.cancel && options.cancel->load(); };
    auto worker = [&] {
        tPack run; // one run per thread, reused so its lists keep their capacity
        for (size_t i; (i = next.fetch_add(1)) < trials.size();) {
            if (cancelled()) return;
            LoadRun(run, job, trials[i]);
            run.Pack(trials[i].window);
            results[i] = {trials[i], run.LastSheet(), true};
            {
                const std::lock_guard lock(mutex);
                ++finished;
            }
            changed.notify_one();
        }
    };
    int threads =
        options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, static_cast<int>(std::max<size_t>(1, trials.size())));
    int reported = 0;
    auto report = [&](int upTo) {
        while (reported < upTo) {
            ++reported;
            if (options.progress) options.progress(reported);
        }
    };
    if (threads == 1) {
        // Serial on the calling thread: one trial after another, reporting each.
        tPack run;
        for (size_t i = 0; i < trials.size() && !cancelled(); ++i) {
            LoadRun(run, job, trials[i]);
            run.Pack(trials[i].window);
            results[i] = {trials[i], run.LastSheet(), true};
            report(static_cast<int>(i) + 1);
        }
        return results;
    }
    std::atomic<int> running{threads};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            worker();
            {
                const std::lock_guard lock(mutex);
                --running;
            }
            changed.notify_one();
        });
    // The calling thread reports progress as trials finish, so its callback may touch what that thread owns.
    for (;;) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::milliseconds(50));
        const int done = finished.load();
        const bool allStopped = running.load() == 0;
        lock.unlock();
        report(done);
        if (allStopped) break;
    }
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
        if (best < 0 || r.last.sheet < results[best].last.sheet ||
            (r.last.sheet == results[best].last.sheet && r.last.partsArea < results[best].last.partsArea))
            best = static_cast<int>(i);
    }
    return best;
}
