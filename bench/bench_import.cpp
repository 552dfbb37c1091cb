// Importing a large parts file into a fresh database: reading, converting and storing 10,000 lines with
// their machining lists, as the session does it for the main window's Import.

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/job_database.h"
#include "session/session.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kLines = 10000;

// Lines in the format of the fresh database's configuration, cycling through carcass parts, doors and
// drawer boxes of six materials.
QByteArray GeneratedPartsFile() {
    QByteArray text =
        "#,Cabinet,Item,Quantity,Width,Height,Thickness,Material,Edging,Part Type,Cab Type,Frame Type,"
        "Base,Rule,User Flag,Doors,Shelves,Drawers,Gaps,Note,Model,Job,Stretchers,Fixed,Pullouts,Legs,"
        "Hinges,More Edging\r\n";
    const char* materials[][2] = {{"White Melamine", "18"}, {"Grey Melamine", "16"}, {"Oak Veneer Ply", "18"},
                                  {"Painted MDF", "19"},    {"HDF Back", "6"},       {"Birch Ply", "15"}};
    for (int n = 0; n < kLines; ++n) {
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

void importLargeFile(benchmark::State& state) {
    QTemporaryDir temp;
    const QString dataDir = QDir(temp.path()).filePath("Tessaly32");
    qputenv("VORANTA_DATA_DIR", dataDir.toUtf8());
    const QString file = QDir(temp.path()).filePath("bench_part_list_2.csv");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(GeneratedPartsFile()) < 0) {
            state.SkipWithError("cannot write the parts file");
            return;
        }
    }
    SilentPrompter prompter;
    JobDatabase database{DataFolder(dataDir)};
    if (!database.open(prompter)) {
        state.SkipWithError(qPrintable(database.errorString()));
        return;
    }
    DataModule data(database, prompter);
    Session session(data);
    session.open();
    for (auto _ : state) {
        // Each round replaces the job of the round before, as importing the same file again does.
        const PartsImportResult result = session.ImportPartsFile(file, QStringLiteral("Bench"));
        if (result.status != PartsImportResult::Imported || result.rows != kLines) {
            state.SkipWithError(qPrintable(result.error));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

BENCHMARK(importLargeFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
