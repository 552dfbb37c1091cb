// Yield benchmark: the 72 trials of "Pack Tightest" on every instance of a folder tree, serial and on a
// thread pool, with the sheets used against the area lower bound and every final layout checked; then the
// yield and speed of each strategy over the same instances.
#include "bench_median.h"
#include "optimizer/instance_file.h"
#include "optimizer/layout_checker.h"
#include "optimizer/packing_job.h"

#include <QDirIterator>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

// ms and cpuMs are medians over the repeats, and results hold only the last repeat's trials.
struct Timed {
    double ms;
    double cpuMs; // processor time of the calling thread: all of it when the trials run serially
    std::vector<TrialResult> results;
};

// This counts only the calling thread, so with a thread pool the work done on the pool's threads
// is left out.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Each repeat runs the whole trial set again with the given thread count and replaces the results
// of the repeat before.
Timed timeTrials(const PackingJob& job, const std::vector<PackSettings>& trials, int threads, int repeats) {
    std::vector<double> times, cpu;
    Timed t;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = threadCpuMs();
        TrialOptions o;
        o.threads = threads;
        t.results = RunTrials(job, trials, o);
        cpu.push_back(threadCpuMs() - cpu0);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    t.ms = median(times);
    t.cpuMs = median(cpu);
    return t;
}

// What one strategy did over all instances.
struct StrategyTotals {
    // sheets and bound are summed over the instances, while ratios and ms keep one entry per
    // instance for the medians.
    int sheets = 0;
    int bound = 0;
    int checkFailures = 0;
    std::vector<double> ratios, ms;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_yield FOLDER [REPEATS]\n");
        return 2;
    }
    // There are 3 repeats by default, and a count that is zero or not a number becomes 1.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QStringList files;
    QDirIterator it(QString::fromLocal8Bit(argv[1]), {"*.txt"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Sorting makes the row order independent of the order in which the directory is walked.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "bench_yield: no instances under %s\n", argv[1]);
        return 2;
    }

    // hardware_concurrency may return 0, which is clamped to one core.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The third timing column is named after the core count, for example "ms_8core".
    std::printf("%-44s %6s %6s %6s %6s %9s %9s %9s %6s\n", "instance", "pieces", "sheets", "bound", "ratio",
                "ms_1core", "cpu_1core", QStringLiteral("ms_%1core").arg(cores).toLatin1().constData(),
                "check");
    std::vector<double> ratios, serialMs, serialCpuMs, parallelMs, speedups;
    int checkFailures = 0, mismatches = 0, totalSheets = 0, totalBound = 0;
    // This is indexed by int(strategy) for the three strategies that the loops below use.
    StrategyTotals perStrategy[3];
    for (const QString& path : files) {
        InstanceFile inst;
        QString error;
        // A file that cannot be read prints its error and is skipped, so it adds to no total and
        // no median.
        if (!ReadInstanceFile(path, inst, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            continue;
        }
        const PackingJob& job = inst.job;
        const auto trials = StrategyTrials(Strategy::PackTightest, 0);
        // The same Pack Tightest trials run once serially and once on all cores, and the winners
        // of the two runs are compared.
        const Timed serial = timeTrials(job, trials, 1, repeats);
        const Timed parallel = timeTrials(job, trials, cores, repeats);
        const int w1 = ChooseWinner(serial.results);
        const int w2 = ChooseWinner(parallel.results);
        if (w1 != w2) ++mismatches;

        tPack run;
        // The serial winner's settings are packed once more into a fresh tPack, so the layout
        // checker sees that run's final layout.
        RunPack(run, job, serial.results[w1].settings);
        const auto faults = CheckLayout(run, job);
        checkFailures += !faults.empty();

        int pieces = 0;
        double area = 0;
        for (const PartRowInput& r : job.rows) {
            pieces += r.quantity;
            area += r.quantity * r.length * r.width;
        }
        // The sheets used are counted as stockCount less one.
        const int sheets = run.stockCount - 1;
        // The bound is the total part area over the usable sheet area, rounded up; 1e-9 keeps
        // rounding noise from adding a sheet, so 3.0000000001 gives 3 and 3.2 gives 4.
        const int bound = static_cast<int>(std::ceil(area / (job.stockLength() * job.stockWidth()) - 1e-9));
        // A bound of 0, when no part area exists, gives a ratio of 1.
        const double ratio = bound > 0 ? static_cast<double>(sheets) / bound : 1.0;
        ratios.push_back(ratio);
        serialMs.push_back(serial.ms);
        serialCpuMs.push_back(serial.cpuMs);
        parallelMs.push_back(parallel.ms);
        // The speed-up is skipped when the parallel time is 0, so there is no division by zero.
        if (parallel.ms > 0) speedups.push_back(serial.ms / parallel.ms);
        totalSheets += sheets;
        totalBound += bound;
        // The Pack Tightest totals take the serial winner's layout but the parallel time, the same
        // timing the other strategies get.
        perStrategy[int(Strategy::PackTightest)].sheets += sheets;
        perStrategy[int(Strategy::PackTightest)].bound += bound;
        perStrategy[int(Strategy::PackTightest)].checkFailures += !faults.empty();
        perStrategy[int(Strategy::PackTightest)].ratios.push_back(ratio);
        perStrategy[int(Strategy::PackTightest)].ms.push_back(parallel.ms);
        // The other two strategies run only on the thread pool; their layouts are checked and
        // totalled but not printed per instance.
        for (Strategy strategy : {Strategy::PreferCrossCuts, Strategy::PreferRips}) {
            const Timed t = timeTrials(job, StrategyTrials(strategy, 0), cores, repeats);
            tPack r;
            RunPack(r, job, t.results[ChooseWinner(t.results)].settings);
            StrategyTotals& totals = perStrategy[int(strategy)];
            totals.sheets += r.stockCount - 1;
            totals.bound += bound;
            totals.checkFailures += !CheckLayout(r, job).empty();
            totals.ratios.push_back(bound > 0 ? static_cast<double>(r.stockCount - 1) / bound : 1.0);
            totals.ms.push_back(t.ms);
        }
        const QString name = QDir(argv[1]).relativeFilePath(path);
        std::printf("%-44s %6d %6d %6d %6.3f %9.2f %9.2f %9.2f %6s\n", qPrintable(name), pieces, sheets,
                    bound, ratio, serial.ms, serial.cpuMs, parallel.ms, faults.empty() ? "ok" : "FAIL");
        for (const std::string& f : faults)
            std::printf("    %s\n", f.c_str());
    }
    std::printf(
        "\n%zu instances: sheets %d against bound %d; median ratio %.3f; median ms %.2f on 1 core (processor "
        "%.2f), %.2f on %d cores (median speed-up %.2f); winners differing serial/parallel: %d; layout check "
        "failures: %d\n",
        ratios.size(), totalSheets, totalBound, median(ratios), median(serialMs), median(serialCpuMs),
        median(parallelMs), cores, median(speedups), mismatches, checkFailures);
    for (Strategy strategy : {Strategy::PreferCrossCuts, Strategy::PreferRips, Strategy::PackTightest}) {
        const StrategyTotals& t = perStrategy[int(strategy)];
        std::printf(
            "strategy %-17s: sheets %d against bound %d (%.3f); median ratio %.3f; median ms %.2f on %d "
            "cores; layout check failures: %d\n",
            RuleName(strategy), t.sheets, t.bound, t.bound ? double(t.sheets) / t.bound : 1.0,
            median(t.ratios), median(t.ms), cores, t.checkFailures);
        // Each strategy's check failures are added to the overall count, so they also decide the
        // exit code.
        checkFailures += t.checkFailures;
    }
    // The exit code is 1 if any layout check failed or any serial and parallel winners differed.
    return checkFailures || mismatches ? 1 : 0;
}
