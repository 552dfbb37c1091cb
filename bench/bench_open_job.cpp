// Opening a large job: 100,000 parts of six materials read into the parts grid and tied to their sheets
// and materials-list lines, as switching to the job does (Session::RebuildMaterialsList). Once with the
// parts pointing at their sheets already (every later opening), once with every part to be pointed at
// its sheet again (a job whose sheets were stored anew).

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/job_database.h"
#include "data/job_store.h"
#include "session/session.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

// The parts of the generated job, one piece each; every benchmark checks the rebuilt grid against
// this count.
constexpr int kParts = 100000;

// Answers nothing and shows nothing.
class SilentPrompter final : public Prompter {
public:
    void inform(const QString&) override {}
    bool confirm(const QString&) override { return false; }
    std::optional<QString> askText(const QString&, const QString&) override { return std::nullopt; }
    int choose(const QString&, const QStringList&, int) override { return -1; }
};

// Runs the prepared query and prints the database's error to stderr when it fails.
bool Exec(QSqlQuery& query) {
    if (query.exec()) return true;
    std::fprintf(stderr, "bench_open_job: %s\n", qPrintable(query.lastError().text()));
    return false;
}

// A data folder with the job "Large" of kParts parts, one piece each, current.
struct LargeJob {
    QTemporaryDir temp;
    SilentPrompter prompter;
    std::unique_ptr<JobDatabase> database;
    std::unique_ptr<DataModule> data;
    std::unique_ptr<Session> session;

    // Builds the data folder, the job "Large", six materials and kParts parts, then the session.
    // Any failure returns false, and the half-built state is left in place.
    bool build() {
        const QString dataDir = QDir(temp.path()).filePath("Tessaly32");
        // Set before the database and session are made, pointing at a folder inside the temporary
        // directory.
        qputenv("VORANTA_DATA_DIR", dataDir.toUtf8());
        database = std::make_unique<JobDatabase>(DataFolder(dataDir));
        if (!database->open(prompter)) return false;
        data = std::make_unique<DataModule>(*database, prompter);
        JobStore jobs(*data);
        if (!jobs.addJob(QStringLiteral("Large")) || !jobs.selectJob(QStringLiteral("Large"))) return false;
        QSqlDatabase db = data->db();
        QSqlQuery sheet(db);
        // The size is stored both as text and as numbers; the three bound values are the material
        // name, its thickness as text and the same thickness as a number.
        sheet.prepare(
            QStringLiteral("INSERT INTO [Material] ([Material], [Width], [Length], [Thickness], [Kerf], "
                           "[WD], [HT], [TH], [KF], [Cost], [HasGrain], [Note]) "
                           "VALUES (?, '1220.0', '2440.0', ?, '3.2', 1220, 2440, ?, 3.2, 0, 0, '')"));
        const char* materials[][2] = {{"White Melamine", "18.0"}, {"Grey Melamine", "16.0"},
                                      {"Oak Veneer Ply", "18.0"}, {"Painted MDF", "19.0"},
                                      {"HDF Back", "6.0"},        {"Birch Ply", "15.0"}};
        for (const auto& m : materials) {
            sheet.addBindValue(QString::fromLatin1(m[0]));
            sheet.addBindValue(QString::fromLatin1(m[1]));
            sheet.addBindValue(QString::fromLatin1(m[1]).toDouble());
            if (!Exec(sheet)) return false;
        }
        QSqlQuery part(db);
        part.prepare(QStringLiteral(
            "INSERT INTO [Parts] ([ProjectID], [PartID], [Quantity], [Thickness], [Width], [Length], [TH], "
            "[WD], [HT], [MaterialID], [SavedMaterial], [Edging], [MoreEdging], [Rotate], [Cabinet], "
            "[CabNum], "
            "[CabType], [FrameType], [PartType], [Description], [Note], [Model], [Job], [ShortCode], [Door], "
            "[Pullout], [Batch], [Version], [Option], [Flag], [Base], [Rule], [UserFlag]) "
            "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 'W1-W1--', '', 0, ?, ?, 1, 0, 6, ?, '', 'Base', "
            "'Bench', 'LS', '', '', 0, 1, 0, 0, 1, 'default', 'default')"));
        // The 100,000 inserts run in one transaction; the commit's result is checked, the start's
        // is not.
        db.transaction();
        for (int n = 0; n < kParts; ++n) {
            const auto* material = materials[n % 6];
            // Sizes cycle: width runs 100 to 999 and length 200 to 2199. For example, n = 1 gives
            // width 137 and length 253.
            const int width = 100 + (n * 37) % 900, length = 200 + (n * 53) % 2000;
            part.addBindValue(data->currentJobId());
            part.addBindValue(QString::asprintf("%03d", n + 1));
            part.addBindValue(QString::fromLatin1(material[1]));
            part.addBindValue(QStringLiteral("%1.0").arg(width));
            part.addBindValue(QStringLiteral("%1.0").arg(length));
            part.addBindValue(QString::fromLatin1(material[1]).toDouble());
            part.addBindValue(width);
            part.addBindValue(length);
            // The position of the part's material in the list above, counted from 1 (n % 6 + 1),
            // matching materials[n % 6].
            part.addBindValue(n % 6 + 1);
            part.addBindValue(QString::fromLatin1(material[0]));
            // Eight parts per cabinet: n = 0 to 7 give "001" and 1, and n = 8 gives "002" and 2.
            part.addBindValue(QString::asprintf("%03d", n / 8 + 1));
            part.addBindValue(n / 8 + 1);
            part.addBindValue(QStringLiteral("Part %1").arg(n + 1));
            if (!Exec(part)) return false;
        }
        if (!db.commit()) return false;
        // The session is opened only after the commit, so it starts on the full job.
        session = std::make_unique<Session>(*data);
        return session->open();
    }
};

// Builds the job once, on the first call, and shares it between both benchmarks; it is never
// freed. A failed build caches nullptr, so later calls do not try again.
LargeJob* Job() {
    static LargeJob* job = [] {
        auto* built = new LargeJob;
        if (!built->build()) {
            delete built;
            return static_cast<LargeJob*>(nullptr);
        }
        return built;
    }();
    return job;
}

// With repoint, every part's MaterialID is set to 0 while the timer is paused, so the timed
// rebuild has to point every part at its sheet again. Without it, each rebuild finds the links the
// last one left.
void Open(benchmark::State& state, bool repoint) {
    LargeJob* job = Job();
    if (!job) {
        state.SkipWithError("cannot build the job");
        return;
    }
    for (auto _ : state) {
        if (repoint) {
            state.PauseTiming();
            QSqlQuery clear(job->data->db());
            if (!clear.exec(QStringLiteral("UPDATE [Parts] SET [MaterialID] = 0"))) {
                state.SkipWithError("cannot clear the materials");
                break;
            }
            state.ResumeTiming();
        }
        // The open counts only when the rebuild reports Done with exactly 6 materials and kParts
        // grid rows; anything else skips the benchmark.
        if (job->session->RebuildMaterialsList() != Session::PartsRead::Done ||
            job->session->materialsList().count() != 6 || job->session->parts().rowCount() != kParts) {
            state.SkipWithError("the job did not open");
            break;
        }
    }
    // Reports parts per second: kParts items for each iteration.
    state.SetItemsProcessed(state.iterations() * kParts);
}

void openLargeJob(benchmark::State& state) {
    Open(state, false);
}

void openLargeJobPointingEveryPartAtItsSheet(benchmark::State& state) {
    Open(state, true);
}

} // namespace

// One open per repetition; only the aggregates over the repetitions are reported.
BENCHMARK(openLargeJob)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(openLargeJobPointingEveryPartAtItsSheet)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
