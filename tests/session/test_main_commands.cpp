// The main window's job commands without the window: start-up with a parts file, Import asking for the
// file before anything changes, the question about an existing job, choosing a configuration, the caption
// and the heading of the batch figures.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "import/import_config.h"
#include "import/import_dialog_state.h"
#include "optimizer/plan_store.h"
#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/session.h"

namespace {

// Start-up opens the test data folder with a prompter that answers from scripted lists, and the
// optimizer and the commands are built on its session.
class MainCommandsTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        startup = std::make_unique<AppStartup>(prompter);
        ASSERT_TRUE(startup->open()) << startup->errorString().toStdString();
        optimizer = std::make_unique<OptimizeCommands>(startup->session());
        commands = std::make_unique<MainCommands>(*startup, *optimizer);
    }
    // Torn down in the reverse order of construction, since the commands and the optimizer refer
    // to the start-up's session.
    void TearDown() override {
        commands.reset();
        optimizer.reset();
        startup.reset();
        DataFolderTest::TearDown();
    }
    // The kitchen example under another name.
    QString partsFile(const QString& name) const {
        // The example is copied once per name; a later call with the same name reuses the copy,
        // and the job named after the file follows the copy's name.
        const QString file = QDir(tempPath()).filePath(name);
        if (!QFileInfo::exists(file))
            EXPECT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), file));
        return file;
    }
    MaterialsList& lines() { return startup->session().materialsList(); }
    // Parts are counted through the job's name, so a test sees whether an import added to a job,
    // replaced it or left it out.
    int partsOfJob(const QString& name) {
        QSqlQuery q(startup->data().db());
        q.prepare("SELECT COUNT(*) FROM [Parts] p JOIN [Project] j ON p.[ProjectID] = j.[ProjectID] "
                  "WHERE j.[Name] = ?");
        q.addBindValue(name);
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0).toInt();
    }

    ScriptedPrompter prompter;
    std::unique_ptr<AppStartup> startup;
    std::unique_ptr<OptimizeCommands> optimizer;
    std::unique_ptr<MainCommands> commands;
};

// "kitchen.v2.csv" loses only ".csv", so the job is kitchen.v2; the example gives 67 parts on 4
// material lines, jobLoaded fires once, and the caption and the ProjectName setting name the job.
TEST_F(MainCommandsTest, StartImportsTheFileOfTheCommandLineIntoTheJobNamedAfterIt) {
    int loaded = 0;
    QObject::connect(commands.get(), &MainCommands::jobLoaded, [&] { ++loaded; });
    ASSERT_TRUE(commands->Start(partsFile("kitchen.v2.csv")));
    EXPECT_EQ(commands->jobName(), "kitchen.v2") << "only the last extension goes";
    EXPECT_EQ(partsOfJob("kitchen.v2"), 67);
    EXPECT_EQ(lines().count(), 4);
    EXPECT_TRUE(commands->hasMaterials());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(commands->caption(),
              QStringLiteral("Voranta - 'voranta.db' - Version: %1 - kitchen.v2").arg(ApplicationVersion()));
    EXPECT_EQ(startup->data().settings().get<"ProjectName">(), "kitchen.v2");
}

// A job with an optimized result is shown first, so the checks below can see that a cancelled
// Import leaves the result and its checked state as they were.
TEST_F(MainCommandsTest, ImportAsksForTheFileFirstAndACancelChangesNothing) {
    ASSERT_TRUE(commands->Start(partsFile("kitchen.csv")));
    ASSERT_TRUE(optimizer->Batch());
    ASSERT_TRUE(optimizer->waitForFinished());
    const TMaterial* shown = optimizer->current();
    ASSERT_NE(shown, nullptr);
    prompter.asked.clear();

    // No file is queued, so the one OpenFile question is answered with nothing and Import returns
    // nullopt.
    EXPECT_FALSE(commands->Import().has_value());
    ASSERT_EQ(prompter.asked.size(), 1u);
    const ScriptedPrompter::Question& asked = prompter.asked[0];
    EXPECT_EQ(asked.kind, ScriptedPrompter::Kind::OpenFile);
    EXPECT_EQ(asked.caption, "Import");
    EXPECT_EQ(asked.candidates.value(0), startup->folder().jobsPath()) << "it browses from the jobs folder";
    EXPECT_TRUE(prompter.caption().isEmpty()) << "the caption ends with the command";
    // The job, its materials and their results are as they were.
    EXPECT_EQ(commands->jobName(), "kitchen");
    EXPECT_EQ(lines().count(), 4);
    EXPECT_EQ(optimizer->current(), shown);
    EXPECT_TRUE(shown->checked);

    // A file chosen: an existing job of its name is replaced only after a yes.
    prompter.files.push_back(partsFile("kitchen.csv"));
    EXPECT_FALSE(commands->Import().has_value());
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm),
              QStringList{"Job kitchen already exists. Do you want to continue with the import?"});
    EXPECT_EQ(optimizer->current(), shown);

    // With a yes the job is replaced: 67 parts remain, not 134, and nothing is current because the
    // new job has no result yet.
    prompter.files.push_back(partsFile("kitchen.csv"));
    prompter.confirmations.push_back(true);
    const std::optional<PartsImportResult> again = commands->Import();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->status, PartsImportResult::Imported);
    EXPECT_EQ(partsOfJob("kitchen"), 67) << "replaced, not added to";
    EXPECT_EQ(optimizer->current(), nullptr) << "the new job is shown, nothing optimized yet";
    EXPECT_EQ(lines().count(), 4);
}

// A copy of the stored configuration is saved under another name and ShowImport is set on, so
// ImportFile asks which configuration to use, listing both.
TEST_F(MainCommandsTest, WithoutAConfigurationToUseTheUserChoosesOneByName) {
    ASSERT_TRUE(commands->Start());
    ImportConfigStore store(startup->data().db());
    const std::optional<ImportConfig> stored = store.read("Tessaly Part List");
    ASSERT_TRUE(stored.has_value());
    ImportConfig copy = *stored;
    copy.name = "Shop copy";
    ASSERT_TRUE(store.write(copy)) << store.errorString().toStdString();
    startup->data().settings().set<"ShowImport">(true);

    // Cancelled: nothing imported.
    EXPECT_FALSE(commands->ImportFile(partsFile("doors.csv")).has_value());
    ASSERT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Choose), QStringList{"Import configuration"});
    const ScriptedPrompter::Question& question = prompter.asked.back();
    EXPECT_EQ(question.candidates, (QStringList{"Tessaly Part List", "Shop copy"}));
    EXPECT_EQ(question.current, 0) << "the configuration last used comes first";
    EXPECT_EQ(partsOfJob("doors"), 0);

    // Choosing index 1 imports with "Shop copy", and that name is then kept as ImportName.
    prompter.choices.push_back(1);
    const std::optional<PartsImportResult> imported = commands->ImportFile(partsFile("doors.csv"));
    ASSERT_TRUE(imported.has_value());
    EXPECT_EQ(imported->status, PartsImportResult::Imported);
    EXPECT_EQ(imported->configName, "Shop copy");
    EXPECT_EQ(startup->data().settings().get<"ImportName">(), "Shop copy");
    EXPECT_EQ(partsOfJob("doors"), 67);
    EXPECT_EQ(commands->jobName(), "doors");
}

// The dialog callback, not the prompter's Choose, decides the configuration here; the job kitchen
// is optimized first, so a cancel can be seen to leave its result shown.
TEST_F(MainCommandsTest, TheImportingDialogChoosesTheConfigurationAndACancelLeavesTheJobShown) {
    ASSERT_TRUE(commands->Start(partsFile("kitchen.csv")));
    ASSERT_TRUE(optimizer->Batch());
    ASSERT_TRUE(optimizer->waitForFinished());
    const TMaterial* shown = optimizer->current();
    ASSERT_NE(shown, nullptr);
    // A second configuration that gives every part a note of its own.
    ImportConfigStore store(startup->data().db());
    ImportConfig shop = *store.read("Tessaly Part List");
    shop.name = "Shop copy";
    // The Note slot is mapped to 0 and given a default text; the count of 67 parts carrying that
    // text below shows the default reaches every imported part.
    shop.maps[SlotNote] = 0;
    shop.defaults[SlotNote] = "from the shop copy";
    ASSERT_TRUE(store.write(shop)) << store.errorString().toStdString();
    startup->data().settings().set<"ShowImport">(true);
    prompter.asked.clear();

    // The dialog as a user works it: another configuration chosen and saved, then the answer.
    struct Shown {
        QString caption;
        QStringList names;
        QString selected;
    };
    std::vector<Shown> dialogs;
    std::optional<QString> answer;
    // The callback acts as the user: it selects configuration 1, sets units index 0, saves, and
    // returns answer, which is captured by reference so each later assignment changes what the
    // dialog gives back; nullopt cancels.
    commands->setImportDialog([&](ImportDialogState& state) {
        dialogs.push_back({state.caption(), state.configNames(), state.selectedName()});
        EXPECT_TRUE(state.selectConfig(1));
        state.setUnitsIndex(0);
        EXPECT_TRUE(state.save());
        return answer;
    });

    // Cancelled: nothing imported, the job and its results as they were, the configuration last used
    // again the one the dialog opened with.
    EXPECT_FALSE(commands->ImportFile(partsFile("doors.csv")).has_value());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "Importing - " + QDir::toNativeSeparators(partsFile("doors.csv")));
    EXPECT_EQ(dialogs[0].names, (QStringList{"Tessaly Part List", "Shop copy"}));
    EXPECT_EQ(dialogs[0].selected, "Tessaly Part List");
    // Although the dialog saved with "Shop copy" selected, a cancel leaves ImportName naming the
    // configuration the dialog opened with.
    EXPECT_EQ(startup->data().settings().get<"ImportName">(), "Tessaly Part List");
    EXPECT_TRUE(prompter.textsOf(ScriptedPrompter::Kind::Choose).isEmpty()) << "the dialog chooses";
    EXPECT_EQ(partsOfJob("doors"), 0);
    EXPECT_EQ(commands->jobName(), "kitchen");
    EXPECT_EQ(lines().count(), 4);
    EXPECT_EQ(optimizer->current(), shown);
    EXPECT_TRUE(shown->checked);

    // Imported with the configuration the dialog ended with.
    answer = "Shop copy";
    // Returning "Shop copy" imports with it, keeps it as ImportName and shows the new job doors.
    const std::optional<PartsImportResult> imported = commands->ImportFile(partsFile("doors.csv"));
    ASSERT_TRUE(imported.has_value());
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(imported->status, PartsImportResult::Imported) << imported->error.toStdString();
    EXPECT_EQ(imported->configName, "Shop copy");
    EXPECT_EQ(startup->data().settings().get<"ImportName">(), "Shop copy");
    EXPECT_EQ(commands->jobName(), "doors");
    EXPECT_EQ(partsOfJob("doors"), 67);
    QSqlQuery q(startup->data().db());
    q.prepare("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = ? AND [Note] = 'from the shop copy'");
    q.addBindValue(imported->projectId);
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toInt(), 67);

    // A "no" to replacing the job comes first and shows no dialog; a file that cannot be read shows none
    // either and is reported.
    EXPECT_FALSE(commands->ImportFile(partsFile("kitchen.csv")).has_value());
    // A file that does not exist gives a Failed result whose error is also shown to the user
    // through Inform.
    const std::optional<PartsImportResult> missing =
        commands->ImportFile(QDir(tempPath()).filePath("gone.csv"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->status, PartsImportResult::Failed);
    EXPECT_TRUE(prompter.textsOf(ScriptedPrompter::Kind::Inform).contains(missing->error));
    EXPECT_FALSE(missing->error.isEmpty());
    // Without ShowImport the configuration last used is taken without asking.
    startup->data().settings().set<"ShowImport">(false);
    const std::optional<PartsImportResult> quiet = commands->ImportFile(partsFile("quiet.csv"));
    ASSERT_TRUE(quiet.has_value());
    EXPECT_EQ(quiet->configName, "Shop copy");
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(commands->jobName(), "quiet");
}

// A file whose text yields no parts gives a Failed result, exactly one Inform with its error, and
// the job shown stays kitchen with its 4 lines.
TEST_F(MainCommandsTest, AFileThatCannotBeReadIsReportedAndTheJobShownStays) {
    ASSERT_TRUE(commands->Start(partsFile("kitchen.csv")));
    const QString broken = QDir(tempPath()).filePath("broken.csv");
    WriteFile(broken, "no parts here\n");
    prompter.asked.clear();
    const std::optional<PartsImportResult> result = commands->ImportFile(broken);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, PartsImportResult::Failed);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform), QStringList{result->error});
    EXPECT_EQ(commands->jobName(), "kitchen");
    EXPECT_EQ(lines().count(), 4);
}

// Without ShowNote the heading is "Batch Summary" with false; the note only appears after LoadJob
// reads the job again with ShowNote on, and then the flag is true.
TEST_F(MainCommandsTest, TheBatchHeadingIsTheJobsNoteWhenShowNoteIsOn) {
    ASSERT_TRUE(commands->Start(partsFile("kitchen.csv")));
    EXPECT_EQ(commands->batchSummaryHeading(), (BatchSummaryHeading{"Batch Summary", false}));
    QSqlQuery q(startup->data().db());
    ASSERT_TRUE(q.exec("UPDATE [Project] SET [Note] = 'Deliver Friday' WHERE [Name] = 'kitchen'"));
    startup->data().settings().set<"ShowNote">(true);
    ASSERT_TRUE(commands->LoadJob());
    EXPECT_EQ(commands->batchSummaryHeading(), (BatchSummaryHeading{"Deliver Friday", true}));
}

// With OptimizeOnOpen on, LoadJob puts the strategy back to the default, disables the strategy
// panel and starts the batch.
TEST_F(MainCommandsTest, OpeningAJobStartsTheBatchWhenOptimizeOnOpenIsOnAndResetsTheStrategy) {
    ASSERT_TRUE(commands->Start(partsFile("kitchen.csv")));
    EXPECT_FALSE(optimizer->running());
    optimizer->setStrategy(Strategy::Manual);
    EXPECT_TRUE(optimizer->strategyPanelEnabled());

    startup->data().settings().set<"OptimizeOnOpen">(true);
    ASSERT_TRUE(commands->LoadJob());
    // A job opened anew starts from the default strategy.
    EXPECT_EQ(optimizer->controls().strategy, DefaultStrategy(startup->data().settings()));
    EXPECT_FALSE(optimizer->strategyPanelEnabled());
    ASSERT_TRUE(optimizer->running());
    // A second LoadJob is refused while the batch runs; once it finishes, every material line is
    // checked.
    EXPECT_FALSE(commands->LoadJob()) << "not while the batch runs";
    ASSERT_TRUE(optimizer->waitForFinished());
    for (int i = 0; i < lines().count(); ++i)
        EXPECT_TRUE(lines().at(i).checked) << i;
}

// Edging runs the given callback as the window and afterwards reads the edging codes again, so a
// code added while it ran is found and the parts banded with it show its colour, 255.
TEST_F(MainCommandsTest, EdgingShowsTheWindowAndThenReadsTheEdgingCodesAnew) {
    ASSERT_TRUE(commands->Start(partsFile("kitchen.csv")));
    Session& session = startup->session();
    EXPECT_EQ(session.edgingList().find("W1"), nullptr);
    int shown = 0;
    // Another program adds an edging while the window is open; its code is known afterwards.
    const auto addEdging = [&] {
        ++shown;
        QSqlQuery q(startup->data().db());
        ASSERT_TRUE(
            q.exec("INSERT INTO [Edging] ([Code], [TH], [Thickness], [Color]) VALUES ('W1', 1, '1', 255)"));
    };
    EXPECT_TRUE(commands->Edging(addEdging));
    EXPECT_EQ(shown, 1);
    ASSERT_NE(session.edgingList().find("W1"), nullptr);
    PartModel& parts = session.parts();
    int banded = 0;
    for (int row = 0; row < parts.rowCount(); ++row)
        if (parts.value(row, PartModel::Edging).toString().startsWith("W1-")) {
            ++banded;
            EXPECT_EQ(parts.value(row, PartModel::Edge_1).toInt(), 255) << "the parts show the new code";
        }
    EXPECT_GT(banded, 0);

    // Not while the session is busy: the user is told and no window opens.
    prompter.asked.clear();
    {
        const SessionBusy busy(session);
        EXPECT_FALSE(commands->Edging(addEdging));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform), QStringList{kSessionBusyMessage});
}

TEST(MainWindowCaption, NamesTheProgramTheDatabaseTheVersionAndTheJob) {
    // The caption joins the program, the quoted database file, the version and the job with " - ".
    EXPECT_EQ(MainWindowCaption("voranta_shop.db", "2.0.1.142", "Miller Kitchen"),
              "Voranta - 'voranta_shop.db' - Version: 2.0.1.142 - Miller Kitchen");
    // An empty job name leaves the trailing " - " in place.
    EXPECT_EQ(MainWindowCaption("voranta.db", "2.0.1.142", ""),
              "Voranta - 'voranta.db' - Version: 2.0.1.142 - ");
}

// With RestorePartsGrid off savePartsGridWidths still returns true but writes no parts.txt, and
// partsGridWidths comes back empty even after a file was written while the setting was on.
TEST_F(MainCommandsTest, ThePartsGridWidthsAreKeptOnlyWhileRestorePartsGridIsOn) {
    const QString file = startup->folder().filePath(QStringLiteral("parts.txt"));
    const QList<ColumnWidth> widths = {{"PartName", 140}, {"Length", 70}};
    startup->data().settings().set<"RestorePartsGrid">(false);
    EXPECT_TRUE(commands->savePartsGridWidths(widths));
    EXPECT_FALSE(QFileInfo::exists(file));

    startup->data().settings().set<"RestorePartsGrid">(true);
    ASSERT_TRUE(commands->savePartsGridWidths(widths));
    EXPECT_EQ(commands->partsGridWidths(), widths);
    startup->data().settings().set<"RestorePartsGrid">(false);
    EXPECT_TRUE(commands->partsGridWidths().isEmpty());
}

} // namespace
