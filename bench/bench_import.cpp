// Importing a large parts file into a fresh database: reading, converting and storing 10,000 lines with
// their machining lists, as the session does it for the main window's Import; and the memory an import of
// a file of about 20 MB takes at its peak, against the size of the file.

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/job_database.h"
#include "session/session.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <memory>

namespace {

constexpr int kLines = 10000;
// About 20 MB.
constexpr int kLargeLines = 90000;

// Lines in the format of the fresh database's configuration, cycling through carcass parts, doors and
// drawer boxes of six materials.
QByteArray GeneratedPartsFile(int lines) {
    QByteArray text =
        "#,Cabinet,Item,Quantity,Width,Height,Thickness,Material,Edging,Part Type,Cab Type,Frame Type,"
        "Base,Rule,User Flag,Doors,Shelves,Drawers,Gaps,Note,Model,Job,Stretchers,Fixed,Pullouts,Legs,"
        "Hinges,More Edging\r\n";
    const char* materials[][2] = {{"White Melamine", "18"}, {"Grey Melamine", "16"}, {"Oak Veneer Ply", "18"},
                                  {"Painted MDF", "19"},    {"HDF Back", "6"},       {"Birch Ply", "15"}};
    for (int n = 0; n < lines; ++n) {
        const int cabinet = n / 8 + 1;
        const auto* material = materials[n % 6];
        const int width = 100 + (n * 37) % 900;
        const int height = 200 + (n * 53) % 2000;
        const int type = (n % 8 == 7) ? 20 : 6 + n % 3;
        text += QStringLiteral("%1,%2,Part %1,%3,%4,%5,%6,%7,W1-W1--,%8,1,0,y,default,default,"
                               "0=%5=1=500=DR%2,350=1|700=2,176|176|356,3|3|2|17,\"Note, %1\",M%2,Bench,"
                               "2|100|18|1,900=1,0=176=500=1=DR%2,100|100|50|50|150|4,100=600,\r\n")
                    .arg(n + 1)
                    .arg(cabinet)
                    .arg(1 + n % 3)
                    .arg(width)
                    .arg(height)
                    .arg(QLatin1String(material[1]), QLatin1String(material[0]))
                    .arg(type)
                    .toUtf8();
    }
    return text;
}

// Answers nothing and shows nothing: the messages about sheets added are not part of the measure.
class SilentPrompter final : public Prompter {
public:
    void inform(const QString&) override {}
    bool confirm(const QString&) override { return false; }
    std::optional<QString> askText(const QString&, const QString&) override { return std::nullopt; }
    int choose(const QString&, const QStringList&, int) override { return -1; }
};

// The process's resident memory ("VmRSS") or its peak ("VmHWM") in bytes; -1 when unknown.
qint64 MemoryFigure(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts the peak anew at the present size.
bool ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

struct ImportBench {
    QTemporaryDir temp;
    QString file;
    SilentPrompter prompter;
    std::unique_ptr<JobDatabase> database;
    std::unique_ptr<DataModule> data;
    std::unique_ptr<Session> session;

    // grid: the session's grids are read, as the window reads them; without, as the command line runs.
    bool start(benchmark::State& state, int lines, bool grid = true) {
        const QString dataDir = QDir(temp.path()).filePath("Tessaly32");
        qputenv("VORANTA_DATA_DIR", dataDir.toUtf8());
        file = QDir(temp.path()).filePath("bench_part_list_2.csv");
        {
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(GeneratedPartsFile(lines)) < 0) {
                state.SkipWithError("cannot write the parts file");
                return false;
            }
        }
        database = std::make_unique<JobDatabase>(DataFolder(dataDir));
        if (!database->open(prompter)) {
            state.SkipWithError(qPrintable(database->errorString()));
            return false;
        }
        data = std::make_unique<DataModule>(*database, prompter);
        session = std::make_unique<Session>(*data);
        if (grid) session->open();
        return true;
    }
    bool import(benchmark::State& state, int lines) {
        // Each round replaces the job of the round before, as importing the same file again does.
        const PartsImportResult result = session->ImportPartsFile(file, QStringLiteral("Bench"));
        if (result.status == PartsImportResult::Imported && result.rows == lines) return true;
        state.SkipWithError(qPrintable(result.error));
        return false;
    }
};

void importLargeFile(benchmark::State& state) {
    ImportBench bench;
    if (!bench.start(state, kLines)) return;
    for (auto _ : state)
        if (!bench.import(state, kLines)) break;
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The peak of the resident memory during an import, less what the process held before it, per byte of
// the file: what importing a file of that size needs at once. With the grid, the parts grid is read
// afterwards, as the window shows it; its rows cost what a grid of 49 columns costs.
void importMemory(benchmark::State& state, bool grid) {
    ImportBench bench;
    if (!bench.start(state, kLargeLines, grid)) return;
    const double fileBytes = double(QFileInfo(bench.file).size());
    for (auto _ : state) {
        // Memory freed before (the generated file, the rounds before) goes back to the system first, so
        // that the import cannot hide in it.
        malloc_trim(0);
        if (!ResetPeak()) {
            state.SkipWithError("the peak of the resident memory cannot be reset");
            break;
        }
        const qint64 before = MemoryFigure("VmRSS:");
        if (!bench.import(state, kLargeLines)) break;
        const qint64 peak = MemoryFigure("VmHWM:");
        state.counters["file_MB"] = fileBytes / 1e6;
        state.counters["peak_growth_per_file_byte"] = double(peak - before) / fileBytes;
    }
}

void importMemoryPerFileByte(benchmark::State& state) {
    importMemory(state, false);
}

void importMemoryPerFileByteWithPartsGrid(benchmark::State& state) {
    importMemory(state, true);
}

} // namespace

BENCHMARK(importLargeFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(importMemoryPerFileByte)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(importMemoryPerFileByteWithPartsGrid)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
