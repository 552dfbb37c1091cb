// Part-file DXF benchmark: a parts file imported into a fresh database and optimized as the Batch command
// does, the example shop drawer system imported, then the DXF export with one file per part row and every
// machining switch on (horizontal drilling, arcs, blocks, labels, the pull-out system holes) and a rule set
// that drills every kind it can; prints the median time, the file count and the total and largest file
// sizes.
#include "bench_median.h"
#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/job_database.h"
#include "rules/dxf_data.h"
#include "rules/rules_import_export.h"
#include "session/dxf_export.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Copies only the files directly in the folder, not its subfolders. It stops at the first copy
// that fails, which includes a target that already exists.
bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files))
        if (!QFile::copy(f.absoluteFilePath(), QDir(to).filePath(f.fileName()))) return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Unless the caller chose a platform, the application runs offscreen and needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_dxf_parts PARTS-FILE DRAWER-SYSTEM-FOLDER [REPEATS]\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString drawerFolder = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    // A non-numeric or smaller argument gives at least one run; with none given there are 5.
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    ScriptedPrompter prompter;
    const DataFolder folder(dir.path());
    JobDatabase database{folder};
    if (!database.open(prompter)) {
        std::fprintf(stderr, "bench_dxf_parts: %s\n", qPrintable(database.errorString()));
        return 1;
    }
    DataModule data(database, prompter);
    // Set before the session opens and before the Batch command optimizes.
    data.settings().set<"AutoAddSheets">(true);
    Session session(data);
    if (!session.open()) return 1;
    const PartsImportResult imported = session.ImportPartsFile(file, QStringLiteral("DXF benchmark"));
    if (imported.status != PartsImportResult::Imported) {
        std::fprintf(stderr, "bench_dxf_parts: %s\n", qPrintable(imported.error));
        return 1;
    }
    OptimizeCommands commands(session);
    commands.loadDefaults();
    // Batch starts the optimization and waitForFinished waits for it; a failure in either ends the
    // run with 1 and no message.
    if (!commands.Batch() || !commands.waitForFinished()) return 1;

    // The shop's drawer system, as a data folder gets it from an "Import" folder.
    TDxfData machining(database.db(), prompter);
    const QString name = QFileInfo(drawerFolder).fileName();
    // The copy runs only once start succeeds; either failure reports machining's error string.
    if (!machining.start() ||
        !copyFolder(drawerFolder, QDir(folder.path()).filePath(QStringLiteral("Import/") + name))) {
        std::fprintf(stderr, "bench_dxf_parts: %s\n", qPrintable(machining.errorString()));
        return 1;
    }
    // Both the import and the reload of every drawer system must succeed before the export can use
    // them.
    const ImportResult drawers = importDrawerSystem(machining, folder.path(), name, prompter);
    if (drawers.outcome != ImportResult::Imported || !machining.loadAllDrawerSystems()) {
        std::fprintf(stderr, "bench_dxf_parts: the drawer system was not imported: %s\n",
                     qPrintable(drawers.error));
        return 1;
    }

    // Pointers into the session's materials list, taken after the Batch run; the list must not
    // change while the export uses them.
    std::vector<const TMaterial*> materials;
    for (int i = 0; i < session.materialsList().count(); ++i)
        materials.push_back(&session.materialsList().at(i));
    DxfExportSettings s;
    s.jobsFolder = folder.jobsPath();
    s.jobName = QStringLiteral("DXF benchmark");
    s.switches = machining.switches();
    s.layers = machining.layerNames();
    s.labelChoices = machining.labelChoices();
    // Every label choice is put at position 7.
    for (LabelChoice& c : s.labelChoices)
        c.position = 7;
    s.switches.setFlag("cbOnePartPer", true);
    s.switches.setFlag("cbDxfHorizontal", true);
    s.switches.setFlag("cbDxfWantArcs", true);
    s.switches.setFlag("cbDxfBlocks", true);
    s.switches.setFlag("cbDxfCabNumber", true);
    s.switches.setFlag("cbPulloutsUseSlides", true);
    QString error;
    // The rule sets for these materials and the drawer data are loaded into the settings, and both
    // calls report into the one error string.
    if (!LoadExportRuleSets(database.db(), materials, s.ruleSets, &error) ||
        !s.drawers.load(machining, &error)) {
        std::fprintf(stderr, "bench_dxf_parts: %s\n", qPrintable(error));
        return 1;
    }
    // The default set with every kind of hole this machining drills turned on.
    RuleSet rules = s.ruleSets.empty() ? RuleSet() : s.ruleSets.sets().front().values;
    rules.setNumber("EditConstructDepth", 12);
    rules.setNumber("EditConstructLength", 30);
    rules.setNumber("EditConstructDepth_2", 12);
    rules.setNumber("EditHingeDepth", 12);
    rules.setNumber("EditHingeDiameter", 5);
    rules.setNumber("EditThirdDepth", 10);
    rules.setNumber("EditHingeCupDepth", 13);
    // The loaded catalog is replaced by this single set named "default", so every part uses these
    // values.
    s.ruleSets = RuleSetCatalog();
    s.ruleSets.add({QStringLiteral("default"), rules});

    std::vector<double> times;
    DxfExportResult last;
    // Each run exports all the plans again; only the last result is kept for the file figures.
    for (int r = 0; r < repeats; ++r) {
        last = ExportPlans(materials, s);
        if (!last.ok) {
            std::fprintf(stderr, "bench_dxf_parts: %s\n", qPrintable(last.error));
            return 1;
        }
        // The time is the export's own measure in seconds, turned into milliseconds, not a clock
        // read here.
        times.push_back(last.seconds * 1000);
    }
    qint64 total = 0, largest = 0;
    QString largestName;
    // The files of the last run are measured. A strict > keeps the first of equally large files,
    // and with no files the totals stay 0 and the name empty.
    for (const QString& f : last.files) {
        const qint64 size = QFileInfo(f).size();
        total += size;
        if (size > largest) {
            largest = size;
            largestName = QFileInfo(f).fileName();
        }
    }
    std::printf(
        "part files with machining: %d files, total %.1f KiB, largest %.1f KiB (%s): median %.1f ms\n",
        last.fileCount, total / 1024.0, largest / 1024.0, qPrintable(largestName), median(times));
    return 0;
}
