// Loading a run from a job, and the trials of the strategies on a pool of threads.
#include "optimizer/packing_job.h"

#include <algorithm>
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
            record->skipped.insert(record->skipped.end(), std::max(0, job.rows[i].quantity), static_cast<int>(i));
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
    auto worker = [&] {
        tPack run; // one run per thread, reused so its lists keep their capacity
        for (size_t i; (i = next.fetch_add(1)) < trials.size();) {
            if (options.cancel && options.cancel->load()) return;
            LoadRun(run, job, trials[i]);
            run.Pack(trials[i].window);
            results[i] = {trials[i], run.LastSheet(), true};
            const int n = ++finished;
            if (options.progress) options.progress(n);
        }
    };
    int threads = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, static_cast<int>(std::max<size_t>(1, trials.size())));
    if (threads == 1) {
        worker();
    } else {
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
        for (std::thread& t : pool) t.join();
    }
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
