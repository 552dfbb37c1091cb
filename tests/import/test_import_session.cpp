// Importing a parts file into a job through the session: the job, the rows, the materials, the companion
// lists, and what stays as it was when the file cannot be read.
#include "import_test_support.h"
#include "test_parts_fixture.h"

#include "data/edging_list.h"
#include "optimizer/optimize_material.h"
#include "rules/cnc_switches.h"
#include "session/session.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// Drives Session::ImportPartsFile against a RecordsTest database and checks what the job ends up
// holding: the result's status, counts, warnings and error text, the Parts, Material, Project and
// Cabinets tables, the materials list and the parts model. Example files come from the examples
// folder the build defines and are read with the configuration a fresh database holds. The other
// tests write small files with writeParts, and must first register "Plain" with addPlainConfig
// before naming it. Failing imports are checked for leaving jobs, parts and materials as they
// were, and the optimizer is run once to see how zero-size parts show.
const QString kExamples = QStringLiteral(VORANTA_EXAMPLES);

class ImportSessionTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // The session works on the fixture's data() and must open before any import.
        m_session = std::make_unique<Session>(data());
        ASSERT_TRUE(m_session->open());
    }
    void TearDown() override {
        // The session is destroyed first, so it is gone before the base fixture tears down the
        // data it was built over.
        m_session.reset();
        RecordsTest::TearDown();
    }
    Session& session() { return *m_session; }

    // A parts file of our own in the test's folder: "#,Item,Quantity,Width,Height,Thickness,Material" and
    // the lines given, read by the configuration "Plain".
    QString writeParts(const QString& name, const QStringList& lines) {
        // The loops below reuse one name for every case, so each case's file takes the place of
        // the last.
        const QString path = QDir(tempPath()).filePath(name);
        WriteFile(path,
                  (QStringList{"#,Item,Quantity,Width,Height,Thickness,Material,Part Type,User Flag"} + lines)
                      .join("\n")
                      .toUtf8());
        return path;
    }
    void addPlainConfig() {
        // Columns 1 to 9 follow the header written by writeParts, and the header line is skipped.
        ImportConfig config = MakeConfig({{SlotPartId, 1},
                                          {SlotDescription, 2},
                                          {SlotQuantity, 3},
                                          {SlotWidth, 4},
                                          {SlotLength, 5},
                                          {SlotThickness, 6},
                                          {SlotMaterial, 7},
                                          {SlotPartType, 8},
                                          {SlotUserFlag, 9}},
                                         true);
        config.name = "Plain";
        ImportConfigStore store(db());
        // The test stops here if the store refuses the configuration, since later imports name
        // "Plain".
        ASSERT_TRUE(store.write(config)) << store.errorString().toStdString();
    }
    // Both helpers query the same database the session writes into.
    int count(const QString& sql) const { return QueryValue(db(), sql).toInt(); }
    QStringList column(const QString& sql) const { return QueryColumn(db(), sql); }

private:
    std::unique_ptr<Session> m_session;
};

// The lines of a file that are not its header and not blank.
int PartLines(const QString& path) {
    // split always yields at least one element, so begin() + 1 is valid even for an empty file;
    // trimmed() also drops a lone "\r" left by CRLF line ends.
    const QStringList lines = QString::fromUtf8(ReadFile(path)).split('\n');
    return int(std::count_if(lines.begin() + 1, lines.end(),
                             [](const QString& l) { return !l.trimmed().isEmpty(); }));
}

int FilesIn(const QString& folder) {
    // Only plain files count; subfolders are neither counted nor entered.
    return int(QDir(folder).entryList(QDir::Files).size());
}

TEST_F(ImportSessionTest, TheKitchenExampleImportsCleanlyWithTheFreshDatabasesConfiguration) {
    const QString file = QDir(kExamples).filePath("kitchen_part_list_2.csv");
    // No configuration name is given, so the session picks the one the fresh database holds.
    const PartsImportResult result = session().ImportPartsFile(file, "Kitchen");

    ASSERT_EQ(result.status, PartsImportResult::Imported) << result.error.toStdString();
    EXPECT_EQ(result.configName, "Tessaly Part List");
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join('\n').toStdString();
    EXPECT_EQ(result.rows, PartLines(file));
    EXPECT_EQ(result.skippedLines, 0);
    EXPECT_EQ(data().currentJobName(), "Kitchen");
    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = %1").arg(result.projectId)),
              result.rows);
    EXPECT_EQ(session().parts().rowCount(), result.rows);
    // Every part has its sheet; the four materials were added and listed, the first line selected.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Parts] WHERE [MaterialID] < 1 OR [SavedMaterial] IS NULL"), 0);
    EXPECT_EQ(column("SELECT [Material] FROM [Material] ORDER BY [MaterialID]"),
              QStringList({"White Melamine", "HDF Back", "Oak Veneer Ply", "Birch Ply"}));
    // Each entry reads thickness, " - ", name, in millimetres.
    EXPECT_EQ(session().materialsList().displayTexts(Millimetres),
              QStringList({"18 - White Melamine", "6 - HDF Back", "18 - Oak Veneer Ply", "15 - Birch Ply"}));
    EXPECT_EQ(session().materialsList().selected(), 0);
    // Drawer boxes behind fronts and behind doors.
    EXPECT_EQ(
        column(
            "SELECT DISTINCT [Pullout] FROM [Parts] WHERE [PartType] BETWEEN 20 AND 24 AND [Cabinet] = '003' "
            "ORDER BY [Pullout]"),
        QStringList({"DR1", "DR2"}));
    EXPECT_EQ(
        column(
            "SELECT DISTINCT [Door] FROM [Parts] WHERE [PartType] BETWEEN 20 AND 24 AND [Cabinet] = '007'"),
        QStringList{"ID1"});
    // The companion lists and pictures landed with the job.
    const CabinetListsResult& lists = result.cabinetLists;
    // The companion files next to the parts file are imported too; each count matches that file's
    // non-blank data lines, and the picture count matches the files of two example folders.
    EXPECT_EQ(lists.status, CabinetListsResult::Imported);
    EXPECT_EQ(lists.cabinets, PartLines(QDir(kExamples).filePath("kitchen_cab_list_2.csv")));
    EXPECT_EQ(lists.doors, PartLines(QDir(kExamples).filePath("kitchen_door_list_2.csv")));
    EXPECT_EQ(lists.drawerBoxes, PartLines(QDir(kExamples).filePath("kitchen_drawer_box_list_2.csv")));
    EXPECT_EQ(lists.hardware, PartLines(QDir(kExamples).filePath("kitchen_hardware_list_2.csv")));
    EXPECT_EQ(lists.pictures, FilesIn(QDir(kExamples).filePath("kitchen")) +
                                  FilesIn(QDir(kExamples).filePath("kitchen_small")));
    // Each listed cabinet is stored as a Cabinets row of the new job.
    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM [Cabinets] WHERE [ProjectID] = %1").arg(result.projectId)),
              lists.cabinets);
}

TEST_F(ImportSessionTest, TheLargeExampleImportsCleanly) {
    const QString file = QDir(kExamples).filePath("large_shop_part_list.csv");
    const PartsImportResult result = session().ImportPartsFile(file, "Week 24");
    ASSERT_EQ(result.status, PartsImportResult::Imported) << result.error.toStdString();
    EXPECT_TRUE(result.warnings.isEmpty());
    EXPECT_EQ(result.rows, PartLines(file));
    EXPECT_EQ(session().materialsList().count(), 6);
    // Quantities are summed, so this counts pieces, not rows.
    EXPECT_GE(count("SELECT SUM([Quantity]) FROM [Parts]"), 2000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Parts] WHERE [WD] > 1220 OR [HT] > 2440"), 0);
}

TEST_F(ImportSessionTest, AFileThatCannotBeReadChangesNothingAndNamesTheLine) {
    addPlainConfig();
    // The job the file would replace, with a part of its own.
    const int job = addJob("parts");
    addPart("001", {{"ProjectID", job}});
    const int materials = count("SELECT COUNT(*) FROM [Material]");
    struct Case {
        QStringList lines;
        const char* error;
    };
    // The first case has a valid line before the bad one. The second has a zero quantity, a zero
    // width and an unreadable length, one per line, so no line is usable. The third uses ";"
    // against the configured ",".
    const Case cases[] = {
        {{"1,Side,1,500,720,18,Oak,6,", "2,Top,1000000000,500,720,18,Pine,1,"},
         "parts.csv line 3: Quantity \"1000000000\" is more than the 10000 pieces a line may ask for"},
        // Nothing in it can be cut.
        {{"1,Side,0,500,720,18,Oak,6,", "2,Top,1,0,720,18,Pine,1,", "3,Back,1,500,x,6,Pine,1,"},
         "parts.csv holds no part: no line gives a width, a length and a quantity above 0"},
        {{"1;Side;1;500;720;18;Oak;6;"},
         "parts.csv line 2: no line has two or more fields separated by \",\" "
         "(wrong delimiter?)"},
    };
    for (const Case& c : cases) {
        const PartsImportResult result =
            session().ImportPartsFile(writeParts("parts.csv", c.lines), "parts", "Plain");
        EXPECT_EQ(result.status, PartsImportResult::Failed);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = %1").arg(job)), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM [Material]"), materials);
        // The current job stays the one already open, id 1, whatever job the import was aimed at.
        EXPECT_EQ(data().currentJobId(), 1);
    }
    // A path that does not exist fails before any job is created.
    const PartsImportResult missing =
        session().ImportPartsFile(QDir(tempPath()).filePath("none.csv"), "none", "Plain");
    EXPECT_EQ(missing.status, PartsImportResult::Failed);
    EXPECT_TRUE(missing.error.startsWith("Cannot read")) << missing.error.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Project] WHERE [Name] = 'none'"), 0);
}

TEST_F(ImportSessionTest, AFileOfRandomBytesIsRefusedAndChangesNothing) {
    // Bytes of every value, with the delimiter and line breaks among them, read with the shop's
    // configuration: lines enough, but none of them a part.
    QRandomGenerator random(20);
    QByteArray noise;
    for (int n = 0; n < 4096; ++n)
        noise += char(random.bounded(256));
    const QString file = QDir(tempPath()).filePath("noise.csv");
    WriteFile(file, noise);
    const int materials = count("SELECT COUNT(*) FROM [Material]");
    // No configuration is named, so the database's own configuration reads the noise.
    const PartsImportResult result = session().ImportPartsFile(file, "noise");
    EXPECT_EQ(result.status, PartsImportResult::Failed);
    EXPECT_TRUE(result.error.startsWith("noise.csv holds no part")) << result.error.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Project] WHERE [Name] = 'noise'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Material]"), materials);
}

TEST_F(ImportSessionTest, SizesThatDoNotEvaluateAreStoredAsZeroListedAndLeaveTheOthersImported) {
    addPlainConfig();
    const QString file =
        writeParts("sizes.csv", {"1,Side,2,500,720,18,Oak,6,", "2,Shelf,1,48O,700,18,Oak,3,",
                                 "3,Top,1,500,700,x18,Oak,1,", "4,Back,1,500,700,18,Oak,10,"});
    const PartsImportResult result = session().ImportPartsFile(file, "sizes", "Plain");
    ASSERT_EQ(result.status, PartsImportResult::Imported) << result.error.toStdString();
    EXPECT_EQ(result.rows, 4);
    EXPECT_EQ(
        result.warnings,
        QStringList({"sizes.csv line 3: Width \"48O\" is not a length; stored as 0",
                     "sizes.csv line 4: Thickness \"x18\" is not a length; stored as 0, the part without a "
                     "material"}));
    // A stored 0 reads ".0"; the part whose thickness became 0 has no material, so only its
    // MaterialID > 0 test gives 0.
    EXPECT_EQ(
        column("SELECT [PartID] || ' ' || [Width] || ' ' || [Thickness] || ' ' || ([MaterialID] > 0) FROM "
               "[Parts] ORDER BY [ID]"),
        QStringList({"001 500.0 18 1", "002 .0 18 1", "003 500.0 .0 0", "004 500.0 18 1"}));
    // The material of the others is listed once; the part without one is left out.
    EXPECT_EQ(session().materialsList().displayTexts(Millimetres), QStringList{"18 - Oak"});

    // Optimized, the part of width 0 shows as skipped, the others as placed.
    EdgingList edgings;
    // The edging list is rebuilt from the database before optimizing.
    ASSERT_TRUE(edgings.RebuildEdgingList(db()));
    OptimizeRequest request;
    request.projectId = result.projectId;
    OptimizeLists lists;
    TrialOptions trials;
    trials.threads = 1;
    // Optimizes the new project on the first listed material, Oak, with one thread; the accepted
    // and skipped lists are then handed to the session so the parts model can show them.
    const OptimizeOutcome out = OptimizeMaterial(db(), CncSwitches(), edgings,
                                                 session().materialsList().at(0), request, lists, trials);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    session().setOptimizationLists(lists.accepted, lists.skipped);
    QStringList status;
    for (int row = 0; row < session().parts().rowCount(); ++row)
        status << session().parts().value(row, PartModel::Status).toString();
    // The zero-width part and the part without a material show "Skip", the other two "*".
    EXPECT_EQ(status, QStringList({"*", "Skip", "Skip", "*"}));
}

TEST_F(ImportSessionTest, AMaterialThatMayNotBeAddedStopsTheImportAndKeepsTheRowsBefore) {
    addPlainConfig();
    // With adding sheets turned off, a material that is not found cannot be created.
    data().settings().set<"AutoAddSheets">(false);
    const int oak = addMaterial("Oak", "18.0");
    const QString file =
        writeParts("stop.csv", {"1,Side,2,500,720,18,Oak,6,", "2,Side,2,500,720,18,Oak,7,",
                                "3,Shelf,1,480,700,12,Pine,3,", "4,Top,1,500,700,18,Oak,1,"});
    const PartsImportResult result = session().ImportPartsFile(file, "stop", "Plain");
    EXPECT_EQ(result.status, PartsImportResult::MaterialStopped);
    // The two rows before the stop stay in the job, and the result counts them.
    EXPECT_EQ(result.rows, 2);
    EXPECT_TRUE(result.error.startsWith("stop.csv line 4: the material 12.0 Pine"))
        << result.error.toStdString();
    EXPECT_EQ(column("SELECT [PartID] FROM [Parts] WHERE [ProjectID] = " + QString::number(result.projectId)),
              QStringList({"001", "002"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Material]"), 1);
    ASSERT_EQ(session().materialsList().count(), 1);
    EXPECT_EQ(session().materialsList().at(0).materialId, oak);
    // The missing material is reported once through the prompter as an Inform message.
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform),
              QStringList{"Material 12 - Pine Does not exist.\nPlease add material."});
}

TEST_F(ImportSessionTest, MaterialsAreFoundAmongTheSheetsOrAddedAndPartsTakeTheSheetsThickness) {
    addPlainConfig();
    const int oak = addMaterial("Oak", "18.0");
    // "18.0004" matches Oak at 18.0; Pine 12.7 is not yet a sheet and is added; the last line has
    // no material.
    const QString file =
        writeParts("mat.csv", {"1,Side,1,500,720,18.0004,Oak,6,", "2,Shelf,1,480,700,12.7,Pine,3,",
                               "3,Top,1,500,700,18,Oak,1,", "4,Back,1,500,700,6,,10,"});
    const PartsImportResult result = session().ImportPartsFile(file, "mat", "Plain");
    ASSERT_EQ(result.status, PartsImportResult::Imported) << result.error.toStdString();
    const int pine =
        QueryValue(db(), "SELECT [MaterialID] FROM [Material] WHERE [Material] = 'Pine'").toInt();
    // Pine was added after Oak, so its id is higher.
    EXPECT_GT(pine, oak);
    // The first part takes the sheet's thickness, 18, not 18.0004; the part without a material
    // keeps MaterialID 0, its own thickness and a NULL SavedMaterial.
    EXPECT_EQ(
        column("SELECT [MaterialID] || ' ' || [Thickness] || ' ' || IFNULL([SavedMaterial], '') FROM [Parts] "
               "ORDER BY [ID]"),
        QStringList({QString("%1 18 Oak").arg(oak), QString("%1 12.7 Pine").arg(pine),
                     QString("%1 18 Oak").arg(oak), "0 6.0 "}));
    EXPECT_EQ(session().materialsList().displayTexts(Millimetres), QStringList({"18 - Oak", "12.7 - Pine"}));
    EXPECT_EQ(result.warnings, QStringList{"mat.csv line 5: no material; the part was stored without one"});
}

TEST_F(ImportSessionTest, RotationAndShortCodeComeFromTheRulesOfThePartType) {
    addPlainConfig();
    // Flag "Kitchen" gets id 2; for part type 6 it gives rotation 2 and for type 3 rotation 1.
    Exec(db(), "INSERT INTO [FlagNames] ([Name], [ID], [Note]) VALUES ('Kitchen', 2, '')");
    Exec(db(), "INSERT INTO [UserFlags] ([UserFlag], [PartType], [Value]) VALUES (2, 6, 2), (2, 3, 1)");
    // Only part type 6 gets a short code, "LS", so the type 3 shelf is stored with an empty one.
    Exec(db(), "UPDATE [Labels] SET [Code] = 'LS' WHERE [ID] = 6");
    const QString file =
        writeParts("rot.csv", {"1,Side,1,500,720,18,Oak,6,Kitchen", "2,Shelf,1,480,700,18,Oak,3,Kitchen",
                               "3,Side,1,500,720,18,Oak,6,default", "4,Side,1,500,720,18,Oak,6,"});
    const PartsImportResult result = session().ImportPartsFile(file, "rot", "Plain");
    ASSERT_EQ(result.status, PartsImportResult::Imported) << result.error.toStdString();
    // A flag with no rows ("default") or an empty flag gives rotation 0, and the flag text is
    // stored as written.
    EXPECT_EQ(column("SELECT [Rotate] || ' ' || [ShortCode] || ' ' || [UserFlag] FROM [Parts] ORDER BY [ID]"),
              QStringList({"2 LS Kitchen", "1  Kitchen", "0 LS default", "0 LS "}));
}

TEST_F(ImportSessionTest, TheDialogIsNeededUnlessAConfigurationIsKnownAndNotAlwaysShown) {
    addPlainConfig();
    const QString file = writeParts("ask.csv", {"1,Side,1,500,720,18,Oak,6,"});
    struct Case {
        bool showImport;
        const char* importName;
        const char* configName;
        PartsImportResult::Status status;
    };
    // A configuration name passed in is used when it exists and fails when it does not. Without
    // one, the saved ImportName is used only when ShowImport is off and it names an existing
    // configuration; otherwise the dialog is needed.
    const Case cases[] = {
        {true, "Plain", "", PartsImportResult::NeedsDialog},
        {false, "", "", PartsImportResult::NeedsDialog},
        {false, "Gone", "", PartsImportResult::NeedsDialog},
        {false, "Plain", "Gone", PartsImportResult::Failed},
        {true, "Plain", "Plain", PartsImportResult::Imported},
        {false, "Plain", "", PartsImportResult::Imported},
    };
    for (const Case& c : cases) {
        data().settings().set<"ShowImport">(c.showImport);
        data().settings().set<"ImportName">(c.importName);
        const PartsImportResult result = session().ImportPartsFile(file, "ask", c.configName);
        EXPECT_EQ(result.status, c.status) << c.importName << " " << c.configName;
        if (c.status == PartsImportResult::Failed) {
            EXPECT_EQ(result.error, "There is no import configuration named \"Gone\"");
        }
    }
    // Importing again replaced the job's parts.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Project] WHERE [Name] = 'ask'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Parts] JOIN [Project] USING ([ProjectID]) WHERE [Name] = 'ask'"),
              1);
}

TEST_F(ImportSessionTest, ImportingIntoAnExistingJobAsksFirst) {
    addJob("Smith");
    // Answers given in order to the confirm prompts: no, then yes.
    prompter.confirmations = {false, true};
    // "smith" matches the job "Smith" regardless of case, and the prompt quotes the name as
    // passed.
    EXPECT_FALSE(session().ConfirmImportIntoJob("smith"));
    EXPECT_TRUE(session().ConfirmImportIntoJob("Smith"));
    // There is no job "Jones", so no prompt is shown and the import may go ahead; only two confirm
    // texts are recorded.
    EXPECT_TRUE(session().ConfirmImportIntoJob("Jones"));
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm),
              QStringList({"Job smith already exists. Do you want to continue with the import?",
                           "Job Smith already exists. Do you want to continue with the import?"}));
}

} // namespace
