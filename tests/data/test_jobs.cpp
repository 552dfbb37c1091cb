// Jobs: choosing, adding, renaming, merging and deleting them, the default job and the option bits.
#include "test_jobs_support.h"

#include "data/job_commands.h"

#include <QFileInfo>

#include <optional>
#include <utility>

namespace {

using Kind = ScriptedPrompter::Kind;
using R = JobCommandResult;

// Fixture that builds the JobCommands over the store only after the base SetUp has run, and
// records every optionBitsSelected and jobDataDeleted signal in offered and dataDeleted. Tests can
// then check which of those signals fired, how often and with what values.
class JobCommandsTest : public JobsTest {
protected:
    void SetUp() override {
        JobsTest::SetUp();
        m_commands.emplace(store());
        // Each emission appends its two values as one JobBits entry, so tests compare the whole
        // sequence; an add with current bits 5 and 6 leaves exactly {{5, 6}}.
        QObject::connect(&store(), &JobStore::optionBitsSelected, [this](int bits, int bits2) {
            offered.push_back({bits, bits2});
        });
        QObject::connect(&store(), &JobStore::jobDataDeleted, [this](int id) { dataDeleted.push_back(id); });
    }
    JobCommands& commands() { return *m_commands; }
    // The messages shown since the last call.
    QStringList messages() {
        // Reads the Inform texts and then clears every recorded prompt of every kind, so a check
        // of asked or textsOf made after this call sees only later prompts.
        const QStringList shown = prompter.textsOf(Kind::Inform);
        prompter.asked.clear();
        return shown;
    }
    // Counts every row in Project, the Default job included, so a fresh fixture already counts
    // one.
    int jobCount() const { return QueryValue(db(), "SELECT COUNT(*) FROM [Project]").toInt(); }
    // Matches the name with SQL equality and returns 0 when the query fails or no row matches;
    // tests treat 0 as "not stored".
    int idOf(const QString& name) const {
        QSqlQuery q(db());
        q.prepare("SELECT [ProjectID] FROM [Project] WHERE [Name] = ?");
        q.addBindValue(name);
        return q.exec() && q.next() ? q.value(0).toInt() : 0;
    }
    JobBits bitsOf(int projectId) const {
        return {jobValue(projectId, "Bits").toInt(), jobValue(projectId, "Bits2").toInt()};
    }

    // One entry per optionBitsSelected emission, in emission order.
    std::vector<JobBits> offered;
    std::vector<int> dataDeleted;

private:
    // Held in an optional so it can be constructed in SetUp, after the store it is given exists.
    std::optional<JobCommands> m_commands;
};

// A null message becomes an empty list, so cases without a message expect no Inform text at all.
QStringList Only(const char* message) {
    return message ? QStringList{QString::fromUtf8(message)} : QStringList{};
}

// Names are trimmed before the length check: "  abc  " becomes "abc" and is refused as too short,
// while "ab c" (4 characters) is accepted. 50 characters pass and 51 are refused. Existing names
// match ignoring letter case, including "Ü" against "ü". Quotes, slashes and SQL text are stored
// unchanged.
TEST_F(JobCommandsTest, AddTrimsTheNameAndRefusesShortAndTakenNames) {
    insertJob(5, "Kitchen");
    insertJob(6, QString::fromUtf8("Übungsraum"));
    struct Case {
        std::optional<QString> typed;
        R result;
        const char* message;
        QString stored;
    };
    const Case cases[] = {
        {"ab c", R::Done, nullptr, "ab c"},
        {"  abc  ", R::Refused, job_text::kNameTooShort, {}},
        {"", R::Refused, job_text::kNameTooShort, {}},
        {std::nullopt, R::Cancelled, nullptr, {}},
        {"KITCHEN", R::Refused, job_text::kJobExists, {}},
        {" kitchen ", R::Refused, job_text::kJobExists, {}},
        {QString::fromUtf8("ÜBUNGSRAUM"), R::Refused, job_text::kJobExists, {}},
        {QString(51, u'x'), R::Refused, job_text::kNameTooLong, {}},
        {QString(50, u'y'), R::Done, nullptr, QString(50, u'y')},
        {"  O'Brien \"Big\" Kitchen ", R::Done, nullptr, "O'Brien \"Big\" Kitchen"},
        {"Smith 1/2 bath ..\\..", R::Done, nullptr, "Smith 1/2 bath ..\\.."},
        {"x'); DROP TABLE [Parts]; --", R::Done, nullptr, "x'); DROP TABLE [Parts]; --"},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output; a cancelled prompt is shown as "(cancelled)".
        SCOPED_TRACE(c.typed.value_or("(cancelled)").toStdString());
        const int before = jobCount();
        // One answer per case; std::nullopt stands for the user cancelling the prompt.
        prompter.texts = {c.typed};
        EXPECT_EQ(commands().add(), c.result);
        // Holds only this case's question, because messages() in the previous pass cleared
        // everything that was asked before.
        EXPECT_EQ(prompter.textsOf(Kind::AskText), QStringList{"New Job"});
        EXPECT_EQ(messages(), Only(c.message));
        // The count rises by one only for a Done case, so every refusal and every cancel must
        // leave the table as it was.
        EXPECT_EQ(jobCount(), before + (c.result == R::Done ? 1 : 0));
        if (c.result != R::Done) continue;
        // A Done case must be findable under its trimmed name and become the current job.
        EXPECT_NE(idOf(c.stored), 0);
        EXPECT_EQ(data().currentJobName(), c.stored);
        EXPECT_EQ(data().currentJobId(), idOf(c.stored));
    }
    // The name that reads like an SQL statement was stored as text, so the Parts table still
    // answers the query.
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Parts]"), 0); // still there
}

// The current job is set to id 1 with bits 5 and 6, so the new job must copy those bits, start
// with an empty Note and identical create and modified dates, and fire optionBitsSelected once
// with {5, 6}.
TEST_F(JobCommandsTest, AnAddedJobIsCurrentWithTheCurrentBitsAndBothDatesNow) {
    data().setCurrentJob(1, "Default", 5, 6);
    // Taken before the add so the stored Create_Date, compared as text, can be checked to be no
    // earlier.
    const QString before = JobTimestamp();
    ASSERT_TRUE(store().addJob("Bathroom")) << store().errorString().toStdString();
    const int id = idOf("Bathroom");
    // Greater than 1 because the Default job already holds id 1.
    EXPECT_GT(id, 1);
    EXPECT_EQ(data().currentJobId(), id);
    EXPECT_EQ(bitsOf(id), (JobBits{5, 6}));
    EXPECT_EQ(jobValue(id, "Note"), "");
    EXPECT_GE(jobValue(id, "Create_Date").toString(), before);
    EXPECT_EQ(jobValue(id, "Create_Date"), jobValue(id, "Modified_Date"));
    EXPECT_EQ(storedProjectName(), "Bathroom");
    EXPECT_EQ(data().settings().get<"ProjectName">(), "Bathroom");
    EXPECT_EQ(offered, (std::vector<JobBits>{{5, 6}}));
}

// selectJob matches the exact name: "kitchen" fails with an empty error string, so "not found"
// stays apart from a database error. Pantry's bits are {0, 9}; selecting it adds nothing to
// offered, which keeps only Kitchen's {3, 4}.
TEST_F(JobCommandsTest, SelectTakesTheExactNameAndOffersBitsAboveZero) {
    insertJob(7, "Kitchen", 3, 4);
    insertJob(8, "Pantry", 0, 9);
    EXPECT_FALSE(store().selectJob("kitchen"));
    EXPECT_TRUE(store().errorString().isEmpty());
    EXPECT_EQ(commands().select("kitchen"), R::Refused);
    EXPECT_EQ(messages(), QStringList{"There is no job named \"kitchen\"."});
    EXPECT_NE(data().currentJobId(), 7);

    ASSERT_EQ(commands().select("Kitchen"), R::Done);
    EXPECT_EQ(data().currentJobId(), 7);
    EXPECT_EQ((JobBits{data().jobBits(), data().jobBits2()}), (JobBits{3, 4}));
    EXPECT_EQ(storedProjectName(), "Kitchen");
    ASSERT_TRUE(store().selectJob("Pantry"));
    EXPECT_EQ((JobBits{data().jobBits(), data().jobBits2()}), (JobBits{0, 9}));
    EXPECT_EQ(offered, (std::vector<JobBits>{{3, 4}}));

    // Start-up opens the job remembered last.
    data().setCurrentJob(0, {}, 0, 0);
    // The current job was cleared on the line before, so the id can only come from the remembered
    // name, which is Pantry, the job selected last.
    ASSERT_TRUE(store().selectSavedJob());
    EXPECT_EQ(data().currentJobId(), 8);
}

// jobExists ignores letter case, also for "Ü", but does not trim and does not match prefixes. add
// refuses "kitchen", and the count stays at 4: Default plus the three inserted jobs.
TEST_F(JobCommandsTest, JobExistsIgnoresLetterCaseEvenAmongJobsThatDifferOnlyInCase) {
    insertJob(7, "Kitchen");
    insertJob(8, "KITCHEN");
    insertJob(9, QString::fromUtf8("KÜCHE"));
    EXPECT_TRUE(store().jobExists("kitchen"));
    EXPECT_TRUE(store().jobExists(QString::fromUtf8("küche")));
    EXPECT_FALSE(store().jobExists("kitchen "));
    EXPECT_FALSE(store().jobExists("Kitche"));
    prompter.texts = {"kitchen"};
    EXPECT_EQ(commands().add(), R::Refused);
    EXPECT_EQ(jobCount(), 4);
}

// Rename compares names with letter case: "Kitchen", the job's own name, is refused as taken,
// while "PANTRY" is accepted beside "Pantry". Blank names are refused as empty, yet "ab" passes,
// so rename keeps no minimum length. The current name and the stored project name follow every
// change to job 7.
TEST_F(JobCommandsTest, RenameComparesWithLetterCaseAndTheCurrentJobStaysRemembered) {
    insertJob(7, "Kitchen");
    insertJob(8, "Pantry");
    ASSERT_TRUE(store().selectJob("Kitchen"));
    struct Step {
        std::optional<QString> typed;
        R result;
        const char* message;
        QString nameAfter;
    };
    const Step steps[] = {
        {"Pantry", R::Refused, job_text::kNameTaken, "Kitchen"},
        {"Kitchen", R::Refused, job_text::kNameTaken, "Kitchen"},
        {"", R::Refused, job_text::kNameEmpty, "Kitchen"},
        {"   ", R::Refused, job_text::kNameEmpty, "Kitchen"},
        {QString(51, u'z'), R::Refused, job_text::kNameTooLong, "Kitchen"},
        {std::nullopt, R::Cancelled, nullptr, "Kitchen"},
        {"PANTRY", R::Done, nullptr, "PANTRY"},
        {"ab", R::Done, nullptr, "ab"},
        {"Joe's \"new\" kitchen", R::Done, nullptr, "Joe's \"new\" kitchen"},
    };
    // The name the next prompt is expected to offer, which is the job's name after the previous
    // step.
    QString shown = "Kitchen";
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed.value_or("(cancelled)").toStdString());
        prompter.texts = {s.typed};
        EXPECT_EQ(commands().rename(7), s.result);
        // The question offers the name the job has.
        ASSERT_EQ(prompter.asked.size(), s.message ? 2u : 1u);
        EXPECT_EQ(prompter.asked[0].text, "New Name");
        EXPECT_EQ(prompter.asked[0].candidates, QStringList{shown});
        EXPECT_EQ(messages(), Only(s.message));
        EXPECT_EQ(jobValue(7, "Name"), s.nameAfter);
        EXPECT_EQ(data().currentJobName(), s.nameAfter);
        EXPECT_EQ(storedProjectName(), s.nameAfter);
        // Carries the name forward so the next step's candidate check matches it.
        shown = s.nameAfter;
    }
    EXPECT_EQ(jobValue(8, "Name"), "Pantry");

    // Another job's name changes alone.
    prompter.texts = {"Larder"};
    // Job 8 is not current, so the stored project name keeps job 7's last name.
    EXPECT_EQ(commands().rename(8), R::Done);
    EXPECT_EQ(storedProjectName(), shown);
    // An id with no job is refused, and the message names the id.
    EXPECT_EQ(commands().rename(99), R::Refused);
    EXPECT_EQ(messages(), QStringList{"There is no job with ID 99."});
}

TEST_F(JobCommandsTest, DeleteAsksThenRemovesTheJobWithAllItsData) {
    insertJob(7, "Kitchen");
    insertJobData(7);
    insertJob(8, "Pantry");
    insertJobData(8);
    // The row counts that dataCounts reports per table after insertJobData: two rows in the first
    // table and one in each of the other five.
    const QList<int> full = {2, 1, 1, 1, 1, 1};

    prompter.confirmations = {false};
    // A "no" at the confirmation cancels the delete and leaves all six counts as they were.
    EXPECT_EQ(commands().remove(7), R::Cancelled);
    EXPECT_EQ(prompter.textsOf(Kind::Confirm), QStringList{"Do you wish to delete the selected Job?"});
    EXPECT_EQ(dataCounts(7), full);

    prompter.confirmations = {true};
    EXPECT_EQ(commands().remove(7), R::Done);
    EXPECT_EQ(jobNames(), QStringList({"Default", "Pantry"}));
    // After a confirmed delete, job 7 has no rows left in any of the six tables, job 8 keeps all
    // of its rows, and jobDataDeleted fired once, with 7.
    EXPECT_EQ(dataCounts(7), QList<int>(6, 0));
    EXPECT_EQ(dataCounts(8), full);
    EXPECT_EQ(dataDeleted, std::vector<int>{7});

    // Ctrl held: no question.
    prompter.asked.clear();
    EXPECT_EQ(commands().remove(8, Confirm::Skip), R::Done);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(jobNames(), QStringList{"Default"});
}

TEST_F(JobCommandsTest, TheDefaultJobIsProtectedOnlyWhileTheSecondBitsGroupIsInUse) {
    // With dxfTwice set, deleting job 1 is refused before any confirmation is asked; with it
    // cleared, job 1 goes like any other job and no job is left.
    database().config().dxfTwice = true;
    EXPECT_EQ(commands().remove(1), R::Refused);
    EXPECT_EQ(prompter.textsOf(Kind::Confirm), QStringList{});
    EXPECT_EQ(messages(), Only(job_text::kDeleteDefault));
    EXPECT_EQ(jobNames(), QStringList{"Default"});

    database().config().dxfTwice = false;
    prompter.confirmations = {true};
    EXPECT_EQ(commands().remove(1), R::Done);
    EXPECT_EQ(jobCount(), 0);
}

TEST_F(JobCommandsTest, DeletingTheCurrentJobLeavesNoJobCurrent) {
    insertJob(7, "Kitchen", 3, 4);
    ASSERT_TRUE(store().selectJob("Kitchen"));
    // Deleting the current job clears both its id and its name; deleting the same id again fails
    // and sets an error string.
    ASSERT_TRUE(store().deleteJob(7));
    EXPECT_EQ(data().currentJobId(), 0);
    EXPECT_EQ(data().currentJobName(), "");
    EXPECT_FALSE(store().deleteJob(7));
    EXPECT_FALSE(store().errorString().isEmpty());
}

TEST_F(JobCommandsTest, AFailedDeleteChangesNothing) {
    insertJob(7, "Kitchen");
    insertJobData(7);
    // Makes deletes from Hardware fail, so the delete stops partway through.
    breakTable("Hardware", "DELETE");
    EXPECT_EQ(commands().remove(7, Confirm::Skip), R::Failed);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    // The text of the database failure reaches the single Inform message.
    EXPECT_TRUE(shown[0].contains("disk trouble")) << shown[0].toStdString();
    EXPECT_EQ(jobValue(7, "Name"), "Kitchen");
    // The job row and all six counts are unchanged, so rows deleted before the failing table are
    // not lost.
    EXPECT_EQ(dataCounts(7), QList<int>({2, 1, 1, 1, 1, 1}));

    // deleteJobData alone fails the same way and emits no jobDataDeleted.
    EXPECT_FALSE(store().deleteJobData(7));
    EXPECT_EQ(dataCounts(7), QList<int>({2, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(dataDeleted.empty());
}

TEST_F(JobCommandsTest, MergingJob12IntoJob7MovesItsDataAndDropsItsPlansAndItself) {
    insertJob(7, "Kitchen");
    insertJobData(7, 1);
    insertJob(12, "Kitchen extras");
    insertJobData(12, 1);
    insertJob(13, "Other");
    insertJobData(13, 1);
    // Spaces around the typed id are trimmed before it is parsed.
    prompter.texts = {" 12 "};
    ASSERT_EQ(commands().merge(7), R::Done);
    EXPECT_EQ(prompter.textsOf(Kind::AskText), QStringList{"Job ID"});
    EXPECT_EQ(messages(), QStringList{});
    // Worked counts: {2,1,1,1,1,1} plus {2,1,1,1,1,1} gives {4,2,2,2,2,2}, except in the second
    // table, which stays at 1 because job 12's row there is dropped rather than moved. Job 12's
    // rows and job 12 itself are gone; job 13 is untouched.
    EXPECT_EQ(dataCounts(7), QList<int>({4, 1, 2, 2, 2, 2}));
    EXPECT_EQ(dataCounts(12), QList<int>(6, 0));
    EXPECT_FALSE(jobValue(12, "Name").isValid());
    EXPECT_EQ(dataCounts(13), QList<int>({2, 1, 1, 1, 1, 1}));
    // The merged parts keep their numbers.
    EXPECT_EQ(QueryColumn(db(), "SELECT [PartID] FROM [Parts] WHERE [ProjectID] = 7 ORDER BY [ID]"),
              QStringList({"1", "2", "1", "2"}));
    // Merging touches the target job: its Modified_Date moves past the fixture's stored date.
    EXPECT_GT(jobValue(7, "Modified_Date").toString(), "2020-01-01T00:00:00.000");
    EXPECT_EQ(data().currentJobId(), 7);
    EXPECT_EQ(storedProjectName(), "Kitchen");
}

// Any text that is not a single integer gives kNotAnInteger; the target's own id, even with
// spaces, gives kMergeIntoItself; unknown and negative ids give kNoSuchId. Each case must leave
// job 12's data and the count of three jobs unchanged.
TEST_F(JobCommandsTest, MergeTellsWhatIsWrongWithTheIdAndChangesNothing) {
    insertJob(7, "Kitchen");
    insertJobData(7);
    insertJob(12, "Kitchen extras");
    insertJobData(12);
    struct Case {
        std::optional<QString> typed;
        R result;
        const char* message;
    };
    const Case cases[] = {
        {"abc", R::Refused, job_text::kNotAnInteger},  {"", R::Refused, job_text::kNotAnInteger},
        {"1.5", R::Refused, job_text::kNotAnInteger},  {"12 13", R::Refused, job_text::kNotAnInteger},
        {"7", R::Refused, job_text::kMergeIntoItself}, {" 7 ", R::Refused, job_text::kMergeIntoItself},
        {"99", R::Refused, job_text::kNoSuchId},       {"-12", R::Refused, job_text::kNoSuchId},
        {std::nullopt, R::Cancelled, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("(cancelled)").toStdString());
        prompter.texts = {c.typed};
        EXPECT_EQ(commands().merge(7), c.result);
        EXPECT_EQ(messages(), Only(c.message));
        EXPECT_EQ(dataCounts(12), QList<int>({2, 1, 1, 1, 1, 1}));
        EXPECT_EQ(jobCount(), 3);
    }
    // Pins the exact wording of the merge-into-itself message.
    EXPECT_EQ(QString(job_text::kMergeIntoItself),
              "The ID you entered is the Current Project.\nPlease choose a different Project.");
}

TEST_F(JobCommandsTest, AFailedMergeChangesNothing) {
    insertJob(7, "Kitchen");
    insertJobData(7, 1);
    insertJob(12, "Kitchen extras");
    insertJobData(12, 2);
    // Makes the last step, removing job 12's row, fail after the data has been handled.
    breakTable("Project", "DELETE");
    prompter.texts = {"12"};
    EXPECT_EQ(commands().merge(7), R::Failed);
    EXPECT_TRUE(messages().join("").contains("disk trouble"));
    // Both jobs end with their original counts, and job 12 keeps its name.
    EXPECT_EQ(dataCounts(7), QList<int>({2, 1, 1, 1, 1, 1}));
    EXPECT_EQ(dataCounts(12), QList<int>({2, 1, 1, 1, 1, 1}));
    EXPECT_EQ(jobValue(12, "Name"), "Kitchen extras");
}

TEST_F(JobCommandsTest, TheDefaultJobIsTheSingleJobTheSettingsName) {
    JobRef job;
    ASSERT_TRUE(store().getDefaultJob(job));
    // A fresh database names job 1, "Default", as the default job.
    EXPECT_EQ(job, (JobRef{1, "Default"}));
    insertJob(7, "Kitchen", 3, 4);
    // setDefault writes the id both to the Defaults table and to the settings.
    EXPECT_EQ(commands().setDefault(7), R::Done);
    EXPECT_EQ(QueryValue(db(), "SELECT [DefaultProjectID] FROM [Defaults]"), 7);
    EXPECT_EQ(data().settings().get<"DefaultProjectID">(), 7);
    ASSERT_TRUE(store().getDefaultJob(job));
    EXPECT_EQ(job, (JobRef{7, "Kitchen"}));
    JobBits bits;
    ASSERT_TRUE(store().getDefaultJobBits(bits));
    EXPECT_EQ(bits, (JobBits{3, 4}));

    // Naming a missing job succeeds, but reading it back then gives an empty JobRef and empty
    // JobBits.
    ASSERT_TRUE(store().setDefaultJob(99));
    ASSERT_TRUE(store().getDefaultJob(job));
    EXPECT_EQ(job, JobRef{});
    ASSERT_TRUE(store().getDefaultJobBits(bits));
    EXPECT_EQ(bits, JobBits{});
}

// updateAll copies the default job's bits, {3, 4} from job 7, to jobs 1, 7 and 8. The current job,
// Pantry, also gets them in memory.
TEST_F(JobCommandsTest, UpdateAllGivesEveryJobTheDefaultJobsBits) {
    insertJob(7, "Kitchen", 3, 4);
    insertJob(8, "Pantry", 5, 6);
    ASSERT_TRUE(store().setDefaultJob(7));
    ASSERT_TRUE(store().selectJob("Pantry"));
    EXPECT_EQ(commands().updateAll(), R::Done);
    for (int id : {1, 7, 8})
        EXPECT_EQ(bitsOf(id), (JobBits{3, 4})) << id;
    // Storing the current job's bits later keeps them.
    EXPECT_EQ((JobBits{data().jobBits(), data().jobBits2()}), (JobBits{3, 4}));
}

TEST_F(JobCommandsTest, UpdateAllWithoutADefaultJobSaysSoAndChangesNothing) {
    insertJob(7, "Kitchen", 3, 4);
    // With no default job, updateAll is refused with kNeedDefault and no job's bits change; job 1
    // keeps the {0, 0} it was created with.
    ASSERT_TRUE(store().setDefaultJob(0));
    EXPECT_EQ(commands().updateAll(), R::Refused);
    EXPECT_EQ(messages(), Only(job_text::kNeedDefault));
    EXPECT_EQ(bitsOf(7), (JobBits{3, 4}));
    EXPECT_EQ(bitsOf(1), (JobBits{0, 0}));
}

TEST_F(JobCommandsTest, CopyingBitsFromAMissingJobKeepsEveryJobsBits) {
    insertJob(7, "Kitchen", 3, 4);
    // Copying from an id with no job fails with an error string and leaves job 7's bits alone.
    EXPECT_FALSE(store().copyBitsToAllJobs(99));
    EXPECT_FALSE(store().errorString().isEmpty());
    EXPECT_EQ(bitsOf(7), (JobBits{3, 4}));
}

TEST_F(JobCommandsTest, AnImportCreatesItsJobWithTheDefaultJobsBits) {
    // The import takes the default job's bits, {3, 4}, not the current job's {9, 9}. The new job
    // becomes current and fires optionBitsSelected with {3, 4}.
    insertJob(7, "Template", 3, 4);
    ASSERT_TRUE(store().setDefaultJob(7));
    data().setCurrentJob(1, "Default", 9, 9);
    // The import has no minimum length.
    ASSERT_TRUE(store().createOrReplaceJob(false, "abc")) << store().errorString().toStdString();
    const int id = idOf("abc");
    EXPECT_GT(id, 7);
    EXPECT_EQ(bitsOf(id), (JobBits{3, 4}));
    EXPECT_EQ(data().currentJobId(), id);
    EXPECT_EQ((JobBits{data().jobBits(), data().jobBits2()}), (JobBits{3, 4}));
    EXPECT_EQ(storedProjectName(), "abc");
    EXPECT_EQ(offered, (std::vector<JobBits>{{3, 4}}));
}

TEST_F(JobCommandsTest, AnImportIntoAnExistingJobReplacesItsDataOnly) {
    insertJob(7, "Kitchen", 1, 1);
    insertJobData(7);
    insertJob(8, "Pantry");
    insertJobData(8);
    // Gives the default job, job 1, bits {2, 3}, which the replaced job should take on.
    Exec(db(), "UPDATE [Project] SET [Bits] = 2, [Bits2] = 3 WHERE [ProjectID] = 1");
    // Found without regard to letter case, as the import found that it exists.
    ASSERT_TRUE(store().createOrReplaceJob(true, "kitchen")) << store().errorString().toStdString();
    // Replacing keeps the row, so there are still three jobs. Job 7's data is cleared, its bits
    // become the default job's {2, 3}, and both dates are reset to the same new time. The stored
    // name keeps its original case, "Kitchen", and jobDataDeleted fires once with 7.
    EXPECT_EQ(jobCount(), 3);
    EXPECT_EQ(dataCounts(7), QList<int>(6, 0));
    EXPECT_EQ(dataCounts(8), QList<int>({2, 1, 1, 1, 1, 1}));
    EXPECT_EQ(bitsOf(7), (JobBits{2, 3}));
    EXPECT_GT(jobValue(7, "Create_Date").toString(), "2020-01-01T00:00:00.000");
    EXPECT_EQ(jobValue(7, "Create_Date"), jobValue(7, "Modified_Date"));
    EXPECT_EQ(jobValue(7, "Name"), "Kitchen");
    EXPECT_EQ(storedProjectName(), "Kitchen");
    EXPECT_EQ(data().currentJobId(), 7);
    EXPECT_EQ(dataDeleted, std::vector<int>{7});
}

// Without replace, a taken name (ignoring case), an empty name and a 51-character name are refused
// with an Inform message and no error string. With replace, a missing "Garage" is created once and
// then reused, so only one Garage exists.
TEST_F(JobCommandsTest, AnImportNeverAppendsAJobWhoseNameIsTaken) {
    struct Case {
        bool replace;
        QString name;
        bool done;
        const char* message;
    };
    const Case cases[] = {
        {false, "DEFAULT", false, job_text::kJobExists},
        {false, "", false, job_text::kNameEmpty},
        {false, QString(51, u'n'), false, job_text::kNameTooLong},
        {true, "Garage", true, nullptr},
        {true, "Garage", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(store().createOrReplaceJob(c.replace, c.name), c.done);
        EXPECT_TRUE(store().errorString().isEmpty());
        EXPECT_EQ(messages(), Only(c.message));
    }
    EXPECT_EQ(jobNames(), QStringList({"Default", "Garage"}));
}

TEST_F(JobCommandsTest, AFailedReplaceKeepsTheJobAndItsData) {
    insertJob(7, "Kitchen", 1, 1);
    insertJobData(7);
    // Makes the data clearing fail, so the replace cannot finish.
    breakTable("Hardware", "DELETE");
    EXPECT_FALSE(store().createOrReplaceJob(true, "Kitchen"));
    EXPECT_TRUE(store().errorString().contains("disk trouble"));
    // Data, Create_Date and bits all keep their fixture values after the failure.
    EXPECT_EQ(dataCounts(7), QList<int>({2, 1, 1, 1, 1, 1}));
    EXPECT_EQ(jobValue(7, "Create_Date"), "2020-01-01T00:00:00.000");
    EXPECT_EQ(bitsOf(7), (JobBits{1, 1}));
}

TEST_F(JobCommandsTest, StoringBitsAndTouchingChangeOnlyTheCurrentJob) {
    insertJob(7, "Kitchen");
    insertJob(8, "Pantry");
    // Job id 0 means no current job: both calls succeed but update no row, so no job gets Bits 11.
    data().setCurrentJob(0, {}, 11, 12);
    ASSERT_TRUE(store().storeJobBits());
    ASSERT_TRUE(store().touchJob());
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Project] WHERE [Bits] = 11"), 0);

    ASSERT_TRUE(store().selectJob("Kitchen"));
    data().setJobBits(11, 12);
    // Only job 7, now current, takes the bits and a new Modified_Date; its Create_Date and job 8
    // are untouched.
    ASSERT_TRUE(store().storeJobBits());
    ASSERT_TRUE(store().touchJob());
    EXPECT_EQ(bitsOf(7), (JobBits{11, 12}));
    EXPECT_EQ(bitsOf(8), (JobBits{0, 0}));
    EXPECT_GT(jobValue(7, "Modified_Date").toString(), "2020-01-01T00:00:00.000");
    EXPECT_EQ(jobValue(7, "Create_Date"), "2020-01-01T00:00:00.000");
    EXPECT_EQ(jobValue(8, "Modified_Date"), "2020-01-01T00:00:00.000");
}

// Every name maps to one entry directly inside jobsPath, never ".", ".." or empty, even when it
// holds separators or is empty. Plain names and quotes pass through unchanged.
TEST(JobFolder, EveryJobNameIsOneFolderInsideTheJobsFolder) {
    const DataFolder folder("/data/Tessaly32");
    const char* const names[] = {"Kitchen", "Smith 1/2 bath", "../../etc", "..",
                                 ".",       "a\\b",           "tab\tname", ""};
    for (const char* name : names) {
        const QFileInfo path(JobFolderPath(folder, QString::fromUtf8(name)));
        EXPECT_EQ(path.absolutePath(), folder.jobsPath()) << name;
        EXPECT_NE(path.fileName(), "..") << name;
        EXPECT_NE(path.fileName(), ".") << name;
        EXPECT_FALSE(path.fileName().isEmpty()) << name;
    }
    EXPECT_EQ(QFileInfo(JobFolderPath(folder, "Kitchen")).fileName(), "Kitchen");
    EXPECT_EQ(QFileInfo(JobFolderPath(folder, "O'Brien \"Big\"")).fileName(), "O'Brien \"Big\"");
}

} // namespace
