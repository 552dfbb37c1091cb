// A shop's whole flow through the command-line tool: a fresh database, its sheets, off cuts and edgings,
// the kitchen cut list imported as the design program wrote it, and every material optimized.
#include "data_test_support.h"
#include "test_cli_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

class KitchenFlowTest : public DataFolderTest {
protected:
    CliResult cli(const QStringList& args) {
        const CliResult r = RunCli(folder(), args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r;
    }
};

TEST_F(KitchenFlowTest, TheKitchenExampleIsCutFromTheShopsStockWithItsEdgingAndOffCuts) {
    cli({"db", "init"});
    cli({"sheets", "add", "White Melamine", "18", "--cost", "62.50"});
    cli({"sheets", "add", "Oak Veneer Ply", "18", "--cost", "148", "--grain"});
    cli({"sheets", "add", "HDF Back", "6", "--cost", "24.90"});
    cli({"sheets", "add", "Birch Ply", "15", "--length", "2500", "--width", "1250", "--grain"});
    cli({"offcuts", "add", "White Melamine", "18", "1250", "900", "--quantity", "2"});
    cli({"edgings", "add", "OK", "2", "--name", "Oak veneer 2 mm"});
    cli({"edgings", "add", "W1", "1"});
    const CliResult imported = cli(
        {"import", QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), "--job", "Miller Kitchen"});
    EXPECT_TRUE(imported.out.contains("parts: 67 rows")) << imported.out.toStdString();
    // The import found the shop's sheets instead of adding new ones.
    EXPECT_FALSE(imported.err.contains("Does not exist")) << imported.err.toStdString();

    const CliResult optimized = cli({"optimize", "--job", "Miller Kitchen", "--offcuts", "--json"});
    const QJsonObject root = QJsonDocument::fromJson(optimized.out.toUtf8()).object();
    ASSERT_EQ(root["materials"].toArray().size(), 4);
    int doors = 0;
    for (const QJsonValue& m : root["materials"].toArray()) {
        const QString name = m["name"].toString();
        const QJsonArray plans = m["plans"].toArray();
        ASSERT_FALSE(plans.isEmpty()) << name.toStdString();
        EXPECT_EQ(m["skipped"].toInt(), 0) << name.toStdString();
        // The two off cuts stand before the first full sheet.
        if (name == "White Melamine") {
            EXPECT_TRUE(plans[0]["offcut"].toBool());
            EXPECT_TRUE(plans[1]["offcut"].toBool());
            EXPECT_FALSE(plans[2]["offcut"].toBool());
        }
        for (const QJsonValue& plan : plans)
            for (const QJsonValue& p : plan["pieces"].toArray()) {
                if (p["PartID"].toString() != "006") continue;
                // The pair of doors, 716 x 296 with 2 mm oak edging all round, is cut 712 x 292.
                ++doors;
                EXPECT_EQ(name, "Oak Veneer Ply");
                const double l = p["length"].toDouble(), w = p["width"].toDouble();
                EXPECT_DOUBLE_EQ(std::max(l, w), 712);
                EXPECT_DOUBLE_EQ(std::min(l, w), 292);
            }
    }
    EXPECT_EQ(doors, 2);
    EXPECT_GT(root["batch"]["cost"].toDouble(), 0);

    // Saved and restored, the plans come back the same.
    cli({"optimize", "--job", "Miller Kitchen", "--offcuts", "--save"});
    const CliResult restored = cli({"stats", "--job", "Miller Kitchen", "--offcuts", "--json"});
    const QJsonObject again = QJsonDocument::fromJson(restored.out.toUtf8()).object();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(again["materials"][i]["plans"], root["materials"][i]["plans"]) << i;
        EXPECT_EQ(again["materials"][i]["strategy"], root["materials"][i]["strategy"]) << i;
    }
}

} // namespace
