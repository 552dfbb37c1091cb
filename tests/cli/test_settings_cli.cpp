// voranta-cli settings: the main options by the editor's control names, typed as the editor reads them.
#include "rules_store_support.h"
#include "test_cli_support.h"

#include <gtest/gtest.h>

namespace {

class SettingsCliTest : public RulesStoreTest {
protected:
    CliResult cli(const QStringList& args) { return RunCli(folder(), args); }
    // Reads one column of the single-row [Defaults] table as a double. The column name is pasted
    // into the SQL, so only the literal names used in these tests are passed.
    double stored(const char* column) const {
        return QueryValue(db(), QStringLiteral("SELECT [%1] FROM [Defaults]").arg(QLatin1String(column)))
            .toDouble();
    }
};

TEST_F(SettingsCliTest, SetTypesLengthsInTheDisplayUnitAndSavesThePage) {
    // DisplayUnits = 1 makes lengths typed in inches: 1/8" is stored as 0.125 × 25.4 = 3.175 mm
    // and 1/2 as 12.7 mm. Control names ignore case, as editTrimSheets shows.
    QSqlQuery(db()).exec("UPDATE [Defaults] SET [DisplayUnits] = 1");
    CliResult r = cli({"settings", "set", "EditKerf=1/8\"", "editTrimSheets=1/2", "cbStrategy=Manual"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NEAR(stored("Kerf"), 3.175, 1e-9);
    EXPECT_NEAR(stored("TrimSheets"), 12.7, 1e-9);
    // The strategy is stored by its position in the list: Manual as 3 and Best Yield as 4.
    EXPECT_EQ(stored("DefaultPlan"), 3);
    EXPECT_TRUE(r.out.contains(QRegularExpression(R"(\nEditTrimSheets +1/2 +Trim Sheets all edges\n)")))
        << r.out.toStdString();
    // get shows the stored millimetres back in the display unit, as a fraction.
    r = cli({"settings", "get", "EditKerf"});
    EXPECT_EQ(r.out, "1/8\n");
    // The fifth strategy may be the default.
    r = cli({"settings", "set", "cbStrategy=Best Yield"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(stored("DefaultPlan"), 4);

    // With DisplayUnits = 0, values are millimetres. A comma decimal (1,5) and an "mm" suffix are
    // both accepted.
    QSqlQuery(db()).exec("UPDATE [Defaults] SET [DisplayUnits] = 0");
    struct Case {
        const char* typed;
        double kerf;
    };
    for (const Case& c : {Case{"1,5", 1.5}, Case{"12mm", 12}}) {
        r = cli({"settings", "set", QStringLiteral("EditKerf=") + QLatin1String(c.typed)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_DOUBLE_EQ(stored("Kerf"), c.kerf) << c.typed;
    }
}

TEST_F(SettingsCliTest, ARefusedValueSavesNothing) {
    const double kerf = stored("Kerf");
    const double trim = stored("TrimSheets");
    // Each command sets a valid EditTrimSheets=9 first and then a bad value, or an option that is
    // not a main option. Neither column may change, so the whole command is refused.
    for (const QStringList& args : {QStringList{"settings", "set", "EditTrimSheets=9", "EditKerf=three"},
                                    QStringList{"settings", "set", "EditTrimSheets=9", "cbStrategy=Sideways"},
                                    QStringList{"settings", "set", "EditTrimSheets=9", "EditShelfDepth=3"},
                                    QStringList{"settings", "set", "EditTrimSheets=9", "EditFontSize=big"}}) {
        const CliResult r = cli(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("nothing was saved") || r.err.contains("no main option"))
            << r.err.toStdString();
        EXPECT_EQ(stored("Kerf"), kerf);
        EXPECT_EQ(stored("TrimSheets"), trim);
    }
    // An unknown option for get and an unknown verb both exit with 2.
    EXPECT_EQ(cli({"settings", "get", "Nothing"}).code, 2);
    EXPECT_EQ(cli({"settings", "frobnicate"}).code, 2);
}

} // namespace
