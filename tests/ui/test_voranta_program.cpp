// The desktop program as a person or a script starts it: the screenshot run writes its picture and ends,
// and a second program on the same data folder ends with the message, without waiting for anyone.
#include "data_test_support.h"

#include "core/prompter.h"
#include "core/translation_dict.h"
#include "session/app_startup.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

namespace {

struct ProgramRun {
    int code = -1;
    QString out, err;
};

class VorantaProgramTest : public DataFolderTest {
protected:
    ProgramRun run(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORANTA_DATA_DIR", folder().path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(VORANTA_PROGRAM, args);
        EXPECT_TRUE(p.waitForFinished(180000)) << "the program waited for something";
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    QString picture(const QString& name) const { return QDir(tempPath()).filePath(name); }
    // How many different colours a picture holds: a window drawn with its controls has many.
    static int colours(const QImage& image) {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                seen.insert(image.pixel(x, y));
        return int(seen.size());
    }
};

TEST_F(VorantaProgramTest, AScreenshotRunOpensTheJobWritesThePictureAndEnds) {
    const QString kitchen = QDir(tempPath()).filePath("kitchen.csv");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), kitchen));
    const ProgramRun r = run({"--screenshot", picture("main.png"), kitchen});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage image(picture("main.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 957);
    EXPECT_GE(image.height(), 500);
    EXPECT_GT(colours(image), 20);
    // Nobody was asked: the messages of the run went to standard error (new materials were added).
    EXPECT_TRUE(r.err.contains("Material will be automatically added")) << r.err.toStdString();
    // A screenshot run leaves the window placement of config.ini as it was.
    EXPECT_FALSE(ReadFile(folder().configPath()).contains("Width=957"));

    // The page alone, of the job opened as usual (the one of the last run).
    const ProgramRun page = run({"--screenshot", picture("layout.png"), "--page", "layout"});
    ASSERT_EQ(page.code, 0) << page.err.toStdString();
    const QImage layout(picture("layout.png"));
    ASSERT_FALSE(layout.isNull());
    EXPECT_LT(layout.height(), image.height());
    EXPECT_GT(colours(layout), 10);

    // A window besides the main window's pages, for the job opened.
    const ProgramRun jobs = run({"--screenshot", picture("jobs.png"), "--page", "jobs"});
    ASSERT_EQ(jobs.code, 0) << jobs.err.toStdString();
    const QImage jobsWindow(picture("jobs.png"));
    ASSERT_FALSE(jobsWindow.isNull());
    EXPECT_GE(jobsWindow.width(), 600);
    EXPECT_GT(colours(jobsWindow), 10);
}

TEST_F(VorantaProgramTest, TheImportingDialogRendersOverTheFileOfTheCommandLine) {
    const QString kitchen = QDir(tempPath()).filePath("kitchen.csv");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), kitchen));
    const ProgramRun r = run({"--screenshot", picture("import.png"), "--page", "import", kitchen});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage image(picture("import.png"));
    ASSERT_FALSE(image.isNull());
    // Both columns of slot rows fit side by side.
    EXPECT_GE(image.width(), 900);
    EXPECT_GE(image.height(), 500);
    EXPECT_GT(colours(image), 20);
}

TEST_F(VorantaProgramTest, TheEdgingWindowAndTheEdgeEditorRenderByName) {
    const QString kitchen = QDir(tempPath()).filePath("kitchen.csv");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), kitchen));
    // The first run imports the job; the second shows its first part's edges.
    const QStringList runs[] = {{"--screenshot", picture("edging.png"), "--page", "edging", kitchen},
                                {"--screenshot", picture("edges.png"), "--page", "edges"}};
    for (const QStringList& args : runs) {
        const ProgramRun r = run(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QImage image(args[1]);
        ASSERT_FALSE(image.isNull()) << args[3].toStdString();
        EXPECT_LT(image.width(), 957) << "the window alone, not the main window";
        EXPECT_GT(colours(image), 10) << args[3].toStdString();
    }
}

TEST_F(VorantaProgramTest, ASecondProgramPrintsTheMessageAndEndsWithOne) {
    ScriptedPrompter prompter;
    AppStartup first(prompter);
    ASSERT_TRUE(first.lockInstance());
    const ProgramRun r = run({"--screenshot", picture("second.png")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(kAlreadyRunningMessage)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(picture("second.png")));
    EXPECT_FALSE(QFileInfo::exists(path("voranta.db")));
}

TEST_F(VorantaProgramTest, ArgumentsItCannotUseAreRefusedWithTheUsage) {
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{"--screenshot", picture("x.png"), "--page", "nowhere"}, "there is no page \"nowhere\""},
        {{"--page", "layout"}, "--page needs --screenshot"},
        {{"--screenshot"}, "--screenshot expects a value"},
        {{"a.csv", "b.csv"}, "only one parts file"},
        {{"--frobnicate"}, "unknown option"},
        {{"--collect-texts"}, "--collect-texts expects a value"},
        {{"--collect-texts", picture("t.lang"), "--screenshot", picture("x.png")}, "separate runs"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("usage: voranta")) << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folder().path())) << "nothing was started";
}

TEST_F(VorantaProgramTest, CollectingTextsWritesATemplateOfTheWindowsAndMessagesAndEnds) {
    const QString file = QDir(tempPath()).filePath("template.lang");
    const ProgramRun r = run({"--collect-texts", file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    TranslationDict dict;
    ASSERT_TRUE(dict.load(file));
    EXPECT_EQ(dict.malformedLines(), 0);
    // The main window's texts, and the messages, each with its English.
    EXPECT_EQ(dict.value("OptimizerForm.batch.Caption"), QStringLiteral("B&Atch"));
    EXPECT_EQ(dict.value("OptimizerForm.LayoutPage.Caption"), QStringLiteral("Layout"));
    EXPECT_EQ(dict.value("Z.sq ft"), QStringLiteral("sq ft"));
    EXPECT_EQ(dict.value("Z." + QLatin1String(kSessionBusyMessage)), QLatin1String(kSessionBusyMessage));
    // The window's title is made from the job and is no text to translate.
    EXPECT_EQ(dict.value("OptimizerForm.Caption"), std::nullopt);
    EXPECT_FALSE(ReadFile(folder().configPath()).contains("Width=957")) << "the placement is kept";
}

} // namespace
