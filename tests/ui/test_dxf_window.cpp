// The main window's DXF commands through their keys: View dxf (Alt+V) turns the layout page's nested preview
// on and off, is kept in the View setting and alone enables DXF (Alt+X); the export writes the files the
// parts grid's DXF column then shows.
#include "data_test_support.h"

#include "ui/layout_panel.h"
#include "ui/layout_view.h"
#include "ui/main_window.h"
#include "ui/voranta_app.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "rules/dxf_data.h"
#include "session/app_startup.h"
#include "session/dxf_commands.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QAction>
#include <QDirIterator>
#include <QTest>

#include <memory>

namespace {

// Fixture that starts the whole application on a copy of the kitchen example and runs a batch
// optimization, so the layout page has a nested sheet for the DXF preview and the export to work
// on.
class DxfWindowTest : public DataFolderTest {
protected:
    void start() {
        const QString file = QDir(tempPath()).filePath("kitchen.csv");
        // The copy is skipped when the file is already there, because the second test calls
        // start() twice in one folder after resetting the first app.
        if (!QFileInfo::exists(file))
            ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), file));
        app = std::make_unique<VorantaApp>(ParseLaunchArguments({file}), &prompter);
        ASSERT_FALSE(app->start().has_value());
        window().resize(1100, 700);
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        // Batch only starts the run; waitForFinished blocks until it ends, and processEvents then
        // delivers the results to the window before any key is sent.
        ASSERT_TRUE(app->optimizer()->Batch());
        ASSERT_TRUE(app->optimizer()->waitForFinished());
        QCoreApplication::processEvents();
        app->startup().database().config().dxfCount = false;
    }
    MainWindow& window() { return *app->window(); }
    QAction* viewDxf() { return window().action("viewDxf"); }
    QAction* dxf() { return window().action("dxf"); }
    LayoutView* view() { return window().layoutPanel()->view(); }
    // Counts every .dxf file under the jobs folder, subfolders included, so an export that writes
    // nothing leaves the count at 0.
    int dxfFiles() {
        int n = 0;
        QDirIterator it(folder().jobsPath(), {"*.dxf"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++n;
        }
        return n;
    }

    ScriptedPrompter prompter;
    std::unique_ptr<VorantaApp> app;
};

TEST_F(DxfWindowTest, ViewDxfEnablesTheDxfButtonAndShowsTheNestedPreview) {
    start();
    ASSERT_EQ(viewDxf()->objectName(), "ViewBtn");
    ASSERT_EQ(dxf()->objectName(), "DxfBtn");
    // The factory value of View is not 1: the plan is shown and DXF is disabled.
    EXPECT_FALSE(viewDxf()->isChecked());
    EXPECT_FALSE(dxf()->isEnabled());
    EXPECT_EQ(view()->preview(), nullptr);
    // The plan is grabbed now so that the preview drawn later can be shown to differ from it pixel
    // for pixel.
    const QImage plan = view()->grab().toImage();
    QTest::keyClick(&window(), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(dxfFiles(), 0) << "DXF does nothing while View dxf is off";

    QTest::keyClick(&window(), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(viewDxf()->isChecked());
    EXPECT_TRUE(dxf()->isEnabled());
    EXPECT_EQ(app->startup().data().settings().get<"View">(), 1);
    ASSERT_NE(view()->preview(), nullptr);
    // The sheet and an outline per part at least.
    EXPECT_GT(view()->preview()->shapes.size(), window().layoutPanel()->page().currentParts().size());
    EXPECT_FALSE(view()->showsPreviewText());
    EXPECT_NE(view()->grab().toImage(), plan) << "the preview is drawn instead of the plan";

    QTest::keyClick(&window(), Qt::Key_X, Qt::AltModifier);
    EXPECT_GT(dxfFiles(), 0);
    EXPECT_FALSE(app->startup().session().busy()) << "the busy mark ends with the export";

    QTest::keyClick(&window(), Qt::Key_V, Qt::AltModifier);
    EXPECT_FALSE(viewDxf()->isChecked());
    EXPECT_FALSE(dxf()->isEnabled());
    EXPECT_EQ(app->startup().data().settings().get<"View">(), 0);
    EXPECT_EQ(view()->preview(), nullptr);
}

TEST_F(DxfWindowTest, ShowTextPutsThePartTextsOverThePreviewAndViewIsRestoredAtStart) {
    start();
    // The switch is set before View dxf is turned on, so the preview is built with the part texts.
    app->startup().machining().switches().setFlag("cbShowTextDXF", true);
    QTest::keyClick(&window(), Qt::Key_V, Qt::AltModifier);
    ASSERT_NE(view()->preview(), nullptr);
    EXPECT_TRUE(view()->showsPreviewText());
    // Saving the settings and then resetting the app is what lets the second start() read View
    // back as 1.
    ASSERT_TRUE(app->startup().database().saveSettings());
    app.reset();

    start();
    EXPECT_TRUE(viewDxf()->isChecked()) << "View dxf as the last run left it";
    EXPECT_TRUE(dxf()->isEnabled());
    EXPECT_NE(view()->preview(), nullptr);
}

} // namespace
