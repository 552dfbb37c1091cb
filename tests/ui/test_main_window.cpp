// The main window over a real data folder, driven through its keys and buttons: start-up with a parts
// file, the single instance, the strategy panel, the tool bar captions, the units, the import question and
// cancelling a batch.
#include "data_test_support.h"

#include "ui/grid_view.h"
#include "ui/import_dialog.h"
#include "ui/jobs_dialog.h"
#include "ui/main_window.h"
#include "ui/materials_view.h"
#include "ui/statistics_panel.h"
#include "ui/strategy_panel.h"
#include "ui/voranta_app.h"

#include "core/prompter.h"
#include "data/jobs_window_state.h"
#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Runs the whole program over the test's data folder. The scripted prompter records every question
// and supplies the queued answers in place of dialogs.
class MainWindowTest : public DataFolderTest {
protected:
    // The kitchen example as the design program writes it, named kitchen.csv.
    QString kitchenFile() const {
        // The file is copied only once, so later calls return the same file. Its base name makes
        // the job "kitchen".
        const QString file = QDir(tempPath()).filePath("kitchen.csv");
        if (!QFileInfo::exists(file))
            EXPECT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), file));
        return file;
    }
    // The program started with these arguments; its window is active.
    VorantaApp& start(const QStringList& arguments) {
        app = std::make_unique<VorantaApp>(ParseLaunchArguments(arguments), &prompter);
        // start() returns a value only when the program ends, which is its exit code. An empty
        // optional means the window is up. The window is then made active so that key clicks reach
        // it.
        const std::optional<int> ended = app->start();
        EXPECT_FALSE(ended.has_value()) << "ended with " << ended.value_or(-1);
        if (MainWindow* w = app->window()) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return *app;
    }
    MainWindow& window() { return *app->window(); }
    // The kitchen example imported a second time as the job "garage", which is then shown.
    void importGarage() {
        // The same content under another file name is imported as a second job, "garage", which
        // becomes the one shown.
        const QString file = QDir(tempPath()).filePath("garage.csv");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), file));
        ASSERT_TRUE(app->commands()->ImportFile(file).has_value());
        ASSERT_EQ(app->commands()->jobName(), "garage");
    }
    // Runs drive on the jobs window once it is shown modally; drive must close it.
    void whenJobsWindowShows(std::function<void(JobsDialog&)> drive) {
        // The jobs window is modal, so the call that opens it blocks until it closes. This timer,
        // parented to the main window, polls every 10 ms inside that modal loop, for at most 500
        // tries (about 5 s). The counter sits behind a shared_ptr because the lambda captures by
        // value and cannot change its own copies.
        auto* poll = new QTimer(&window());
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, drive, tries] {
            auto* jobs = qobject_cast<JobsDialog*>(QApplication::activeModalWidget());
            if (!jobs && ++*tries < 500) return;
            poll->stop();
            poll->deleteLater();
            if (jobs)
                drive(*jobs);
            else
                ADD_FAILURE() << "the jobs window was not shown";
        });
        poll->start(10);
    }
    // The row of a job in the jobs window's grid.
    static QModelIndex rowOf(JobsDialog& jobs, const QString& name) {
        // Gives an invalid index when no row has that name.
        JobsModel& model = jobs.state().model();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.nameAt(row) == name) return model.index(row, JobsModel::Name);
        return {};
    }
    MaterialsList& lines() { return app->startup().session().materialsList(); }
    QStringList labelTexts(const StatisticsPanel::Labels& labels) const {
        QStringList texts;
        for (const QLabel* label : labels)
            texts << label->text();
        return texts;
    }

    ScriptedPrompter prompter;
    std::unique_ptr<VorantaApp> app;
};

TEST_F(MainWindowTest, AFileOnTheCommandLineIsImportedIntoTheJobNamedAfterIt) {
    // Four material lines and 67 parts come from the kitchen example.
    start({kitchenFile()});
    EXPECT_EQ(app->commands()->jobName(), "kitchen");
    EXPECT_EQ(window().windowTitle(),
              QStringLiteral("Voranta - 'voranta.db' - Version: %1 - kitchen").arg(ApplicationVersion()));
    EXPECT_EQ(window().jobNameLabel()->text(), "kitchen");
    EXPECT_EQ(lines().count(), 4);
    EXPECT_TRUE(window().action("batch")->isEnabled());
    EXPECT_TRUE(window().action("optimize")->isEnabled());
    EXPECT_FALSE(window().cancelButton()->isVisible());
    const int parts = window().statistics()->partsCountLabel()->text().toInt();
    EXPECT_EQ(parts, 67);
    app.reset();

    // The job exists now: the next start asks before replacing it, and a "no" keeps it as it is.
    {
        Connection c;
        QString error;
        ASSERT_TRUE(c.open(path("voranta.db"), false, &error)) << error.toStdString();
        // One part is removed straight from the database. After the second start, 66 parts shows
        // that the import was not run again over the stored job, while 67 would mean it was
        // re-imported.
        ASSERT_TRUE(Exec(c.db(), "DELETE FROM [Parts] WHERE [ID] = (SELECT MIN([ID]) FROM [Parts])"));
    }
    prompter.asked.clear();
    start({kitchenFile()});
    ASSERT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm),
              QStringList{"Job kitchen already exists. Do you want to continue with the import?"});
    EXPECT_EQ(window().statistics()->partsCountLabel()->text().toInt(), 66);
    EXPECT_EQ(app->commands()->jobName(), "kitchen") << "the job of the last run is open";
}

TEST_F(MainWindowTest, ASecondProgramOnTheSameDataFolderSaysSoAndOpensNoWindow) {
    ScriptedPrompter firstPrompter;
    // The first startup holds the instance lock on the data folder. The second program gives
    // kExitAlreadyRunning, shows the message and never creates voranta.db.
    AppStartup first(firstPrompter);
    ASSERT_TRUE(first.lockInstance());

    VorantaApp second(ParseLaunchArguments({}), &prompter);
    EXPECT_EQ(second.start(), kExitAlreadyRunning);
    EXPECT_EQ(second.window(), nullptr);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform), QStringList{kAlreadyRunningMessage});
    EXPECT_FALSE(QFileInfo::exists(path("voranta.db"))) << "nothing was opened";
}

TEST_F(MainWindowTest, AltFiveSelectsBestYieldWhichChoosesTheLevelsItself) {
    start({kitchenFile()});
    QWidget* panel = window().strategyPanel()->levels();
    // The strategy actions count from 0 while their captions count from 1, so Alt+5 triggers
    // strategy4.
    EXPECT_EQ(window().action("strategy4")->text(), "&5 - Best Yield");
    QTest::keyClick(&window(), Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(app->optimizer()->controls().strategy, Strategy::BestYield);
    EXPECT_TRUE(window().action("strategy4")->isChecked());
    EXPECT_FALSE(window().action("strategy2")->isChecked());
    EXPECT_FALSE(panel->isEnabled());
}

TEST_F(MainWindowTest, AltFourEnablesTheStrategyPanelAndAltOneGreysIt) {
    start({kitchenFile()});
    QWidget* panel = window().strategyPanel()->levels();
    // The default strategy, "Pack Tightest", chooses the levels itself.
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(window().action("strategy2")->isChecked());

    // Alt+4 is strategy3, Manual: the only strategy in this test that leaves the level controls
    // enabled.
    QTest::keyClick(&window(), Qt::Key_4, Qt::AltModifier);
    EXPECT_EQ(app->optimizer()->controls().strategy, Strategy::Manual);
    EXPECT_TRUE(window().action("strategy3")->isChecked());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(window().strategyPanel()->fitRule()->isEnabled());

    QTest::keyClick(&window(), Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(app->optimizer()->controls().strategy, Strategy::PreferCrossCuts);
    EXPECT_TRUE(window().action("strategy0")->isChecked());
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(window().strategyPanel()->merge()->isEnabled());

    // Under "Manual" a change of a level optimizes the current material with it.
    QTest::keyClick(&window(), Qt::Key_4, Qt::AltModifier);
    QCheckBox* merge = window().strategyPanel()->merge();
    // The click at x 6, mid-height, lands on the check box's indicator. running() is true right
    // after it, so the level change itself started the optimization.
    QTest::mouseClick(merge, Qt::LeftButton, {}, QPoint(6, merge->height() / 2));
    EXPECT_TRUE(app->optimizer()->running());
    EXPECT_TRUE(app->optimizer()->waitForFinished());
    const TMaterial* shown = app->optimizer()->current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->strategy, Strategy::Manual);
    EXPECT_TRUE(shown->merge);
    EXPECT_EQ(window().strategyPanel()->strategyLabel()->text(), "Manual");
    EXPECT_TRUE(panel->isEnabled());
}

TEST_F(MainWindowTest, WithCaptionsOffTheToolBarHasSmallButtonsWithoutCaptions) {
    start({});
    // The setting is saved only when the program closes, so the program is reset and started again
    // to read it.
    app->startup().data().settings().set<"ShowCaptions">(false);
    app.reset(); // the settings are saved on closing

    start({});
    int buttons = 0;
    // Only visible buttons owned directly by the tool bar are counted. At least seven must be
    // there, each icon-only at 23 by 22.
    for (QToolButton* button : window().mainToolBar()->findChildren<QToolButton*>()) {
        if (button->parent() != window().mainToolBar() || !button->isVisible()) continue;
        ++buttons;
        EXPECT_EQ(button->size(), QSize(23, 22)) << button->text().toStdString();
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    EXPECT_GE(buttons, 7);

    window().applyShowCaptions(true);
    // The events are processed so the tool bar lays out the new style before the widths are
    // checked.
    QApplication::processEvents();
    for (QToolButton* button : window().mainToolBar()->findChildren<QToolButton*>()) {
        if (button->parent() != window().mainToolBar() || !button->isVisible()) continue;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_GT(button->width(), 23) << button->text().toStdString();
    }
}

TEST_F(MainWindowTest, TheUnitsMenuRelabelsTheMaterialsAndTheStatistics) {
    start({kitchenFile()});
    // Square metres go with millimetres only when MetricArea is on.
    app->startup().data().settings().set<"MetricArea">(true);
    ASSERT_TRUE(app->optimizer()->Batch());
    ASSERT_TRUE(app->optimizer()->waitForFinished());
    const QString lineInMillimetres = lines().data(lines().index(0)).toString();
    const QString areaInMetres = window().statistics()->batchLabels()[4]->text();
    EXPECT_TRUE(areaInMetres.endsWith("sq M")) << areaInMetres.toStdString();
    EXPECT_TRUE(window().action("units0")->isChecked());

    // Alt+D picks units2 and stores 2 in DisplayUnits. The material line and the area both change
    // to feet. Alt+M returns to units0, and both texts match the ones kept before.
    QTest::keyClick(&window(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(window().action("units2")->isChecked());
    EXPECT_EQ(app->startup().data().settings().get<"DisplayUnits">(), 2);
    EXPECT_NE(lines().data(lines().index(0)).toString(), lineInMillimetres);
    EXPECT_TRUE(window().statistics()->batchLabels()[4]->text().endsWith("sq ft")) << "square feet now";

    QTest::keyClick(&window(), Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(window().action("units0")->isChecked());
    EXPECT_EQ(lines().data(lines().index(0)).toString(), lineInMillimetres);
    EXPECT_EQ(window().statistics()->batchLabels()[4]->text(), areaInMetres);
}

TEST_F(MainWindowTest, ACancelledImportQuestionLeavesTheJobShownAsItWas) {
    start({kitchenFile()});
    ASSERT_TRUE(app->optimizer()->Batch());
    ASSERT_TRUE(app->optimizer()->waitForFinished());
    const TMaterial* shown = app->optimizer()->current();
    ASSERT_NE(shown, nullptr);
    const QStringList batch = labelTexts(window().statistics()->batchLabels());
    prompter.asked.clear();

    // No file is queued in the prompter, so the open-file question comes back cancelled. The
    // lines, the current material, the statistics and the job all stay as they were.
    QTest::keyClick(&window(), Qt::Key_I, Qt::AltModifier); // the file question is answered with Cancel
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].kind, ScriptedPrompter::Kind::OpenFile);
    EXPECT_EQ(prompter.asked[0].caption, "Import");
    EXPECT_EQ(lines().count(), 4);
    EXPECT_EQ(app->optimizer()->current(), shown);
    EXPECT_EQ(labelTexts(window().statistics()->batchLabels()), batch);
    EXPECT_EQ(app->commands()->jobName(), "kitchen");
}

TEST_F(MainWindowTest, WithShowImportTheImportingDialogChoosesAndCancelKeepsTheJobShown) {
    start({kitchenFile()});
    app->startup().data().settings().set<"ShowImport">(true);
    const QString doors = QDir(tempPath()).filePath("doors.csv");
    ASSERT_TRUE(QFile::copy(kitchenFile(), doors));
    // Ends the Importing dialog with one of its commands once it shows; its caption when it did.
    const auto answerDialog = [this](const char* command) {
        auto caption = std::make_shared<QString>();
        auto* timer = new QTimer(&window());
        QObject::connect(timer, &QTimer::timeout, timer, [timer, caption, command] {
            auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            timer->stop();
            timer->deleteLater();
            *caption = dialog->windowTitle();
            dialog->command(QLatin1String(command))->trigger();
        });
        timer->start(10);
        return caption;
    };

    // Queues the answer to the open-file question. With ShowImport on, the Importing dialog then
    // chooses, so the prompter gets no Choose question.
    prompter.files.push_back(doors);
    std::shared_ptr<QString> shown = answerDialog("CancelBtn");
    QTest::keyClick(&window(), Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(*shown, "Importing - " + QDir::toNativeSeparators(doors));
    EXPECT_EQ(app->commands()->jobName(), "kitchen");
    EXPECT_EQ(lines().count(), 4);
    EXPECT_TRUE(prompter.textsOf(ScriptedPrompter::Kind::Choose).isEmpty()) << "the dialog chose";

    prompter.files.push_back(doors);
    shown = answerDialog("ImportBtn");
    // The action is triggered here instead of Alt+I. Importing names the new job "doors" after the
    // file, with the example's 67 parts.
    window().action("import")->trigger();
    EXPECT_FALSE(shown->isEmpty());
    EXPECT_EQ(app->commands()->jobName(), "doors");
    EXPECT_EQ(window().jobNameLabel()->text(), "doors");
    EXPECT_EQ(window().statistics()->partsCountLabel()->text().toInt(), 67);
}

TEST_F(MainWindowTest, EscapeDuringABatchStopsItAndEveryMaterialKeepsItsResult) {
    start({kitchenFile()});
    QTest::keyClick(&window(), Qt::Key_F5);
    ASSERT_TRUE(app->optimizer()->running());
    ASSERT_TRUE(app->optimizer()->waitForFinished());
    // The run of each line after the first batch is kept by address. This is how the test later
    // sees that the cancelled batch replaced none of them.
    std::vector<const tPack*> runs;
    for (int i = 0; i < lines().count(); ++i) {
        ASSERT_TRUE(lines().at(i).checked);
        runs.push_back(lines().at(i).run.get());
    }
    const QStringList batch = labelTexts(window().statistics()->batchLabels());
    ASSERT_FALSE(batch.first().isEmpty());

    // The second batch is stopped with Esc as soon as its first trials report; until then the window
    // shows the gauges and the Cancel button.
    bool cancelShown = false, gaugeShown = false;
    QMetaObject::Connection once;
    // The handler disconnects itself on the first trial report, so Esc is pressed only once. At
    // that moment it records whether the Cancel button and both gauges are visible.
    once = QObject::connect(app->optimizer(), &OptimizeCommands::trialProgress, &window(), [&] {
        QObject::disconnect(once);
        cancelShown = window().cancelButton()->isVisible();
        gaugeShown = window().trialProgress()->isVisible() && window().batchProgress()->isVisible();
        QTest::keyClick(&window(), Qt::Key_Escape);
    });
    QTest::keyClick(&window(), Qt::Key_F5);
    ASSERT_TRUE(app->optimizer()->running());
    EXPECT_FALSE(window().action("batch")->isEnabled()) << "no second command while one runs";
    EXPECT_FALSE(window().materialsView()->isEnabled());
    // waitForFinished returns false for a cancelled run. Afterwards every line still has its old
    // run and stays checked, and the hint mentions the cancel.
    EXPECT_FALSE(app->optimizer()->waitForFinished()) << "the batch was cancelled";
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(gaugeShown);

    for (int i = 0; i < lines().count(); ++i) {
        EXPECT_EQ(lines().at(i).run.get(), runs[std::size_t(i)]) << "line " << i << " kept its result";
        EXPECT_TRUE(lines().at(i).checked);
    }
    EXPECT_EQ(labelTexts(window().statistics()->batchLabels()), batch);
    EXPECT_FALSE(window().cancelButton()->isVisible());
    EXPECT_FALSE(window().trialProgress()->isVisible());
    EXPECT_TRUE(window().action("batch")->isEnabled());
    EXPECT_TRUE(window().hintLabel()->text().contains("cancelled"));
}

TEST_F(MainWindowTest, AltJShowsTheJobsWindowAndTheJobChosenWithSelectIsLoaded) {
    start({kitchenFile()});
    importGarage();
    QAction* jobs = window().action("jobs");
    ASSERT_NE(jobs, nullptr);
    // The command's object name is OpenItem, and its tool bar button is OpenBtn with the caption
    // "Jobs".
    EXPECT_EQ(jobs->objectName(), "OpenItem");
    EXPECT_EQ(jobs->text(), "Manage &Jobs");
    EXPECT_NE(window().mainToolBar()->findChild<QToolButton*>("OpenBtn"), nullptr);
    EXPECT_EQ(window().mainToolBar()->findChild<QToolButton*>("OpenBtn")->text(), "Jobs");

    bool shownOnGarage = false;
    whenJobsWindowShows([&](JobsDialog& dialog) {
        // The window opens on the row of the job shown, garage. Clicking the kitchen row and then
        // Select loads kitchen, updates the title and label, and stores ProjectName.
        shownOnGarage = dialog.state().model().nameAt(dialog.grid()->currentIndex().row()) == "garage";
        const QModelIndex kitchen = rowOf(dialog, "kitchen");
        QTest::mouseClick(dialog.grid()->viewport(), Qt::LeftButton, {},
                          dialog.grid()->visualRect(kitchen).center());
        QTest::mouseClick(dialog.selectButton(), Qt::LeftButton);
    });
    QTest::keyClick(&window(), Qt::Key_J, Qt::AltModifier);
    EXPECT_TRUE(shownOnGarage);
    EXPECT_EQ(app->commands()->jobName(), "kitchen");
    EXPECT_EQ(window().jobNameLabel()->text(), "kitchen");
    EXPECT_TRUE(window().windowTitle().endsWith(" - kitchen")) << window().windowTitle().toStdString();
    EXPECT_EQ(lines().count(), 4);
    EXPECT_EQ(app->startup().data().settings().get<"ProjectName">(), "kitchen");
}

TEST_F(MainWindowTest, ClosingTheJobsWindowKeepsTheJobShown) {
    start({kitchenFile()});
    importGarage();
    ASSERT_TRUE(app->optimizer()->Batch());
    ASSERT_TRUE(app->optimizer()->waitForFinished());
    const TMaterial* shown = app->optimizer()->current();
    ASSERT_NE(shown, nullptr);
    const QStringList batch = labelTexts(window().statistics()->batchLabels());

    // Supplies the name the Add button asks for. Adding "Attic" makes that row current, and the
    // kitchen row is then chosen. Close still loads neither, so garage and its current material
    // stay shown.
    prompter.texts.push_back(QStringLiteral("Attic"));
    whenJobsWindowShows([&](JobsDialog& dialog) {
        // A job added (and so current in the window), then another row chosen, then Close.
        QTest::mouseClick(dialog.toolButton("JobsAddBtn"), Qt::LeftButton);
        QTest::mouseClick(dialog.grid()->viewport(), Qt::LeftButton, {},
                          dialog.grid()->visualRect(rowOf(dialog, "kitchen")).center());
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    window().action("jobs")->trigger();
    EXPECT_EQ(app->commands()->jobName(), "garage");
    EXPECT_EQ(window().jobNameLabel()->text(), "garage");
    EXPECT_EQ(app->startup().data().settings().get<"ProjectName">(), "garage");
    EXPECT_EQ(app->optimizer()->current(), shown);
    EXPECT_EQ(labelTexts(window().statistics()->batchLabels()), batch);
    EXPECT_EQ(lines().count(), 4);

    // While an optimization runs the command is disabled.
    ASSERT_TRUE(app->optimizer()->Batch());
    // The jobs command is disabled only while the batch runs, and enabled again once it finishes.
    EXPECT_FALSE(window().action("jobs")->isEnabled());
    app->optimizer()->waitForFinished();
    EXPECT_TRUE(window().action("jobs")->isEnabled());
}

} // namespace
