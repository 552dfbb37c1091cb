/*
 * Checks the rules and drawers commands of voranta-cli on a RulesStoreTest data folder. The tests
 * first write rule sets through data(), then run list, show, clone, delete, export and import and
 * read back the output and the [Rules] table. Name lookups ignore case, deletes and overwriting
 * imports need --yes, and every refusal exits with 2.
 */
#include "rules_store_support.h"
#include "test_cli_support.h"

#include <gtest/gtest.h>

namespace {

class RulesCliTest : public RulesStoreTest {
protected:
    // Unlike the other CLI fixtures, this helper does not check the exit code, so each test
    // asserts r.code itself.
    CliResult cli(const QStringList& args) { return RunCli(folder(), args); }
};

TEST_F(RulesCliTest, ListShowCloneAndDeleteRuleSets) {
    // Set 1 gets a value and a note before cloning, so show on the clone proves both were copied.
    data().ruleSet().setNumber("EditShelfDepth", 9.5);
    data().ruleSetNote() = "shop";
    ASSERT_TRUE(data().writeRuleSet(1));

    CliResult r = cli({"rules", "clone", "DEFAULT", "Kitchen"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = cli({"rules", "list"});
    // Each line is an ID, a tab and a name, in the order expected here.
    EXPECT_EQ(r.out, "2\tKitchen\n1\tdefault\n");

    r = cli({"rules", "show", "kitchen"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Rule set: Kitchen (ID 2)\nNote: shop\n")) << r.out.toStdString();
    // Each item's line holds its column number, control name, optional caption and value.
    EXPECT_TRUE(r.out.contains(QRegularExpression(R"(\n  0  EditShelfDepth +9\.5\n)")));
    EXPECT_TRUE(r.out.contains(QRegularExpression(R"(\n  10 EditAutoShelfDepth +Depth for  Backs +-1\n)")));
    // Every item of the set has its line.
    int items = 0;
    // Every item of RuleSetTable whose kind is not Unused must have exactly one line.
    for (const ColumnDesc& column : RuleSetTable.columns)
        for (const ItemDesc& item : column.items)
            items += item.kind != ItemKind::Unused;
    EXPECT_EQ(r.out.count(QRegularExpression(R"(\n  \d+ +\S)")), items);

    // Cloning onto an existing name is refused even though it differs in case.
    r = cli({"rules", "clone", "Kitchen", "default"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("Rule Name: 'default' has already been used.")) << r.err.toStdString();
    // The default set cannot be deleted, even with --yes.
    r = cli({"rules", "delete", "default", "--yes"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "You cannot delete the default set\n");
    // Without --yes the delete exits with 2 and the table still holds both sets.
    r = cli({"rules", "delete", "Kitchen"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Rules]"), 2);
    r = cli({"rules", "delete", "Kitchen", "--yes"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Rules]"), 1);
}

TEST_F(RulesCliTest, ExportAndImportWorkOnTheDataFoldersFolders) {
    ASSERT_TRUE(data().cloneRuleSet("Kitchen"));
    data().ruleSet().setList("EditHangerList", "-46,-78,c1");
    ASSERT_TRUE(data().writeRuleSet(2));

    CliResult r = cli({"rules", "export", "default"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "Cannot Export Rules named - 'default'\n");
    r = cli({"rules", "export", "Kitchen"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Export writes to Export_Rules/<name> under the data folder and prints that path with native
    // separators.
    const QString exported = folder().path() + "/Export_Rules/Kitchen";
    EXPECT_EQ(r.out.trimmed(), QDir::toNativeSeparators(exported));

    // Import reads from Import_Rules, so the exported folder is not found there by its name.
    r = cli({"rules", "import", "Kitchen"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("no folder \"Kitchen\"")) << r.err.toStdString();
    ASSERT_TRUE(QDir().mkpath(folder().path() + "/Import_Rules/Pantry"));
    // Only DxfGroup.csv is copied into Import_Rules/Pantry, and that is enough for the import to
    // add set 3 with the hanger list.
    ASSERT_TRUE(
        QFile::copy(exported + "/DxfGroup.csv", folder().path() + "/Import_Rules/Pantry/DxfGroup.csv"));
    r = cli({"rules", "import", "Pantry"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "imported \"Pantry\" (ID 3)\n");
    r = cli({"rules", "show", "Pantry"});
    EXPECT_TRUE(r.out.contains(QRegularExpression(R"(\n  3  EditHangerList +-46,-78,c1\n)")))
        << r.out.toStdString();

    // The same for drawer systems, with the confirmation of an overwrite.
    r = cli({"drawers", "clone", "default", "Blum"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = cli({"drawers", "export", "Blum"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("Drawer System - Blum Exported\nfolder\n")) << r.err.toStdString();
    ASSERT_TRUE(QDir().mkpath(folder().path() + "/Import/Blum"));
    for (const char* file : {"Drawers.csv", "DrawerRules.csv", "DrawerLayerNames.csv", "SlidesDetail.csv"})
        ASSERT_TRUE(
            QFile::copy(folder().path() + "/Export/Blum/" + file, folder().path() + "/Import/Blum/" + file));
    // Importing onto an existing drawer system asks for confirmation and exits with 2. With --yes
    // it replaces the system and keeps its ID 2.
    r = cli({"drawers", "import", "Blum"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith("Drawer - Blum - exists. Do you want to over write it?"))
        << r.err.toStdString();
    r = cli({"drawers", "import", "Blum", "--yes"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "replaced \"Blum\" (ID 2)\n");
    r = cli({"drawers", "show", "Blum"});
    EXPECT_TRUE(r.out.contains(QRegularExpression(
        R"(\n  13 1\) Drawer Side Pilot Construction Holes +Drawer_Side_Pilot_Construction_Holes\n)")))
        << r.out.toStdString();
    r = cli({"drawers", "delete", "Blum", "--yes"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // After the delete only the default drawer system is listed.
    EXPECT_EQ(cli({"drawers", "list"}).out, "1\tdefault\n");
}

TEST_F(RulesCliTest, UsageErrorsExitWithTwo) {
    // A missing subcommand, a missing name, an unknown verb and an unknown set are all usage
    // errors with a message.
    for (const QStringList& args :
         {QStringList{"rules"}, QStringList{"rules", "show"}, QStringList{"drawers", "frob"},
          QStringList{"rules", "show", "nothing"}}) {
        const CliResult r = cli(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}

} // namespace
