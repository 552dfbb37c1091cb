// voranta-cli render: one picture per optimized sheet in each format, named after its material and sheet,
// the pieces of an SVG as rectangles, and the options it refuses.
#include "data_test_support.h"
#include "test_cli_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class RenderCliTest : public DataFolderTest {
protected:
    // Runs the CLI in the fixture's data folder and records a failure, showing the command and its
    // stderr, when the exit code differs from code (0 by default). The result is returned either
    // way, so a test can still inspect out and err.
    CliResult cli(const QStringList& args, int code = 0) {
        const CliResult r = RunCli(folder(), args);
        EXPECT_EQ(r.code, code) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r;
    }
    // Builds the job that every render test works on: a database, four sheet materials, the
    // kitchen example imported as job "Miller Kitchen", and an optimization saved with --save so
    // that stats and render have stored plans to read. Birch Ply gets its own sheet length, width
    // and a 4 kerf.
    void kitchen() {
        cli({"db", "init"});
        cli({"sheets", "add", "White Melamine", "18", "--kerf", "3.2"});
        cli({"sheets", "add", "Oak Veneer Ply", "18", "--kerf", "3.2", "--grain"});
        cli({"sheets", "add", "HDF Back", "6", "--kerf", "0"});
        cli({"sheets", "add", "Birch Ply", "15", "--length", "2500", "--width", "1250", "--kerf", "4"});
        cli({"import", QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), "--job",
             "Miller Kitchen"});
        cli({"optimize", "--save"});
    }
    // Reads a whole file. A failed open is recorded as a failure and gives an empty array, so the
    // checks that follow fail rather than crash.
    QByteArray read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
};

// Takes the expected file names from stats --json, so the sheets drawn must match exactly the
// plans stats reports.
TEST_F(RenderCliTest, EverySheetOfTheStatsIsDrawnInEachFormat) {
    kitchen();
    // The sheets stats reports, by material.
    const QJsonObject stats = QJsonDocument::fromJson(cli({"stats", "--json"}).out.toUtf8()).object();
    // One name per plan, as material-thickness-sheetN. QString::arg(double) formats 18.0 as "18",
    // which gives names like "White Melamine-18-sheet2".
    QStringList expected;
    int pieces = 0;
    for (const QJsonValue& m : stats["materials"].toArray())
        for (const QJsonValue& s : m["plans"].toArray()) {
            expected << QStringLiteral("%1-%2-sheet%3")
                            .arg(m["name"].toString())
                            .arg(m["thickness"].toDouble())
                            .arg(s["sheet"].toInt());
            // The count of placed pieces over every sheet is the lower bound for the SVG
            // rectangles checked below.
            pieces += int(s["pieces"].toArray().size());
        }
    // More than three sheets makes sure several files per format are compared, not just one.
    ASSERT_GT(expected.size(), 3);
    // Each format gets its own subfolder of tempPath(), so one format's listing never holds
    // another's files.
    for (const QString format : {"svg", "png", "pdf"}) {
        const QString out = QDir(tempPath()).filePath(format);
        const CliResult r = cli({"render", "--format", format, "--out", out, "--cuts"});
        QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
        QStringList names;
        for (const QString& file : written) {
            EXPECT_TRUE(file.endsWith("." + format)) << file.toStdString();
            // section('.', 0, -2) drops only the last extension, so "White Melamine-18-sheet1.svg"
            // becomes "White Melamine-18-sheet1".
            names << file.section('.', 0, -2);
        }
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        names.sort();
        EXPECT_EQ(names, sortedExpected) << format.toStdString();
        // The command prints one line per file written.
        EXPECT_EQ(r.out.count('\n'), expected.size());
        int rects = 0;
        for (const QString& file : written) {
            const QByteArray bytes = read(QDir(out).filePath(file));
            if (format == QLatin1String("svg")) {
                rects += int(bytes.count("<rect"));
            } else if (format == QLatin1String("png")) {
                QImage image;
                EXPECT_TRUE(image.loadFromData(bytes, "png")) << file.toStdString();
                // The PNG width is checked as a fixed 1600 pixels, the same for every sheet.
                EXPECT_EQ(image.width(), 1600);
            } else {
                // For PDF only the "%PDF-" header is checked.
                EXPECT_TRUE(bytes.startsWith("%PDF-")) << file.toStdString();
            }
        }
        // A rectangle for every piece and every sheet, and the cut numbers' boxes.
        if (format == QLatin1String("svg")) EXPECT_GE(rects, pieces + expected.size());
    }
}

// --material with --sheet selects a single picture. Bad options exit with 2 and name the problem
// on stderr.
TEST_F(RenderCliTest, OneSheetOfOneMaterialAndTheOptionsItRefuses) {
    kitchen();
    const QString out = QDir(tempPath()).filePath("one");
    cli({"render", "--format", "png", "--out", out, "--material", "White Melamine", "--sheet", "2"});
    // The sheet number counts within the chosen material, so sheet 2 here is White Melamine's
    // second sheet.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"White Melamine-18-sheet2.png"});
    EXPECT_TRUE(cli({"render", "--format", "gif", "--out", out}, 2).err.contains("svg, png or pdf"));
    // A render without --out is refused before anything is drawn.
    EXPECT_TRUE(cli({"render", "--format", "png"}, 2).err.contains("--out"));
    EXPECT_TRUE(
        cli({"render", "--format", "png", "--out", out, "--sheet", "999"}, 2).err.contains("no sheet 999"));
}

} // namespace
