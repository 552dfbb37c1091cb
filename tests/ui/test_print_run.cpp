// The window during a cut-plan run: while the cut plans are in the preview the materials list and the layout
// choice take no clicks, every line shows the print orientation and "Swap DXF X and Y" is off; once the
// preview is closed (also when nothing could be printed) all of it is as before.
#include "data_test_support.h"

#include "ui/layout_panel.h"
#include "ui/main_window.h"
#include "ui/materials_view.h"
#include "ui/print_dialogs.h"
#include "ui/voranta_app.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "rules/dxf_data.h"
#include "session/app_startup.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

class PrintRunUiTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        const QString file = QDir(tempPath()).filePath("kitchen.csv");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), file));
        app = std::make_unique<VorantaApp>(ParseLaunchArguments({file}), &prompter);
        ASSERT_FALSE(app->start().has_value());
        app->optimizer()->Batch();
        ASSERT_TRUE(app->optimizer()->waitForFinished());
        ASSERT_TRUE(app->startup().hasMachiningData());
        prompter.asked.clear();
    }
    void TearDown() override {
        app.reset();
        DataFolderTest::TearDown();
    }
    MainWindow& window() { return *app->window(); }
    MaterialsList& lines() { return app->startup().session().materialsList(); }
    bool swap() { return app->startup().machining().switches().flag("cbDxfSwap"); }
    std::vector<int> layouts() {
        std::vector<int> out;
        for (int i = 0; i < lines().count(); ++i)
            out.push_back(lines().at(i).layout);
        return out;
    }

    // Runs the command; the print layout dialog is accepted as it comes up, and the state of the window is
    // taken while the preview is open, which is then closed.
    struct During {
        bool previewed = false;
        bool materialsEnabled = true;
        bool layoutEnabled = true;
        bool swap = true;
        std::vector<int> layouts;
    };
    During run(const char* command) {
        During during;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (dialog->objectName() == QLatin1String("PreviewFrm")) {
                during.previewed = true;
                during.materialsEnabled = window().materialsView()->isEnabled();
                during.layoutEnabled = window().layoutPanel()->layoutButton()->isEnabled();
                during.swap = swap();
                during.layouts = layouts();
            }
            dialog->accept();
        });
        poll.start(20);
        window().action(QLatin1String(command))->trigger();
        poll.stop();
        return during;
    }

    ScriptedPrompter prompter;
    std::unique_ptr<VorantaApp> app;
};

TEST_F(PrintRunUiTest, TheMaterialsLayoutAndSwapAreHeldWhileTheCutPlansAreShown) {
    ASSERT_GE(lines().count(), 2);
    app->startup().data().setSetting<"Layout2">(2);
    app->startup().data().setSetting<"BatchLayout">(true);
    app->startup().machining().switches().setFlag("cbDxfSwap", true);
    lines().at(0).layout = 1;
    lines().at(1).layout = 3;
    ASSERT_TRUE(lines().select(1));
    window().layoutPanel()->reload();
    const std::vector<int> before = layouts();
    ASSERT_TRUE(window().materialsView()->isEnabled());
    ASSERT_TRUE(window().layoutPanel()->layoutButton()->isEnabled());

    for (const char* command : {"print", "reports"}) {
        const During during = run(command);
        ASSERT_TRUE(during.previewed) << command;
        EXPECT_FALSE(during.materialsEnabled) << command;
        EXPECT_FALSE(during.layoutEnabled) << command;
        EXPECT_FALSE(during.swap) << command;
        EXPECT_EQ(during.layouts, std::vector<int>(before.size(), 2)) << command;
        // Afterwards: as before, the same line current.
        EXPECT_TRUE(window().materialsView()->isEnabled()) << command;
        EXPECT_TRUE(window().layoutPanel()->layoutButton()->isEnabled()) << command;
        EXPECT_TRUE(swap()) << command;
        EXPECT_EQ(layouts(), before) << command;
        EXPECT_EQ(lines().selected(), 1) << command;
    }
}

TEST_F(PrintRunUiTest, ARunThatPrintsNothingLeavesTheWindowAsItWas) {
    app->startup().machining().switches().setFlag("cbDxfSwap", true);
    const std::vector<int> before = layouts();
    // Every line unticked in the print layout dialog: "Nothing to do", and no run.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    poll.start(20);
    window().action(QStringLiteral("print"))->trigger();
    poll.stop();
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform), QStringList{QStringLiteral("Nothing to do")});
    EXPECT_TRUE(window().materialsView()->isEnabled());
    EXPECT_TRUE(swap());
    EXPECT_EQ(layouts(), before);
}

TEST_F(PrintRunUiTest, ThePreviewSavesTheReportInTheJobsFolder) {
    // ReportUI off: no file dialog, the file goes to the job's folder under the report's name.
    app->startup().data().setSetting<"ReportUI">(false);
    QStringList kinds;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (dialog->objectName() == QLatin1String("PreviewFrm")) {
            for (const char* name : {"ExportPdf", "ExportHtml", "ExportCsv", "ExportRtf"})
                if (auto* action = dialog->findChild<QAction*>(QLatin1String(name))) {
                    kinds << action->text();
                    action->trigger();
                }
        }
        dialog->accept();
    });
    poll.start(20);
    window().action(QStringLiteral("print"))->trigger();
    poll.stop();
    EXPECT_EQ(kinds, QStringList({"PDF", "HTML", "CSV", "RTF"}));
    const QDir job(QDir(app->startup().folder().jobsPath()).filePath(app->startup().data().currentJobName()));
    QStringList told;
    for (const char* file : {"CutPlan.pdf", "CutPlan.html", "CutPlan.csv", "CutPlan.rtf"}) {
        EXPECT_TRUE(QFileInfo(job.filePath(QLatin1String(file))).size() > 0) << file;
        told << QStringLiteral("File created in folder: \n\n") + job.filePath(QLatin1String(file));
    }
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform), told);
}

} // namespace
