// Reports benchmark: a parts file imported into a fresh database and optimized as the Batch command does,
// then the cut plans of every material written as one PDF file (pictures, texts and the saw's cuts) and the
// part labels of every piece; prints the median times and the file sizes.
#include "bench_median.h"
#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/job_database.h"
#include "reports/labels.h"
#include "reports/report_context.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the benchmark run without a display, while a platform already
    // set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A missing parts file exits with 2, and every later failure exits with 1.
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_reports PARTS-FILE [REPEATS]\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    // atoi gives 0 for a count that is not a number, so max clamps it to at least one run: "0" or
    // "abc" gives 1, and with no count given there are 5 runs.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // The database and both PDF files live in this folder, which QTemporaryDir removes when main
    // returns.
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    ScriptedPrompter prompter;
    JobDatabase database{DataFolder(dir.path())};
    if (!database.open(prompter)) {
        std::fprintf(stderr, "bench_reports: %s\n", qPrintable(database.errorString()));
        return 1;
    }
    DataModule data(database, prompter);
    data.settings().set<"AutoAddSheets">(true);
    Session session(data);
    if (!session.open()) return 1;
    const PartsImportResult imported = session.ImportPartsFile(file, QStringLiteral("Reports benchmark"));
    if (imported.status != PartsImportResult::Imported) {
        std::fprintf(stderr, "bench_reports: %s\n", qPrintable(imported.error));
        return 1;
    }
    OptimizeCommands commands(session);
    commands.loadDefaults();
    // Batch only starts the optimization, so waitForFinished must succeed before the materials
    // hold their sheets; if Batch fails, nothing is waited for.
    if (!commands.Batch() || !commands.waitForFinished()) return 1;

    InstallReportFontStandIns();
    // These pointers point into the session's materials list, so the list must stay unchanged
    // while the reports read them.
    std::vector<const TMaterial*> materials;
    for (int i = 0; i < session.materialsList().count(); ++i)
        materials.push_back(&session.materialsList().at(i));
    const ReportContext context = ReportContextOf(data, {});
    const PrintTableOptions options = PrintTableOptionsOf(data, {});
    // There are two passes, first the plain plans and then the plans with the saw's cuts; the flag
    // passed to CutPlanOptionsOf is the only difference between them.
    for (const bool cuts : {false, true}) {
        std::vector<double> times;
        // Each repeat overwrites the same file, so the printed size is that of the last write.
        const QString pdf = dir.filePath(QStringLiteral("plans.pdf"));
        int pages = 0;
        for (int r = 0; r < repeats; ++r) {
            QElapsedTimer timer;
            timer.start();
            // The timed span covers filling the tables, laying out the report and writing the PDF.
            const PrintTables tables = FillPrintTables(materials, options);
            QString error;
            const std::optional<ReportLayout> layout =
                CutPlanReport(context, tables, CutPlanOptionsOf(data, cuts), &error);
            if (!layout || !layout->writePdf(pdf, &error)) {
                std::fprintf(stderr, "bench_reports: %s\n", qPrintable(error));
                return 1;
            }
            // nsecsElapsed divided by 1e6 gives milliseconds: 12,500,000 ns becomes 12.5 ms.
            times.push_back(timer.nsecsElapsed() / 1e6);
            pages = layout->pageCount();
        }
        // The sheet count comes from one more FillPrintTables call outside the timed loop, so it
        // does not add to the measured time.
        std::printf("cut plans%s: %d sheets, %d pages, %.1f KiB: median %.1f ms\n", cuts ? " with cuts" : "",
                    int(FillPrintTables(materials, options).sheets.size()), pages,
                    QFileInfo(pdf).size() / 1024.0, median(times));
    }
    std::vector<double> times;
    const QString labelsPdf = dir.filePath(QStringLiteral("labels.pdf"));
    int labels = 0;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer timer;
        timer.start();
        // The tables are not const because their pieces are moved into the label document.
        PrintTables tables = FillPrintTables(materials, options);
        // The piece count is taken here, before the move empties tables.pieces.
        labels = int(tables.pieces.size());
        const PartLabels document(LabelTemplateOf(LabelTemplateId::Letter30), std::move(tables.pieces),
                                  context.fontFamily);
        if (!document.writePdf(labelsPdf)) return 1;
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("labels: %d labels, %.1f KiB: median %.1f ms\n", labels, QFileInfo(labelsPdf).size() / 1024.0,
                median(times));
    return 0;
}
