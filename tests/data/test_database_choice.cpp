// Start-up's choice of the database file among those of the data folder.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/database_choice.h"
#include "data/setup_config.h"

#include <QFileInfo>

namespace {

// Each test gets an existing, empty data folder from SetUp, and touch() fills it with one-byte
// files, since only the file names matter to the listing and the choice.
class DatabaseChoiceTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        makeFolder();
    }
    void touch(const QStringList& names) {
        for (const QString& name : names)
            WriteFile(path(name), "x");
    }
};

// Of these seven files and one folder only three names are listed. Each is lowered and loses
// ".db", and the list is sorted. The "_bak" backups in either case, "other.db", the ".txt" file
// and the folder named like a database are all left out.
TEST_F(DatabaseChoiceTest, ListsDatabasesWithoutBackupsOtherFilesOrFolders) {
    touch({"voranta.db", "voranta_shop.db", "voranta_bak.db", "voranta_shop_BAK.db", "Voranta_Big.DB",
           "other.db", "voranta.txt"});
    ASSERT_TRUE(QDir().mkpath(path("voranta_folder.db")));
    EXPECT_EQ(ListDatabases(folder().path()), QStringList({"voranta", "voranta_big", "voranta_shop"}));
}

TEST_F(DatabaseChoiceTest, ChoosesAsStartUpDoes) {
    // listDbNames turns the chooser on. answers are the scripted picks (an index into the
    // candidates, -1 cancelling). expectedChosen is the name start-up should remember, empty for
    // none. expectedQuestions counts the prompts.
    struct Case {
        const char* what;
        QStringList files;
        bool listDbNames;
        QString configured;
        std::deque<int> answers;
        QString expectedFile;
        QString expectedChosen;
        int expectedQuestions;
    };
    // Trace of the fifth case: voranta.db, voranta_shop.db and voranta_bak.db give the candidates
    // voranta and voranta_shop, the backup dropped. Answer 1 picks voranta_shop, which is both
    // opened and remembered. With at most one database found, voranta.db is opened whatever the
    // configuration names.
    const Case cases[] = {
        {"one database found opens voranta.db, not the one found",
         {"voranta_shop.db"},
         false,
         "voranta_shop.db",
         {},
         "voranta.db",
         "",
         0},
        {"several found open the configured one",
         {"voranta.db", "voranta_shop.db"},
         false,
         "voranta_shop.db",
         {},
         "voranta_shop.db",
         "",
         0},
        {"no configured name falls back to voranta.db",
         {"voranta_a.db", "voranta_b.db"},
         false,
         "",
         {},
         "voranta.db",
         "",
         0},
        {"an empty folder without config opens voranta.db", {}, false, "", {}, "voranta.db", "", 0},
        {"the chooser's pick is opened and remembered",
         {"voranta.db", "voranta_shop.db", "voranta_bak.db"},
         true,
         "voranta.db",
         {1},
         "voranta_shop.db",
         "voranta_shop.db",
         1},
        {"choosing voranta keeps the default path",
         {"voranta.db", "voranta_shop.db"},
         true,
         "voranta_shop.db",
         {0},
         "voranta.db",
         "voranta.db",
         1},
        {"cancel opens the configured one",
         {"voranta.db", "voranta_shop.db"},
         true,
         "voranta_shop.db",
         {-1},
         "voranta_shop.db",
         "",
         1},
        {"at most one database asks nothing",
         {"voranta_shop.db"},
         true,
         "voranta_shop.db",
         {},
         "voranta.db",
         "",
         0},
        {"a configured path is refused",
         {"voranta_a.db", "voranta_b.db"},
         false,
         "../../outside.db",
         {},
         "voranta.db",
         "",
         0},
        {"letter case of the file is found",
         {"Voranta_Big.DB", "voranta.db"},
         false,
         "voranta_big.db",
         {},
         "Voranta_Big.DB",
         "",
         0},
    };
    for (const Case& test : cases) {
        // The fixture builds its folder only once, so each case empties and recreates it so that
        // no file of an earlier case is listed.
        QDir(folder().path()).removeRecursively();
        makeFolder();
        touch(test.files);
        SetupConfig config;
        config.listDbNames = test.listDbNames;
        config.databaseName = test.configured;
        ScriptedPrompter prompter;
        prompter.choices = test.answers;
        const DatabaseChoice choice = ChooseDatabase(folder(), config, prompter);
        EXPECT_EQ(QFileInfo(choice.path).fileName(), test.expectedFile) << test.what;
        // Checked for every case: even the configured "../../outside.db" never leads the opened
        // path out of the data folder.
        EXPECT_EQ(QFileInfo(choice.path).absolutePath(), folder().path()) << test.what;
        EXPECT_EQ(choice.chosenName, test.expectedChosen) << test.what;
        // Only the cases with the chooser on and at least two databases ask anything.
        EXPECT_EQ(int(prompter.asked.size()), test.expectedQuestions) << test.what;
    }
}

TEST_F(DatabaseChoiceTest, TheChooserOffersTheDatabasesWithTheConfiguredOnePreselected) {
    touch({"voranta.db", "voranta_shop.db", "voranta_bak.db"});
    SetupConfig config;
    config.listDbNames = true;
    config.databaseName = "voranta_shop.db";
    ScriptedPrompter prompter;
    ChooseDatabase(folder(), config, prompter);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].kind, ScriptedPrompter::Kind::Choose);
    // The backup is not offered, and current is voranta_shop's index among the candidates, so the
    // configured database starts selected.
    EXPECT_EQ(prompter.asked[0].candidates, QStringList({"voranta", "voranta_shop"}));
    EXPECT_EQ(prompter.asked[0].current, 1);

    // A configured name that is no longer in the folder leaves the first candidate preselected.
    config.databaseName = "voranta_gone.db";
    ScriptedPrompter again;
    EXPECT_EQ(ChooseDatabase(folder(), config, again).preselected, 0);
}

} // namespace
