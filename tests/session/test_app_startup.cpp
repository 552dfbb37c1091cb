// The start-up every front end shares: refusing or creating the database, the single-instance lock, the
// read-only run and the process-wide settings.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/connection.h"
#include "data/schema.h"
#include "session/app_startup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QProcess>

#include <clocale>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// The fixture gives each test a data folder. entries() takes a snapshot of it to prove that a
// refused start changed nothing. stored() reads a value through its own Connection, so the value
// is what the file holds rather than what an AppStartup keeps in memory.
class AppStartupTest : public DataFolderTest {
protected:
    // Every file and folder below the data folder, or none when it does not exist.
    QStringList entries() const {
        QStringList found;
        const QDir dir(folder().path());
        // A missing folder gives a marker entry, so that "no folder before" and "an empty folder
        // after" do not compare equal.
        if (!dir.exists()) return {QStringLiteral("(no folder)")};
        // Hidden entries are listed too, so a hidden file made by a start still shows up in the
        // comparison.
        for (const QFileInfo& info :
             dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            found << info.fileName();
        return found;
    }
    QVariant stored(const QString& sql) const {
        Connection c;
        QString error;
        EXPECT_TRUE(c.open(path("voranta.db"), true, &error)) << error.toStdString();
        return QueryValue(c.db(), sql);
    }
    ScriptedPrompter prompter;
};

TEST_F(AppStartupTest, AFolderWithoutADatabaseIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* what;
        QByteArray config; // null: no data folder at all
    };
    const Case cases[] = {
        {"no data folder", QByteArray()},
        {"a data folder with its config.ini only", "[Setup]\nWidth=800\n"},
        {"a config.ini naming a database that is not there", "[Setup]\nDatabaseName=voranta_shop.db\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no folder at all; only the cases with a config make the folder and
        // write into it.
        QDir(folder().path()).removeRecursively();
        if (!c.config.isNull()) {
            makeFolder();
            WriteFile(folder().configPath(), c.config);
        }
        const QStringList before = entries();
        AppStartup startup(prompter);
        EXPECT_FALSE(startup.open({.missing = MissingDatabase::Refuse}));
        EXPECT_EQ(startup.failure(), StartupFailure::NoDatabase);
        // The message names the database file it looked for.
        EXPECT_TRUE(startup.errorString().contains("voranta")) << startup.errorString().toStdString();
        EXPECT_FALSE(startup.isOpen());
        EXPECT_FALSE(startup.database().isOpen());
        // A refused start makes no folder, database or lock, so the listing is the same as before.
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(AppStartupTest, CreateModeBuildsEveryPieceInOrderAndTheNextStartFindsIt) {
    {
        AppStartup startup(prompter);
        ASSERT_TRUE(startup.open({.missing = MissingDatabase::Create, .machiningData = true}))
            << startup.errorString().toStdString();
        EXPECT_EQ(startup.failure(), StartupFailure::None);
        EXPECT_TRUE(QFileInfo(path("voranta.db")).isFile());
        EXPECT_EQ(startup.database().schemaVersion(), kCurrentSchemaVersion);
        // The data layer, the job list and the session all share the one database and data object
        // that the startup owns.
        EXPECT_EQ(&startup.data().database(), &startup.database());
        EXPECT_EQ(&startup.jobs().data(), &startup.data());
        EXPECT_EQ(&startup.session().data(), &startup.data());
        ASSERT_TRUE(startup.hasMachiningData());
        EXPECT_FALSE(startup.machining().ruleSetNames().isEmpty());
        EXPECT_TRUE(startup.session().open());
        ASSERT_TRUE(startup.jobs().addJob("Kitchen"));
        // open() without singleInstance takes no instance lock.
        EXPECT_FALSE(startup.holdsInstanceLock());
        EXPECT_TRUE(startup.close());
        EXPECT_FALSE(startup.isOpen());
        EXPECT_FALSE(startup.database().isOpen());
    }
    // The job of the last run is current again; without machiningData there is none.
    AppStartup again(prompter);
    // Refuse only succeeds because the first run created the database; the reopened data remembers
    // its current job.
    ASSERT_TRUE(again.open({.missing = MissingDatabase::Refuse})) << again.errorString().toStdString();
    EXPECT_EQ(again.data().currentJobName(), "Kitchen");
    EXPECT_FALSE(again.hasMachiningData());
    // No lock file is left behind.
    EXPECT_FALSE(QFileInfo::exists(again.lockFilePath()));
}

TEST_F(AppStartupTest, OnlyARunThatMayWriteSavesTheSettingsOnClose) {
    {
        AppStartup create(prompter);
        // With default options a missing database is created.
        ASSERT_TRUE(create.open()) << create.errorString().toStdString();
    }
    struct Case {
        bool readOnly;
        double storedKerf;
    };
    const double factory = stored("SELECT [Kerf] FROM [Defaults]").toDouble();
    // 7.5 must differ from the factory value, otherwise the read-only case could not tell a saved
    // value from an unsaved one.
    ASSERT_NE(factory, 7.5);
    for (const Case& c : {Case{true, factory}, Case{false, 7.5}}) {
        SCOPED_TRACE(c.readOnly);
        {
            AppStartup startup(prompter);
            ASSERT_TRUE(startup.open({.missing = MissingDatabase::Refuse, .readOnly = c.readOnly}));
            // The setting changes only in memory; it is saved, if at all, when startup is
            // destroyed at the end of this block.
            startup.database().settings().set<"Kerf">(7.5);
        }
        EXPECT_EQ(stored("SELECT [Kerf] FROM [Defaults]").toDouble(), c.storedKerf);
    }
}

TEST_F(AppStartupTest, AStartThatFailsAfterTheDatabaseOpenedClosesItWithoutSaving) {
    {
        AppStartup create(prompter);
        ASSERT_TRUE(create.open()) << create.errorString().toStdString();
    }
    {
        Connection c;
        QString error;
        // The database file is changed directly, behind any AppStartup.
        ASSERT_TRUE(c.open(path("voranta.db"), false, &error)) << error.toStdString();
        // The drawer systems are the machining data's own table, not one start-up checks.
        Exec(c.db(), "DROP TABLE [Drawers]");
    }
    AppStartup startup(prompter);
    // The database opens, then loading the machining data fails, so the failure is Failed rather
    // than NoDatabase and the open database must be closed again.
    EXPECT_FALSE(startup.open({.missing = MissingDatabase::Refuse, .machiningData = true}));
    EXPECT_EQ(startup.failure(), StartupFailure::Failed);
    EXPECT_TRUE(startup.errorString().contains("Drawers")) << startup.errorString().toStdString();
    EXPECT_FALSE(startup.isOpen());
    EXPECT_FALSE(startup.hasMachiningData());
    EXPECT_FALSE(startup.database().isOpen());
}

TEST_F(AppStartupTest, ASecondProgramOnTheDataFolderIsRefusedBeforeItTouchesAnything) {
    // Held in an optional so that the first program can be destroyed halfway through (reset) to
    // let its lock go.
    std::optional<AppStartup> first(std::in_place, prompter);
    ASSERT_TRUE(first->lockInstance()) << first->errorString().toStdString();
    EXPECT_TRUE(first->holdsInstanceLock());
    EXPECT_TRUE(QFileInfo(first->lockFilePath()).isFile());
    // However long the first program has been running.
    {
        QFile lock(first->lockFilePath());
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        // An old modification time must not make a held lock look stale; the lock counts as held
        // because its owner is still running.
        ASSERT_TRUE(
            lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    const QStringList before = entries();

    ScriptedPrompter secondPrompter;
    AppStartup second(secondPrompter);
    // With singleInstance the lock is tried first; on refusal no database is created and no
    // question is asked.
    EXPECT_FALSE(second.open({.singleInstance = true}));
    EXPECT_EQ(second.failure(), StartupFailure::AlreadyRunning);
    EXPECT_TRUE(second.anotherInstanceRunning());
    EXPECT_EQ(second.errorString(), kAlreadyRunningMessage);
    EXPECT_FALSE(second.holdsInstanceLock());
    EXPECT_EQ(entries(), before); // no database was created
    EXPECT_TRUE(secondPrompter.asked.empty());

    // The first program's lock outlives its database; once it is gone the second one starts.
    ASSERT_TRUE(first->open()) << first->errorString().toStdString();
    // close() ends the database session but keeps the instance lock, so the second program is
    // still shut out.
    EXPECT_TRUE(first->close());
    EXPECT_TRUE(first->holdsInstanceLock());
    EXPECT_FALSE(second.lockInstance());
    // Destroying the first program releases its lock and removes the lock file.
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(second.lockFilePath()));
    EXPECT_TRUE(second.open({.singleInstance = true})) << second.errorString().toStdString();
    EXPECT_TRUE(second.holdsInstanceLock());
    EXPECT_FALSE(second.anotherInstanceRunning());
}

TEST_F(AppStartupTest, ALockLeftByAProgramThatIsGoneIsTakenOver) {
    // A process that has ended: its ID is in no running process.
    QProcess ended;
    // The system "true" program exits at once, leaving a process ID whose process has ended.
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 gonePid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    makeFolder();
    AppStartup startup(prompter);
    // What a program that crashed leaves behind, written as QLockFile writes it.
    WriteFile(startup.lockFilePath(), QByteArray::number(gonePid) + "\nvoranta\n\n");

    // Taking the instance lock replaces the stale lock; the file then records this test process's
    // ID.
    ASSERT_TRUE(startup.lockInstance()) << startup.errorString().toStdString();
    qint64 pid = 0;
    QString host, app;
    ASSERT_TRUE(QLockFile(startup.lockFilePath()).getLockInfo(&pid, &host, &app));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
}

TEST_F(AppStartupTest, ALockThatCannotBeWrittenIsAFailureNotAnotherProgram) {
    // The data folder is a file: neither it nor the lock can be made.
    WriteFile(tempPath() + "/Tessaly32", "not a folder");
    AppStartup startup(prompter);
    EXPECT_FALSE(startup.lockInstance());
    EXPECT_EQ(startup.failure(), StartupFailure::Failed);
    // A lock that cannot be written reports Failed, not AlreadyRunning.
    EXPECT_FALSE(startup.anotherInstanceRunning());
    EXPECT_FALSE(startup.errorString().isEmpty());
}

TEST(ProcessSettings, NumbersUseTheCLocaleInQtAndInTheCLibrary) {
    // Saves the Qt default locale and the C numeric locale, to be restored at the end so later
    // tests are not affected.
    const QLocale previous;
    const std::string previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // A German locale with comma decimals is set first, so that the test proves
    // ApplyProcessSettings changes it; the next check confirms grouping as "1.234,5".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
    ASSERT_EQ(QLocale().toString(1234.5), "1.234,5");

    ApplyProcessSettings();
    EXPECT_EQ(QLocale(), QLocale::c());
    EXPECT_EQ(QLocale().toString(1234.5), "1234.5");
    // The C library's numeric locale is "C" again, so printf-style formatting writes a point, as
    // in "2.5".
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");

    // Restores both locales in reverse order of the changes.
    std::setlocale(LC_NUMERIC, previousNumeric.c_str());
    QLocale::setDefault(previous);
}

} // namespace
