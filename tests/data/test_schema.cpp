// The schema a new database gets, and the upgrade chain with its backups and transactions.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/sqlite_raw.h"

#include <QFileInfo>

#include <map>

namespace {

// Every table with every column the program's parts name.
const std::map<QString, QStringList> kExpectedColumns = {
    {"Project", {"ProjectID", "Name", "Note", "Create_Date", "Modified_Date", "Bits", "Bits2"}},
    {"Defaults",
     {"Kerf",
      "TrimSheets",
      "TrimParts",
      "SmallArea",
      "DisplayUnits",
      "PrintColor",
      "ShowDescriptions",
      "ShowProgressBar",
      "ColorRotatedParts",
      "PartColor",
      "RotatedColor",
      "SelectedColor",
      "Strategy",
      "DefaultPlan",
      "Layout",
      "Layout2",
      "View",
      "DefaultWidth",
      "DefaultHeight",
      "CheckUpdates",
      "AutoAddSheets",
      "ImportName",
      "ShowImport",
      "OptimizeOnOpen",
      "ProjectName",
      "Version",
      "ShowCaptions",
      "BatchLayout",
      "BatchSummary",
      "BatchLabels",
      "BatchParts",
      "BatchMaterials",
      "ReportFormat",
      "ReportUI",
      "ThumbNails",
      "UsePartRotate",
      "MetricArea",
      "PaperSize",
      "LabelCount",
      "BarCode",
      "ShowCabinet",
      "ShowAdjusted",
      "RestorePartsGrid",
      "ShowReminders",
      "SelectFirstThumb",
      "Slide",
      "ReturnAfterEdit",
      "ShowNote",
      "PrintedID",
      "Language",
      "FontName",
      "FontSize",
      "DefaultProjectID"}},
    {"Parts", {"ID",      "ProjectID", "PartID", "Quantity",   "Thickness",     "Width",    "Length",
               "TH",      "WD",        "HT",     "MaterialID", "SavedMaterial", "Edging",   "MoreEdging",
               "Rotate",  "Cabinet",   "CabNum", "CabType",    "FrameType",     "PartType", "Description",
               "Note",    "Model",     "Job",    "ShortCode",  "Door",          "Pullout",  "Batch",
               "Version", "Option",    "Flag",   "Base",       "Rule",          "UserFlag", "Stretchers",
               "Corners", "Drawers",   "Doors",  "Fixed",      "Shelves",       "Pullouts", "Gaps",
               "Tall",    "Legs",      "Hinges", "Clusters",   "Values",        "Handless", "Closets"}},
    {"Material",
     {"MaterialID", "Material", "Width", "Length", "Thickness", "Kerf", "WD", "HT", "TH", "KF", "Cost",
      "HasGrain", "Note"}},
    {"Partial", {"ID", "MaterialID", "Width", "Length", "WD", "HT", "Quantity", "Note"}},
    {"Rotation", {"ID", "Name"}},
    {"Edging",
     {"ID", "Code", "FullName", "Description", "Thickness", "TH", "Extra", "LEN", "Cost", "Color",
      "SymbolID"}},
    {"Symbols", {"SymbolID", "Symbol"}},
    {"Plan",
     {"ProjectID", "MaterialID", "Strategy", "SortBy", "Level1", "Level2", "Merge", "Window", "Layout"}},
    {"Import", {"Name", "HasColHeader", "Defs", "Maps", "Units", "Delimiter"}},
    {"Cabinets",
     {"ID",    "ProjectID", "Quantity",   "Cabinet",      "Category", "Height",      "Width",
      "Depth", "Doors",     "Drawers",    "Shelves",      "Pullouts", "Dividers",    "Note",
      "Model", "Price",     "ImageDoors", "ImageNoDoors", "CabNum",   "ImageLabels", "ImageNoDoorsLabels",
      "Group"}},
    {"Doors",
     {"ID", "ProjectID", "Quantity", "Cabinet", "Description", "Category", "Template", "Height", "Width",
      "Depth", "Cabs", "Note", "Model", "Hinged", "CabNum", "Columns", "Rows"}},
    {"DrawerBox",
     {"ID", "ProjectID", "Quantity", "Cabinet", "Category", "Width", "Depth", "Height", "Cabs", "Note",
      "Model", "System", "Code", "CabNum"}},
    {"Hardware", {"ID", "ProjectID", "Cabinet", "Assembly", "Item", "Attribute", "CabNum", "Quantity"}},
    {"Labels", {"ID", "Label", "X", "Y", "Code", "Description"}},
    {"Colors", {"ID", "Color"}},
    {"Global", {"Rules"}},
    {"Rules", {"Name", "ID", "Note"}},
    {"LayerNames", {"ID", "Name"}},
    {"Flags", {"ID", "Flag"}},
    {"FlagNames", {"Name", "ID", "Note"}},
    {"UserFlags", {"UserFlag", "PartType", "Value"}},
    {"CsvReports", {"ID", "Name"}},
    {"CsvFields", {"ID", "Order", "Field", "Size"}},
    {"CsvList", {"Title", "FieldName", "Order"}},
    {"FilterReports", {"ID", "Name"}},
    {"FilterItems", {"ID", "PartID"}},
    {"Slides", {"ID", "Record", "Code", "Name", "Length", "Holes", "DrawerHoles", "DetailID"}},
};

// Tables whose rows are exported to CSV in table order: their columns in exactly this order.
const std::map<QString, QStringList> kExactColumns = {
    {"DxfGroup",
     {"ID",      "Shelves", "BlindDado",     "BackDado",      "Rules",     "Construction", "Dowels",
      "Minifix", "Rafix",   "Miscellaneous", "HingeMounting", "ThirdHole", "CupHinge",     "DoorMounting",
      "Hangers", "Legs",    "SidePilot",     "BackPilot",     "Closets",   "RafixBack",    "PocketScrews"}},
    {"Drawers", {"ID", "Name", "Note", "MoreLess"}},
    {"DrawerRules",
     {"ID",
      "DrawerConstruction",
      "DrawerDado",
      "DrawerBottom",
      "DrawerSideMainHoles",
      "DrawerSideDrawerHoles",
      "DrawerUndermount",
      "HookHoles",
      "FrontHoles1",
      "FrontHoles2",
      "FrontHoles3",
      "FrontHandle",
      "FrontPilot",
      "BackHoles1",
      "BackHoles2",
      "BackHoles3",
      "BackPilot",
      "BottomHoles1",
      "BottomHoles2",
      "BottomPilot1",
      "BottomPilot2",
      "BottomGroove1",
      "BottomGroove2",
      "DrawerBottom2",
      "DrawerBottom3",
      "DrawerBottom4",
      "DrawerBottomPocket",
      "DrawerTenon"}},
    {"DrawerLayerNames", {"DrawerID", "ID", "Name"}},
    {"SlidesDetail", {"Record", "Name", "Include", "Length", "Holes", "DrawerHoles", "DetailID"}},
};

QStringList ColumnsOf(const QSqlDatabase& db, const QString& table) {
    return QueryColumn(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
}

// The schema version lives in the Defaults row, and every upgrade test judges progress by this
// value alone.
QString Version(const QSqlDatabase& db) {
    return QueryValue(db, "SELECT [Version] FROM [Defaults]").toString();
}

// Each test gets its own folder with the upgrade scripts installed, because CreateDatabase and
// UpgradeSchema look for the sql_voranta_*.txt files in the folder they are given.
class SchemaTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        makeFolder();
        QString error;
        // An assertion failing in SetUp stops the test before its body runs, so no test runs
        // without its scripts.
        ASSERT_TRUE(InstallUpgradeScripts(folder(), &error)) << error.toStdString();
    }
    // A database holding the base schema alone, at its version.
    void createBase(const QString& file) {
        // The connection closes when the helper returns, so each test opens its own connection
        // afterwards. A failed ASSERT inside this void helper only leaves the helper, and the
        // calling test goes on.
        Connection c;
        QString error;
        ASSERT_TRUE(c.open(path(file), false, &error)) << error.toStdString();
        QFile base(":/schema/base_2.0.1.92.sql");
        ASSERT_TRUE(base.open(QIODevice::ReadOnly));
        ASSERT_TRUE(ExecuteScript(c.db(), base.readAll(), &error)) << error.toStdString();
    }
    void setVersion(const QSqlDatabase& db, const QString& version) {
        // The version is spliced into the SQL, so only fixed version strings are passed. Moving
        // the version lets a test start the chain at any point without running earlier steps.
        Exec(db, QStringLiteral("UPDATE [Defaults] SET [Version] = '%1'").arg(version));
    }
};

TEST_F(SchemaTest, ANewDatabaseHoldsEveryTableAndColumnAtTheCurrentVersion) {
    QString error;
    // CreateDatabase runs the base script and then the whole chain, so this checks the end result
    // of every step together.
    ASSERT_TRUE(CreateDatabase(path("voranta.db"), folder(), &error)) << error.toStdString();
    Connection c;
    ASSERT_TRUE(c.open(path("voranta.db"), true, &error));
    EXPECT_EQ(Version(c.db()), kCurrentSchemaVersion);
    // This is a subset check: a table may hold more columns than listed, but none of the listed
    // ones may be missing.
    for (const auto& [table, columns] : kExpectedColumns) {
        const QStringList present = ColumnsOf(c.db(), table);
        for (const QString& column : columns)
            EXPECT_TRUE(present.contains(column)) << table.toStdString() << "." << column.toStdString();
    }
    // Here the order matters as well as the names. One column out of place makes the whole list
    // unequal.
    for (const auto& [table, columns] : kExactColumns)
        EXPECT_EQ(ColumnsOf(c.db(), table), columns) << table.toStdString();
    // Nothing is left beside the new file.
    EXPECT_EQ(QDir(folder().path()).entryList({"voranta.db*"}, QDir::Files), QStringList({"voranta.db"}));
}

TEST_F(SchemaTest, ANewDatabaseHoldsTheDefaultRows) {
    QString error;
    ASSERT_TRUE(CreateDatabase(path("voranta.db"), folder(), &error)) << error.toStdString();
    Connection c;
    ASSERT_TRUE(c.open(path("voranta.db"), true, &error));
    const QSqlDatabase db = c.db();
    struct Count {
        const char* sql;
        int expected;
    };
    // A COUNT(DISTINCT ID) over a range equal to the range's size proves that every ID in it is
    // present. For example, 40 distinct IDs between 0 and 39 leave no gap.
    const Count counts[] = {
        {"SELECT COUNT(*) FROM [Defaults]", 1},
        {"SELECT COUNT(*) FROM [Project] WHERE [ProjectID] = (SELECT [DefaultProjectID] FROM [Defaults])"
         " AND [Name] = (SELECT [ProjectName] FROM [Defaults]) AND [Bits] = 0 AND [Bits2] = 0",
         1},
        {"SELECT COUNT(*) FROM [Rules] JOIN [DxfGroup] ON [Rules].[ID] = [DxfGroup].[ID] WHERE [Name] = "
         "'default'",
         1},
        {"SELECT COUNT(*) FROM [Global] WHERE [Rules] <> ''", 1},
        {"SELECT COUNT(DISTINCT [ID]) FROM [LayerNames] WHERE [ID] BETWEEN 0 AND 39 AND [Name] <> ''", 40},
        {"SELECT COUNT(*) FROM [Drawers] JOIN [DrawerRules] ON [Drawers].[ID] = [DrawerRules].[ID] WHERE "
         "[Name] = 'default'",
         1},
        {"SELECT COUNT(DISTINCT l.[ID]) FROM [DrawerLayerNames] l JOIN [Drawers] d ON d.[ID] = l.[DrawerID]"
         " WHERE d.[Name] = 'default' AND l.[ID] BETWEEN 0 AND 39",
         40},
        {"SELECT COUNT(DISTINCT u.[PartType]) FROM [UserFlags] u JOIN [FlagNames] f ON f.[ID] = u.[UserFlag]"
         " WHERE u.[PartType] BETWEEN 0 AND 38",
         39},
        {"SELECT COUNT(DISTINCT [ID]) FROM [Labels] WHERE [ID] BETWEEN 0 AND 38", 39},
        {"SELECT COUNT(DISTINCT [ID]) FROM [Flags] WHERE [ID] BETWEEN 0 AND 38", 39},
        {"SELECT COUNT(DISTINCT [ID]) FROM [Rotation] WHERE [ID] BETWEEN 0 AND 3 AND [Name] <> ''", 4},
        {"SELECT COUNT(*) FROM [Symbols] WHERE [SymbolID] BETWEEN 1 AND 8", 8},
        {"SELECT COUNT(*) FROM [CsvList] WHERE [Title] <> '' AND [FieldName] <> ''",
         QueryValue(db, "SELECT COUNT(*) FROM [CsvList]").toInt()},
    };
    for (const Count& count : counts)
        EXPECT_EQ(QueryValue(db, count.sql).toInt(), count.expected) << count.sql;
    EXPECT_GE(QueryValue(db, "SELECT COUNT(*) FROM [CsvList]").toInt(), 20);
    // Every packed column of the default sets is filled.
    for (const QString& table : {QStringLiteral("DxfGroup"), QStringLiteral("DrawerRules")}) {
        for (const QString& column : ColumnsOf(db, table)) {
            if (column == "ID" || column == "Rules") continue;
            const QString packed =
                QueryValue(db, QStringLiteral("SELECT [%1] FROM [%2]").arg(column, table)).toString();
            EXPECT_FALSE(packed.isEmpty()) << column.toStdString();
        }
    }
}

TEST_F(SchemaTest, DefaultPackedStringsHoldEveryPositionOfTheirColumn) {
    QString error;
    ASSERT_TRUE(CreateDatabase(path("voranta.db"), folder(), &error)) << error.toStdString();
    Connection c;
    ASSERT_TRUE(c.open(path("voranta.db"), true, &error));
    // Each count is the number of comma-separated fields, one more than the number of commas. The
    // Legs value checked below, "12,15,,,,,,1,,0", splits into 10 fields, as its entry requires.
    const std::pair<const char*, int> positions[] = {
        {"Shelves", 14},       {"SidePilot", 11}, {"BackPilot", 10}, {"BlindDado", 32},     {"BackDado", 14},
        {"Construction", 17},  {"Dowels", 14},    {"Minifix", 11},   {"PocketScrews", 8},   {"Rafix", 17},
        {"RafixBack", 17},     {"Hangers", 10},   {"Legs", 10},      {"Miscellaneous", 19}, {"Closets", 9},
        {"HingeMounting", 10}, {"ThirdHole", 4},  {"CupHinge", 5},   {"DoorMounting", 5},
    };
    // Empty fields still count, because QString::split keeps empty parts by default. A position
    // left blank therefore still holds its place.
    for (const auto& [column, count] : positions)
        EXPECT_EQ(QueryValue(c.db(), QStringLiteral("SELECT [%1] FROM [DxfGroup] WHERE [ID] = 1").arg(column))
                      .toString()
                      .split(',')
                      .size(),
                  count)
            << column;
    const QString shelves = QueryValue(c.db(), "SELECT [Shelves] FROM [DxfGroup]").toString();
    // The sixth field holds a list of its own. Because that list uses bars instead of commas,
    // splitting on commas keeps every later position in place.
    EXPECT_EQ(shelves.split(',')[5], "37|-42"); // a list keeps its commas as bars
    EXPECT_EQ(QueryValue(c.db(), "SELECT [Legs] FROM [DxfGroup]").toString(), "12,15,,,,,,1,,0");
    // Unused drawer positions hold an apostrophe, an empty purpose one blank.
    EXPECT_EQ(QueryValue(c.db(), "SELECT [DrawerDado] FROM [DrawerRules]").toString(),
              "0,6,',',',5, ,1,8,',',5,1,1,3,0,3,0");
    // The global rule string is packed the same way and must have 33 fields.
    EXPECT_EQ(QueryValue(c.db(), "SELECT [Rules] FROM [Global]").toString().split(',').size(), 33);
}

TEST_F(SchemaTest, NamesOfSetsAreUniqueWithoutRegardToCaseWhileOtherDuplicatesAndNullsStayPossible) {
    QString error;
    ASSERT_TRUE(CreateDatabase(path("voranta.db"), folder(), &error)) << error.toStdString();
    Connection c;
    ASSERT_TRUE(c.open(path("voranta.db"), false, &error));
    // One query object is reused, so a refused statement must not stop the next one from running.
    // lastError then shows why an allowed insert failed.
    QSqlQuery q(c.db());
    // Rules, Drawers and FlagNames refuse a name that differs from 'default' only in letter case.
    // The Project and UserFlags inserts are refused as well.
    for (const char* refused : {"INSERT INTO [Rules] ([Name], [ID]) VALUES ('DEFAULT', 2)",
                                "INSERT INTO [Drawers] ([ID], [Name]) VALUES (2, 'Default')",
                                "INSERT INTO [FlagNames] ([Name], [ID]) VALUES ('deFault', 2)",
                                "INSERT INTO [Project] ([Name]) VALUES ('Default')",
                                "INSERT INTO [UserFlags] ([UserFlag], [PartType], [Value]) VALUES (1, 5, 2)"})
        EXPECT_FALSE(q.exec(refused)) << refused;
    // These inserts must succeed: an all-capitals project name, repeated edging codes and part
    // IDs, a repeated drawer layer row, and nulls in Parts.ProjectID and CsvReports.Name. They
    // show that uniqueness is kept only where the schema asks for it.
    for (const char* allowed :
         {"INSERT INTO [Project] ([Name]) VALUES ('DEFAULT')", "INSERT INTO [Edging] ([Code]) VALUES ('W')",
          "INSERT INTO [Edging] ([Code]) VALUES ('W')",
          "INSERT INTO [DrawerLayerNames] ([DrawerID], [ID], [Name]) VALUES (1, 3, 'again')",
          "INSERT INTO [Parts] ([ProjectID]) VALUES (NULL)", "INSERT INTO [Parts] ([PartID]) VALUES ('001')",
          "INSERT INTO [Parts] ([PartID]) VALUES ('001')",
          "INSERT INTO [CsvReports] ([ID], [Name]) VALUES (1, NULL)"})
        EXPECT_TRUE(q.exec(allowed)) << allowed << ": " << q.lastError().text().toStdString();
}

TEST_F(SchemaTest, AnOldDatabaseIsUpgradedStepByStepWithOneMessageAndOneBackupEach) {
    // The database starts at the base version, so every step in the chain has to run.
    createBase("voranta_shop.db");
    Connection c;
    QString error;
    ASSERT_TRUE(c.open(path("voranta_shop.db"), false, &error));
    ScriptedPrompter prompter;
    ASSERT_TRUE(UpgradeSchema(c.db(), path("voranta_shop.db"), folder(), &prompter, &error))
        << error.toStdString();
    EXPECT_EQ(Version(c.db()), kCurrentSchemaVersion);

    // The expected messages are built from kUpgradeChain itself, one for each step in chain order.
    // A skipped, repeated or reordered step makes the lists differ.
    QStringList expected;
    for (const SchemaStep& step : kUpgradeChain)
        expected << QStringLiteral("About to Update Database from version %1 to %2").arg(step.from, step.to);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform), expected);
    // Pinning the chain at 22 steps also matches the count of 22 installed script files checked in
    // a later test.
    EXPECT_EQ(expected.size(), 22);

    // The backup is named after the open database and holds the state before the last step.
    EXPECT_FALSE(QFileInfo::exists(path("voranta.db")));
    EXPECT_FALSE(QFileInfo::exists(path("voranta_bak.db")));
    Connection backup;
    ASSERT_TRUE(backup.open(path("voranta_shop_bak.db"), true, &error)) << error.toStdString();
    // Every step overwrites the same backup path. The copy left at the end is therefore the one
    // taken just before the last step, at 2.0.1.140.
    EXPECT_EQ(Version(backup.db()), "2.0.1.140");

    ScriptedPrompter second;
    // At the current version there is nothing to do, so a second run must succeed without a single
    // prompt.
    ASSERT_TRUE(UpgradeSchema(c.db(), path("voranta_shop.db"), folder(), &second, &error));
    EXPECT_TRUE(second.asked.empty());
}

TEST_F(SchemaTest, VersionsOutsideTheChainOrWithoutTheirScriptStaySilently) {
    createBase("voranta.db");
    Connection c;
    QString error;
    ASSERT_TRUE(c.open(path("voranta.db"), false, &error));
    setVersion(c.db(), "2.0.1.100");
    ScriptedPrompter prompter;
    ASSERT_TRUE(UpgradeSchema(c.db(), path("voranta.db"), folder(), &prompter, &error));
    EXPECT_EQ(Version(c.db()), "2.0.1.100");

    setVersion(c.db(), "2.0.1.94");
    ASSERT_TRUE(QFile::remove(path("sql_voranta_2.0.1.96.txt")));
    ASSERT_TRUE(UpgradeSchema(c.db(), path("voranta.db"), folder(), &prompter, &error));
    EXPECT_EQ(Version(c.db()), "2.0.1.94");
    // Neither run may show a message or write a backup. This shows the checks happen before the
    // user is told anything and before any copy is made.
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_FALSE(QFileInfo::exists(path("voranta_bak.db")));
}

TEST_F(SchemaTest, AFailingScriptLeavesTheDatabaseAsItWas) {
    struct Case {
        const char* what;
        const char* tail; // appended to the 2.0.1.93 script
    };
    // Each tail attacks the step's transaction in a different way: a failing statement after a
    // schema change, an early COMMIT that would keep half the work, and an ATTACH that would
    // create a second file.
    const Case cases[] = {
        {"an error after statements that changed the schema",
         "CREATE TABLE [Broken] ([ID] INTEGER);\nINSERT INTO [Nowhere] VALUES (1);\n"},
        {"a script that would commit half its work", "CREATE TABLE [Broken] ([ID] INTEGER);\nCOMMIT;\n"},
        {"a script that would reach another file", "ATTACH DATABASE 'other.db' AS [o];\n"},
    };
    for (const Case& test : cases) {
        const QString script = path("sql_voranta_2.0.1.93.txt");
        // InstallUpgradeScripts copies only missing scripts, so the file is removed first to
        // restore the original before each case prepends its own tail.
        QFile::remove(script);
        QString error;
        ASSERT_TRUE(InstallUpgradeScripts(folder(), &error));
        // The broken part stands before the version update, as a failing statement in the middle would.
        WriteFile(script, QByteArray(test.tail) + ReadFile(script));
        // Each case starts from a fresh base database, so changes from one case cannot hide the
        // next case's failure.
        QFile::remove(path("voranta.db"));
        createBase("voranta.db");
        Connection c;
        ASSERT_TRUE(c.open(path("voranta.db"), false, &error));
        // This snapshot lists tables only. A column added by ALTER TABLE would not change it,
        // which is why the Defaults columns are checked separately below.
        const QStringList tablesBefore = QueryColumn(c.db(), "SELECT name FROM sqlite_master ORDER BY name");
        ScriptedPrompter prompter;
        EXPECT_EQ(UpgradeStep(c.db(), path("voranta.db"), folder(), kUpgradeChain[0], &prompter, &error),
                  StepResult::Failed)
            << test.what;
        // The error has to name the script's version, so the user can tell which file broke.
        EXPECT_TRUE(error.contains("2.0.1.93")) << error.toStdString();
        EXPECT_EQ(Version(c.db()), "2.0.1.92") << test.what;
        EXPECT_EQ(QueryColumn(c.db(), "SELECT name FROM sqlite_master ORDER BY name"), tablesBefore)
            << test.what;
        EXPECT_FALSE(ColumnsOf(c.db(), "Defaults").contains("BatchLayout")) << test.what;
        EXPECT_FALSE(QFileInfo::exists(path("other.db")));
        // The database still takes a transaction of its own afterwards.
        EXPECT_TRUE(Exec(c.db(), "UPDATE [Defaults] SET [Kerf] = 3"));
    }
}

TEST_F(SchemaTest, AFailedBackupStopsTheStepAndKeepsWhatWasThere) {
    createBase("voranta.db");
    // A folder in the backup's place cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(path("voranta_bak.db")));
    Connection c;
    QString error;
    ASSERT_TRUE(c.open(path("voranta.db"), false, &error));
    ScriptedPrompter prompter;
    // The failed backup is the cause the caller reports; no later step is tried.
    ASSERT_FALSE(UpgradeSchema(c.db(), path("voranta.db"), folder(), &prompter, &error));
    EXPECT_TRUE(error.startsWith("The database was not updated from version 2.0.1.92 to 2.0.1.93 because its "
                                 "backup failed: "))
        << error.toStdString();
    const QStringList told = prompter.textsOf(ScriptedPrompter::Kind::Inform);
    // The user sees exactly two messages: the notice that the update is about to start, then the
    // backup failure. No third message appears because no later step is attempted.
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0], "About to Update Database from version 2.0.1.92 to 2.0.1.93");
    EXPECT_TRUE(told[1].startsWith("Failed to backup database")) << told[1].toStdString();
    EXPECT_EQ(Version(c.db()), "2.0.1.92");
    EXPECT_TRUE(QFileInfo(path("voranta_bak.db")).isDir());
    // No file matching *.new-* may remain in the folder, so any partial copy made by the failed
    // backup must be removed.
    EXPECT_EQ(QDir(folder().path()).entryList({"*.new-*"}, QDir::Files), QStringList());
}

TEST_F(SchemaTest, ABackupIsAConsistentCopyThatReplacesTheEarlierOne) {
    createBase("voranta.db");
    // The old backup is plain text and not a database. If the backup is opened successfully below,
    // the earlier file must have been replaced.
    WriteFile(path("voranta_bak.db"), "an older backup");
    Connection c;
    QString error;
    ASSERT_TRUE(c.open(path("voranta.db"), false, &error));
    // These two rows are committed, so they must appear in the copy.
    Exec(c.db(), "INSERT INTO [Parts] ([PartID]) VALUES ('001'), ('002')");
    // What another connection has not committed yet is not part of the copy.
    Connection writer;
    ASSERT_TRUE(writer.open(path("voranta.db"), false, &error));
    QSqlDatabase other = writer.db();
    // The second connection holds an open write transaction while the backup runs, so its row
    // exists only inside that transaction.
    ASSERT_TRUE(other.transaction());
    Exec(other, "INSERT INTO [Parts] ([PartID]) VALUES ('003')");
    ASSERT_TRUE(BackupDatabase(c.db(), path("voranta_bak.db"), &error)) << error.toStdString();
    other.rollback();
    Connection backup;
    ASSERT_TRUE(backup.open(path("voranta_bak.db"), true, &error)) << error.toStdString();
    // Two rows prove that the copy holds only committed data and that the uncommitted '003' row is
    // not in it.
    EXPECT_EQ(QueryValue(backup.db(), "SELECT COUNT(*) FROM [Parts]").toInt(), 2);
}

TEST_F(SchemaTest, ScriptsAreCopiedOnlyWhenMissing) {
    const QString script = path("sql_voranta_2.0.1.142.txt");
    // The folder holds a script with the shop's own contents under a chain name. The installer
    // must leave it alone.
    WriteFile(script, "-- the shop's own\nUPDATE [Defaults] SET [Version] = '2.0.1.142';\n");
    QFile::remove(path("sql_voranta_2.0.1.93.txt"));
    QString error;
    ASSERT_TRUE(InstallUpgradeScripts(folder(), &error));
    EXPECT_TRUE(ReadFile(script).startsWith("-- the shop's own"));
    EXPECT_TRUE(ReadFile(path("sql_voranta_2.0.1.93.txt")).contains("2.0.1.93"));
    // A file copied out of Qt's resource system keeps read-only permissions unless they are
    // changed. This checks that the restored script can still be edited.
    EXPECT_TRUE(QFileInfo(path("sql_voranta_2.0.1.93.txt")).isWritable());
    // The count equals the chain's 22 steps with the shop's own file among them, so nothing was
    // added beside it.
    EXPECT_EQ(QDir(folder().path()).entryList({"sql_voranta_*.txt"}, QDir::Files).size(), 22);
}

TEST_F(SchemaTest, ACreationThatFailsLeavesNothingBehindAndAnExistingDatabaseIsNeverReplaced) {
    // The broken script is written into the folder before creation, so the chain fails at step
    // 2.0.1.120.
    WriteFile(path("sql_voranta_2.0.1.120.txt"), "CREATE TABLE oops (;\n");
    QString error;
    EXPECT_FALSE(CreateDatabase(path("voranta.db"), folder(), &error));
    EXPECT_TRUE(error.contains("2.0.1.120")) << error.toStdString();
    // The pattern matches the database and its side files but not the sql_voranta_ scripts, which
    // start with "sql_".
    EXPECT_EQ(QDir(folder().path()).entryList({"voranta*"}, QDir::Files), QStringList());

    WriteFile(path("voranta.db"), "the shop's data");
    // An existing file is refused outright, even though it is not a database.
    EXPECT_FALSE(CreateDatabase(path("voranta.db"), folder(), &error));
    EXPECT_EQ(ReadFile(path("voranta.db")), "the shop's data");
}

TEST(SchemaNames, ScriptAndBackupNames) {
    EXPECT_EQ(UpgradeScriptName("2.0.1.142"), "sql_voranta_2.0.1.142.txt");
    EXPECT_EQ(BackupPathFor("/d/voranta.db"), "/d/voranta_bak.db");
    EXPECT_EQ(BackupPathFor("/d/voranta_shop.db"), "/d/voranta_shop_bak.db");
    // Only the last dot marks the extension. In "jobs.v2.sqlite" the suffix _bak goes before
    // ".sqlite", not before ".v2".
    EXPECT_EQ(BackupPathFor("/d/jobs.v2.sqlite"), "/d/jobs.v2_bak.sqlite");
}

TEST(SchemaChain, EveryStepStartsWhereThePreviousEndedAndEndsAtTheCurrentVersion) {
    // Walking the chain from the base version checks that there are no gaps or overlaps. Each
    // step's script must be embedded under :/schema/ with a name taken from its target version.
    QString at = kBaseSchemaVersion;
    for (const SchemaStep& step : kUpgradeChain) {
        EXPECT_EQ(at, step.from);
        at = step.to;
        EXPECT_TRUE(QFile::exists(":/schema/" + UpgradeScriptName(at))) << step.to;
    }
    EXPECT_EQ(at, kCurrentSchemaVersion);
}

} // namespace
