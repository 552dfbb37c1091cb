// voranta-cli dxf and switches: the cut-plan DXF export of a job's stored plans (sheet files per plan, one
// file per part row, batches), every file through the ezdxf check, what it leaves alone, and the CNC
// switches by the editor's control names.
#include "data_test_support.h"
#include "dxf_test_support.h"
#include "test_cli_support.h"

#include "core/csv_field.h"
#include "data/connection.h"
#include "dxf/export_paths.h"
#include "dxf/parts_list.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>

#include <map>
#include <set>

namespace {

class DxfCliTest : public DataFolderTest {
protected:
    void TearDown() override {
        // Every file an export wrote loads in ezdxf and passes its audit.
        const QStringList files = dxf_test::DxfFilesBelow(tempPath());
        if (!files.isEmpty()) {
            const dxf_test::CheckResult check = dxf_test::RunDxfCheck(files);
            if (check.available) EXPECT_TRUE(check.passed) << check.output.toStdString();
        }
        DataFolderTest::TearDown();
    }
    CliResult cli(const QStringList& args, int code = 0) {
        const CliResult r = RunCli(folder(), args);
        EXPECT_EQ(r.code, code) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r;
    }
    void kitchen(const QString& job = QStringLiteral("Miller Kitchen")) {
        cli({"db", "init"});
        cli({"sheets", "add", "White Melamine", "18", "--kerf", "3.2"});
        cli({"sheets", "add", "Oak Veneer Ply", "18", "--kerf", "3.2", "--grain"});
        cli({"sheets", "add", "HDF Back", "6", "--kerf", "0"});
        cli({"sheets", "add", "Birch Ply", "15", "--length", "2500", "--width", "1250", "--kerf", "4"});
        cli({"import", QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), "--job", job});
        cli({"optimize", "--save"});
    }
    QString jobs() const { return folder().jobsPath(); }
    // The sheet files the stored plans make (file name relative to the job folder -> parts on it), and the
    // part rows placed.
    std::map<QString, int> expectedSheetFiles(std::set<int>* rows = nullptr) {
        const QJsonObject stats = QJsonDocument::fromJson(cli({"stats", "--json"}).out.toUtf8()).object();
        std::map<QString, int> files;
        for (const QJsonValue& m : stats["materials"].toArray())
            for (const QJsonValue& s : m["plans"].toArray()) {
                const QString name =
                    QStringLiteral("%1_%2.dxf")
                        .arg(MaterialFileName(m["thickness"].toDouble(), m["name"].toString()))
                        .arg(s["routePlan"].toInt(), 3, 10, QLatin1Char('0'));
                files.try_emplace(name, int(s["pieces"].toArray().size()));
                if (rows)
                    for (const QJsonValue& p : s["pieces"].toArray())
                        rows->insert(p["partId"].toInt());
            }
        return files;
    }
    static int printedCount(const CliResult& r) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^files: (\\d+)$"), QRegularExpression::MultilineOption)
                .match(r.out);
        EXPECT_TRUE(m.hasMatch()) << r.out.toStdString();
        return m.captured(1).toInt();
    }
    static QStringList filesBelow(const QString& folder, const QString& pattern) {
        QStringList files;
        QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
};

TEST_F(DxfCliTest, OneSheetFilePerPlanWithEveryPartOutlinedAndOtherFilesKept) {
    kitchen();
    const std::map<QString, int> expected = expectedSheetFiles();
    ASSERT_GT(expected.size(), 3u);
    const QString job = QDir(jobs()).filePath("Miller Kitchen");
    // A report of the job, a file of an earlier export and one in another batch's folder.
    ASSERT_TRUE(write(job + "/report.txt", "canary"));
    ASSERT_TRUE(write(job + "/Old Material_001.dxf", "stale"));

    const CliResult r = cli({"dxf"});
    EXPECT_EQ(printedCount(r), int(expected.size()));
    EXPECT_TRUE(r.out.contains(QDir::toNativeSeparators(job))) << r.out.toStdString();
    QStringList names;
    for (const auto& [name, parts] : expected) {
        names << name;
        const QByteArray bytes = read(QDir(job).filePath(name));
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
        // Without labels and sheet information each part is one closed outline.
        EXPECT_EQ(bytes.count("\r\nPOLYLINE\r\n"), parts) << name.toStdString();
    }
    names.sort();
    EXPECT_EQ(filesBelow(job, "*.dxf"), names);
    EXPECT_EQ(read(job + "/report.txt"), "canary");

    // Again: the same files, nothing added, the report still there.
    EXPECT_EQ(printedCount(cli({"dxf"})), int(expected.size()));
    EXPECT_EQ(filesBelow(job, "*.dxf"), names);
    EXPECT_EQ(read(job + "/report.txt"), "canary");
}

TEST_F(DxfCliTest, OnePartPerFileWritesEachRowOnceAndListsItInPartsCsv) {
    kitchen();
    std::set<int> rows;
    expectedSheetFiles(&rows);
    ASSERT_GT(rows.size(), 10u);
    cli({"switches", "set", "cbOnePartPer=1", "cbDxfCabNumber=1", "cbDxfSheet=1"});
    const CliResult r = cli({"dxf"});
    const QString job = QDir(jobs()).filePath("Miller Kitchen");
    const QStringList files = filesBelow(job, "*.dxf");
    EXPECT_EQ(printedCount(r), int(rows.size()));
    EXPECT_EQ(files.size(), qsizetype(rows.size()));
    // The header and a line per file, in the job's folder and in the jobs folder.
    const QByteArray list = read(job + "/parts.csv");
    EXPECT_EQ(list.count("\r\n"), qsizetype(rows.size()) + 1);
    EXPECT_TRUE(list.startsWith("PartID,Cabinet,Quantity,"));
    EXPECT_EQ(read(QDir(jobs()).filePath("parts.csv")), list);
    for (const QString& file : files)
        EXPECT_TRUE(list.contains("," + CsvField(QFileInfo(file).fileName()).toUtf8() + ","))
            << file.toStdString();
}

TEST_F(DxfCliTest, PartsWritesOneFilePerRowWithTheExampleDrawerSystemsMachiningAndStoresNothing) {
    kitchen();
    std::set<int> rows;
    expectedSheetFiles(&rows);
    // The example shop drawer system, imported as a shop gets it; first by name, so it is the current one.
    const QString source = QStringLiteral(VORANTA_EXAMPLES "/drawer_systems/Shop");
    for (const QString& name : QDir(source).entryList(QDir::Files))
        ASSERT_TRUE(write(folder().path() + "/Import/Shop/" + name, read(source + "/" + name)));
    cli({"drawers", "import", "Shop", "--yes"});
    const CliResult r = cli({"dxf", "--parts"});
    const QString job = QDir(jobs()).filePath("Miller Kitchen");
    const QStringList files = filesBelow(job, "*.dxf");
    EXPECT_EQ(printedCount(r), int(rows.size()));
    EXPECT_EQ(files.size(), qsizetype(rows.size()));
    // The switch itself stays off.
    EXPECT_TRUE(QRegularExpression("cbOnePartPer\\s+One Part Per DXF\\s+0\\n")
                    .match(cli({"switches", "list"}).out)
                    .hasMatch());
    // The drawer boxes carry their machining on the system's layers: grooves and holes in the sides, hook
    // holes in the backs, handle holes in the fronts.
    int sides = 0, backs = 0, fronts = 0;
    for (const QString& file : files) {
        const QByteArray bytes = read(QDir(job).filePath(file));
        sides += bytes.contains("\r\nDrawer_Side_for_Bottom_Groove\r\n") &&
                 bytes.contains("\r\nDrawer_Side_Hardware_Holes\r\n") &&
                 bytes.contains("\r\nDrawer_Side_Pilot_Construction_Holes\r\n");
        backs += bytes.contains("\r\nHook_Holes\r\n");
        fronts += bytes.contains("\r\nDrawer_Front_Handle_Holes\r\n");
    }
    EXPECT_GE(sides, 4) << "the drawer cabinet's box sides";
    EXPECT_GE(backs, 2);
    EXPECT_GE(fronts, 2);
}

TEST_F(DxfCliTest, BatchGoesIntoItsFolderAndStampsThePlacedRows) {
    kitchen();
    std::set<int> rows;
    const std::map<QString, int> expected = expectedSheetFiles(&rows);
    // Without the switch a batch is refused and nothing is written.
    cli({"dxf", "--batch", "3"}, 2);
    EXPECT_FALSE(QDir(QDir(jobs()).filePath("Miller Kitchen")).exists());

    cli({"switches", "set", "cbDxfEnableBatch=1"});
    EXPECT_EQ(printedCount(cli({"dxf", "--batch", "3"})), int(expected.size()));
    const QString batch = QDir(jobs()).filePath("Miller Kitchen/Batch_3");
    EXPECT_EQ(filesBelow(batch, "*.dxf").size(), qsizetype(expected.size()));
    // Batch 4 leaves batch 3's files.
    cli({"dxf", "--batch", "4"});
    EXPECT_EQ(filesBelow(batch, "*.dxf").size(), qsizetype(expected.size()));

    Connection connection;
    QString error;
    ASSERT_TRUE(connection.open(path("voranta.db"), true, &error)) << error.toStdString();
    QSqlQuery q(connection.db());
    ASSERT_TRUE(q.exec("SELECT [ID], IFNULL([Batch], 0) FROM [Parts]"));
    int stamped = 0;
    while (q.next()) {
        const bool placed = rows.count(q.value(0).toInt()) > 0;
        EXPECT_EQ(q.value(1).toInt(), placed ? 4 : 0) << q.value(0).toInt();
        stamped += placed;
    }
    EXPECT_EQ(stamped, int(rows.size()));
}

TEST_F(DxfCliTest, AJobNamedDotDotStaysInsideTheJobsFolder) {
    kitchen("..");
    const CliResult r = RunCli(folder(), {"dxf", "--job", ".."});
    EXPECT_TRUE(r.code == 0 || r.code == 3) << r.err.toStdString();
    // Refused or written strictly below the jobs folder; never beside it or above it.
    const QStringList written = filesBelow(tempPath(), "*.dxf") + filesBelow(tempPath(), "parts.csv");
    for (const QString& file : written) {
        const QString full = QDir::cleanPath(QDir(tempPath()).filePath(file));
        EXPECT_TRUE(IsStrictlyInside(QFileInfo(full).path(), jobs())) << full.toStdString();
    }
    if (r.code == 0) EXPECT_GT(printedCount(r), 0);
}

TEST_F(DxfCliTest, AFailedExportSaysHowManyFilesItWroteAndStartsNothing) {
    kitchen();
    const std::map<QString, int> expected = expectedSheetFiles();
    ASSERT_GT(expected.size(), 2u);
    // The last sheet file's name is taken by a folder holding a report: it cannot be written.
    const QString job = QDir(jobs()).filePath("Miller Kitchen");
    ASSERT_TRUE(write(QDir(job).filePath(std::prev(expected.end())->first) + "/keep.txt", "x"));
    const CliResult r = cli({"dxf", "--launch"}, 3);
    // The count reported is the files written before it stopped.
    const qsizetype written = filesBelow(job, "*.dxf").size();
    EXPECT_LT(written, qsizetype(expected.size()));
    EXPECT_TRUE(r.err.contains(QStringLiteral("stopped after %1 files").arg(written))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("CAM")) << r.err.toStdString();
    EXPECT_EQ(read(QDir(job).filePath(std::prev(expected.end())->first) + "/keep.txt"), "x");
}

TEST_F(DxfCliTest, AMissingCamProgramIsReportedAfterTheFiles) {
    kitchen();
    const CliResult r = cli({"dxf", "--launch"}, 3);
    EXPECT_GT(printedCount(r), 0);
    EXPECT_TRUE(r.err.contains("does not exist")) << r.err.toStdString();
}

TEST_F(DxfCliTest, RequireBlocksStaysSetAfterItIsSaved) {
    cli({"db", "init"});
    const QRegularExpression on("cbDxfBlocks\\s+Require Blocks in DXF\\s+1\\n");
    cli({"switches", "set", "cbDxfBlocks=1"});
    const CliResult list = cli({"switches", "list"});
    EXPECT_TRUE(on.match(list.out).hasMatch()) << list.out.toStdString();
    // Saving another switch keeps it.
    cli({"switches", "set", "cbDxfFolders=1"});
    EXPECT_TRUE(on.match(cli({"switches", "list"}).out).hasMatch());
    cli({"switches", "set", "cbDxfBlocks=0"});
    EXPECT_FALSE(on.match(cli({"switches", "list"}).out).hasMatch());
}

TEST_F(DxfCliTest, OneMaterialsExportKeepsTheOtherMaterialsFiles) {
    kitchen();
    const std::map<QString, int> expected = expectedSheetFiles();
    const QString job = QDir(jobs()).filePath("Miller Kitchen");
    cli({"dxf"});
    const QStringList all = filesBelow(job, "*.dxf");
    ASSERT_EQ(all.size(), qsizetype(expected.size()));
    const QString white = MaterialFileName(18, QStringLiteral("White Melamine"));
    QStringList whites, others;
    for (const QString& f : all)
        (f.startsWith(white + "_") ? whites : others) << f;
    ASSERT_FALSE(whites.isEmpty());
    ASSERT_FALSE(others.isEmpty());
    // A stale sheet file of the material exported, from a run that made more plans: it is replaced.
    const QString stale = white + "_099.dxf";
    ASSERT_TRUE(write(QDir(job).filePath(stale), "stale"));
    ASSERT_TRUE(write(job + "/report.txt", "canary"));

    const CliResult r = cli({"dxf", "--material", "White Melamine", "--thickness", "18"});
    EXPECT_EQ(printedCount(r), int(whites.size()));
    EXPECT_EQ(filesBelow(job, "*.dxf"), all) << "the other materials' files stay, the stale one goes";
    EXPECT_EQ(read(job + "/report.txt"), "canary");
}

TEST_F(DxfCliTest, SwitchesAreSetByControlNameAndRefusedWhole) {
    cli({"db", "init"});
    const CliResult set = cli({"switches", "set", "cbOnePartPer=1", "EditScalingLabels=2.5"});
    EXPECT_TRUE(QRegularExpression("cbOnePartPer\\s+One Part Per DXF\\s+1\\n").match(set.out).hasMatch())
        << set.out.toStdString();
    const CliResult list = cli({"switches"});
    EXPECT_TRUE(QRegularExpression("cbOnePartPer\\s+One Part Per DXF\\s+1\\n").match(list.out).hasMatch());
    EXPECT_TRUE(
        QRegularExpression("EditScalingLabels\\s+Scaling Factor\\s+2.5\\n").match(list.out).hasMatch())
        << list.out.toStdString();
    // One bad assignment and none is saved.
    for (const QStringList& bad :
         {QStringList{"cbDxfFolders=1", "cbNoSuchSwitch=1"},
          QStringList{"cbDxfFolders=1", "cbOnePartPer=yes"},
          QStringList{"cbDxfFolders=1", "EditScalingLabels=wide"}, QStringList{"cbDxfFolders"}})
        cli(QStringList{"switches", "set"} + bad, 2);
    EXPECT_TRUE(QRegularExpression("cbDxfFolders\\s+Create Cabinet Folders\\s+0\\n")
                    .match(cli({"switches", "list"}).out)
                    .hasMatch());
}

} // namespace
