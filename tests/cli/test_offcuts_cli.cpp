// voranta-cli offcuts add: quantities and sizes beyond the limits are refused before anything is stored.
#include "data_test_support.h"
#include "test_cli_support.h"

#include <QRegularExpression>

namespace {

// Each test starts on a new database holding one sheet, "Ply" 18, which `offcuts add` names in
// every case.
class OffcutsCliTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        ASSERT_EQ(cli({"db", "init"}).code, 0);
        ASSERT_EQ(cli({"sheets", "add", "Ply", "18"}).code, 0);
    }
    CliResult cli(const QStringList& args) { return RunCli(folder(), args); }
};

TEST_F(OffcutsCliTest, QuantitiesAndSizesBeyondTheLimitsAreRefused) {
    struct Case {
        QStringList args;
        const char* error; // empty when the off cut is stored
    };
    // The quantity must be 1 to 10000, and the length and width at most 100000 mm. The last case
    // sits exactly on both limits and is the one off cut stored.
    const Case cases[] = {
        {{"1000", "500", "--quantity", "1000000000"},
         "voranta-cli offcuts: --quantity expects a whole number from 1 to 10000\n"},
        {{"1000", "500", "--quantity", "10001"},
         "voranta-cli offcuts: --quantity expects a whole number from 1 to 10000\n"},
        {{"2000000", "500"}, "voranta-cli offcuts: length \"2000000\" is more than 100000 mm\n"},
        {{"1000", "100000.5"}, "voranta-cli offcuts: width \"100000.5\" is more than 100000 mm\n"},
        {{"100000", "500", "--quantity", "10000"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = cli(QStringList{"offcuts", "add", "Ply", "18"} + c.args);
        EXPECT_EQ(r.err, c.error);
        // A refusal exits with 2; a stored off cut exits with 0 and prints nothing to standard
        // error.
        EXPECT_EQ(r.code, QString(c.error).isEmpty() ? 0 : 2);
    }
    const CliResult check = cli({"db", "info"});
    // `db info` counts one Partial row. The off cut with quantity 10000 is one row, and the four
    // refused cases stored nothing.
    EXPECT_TRUE(check.out.contains(QRegularExpression("\n  Partial +1\n"))) << check.out.toStdString();
}

} // namespace
