// Commands that only read never write: they work on a database nobody may write, while another program
// writes, and a database locked for longer than the wait gives one clear message.
#include "cli_process.h"

#include <QFileInfo>

#include <grp.h>
#include <unistd.h>

namespace {

const QString kExamples = QStringLiteral(VORANTA_EXAMPLES);

// The commands that only read, on a job with stored plans.
const QStringList kReadingCommands[] = {
    {"jobs"},
    {"jobs", "--sort", "parts", "--desc"},
    {"sheets", "list"},
    {"plans", "list", "--job", "Kitchen"},
    {"plans", "--job", "Kitchen"},
    {"stats", "--job", "Kitchen", "--json"},
    {"parts", "--job", "Kitchen"},
    {"parts", "--job", "Kitchen", "--plans", "--json"},
    {"rules", "list"},
    {"rules", "show", "default"},
    {"drawers", "list"},
    {"db", "info"},
};

// A data folder holding the kitchen example as job "Kitchen" with its plans stored, and another job current.
class ReadOnlyCliTest : public testing::Test {
protected:
    void SetUp() override {
        const CliRun imported =
            folder.run({"import", QDir(kExamples).filePath("kitchen_part_list_2.csv"), "--job", "Kitchen"});
        ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
        const CliRun optimized = folder.run({"optimize", "--job", "Kitchen", "--save", "--threads", "1"});
        ASSERT_EQ(optimized.code, 0) << optimized.err.toStdString();
        ASSERT_EQ(folder.run({"job", "add", "Other job"}).code, 0);
    }
    CliDataFolder folder;
};

// Makes the data folder and everything in it read-only for the program. Root may write anything, so a test
// run as root runs the program as the unprivileged "nobody".
CliOptions Unwritable(const CliDataFolder& folder) {
    for (const QFileInfo& info : QDir(folder.path()).entryInfoList(QDir::Files))
        QFile::setPermissions(info.filePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    CliOptions options = folder.options();
    if (geteuid() == 0)
        options.inChild = [] {
            const gid_t nobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(99);
        };
    return options;
}

void Writable(const CliDataFolder& folder) {
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QFileInfo& info : QDir(folder.path()).entryInfoList(QDir::Files))
        QFile::setPermissions(info.filePath(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(ReadOnlyCliTest, ReadingCommandsWorkOnADatabaseNobodyMayWrite) {
    const auto before = FolderState(folder.path());
    const CliOptions options = Unwritable(folder);
    for (const QStringList& args : kReadingCommands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = RunCli(args, options);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_FALSE(r.out.isEmpty());
    }
    // The job a reading command opened is not remembered: the job made last is still the current one.
    EXPECT_TRUE(RunCli({"jobs"}, options).out.contains("Current job: 3 Other job\n"));
    Writable(folder);
    EXPECT_EQ(FolderState(folder.path()), before);
}

TEST_F(ReadOnlyCliTest, ReadingCommandsWorkWhileAnotherProgramWrites) {
    SqlFile writer(folder.database());
    ASSERT_TRUE(writer.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(writer.exec("UPDATE [Project] SET [Note] = 'being written'"));
    for (const QStringList& args : kReadingCommands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = folder.run(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("locked")) << r.err.toStdString();
    }
    ASSERT_TRUE(writer.exec("ROLLBACK"));
}

TEST_F(ReadOnlyCliTest, ALockedDatabaseGivesOneClearMessageAfterTheWait) {
    SqlFile writer(folder.database());
    ASSERT_TRUE(writer.exec("BEGIN EXCLUSIVE"));
    const CliRun r = folder.run({"jobs"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("voranta-cli jobs: The database " + folder.database() +
                                 " is busy: another program is writing to it"))
        << r.err.toStdString();
    ASSERT_TRUE(writer.exec("ROLLBACK"));
    EXPECT_EQ(folder.run({"jobs"}).code, 0);
}

TEST(CliReadOnly, AReadingCommandRefusesADatabaseThatNeedsAnUpdate) {
    CliDataFolder folder;
    {
        SqlFile db(folder.database());
        ASSERT_TRUE(db.exec("UPDATE [Defaults] SET [Version] = '2.0.1.140'"));
    }
    const auto before = FolderState(folder.path());
    const CliRun r = folder.run({"jobs"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("is at version 2.0.1.140 and needs the update to 2.0.1.142"))
        << r.err.toStdString();
    EXPECT_EQ(FolderState(folder.path()), before);
}

} // namespace
