// voranta-cli db init and db info on a data folder of their own.
#include "data_test_support.h"
#include "test_cli_support.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

class CliDbTest : public DataFolderTest {
protected:
    CliResult cli(const QStringList& args) { return RunCli(folder(), args); }
};

TEST_F(CliDbTest, InitCreatesAFreshDataFolderAndInfoDescribesIt) {
    // Before any init there is no database, so info exits with 2, points the user to db init, and
    // must not create the file on the way.
    const CliResult none = cli({"db", "info"});
    EXPECT_EQ(none.code, 2);
    EXPECT_TRUE(none.err.contains("db init")) << none.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("voranta.db")));

    const CliResult init = cli({"db", "init"});
    ASSERT_EQ(init.code, 0) << init.err.toStdString();
    // Init reports the schema version it wrote, the same one info reads back later.
    EXPECT_TRUE(init.out.contains("Schema version: 2.0.1.142")) << init.out.toStdString();
    EXPECT_TRUE(QFileInfo(path("voranta.db")).isFile());
    EXPECT_TRUE(QFileInfo(path("Jobs")).isDir());
    EXPECT_TRUE(ReadFile(folder().configPath()).contains("DatabaseName=voranta.db"));

    // The bytes are taken before info runs so that the comparison after it shows info opened the
    // database without writing to it.
    const QByteArray database = ReadFile(path("voranta.db"));
    const CliResult info = cli({"db", "info"});
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("Data folder:    " + folder().path())) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("Database:       " + path("voranta.db")));
    EXPECT_TRUE(info.out.contains("Schema version: 2.0.1.142"));
    // The newlines on both sides pin each count to its own line, so "Project 1" cannot match
    // "Project 10". A fresh database holds one project, one rule set and no parts.
    EXPECT_TRUE(info.out.contains(QRegularExpression("\n  Project +1\n")));
    EXPECT_TRUE(info.out.contains(QRegularExpression("\n  Parts +0\n")));
    EXPECT_TRUE(info.out.contains(QRegularExpression("\n  Rules +1\n")));
    // Looking changes nothing.
    EXPECT_EQ(ReadFile(path("voranta.db")), database);

    // A second init keeps what is there.
    WriteFile(folder().configPath(), ReadFile(folder().configPath()) + "; mine\n");
    // Init on a folder that already has a database still succeeds. The user's line appended to the
    // config survives, so the config is not rewritten.
    ASSERT_EQ(cli({"db", "init"}).code, 0);
    EXPECT_TRUE(ReadFile(folder().configPath()).endsWith("; mine\n"));
}

TEST_F(CliDbTest, BadUsageAndBadDatabasesExitWithTwo) {
    // A missing subcommand and an unknown one are usage errors, exit code 2.
    EXPECT_EQ(cli({"db"}).code, 2);
    EXPECT_EQ(cli({"db", "drop"}).code, 2);
    makeFolder();
    // A file that is not a database sits where the database goes. Info names the cause, and init
    // refuses instead of replacing it, leaving its bytes unchanged.
    WriteFile(path("voranta.db"), "not a database at all");
    const CliResult info = cli({"db", "info"});
    EXPECT_EQ(info.code, 2);
    EXPECT_TRUE(info.err.contains("not a database")) << info.err.toStdString();
    const CliResult init = cli({"db", "init"});
    EXPECT_EQ(init.code, 2);
    EXPECT_EQ(ReadFile(path("voranta.db")), "not a database at all");
}

} // namespace
