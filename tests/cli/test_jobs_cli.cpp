// voranta-cli jobs and job on a data folder of their own.
#include "data_test_support.h"
#include "test_cli_support.h"

#include "data/connection.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

class JobsCliTest : public DataFolderTest {
protected:
    // Runs the tool on this test's own data folder and returns its exit code, standard output and
    // standard error without checking any of them.
    CliResult cli(const QStringList& args) { return RunCli(folder(), args); }
    // A fatal assertion here ends only this helper, not the calling test. The calling test goes on
    // even if `db init` failed.
    void init() { ASSERT_EQ(cli({"db", "init"}).code, 0); }
    // Writes straight to the database behind the tool's back. This is how tests add part rows that
    // no job command creates.
    void exec(const QString& sql) {
        Connection c;
        QString error;
        ASSERT_TRUE(c.open(path("voranta.db"), false, &error)) << error.toStdString();
        Exec(c.db(), sql);
    }
    // Reads back the stored job names to show which jobs the commands really kept.
    QStringList names() {
        Connection c;
        QString error;
        EXPECT_TRUE(c.open(path("voranta.db"), true, &error)) << error.toStdString();
        // Ordered by ProjectID so the list follows creation order: Default (1) first, then later
        // jobs.
        return QueryColumn(c.db(), "SELECT [Name] FROM [Project] ORDER BY [ProjectID]");
    }
    // The name column of the listing, in its order.
    static QStringList listed(const QString& out) {
        // A table line starts with right-aligned ID, Parts and Filtered numbers. Then come two
        // spaces, the 16-character Modified cell and two more spaces, and the rest of the line is
        // captured as the name. The header and the "Current job" and "Default job" footer lines
        // don't match, because they don't start with spaces and digits.
        QStringList found;
        static const QRegularExpression line(R"(^ +\d+ +\d+ +\d+  .{16}  (.*)$)",
                                             QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(out); it.hasNext();)
            found << it.next().captured(1);
        return found;
    }
};

// Before `db init`, `jobs` exits with 2, points to `db init` and doesn't create voranta.db. After
// init it lists each job with its part and filtered counts.
TEST_F(JobsCliTest, JobsListsEveryJobWithItsPartAndFilteredCounts) {
    const CliResult none = cli({"jobs"});
    EXPECT_EQ(none.code, 2);
    EXPECT_TRUE(none.err.contains("db init")) << none.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("voranta.db")));

    init();
    // `db init` makes the Default job with ID 1, so the first added job gets ID 2.
    const CliResult added = cli({"job", "add", "Kitchen"});
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    EXPECT_EQ(added.out, "Added job 2: Kitchen\n");
    // Three parts for job 2, one flagged. That gives the row "2  3  1" checked below: 3 parts, 1
    // filtered.
    for (int flag : {1, 0, 0})
        exec(QStringLiteral("INSERT INTO [Parts] ([ProjectID], [Flag]) VALUES (2, %1)").arg(flag));

    const CliResult list = cli({"jobs"});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.startsWith("    ID   Parts  Filtered  Modified          Name\n"))
        << list.out.toStdString();
    EXPECT_TRUE(list.out.contains(QRegularExpression(R"(\n +2 +3 +1  \d{4}-\d\d-\d\d \d\d:\d\d  Kitchen\n)")))
        << list.out.toStdString();
    EXPECT_TRUE(list.out.contains(QRegularExpression(R"(\n +1 +0 +0  .{16}  Default\n)")))
        << list.out.toStdString();
    EXPECT_TRUE(list.out.endsWith("Current job: 2 Kitchen\nDefault job: 1 Default\n"))
        << list.out.toStdString();
    // Without `--sort` the rows come in ID order.
    EXPECT_EQ(listed(list.out), QStringList({"Default", "Kitchen"}));

    EXPECT_EQ(listed(cli({"jobs", "--sort", "parts", "--desc"}).out), QStringList({"Kitchen", "Default"}));
    EXPECT_EQ(listed(cli({"jobs", "--sort", "ID"}).out), QStringList({"Default", "Kitchen"}));
    // An unknown sort key and an extra positional argument both end with exit code 2.
    EXPECT_EQ(cli({"jobs", "--sort", "colour"}).code, 2);
    EXPECT_EQ(cli({"jobs", "extra"}).code, 2);
}

TEST_F(JobsCliTest, JobCommandsDoWhatTheJobsWindowDoes) {
    init();
    struct Step {
        QStringList args;
        int code;
        const char* err; // the whole of standard error, or a part of it
    };
    // Names under 4 characters are refused. The spaces around the added name are dropped, since
    // the rename finds it without them. The duplicate check ignores case. Merging a job into
    // itself is refused, and deleting without `--yes` only asks the question.
    const Step steps[] = {
        {{"job", "add", "Kit"}, 2, "A Job name must be at least 4 characters long.\n"},
        {{"job", "add", " O'Brien's \"Big\" Job "}, 0, ""},
        {{"job", "add", "o'brien's \"BIG\" job"}, 2, "The job already exists. Job names must be unique.\n"},
        {{"job", "rename", "O'Brien's \"Big\" Job", "Smith 1/2 Bath"}, 0, ""},
        {{"job", "rename", "2", "Default"},
         2,
         "Project Name already exists. Please choose a different Name.\n"},
        {{"job", "merge", "Smith 1/2 Bath", "abc"}, 2, "Please enter a valid integer value.\n"},
        {{"job", "merge", "2", "2"},
         2,
         "The ID you entered is the Current Project.\nPlease choose a different Project.\n"},
        {{"job", "delete", "Nope", "--yes"}, 2, "there is no job named or numbered \"Nope\""},
        {{"job", "delete", "Default"}, 2, "Do you wish to delete the selected Job?"},
        {{"job"}, 2, "expected"},
        {{"job", "add"}, 2, "expected"},
        {{"job", "rename", "Default"}, 2, "expected"},
        {{"job", "drop", "Default"}, 2, "expected"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.args.join(' ').toStdString());
        const CliResult r = cli(s.args);
        EXPECT_EQ(r.code, s.code);
        // Successful steps must leave standard error empty. A message ending in a newline must
        // match standard error exactly. Any other message only has to appear in it: "expected"
        // matches each usage error.
        if (s.code == 0 || QString(s.err).endsWith('\n'))
            EXPECT_EQ(r.err, s.err);
        else
            EXPECT_TRUE(r.err.contains(s.err)) << r.err.toStdString();
    }
    // Only the add and the rename that succeeded left a trace. Each refused step stored nothing.
    EXPECT_EQ(names(), QStringList({"Default", "Smith 1/2 Bath"}));

    exec("INSERT INTO [Parts] ([ProjectID], [Flag]) VALUES (2, 0)");
    // The source ID " 2 " is accepted with its spaces. Job 2's one part moves to Default, which
    // then lists 1 part and 0 filtered.
    const CliResult merged = cli({"job", "merge", "Default", " 2 "});
    ASSERT_EQ(merged.code, 0) << merged.err.toStdString();
    EXPECT_EQ(merged.out, "Merged job 2 into job 1: Default\n");
    EXPECT_EQ(names(), QStringList{"Default"});
    EXPECT_TRUE(cli({"jobs"}).out.contains(QRegularExpression(R"(\n +1 +1 +0  .{16}  Default\n)")));

    // The default job is protected while the second group of bits is in use.
    WriteFile(folder().configPath(), ReadFile(folder().configPath()).replace("DxfTwice=0", "DxfTwice=1"));
    const CliResult protectedJob = cli({"job", "delete", "1", "--yes"});
    EXPECT_EQ(protectedJob.code, 2);
    EXPECT_EQ(protectedJob.err, "You can not delete the default Job.\n");
    // Puts the setting back so the same delete now succeeds.
    WriteFile(folder().configPath(), ReadFile(folder().configPath()).replace("DxfTwice=1", "DxfTwice=0"));
    const CliResult deleted = cli({"job", "delete", "1", "--yes"});
    ASSERT_EQ(deleted.code, 0) << deleted.err.toStdString();
    EXPECT_EQ(deleted.out, "Deleted job 1: Default\n");
    // No job is left: job 2 went in the merge and job 1 is deleted here.
    EXPECT_EQ(names(), QStringList{});
}

} // namespace
