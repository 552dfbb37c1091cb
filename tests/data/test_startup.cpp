// The whole start-up on a data folder: fresh installations, upgrades, choices and bad input.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/connection.h"
#include "data/job_database.h"
#include "data/part_types.h"
#include "data/schema.h"

#include <QFileInfo>

namespace {

// These helpers drive a whole start-up on the fixture's folder, and change or read its database
// files directly between start-ups.
class StartupTest : public DataFolderTest {
protected:
    // Opens the database of the folder as start-up does, then closes it again (saving the settings).
    void startOnce(ScriptedPrompter& prompter) {
        JobDatabase database(folder());
        ASSERT_TRUE(database.open(prompter)) << database.errorString().toStdString();
        ASSERT_TRUE(database.close()) << database.errorString().toStdString();
    }
    // Runs a statement on a database file outside start-up.
    void change(const QString& file, const QStringList& statements) {
        Connection c;
        QString error;
        // The connection is opened writable (false), unlike in value(), which opens read-only.
        ASSERT_TRUE(c.open(path(file), false, &error)) << error.toStdString();
        for (const QString& sql : statements)
            Exec(c.db(), sql);
    }
    // EXPECT is used rather than ASSERT because ASSERT_* can only be used in functions that return
    // void.
    QVariant value(const QString& file, const QString& sql) {
        Connection c;
        QString error;
        EXPECT_TRUE(c.open(path(file), true, &error)) << error.toStdString();
        return QueryValue(c.db(), sql);
    }
    // The list is sorted by name and includes hidden files, so two listings taken before and after
    // a start compare equal only if no file was added or removed.
    QStringList files() const {
        return QDir(folder().path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// A first start on an empty folder must ask nothing. It must create Jobs and voranta.db, leave 22
// files matching sql_voranta_*.txt, and fill Defaults, Labels and the palette at their factory
// values.
TEST_F(StartupTest, AFreshInstallationIsCreatedSilentlyAndComplete) {
    ScriptedPrompter prompter;
    JobDatabase database(folder());
    ASSERT_TRUE(database.open(prompter)) << database.errorString().toStdString();
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(QFileInfo(folder().jobsPath()).isDir());
    EXPECT_EQ(database.databasePath(), path("voranta.db"));
    EXPECT_EQ(database.schemaVersion(), kCurrentSchemaVersion);
    EXPECT_EQ(database.applicationVersion(), kCurrentSchemaVersion);
    EXPECT_EQ(QDir(folder().path()).entryList({"sql_voranta_*.txt"}, QDir::Files).size(), 22);
    // config.ini is read, never written, by start-up: without one every value stays empty.
    EXPECT_FALSE(QFileInfo::exists(folder().configPath()));
    EXPECT_FALSE(database.config().fileExists);

    const QSqlDatabase db = database.db();
    // The row holds every saved setting at its factory value right away.
    for (const SettingColumn& c : kDefaultsColumns) {
        if (c.use != SettingUse::LoadSave) continue;
        const QVariant stored = QueryValue(
            db,
            QStringLiteral("SELECT [%1] FROM [Defaults]").arg(QLatin1String(c.name.data(), c.name.size())));
        EXPECT_FALSE(stored.isNull()) << c.name;
        EXPECT_EQ(LoadedValue(c, stored), FactoryValue(c)) << c.name;
    }
    EXPECT_EQ(QueryValue(db, "SELECT [Strategy] FROM [Defaults]").toInt(), 2);
    EXPECT_EQ(database.settings().get<"Kerf">(), 3.175);
    EXPECT_EQ(database.settings().get<"ProjectName">(),
              QueryValue(db, "SELECT [Name] FROM [Project]").toString());
    EXPECT_EQ(database.palette(), FactoryPalette());
    // For each of these type IDs, the stored description must match PartTypeName.
    for (int type : {0, 17, 37, 38})
        EXPECT_EQ(
            QueryValue(db, QStringLiteral("SELECT [Description] FROM [Labels] WHERE [ID] = %1").arg(type))
                .toString(),
            PartTypeName(type));
    EXPECT_EQ(QueryValue(db, "SELECT COUNT(*) FROM [Labels] WHERE [Description] = ''").toInt(), 0);
    EXPECT_EQ(database.defaultJobBits(), 0);
    EXPECT_EQ(database.defaultJobBits2(), 0);
}

// The second start must read back the kerf, the units, the palette entry and the bits set during
// the first, without a prompt.
TEST_F(StartupTest, SettingsSurviveARestartAndASecondStartAsksNothing) {
    {
        ScriptedPrompter prompter;
        JobDatabase database(folder());
        ASSERT_TRUE(database.open(prompter));
        database.settings().set<"Kerf">(4.8);
        database.settings().set<"DisplayUnits">(2);
        database.palette()[3] = 0x123456;
        ASSERT_TRUE(database.saveColors());
        // The Bits and Bits2 of Project are what defaultJobBits and defaultJobBits2 return on the
        // next start: 5 and 6 here.
        ASSERT_TRUE(database.execSql("UPDATE [Project] SET [Bits] = ?, [Bits2] = ?", {5, 6}));
    } // closing saves the settings
    ScriptedPrompter prompter;
    JobDatabase database(folder());
    ASSERT_TRUE(database.open(prompter));
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(database.settings().get<"Kerf">(), 4.8);
    EXPECT_EQ(database.settings().get<"DisplayUnits">(), 2);
    EXPECT_EQ(database.palette()[3], 0x123456);
    EXPECT_EQ(database.defaultJobBits(), 5);
    EXPECT_EQ(database.defaultJobBits2(), 6);
}

TEST_F(StartupTest, AnOldDatabaseIsUpgradedWithMessagesAndABackup) {
    ScriptedPrompter first;
    startOnce(first);
    change("voranta.db", {"UPDATE [Defaults] SET [Version] = '2.0.1.140'", "DROP INDEX [Parts_Project]",
                          "INSERT INTO [Parts] ([PartID]) VALUES ('001')"});
    ScriptedPrompter prompter;
    startOnce(prompter);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform),
              QStringList({"About to Update Database from version 2.0.1.140 to 2.0.1.142"}));
    EXPECT_EQ(value("voranta.db", "SELECT [Version] FROM [Defaults]").toString(), kCurrentSchemaVersion);
    EXPECT_EQ(value("voranta_bak.db", "SELECT [Version] FROM [Defaults]").toString(), "2.0.1.140");
    EXPECT_EQ(value("voranta_bak.db", "SELECT COUNT(*) FROM [Parts]").toInt(), 1);
}

TEST_F(StartupTest, AFailedUpgradeStopsStartUpAndLeavesTheDatabaseUnchanged) {
    ScriptedPrompter first;
    startOnce(first);
    change("voranta.db", {"UPDATE [Defaults] SET [Version] = '2.0.1.140'", "DROP INDEX [Parts_Project]"});
    WriteFile(path("sql_voranta_2.0.1.142.txt"), "UPDATE [Defaults] SET [Version] = '2.0.1.142';\nCREATE "
                                                 "INDEX [Parts_Material] ON [Parts] ([MaterialID]);\n");
    ScriptedPrompter prompter;
    JobDatabase database(folder());
    EXPECT_FALSE(database.open(prompter));
    EXPECT_FALSE(database.isOpen());
    EXPECT_TRUE(database.errorString().contains("2.0.1.142")) << database.errorString().toStdString();
    EXPECT_EQ(value("voranta.db", "SELECT [Version] FROM [Defaults]").toString(), "2.0.1.140");
}

// The copy differs only in Kerf, so a kerf of 2 shows which file was opened. With ListDbNames=1,
// answer 1 picks voranta_shop.db, and config.ini gains the choice while keeping its existing key.
TEST_F(StartupTest, TheChooserPicksTheDatabaseAndItIsRemembered) {
    ScriptedPrompter first;
    startOnce(first);
    ASSERT_TRUE(QFile::copy(path("voranta.db"), path("voranta_shop.db")));
    change("voranta_shop.db", {"UPDATE [Defaults] SET [Kerf] = 2"});
    WriteFile(folder().configPath(), "[Setup]\nListDbNames=1\n");

    ScriptedPrompter prompter;
    prompter.choices = {1};
    JobDatabase database(folder());
    ASSERT_TRUE(database.open(prompter)) << database.errorString().toStdString();
    EXPECT_EQ(database.databasePath(), path("voranta_shop.db"));
    EXPECT_EQ(database.settings().get<"Kerf">(), 2.0);
    EXPECT_EQ(database.config().databaseName, "voranta_shop.db");
    EXPECT_TRUE(ReadFile(folder().configPath()).contains("DatabaseName=voranta_shop.db"));
    EXPECT_TRUE(ReadFile(folder().configPath()).contains("ListDbNames=1"));
}

// Worked repairs: DisplayUnits 7 becomes 0, text in Kerf becomes 3.175, a blob in View becomes 40,
// 'perhaps' in PrintColor becomes true, FontSize 0 becomes 8 and an empty Language becomes en.
// DefaultWidth 1000 is kept.
TEST_F(StartupTest, DefaultsAreRepairedWhereTheRowIsMissingOrHoldsWrongTypes) {
    ScriptedPrompter first;
    startOnce(first);
    change("voranta.db",
           {"UPDATE [Defaults] SET [DisplayUnits] = 7, [Kerf] = 'thin', [View] = x'00ff', "
            "[PrintColor] = 'perhaps', [FontSize] = 0, [Language] = '', [DefaultWidth] = 1000"});
    {
        ScriptedPrompter prompter;
        JobDatabase database(folder());
        ASSERT_TRUE(database.open(prompter)) << database.errorString().toStdString();
        EXPECT_EQ(database.settings().get<"DisplayUnits">(), 0);
        EXPECT_EQ(database.settings().get<"Kerf">(), 3.175);
        EXPECT_EQ(database.settings().get<"View">(), 40);
        EXPECT_TRUE(database.settings().get<"PrintColor">());
        EXPECT_EQ(database.settings().get<"FontSize">(), 8);
        EXPECT_EQ(database.settings().get<"Language">(), "en");
        EXPECT_EQ(database.settings().get<"DefaultWidth">(), 1000.0);
    }
    // The repaired DisplayUnits is in the file after the database closed at the end of the scope.
    EXPECT_EQ(value("voranta.db", "SELECT [DisplayUnits] FROM [Defaults]").toInt(), 0);

    // With the row deleted, the start puts back a single row with factory values.
    change("voranta.db", {"DELETE FROM [Defaults]"});
    ScriptedPrompter prompter;
    JobDatabase database(folder());
    ASSERT_TRUE(database.open(prompter)) << database.errorString().toStdString();
    EXPECT_EQ(QueryValue(database.db(), "SELECT COUNT(*) FROM [Defaults]").toInt(), 1);
    EXPECT_EQ(QueryValue(database.db(), "SELECT [Kerf] FROM [Defaults]").toDouble(), 3.175);
}

// Blanking IDs 0 to 36 gives 37 blanks, which are left as they are. Blanking IDs 0 to 37 gives 38
// blanks, which are all filled, ID 14 with Door.
TEST_F(StartupTest, LabelDescriptionsAreFilledOnlyWhenExactly38AreBlank) {
    ScriptedPrompter first;
    startOnce(first);
    change("voranta.db", {"UPDATE [Labels] SET [Description] = '' WHERE [ID] < 37"});
    ScriptedPrompter second;
    startOnce(second);
    EXPECT_EQ(value("voranta.db", "SELECT COUNT(*) FROM [Labels] WHERE [Description] = ''").toInt(), 37);

    change("voranta.db", {"UPDATE [Labels] SET [Description] = '' WHERE [ID] < 38"});
    ScriptedPrompter third;
    startOnce(third);
    EXPECT_EQ(value("voranta.db", "SELECT COUNT(*) FROM [Labels] WHERE [Description] = ''").toInt(), 0);
    EXPECT_EQ(value("voranta.db", "SELECT [Description] FROM [Labels] WHERE [ID] = 14").toString(), "Door");
}

// makeFolder comes first because config.ini must exist before the start. With Debug=1, the start
// writes Defaults_sql.txt holding a statement on [Defaults].
TEST_F(StartupTest, TheDebugSettingWritesTheSettingsStatement) {
    makeFolder();
    WriteFile(folder().configPath(), "[Setup]\nDebug=1\n");
    ScriptedPrompter prompter;
    startOnce(prompter);
    EXPECT_TRUE(ReadFile(path("Defaults_sql.txt")).contains("[Defaults]"));
}

// The file's bytes are compared afterwards and no voranta_bak.db may appear, so a failed open
// neither overwrites nor backs up a file that is not a database.
TEST_F(StartupTest, AFileThatIsNotADatabaseIsReportedAndLeftAlone) {
    makeFolder();
    const QByteArray text = "These are not the tables you are looking for.\n";
    WriteFile(path("voranta.db"), text);
    ScriptedPrompter prompter;
    JobDatabase database(folder());
    EXPECT_FALSE(database.open(prompter));
    EXPECT_TRUE(database.errorString().contains("not a database")) << database.errorString().toStdString();
    EXPECT_TRUE(database.errorString().contains("voranta.db"));
    EXPECT_EQ(ReadFile(path("voranta.db")), text);
    EXPECT_FALSE(QFileInfo::exists(path("voranta_bak.db")));
}

// The same JobDatabase is opened again after its first failure, and each missing table is named in
// its error.
TEST_F(StartupTest, ADatabaseWithoutItsTablesIsReported) {
    ScriptedPrompter first;
    startOnce(first);
    change("voranta.db", {"DROP TABLE [Hardware]"});
    ScriptedPrompter prompter;
    JobDatabase database(folder());
    EXPECT_FALSE(database.open(prompter));
    EXPECT_TRUE(database.errorString().contains("Hardware")) << database.errorString().toStdString();

    change("voranta.db", {"DROP TABLE [Defaults]"});
    EXPECT_FALSE(database.open(prompter));
    EXPECT_TRUE(database.errorString().contains("Defaults")) << database.errorString().toStdString();
}

// The folder keeps read and search permission for everyone but loses write. The start inside the
// Unprivileged scope must fail with not writable, and the bytes and the file list compared
// afterwards show nothing was written.
TEST_F(StartupTest, AReadOnlyDataFolderIsReportedAndNothingIsWritten) {
    ScriptedPrompter first;
    startOnce(first);
    const QByteArray before = ReadFile(path("voranta.db"));
    const QStringList filesBefore = files();
    OpenToOthers(tempPath());
    QFile::setPermissions(folder().path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    {
        Unprivileged user;
        ScriptedPrompter prompter;
        JobDatabase database(folder());
        EXPECT_FALSE(database.open(prompter));
        EXPECT_TRUE(database.errorString().contains("not writable")) << database.errorString().toStdString();
    }
    OpenToOthers(folder().path());
    EXPECT_EQ(ReadFile(path("voranta.db")), before);
    EXPECT_EQ(files(), filesBefore);
}

// The version is set back, so the start would want an upgrade. It must instead stop with
// read-only, before any prompt or backup.
TEST_F(StartupTest, ADatabaseFileThatCannotBeWrittenIsReportedAndLeftAlone) {
    ScriptedPrompter first;
    startOnce(first);
    change("voranta.db", {"UPDATE [Defaults] SET [Version] = '2.0.1.140'"});
    const QByteArray before = ReadFile(path("voranta.db"));
    OpenToOthers(tempPath());
    // Qt's permission flags use one hex digit per class, so 0x7777 gives owner, user, group and
    // others read, write and execute on the folder; only the file itself is read-only.
    QFile::setPermissions(folder().path(), QFile::Permissions(0x7777));
    QFile::setPermissions(path("voranta.db"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    {
        Unprivileged user;
        ScriptedPrompter prompter;
        JobDatabase database(folder());
        EXPECT_FALSE(database.open(prompter));
        EXPECT_TRUE(database.errorString().contains("read-only")) << database.errorString().toStdString();
        EXPECT_TRUE(prompter.asked.empty());
    }
    EXPECT_EQ(ReadFile(path("voranta.db")), before);
    EXPECT_FALSE(QFileInfo::exists(path("voranta_bak.db")));
}

// A plain file named Tessaly32 is placed in tempPath(). The start must fail with an error naming
// it and must leave its text as it was.
TEST_F(StartupTest, ADataFolderThatCannotBeCreatedIsReported) {
    WriteFile(tempPath() + "/Tessaly32", "a file where the folder should be");
    ScriptedPrompter prompter;
    JobDatabase database(folder());
    EXPECT_FALSE(database.open(prompter));
    EXPECT_TRUE(database.errorString().contains("Tessaly32")) << database.errorString().toStdString();
    EXPECT_EQ(ReadFile(tempPath() + "/Tessaly32"), "a file where the folder should be");
}

// Stray bytes, a broken section header, a key without a value and unparsable values all fall back
// to defaults: width 230, listDbNames false and the database voranta.db.
TEST_F(StartupTest, AGarbledConfigFileStartsWithItsDefaults) {
    makeFolder();
    WriteFile(folder().configPath(),
              "\x01\x02 [Setup\nDatabaseName\n[Setup]\nWidth=wide\nListDbNames=yes please\n\xff\xfe");
    ScriptedPrompter prompter;
    JobDatabase database(folder());
    ASSERT_TRUE(database.open(prompter)) << database.errorString().toStdString();
    EXPECT_EQ(database.config().width, 230);
    EXPECT_FALSE(database.config().listDbNames);
    EXPECT_EQ(database.databasePath(), path("voranta.db"));
}

// Jobs is a subfolder of the data folder that fromEnvironment returns.
TEST_F(StartupTest, TheDataFolderComesFromTheEnvironment) {
    EXPECT_EQ(DataFolder::fromEnvironment().path(), folder().path());
    EXPECT_EQ(DataFolder::fromEnvironment().jobsPath(), path("Jobs"));
}

} // namespace
