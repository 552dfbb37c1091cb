// voranta-cli import through the real binary: what it prints and its exit codes.
#include "test_cli_support.h"

#include "data_test_support.h"

namespace {

const QString kExamples = QStringLiteral(VORANTA_EXAMPLES);

class ImportCliTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        ASSERT_EQ(RunCli(folder(), {"db", "init"}).code, 0);
    }
    CliResult import(const QStringList& args) { return RunCli(folder(), QStringList{"import"} + args); }
};

TEST_F(ImportCliTest, TheExampleImportsIntoTheJobNamedAfterTheFile) {
    const CliResult result = import({QDir(kExamples).filePath("kitchen_part_list_2.csv")});
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("into job 2: kitchen_part_list_2 (configuration \"Tessaly Part List\")"))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("0 lines skipped")) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("materials: 18 - White Melamine; 6 - HDF Back"))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("cabinet lists: 7 cabinets")) << result.out.toStdString();

    // A second import into the same job asks first.
    const CliResult again = import({QDir(kExamples).filePath("kitchen_part_list_2.csv")});
    EXPECT_EQ(again.code, 2);
    EXPECT_TRUE(again.err.contains("already exists. Do you want to continue with the import?"));
    EXPECT_EQ(import({QDir(kExamples).filePath("kitchen_part_list_2.csv"), "--yes"}).code, 0);
}

TEST_F(ImportCliTest, BadInputAndUnknownConfigurationsExitWithTwo) {
    const QString bad = QDir(tempPath()).filePath("bad_part_list.csv");
    WriteFile(bad, "#,Cabinet,Item,Quantity,Width,Height\n1,1,Side,1,560,720\n2,1,Top,1,abc,564\n");
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{bad}, "voranta-cli import: bad_part_list.csv line 3: Width \"abc\" is not a length"},
        {{bad, "--config", "Nope"}, "voranta-cli import: There is no import configuration named \"Nope\""},
        {{bad, "--job"}, "voranta-cli import: expected"},
        {{}, "voranta-cli import: expected"},
    };
    for (const Case& c : cases) {
        const CliResult result = import(c.args);
        EXPECT_EQ(result.code, 2) << c.message;
        EXPECT_TRUE(result.err.startsWith(c.message)) << result.err.toStdString();
    }
    EXPECT_EQ(RunCli(folder(), {"jobs"}).out.count("bad_part_list"), 0);
}

TEST_F(ImportCliTest, AnImportThatWouldAskForItsConfigurationSaysSo) {
    QString error;
    {
        Connection connection;
        ASSERT_TRUE(connection.open(folder().filePath("voranta.db"), false, &error));
        Exec(connection.db(), "UPDATE [Defaults] SET [ShowImport] = 1");
    }
    const QString file = QDir(kExamples).filePath("kitchen_part_list_2.csv");
    const CliResult asked = import({file, "--job", "K"});
    EXPECT_EQ(asked.code, 2);
    EXPECT_TRUE(asked.err.contains("--config NAME names one")) << asked.err.toStdString();
    EXPECT_EQ(import({file, "--job", "K", "--config", "Tessaly Part List"}).code, 0);
}

} // namespace
