// The edging window and the edge editor driven through their buttons, keys and cells: the enabled record
// commands, a colour chosen with a double-click, choosing an edging, sorting by the Cost title, the four
// edges of a part written back, and the main window's Edging command.
#include "test_parts_fixture.h"

#include "ui/edge_part_dialog.h"
#include "ui/edging_window.h"
#include "ui/main_window.h"
#include "ui/voranta_app.h"

#include "data/edging_model.h"
#include "data/palette.h"
#include "data/part_model.h"
#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

using E = EdgingModel;

// Fixture that stores three edgings and opens a Session on them without the main window; each test
// makes and shows the window it drives through showWindow.
class EdgingWindowTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // Rows are added as B, C, A with costs 300, 100, 200 and thicknesses 1, 3, 2, so each sort
        // the tests click yields a different order; C has no colour.
        addEdging("B", 1.0, {{"Cost", 300}, {"Description", "x"}, {"Color", 0x0000FF}});
        addEdging("C", 3.0, {{"Cost", 100}, {"Description", "x"}});
        addEdging("A", 2.0, {{"Cost", 200}, {"Description", "y"}, {"Color", 0xFF0000}});
        session = std::make_unique<Session>(data());
        ASSERT_TRUE(session->open());
        // Cleared so that each test counts only the prompts its own steps cause.
        prompter.asked.clear();
    }
    void TearDown() override {
        session.reset();
        RecordsTest::TearDown();
    }
    // Builds the window on the session's edging model, loads it on the given code (Choose mode
    // with "A" starts on A), and waits until it is exposed so that clicks land on real geometry.
    std::unique_ptr<EdgingWindow> showWindow(EdgingWindow::Mode mode, const QString& code = {}) {
        auto window = std::make_unique<EdgingWindow>(*session, mode);
        EXPECT_TRUE(window->load(code));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    // Finds a child by object name and records a failure naming it when there is none.
    template <class T> static T* child(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Which of Add, Delete, Edit, Save and Cancel are enabled, as "ADE--".
    static QString enabled(QWidget* window) {
        // Each letter is the fifth character of the button's name: EdgeAddBtn gives A,
        // EdgeDeleteBtn D, EdgeEditBtn E, EdgeSaveBtn S, EdgeCancelBtn C. A disabled button gives
        // a dash, so "---SC" means only Save and Cancel are on.
        QString out;
        for (const char* name :
             {"EdgeAddBtn", "EdgeDeleteBtn", "EdgeEditBtn", "EdgeSaveBtn", "EdgeCancelBtn"})
            out += child<QToolButton>(window, name)->isEnabled() ? QLatin1Char(name[4]) : QLatin1Char('-');
        return out;
    }
    EdgingModel& edgings() { return session->edgings(); }
    // Codes in the model's current row order, which is the order the grid shows after a sort.
    QStringList codes() {
        QStringList out;
        for (int row = 0; row < edgings().rowCount(); ++row)
            out << edgings().value(row, E::Code).toString();
        return out;
    }
    // Centre of a cell in viewport coordinates, the form that QTest mouse calls on the viewport
    // expect.
    QPoint cellCentre(GridView* grid, int row, int column) {
        return grid->visualRect(edgings().index(row, column)).center();
    }
    // What a person's double-click sends: press, release, double-click, release.
    static void doubleClick(GridView* grid, QPoint at) {
        // mouseDClick alone sends only the double-click event, so the press and release before it
        // are sent first to give the view the full sequence of a real click pair.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    }
    // Clicks the middle of a column's header section; sectionViewportPosition already accounts for
    // any horizontal scrolling.
    void clickTitle(GridView* grid, int column) {
        QHeaderView* header = grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<Session> session;
};

TEST_F(EdgingWindowTest, TheButtonsFollowTheRowsAndTheirState) {
    auto window = showWindow(EdgingWindow::Mode::Edit);
    EXPECT_EQ(window->objectName(), "EdgingFrm");
    EXPECT_EQ(window->windowTitle(), "Edging");
    EXPECT_FALSE(child<QPushButton>(window.get(), "SelectBtn")->isVisible());
    QLabel* count = child<QLabel>(window.get(), "EdgeCountLabel");
    // The label counts the rows: the three stored edgings.
    EXPECT_EQ(count->text(), "3");
    EXPECT_EQ(enabled(window.get()), "ADE--");

    // Edit puts the row into the pending state, where only Save and Cancel work; Cancel brings
    // back the browse set.
    QTest::mouseClick(child<QToolButton>(window.get(), "EdgeEditBtn"), Qt::LeftButton);
    EXPECT_EQ(enabled(window.get()), "---SC");
    QTest::mouseClick(child<QToolButton>(window.get(), "EdgeCancelBtn"), Qt::LeftButton);
    EXPECT_EQ(enabled(window.get()), "ADE--");

    // Add opens the new row's code for typing; Enter takes it and Save stores the row.
    QTest::mouseClick(child<QToolButton>(window.get(), "EdgeAddBtn"), Qt::LeftButton);
    EXPECT_EQ(count->text(), "4");
    EXPECT_EQ(enabled(window.get()), "---SC");
    // Add starts an inline editor on the new row's code, so the focused widget is that editor's
    // line edit.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the code is being typed";
    QTest::keyClicks(editor, "N1");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the view takes the typed text once the key is handled
    EXPECT_EQ(edgings().currentValue(E::Code), "N1");
    QTest::mouseClick(child<QToolButton>(window.get(), "EdgeSaveBtn"), Qt::LeftButton);
    EXPECT_EQ(enabled(window.get()), "ADE--");
    // The query reads the table directly, proving that Save wrote the row and did not just change
    // the model.
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Edging] WHERE [Code] = 'N1'").toInt(), 1);

    // Delete asks; Ctrl+Del in the grid deletes without the question.
    prompter.confirmations = {true};
    // Delete asks one question, answered yes by the scripted confirmation, so the count drops from
    // 4 to 3.
    QTest::mouseClick(child<QToolButton>(window.get(), "EdgeDeleteBtn"), Qt::LeftButton);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm),
              QStringList{"Do you wish to delete the selected Edging?"});
    EXPECT_EQ(count->text(), "3");
    // The confirm count staying at 1 shows that Ctrl+Del asked nothing while still deleting, which
    // leaves 2 rows in the table.
    QTest::keyClick(window->grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm).size(), 1);
    EXPECT_EQ(count->text(), "2");
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Edging]").toInt(), 2);

    // Esc drops a pending edit and keeps the window; a second Esc closes it.
    QTest::mouseClick(child<QToolButton>(window.get(), "EdgeEditBtn"), Qt::LeftButton);
    // The first Esc only cancels the Edit started above; the window closes on the second Esc,
    // rejected.
    QTest::keyClick(window->grid(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(enabled(window.get()), "ADE--");
    QTest::keyClick(window->grid(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(EdgingWindowTest, ClosingWithARowThatCannotBeSavedKeepsTheWindowOpen) {
    auto window = showWindow(EdgingWindow::Mode::Edit);
    QTest::mouseClick(child<QToolButton>(window.get(), "EdgeAddBtn"), Qt::LeftButton);
    // Esc in the code editor ends the edit with the new row's code still empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // the code stays empty
    // Closing tries to save the pending row; with no code it is refused with one message and the
    // window stays open.
    QTest::mouseClick(child<QPushButton>(window.get(), "CloseBtn"), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform), QStringList{"An edging needs a code."});

    // Nor can the grid leave the row: it returns to it.
    GridView* grid = window->grid();
    const int newRow = edgings().currentRow();
    // The click on row 0 tries to leave the unsaved row. That fails to save again, so both the
    // model and the grid stay on the row and a second message is shown.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, E::Description));
    QApplication::processEvents();
    EXPECT_EQ(edgings().currentRow(), newRow);
    EXPECT_EQ(grid->currentIndex().row(), newRow);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform).size(), 2);

    // Cancel drops the new row without trying to save it on the way.
    QTest::mouseClick(child<QToolButton>(window.get(), "EdgeCancelBtn"), Qt::LeftButton);
    // Cancel shows no third message, and afterwards the grid's current row matches the model's
    // again; only then can Close succeed, and the table still has its three rows.
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform).size(), 2);
    EXPECT_EQ(grid->currentIndex().row(), edgings().currentRow());
    QTest::mouseClick(child<QPushButton>(window.get(), "CloseBtn"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Edging]").toInt(), 3);
}

TEST_F(EdgingWindowTest, ADoubleClickOnAColourAsksForOneAndTheRowKeepsTheAnswer) {
    auto window = showWindow(EdgingWindow::Mode::Edit);
    GridView* grid = window->grid();
    // Row positions follow the current sort, so B's row is looked up by its code rather than
    // assumed.
    const int rowB = codes().indexOf("B");
    prompter.colours = {0x112233u};
    doubleClick(grid, cellCentre(grid, rowB, E::Color));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].kind, ScriptedPrompter::Kind::Colour);
    // B is stored as 0x0000FF and offered to the prompter as 0xFF0000, and the answer 0x112233 is
    // stored as 0x332211: the stored value and the prompter's value have their bytes in reverse
    // order.
    EXPECT_EQ(quint32(prompter.asked[0].current), 0xFF0000u);
    EXPECT_EQ(edgings().currentValue(E::Code), "B");
    EXPECT_EQ(edgings().currentValue(E::Color).toInt(), 0x332211);
    // Taking a colour puts the row into the pending state without opening an editor.
    EXPECT_EQ(enabled(window.get()), "---SC");
    EXPECT_EQ(QApplication::focusWidget(), grid) << "a colour is never typed";

    QTest::mouseClick(child<QToolButton>(window.get(), "EdgeSaveBtn"), Qt::LeftButton);
    EXPECT_EQ(QueryValue(db(), "SELECT [Color] FROM [Edging] WHERE [Code] = 'B'").toInt(), 0x332211);
    // The cell shows the colour as a swatch.
    const QImage picture = grid->viewport()->grab().toImage();
    const QPoint swatch = cellCentre(grid, edgings().currentRow(), E::Color);
    EXPECT_EQ(picture.pixelColor(swatch * picture.devicePixelRatio()), QColor(0x11, 0x22, 0x33));

    // A cancelled question changes nothing.
    doubleClick(grid, cellCentre(grid, edgings().currentRow(), E::Color));
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Colour).size(), 2);
    EXPECT_EQ(enabled(window.get()), "ADE--");
    EXPECT_EQ(edgings().currentValue(E::Color).toInt(), 0x332211);
}

TEST_F(EdgingWindowTest, OpenedToChooseItReturnsTheCodeOfTheRowSelected) {
    auto window = showWindow(EdgingWindow::Mode::Choose, "A");
    QPushButton* select = child<QPushButton>(window.get(), "SelectBtn");
    EXPECT_TRUE(select->isVisible());
    EXPECT_TRUE(select->isEnabled());
    EXPECT_EQ(edgings().currentValue(E::Code), "A");
    GridView* grid = window->grid();
    // A click on C's Description cell makes C the current row, so Select returns C and not the A
    // the window opened on.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      cellCentre(grid, codes().indexOf("C"), E::Description));
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->chosenCode(), std::optional<QString>("C"));

    // Enter selects the current row; Close chooses nothing.
    auto byKey = showWindow(EdgingWindow::Mode::Choose, "B");
    // Enter in the grid accepts the row the window was opened on, B, without any click.
    QTest::keyClick(byKey->grid(), Qt::Key_Return);
    EXPECT_EQ(byKey->chosenCode(), std::optional<QString>("B"));
    auto closed = showWindow(EdgingWindow::Mode::Choose, "B");
    QTest::mouseClick(child<QPushButton>(closed.get(), "CloseBtn"), Qt::LeftButton);
    EXPECT_EQ(closed->result(), QDialog::Rejected);
    EXPECT_EQ(closed->chosenCode(), std::nullopt);
}

TEST_F(EdgingWindowTest, TheCostTitleSortsByCostWithItsMark) {
    auto window = showWindow(EdgingWindow::Mode::Edit);
    GridView* grid = window->grid();
    // The opening order is by code descending, C, B, A, and the negative tag records that
    // direction: the sign of sortColumn gives the direction and its magnitude gives the field.
    EXPECT_EQ(codes(), QStringList({"C", "B", "A"}));
    EXPECT_EQ(grid->sortColumn(), -grid->fieldTag(E::Code));
    ASSERT_TRUE(edgings().LocateEdging("A"));

    // The first click on Cost sorts ascending: C 100, A 200, B 300. The second click reverses this
    // to B, A, C with a negative tag.
    clickTitle(grid, E::Cost);
    EXPECT_EQ(codes(), QStringList({"C", "A", "B"}));
    EXPECT_EQ(grid->sortColumn(), grid->fieldTag(E::Cost));
    EXPECT_NE(grid->fieldTag(E::Cost), grid->fieldTag(E::Thickness));
    clickTitle(grid, E::Cost);
    EXPECT_EQ(codes(), QStringList({"B", "A", "C"}));
    EXPECT_EQ(grid->sortColumn(), -grid->fieldTag(E::Cost));
    // Thickness ascending is B 1, A 2, C 3, the same order as Cost descending, so only the tag
    // shows that the sort changed.
    clickTitle(grid, E::Thickness);
    EXPECT_EQ(codes(), QStringList({"B", "A", "C"}));
    EXPECT_EQ(grid->sortColumn(), grid->fieldTag(E::Thickness));
    // A was located before the sorts and stays current through all of them.
    EXPECT_EQ(edgings().currentValue(E::Code), "A");
    EXPECT_EQ(grid->currentIndex().row(), edgings().currentRow()) << "the grid stays on the current row";
    // The colour title does not sort.
    clickTitle(grid, E::Color);
    // The Color click leaves the Thickness sort in place.
    EXPECT_EQ(grid->sortColumn(), grid->fieldTag(E::Thickness));
}

// Adds one part whose Edging holds only A and makes it the current part, so the edge dialog opens
// on it with edge 1 set and edges 2 to 4 empty.
class EdgePartDialogTest : public EdgingWindowTest {
protected:
    void SetUp() override {
        EdgingWindowTest::SetUp();
        partId = addPart("001", {{"Edging", "A"}, {"Description", "Left Side"}});
        ASSERT_TRUE(session->parts().refresh());
        ASSERT_TRUE(session->parts().locateKey(partId));
    }
    // Colour of the frame named s1 to s4 that draws an edge; a missing frame gives an invalid
    // QColor, so the comparison fails instead of crashing.
    QColor shapeColour(EdgePartDialog& dialog, int edge) {
        auto* shape = dialog.findChild<QFrame*>(QStringLiteral("s%1").arg(edge));
        return shape ? shape->palette().color(QPalette::Window) : QColor();
    }
    QString label(EdgePartDialog& dialog, const QString& name) {
        auto* l = dialog.findChild<QLabel*>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    int partId = 0;
};

TEST_F(EdgePartDialogTest, AnEdgeTakesTheEdgingChosenAndOkWritesTheFourCodes) {
    QStringList asked;
    // The third argument takes the place of the edging window as the chooser: it records the code
    // it was given and always answers B.
    EdgePartDialog dialog(*session, nullptr, [&](const QString& code) -> std::optional<QString> {
        asked << code;
        return QStringLiteral("B");
    });
    ASSERT_TRUE(dialog.load());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.objectName(), "EdgePartFrm");
    EXPECT_EQ(dialog.windowTitle(), "Edge Part");
    EXPECT_EQ(dialog.edgeButton(1)->text(), "A");
    // th1 shows A's thickness, 2.
    EXPECT_EQ(label(dialog, "th1"), "2");
    EXPECT_EQ(shapeColour(dialog, 1), QColor(0, 0, 255)) << "A is stored as 0xFF0000, blue";
    EXPECT_EQ(dialog.edgeButton(4)->text(), "");
    EXPECT_EQ(label(dialog, "th4"), "");
    EXPECT_EQ(shapeColour(dialog, 4), dialog.palette().color(QPalette::Window));

    QTest::mouseClick(dialog.edgeButton(4), Qt::LeftButton);
    // The chooser is handed the edge's current code, which is empty for edge 4; B's thickness 1
    // and B's colour follow.
    EXPECT_EQ(asked, QStringList{""});
    EXPECT_EQ(dialog.edgeButton(4)->text(), "B");
    EXPECT_EQ(label(dialog, "th4"), "1");
    EXPECT_EQ(shapeColour(dialog, 4), QColor(255, 0, 0));
    EXPECT_EQ(partValue(partId, "Edging").toString(), "A") << "nothing is written before OK";

    QTest::mouseClick(dialog.findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The four codes are joined with dashes, so A, empty, empty, B gives "A---B".
    EXPECT_EQ(partValue(partId, "Edging").toString(), "A---B");
}

TEST_F(EdgePartDialogTest, CancelLeavesThePartAndAnEdgeCanBeCleared) {
    int asked = 0;
    // A chooser that returns nullopt stands for a cancelled choice.
    EdgePartDialog dialog(*session, nullptr, [&](const QString&) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    ASSERT_TRUE(dialog.load());
    dialog.show();
    QTest::mouseClick(dialog.edgeButton(1), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.edgeButton(1)->text(), "A") << "a cancelled choice keeps the edge";
    auto* clear = dialog.findChild<QToolButton*>("NoEdge1");
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisible());
    EXPECT_FALSE(dialog.findChild<QToolButton*>("NoEdge2")->isVisible())
        << "edge 2 has no edging to take off";
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(dialog.edgeButton(1)->text(), "");
    EXPECT_FALSE(clear->isVisible());
    // With edge 1 cleared too, all four codes are empty and the text is the three dashes alone.
    EXPECT_EQ(dialog.state().edgingText(), "---");
    QTest::mouseClick(dialog.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Cancel writes nothing, so the part keeps "A".
    EXPECT_EQ(partValue(partId, "Edging").toString(), "A");
}

TEST_F(EdgePartDialogTest, AnEdgeButtonOpensTheEdgingWindowOnItsCodeToChoose) {
    EdgePartDialog dialog(*session);
    ASSERT_TRUE(dialog.load());
    dialog.show();
    QString openedOn, title;
    bool selectShown = false;
    // The edging window runs modally inside the click below, so this zero timer fires from within
    // that modal loop. It reads the window, moves to C and presses Select to end it.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<EdgingWindow*>(QApplication::activeModalWidget());
        if (!window) return;
        title = window->windowTitle();
        openedOn = session->edgings().currentValue(E::Code).toString();
        auto* select = window->findChild<QPushButton*>("SelectBtn");
        selectShown = select->isVisible();
        session->edgings().LocateEdging("C");
        QTest::mouseClick(select, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.edgeButton(1), Qt::LeftButton);
    EXPECT_EQ(title, "Edging");
    EXPECT_EQ(openedOn, "A");
    EXPECT_TRUE(selectShown);
    // C's code and its thickness 3 reach edge 1.
    EXPECT_EQ(dialog.edgeButton(1)->text(), "C");
    EXPECT_EQ(label(dialog, "th1"), "3");
}

// Fixture for the main window's Edging command; the test starts the app itself.
class EdgingCommandTest : public DataFolderTest {
protected:
    ScriptedPrompter prompter;
    std::unique_ptr<VorantaApp> app;
};

TEST_F(EdgingCommandTest, AltWShowsTheEdgingWindowExceptWhileOptimizing) {
    const QString kitchen = QDir(tempPath()).filePath("kitchen.csv");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), kitchen));
    app = std::make_unique<VorantaApp>(ParseLaunchArguments({kitchen}), &prompter);
    ASSERT_FALSE(app->start().has_value());
    MainWindow& window = *app->window();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QAction* edging = window.action("edging");
    ASSERT_NE(edging, nullptr);
    EXPECT_EQ(edging->text(), "&Edging");
    auto* button = window.mainToolBar()->findChild<QToolButton*>("EdgingBtn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Edging");

    // The window shows; an edging added in it is known to the parts once it is closed.
    bool shown = false;
    // Runs inside the modal window that Alt+W opens below. It adds W1 with thickness 1 straight
    // through the window's model and then rejects the window without pressing Save.
    QTimer::singleShot(0, [&] {
        auto* edgingWindow = qobject_cast<EdgingWindow*>(QApplication::activeModalWidget());
        if (!edgingWindow) return;
        shown = true;
        EdgingModel& model = edgingWindow->state().model();
        if (model.insert() && model.setData(model.index(model.currentRow(), E::Code), "W1") &&
            model.setData(model.index(model.currentRow(), E::Thickness), "1"))
            edgingWindow->reject();
    });
    QTest::keyClick(&window, Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(shown);
    EXPECT_NE(app->startup().session().edgingList().find("W1"), nullptr);

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // F5 starts an optimization; while it runs the Edging action is disabled, and the action is
    // enabled again once the run ends.
    QTest::keyClick(&window, Qt::Key_F5);
    ASSERT_TRUE(app->optimizer()->running());
    EXPECT_FALSE(edging->isEnabled());
    ASSERT_TRUE(app->optimizer()->waitForFinished());
    EXPECT_TRUE(edging->isEnabled());
}

} // namespace
