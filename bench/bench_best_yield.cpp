// "Best Yield" benchmark: on every instance of a folder tree, the sheets of "Pack Tightest" (its 72
// trials) against those of "Best Yield" at one effort and against the area bound, with the median wall
// time of each over the repeats and every Best Yield layout checked. Totals per instance set, for the 30
// instances Class_xx_{20,60,100}_1 and for all. Exits 1 when a layout fails its check or Best Yield uses
// more sheets than Pack Tightest anywhere.
//
//   bench_best_yield FOLDER [--effort N] [--threads N] [--repeats N] [--only TEXT]
#include "bench_median.h"
#include "optimizer/best_yield.h"
#include "optimizer/instance_file.h"
#include "optimizer/layout_checker.h"
#include "optimizer/packing_job.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// One Totals is kept per instance set, one for the Class_xx group and one for all; it sums sheet
// counts and the bound, counts instances where Best Yield uses fewer or more sheets, and keeps
// each instance's median times.
struct Totals {
    int instances = 0, bound = 0, tightest = 0, yield = 0, better = 0, checkFailures = 0, worse = 0;
    std::vector<double> tightMs, yieldMs;
    void add(int b, int t, int y, double tm, double ym, bool fail) {
        ++instances;
        bound += b;
        tightest += t;
        yield += y;
        // The comparisons add 0 or 1; an instance with equal sheet counts adds to neither better
        // nor worse.
        better += y < t;
        worse += y > t;
        checkFailures += fail;
        tightMs.push_back(tm);
        yieldMs.push_back(ym);
    }
    void print(const char* name) const {
        // The largest per-instance median of Best Yield time, or 0 when no instance was added.
        const double maxMs = yieldMs.empty() ? 0 : *std::max_element(yieldMs.begin(), yieldMs.end());
        // The last column adds check failures and worse instances, so an instance that both fails
        // and is worse counts twice.
        std::printf("%-30s %4d %7d %9d %7d %7d %10.1f %10.1f %10.1f %6d\n", name, instances, bound, tightest,
                    yield, better, median(tightMs), median(yieldMs), maxMs, checkFailures + worse);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: bench_best_yield FOLDER [--effort N] [--threads N] [--repeats N] [--only TEXT]\n");
        return 2;
    }
    // threads 0 is passed on unchanged to both TrialOptions and YieldOptions; repeats is held at 1
    // or more.
    int effort = kDefaultYieldEffort, threads = 0, repeats = 1;
    QString only;
    // Options are read in pairs from argv[2]; an unknown flag is skipped together with the word
    // after it, and a last flag with no value is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--effort"))
            effort = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--threads"))
            threads = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repeats"))
            repeats = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--only"))
            only = QString::fromLocal8Bit(argv[i + 1]);
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    QStringList files;
    QDirIterator it(root.path(), {"*.txt"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // --only matches any part of the full path, e.g. "_60_" keeps every file whose path
        // contains it.
        if (only.isEmpty() || f.contains(only)) files << f;
    }
    // Sorting fixes the order of the rows whatever order the directory walk gives.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "bench_best_yield: no instances under %s\n", argv[1]);
        return 2;
    }
    std::printf("Best Yield at effort %d, %d repeat(s); wall times in ms on a shared machine (medians)\n\n",
                effort, repeats);
    std::printf("%-40s %6s %6s %5s %9s %6s %9s %9s %7s %6s\n", "instance", "pieces", "bound", "best",
                "tightest", "yield", "tight_ms", "yield_ms", "steps", "check");
    const QRegularExpression firstClass(QStringLiteral("Class_\\d\\d_(20|60|100)_1\\.txt$"));
    std::map<QString, Totals> sets;
    Totals classes, all;
    for (const QString& path : files) {
        InstanceFile inst;
        QString error;
        if (!ReadInstanceFile(path, inst, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            // An unreadable file is reported and skipped, and it counts in no total.
            continue;
        }
        const PackingJob& job = inst.job;
        std::vector<double> tms, yms;
        int tightest = 0;
        YieldOutcome outcome;
        tPack run;
        QString packError;
        // Both methods run in each repeat; the run and outcome kept from the last repeat are the
        // ones checked and printed.
        for (int r = 0; r < repeats; ++r) {
            QElapsedTimer timer;
            timer.start();
            TrialOptions to;
            to.threads = threads;
            const auto results = RunTrials(job, StrategyTrials(Strategy::PackTightest, 0), to);
            tms.push_back(timer.nsecsElapsed() / 1e6);
            const int w = ChooseWinner(results);
            // The winner's last sheet index is zero-based, so +1 gives the sheet count; with no
            // winner the count is 0.
            tightest = w >= 0 ? results[static_cast<size_t>(w)].last.sheet + 1 : 0;
            timer.restart();
            YieldOptions yo;
            yo.effort = effort;
            yo.threads = threads;
            packError = RunBestYield(run, job, yo, &outcome);
            yms.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Only the last repeat's layout is checked, and a non-empty error from RunBestYield is
        // added as one more fault.
        std::vector<std::string> faults = CheckLayout(run, job);
        if (!packError.isEmpty()) faults.push_back(packError.toStdString());
        int pieces = 0;
        for (const PartRowInput& r : job.rows)
            pieces += r.quantity;
        const QString name = root.relativeFilePath(path);
        std::printf("%-40s %6d %6d %5d %9d %6d %9.1f %9.1f %7lld %6s\n", qPrintable(name), pieces,
                    outcome.lowerBound, inst.bestKnown, tightest, outcome.sheets, median(tms), median(yms),
                    static_cast<long long>(outcome.steps),
                    faults.empty() ? (outcome.sheets > tightest ? "WORSE" : "ok") : "FAIL");
        for (const std::string& f : faults)
            std::printf("    %s\n", f.c_str());
        const bool fail = !faults.empty();
        // The set is the first path component below the root, e.g. "A/x.txt" goes to "A"; a file
        // lying directly in the root forms a set named after the file.
        sets[name.section(QLatin1Char('/'), 0, 0)].add(outcome.lowerBound, tightest, outcome.sheets,
                                                       median(tms), median(yms), fail);
        all.add(outcome.lowerBound, tightest, outcome.sheets, median(tms), median(yms), fail);
        // The pattern matches names such as Class_07_60_1.txt, the first instance of each class at
        // 20, 60 and 100 pieces.
        if (firstClass.match(path).hasMatch())
            classes.add(outcome.lowerBound, tightest, outcome.sheets, median(tms), median(yms), fail);
    }
    std::printf("\n%-30s %4s %7s %9s %7s %7s %10s %10s %10s %6s\n", "set", "n", "bound", "tightest", "yield",
                "better", "tight_ms", "yield_ms", "yield_max", "faults");
    for (const auto& [name, t] : sets)
        t.print(qPrintable(name));
    if (classes.instances) classes.print("Class_xx_{20,60,100}_1");
    all.print("all");
    return all.checkFailures || all.worse ? 1 : 0;
}
