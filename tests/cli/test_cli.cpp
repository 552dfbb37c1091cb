// voranta-cli as a shop's script would use it: output, JSON and exit codes.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliResult {
    int code;
    QString out, err;
};

// The program's path comes from VORANTA_CLI, and the child inherits the test's environment. A
// timeout after 120 s only marks the test as failed; the output read so far is still returned.
CliResult Cli(const QStringList& args) {
    QProcess p;
    p.start(VORANTA_CLI, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Each expression prints one tab-separated line: the input, its canonical text, and millimetres.
// For example, 23 1/2 inches × 25.4 = 596.9 mm, and 66 1/2 × 25.4 = 1689.1 mm. One bad expression
// makes the exit code 1, but every line is still printed. An unknown unit is a usage error, with
// exit code 2.
TEST(CliEval, PrintsCanonicalTextAndMillimetresAndFailsOnBadText) {
    const CliResult ok = Cli({"eval", "--unit", "frac", "23 1/2\"", "5' 6 1/2\""});
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(ok.out, "23 1/2\"\t23 1/2\t596.9 mm\n5' 6 1/2\"\t66 1/2\t1689.1 mm\n");
    const CliResult bad = Cli({"eval", "600-2*18", "1 1/2", "4/0"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(
        bad.out,
        "600-2*18\t564\t564 mm\n1 1/2\terror\tUnrecognized character 1/2\n4/0\terror\tDivide By Zero\n");
    EXPECT_EQ(Cli({"eval", "--unit", "cm", "5"}).code, 2);
}

TEST(CliPack, JsonAccountsForEveryPiece) {
    const CliResult r = Cli({"pack", "--json", "--all-trials", VORANTA_EXAMPLES "/kitchen_carcass.txt"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // fromJson on output that is not an object gives an empty object, which the next assert
    // catches.
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    ASSERT_FALSE(o.isEmpty());
    EXPECT_EQ(o["sheetLength"].toDouble(), 2440);
    EXPECT_EQ(o["kerf"].toDouble(), 3.2);
    EXPECT_EQ(o["trim"].toDouble(), 10);
    for (const char* key : {"fitRule", "splitRule", "merge", "sortBy", "window"})
        EXPECT_TRUE(o["settings"].toObject().contains(key)) << key;
    // 72 trials come from "--all-trials".
    EXPECT_EQ(o["trials"].toArray().size(), 72);
    // 55 instances in the file; the two off cuts come first in the stock list.
    EXPECT_EQ(o["pieces"].toArray().size(), 55);
    EXPECT_TRUE(o["unplaced"].toArray().isEmpty());
    EXPECT_TRUE(o["skipped"].toArray().isEmpty());
    const QJsonArray stock = o["stock"].toArray();
    ASSERT_GE(stock.size(), 3);
    EXPECT_TRUE(stock[0].toObject()["offcut"].toBool());
    EXPECT_EQ(stock[0].toObject()["length"].toDouble(), 1180); // trimmed
    // sheetsUsed counts the stock entries, off cuts included.
    EXPECT_EQ(o["sheetsUsed"].toInt(), stock.size());
    double area = 0;
    for (const QJsonValue& v : o["pieces"].toArray()) {
        const QJsonObject p = v.toObject();
        area += p["length"].toDouble() * p["width"].toDouble();
        EXPECT_GE(p["x"].toDouble(), 0);
    }
    // The summed length × width of the placed pieces must equal partsArea.
    EXPECT_NEAR(area, o["partsArea"].toDouble(), 1e-3);
    EXPECT_GT(o["stockArea"].toDouble(), o["partsArea"].toDouble());
}

// The yield search starts from the tightest result (seedSheets) and ends between its lowerBound
// and the tightest sheet count.
TEST(CliPack, TheYieldStrategyKeepsEveryPieceAndNeverUsesMoreSheets) {
    const QString file = QStringLiteral(VORANTA_EXAMPLES "/kitchen_carcass.txt");
    const CliResult tightest = Cli({"pack", "--json", "--strategy", "tightest", file});
    const CliResult yield =
        Cli({"pack", "--json", "--strategy", "yield", "--effort", "400", "--threads", "2", file});
    ASSERT_EQ(yield.code, 0) << yield.err.toStdString(); // 3 would mean a failed layout check
    ASSERT_EQ(tightest.code, 0) << tightest.err.toStdString();
    const QJsonObject t = QJsonDocument::fromJson(tightest.out.toUtf8()).object();
    const QJsonObject y = QJsonDocument::fromJson(yield.out.toUtf8()).object();
    EXPECT_EQ(t["trials"].toArray().size(), 72);
    const QJsonObject search = y["yield"].toObject();
    EXPECT_EQ(search["seedSheets"].toInt(), t["sheetsUsed"].toInt());
    EXPECT_EQ(search["sheets"].toInt(), y["sheetsUsed"].toInt());
    EXPECT_LE(y["sheetsUsed"].toInt(), t["sheetsUsed"].toInt());
    EXPECT_GE(y["sheetsUsed"].toInt(), search["lowerBound"].toInt());
    EXPECT_EQ(y["pieces"].toArray().size(), 55);
    EXPECT_NEAR(y["partsArea"].toDouble(), t["partsArea"].toDouble(), 1e-6);
    // The off cuts still come first.
    EXPECT_TRUE(y["stock"].toArray()[0].toObject()["offcut"].toBool());
    // The same plans again with one thread.
    const CliResult serial =
        Cli({"pack", "--json", "--strategy", "yield", "--effort", "400", "--threads", "1", file});
    // Only the "ms" field may differ between the two-thread and one-thread runs; everything else
    // must match exactly.
    QJsonObject a = y, b = QJsonDocument::fromJson(serial.out.toUtf8()).object();
    a.remove("ms");
    b.remove("ms");
    EXPECT_EQ(a, b);
}

// The 1200 × 100 part does not fit a 1000 × 500 sheet either way round. It is reported as skipped
// row 1 with count 3, and only the two 400 × 300 pieces are laid out.
TEST(CliPack, SkippedAndUnplacedRowsAreListed) {
    QTemporaryDir dir;
    const QString path = dir.filePath("job.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sheet 1000 500\npart 400 300 2\npart 1200 100 3\n");
    f.close();
    const CliResult r = Cli({"pack", "--json", path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QJsonArray skipped = o["skipped"].toArray();
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_EQ(skipped[0].toObject()["row"].toInt(), 1);
    EXPECT_EQ(skipped[0].toObject()["count"].toInt(), 3);
    EXPECT_EQ(o["pieces"].toArray().size(), 2);
}

TEST(CliPack, BadInputGivesOneLineAndExitTwo) {
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.txt");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sheet 2440 1220\npart 600 -3 1\n");
    f.close();
    struct Case {
        QStringList args;
        QString errStart;
    };
    const Case cases[] = {
        {{"pack", bad}, bad + ":2: "},
        {{"pack", dir.filePath("missing.txt")}, dir.filePath("missing.txt") + ": cannot read"},
        {{"pack", "--fit", "7", bad}, "voranta-cli pack: --fit"},
        {{"pack", "--strategy", "best", bad}, "voranta-cli pack: --strategy takes tightest or yield"},
        {{"pack", "--strategy", "yield", "--effort", "0", bad}, "voranta-cli pack: --effort takes a number"},
        {{"pack"}, "voranta-cli pack: no instance file"},
        {{"frobnicate"}, "voranta-cli: unknown command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.errStart)) << r.err.toStdString();
    }
    // A bad file gives exactly one line on standard error.
    EXPECT_EQ(Cli({"pack", bad}).err.count('\n'), 1);
}

TEST(CliPack, QuantitiesAndSizesBeyondTheLimitsAreRefusedBeforePacking) {
    QTemporaryDir dir;
    struct Case {
        const char* text;
        QStringList options;
        const char* error;
    };
    // Quantities above 10000, sizes above 100000 mm, and kerfs outside 0 to 100 mm are all
    // refused. The kerf message carries no line number, only ": " after the path.
    const Case cases[] = {
        {"sheet 2440 1220\npart 600 300 1000000000\n", {}, ":2: quantity must be at most 10000"},
        {"sheet 2440 1220\noffcut 600 300 1000000000\n", {}, ":2: quantity must be at most 10000"},
        {"sheet 2440 1220\npart 1e12 300 1\n", {}, ":2: length and width must be at most 100000 mm"},
        {"sheet 1e12 1220\npart 600 300 1\n", {}, ":1: sheet length and width must be at most 100000 mm"},
        {"sheet 2440 1220\npart 600 300 1\n",
         {"--kerf", "500"},
         ": A kerf of 500 mm cannot be cut: it must be from 0 to 100 mm"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case has its own numbered file, so the expected message names that path.
        const QString path = dir.filePath(QStringLiteral("job%1.txt").arg(++n));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        f.close();
        const CliResult r = Cli(QStringList{"pack"} + c.options + QStringList{path});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err, "voranta-cli pack: " + path + c.error + "\n");
    }
}

} // namespace
