// Ctrl+C (SIGINT) sent to a running voranta-cli: whatever the command is doing, it ends with exit code 130
// and the data folder is as it was.
#include "cli_process.h"

#include <QTextStream>

#include <csignal>

namespace {

const QString kExamples = QStringLiteral(VORANTA_EXAMPLES);

// A parts file of the example's columns with as many lines as asked, in three materials.
QString WritePartsFile(const QTemporaryDir& dir, const QString& name, int lines) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QTextStream out(&file);
    out << "#,Cabinet,Item,Quantity,Width,Height,Thickness,Material,Edging,Part Type,Cab Type,Frame "
           "Type,Base,"
           "Rule,User Flag,Doors,Shelves,Drawers,Gaps,Note,Model,Job,Stretchers,Fixed,Pullouts,Legs,Hinges,"
           "More Edging\n";
    const char* const materials[] = {"White Melamine", "Oak Veneer", "Grey Melamine"};
    for (int n = 1; n <= lines; ++n)
        out << n << ',' << n / 10 + 1 << ",Side," << 1 + n % 2 << ',' << 150 + n % 400 << ',' << 200 + n % 700
            << ",18," << materials[n % 3] << ",W1---,6,1,0,y,default,default,,,,,,M,Job,,,,,,\n";
    return path;
}

struct Phase {
    const char* what;
    QStringList args;
    // What the test holds while the command runs, until the signal was sent: EXCLUSIVE keeps the command
    // from reading at all (it waits while loading), IMMEDIATE keeps it from storing (it waits to write).
    const char* lock;
    int delayMs; // from the start to the signal
};

class InterruptCliTest : public testing::Test {
protected:
    void SetUp() override {
        // A job large enough that optimizing it takes a while, and a file large enough that importing it
        // does.
        bigJob = WritePartsFile(dir, "big_job.csv", 1500);
        const CliRun imported = folder.run({"import", bigJob, "--job", "Big"});
        ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
        bigFile = WritePartsFile(dir, "big_file.csv", 60000);
    }

    void expectCancelled(const Phase& phase) {
        SCOPED_TRACE(phase.what);
        const auto before = FolderState(folder.path());
        SqlFile other(folder.database());
        const QString lock = QString::fromLatin1(phase.lock);
        if (!lock.isEmpty()) ASSERT_TRUE(other.exec("BEGIN " + lock));
        QProcess process;
        StartCli(process, phase.args, folder.options());
        ASSERT_TRUE(process.waitForStarted());
        // Returns early only when the program ended, which the test then reports.
        EXPECT_FALSE(process.waitForFinished(phase.delayMs)) << "ended before the signal";
        // A process that already ended has no id; kill(0) would signal the test's own process group.
        const qint64 pid = process.processId();
        ASSERT_GT(pid, 0) << "ended before the signal";
        ::kill(pid_t(pid), SIGINT);
        if (!lock.isEmpty()) ASSERT_TRUE(other.exec("ROLLBACK"));
        const CliRun r = FinishCli(process);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.code, 130) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("cancelled; nothing was stored")) << r.err.toStdString();
        EXPECT_EQ(FolderState(folder.path()), before);
        EXPECT_EQ(folder.run({"jobs"}).code, 0);
    }

    QTemporaryDir dir;
    CliDataFolder folder;
    QString bigJob, bigFile;
};

TEST_F(InterruptCliTest, CtrlCCancelsEveryPhaseAndStoresNothing) {
    // The phase named is where the signal lands on a machine of ordinary speed; wherever it lands, the
    // lock keeps the command from storing before it.
    const Phase phases[] = {
        {"loading the job to optimize", {"optimize", "--job", "Big", "--save"}, "EXCLUSIVE", 1000},
        {"loading before a single write", {"job", "add", "Never stored"}, "EXCLUSIVE", 1000},
        {"packing", {"optimize", "--job", "Big", "--save", "--threads", "1"}, "IMMEDIATE", 3000},
        {"waiting to save the plans",
         {"optimize", "--job", "Big", "--save", "--strategy", "manual"},
         "IMMEDIATE",
         3000},
        {"reading the file to import", {"import", bigFile, "--job", "New"}, "", 500},
        {"writing the imported rows", {"import", bigJob, "--job", "Big", "--yes"}, "IMMEDIATE", 1500},
    };
    for (const Phase& phase : phases)
        expectCancelled(phase);
}

} // namespace
