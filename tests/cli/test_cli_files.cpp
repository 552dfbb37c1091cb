// The files the command line writes besides the database: exports that keep the old files when they
// cannot be written in full, never follow a planted link and never take another set's folder, and the
// copies a killed backup leaves behind.
#include "cli_process.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace {

const char* const kDrawerFiles[] = {"Drawers.csv", "DrawerRules.csv", "DrawerLayerNames.csv",
                                    "SlidesDetail.csv"};

// A data folder with a rule set "Kitchen" and a drawer system "Blum", each exported once.
class ExportCliTest : public testing::Test {
protected:
    void SetUp() override {
        for (const QStringList& args :
             {QStringList{"rules", "clone", "default", "Kitchen"},
              QStringList{"drawers", "clone", "default", "Blum"}, QStringList{"rules", "export", "Kitchen"},
              QStringList{"drawers", "export", "Blum"}}) {
            const CliRun r = folder.run(args);
            ASSERT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        }
    }
    QString rulesFile() const { return folder.filePath("Export_Rules/Kitchen/DxfGroup.csv"); }
    QString drawerFile(const char* name) const {
        return folder.filePath(QStringLiteral("Export/Blum/") + name);
    }
    QMap<QString, QByteArray> exported() const {
        QMap<QString, QByteArray> files{{"DxfGroup.csv", FileBytes(rulesFile())}};
        for (const char* name : kDrawerFiles)
            files.insert(name, FileBytes(drawerFile(name)));
        return files;
    }
    // Changes what the drawer system's first file would hold next.
    void changeDrawerSystem() {
        SqlFile db(folder.database());
        ASSERT_TRUE(
            db.exec("UPDATE [Drawers] SET [Note] = 'a longer note than before' WHERE [Name] = 'Blum'"));
    }

    CliDataFolder folder;
};

TEST_F(ExportCliTest, AnExportThatCannotBeWrittenInFullFailsAndKeepsTheOldFiles) {
    const QMap<QString, QByteArray> before = exported();
    for (const QByteArray& bytes : before)
        ASSERT_FALSE(bytes.isEmpty());
    changeDrawerSystem();
    // A file may grow only a little, as on a disk that is almost full: the first drawer file fits, the rule
    // file and the second drawer file do not.
    const rlim_t limit = rlim_t(before["Drawers.csv"].size() + 64);
    ASSERT_GT(rlim_t(before["DrawerRules.csv"].size()), limit);
    ASSERT_GT(rlim_t(before["DxfGroup.csv"].size()), limit);
    CliOptions full = folder.options();
    full.inChild = [limit] {
        std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit fails instead of ending the program
        const rlimit size{limit, limit};
        setrlimit(RLIMIT_FSIZE, &size);
    };
    for (const QStringList& args :
         {QStringList{"rules", "export", "Kitchen"}, QStringList{"drawers", "export", "Blum"},
          QStringList{"rules", "export", "--all"}, QStringList{"drawers", "export", "--all"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = RunCli(args, full);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains("Cannot write " + folder.path())) << r.err.toStdString();
        EXPECT_EQ(exported(), before);
    }
    // With room the new values are written.
    EXPECT_EQ(folder.run({"drawers", "export", "Blum"}).code, 0);
    EXPECT_TRUE(FileBytes(drawerFile("Drawers.csv")).contains("a longer note than before"));
}

TEST_F(ExportCliTest, AnExportNeverWritesThroughASymbolicLink) {
    QTemporaryDir outside;
    const QString outsideFile = outside.filePath("victim.csv");
    struct Case {
        const char* what;
        QString link;   // replaced by a link
        QString target; // where the link points
        QStringList args;
    };
    const Case cases[] = {
        {"the set's folder",
         folder.filePath("Export_Rules/Kitchen"),
         outside.path(),
         {"rules", "export", "Kitchen"}},
        {"the export folder", folder.filePath("Export_Rules"), outside.path(), {"rules", "export", "--all"}},
        {"the file", rulesFile(), outsideFile, {"rules", "export", "Kitchen"}},
        {"a drawer system's folder",
         folder.filePath("Export/Blum"),
         outside.path(),
         {"drawers", "export", "Blum"}},
        {"a drawer system's file",
         drawerFile("SlidesDetail.csv"),
         outsideFile,
         {"drawers", "export", "Blum"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(outsideFile, "not to be touched");
        const QString moved = c.link + ".real";
        ASSERT_TRUE(QFile::rename(c.link, moved));
        ASSERT_TRUE(QFile::link(c.target, c.link));
        const CliRun r = folder.run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(c.link + " is a symbolic link")) << r.err.toStdString();
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList{"victim.csv"});
        EXPECT_EQ(FileBytes(outsideFile), "not to be touched");
        ASSERT_TRUE(QFile::remove(c.link));
        ASSERT_TRUE(QFile::rename(moved, c.link));
    }
}

TEST_F(ExportCliTest, TwoSetsWhoseNamesMakeOneFolderNeverShareIt) {
    ASSERT_EQ(folder.run({"rules", "clone", "default", "x_y"}).code, 0);
    ASSERT_EQ(folder.run({"rules", "clone", "default", "x/y"}).code, 0);
    ASSERT_EQ(folder.run({"drawers", "clone", "default", "x_y"}).code, 0);
    ASSERT_EQ(folder.run({"drawers", "clone", "default", "x/y"}).code, 0);
    ASSERT_EQ(folder.run({"rules", "export", "x_y"}).code, 0);
    ASSERT_EQ(folder.run({"drawers", "export", "x_y"}).code, 0);
    const QByteArray rules = FileBytes(folder.filePath("Export_Rules/x_y/DxfGroup.csv"));
    const QByteArray drawers = FileBytes(folder.filePath("Export/x_y/Drawers.csv"));
    ASSERT_FALSE(rules.isEmpty());
    ASSERT_FALSE(drawers.isEmpty());
    for (const QStringList& args :
         {QStringList{"rules", "export", "x/y"}, QStringList{"rules", "export", "--all"},
          QStringList{"drawers", "export", "x/y"}, QStringList{"drawers", "export", "--all"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = folder.run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(
            r.err.contains("Cannot export \"x/y\": its folder x_y would also be the folder of \"x_y\""))
            << r.err.toStdString();
        EXPECT_EQ(FileBytes(folder.filePath("Export_Rules/x_y/DxfGroup.csv")), rules);
        EXPECT_EQ(FileBytes(folder.filePath("Export/x_y/Drawers.csv")), drawers);
    }
    // The other sets of an export of all are written.
    EXPECT_TRUE(QFileInfo::exists(rulesFile()));
}

TEST(CliBackupCopies, ACopyAKilledBackupLeftIsRemovedAndNoOtherFile) {
    CliDataFolder folder;
    const QStringList stale = {"voranta_bak.db.new-AbC123", "voranta.db.new-z9Y8x7"};
    const QStringList kept = {
        "voranta_bak.db.new-AbC12",  "voranta_bak.db.new-AbC1234", "voranta_bak.db.new-AbC12_",
        "voranta_bak.db.newer",      "other_bak.db.new-AbC123",    "voranta_bak.db.new-Held01",
        "voranta_bak.db.new-Link01", "Voranta_bak.db.new-AbC123",
    };
    for (const QString& name : stale + kept)
        if (name != "voranta_bak.db.new-Link01") WriteBytes(folder.filePath(name), "partial copy");
    const QString linked = folder.filePath("keep-me.txt");
    WriteBytes(linked, "kept");
    ASSERT_TRUE(QFile::link(linked, folder.filePath("voranta_bak.db.new-Link01")));
    // A copy that a running backup still writes is locked by it.
    const int held =
        ::open(QFile::encodeName(folder.filePath("voranta_bak.db.new-Held01")).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    // A command that only reads removes nothing.
    ASSERT_EQ(folder.run({"jobs"}).code, 0);
    for (const QString& name : stale)
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();

    ASSERT_EQ(folder.run({"job", "add", "Kitchen"}).code, 0);
    for (const QString& name : stale)
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo(folder.filePath(name)).isSymLink() || QFileInfo::exists(folder.filePath(name)))
            << name.toStdString();
    EXPECT_EQ(FileBytes(linked), "kept");
    ::close(held);
    // Once its program is gone the locked copy is stale too.
    ASSERT_EQ(folder.run({"job", "add", "Kitchen two"}).code, 0);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("voranta_bak.db.new-Held01")));
}

} // namespace
