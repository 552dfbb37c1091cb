// The filter window and the Clear dialog driven through their controls: Enter in a list applies it and
// closes the window (a refused list keeps it open), the controls the window shows, the saved selections in
// the combo, the Clear dialog's boxes, and the main window's Filter command and Clear dialog.
#include "test_parts_fixture.h"

#include "ui/filter_window.h"
#include "ui/main_window.h"
#include "ui/voranta_app.h"

#include "data/part_filter.h"
#include "session/app_startup.h"
#include "session/filter_window_state.h"
#include "session/session.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Fixture with one material and three parts: 001 in cabinet 004 of type 6, 002 in cabinet 005 of
// type 7, and 003 in cabinet 012 of type 14. It also stores two saved selections, "Doors only"
// with type 14 and "Sides" with types 6 and 7, and shows the filter window on them.
class FilterWindowTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        const int oak = addMaterial("Oak", "18.0");
        for (const auto& [cabinet, number, type] :
             {std::tuple{"004", "001", 6}, {"005", "002", 7}, {"012", "003", 14}})
            rows.push_back(addPart(number, {{"Cabinet", cabinet}, {"PartType", type}, {"MaterialID", oak}}));
        insertRow("FilterReports", {{"ID", 1}, {"Name", "Doors only"}});
        insertRow("FilterItems", {{"ID", 1}, {"PartID", "14"}});
        insertRow("FilterReports", {{"ID", 2}, {"Name", "Sides"}});
        for (const char* type : {"6", "7"})
            insertRow("FilterItems", {{"ID", 2}, {"PartID", type}});
        session = std::make_unique<Session>(data());
        ASSERT_TRUE(session->open());
        // The window is constructed on the state, and TearDown destroys them in the reverse order.
        state = std::make_unique<FilterWindowState>(*session);
        window = std::make_unique<FilterWindow>(*state);
        ASSERT_TRUE(window->load());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        prompter.asked.clear();
    }
    void TearDown() override {
        window.reset();
        state.reset();
        session.reset();
        RecordsTest::TearDown();
    }
    // One character per part in the order added, F where Flag is set. A filter flags the parts it
    // leaves out, so "..F" means only 003 is outside it.
    QString flags() const {
        QString out;
        for (const int row : rows)
            out += partValue(row, "Flag").toInt() ? QLatin1Char('F') : QLatin1Char('.');
        return out;
    }
    // Finds a child of the window by name and records a failure naming it when there is none.
    template <class T> T* child(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::vector<int> rows;
    std::unique_ptr<Session> session;
    std::unique_ptr<FilterWindowState> state;
    std::unique_ptr<FilterWindow> window;
};

TEST_F(FilterWindowTest, EnterInTheCabinetListAppliesItAndClosesTheWindow) {
    QTest::keyClicks(window->cabinetEdit(), "4-5");
    QTest::keyClick(window->cabinetEdit(), Qt::Key_Return);
    // Cabinets 4 to 5 keep parts 001 and 002; 003, in cabinet 012, is flagged.
    EXPECT_EQ(flags(), "..F");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(FilterWindowTest, EnterOnAListThatNamesNothingTellsWhyAndKeepsTheWindowOpen) {
    // A list of only a separator and spaces names no number, so it is refused with the empty-list
    // message and no flag changes.
    QTest::keyClicks(window->partsEdit(), " , ");
    QTest::keyClick(window->partsEdit(), Qt::Key_Return);
    EXPECT_EQ(flags(), "...");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform), QStringList{filter_text::kEmptyList});
    // Mended, Enter applies it.
    window->partsEdit()->clear();
    QTest::keyClicks(window->partsEdit(), "2");
    // Key_Enter applies a list just as Return does: "2" keeps only 002 and flags the other two.
    QTest::keyClick(window->partsEdit(), Qt::Key_Enter);
    EXPECT_EQ(flags(), "F.F");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(FilterWindowTest, TheWindowShowsTheControlsOfItsThreeSectionsAndItsBottomRow) {
    EXPECT_EQ(window->objectName(), "FilterFrm");
    EXPECT_EQ(window->windowTitle(), "Filter");
    const std::pair<const char*, const char*> buttons[] = {
        {"ApplyBtn", "Apply &Cabinet Filter"},
        {"ApplyPartsBtn", "Apply &Parts Filter"},
        {"ApplyPartsByTypeBtn", "Apply &Parts  by Type Filter"},
        {"TogglePartsBtn", "Toggle Parts"},
        {"AddFilterBtn", "Add"},
        {"DeleteFilterBtn", "Delete"},
        {"UpdateFilterBtn", "Update"},
        {"CkearBtn", "Ckear"},
        {"ClearBtn", "C&lear Filter"},
        {"SelectedBtn", "Filter Selected"},
        {"CloseBtn", "Close"}};
    // child records a missing control as a failure, and the if then skips its caption check.
    for (const auto& [name, caption] : buttons)
        if (auto* button = child<QPushButton>(name)) EXPECT_EQ(button->text(), caption) << name;
    const std::pair<const char*, const char*> boxes[] = {
        {"cbCurrentMaterial", "Show Current Material Only"},
        {"cbFilterParts", "Include 3) Parts by Type Filter"}};
    for (const auto& [name, caption] : boxes)
        if (auto* box = child<QCheckBox>(name)) EXPECT_EQ(box->text(), caption) << name;
    QStringList sections;
    for (const QGroupBox* group : window->findChildren<QGroupBox*>())
        sections << group->title();
    EXPECT_EQ(sections,
              (QStringList{"1) Cabinet Filter", "2) Parts Filter by ID", "3) Parts Filter by Type"}));
    for (QLineEdit* edit : {window->cabinetEdit(), window->partsEdit()})
        EXPECT_EQ(edit->toolTip(), "Example: 4-7,12,14") << edit->objectName().toStdString();
    EXPECT_EQ(window->cabinetEdit()->objectName(), "EditCabinetNumbers");
    EXPECT_EQ(window->partsEdit()->objectName(), "EditParts");
    // The box index is the part type number, as the selections below show with 14, 6 and 7.
    EXPECT_EQ(window->typeBox(0)->text(), "Split Tops");
    EXPECT_EQ(window->typeBox(13)->text(), "Sink Stretchers");
    EXPECT_EQ(window->typeBox(38)->text(), "Combined Slabs");
    // No material shown: the current-material box is off.
    EXPECT_FALSE(child<QCheckBox>("cbCurrentMaterial")->isEnabled());
}

TEST_F(FilterWindowTest, TheBoxesFollowTheSelectionChosenAndTheTypeButtons) {
    QComboBox* selections = window->selectionsBox();
    ASSERT_EQ(selections->count(), 2);
    EXPECT_EQ(selections->currentText(), "Doors only");
    // The first saved selection is shown at start, so its type 14 is checked.
    EXPECT_TRUE(window->typeBox(14)->isChecked());
    selections->activated(1); // as a click on the second item
    // Choosing Sides replaces the checked types with its 6 and 7.
    EXPECT_EQ(state->checkedTypes(), (QList<int>{6, 7}));
    EXPECT_TRUE(window->typeBox(6)->isChecked());
    EXPECT_FALSE(window->typeBox(14)->isChecked());

    // A box clicked is the state's; the type filter keeps the types checked.
    QTest::mouseClick(window->typeBox(7), Qt::LeftButton);
    EXPECT_EQ(state->checkedTypes(), QList<int>{6});
    child<QPushButton>("ApplyPartsByTypeBtn")->click();
    // Only type 6 is checked, so parts of type 6 stay and 002 and 003 are flagged; the label shows
    // the applied list.
    EXPECT_EQ(flags(), ".FF");
    EXPECT_EQ(window->listLabel()->text(), "6");
    EXPECT_TRUE(window->isVisible()) << "only Enter in a list closes the window";

    // Toggle inverts every box, so 6 goes off and 7 comes on; CkearBtn then unchecks them all.
    child<QPushButton>("TogglePartsBtn")->click();
    EXPECT_FALSE(window->typeBox(6)->isChecked());
    EXPECT_TRUE(window->typeBox(7)->isChecked());
    child<QPushButton>("CkearBtn")->click();
    EXPECT_EQ(state->checkedTypes(), QList<int>{});
    EXPECT_FALSE(window->typeBox(7)->isChecked());

    // Deleting the last selection leaves none to update or delete.
    child<QPushButton>("DeleteFilterBtn")->click();
    child<QPushButton>("DeleteFilterBtn")->click();
    EXPECT_EQ(selections->count(), 0);
    EXPECT_FALSE(child<QPushButton>("DeleteFilterBtn")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("UpdateFilterBtn")->isEnabled());
}

TEST_F(FilterWindowTest, AListOfThousandsOfNumbersShowsWhatFitsInItsLabel) {
    window->partsEdit()->setText("1-3000");
    child<QPushButton>("ApplyPartsBtn")->click();
    // The range 1 to 3000 covers all three parts, so no part is flagged.
    EXPECT_EQ(flags(), "...");
    // 3000 numbers give 2999 commas in the applied list.
    ASSERT_EQ(state->appliedList().count(u','), 2999);
    const QString shown = window->listLabel()->text();
    // The label shows the numbers three digits wide and cut to its width with a trailing ellipsis,
    // U+2026; the last check proves the text fits.
    EXPECT_TRUE(shown.startsWith("001,002,")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(window->listLabel()->fontMetrics().horizontalAdvance(shown), window->listLabel()->width());
}

TEST(ClearDialogTest, TheTwoBoxesSayWhatIsClearedAndClearFlagsNeedsOne) {
    // The arguments set the two boxes' starting states: filter on, selection off.
    ClearDialog dialog(true, false);
    EXPECT_EQ(dialog.objectName(), "ClearFrm");
    EXPECT_EQ(dialog.windowTitle(), "Clear");
    EXPECT_EQ(dialog.filterBox()->objectName(), "cbFilter");
    EXPECT_EQ(dialog.filterBox()->text(), "Clear Filter Columns");
    EXPECT_EQ(dialog.selectionBox()->objectName(), "cbSelect");
    EXPECT_EQ(dialog.selectionBox()->text(), "Clear Selected Column");
    EXPECT_EQ(dialog.clearButton()->text(), "Clear Flags");
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), "Clearing Choices");
    EXPECT_TRUE(dialog.clearFilter());
    EXPECT_FALSE(dialog.clearSelection());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Unchecking the filter box leaves both boxes off, which disables Clear Flags; checking the
    // selection box enables it again.
    QTest::mouseClick(dialog.filterBox(), Qt::LeftButton);
    EXPECT_FALSE(dialog.clearButton()->isEnabled());
    QTest::mouseClick(dialog.selectionBox(), Qt::LeftButton);
    EXPECT_TRUE(dialog.clearButton()->isEnabled());
    QTest::mouseClick(dialog.clearButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The getters report the boxes as they were clicked, not as they were constructed.
    EXPECT_FALSE(dialog.clearFilter());
    EXPECT_TRUE(dialog.clearSelection());
}

class FilterCommandTest : public DataFolderTest {
protected:
    // Runs drive on the modal window of type T once it shows; drive must close it.
    template <class T> void whenShown(QObject* owner, std::function<void(T&)> drive) {
        // The window under test runs modally inside the call that shows it, so a polling timer
        // owned by the main window drives it from within that modal loop.
        auto* poll = new QTimer(owner);
        // Held in a shared_ptr because the lambda is stored by copy and must keep its count across
        // calls.
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, drive, tries] {
            auto* shown = qobject_cast<T*>(QApplication::activeModalWidget());
            // Keeps polling for up to 500 ticks of 10 ms, about five seconds, then stops and
            // records a failure.
            if (!shown && ++*tries < 500) return;
            poll->stop();
            // deleteLater rather than delete, because the timer is still inside its own timeout
            // handler.
            poll->deleteLater();
            if (shown)
                drive(*shown);
            else
                ADD_FAILURE() << "the window was not shown";
        });
        poll->start(10);
    }
    // Counts the current job's parts that match a raw SQL condition.
    int count(const QString& where) {
        return QueryValue(app->startup().data().db(),
                          QStringLiteral("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = %1 AND %2")
                              .arg(app->startup().data().currentJobId())
                              .arg(where))
            .toInt();
    }

    ScriptedPrompter prompter;
    std::unique_ptr<VorantaApp> app;
};

TEST_F(FilterCommandTest, CtrlFShowsTheFilterWindowAndTheClearDialogClearsWhatIsChecked) {
    const QString kitchen = QDir(tempPath()).filePath("kitchen.csv");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), kitchen));
    app = std::make_unique<VorantaApp>(ParseLaunchArguments({kitchen}), &prompter);
    ASSERT_FALSE(app->start().has_value());
    MainWindow& window = *app->window();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QAction* filter = window.action("filter");
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(window.menuBar()->findChild<QMenu*>("EditMenu")->actions().contains(filter));
    EXPECT_TRUE(filter->isEnabled());
    QSignalSpy changed(&window, &MainWindow::partsFilterChanged);

    // If the list typed is refused, the window stays open, so it is rejected to end the modal
    // loop.
    whenShown<FilterWindow>(&window, [](FilterWindow& filterWindow) {
        QTest::keyClicks(filterWindow.partsEdit(), "1");
        QTest::keyClick(filterWindow.partsEdit(), Qt::Key_Return);
        if (filterWindow.isVisible()) filterWindow.reject();
    });
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    // Applying the list signals one filter change.
    EXPECT_EQ(changed.count(), 1);
    const int kept = count("[PartID] = '001'");
    ASSERT_GT(kept, 0);
    // Only 001's parts keep Flag 0; every other part is flagged.
    EXPECT_EQ(count("[Flag] = 0"), kept);
    EXPECT_GT(count("[Flag] = 1"), 0);

    // A part selected; the dialog clears the filter only.
    QSqlQuery q(app->startup().data().db());
    // An Option of 1 is what the dialog's selection box would clear.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE [Parts] SET [Option] = 1 WHERE [PartID] = '002'")));
    whenShown<ClearDialog>(&window, [](ClearDialog& dialog) {
        dialog.selectionBox()->setChecked(false);
        dialog.clearButton()->click();
    });
    // showClearDialog returns true when the dialog is accepted. With the selection box off, only
    // the Flag column is cleared and the change signal fires a second time.
    EXPECT_TRUE(window.showClearDialog());
    EXPECT_EQ(count("[Flag] = 1"), 0);
    EXPECT_GT(count("[Option] = 1"), 0);
    EXPECT_EQ(changed.count(), 2);
    // The boxes are as they were left; Cancel clears nothing.
    whenShown<ClearDialog>(&window, [](ClearDialog& dialog) {
        // The dialog opens with its boxes as the last one left them, so selection is off.
        EXPECT_FALSE(dialog.clearSelection());
        dialog.selectionBox()->setChecked(true);
        dialog.reject();
    });
    // A rejected dialog returns false, clears nothing and signals nothing.
    EXPECT_FALSE(window.showClearDialog());
    EXPECT_GT(count("[Option] = 1"), 0);
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
