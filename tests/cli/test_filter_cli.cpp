// voranta-cli filter on the kitchen example: each filter's count agrees with the database, optimizing leaves
// the filtered parts out, and the lists it refuses change nothing.
#include "data_test_support.h"
#include "test_cli_support.h"

#include "data/connection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

class FilterCliTest : public DataFolderTest {
protected:
    // The expected exit code defaults to 0, so tests that expect a refusal pass 2.
    CliResult cli(const QStringList& args, int code = 0) {
        const CliResult r = RunCli(folder(), args);
        EXPECT_EQ(r.code, code) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r;
    }
    // The count the command printed.
    static int printed(const CliResult& r) {
        // The pattern has no multiline option, so the count must begin the output. Without a match
        // the captured text is empty and toInt gives 0, alongside the recorded failure.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^(\\d+) part rows filtered out")).match(r.out);
        EXPECT_TRUE(m.hasMatch()) << r.out.toStdString();
        return m.captured(1).toInt();
    }
    // Opens the database file directly and counts the part rows with Flag = 1, which are the rows
    // a filter left out.
    int flaggedInDatabase() {
        Connection connection;
        QString error;
        EXPECT_TRUE(connection.open(path("voranta.db"), true, &error)) << error.toStdString();
        return QueryValue(connection.db(), "SELECT COUNT(*) FROM [Parts] WHERE [Flag] = 1").toInt();
    }
};

TEST_F(FilterCliTest, EachFilterCountsWhatItLeavesOutAndOptimizingSkipsThem) {
    cli({"db", "init"});
    cli({"import", QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), "--job", "Kitchen"});
    // "3-1" is a reversed range that is still accepted. Each filter must leave out at least one
    // row, and its printed count must match the database.
    const QList<QStringList> filters = {{"--cabinets", "1-3"},
                                        {"--cabinets", "3-1", "--types", "6,7"},
                                        {"--cabinets", "1", "--current-material", "White Melamine"},
                                        {"--parts", "5"},
                                        {"--types", "14,15"},
                                        {"--selected"}};
    for (const QStringList& f : filters) {
        const int count = printed(cli(QStringList{"filter"} + f));
        EXPECT_EQ(count, flaggedInDatabase()) << f.join(' ').toStdString();
        EXPECT_GT(count, 0) << f.join(' ').toStdString();
    }
    // Keeping part 5 only: the optimized job has that one part row's pieces.
    cli({"filter", "--parts", "5"});
    // Optimizes without --save. PartID values are zero-padded text, so part 5 shows up as "005".
    const QJsonObject result = QJsonDocument::fromJson(cli({"optimize", "--json"}).out.toUtf8()).object();
    QSet<QString> rows;
    for (const QJsonValue& m : result["materials"].toArray())
        for (const QJsonValue& plan : m["plans"].toArray())
            for (const QJsonValue& piece : plan["pieces"].toArray())
                rows << piece["PartID"].toString();
    EXPECT_EQ(rows, QSet<QString>{"005"});
    // --clear removes every flag, so the count printed is 0.
    EXPECT_EQ(printed(cli({"filter", "--clear"})), 0);
}

TEST_F(FilterCliTest, ListsNamingNothingOrTooMuchAreRefusedAndChangeNothing) {
    cli({"db", "init"});
    cli({"import", QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), "--job", "Kitchen"});
    // This count is taken before the refused commands, so the final check shows they changed none
    // of the flags.
    const int kept = printed(cli({"filter", "--cabinets", "1"}));
    const struct {
        QStringList args;
        const char* says;
    } refused[] = {{{"filter", "--cabinets", " "}, "every part of the job would be filtered out"},
                   {{"filter", "--parts", "1-2000000000"}, "more than 100000 numbers"},
                   {{"filter", "--types", "99"}, "0 to 38"},
                   {{"filter"}, "expected one of"},
                   {{"filter", "--parts", "1", "--clear"}, "expected one of"}};
    for (const auto& r : refused) {
        const CliResult result = cli(r.args, 2);
        EXPECT_TRUE(result.err.contains(QLatin1String(r.says))) << result.err.toStdString();
    }
    EXPECT_EQ(flaggedInDatabase(), kept);
}

} // namespace
