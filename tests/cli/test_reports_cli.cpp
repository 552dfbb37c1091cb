// voranta-cli report, labels, csv-layouts and csv-export over the kitchen example: every report as a PDF on
// Letter or A4 with its texts, the assembly list writing nothing, label bar codes read back as the placed
// parts' codes, the skip count clamped, and CSV files read back by Python's csv module.
#include "data_test_support.h"
#include "report_test_tools.h"
#include "test_cli_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <set>

namespace {

// Fixture that builds the kitchen job and checks reports, labels and CSV output against the
// database in folder().
class ReportsCliTest : public DataFolderTest {
protected:
    // Runs the CLI in the data folder and records a failure, with the command and stderr, when the
    // exit code differs from code. The result is returned even then.
    CliResult cli(const QStringList& args, int code = 0) {
        const CliResult r = RunCli(folder(), args);
        EXPECT_EQ(r.code, code) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r;
    }
    // Same kitchen job as the render tests, but only three materials, plus edging W1 named "White
    // ABS 1mm" so the edging reports have a named edging to list.
    void kitchen() {
        cli({"db", "init"});
        cli({"sheets", "add", "White Melamine", "18", "--kerf", "3.2"});
        cli({"sheets", "add", "Oak Veneer Ply", "18", "--kerf", "3.2", "--grain"});
        cli({"sheets", "add", "HDF Back", "6", "--kerf", "0"});
        cli({"edgings", "add", "W1", "1", "--name", "White ABS 1mm"});
        cli({"import", QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), "--job",
             "Miller Kitchen"});
        cli({"optimize", "--save"});
    }
    // Path of a PDF in the temporary folder: name plus ".pdf".
    QString pdf(const QString& name) const {
        return QDir(tempPath()).filePath(name + QStringLiteral(".pdf"));
    }
    // SHA-256 of the whole database file. Equal hashes before and after a command show that the
    // command left voranta.db's bytes unchanged.
    QByteArray databaseHash() {
        QFile file(path("voranta.db"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    // Opens voranta.db for this one query and returns the first value of sql as an int.
    int count(const QString& sql) {
        Connection connection;
        QString error;
        EXPECT_TRUE(connection.open(path("voranta.db"), true, &error)) << error.toStdString();
        return QueryValue(connection.db(), sql).toInt();
    }
    // Runs one statement on the database. ASSERT_* inside a void helper returns only from the
    // helper, so the calling test continues after a failure here.
    void execute(const QString& sql) {
        Connection connection;
        QString error;
        ASSERT_TRUE(connection.open(path("voranta.db"), false, &error)) << error.toStdString();
        QSqlQuery q(connection.db());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
};

TEST_F(ReportsCliTest, EveryReportIsAPdfOnThePaperChosenWithItsTexts) {
    kitchen();
    const QByteArray before = databaseHash();
    // Each report's command name and the texts that must appear in the text extracted from its
    // PDF.
    const struct {
        const char* name;
        QStringList texts;
    } reports[] = {
        {"cutplans", {"Cut Plans", "18 - White Melamine", "Strategy(", "Sheet(1)"}},
        {"summary", {"Material Summary", "White Melamine", "Total"}},
        {"parts", {"Parts List", "Left Side", "White Melamine", "Sink, cut-out on site"}},
        {"materials", {"Sheets and Off cuts", "Oak Veneer Ply", "HDF Back"}},
        {"edging", {"Edging List", "White ABS 1mm"}},
        {"edging-summary", {"Edging Summary", "W1", "White ABS 1mm"}},
        {"hardware", {"Hardware Summary", "Hinge 110 soft-close", "Nickel"}},
        {"assembly", {"Assembly", "SB600", "Sink Base", "Oak Slab", "Hinge 110 soft-close"}},
    };
    // Eight reports on two papers give sixteen PDFs. Each one must also name the job.
    for (const auto& r : reports) {
        for (const char* paper : {"letter", "a4"}) {
            const QString file = pdf(QStringLiteral("%1-%2").arg(r.name, paper));
            const CliResult result = cli({"report", r.name, "--paper", paper, "--pdf", file});
            // The command prints the path of the PDF it wrote.
            EXPECT_EQ(result.out.trimmed(), file) << r.name;
            const QSizeF size = PdfPageSize(file);
            const bool a4 = QLatin1String(paper) == QLatin1String("a4");
            // Page sizes are in points. A4 is 210 × 297 mm × 72 / 25.4 = 595.276 × 841.89, and
            // Letter is 8.5 × 11 in × 72 = 612 × 792, within half a point.
            EXPECT_NEAR(size.width(), a4 ? 595.276 : 612, 0.5) << r.name << paper;
            EXPECT_NEAR(size.height(), a4 ? 841.89 : 792, 0.5) << r.name << paper;
            const QString text = PdfText(file);
            EXPECT_TRUE(text.contains(QStringLiteral("Miller Kitchen"))) << r.name;
            for (const QString& t : r.texts)
                EXPECT_TRUE(text.contains(t)) << r.name << ": no \"" << t.toStdString() << "\" in\n"
                                              << text.left(3000).toStdString();
        }
    }
    // Reports only read.
    EXPECT_EQ(databaseHash(), before);
    // An unknown report, a report with no --pdf, and an unsupported paper (a3) each exit with 2.
    cli({"report", "nonsense", "--pdf", pdf("x")}, 2);
    cli({"report", "summary"}, 2);
    cli({"report", "summary", "--paper", "a3", "--pdf", pdf("x")}, 2);
}

// With the doors, drawer boxes and hardware removed, the assembly report must neither write filler
// rows into those tables nor print the empty doors section.
TEST_F(ReportsCliTest, TheAssemblyListAddsNoPlaceholderRows) {
    kitchen();
    // A job whose cabinets have no doors, drawer boxes or hardware.
    execute("DELETE FROM [Doors]");
    execute("DELETE FROM [DrawerBox]");
    execute("DELETE FROM [Hardware]");
    // The hash is taken after the deletes, so only the report run itself is compared.
    const QByteArray before = databaseHash();
    const QString file = pdf("assembly");
    cli({"report", "assembly", "--pdf", file});
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Doors]"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [DrawerBox]"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Hardware]"), 0);
    EXPECT_EQ(databaseHash(), before);
    const QString text = PdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("SB600")));
    EXPECT_FALSE(text.contains(QStringLiteral("Doors and Drawer Fronts")));
}

TEST_F(ReportsCliTest, TheAssemblyListShowsTheSectionsChosen) {
    kitchen();
    const QString file = pdf("assembly");
    // Only the hardware: cabinets with their hardware, no other section.
    cli({"report", "assembly", "--sections", "4", "--pdf", file});
    // The text of the hardware-only run is kept before the same file is written again.
    const QString hardwareOnly = PdfText(file);
    EXPECT_TRUE(hardwareOnly.contains(QStringLiteral("Hinge 110 soft-close")));
    EXPECT_TRUE(hardwareOnly.contains(QStringLiteral("SB600")));
    for (const char* hidden : {"Doors and Drawer Fronts", "Drawer Boxes", "Oak Slab"})
        EXPECT_FALSE(hardwareOnly.contains(QLatin1String(hidden))) << hidden;
    // The next run with every box ticked shows every section again.
    cli({"report", "assembly", "--pdf", file});
    const QString all = PdfText(file);
    for (const char* shown : {"Doors and Drawer Fronts", "Drawer Boxes", "Oak Slab", "Hinge 110 soft-close"})
        EXPECT_TRUE(all.contains(QLatin1String(shown))) << shown;
}

TEST_F(ReportsCliTest, LabelBarCodesAreThePlacedPartsCodes) {
    kitchen();
    // The placed pieces of the stored plans, by their part rows.
    const QJsonObject stats = QJsonDocument::fromJson(cli({"stats", "--json"}).out.toUtf8()).object();
    // A multiset, because several pieces can give the same code, and the comparison must also
    // check how often each code appears.
    std::multiset<QString> expected;
    Connection connection;
    QString error;
    ASSERT_TRUE(connection.open(path("voranta.db"), true, &error)) << error.toStdString();
    for (const QJsonValue& m : stats["materials"].toArray())
        for (const QJsonValue& s : m["plans"].toArray())
            for (const QJsonValue& p : s["pieces"].toArray()) {
                QSqlQuery q(connection.db());
                // Each placed piece's partId is the [ID] of a Parts row. Its label code is
                // expected as PartID-PartType.
                q.prepare("SELECT [PartID], [PartType] FROM [Parts] WHERE [ID] = ?");
                q.addBindValue(p["partId"].toInt());
                // ASSERT in the test body ends the test when a piece's part row is missing.
                ASSERT_TRUE(q.exec() && q.next());
                expected.insert(q.value(0).toString() + "-" + q.value(1).toString());
            }
    // Enough labels that the seven skipped positions and the codes span real label positions.
    ASSERT_GT(expected.size(), 10u);
    const QString file = pdf("labels");
    // The skip count and the number of labels are reported on stderr.
    const CliResult r = cli({"labels", "--pdf", file, "--skip", "7"});
    EXPECT_TRUE(r.err.contains(QStringLiteral("Skipped: 7, Label Count: %1").arg(expected.size())))
        << r.err.toStdString();
    const QString pages = QDir(tempPath()).filePath("pages");
    QDir().mkpath(pages);
    // The PDF pages are rendered at 300 dpi into the pages folder, and the codes are read using
    // the letter30 template's geometry.
    const QStringList codes = DecodedLabelCodes(PdfPages(file, pages, 300),
                                                *FindLabelTemplate(QStringLiteral("letter30")), 300, pages);
    EXPECT_EQ(std::multiset<QString>(codes.begin(), codes.end()), expected);
    // Letter by default: 30 labels a page.
    int pageCount = 0;
    EXPECT_NEAR(PdfPageSize(file, &pageCount).width(), 612, 0.5);
    // Skipped positions take label places, so pages = ceil((labels + 7) / 30). For example, 40
    // labels give (40 + 7 + 29) / 30 = 2 pages.
    EXPECT_EQ(pageCount, int((expected.size() + 7 + 29) / 30));
}

TEST_F(ReportsCliTest, TheSkipIsKeptBelowTheLabelsOfAPage) {
    kitchen();
    const struct {
        const char* templ;
        const char* skip;
        int kept;
        double width;
    } cases[] = {{"letter30", "40", 29, 612},
                 {"a4-24", "40", 23, 595.276},
                 {"l7159", "abc", 0, 595.276},
                 {"a4-30", "-4", 0, 595.276},
                 {"alternative", "24", 23, 595.276}};
    for (const auto& c : cases) {
        const QString file = pdf(QStringLiteral("skip-%1").arg(c.templ));
        const CliResult r = cli({"labels", "--template", c.templ, "--skip", c.skip, "--pdf", file});
        // The trailing comma keeps "Skipped: 2" from matching "Skipped: 23".
        EXPECT_TRUE(r.err.contains(QStringLiteral("Skipped: %1,").arg(c.kept)))
            << c.templ << r.err.toStdString();
        EXPECT_NEAR(PdfPageSize(file).width(), c.width, 0.5) << c.templ;
    }
    // An unknown template name exits with 2.
    cli({"labels", "--template", "a5", "--pdf", pdf("x")}, 2);
}

TEST_F(ReportsCliTest, CabinetLabelsShowEachCabinet) {
    kitchen();
    const QString file = pdf("cabinets");
    cli({"labels", "--cabinets", "--pdf", file});
    const QString text = PdfText(file);
    for (const char* t : {"SB600", "B450", "Miller Kitchen", "600 x 560 x 720", "2DO"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
    // The name of the imported CSV file must not show up on the cabinet labels.
    EXPECT_FALSE(text.contains(QStringLiteral("_part_list_2")));
}

TEST_F(ReportsCliTest, CsvLayoutsAndTheFileOfTheUnfilteredParts) {
    kitchen();
    // One catalogue field name per line of output.
    const QStringList fields = cli({"csv-layouts", "fields"}).out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(fields.contains("PartID") && fields.contains("Note") && fields.contains("Width_"));
    // The fields' order here becomes the export's column order: Part ID first, Note fifth and
    // Material sixth, as the read-back below checks.
    cli({"csv-layouts", "add", "Saw List", "PartID", "Quantity", "Width", "Length", "Note", "Material"});
    // Refusals: too short, taken in other letters, a field the catalogue lacks.
    EXPECT_TRUE(cli({"csv-layouts", "add", "Saw", "PartID"}, 2).err.contains("at least 4 characters"));
    EXPECT_TRUE(cli({"csv-layouts", "add", "saw list", "PartID"}, 2).err.contains("has already been used"));
    cli({"csv-layouts", "add", "Other", "Bogus"}, 2);
    EXPECT_TRUE(
        cli({"csv-layouts", "list"}).out.contains("Saw List\tPartID,Quantity,Width,Length,Note,Material"));

    // Notes with commas, quotes and a line break; one part filtered out.
    execute("UPDATE [Parts] SET [Note] = 'He said \"2, not 3\"' || char(10) || 'second line' WHERE [PartID] "
            "= '001'");
    execute("UPDATE [Parts] SET [Note] = 'Ünïcode ok' WHERE [PartID] = '002'");
    cli({"filter", "--parts", "1-4,6-999"}); // keeps every part but 005
    // The expected rows are the unflagged parts. IFNULL counts a NULL Flag as unflagged.
    const int parts = count("SELECT COUNT(*) FROM [Parts] WHERE IFNULL([Flag], 0) = 0");
    // The layout is found by its lower-case name. The file path is printed on stdout.
    const CliResult r = cli({"csv-export", "--layout", "saw list"});
    const QString file = r.out.trimmed();
    // The file goes in the job's folder under the jobs path, named after the layout with its space
    // replaced by an underscore.
    EXPECT_EQ(file, QDir(folder().jobsPath()).filePath("Miller Kitchen/Saw_List.csv"));
    // Python's csv module reads it back.
    const ToolRun py =
        RunTool("python3", {"-c",
                            "import csv,json,sys\n"
                            "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8',newline='')))\n"
                            "print(json.dumps(rows))",
                            file});
    ASSERT_EQ(py.code, 0) << py.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(py.out.toUtf8()).array();
    // A header row plus one row for each unflagged part.
    ASSERT_EQ(rows.size(), parts + 1);
    EXPECT_EQ(rows[0].toArray().size(), 6);
    EXPECT_EQ(rows[0].toArray()[0].toString(), "Part ID");
    QStringList ids;
    for (int i = 1; i < rows.size(); ++i) {
        const QJsonArray row = rows[i].toArray();
        EXPECT_EQ(row.size(), 6);
        ids << row[0].toString();
        if (row[0].toString() == "001") EXPECT_EQ(row[4].toString(), "He said \"2, not 3\"\nsecond line");
        if (row[0].toString() == "002") EXPECT_EQ(row[4].toString(), QString::fromUtf8("Ünïcode ok"));
        if (row[0].toString() == "003") EXPECT_EQ(row[4].toString(), "Sink, cut-out on site");
        if (row[0].toString() == "003") EXPECT_EQ(row[5].toString(), "White Melamine");
    }
    EXPECT_TRUE(ids.contains("001"));
    EXPECT_FALSE(ids.contains("005")); // filtered out
    // Unquoted where nothing needs quotes: the line of a plain part is the values joined by commas.
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The header uses the catalogue's captions and the lines end in CRLF.
    EXPECT_TRUE(bytes.startsWith("Part ID,Quantity,Width,Length,Note,Material\r\n"))
        << bytes.left(80).toStdString();
    // A value that needs no quoting, such as the material name, is written without quotes.
    EXPECT_FALSE(bytes.contains("\"White Melamine\""));

    // Deleting by the upper-case name removes the layout, so exporting with it afterwards exits
    // with 2.
    cli({"csv-layouts", "delete", "SAW LIST"});
    EXPECT_FALSE(cli({"csv-layouts", "list"}).out.contains("Saw List"));
    cli({"csv-export", "--layout", "Saw List"}, 2);
}

TEST_F(ReportsCliTest, ReportsAsHtmlCsvAndRtfFilesNamedOrInTheJobsFolder) {
    kitchen();
    const QByteArray before = databaseHash();
    const QString html = QDir(tempPath()).filePath("parts.html");
    const QString csv = QDir(tempPath()).filePath("parts.csv");
    const QString rtf = QDir(tempPath()).filePath("parts.rtf");
    // Three formats in one run. The paths are printed in the order html, csv, rtf.
    const CliResult named = cli({"report", "parts", "--html", html, "--csv", csv, "--rtf", rtf});
    EXPECT_EQ(named.out.split('\n', Qt::SkipEmptyParts), QStringList({html, csv, rtf}));
    // The note with a comma is one field; every part is a row.
    const ToolRun py =
        RunTool("python3", {"-c",
                            "import csv,json,sys\n"
                            "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8',newline=''),"
                            "strict=True))\n"
                            "print(json.dumps(rows))",
                            csv});
    ASSERT_EQ(py.code, 0) << py.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(py.out.toUtf8()).array();
    ASSERT_GT(rows.size(), 3);
    // Rows 0 to 3 are the job name, the report title, a row not checked here, and the column
    // captions. After them comes one row per part, for 3 + 1 + parts rows in all.
    EXPECT_EQ(rows[0].toArray()[0].toString(), "Miller Kitchen");
    EXPECT_EQ(rows[1].toArray()[0].toString(), "Parts List");
    EXPECT_EQ(rows[3].toArray()[0].toString(), "Part ID");
    const int parts = count("SELECT COUNT(*) FROM [Parts]");
    EXPECT_EQ(rows.size(), 3 + 1 + parts);
    bool sink = false;
    for (const QJsonValue& row : rows)
        sink = sink || row.toArray().contains(QJsonValue("Sink, cut-out on site"));
    EXPECT_TRUE(sink);
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<td>Sink, cut-out on site</td>"));
    // unrtf turns the RTF into plain text so the note can be searched for.
    const ToolRun text = RunTool("unrtf", {"--text", rtf});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("Sink, cut-out on site"));

    // --export: the job's folder, by the report's output name.
    const CliResult exported = cli({"report", "cutplans", "--export", "html,rtf,pdf"});
    const QDir job(QDir(folder().jobsPath()).filePath("Miller Kitchen"));
    EXPECT_EQ(exported.out.split('\n', Qt::SkipEmptyParts),
              QStringList(
                  {job.filePath("CutPlan.html"), job.filePath("CutPlan.rtf"), job.filePath("CutPlan.pdf")}));
    QFile plans(job.filePath("CutPlan.html"));
    ASSERT_TRUE(plans.open(QIODevice::ReadOnly));
    // Each plan's picture is in the page.
    EXPECT_TRUE(plans.readAll().contains("src=\"data:image/png;base64,"));
    // None of the report runs above changed the database file.
    EXPECT_EQ(databaseHash(), before);
    // An unknown format ("doc") and a list with no formats (",") both exit with 2.
    cli({"report", "parts", "--export", "doc"}, 2);
    cli({"report", "parts", "--export", ","}, 2);
}

// The cut plans' code column shows descriptions by default and label codes once cbUseCodeNotDesc
// is set.
TEST_F(ReportsCliTest, CutPlansListCodesUnderCodeWhenTheSwitchSaysSo) {
    kitchen();
    // Every label gets a code of T followed by its ID, so codes and descriptions can be told
    // apart.
    execute("UPDATE [Labels] SET [Code] = 'T' || [ID]");
    // The column of CodeDesc in the pieces' rows of the cut plans' CSV file (three pieces to a row).
    const auto codeDesc = [&](QString& caption) {
        const QString file = QDir(tempPath()).filePath("plans.csv");
        cli({"report", "cutplans", "--csv", file});
        const ToolRun py = RunTool("python3", {"-c",
                                               "import csv,json,sys\n"
                                               "print(json.dumps(list(csv.reader(open(sys.argv[1],"
                                               "encoding='utf-8',newline='')))))",
                                               file});
        EXPECT_EQ(py.code, 0) << py.err.toStdString();
        QStringList cells;
        bool inTable = false;
        for (const QJsonValue& v : QJsonDocument::fromJson(py.out.toUtf8()).array()) {
            const QJsonArray row = v.toArray();
            if (row.size() == 15 && row[0].toString() == "Width") {
                caption = row[2].toString();
                inTable = true;
                continue;
            }
            // A row of fewer than three cells, or a row outside a table, ends the current table.
            if (!inTable || row.size() < 3) {
                inTable = false;
                continue;
            }
            // piece + 2 < size keeps a last, shorter group from reading past the row.
            for (int piece = 0; piece + 2 < row.size(); piece += 5)
                cells << row[piece + 2].toString();
        }
        return cells;
    };
    QString caption;
    QStringList cells = codeDesc(caption);
    EXPECT_EQ(caption, "Description");
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_TRUE(cells.contains("Left Side")) << cells.join('|').toStdString();
    cli({"switches", "set", "cbUseCodeNotDesc=1"});
    cells = codeDesc(caption);
    EXPECT_EQ(caption, "Code");
    ASSERT_FALSE(cells.isEmpty());
    for (const QString& cell : cells)
        EXPECT_TRUE(QRegularExpression("^[TP]\\d+$").match(cell).hasMatch()) << cell.toStdString();
}

} // namespace
