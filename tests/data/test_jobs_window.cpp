// The jobs window without its widgets: the name checks under their captions, the buttons' enabled states,
// edit mode, copying option bits between rows, and leaving the window (also after the last job is gone).
#include "test_jobs_support.h"

#include "data/jobs_window_state.h"

#include <optional>

namespace {

using Kind = ScriptedPrompter::Kind;
using R = JobCommandResult;

// Fixture with exactly three jobs (Kitchen 5, Bath 6, Garage 7), each with known Bits and Bits2
// values, and Bath as the current job holding two parts; the window is built lazily on top of the
// job store.
class JobsWindowTest : public JobsTest {
protected:
    void SetUp() override {
        JobsTest::SetUp();
        // The template's own jobs are cleared so that the name sort gives exactly Bath, Garage,
        // Kitchen at rows 0, 1 and 2.
        Exec(db(), "DELETE FROM [Project]");
        // Kitchen's Bits 7 and Bits2 1 are the values later copied by Alt-clicks and by Update
        // All.
        insertJob(5, "Kitchen", 7, 1);
        insertJob(6, "Bath", 3, 2);
        insertJob(7, "Garage", 0, 0);
        insertParts(6, 2);
        // Bath is made current before any window exists, so the window reads job 6 as the job
        // shown before it opened.
        ASSERT_TRUE(store().selectJob("Bath"));
    }
    void TearDown() override {
        // The window was built on store(), which JobsTest::TearDown destroys, so it has to go
        // first.
        m_window.reset();
        JobsTest::TearDown();
    }
    // Built on first use, so a test can change the database first (as the default job update at
    // the start of the first test does) and the window reads the changed state.
    JobsWindowState& window() {
        if (!m_window) m_window.emplace(store());
        return *m_window;
    }
    JobsModel& model() { return window().model(); }
    // Rows follow the name sort, not the IDs, so a job ID is turned into its grid row through the
    // model.
    void goTo(int projectId) { window().setCurrentRow(model().rowOf(projectId)); }
    int rowJob() { return model().projectIdAt(window().currentRow()); }
    // Clearing asked after reading means that the next call returns only the messages shown since
    // this one.
    QStringList messages() {
        const QStringList shown = prompter.textsOf(Kind::Inform);
        prompter.asked.clear();
        return shown;
    }

private:
    std::optional<JobsWindowState> m_window;
};

// The default job is changed before window() is first called, which is why the window reports
// Garage. With Bath at row 0 and Kitchen at row 2, Garage must sit at row 1.
TEST_F(JobsWindowTest, ItOpensSortedByNameOnTheCurrentJobsRowWithTheDefaultJobRead) {
    Exec(db(), "UPDATE [Defaults] SET [DefaultProjectID] = 7");
    EXPECT_EQ(model().sortFields(), "Name");
    EXPECT_EQ(model().nameAt(0), "Bath");
    EXPECT_EQ(model().nameAt(2), "Kitchen");
    EXPECT_EQ(rowJob(), 6);
    EXPECT_EQ(window().previousJobId(), 6);
    EXPECT_EQ(window().defaultJob(), (JobRef{7, "Garage"}));
    // showsBits2 is checked again after the config changes, so it must follow dxfTwice at each
    // call rather than keep the value it had when the window was built.
    EXPECT_FALSE(window().showsBits2());
    database().config().dxfTwice = true;
    EXPECT_TRUE(window().showsBits2());
}

// Garage's row is current, so rename offers "Garage" as the name to edit, while add offers
// nothing. In each case the typed answer is queued, and nullopt stands for a cancelled box.
TEST_F(JobsWindowTest, NamesThatAreTakenTooShortOrEmptyAreRefusedWithTheirMessageAndChangeNothing) {
    goTo(7);
    struct Case {
        const char* what;
        bool rename; // else add
        std::optional<QString> typed;
        R result;
        const char* message;
    };
    const Case cases[] = {
        {"add: taken in another letter case", false, QStringLiteral(" kitchen "), R::Refused,
         job_text::kJobExists},
        {"add: three letters once trimmed", false, QStringLiteral("  Den  "), R::Refused,
         job_text::kNameTooShort},
        {"add: empty", false, QString(), R::Refused, job_text::kNameTooShort},
        {"add: cancelled", false, std::nullopt, R::Cancelled, nullptr},
        {"rename: taken", true, QStringLiteral("Kitchen"), R::Refused, job_text::kNameTaken},
        {"rename: empty", true, QString(), R::Refused, job_text::kNameEmpty},
        {"rename: blanks only", true, QStringLiteral("   "), R::Refused, job_text::kNameEmpty},
        {"rename: cancelled", true, std::nullopt, R::Cancelled, nullptr},
    };
    // Refused or cancelled names must leave the job list, the current job (6) and the grid row
    // (Garage) exactly as they were.
    const QStringList before = jobNames();
    for (const Case& c : cases) {
        // Each case starts with an empty record, so asked[0] is always that case's input box.
        prompter.asked.clear();
        prompter.texts.push_back(c.typed);
        EXPECT_EQ(c.rename ? window().rename() : window().add(), c.result) << c.what;
        EXPECT_EQ(jobNames(), before) << c.what;
        EXPECT_EQ(data().currentJobId(), 6) << c.what;
        EXPECT_EQ(rowJob(), 7) << c.what;
        ASSERT_FALSE(prompter.asked.empty()) << c.what;
        // The input box under its caption, the message under the same one.
        const ScriptedPrompter::Question& box = prompter.asked[0];
        EXPECT_EQ(box.kind, Kind::AskText) << c.what;
        EXPECT_EQ(box.text, c.rename ? "New Name" : "New Job") << c.what;
        EXPECT_EQ(box.caption, c.rename ? "Enter new Name" : "Add Empty Job") << c.what;
        // candidates holds the text placed in the box beforehand: the current row's name for
        // rename, and empty for add.
        EXPECT_EQ(box.candidates.value(0), c.rename ? "Garage" : "") << c.what << ": the name offered";
        if (c.message) {
            // A refusal adds one message after the box, under the same caption. A cancel adds
            // nothing.
            ASSERT_EQ(prompter.asked.size(), 2u) << c.what;
            EXPECT_EQ(prompter.asked[1].text, QString::fromUtf8(c.message)) << c.what;
            EXPECT_EQ(prompter.asked[1].caption, box.caption) << c.what;
        } else {
            EXPECT_EQ(prompter.asked.size(), 1u) << c.what;
        }
    }
    // Once a command returns, no caption is left in force on the prompter.
    EXPECT_TRUE(prompter.caption().isEmpty()) << "the caption ends with the command";
}

// Every row change is recorded, so the last one emitted must be the row of the new job, wherever
// the name sort placed it.
TEST_F(JobsWindowTest, AnAddedJobIsCurrentAndTheGridGoesToItsRow) {
    QList<int> rows;
    QObject::connect(&window(), &JobsWindowState::currentRowChanged, [&](int row) { rows << row; });
    prompter.texts.push_back(QStringLiteral("Attic"));
    ASSERT_EQ(window().add(), R::Done);
    const int attic = data().currentJobId();
    EXPECT_EQ(model().nameAt(model().rowOf(attic)), "Attic");
    EXPECT_EQ(rowJob(), attic);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last(), model().rowOf(attic));
    // Renaming keeps the grid on the job.
    prompter.texts.push_back(QStringLiteral("Loft"));
    ASSERT_EQ(window().rename(), R::Done);
    EXPECT_EQ(model().nameAt(window().currentRow()), "Loft");
}

// JobsButtons compares every flag, so each expected set has to list every enabled button and
// nothing more.
TEST_F(JobsWindowTest, ButtonsFollowTheRowTheEditModeAndDeletions) {
    JobsButtons browsing;
    browsing.add = browsing.remove = browsing.edit = browsing.print = browsing.select = browsing.close =
        browsing.setDefault = browsing.updateAll = browsing.rename = browsing.merge = true;
    EXPECT_EQ(window().buttons(), browsing);

    // Edit mode allows only Save, Cancel, Print, Select and Close.
    ASSERT_TRUE(window().runAction(RecordAction::Edit, Confirm::Ask));
    JobsButtons editing;
    editing.save = editing.cancel = editing.print = editing.select = editing.close = true;
    EXPECT_EQ(window().buttons(), editing);
    ASSERT_TRUE(window().runAction(RecordAction::Cancel, Confirm::Ask));
    EXPECT_EQ(window().buttons(), browsing);

    // After a deletion a job must be chosen while there are jobs to choose from.
    ASSERT_EQ(window().remove(Confirm::Skip), R::Done);
    EXPECT_TRUE(prompter.textsOf(Kind::Confirm).isEmpty()) << "Ctrl skips the question";
    JobsButtons mustChoose = browsing;
    mustChoose.close = false;
    EXPECT_EQ(window().buttons(), mustChoose);
    EXPECT_FALSE(window().canLeave());

    // With one job left there is nothing to merge it with.
    ASSERT_EQ(window().remove(Confirm::Skip), R::Done);
    ASSERT_EQ(model().rowCount(), 1);
    mustChoose.merge = false;
    EXPECT_EQ(window().buttons(), mustChoose);

    // With no row chosen, only the buttons that need no job stay on.
    window().setCurrentRow(-1);
    JobsButtons noRow;
    noRow.add = noRow.print = noRow.updateAll = true;
    EXPECT_EQ(window().buttons(), noRow);
}

TEST_F(JobsWindowTest, DeletingTheLastJobLeavesAWayOutWithNoJobCurrent) {
    // Jobs are removed until none are left. canLeave becomes true only after the last one, when
    // there is nothing left to choose.
    for (int left = 3; left > 0; --left) {
        ASSERT_EQ(window().currentRow() >= 0, true) << left;
        ASSERT_EQ(window().remove(Confirm::Skip), R::Done) << left;
        EXPECT_EQ(window().canLeave(), left == 1) << left;
    }
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(window().currentRow(), -1);
    JobsButtons empty;
    empty.add = empty.print = empty.close = true;
    EXPECT_EQ(window().buttons(), empty);
    // Select needs a row, and the empty list has none.
    EXPECT_EQ(window().select(), R::Refused);

    // Leaving without a choice: the job shown before is gone, so none is current.
    ASSERT_TRUE(window().restorePreviousJob());
    EXPECT_EQ(data().currentJobId(), 0);
    EXPECT_TRUE(data().currentJobName().isEmpty());

    // A job added into the empty list must be chosen again before leaving.
    prompter.texts.push_back(QStringLiteral("Fresh start"));
    ASSERT_EQ(window().add(), R::Done);
    EXPECT_FALSE(window().canLeave());
    EXPECT_EQ(window().select(), R::Done);
    EXPECT_EQ(data().currentJobName(), "Fresh start");
}

// Add makes Attic current and writes its name into Defaults. Restoring brings Bath back in both
// places but keeps the Attic row, which comes last because jobNames orders by ID.
TEST_F(JobsWindowTest, LeavingWithoutChoosingMakesTheJobShownBeforeCurrentAgain) {
    prompter.texts.push_back(QStringLiteral("Attic"));
    ASSERT_EQ(window().add(), R::Done);
    ASSERT_EQ(data().currentJobName(), "Attic");
    ASSERT_EQ(storedProjectName(), "Attic");
    ASSERT_TRUE(window().restorePreviousJob());
    EXPECT_EQ(data().currentJobId(), 6);
    EXPECT_EQ(data().currentJobName(), "Bath");
    EXPECT_EQ(storedProjectName(), "Bath") << "the next start opens the job shown";
    EXPECT_EQ(jobNames(), QStringList({"Kitchen", "Bath", "Garage", "Attic"})) << "the new job stays";
}

// In edit mode setData changes only the model's copy of the row; the Project table changes only on
// Save.
TEST_F(JobsWindowTest, EditModeHoldsTheRowUntilSaveAndCancelPutsItBack) {
    goTo(5);
    ASSERT_TRUE(window().runAction(RecordAction::Edit, Confirm::Ask));
    ASSERT_TRUE(model().setData(model().index(model().rowOf(5), JobsModel::Note), "rush"));
    ASSERT_TRUE(model().setData(model().index(model().rowOf(5), JobsModel::Bits), 12));
    EXPECT_EQ(model().index(model().rowOf(5), JobsModel::Note).data(), "rush");
    EXPECT_EQ(jobValue(5, "Note"), "") << "nothing is stored before Save";
    ASSERT_TRUE(window().runAction(RecordAction::Save, Confirm::Ask));
    EXPECT_EQ(jobValue(5, "Note"), "rush");
    EXPECT_EQ(jobValue(5, "Bits"), 12);
    EXPECT_FALSE(model().isEditing());

    ASSERT_TRUE(window().runAction(RecordAction::Edit, Confirm::Ask));
    ASSERT_TRUE(model().setData(model().index(model().rowOf(5), JobsModel::Note), "later"));
    // Cancel puts the stored "rush" back in the model and throws away "later".
    ASSERT_TRUE(window().runAction(RecordAction::Cancel, Confirm::Ask));
    EXPECT_EQ(model().index(model().rowOf(5), JobsModel::Note).data(), "rush");
    EXPECT_EQ(jobValue(5, "Note"), "rush");

    // Moving to another row saves the row in edit mode, as leaving a record does.
    ASSERT_TRUE(window().runAction(RecordAction::Edit, Confirm::Ask));
    ASSERT_TRUE(model().setData(model().index(model().rowOf(5), JobsModel::Note), "moved on"));
    // Moving to another row saves the row that is being edited, so "moved on" is stored without a
    // Save.
    goTo(7);
    EXPECT_EQ(jobValue(5, "Note"), "moved on");
    EXPECT_FALSE(model().isEditing());

    // A new row typed into the grid is refused: jobs come only through Add.
    EXPECT_FALSE(window().runAction(RecordAction::Insert, Confirm::Ask));
    EXPECT_EQ(model().rowCount(), 3);
}

// Alt pressed on Kitchen's Bits cell holds the value 7. Each Alt-click moves to a row, writes 7
// into its model row and leaves that row in edit mode. The value is stored only when the row is
// saved or left.
TEST_F(JobsWindowTest, AltCopiesTheBitsOfOneCellIntoEachRowClickedUntilAKeyIsReleased) {
    goTo(5);
    window().altPressed(JobsModel::Bits);
    ASSERT_TRUE(window().holdsBits());
    EXPECT_TRUE(window().altClicked(model().rowOf(7)));
    // The row clicked takes the value and stays in edit mode.
    EXPECT_EQ(rowJob(), 7);
    EXPECT_EQ(model().index(model().rowOf(7), JobsModel::Bits).data(), 7);
    EXPECT_EQ(model().editRow(), model().rowOf(7));
    EXPECT_EQ(jobValue(7, "Bits"), 0);
    // Each further click writes it again; the row left behind is saved.
    EXPECT_TRUE(window().altClicked(model().rowOf(6)));
    EXPECT_EQ(jobValue(7, "Bits"), 7);
    ASSERT_TRUE(window().runAction(RecordAction::Save, Confirm::Ask));
    EXPECT_EQ(jobValue(6, "Bits"), 7);
    EXPECT_EQ(jobValue(6, "Bits2"), 2) << "only the column pressed on";

    // Releasing the key drops the held value, so later Alt-clicks do nothing and edit nothing.
    window().keyReleased();
    EXPECT_FALSE(window().holdsBits());
    EXPECT_FALSE(window().altClicked(model().rowOf(5)));
    EXPECT_FALSE(model().isEditing());

    // Only the bits are copied; Bits2 only while it is shown.
    window().altPressed(JobsModel::Note);
    EXPECT_FALSE(window().holdsBits());
    window().altPressed(JobsModel::Bits2);
    EXPECT_FALSE(window().holdsBits());
    database().config().dxfTwice = true;
    goTo(6);
    window().altPressed(JobsModel::Bits2);
    ASSERT_TRUE(window().holdsBits());
    EXPECT_TRUE(window().altClicked(model().rowOf(5)));
    ASSERT_TRUE(window().runAction(RecordAction::Save, Confirm::Ask));
    EXPECT_EQ(jobValue(5, "Bits2"), 2);
    EXPECT_EQ(jobValue(5, "Bits"), 7);
}

TEST_F(JobsWindowTest, MergeLeavesTheReceivingJobCurrentWithItsPartsChanged) {
    // Garage gets three parts and Kitchen has none. Merging the typed " 7 ", which must be trimmed
    // before use, into Kitchen leaves Kitchen with 3 parts and the grid with two rows.
    insertParts(7, 3);
    goTo(5);
    prompter.texts.push_back(QStringLiteral(" 7 "));
    ASSERT_EQ(window().merge(), R::Done);
    EXPECT_EQ(data().currentJobId(), 5);
    // partsChanged is true only for the job that received the parts. Bath's parts were not
    // touched.
    EXPECT_TRUE(window().partsChanged(5));
    EXPECT_FALSE(window().partsChanged(6));
    EXPECT_EQ(dataCounts(5).value(0), 3);
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_EQ(rowJob(), 5);
    ASSERT_FALSE(prompter.asked.empty());
    EXPECT_EQ(prompter.asked[0].caption, "Enter a Project ID that you wish to merg");
}

TEST_F(JobsWindowTest, SetAsDefaultShowsTheJobAndUpdateAllNeedsOne) {
    // With no default job (ID 0), Update All is refused with kNeedDefault and Garage's Bits stay
    // at 0.
    Exec(db(), "UPDATE [Defaults] SET [DefaultProjectID] = 0");
    EXPECT_EQ(window().updateAll(), R::Refused);
    EXPECT_EQ(messages(), QStringList{job_text::kNeedDefault});
    EXPECT_EQ(jobValue(7, "Bits"), 0);
    goTo(5);
    // After Kitchen is set as the default, Update All copies its Bits 7 and Bits2 1 into Garage.
    ASSERT_EQ(window().setDefault(), R::Done);
    EXPECT_EQ(window().defaultJob(), (JobRef{5, "Kitchen"}));
    ASSERT_EQ(window().updateAll(), R::Done);
    EXPECT_EQ(jobValue(7, "Bits"), 7);
    EXPECT_EQ(jobValue(7, "Bits2"), 1);
    window().print();
    EXPECT_EQ(messages(), QStringList{jobs_window_text::kPrintMessage});
}

} // namespace
