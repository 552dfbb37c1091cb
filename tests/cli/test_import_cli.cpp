// voranta-cli import through the real binary: what it prints and its exit codes.
#include "test_cli_support.h"

#include "data_test_support.h"

namespace {

// The examples folder comes from the VORANTA_EXAMPLES build definition.
const QString kExamples = QStringLiteral(VORANTA_EXAMPLES);

class ImportCliTest : public DataFolderTest {
protected:
    // The base SetUp runs first so the data folder exists before db init creates the database in
    // it.
    void SetUp() override {
        DataFolderTest::SetUp();
        ASSERT_EQ(RunCli(folder(), {"db", "init"}).code, 0);
    }
    // Prepends "import" to the arguments, so each case lists only the file and options.
    CliResult import(const QStringList& args) { return RunCli(folder(), QStringList{"import"} + args); }
};

TEST_F(ImportCliTest, TheExampleImportsIntoTheJobNamedAfterTheFile) {
    const CliResult result = import({QDir(kExamples).filePath("kitchen_part_list_2.csv")});
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    // With no --job, the job takes the file name without its .csv suffix.
    EXPECT_TRUE(result.out.contains("into job 2: kitchen_part_list_2 (configuration \"Tessaly Part List\")"))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("0 lines skipped")) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("materials: 18 - White Melamine; 6 - HDF Back"))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("cabinet lists: 7 cabinets")) << result.out.toStdString();

    // A second import into the same job asks first.
    const CliResult again = import({QDir(kExamples).filePath("kitchen_part_list_2.csv")});
    // An import into a job that already exists exits with 2 and prints the question instead of
    // waiting for an answer; --yes lets it go ahead.
    EXPECT_EQ(again.code, 2);
    EXPECT_TRUE(again.err.contains("already exists. Do you want to continue with the import?"));
    EXPECT_EQ(import({QDir(kExamples).filePath("kitchen_part_list_2.csv"), "--yes"}).code, 0);
}

TEST_F(ImportCliTest, BadInputAndUnknownConfigurationsExitWithTwo) {
    const QString bad = QDir(tempPath()).filePath("bad_part_list.csv");
    WriteFile(bad, "#,Cabinet,Item,Quantity,Width,Height\n1,1,Side,1,560,720\n2,1,Top,1000000000,560,564\n");
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{bad},
         "voranta-cli import: bad_part_list.csv line 3: Quantity \"1000000000\" is more than the 10000 "
         "pieces a "
         "line may ask for"},
        {{bad, "--config", "Nope"}, "voranta-cli import: There is no import configuration named \"Nope\""},
        {{bad, "--job"}, "voranta-cli import: --job expects NAME"},
        {{}, "voranta-cli import: expected"},
    };
    // Every case must exit with 2, and stderr must begin with the expected text, not just contain
    // it.
    for (const Case& c : cases) {
        const CliResult result = import(c.args);
        EXPECT_EQ(result.code, 2) << c.message;
        EXPECT_TRUE(result.err.startsWith(c.message)) << result.err.toStdString();
    }
    // No failed case may leave a job named after the file.
    EXPECT_EQ(RunCli(folder(), {"jobs"}).out.count("bad_part_list"), 0);
}

TEST_F(ImportCliTest, SizesThatDoNotEvaluateArePrintedAsWarningsAndTheImportSucceeds) {
    const QString file = QDir(tempPath()).filePath("odd_part_list.csv");
    // "abc" and "7OO" (with letters O) are not lengths; each is stored as 0 and only warned about
    // on stdout, so the import still exits with 0. The Height column is reported as Length.
    WriteFile(file, "#,Cabinet,Item,Quantity,Width,Height\n1,1,Side,1,560,720\n2,1,Top,1,abc,564\n"
                    "3,1,Back,1,560,7OO\n");
    const CliResult result = import({file});
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("parts: 3 rows")) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(
        "  warning: odd_part_list.csv line 3: Width \"abc\" is not a length; stored as 0\n"))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(
        "  warning: odd_part_list.csv line 4: Length \"7OO\" is not a length; stored as 0\n"))
        << result.out.toStdString();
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

TEST_F(ImportCliTest, TwoImportsAtOnceAddEachMaterialOnce) {
    // Two programs import files of the same new materials at the same time, three times over with new
    // materials each time; each material must become one sheet.
    for (int round = 0; round < 3; ++round) {
        QString files[2];
        for (int which = 0; which < 2; ++which) {
            QByteArray text = "#,Cabinet,Item,Quantity,Width,Height,Thickness,Material\n";
            // The material is "Board round-k" with k = (n + which * 3) % 6, so each file uses all
            // six names of its round, shifted by 3 between the two files. Over 3 rounds that makes
            // 18 materials.
            for (int n = 0; n < 1500; ++n)
                text += QStringLiteral("%1,1,Part,1,%2,600,18,Board %3-%4\n")
                            .arg(n + 1)
                            .arg(100 + n % 500)
                            .arg(round)
                            .arg((n + which * 3) % 6)
                            .toUtf8();
            files[which] =
                QDir(tempPath()).filePath(QStringLiteral("part_list_%1_%2.csv").arg(round).arg(which));
            WriteFile(files[which], text);
        }
        // Both programs are started before either is waited on, so their imports overlap.
        QProcess programs[2];
        for (int which = 0; which < 2; ++which) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("VORANTA_DATA_DIR", folder().path());
            programs[which].setProcessEnvironment(env);
            programs[which].start(VORANTA_CLI, {"import", files[which], "--yes"});
        }
        for (QProcess& program : programs) {
            ASSERT_TRUE(program.waitForFinished(120000));
            EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        }
    }
    Connection connection;
    QString error;
    ASSERT_TRUE(connection.open(folder().filePath("voranta.db"), false, &error)) << error.toStdString();
    EXPECT_EQ(QueryValue(connection.db(), "SELECT COUNT(*) FROM [Material]").toInt(), 18);
    // Groups by name and TH: any group with more than one row would be a material added twice.
    EXPECT_EQ(QueryColumn(connection.db(), "SELECT [Material] || ' ' || [Thickness] FROM [Material] GROUP BY "
                                           "[Material], [TH] HAVING COUNT(*) > 1"),
              QStringList());
    // Every part points at the one sheet of its material.
    EXPECT_EQ(QueryValue(connection.db(), "SELECT COUNT(*) FROM [Parts] JOIN [Material] USING ([MaterialID]) "
                                          "WHERE [Parts].[SavedMaterial] = [Material].[Material]")
                  .toInt(),
              6 * 1500);
}

} // namespace
