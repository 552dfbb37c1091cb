// The Edit menu's Undo and Redo over the kitchen job: named after the step, driven by their keys, idle
// while an optimization runs, in the language shown, and leaving a cell editor's own undo alone.
#include "data_test_support.h"

#include "ui/grid_view.h"
#include "ui/main_window.h"
#include "ui/voranta_app.h"

#include "core/prompter.h"
#include "session/app_startup.h"
#include "session/session.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

// A line edit that claims no key before the window's shortcuts, as on a desktop whose text keys differ.
class TextClaimingNoKeys : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            event->ignore();
            return false;
        }
        return QLineEdit::event(event);
    }
};

class UndoMenuTest : public DataFolderTest {
protected:
    void start() {
        const QString file = QDir(tempPath()).filePath("kitchen.csv");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), file));
        app = std::make_unique<VorantaApp>(ParseLaunchArguments({file}), &prompter);
        ASSERT_FALSE(app->start().has_value());
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        // The import's messages about the sheets it added.
        prompter.asked.clear();
    }
    MainWindow& window() { return *app->window(); }
    Session& session() { return app->startup().session(); }
    QSqlDatabase db() { return app->startup().data().db(); }
    int jobParts() {
        return QueryValue(db(), QStringLiteral("SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = %1")
                                    .arg(app->startup().data().currentJobId()))
            .toInt();
    }
    // The shop deletes twelve parts of the job in one command.
    void deleteTwelveParts() {
        const int job = app->startup().data().currentJobId();
        ASSERT_TRUE(
            session().undo().run("Delete 12 parts", {"Parts", "ID", "[ProjectID] = ?", {job}, {}}, [&] {
                QSqlQuery query(db());
                return query.exec(
                    QStringLiteral("DELETE FROM [Parts] WHERE [ID] IN (SELECT [ID] FROM [Parts] "
                                   "WHERE [ProjectID] = %1 ORDER BY [ID] LIMIT 12)")
                        .arg(job));
            }));
    }
    void press(int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window(), Qt::Key(key),
                        modifiers);
    }

    ScriptedPrompter prompter;
    std::unique_ptr<VorantaApp> app;
};

TEST_F(UndoMenuTest, TheEditMenuNamesTheStepAndItsKeysUndoAndRedoIt) {
    start();
    QAction* undo = window().action("undo");
    QAction* redo = window().action("redo");
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo->objectName(), "UndoItem");
    EXPECT_EQ(redo->objectName(), "RedoItem");
    auto* edit = window().menuBar()->findChild<QMenu*>("EditMenu");
    ASSERT_NE(edit, nullptr);
    ASSERT_GE(edit->actions().size(), 2);
    EXPECT_EQ(edit->actions()[0], undo);
    EXPECT_EQ(edit->actions()[1], redo);
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_EQ(redo->text(), "Redo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    const int all = jobParts();
    ASSERT_GT(all, 12);
    deleteTwelveParts();
    EXPECT_EQ(jobParts(), all - 12);
    EXPECT_EQ(undo->text(), "Undo Delete 12 parts");
    EXPECT_TRUE(undo->isEnabled());

    // One key brings the twelve back; both redo keys delete them again.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(jobParts(), all);
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), "Redo Delete 12 parts");
    EXPECT_TRUE(redo->isEnabled());
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(jobParts(), all - 12);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(jobParts(), all);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(jobParts(), all - 12);
    // The menu item does what the key does.
    undo->trigger();
    EXPECT_EQ(jobParts(), all);
    EXPECT_TRUE(prompter.textsOf(ScriptedPrompter::Kind::Inform).isEmpty())
        << prompter.textsOf(ScriptedPrompter::Kind::Inform).join('\n').toStdString();
}

TEST_F(UndoMenuTest, NothingIsUndoneWhileTheSessionIsBusy) {
    start();
    const int all = jobParts();
    deleteTwelveParts();
    {
        SessionBusy busy(session());
        EXPECT_FALSE(window().action("undo")->isEnabled());
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(jobParts(), all - 12);
    }
    EXPECT_TRUE(window().action("undo")->isEnabled());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(jobParts(), all);
}

TEST_F(UndoMenuTest, ACellEditorKeepsItsOwnUndoAndRedoKeys) {
    start();
    // Both keys would do something: a step to undo and one to redo.
    deleteTwelveParts();
    deleteTwelveParts();
    session().undo().undo();
    ASSERT_TRUE(window().action("undo")->isEnabled());
    ASSERT_TRUE(window().action("redo")->isEnabled());
    // The parts grid in the window, one of its cells open for typing.
    auto* grid = new GridView(window().centralWidget());
    grid->setModel(&session().parts());
    grid->resize(600, 300);
    grid->show();
    grid->setFocus();
    const QModelIndex cell = session().parts().index(0, PartModel::Description);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "a cell is being typed in";
    QTest::keyClick(editor, Qt::Key_End);
    const QString typed = editor->text();
    QTest::keyClicks(editor, "xyz");
    ASSERT_EQ(editor->text(), typed + "xyz");

    const QUndoStack& stack = session().undo().stack();
    using Keys = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    const Keys keys[] = {{Qt::Key_Z, Qt::ControlModifier},
                         {Qt::Key_Y, Qt::ControlModifier},
                         {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}};
    for (const auto& [key, modifiers] : keys) {
        press(key, modifiers);
        EXPECT_EQ(stack.index(), 1) << QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), editor);
    }
    // The editor's own undo took the typing back (and its redo brought it again).
    EXPECT_EQ(editor->text(), typed + "xyz");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), typed);
    EXPECT_EQ(stack.index(), 1);
    delete grid;

    // Where the desktop's text keys lack one of them, the window still leaves it to the text being typed.
    auto* line = new TextClaimingNoKeys(window().centralWidget());
    line->show();
    line->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), line);
    for (const auto& [key, modifiers] : keys) {
        press(key, modifiers);
        EXPECT_EQ(stack.index(), 1) << QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString();
    }
    delete line;
}

TEST_F(UndoMenuTest, TheItemsSpeakTheLanguageShown) {
    ASSERT_TRUE(QDir().mkpath(path("translations")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_TRANSLATIONS "/de.lang"), path("translations/de.lang")));
    start();
    const int all = jobParts();
    deleteTwelveParts();
    app->startup().data().setSetting<"Language">(QStringLiteral("de"));
    EXPECT_EQ(window().action("undo")->text(), QStringLiteral("Rückgängig Delete 12 parts"));
    EXPECT_EQ(window().action("redo")->text(), QStringLiteral("Wiederherstellen"));
    EXPECT_EQ(window().action("undo")->statusTip(),
              QStringLiteral("Die letzte Änderung des Auftrags zurücknehmen"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(jobParts(), all);
    EXPECT_EQ(window().action("redo")->text(), QStringLiteral("Wiederherstellen Delete 12 parts"));
    // Made again, the items are still in the Edit menu, once each.
    auto* edit = window().menuBar()->findChild<QMenu*>("EditMenu");
    EXPECT_EQ(edit->actions().count(window().action("undo")), 1);
    EXPECT_EQ(window().findChildren<QAction*>("UndoItem").size(), 1);
}

} // namespace
