// Distinct-rows benchmark: the 72 trials of "Pack Tightest" on generated cut lists where every row has a
// size of its own (as in a shop's real cabinet jobs), from 1,000 to 16,000 rows. One material 2440 x 1220,
// kerf 3, parts 100-1200 x 50-600 from a fixed seed. Prints, per size, the median processor (user) time
// of the trials on one thread and the median wall and processor time on two threads, the winner's sheets
// (its layout checked) and the peak resident memory of the process so far (the sizes run from small to
// large, so it is that of the largest yet).
//
//   bench_distinct [--repeats N] [ROWS ...]     (default: 3 runs each below 10,000 rows, 1 above)
#include "bench_median.h"
#include "core/split_mix.h"
#include "optimizer/layout_checker.h"
#include "optimizer/packing_job.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

PackingJob DistinctRows(int rows, uint64_t seed) {
    PackingJob job;
    job.sheetLength = 2440;
    job.sheetWidth = 1220;
    job.kerf = 3;
    SplitMix64 random{seed};
    std::set<std::pair<int, int>> seen;
    while (static_cast<int>(job.rows.size()) < rows) {
        const int length = random.between(100, 1200);
        const int width = random.between(50, 600);
        if (!seen.insert({length, width}).second) continue;
        PartRowInput r;
        r.length = length;
        r.width = width;
        r.partId = static_cast<int32_t>(job.rows.size()) + 1;
        job.rows.push_back(r);
    }
    return job;
}

double userSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec) / 1e6;
}

struct Timing {
    double user = 0, wall = 0; // medians in seconds
    std::vector<TrialResult> results;
};

Timing timeTrials(const PackingJob& job, int threads, int repeats) {
    const auto trials = StrategyTrials(Strategy::PackTightest, 0);
    std::vector<double> user, wall;
    Timing t;
    for (int r = 0; r < repeats; ++r) {
        TrialOptions o;
        o.threads = threads;
        const double u0 = userSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        t.results = RunTrials(job, trials, o);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
        user.push_back(userSeconds() - u0);
    }
    t.user = median(user);
    t.wall = median(wall);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    int repeats = 0;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
            repeats = std::max(1, std::atoi(argv[++i]));
        } else if (const int n = std::atoi(argv[i]); n > 0) {
            sizes.push_back(n);
        } else {
            std::fprintf(stderr, "usage: bench_distinct [--repeats N] [ROWS ...]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {1000, 2000, 4000, 8000, 16000};

    std::printf("%-7s %7s %10s %10s %10s %8s %6s\n", "rows", "sheets", "s_1thread", "s_2threads", "cpu_2thr",
                "peak_MB", "check");
    int failures = 0;
    for (int rows : sizes) {
        const PackingJob job = DistinctRows(rows, 20240519);
        const int runs = repeats > 0 ? repeats : rows < 10000 ? 3 : 1;
        const Timing serial = timeTrials(job, 1, runs);
        const Timing pair = timeTrials(job, 2, runs);
        const int winner = ChooseWinner(serial.results);
        if (winner < 0 || winner != ChooseWinner(pair.results)) {
            std::printf("%-7d no winner, or serial and parallel winners differ\n", rows);
            ++failures;
            continue;
        }
        tPack run;
        RunPack(run, job, serial.results[winner].settings);
        const auto faults = CheckLayout(run, job);
        failures += !faults.empty();
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        std::printf("%-7d %7d %10.3f %10.3f %10.3f %8.1f %6s\n", rows, run.stockCount - 1, serial.user,
                    pair.wall, pair.user, static_cast<double>(u.ru_maxrss) / 1024.0,
                    faults.empty() ? "ok" : "FAIL");
        for (const std::string& f : faults)
            std::printf("    %s\n", f.c_str());
        std::fflush(stdout);
    }
    std::printf("medians; s_1thread and cpu_2thr are user processor seconds, s_2threads wall seconds\n");
    return failures ? 1 : 0;
}
