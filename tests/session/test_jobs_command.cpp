// The main window's Jobs command without the window: a job chosen with OK is loaded, leaving without a choice
// keeps the job shown untouched, the question about filtered parts, the job deleted from under the window,
// and the refusal while an optimization runs.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/jobs_window_state.h"
#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/session.h"

namespace {

// Fixture running the full application startup over a temporary data folder, with the optimizer
// and the main commands built on its session.
class JobsCommandTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Every question the application asks goes to this prompter and is recorded there.
        startup = std::make_unique<AppStartup>(prompter);
        ASSERT_TRUE(startup->open()) << startup->errorString().toStdString();
        optimizer = std::make_unique<OptimizeCommands>(startup->session());
        commands = std::make_unique<MainCommands>(*startup, *optimizer);
        // Two jobs of the kitchen example; "garage" is shown.
        ASSERT_TRUE(commands->Start(partsFile("kitchen.csv")));
        ASSERT_TRUE(commands->ImportFile(partsFile("garage.csv")).has_value());
        ASSERT_EQ(commands->jobName(), "garage");
        // Cleared so that tests count only their own questions.
        prompter.asked.clear();
    }
    // Torn down in reverse order of construction, because commands refers to the optimizer and the
    // startup.
    void TearDown() override {
        commands.reset();
        optimizer.reset();
        startup.reset();
        DataFolderTest::TearDown();
    }
    // Copies the example list into the temp folder under the given name, only if it is not there
    // yet.
    QString partsFile(const QString& name) const {
        const QString file = QDir(tempPath()).filePath(name);
        if (!QFileInfo::exists(file))
            EXPECT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), file));
        return file;
    }
    QSqlDatabase db() { return startup->data().db(); }
    // Returns 0 when no job has that name, which tests use to show that a job is gone.
    int idOf(const QString& name) {
        QSqlQuery q(db());
        q.prepare("SELECT [ProjectID] FROM [Project] WHERE [Name] = ?");
        q.addBindValue(name);
        return q.exec() && q.next() ? q.value(0).toInt() : 0;
    }
    // Returns -1 when the query fails, so a failure differs from a count of 0.
    int count(const QString& sql, int projectId) {
        QSqlQuery q(db());
        q.prepare(sql);
        q.addBindValue(projectId);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }
    int partsOf(int projectId) {
        return count("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = ?", projectId);
    }
    int filteredOf(int projectId) {
        return count("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = ? AND [Flag] = 1", projectId);
    }
    void goTo(JobsWindowState& window, const QString& name) {
        window.setCurrentRow(window.model().rowOf(idOf(name)));
        // Catches a name whose job is not in the window's list.
        ASSERT_GE(window.currentRow(), 0) << name.toStdString();
    }
    MaterialsList& lines() { return startup->session().materialsList(); }

    ScriptedPrompter prompter;
    std::unique_ptr<AppStartup> startup;
    std::unique_ptr<OptimizeCommands> optimizer;
    std::unique_ptr<MainCommands> commands;
};

TEST_F(JobsCommandTest, AJobChosenWithOkIsLoaded) {
    int loaded = 0;
    // Counts jobLoaded emissions; a single load must emit it exactly once.
    QObject::connect(commands.get(), &MainCommands::jobLoaded, [&] { ++loaded; });
    // ManageJobs hands the callback the window state. Returning true closes it with a choice,
    // returning false leaves without one.
    const JobsOutcome outcome = commands->ManageJobs([&](JobsWindowState& window) {
        EXPECT_EQ(window.previousJobId(), idOf("garage"));
        EXPECT_EQ(window.model().nameAt(window.currentRow()), "garage") << "it opens on the job shown";
        goTo(window, "kitchen");
        return window.select() == JobCommandResult::Done;
    });
    EXPECT_EQ(outcome, JobsOutcome::Loaded);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(commands->jobName(), "kitchen");
    EXPECT_EQ(startup->data().settings().get<"ProjectName">(), "kitchen");
    // Kitchen's parts give four materials lines.
    EXPECT_EQ(lines().count(), 4);
    EXPECT_TRUE(commands->hasMaterials());
    EXPECT_TRUE(prompter.asked.empty()) << "no filtered parts, no question";
}

TEST_F(JobsCommandTest, LeavingWithoutAChoiceKeepsTheJobShownWithItsResults) {
    // A finished batch optimization provides results that leaving without a choice must keep.
    ASSERT_TRUE(optimizer->Batch());
    ASSERT_TRUE(optimizer->waitForFinished());
    const TMaterial* shown = optimizer->current();
    ASSERT_NE(shown, nullptr);
    int listChanges = 0;
    QObject::connect(&startup->session(), &Session::materialsListChanged, [&] { ++listChanges; });

    // Queued answer to the name prompt that window.add asks.
    prompter.texts.push_back(QStringLiteral("Attic"));
    const JobsOutcome outcome = commands->ManageJobs([&](JobsWindowState& window) {
        // Jobs added, selected and left: none of it reaches the job shown.
        EXPECT_EQ(window.add(), JobCommandResult::Done);
        goTo(window, "kitchen");
        EXPECT_EQ(window.select(), JobCommandResult::Done);
        // Selecting inside the window does not count: leaving with false keeps the job shown.
        return false;
    });
    EXPECT_EQ(outcome, JobsOutcome::Kept);
    EXPECT_EQ(listChanges, 0);
    EXPECT_EQ(commands->jobName(), "garage");
    EXPECT_EQ(startup->data().currentJobId(), idOf("garage"));
    EXPECT_EQ(startup->data().settings().get<"ProjectName">(), "garage");
    // The same material object, still checked: the results were neither rebuilt nor cleared.
    EXPECT_EQ(optimizer->current(), shown);
    EXPECT_TRUE(shown->checked);
    EXPECT_EQ(lines().count(), 4);
    EXPECT_GT(idOf("Attic"), 0) << "what the window did to the list stays";
}

TEST_F(JobsCommandTest, FilteredPartsOfTheJobNowCurrentAreClearedOnYes) {
    const int garage = idOf("garage");
    // Flags three of garage's parts, so the question shows the count 3.
    Exec(db(), QStringLiteral("UPDATE [Parts] SET [Flag] = 1 WHERE [ID] IN (SELECT [ID] FROM [Parts] WHERE "
                              "[ProjectID] = %1 LIMIT 3)")
                   .arg(garage));
    const QString question =
        QStringLiteral("This job has 3 filtered parts. \n Would you like to Clear the Filter?");
    const auto leave = [](JobsWindowState&) { return false; };

    // No answer is queued, so the confirmation is answered No, as the next check expects.
    EXPECT_EQ(commands->ManageJobs(leave), JobsOutcome::Kept);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm), QStringList{question});
    EXPECT_EQ(filteredOf(garage), 3) << "No keeps the filter";

    prompter.asked.clear();
    // Queued Yes for the next question.
    prompter.confirmations.push_back(true);
    EXPECT_EQ(commands->ManageJobs(leave), JobsOutcome::Kept);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm), QStringList{question});
    EXPECT_EQ(filteredOf(garage), 0);
    // Clearing the filter removes the marks only; all 67 parts stay.
    EXPECT_EQ(partsOf(garage), 67);
    EXPECT_EQ(startup->session().parts().filteredCount(), 0) << "the parts grid counts anew";

    // The question is about the job chosen, not the one shown before.
    const int kitchen = idOf("kitchen");
    Exec(db(), QStringLiteral("UPDATE [Parts] SET [Flag] = 1 WHERE [ProjectID] = %1").arg(kitchen));
    prompter.asked.clear();
    // The question is asked about kitchen after it loads. Its 67 flags stay because no Yes is
    // queued.
    EXPECT_EQ(commands->ManageJobs([&](JobsWindowState& window) {
        goTo(window, "kitchen");
        return window.select() == JobCommandResult::Done;
    }),
              JobsOutcome::Loaded);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm),
              QStringList{
                  QStringLiteral("This job has 67 filtered parts. \n Would you like to Clear the Filter?")});
    EXPECT_EQ(filteredOf(kitchen), 67);
}

TEST_F(JobsCommandTest, AfterEveryJobIsDeletedTheWindowIsLeftWithNoJobShown) {
    const JobsOutcome outcome = commands->ManageJobs([&](JobsWindowState& window) {
        // After the first delete, the shown job is gone, so the window cannot be left while other
        // jobs remain.
        for (bool first = true; window.model().rowCount() > 0; first = false) {
            if (!first) EXPECT_FALSE(window.canLeave()) << "a job must be chosen while there are jobs";
            if (window.remove(Confirm::Skip) != JobCommandResult::Done) return false;
        }
        EXPECT_TRUE(window.canLeave()) << "nothing is left to choose";
        return false;
    });
    // Loaded even though the callback returned false: the job shown was deleted, so the window
    // leaves with no job loaded.
    EXPECT_EQ(outcome, JobsOutcome::Loaded);
    EXPECT_EQ(startup->data().currentJobId(), 0);
    EXPECT_TRUE(commands->jobName().isEmpty());
    EXPECT_EQ(lines().count(), 0);
    EXPECT_FALSE(commands->hasMaterials());
    EXPECT_TRUE(prompter.textsOf(ScriptedPrompter::Kind::Confirm).isEmpty());
}

TEST_F(JobsCommandTest, AJobMergedIntoTheJobShownIsLoadedAgain) {
    const int kitchen = idOf("kitchen");
    // Queued answer giving kitchen's id to the merge prompt, so kitchen is merged into garage.
    prompter.texts.push_back(QString::number(kitchen));
    const JobsOutcome outcome = commands->ManageJobs([&](JobsWindowState& window) {
        // The grid's record commands reach the window while it is open.
        EXPECT_TRUE(startup->session().NavigateAction(int(Dataset::Jobs), int(RecordAction::Edit)));
        EXPECT_TRUE(window.model().isEditing());
        EXPECT_TRUE(startup->session().NavigateAction(int(Dataset::Jobs), int(RecordAction::Cancel)));
        goTo(window, "garage");
        return window.merge() == JobCommandResult::Done;
    });
    EXPECT_EQ(outcome, JobsOutcome::Loaded);
    EXPECT_EQ(commands->jobName(), "garage");
    // Both copies of the list have 67 parts, so 134, and kitchen no longer exists.
    EXPECT_EQ(partsOf(idOf("garage")), 134);
    EXPECT_EQ(idOf("kitchen"), 0);
    EXPECT_EQ(startup->session().parts().rowCount(), 134);
    EXPECT_FALSE(startup->session().NavigateAction(int(Dataset::Jobs), int(RecordAction::Edit)))
        << "no jobs window, no jobs dataset";
}

TEST_F(JobsCommandTest, TheCommandIsRefusedWhileTheSessionIsBusy) {
    bool shown = false;
    {
        const SessionBusy busy(startup->session());
        // The busy session refuses before the window opens, so the callback never runs.
        EXPECT_EQ(commands->ManageJobs([&](JobsWindowState&) { return shown = true; }), JobsOutcome::Refused);
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform), QStringList{kSessionBusyMessage});
    EXPECT_EQ(commands->jobName(), "garage");
}

} // namespace
