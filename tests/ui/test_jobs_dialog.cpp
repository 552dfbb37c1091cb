// The jobs window driven through its buttons, keys and grid: a name check, the enabled states, Alt-click
// copying of bits, Ctrl-click deleting, and leaving the window after the last job is gone; and the
// database chooser.
#include "test_jobs_support.h"

#include "ui/change_database_dialog.h"
#include "ui/filter_combo.h"
#include "ui/grid_view.h"
#include "ui/jobs_dialog.h"

#include "data/jobs_window_state.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

using Kind = ScriptedPrompter::Kind;

// Fixture: it empties the Project table and inserts three jobs with their Bits and Bits2 values (5
// Kitchen 7/1, 6 Bath 3/2, 7 Garage 0/0). Bath becomes the current job and 5 the default. Each
// test opens the dialog and drives it through its buttons, keys and grid.
class JobsDialogTest : public JobsTest {
protected:
    void SetUp() override {
        JobsTest::SetUp();
        Exec(db(), "DELETE FROM [Project]");
        insertJob(5, "Kitchen", 7, 1);
        insertJob(6, "Bath", 3, 2);
        insertJob(7, "Garage", 0, 0);
        ASSERT_TRUE(store().selectJob("Bath"));
        Exec(db(), "UPDATE [Defaults] SET [DefaultProjectID] = 5");
    }
    void TearDown() override {
        // The dialog refers to the state, so it is destroyed first.
        m_dialog.reset();
        m_state.reset();
        JobsTest::TearDown();
    }
    JobsDialog& open() {
        // The old dialog is dropped before the state is rebuilt, because emplace destroys the
        // state the old dialog refers to. This lets one test open the window twice.
        m_dialog.reset();
        m_state.emplace(store());
        m_dialog.emplace(*m_state);
        m_dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&*m_dialog));
        return *m_dialog;
    }
    JobsDialog& dialog() { return *m_dialog; }
    JobsModel& model() { return m_state->model(); }
    QToolButton* button(const char* name) {
        QToolButton* b = m_dialog->toolButton(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // The centre of a cell of the job's row.
    QPoint cell(int projectId, int column) {
        GridView* grid = m_dialog->grid();
        // rowOf turns a project id into the model row, so clicks follow the job wherever the sort
        // places it. The result is in viewport coordinates, as the click expects.
        return grid->visualRect(model().index(model().rowOf(projectId), column)).center();
    }
    void click(int projectId, int column, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(m_dialog->grid()->viewport(), Qt::LeftButton, modifiers, cell(projectId, column));
    }
    int gridJob() { return model().projectIdAt(m_dialog->grid()->currentIndex().row()); }
    // Which of the buttons are enabled, by name.
    QStringList enabledButtons() {
        QStringList on;
        // The fixed order of this list is the order the tests compare against.
        for (const char* name : {"JobsAddBtn", "JobsDeleteBtn", "JobsEditBtn", "JobsSaveBtn", "JobsCancelBtn",
                                 "PrintBtn", "ChangeBtn", "Button1", "DefaultBtn", "UpdateAllBtn"})
            if (button(name)->isEnabled()) on << name;
        if (m_dialog->selectButton()->isEnabled()) on << "SelectBtn";
        if (m_dialog->closeButton()->isEnabled()) on << "CloseBtn";
        return on;
    }
    QStringList messages() {
        const QStringList shown = prompter.textsOf(Kind::Inform);
        // Clearing the record means the next call returns only what was shown after this one.
        prompter.asked.clear();
        return shown;
    }

private:
    // Optional members let open rebuild both. The state is declared first, so it is destroyed
    // after the dialog.
    std::optional<JobsWindowState> m_state;
    std::optional<JobsDialog> m_dialog;
};

TEST_F(JobsDialogTest, ItShowsTheJobsSortedByNameOnTheCurrentJobWithItsCaptionsAndTheDefaultJob) {
    open();
    EXPECT_EQ(dialog().objectName(), "Jobs");
    EXPECT_EQ(dialog().windowTitle(), "Jobs");
    // The grid opens on the current job, Bath (6), which sorts first by name.
    EXPECT_EQ(gridJob(), 6);
    EXPECT_EQ(model().nameAt(0), "Bath");
    EXPECT_EQ(dialog().grid()->objectName(), "JobGrid");
    EXPECT_EQ(dialog().grid()->sortColumn(), 2) << "the names are sorted and marked so";
    EXPECT_TRUE(dialog().grid()->isColumnHidden(JobsModel::Bits2)) << "DXF files are written once";
    EXPECT_FALSE(dialog().grid()->isColumnHidden(JobsModel::Bits));
    EXPECT_EQ(button("JobsAddBtn")->text(), "Add");
    EXPECT_EQ(button("JobsAddBtn")->toolTip(), "Add New Job");
    EXPECT_EQ(button("ChangeBtn")->text(), "Rename Job");
    EXPECT_EQ(button("ChangeBtn")->toolTip(), "Or press F2 to rename a Job.");
    EXPECT_EQ(button("Button1")->text(), "Merge Job");
    EXPECT_EQ(dialog().closeButton()->toolTip(), "Cancel  do not change Jobs");
    EXPECT_EQ(dialog().selectButton()->toolTip(), "Use Selected Job");
    EXPECT_EQ(dialog().defaultIdLabel()->text(), "5");
    EXPECT_EQ(dialog().defaultNameLabel()->text(), "Kitchen");
    EXPECT_EQ(dialog().defaultNameLabel()->property("tag"), -1);

    // A title click sorts by that column, a second click the other way.
    const int idTitle =
        dialog().grid()->horizontalHeader()->sectionViewportPosition(JobsModel::ProjectId) + 5;
    QTest::mouseClick(dialog().grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(idTitle, 5));
    // The first click sorts ascending; the second on the same title turns it descending. The
    // grid's sort column then turns negative, as NextSortColumn gives.
    EXPECT_EQ(model().sortFields(), "ProjectID");
    QTest::mouseClick(dialog().grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(idTitle, 5));
    EXPECT_EQ(model().sortFields(), "ProjectID:D");
    EXPECT_EQ(dialog().grid()->sortColumn(), -1);
    // The current index follows the job through the re-sort rather than staying on its old row
    // number.
    EXPECT_EQ(gridJob(), 6) << "the grid stays on its job";
}

TEST_F(JobsDialogTest, ToolBarCaptionsFollowTheSettingAndBits2ShowsWhileDxfFilesAreWrittenTwice) {
    // With captions off, the buttons show only icons at a fixed 23 by 22. With DXF files written
    // twice, the Bits2 column shows.
    data().settings().set<"ShowCaptions">(false);
    database().config().dxfTwice = true;
    open();
    for (const char* name : {"JobsAddBtn", "JobsDeleteBtn", "ChangeBtn", "Button1", "PrintBtn"}) {
        EXPECT_EQ(button(name)->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
        EXPECT_EQ(button(name)->size(), QSize(23, 22)) << name;
    }
    EXPECT_FALSE(dialog().grid()->isColumnHidden(JobsModel::Bits2));
}

TEST_F(JobsDialogTest, AddingOrRenamingToANameInUseOrEmptyShowsTheMessageAndChangesNothing) {
    open();
    const QStringList names = jobNames();
    // Spaces and letter case aside this is Kitchen, so the name counts as in use.
    prompter.texts.push_back(QStringLiteral(" kitchen "));
    QTest::mouseClick(button("JobsAddBtn"), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{job_text::kJobExists});
    // A three-letter name is refused as too short.
    prompter.texts.push_back(QStringLiteral("Den"));
    QTest::mouseClick(button("JobsAddBtn"), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{job_text::kNameTooShort});

    // F2 renames the job of the grid's row.
    click(7, JobsModel::Name);
    prompter.texts.push_back(QStringLiteral("Kitchen"));
    // F2 asks for the new name of the row's job, offering its current name, Garage, as the first
    // candidate.
    QTest::keyClick(dialog().grid(), Qt::Key_F2);
    ASSERT_FALSE(prompter.asked.empty());
    EXPECT_EQ(prompter.asked[0].caption, "Enter new Name");
    EXPECT_EQ(prompter.asked[0].candidates.value(0), "Garage");
    EXPECT_EQ(messages(), QStringList{job_text::kNameTaken});
    // An empty answer to the rename gets its own message.
    prompter.texts.push_back(QString());
    QTest::mouseClick(button("ChangeBtn"), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{job_text::kNameEmpty});

    // None of the refused names changed the table, the rows or the current job, and the window
    // stays open.
    EXPECT_EQ(jobNames(), names);
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(data().currentJobId(), 6);
    EXPECT_TRUE(dialog().isVisible());

    // A good name is added and the grid goes to it.
    prompter.texts.push_back(QStringLiteral("Attic"));
    QTest::mouseClick(button("JobsAddBtn"), Qt::LeftButton);
    EXPECT_TRUE(messages().isEmpty());
    // After a good name is added, the grid moves to the new job's row.
    EXPECT_EQ(model().nameAt(dialog().grid()->currentIndex().row()), "Attic");
}

TEST_F(JobsDialogTest, TheButtonsFollowTheEditMode) {
    open();
    const QStringList browsing = {"JobsAddBtn", "JobsDeleteBtn", "JobsEditBtn",  "PrintBtn",  "ChangeBtn",
                                  "Button1",    "DefaultBtn",    "UpdateAllBtn", "SelectBtn", "CloseBtn"};
    EXPECT_EQ(enabledButtons(), browsing);

    // Edit opens the note of the row; what is typed waits for Save.
    click(5, JobsModel::Name);
    QTest::mouseClick(button("JobsEditBtn"), Qt::LeftButton);
    // In edit mode only Save, Cancel, Print, Select and Close stay on.
    EXPECT_EQ(enabledButtons(),
              QStringList({"JobsSaveBtn", "JobsCancelBtn", "PrintBtn", "SelectBtn", "CloseBtn"}));
    QWidget* editor = dialog().grid()->indexWidget(dialog().grid()->currentIndex());
    ASSERT_NE(editor, nullptr);
    // Edit moves the current cell to the row's Note column and opens an editor widget there.
    EXPECT_EQ(dialog().grid()->currentIndex().column(), int(JobsModel::Note));
    QTest::keyClicks(editor, "rush");
    QTest::mouseClick(button("JobsSaveBtn"), Qt::LeftButton);
    EXPECT_EQ(jobValue(5, "Note"), "rush");
    EXPECT_EQ(enabledButtons(), browsing);

    // Cancel drops what was typed.
    QTest::mouseClick(button("JobsEditBtn"), Qt::LeftButton);
    editor = dialog().grid()->indexWidget(dialog().grid()->currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, " later");
    QTest::mouseClick(button("JobsCancelBtn"), Qt::LeftButton);
    // Cancel leaves both the table and the model at the saved rush and closes the editor.
    EXPECT_EQ(jobValue(5, "Note"), "rush");
    EXPECT_EQ(model().index(model().rowOf(5), JobsModel::Note).data(), "rush");
    EXPECT_EQ(dialog().grid()->indexWidget(dialog().grid()->currentIndex()), nullptr);
    EXPECT_EQ(enabledButtons(), browsing);
}

TEST_F(JobsDialogTest, AltOnABitsCellThenAltClicksCopyItsValueIntoTheRowsClicked) {
    open();
    GridView* grid = dialog().grid();
    click(5, JobsModel::Bits);
    // Pressing Alt over a Bits cell (job 5, value 7) makes the grid remember that value.
    QTest::keyPress(grid, Qt::Key_Alt, Qt::AltModifier);
    click(7, JobsModel::Name, Qt::AltModifier);
    // An Alt-click copies the value into the clicked row in the model only, leaving the row in
    // edit mode.
    EXPECT_EQ(model().index(model().rowOf(7), JobsModel::Bits).data(), 7);
    EXPECT_TRUE(button("JobsSaveBtn")->isEnabled()) << "the row is left in edit mode";
    click(6, JobsModel::Note, Qt::AltModifier);
    // The Alt-click on another row saves the first row to the table before copying into the new
    // one.
    EXPECT_EQ(jobValue(7, "Bits"), 7) << "the row left behind was saved";
    QTest::keyRelease(grid, Qt::Key_Alt, Qt::NoModifier);
    QTest::mouseClick(button("JobsSaveBtn"), Qt::LeftButton);
    EXPECT_EQ(jobValue(6, "Bits"), 7);
    // Only Bits is copied; Bath's Bits2 keeps its 2.
    EXPECT_EQ(jobValue(6, "Bits2"), 2);

    // Released, the value is forgotten: an Alt-click copies nothing.
    Exec(db(), "UPDATE [Project] SET [Bits] = 0 WHERE [ProjectID] = 7");
    // The model is refreshed, so it shows the 0 written straight to the table.
    ASSERT_TRUE(model().refresh());
    click(7, JobsModel::Name, Qt::AltModifier);
    EXPECT_EQ(model().index(model().rowOf(7), JobsModel::Bits).data(), 0);
    EXPECT_FALSE(button("JobsSaveBtn")->isEnabled());
    // Held, the value goes only where Alt is down at the click.
    click(5, JobsModel::Bits);
    QTest::keyPress(grid, Qt::Key_Alt, Qt::AltModifier);
    // Alt is held, but this click carries no Alt modifier, so nothing is copied.
    click(7, JobsModel::Name);
    EXPECT_EQ(model().index(model().rowOf(7), JobsModel::Bits).data(), 0);
    EXPECT_FALSE(button("JobsSaveBtn")->isEnabled());
    QTest::keyRelease(grid, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(jobValue(7, "Bits"), 0);
}

TEST_F(JobsDialogTest, AfterDeletingTheLastJobTheWindowCanBeClosed) {
    open();
    // Without Ctrl the question comes first; no keeps the job.
    QTest::mouseClick(button("JobsDeleteBtn"), Qt::LeftButton);
    EXPECT_EQ(prompter.textsOf(Kind::Confirm), QStringList{job_text::kConfirmDelete});
    EXPECT_EQ(model().rowCount(), 3);
    prompter.asked.clear();

    for (int left = 2; left >= 0; --left) {
        // Ctrl deletes at once; each pass removes one job.
        QTest::mouseClick(button("JobsDeleteBtn"), Qt::LeftButton, Qt::ControlModifier);
        ASSERT_EQ(model().rowCount(), left);
        if (left > 0) {
            // A job must be chosen: Close, Esc and the close box leave the window open.
            EXPECT_FALSE(dialog().closeButton()->isEnabled()) << left;
            EXPECT_FALSE(dialog().hintLabel()->isHidden()) << left;
            QTest::keyClick(&dialog(), Qt::Key_Escape);
            dialog().close();
            EXPECT_TRUE(dialog().isVisible()) << left;
        }
    }
    EXPECT_TRUE(prompter.textsOf(Kind::Confirm).isEmpty()) << "Ctrl skips the question";
    // With no jobs left, only Add, Print and Close remain, the hint hides, and Close ends the
    // dialog rejected.
    EXPECT_EQ(enabledButtons(), QStringList({"JobsAddBtn", "PrintBtn", "CloseBtn"}));
    EXPECT_TRUE(dialog().hintLabel()->isHidden());
    QTest::mouseClick(dialog().closeButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().result(), QDialog::Rejected);
}

TEST_F(JobsDialogTest, SelectAndDoubleClickChooseTheRowsJobWithOk) {
    open();
    click(7, JobsModel::Name);
    QTest::mouseClick(dialog().selectButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    // Select makes the row's job current and accepts the dialog.
    EXPECT_EQ(data().currentJobId(), 7);

    open();
    // Reopened, the grid starts on the job chosen last time.
    EXPECT_EQ(gridJob(), 7);
    click(5, JobsModel::Created);
    // A double-click on a row also chooses its job and accepts.
    QTest::mouseDClick(dialog().grid()->viewport(), Qt::LeftButton, {}, cell(5, JobsModel::Created));
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    EXPECT_EQ(data().currentJobId(), 5);
}

TEST(ChangeDatabaseDialog, EnterTakesTheNameShownAndEscapeTakesNone) {
    const QStringList names = {"voranta", "voranta_shop", "voranta_test"};
    {
        // The second argument preselects the database at that index in the list.
        ChangeDatabaseDialog dialog(names, 1);
        EXPECT_EQ(dialog.objectName(), "ChangeDB");
        EXPECT_EQ(dialog.windowTitle(), "Change Database");
        EXPECT_EQ(dialog.combo()->objectName(), "cbDatabase");
        EXPECT_EQ(dialog.setButton()->text(), "Set Database");
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.combo()->currentText(), "voranta_shop") << "the configured one is preselected";
        dialog.combo()->setCurrentIndex(2);
        // Return accepts, and chosen reports the combo's current index at that moment, 2.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.chosen(), 2);
    }
    {
        ChangeDatabaseDialog dialog(names, 0);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Escape rejects and hides the dialog.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

} // namespace
