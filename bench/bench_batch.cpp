// Batch benchmark: a parts file imported into a fresh database, then every material optimized with "Pack
// Tightest" as the Batch command does, serial and on every core; prints the median of the batch times. Then
// the saw's cut sequences of every sheet of the result, and the median time to derive them all.
#include "bench_median.h"
#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/job_database.h"
#include "optimizer/cut_sequence.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_batch PARTS-FILE [REPEATS]\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    ScriptedPrompter prompter;
    JobDatabase database{DataFolder(dir.path())};
    if (!database.open(prompter)) {
        std::fprintf(stderr, "bench_batch: %s\n", qPrintable(database.errorString()));
        return 1;
    }
    DataModule data(database, prompter);
    data.settings().set<"AutoAddSheets">(true);
    Session session(data);
    if (!session.open()) return 1;
    const PartsImportResult imported = session.ImportPartsFile(file, QStringLiteral("Batch benchmark"));
    if (imported.status != PartsImportResult::Imported) {
        std::fprintf(stderr, "bench_batch: %s\n", qPrintable(imported.error));
        return 1;
    }

    OptimizeCommands commands(session);
    commands.loadDefaults();
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int pieces = 0, sheets = 0;
    for (int threads : {1, cores}) {
        commands.setThreads(threads);
        std::vector<double> times;
        for (int r = 0; r < repeats; ++r) {
            OptimizerControls controls = commands.controls();
            controls.strategy = Strategy::PackTightest;
            commands.setControls(controls);
            for (int i = 0; i < session.materialsList().count(); ++i)
                session.materialsList().at(i).strategy.reset(); // every line takes the controls' strategy
            QElapsedTimer timer;
            timer.start();
            // The command runs on the pool and reports its end to this thread's event loop.
            if (!commands.Batch() || !commands.waitForFinished()) return 1;
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        const ResultStatistics total = commands.batchStatistics();
        pieces = total.parts;
        sheets = total.sheets;
        std::printf(
            "batch Pack Tightest, %d material(s), %d pieces, %d sheets: median %.1f ms on %d thread(s)\n",
            session.materialsList().count(), pieces, sheets, median(times), threads);
    }

    std::vector<double> times;
    size_t cutSheets = 0, cuts = 0;
    for (int r = 0; r < repeats; ++r) {
        cutSheets = cuts = 0;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < session.materialsList().count(); ++i) {
            std::vector<SheetCuts> sheetCuts;
            QString error;
            if (!RunCutSequences(*session.materialsList().at(i).run, sheetCuts, &error)) {
                std::fprintf(stderr, "bench_batch: %s\n", qPrintable(error));
                return 1;
            }
            cutSheets += sheetCuts.size();
            for (const SheetCuts& s : sheetCuts)
                cuts += s.cuts.size();
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("cut sequences of %zu sheet(s), %zu cuts: median %.2f ms\n", cutSheets, cuts, median(times));
    return pieces > 0 ? 0 : 1;
}
