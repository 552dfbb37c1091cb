// voranta-cli optimize, stats and plans on a job of a test's own database.
#include "test_cli_support.h"
#include "test_parts_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Sets up the Default job with a 10 mm sheet trim, thumbnails off, two materials (Oak with grain,
// MDF) and five part rows. Oak gets 6 + 4 parts that fit and one that is too long; MDF gets 12 + 3
// parts.
class OptimizeCliTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        data().settings().set<"TrimSheets">(10.0);
        data().settings().set<"ThumbNails">(0);
        QString error;
        // The settings are saved to the database because the tool runs as a separate process and
        // reads them from there.
        ASSERT_TRUE(SaveSettings(db(), data().settings(), {}, &error)) << error.toStdString();
        const int oak = addMaterial("Oak", "18.0", {{"HasGrain", 1}, {"Cost", 8000}});
        const int mdf = addMaterial("MDF", "16.0", {{"Cost", 3000}});
        int n = 0;
        // Numbers the parts "1" to "5" as their PartID. Each part stores its size both as text
        // (Length, Width) and as numbers (HT, WD).
        auto part = [&](int material, const char* name, const char* th, double l, double w, int q) {
            addPart(QString::number(++n), {{"MaterialID", material},
                                           {"SavedMaterial", name},
                                           {"Thickness", th},
                                           {"Length", QString::number(l)},
                                           {"HT", l},
                                           {"Width", QString::number(w)},
                                           {"WD", w},
                                           {"Quantity", q}});
        };
        part(oak, "Oak", "18.0", 900, 560, 6);
        part(oak, "Oak", "18.0", 720, 560, 4);
        part(oak, "Oak", "18.0", 2600, 300, 1); // longer than the sheet: skipped
        part(mdf, "MDF", "16.0", 600, 400, 12);
        part(mdf, "MDF", "16.0", 1800, 500, 3);
    }
    // Takes the arguments by value so it can add `--job Default` to each call.
    CliResult cli(QStringList args) {
        args << "--job"
             << "Default";
        return RunCli(folder(), args);
    }
    // Checks the exit code and parses standard output. Output that isn't a JSON object gives an
    // empty object, so later checks fail instead of crashing.
    static QJsonObject json(const CliResult& r) {
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }
    // On a missing material it records a failure and returns an empty object, so the test goes on
    // and reports every difference.
    static QJsonObject material(const QJsonObject& root, const QString& name) {
        for (const QJsonValue& m : root["materials"].toArray())
            if (m["name"].toString() == name) return m.toObject();
        ADD_FAILURE() << "no material " << name.toStdString();
        return {};
    }
};

// Checks every placed piece and every material's totals against the JSON, and checks that the
// batch figures are the sums over the materials.
TEST_F(OptimizeCliTest, TheJsonHoldsEveryPlacedPieceInsideItsSheetAndTheBatchSumsTheMaterials) {
    const QJsonObject root = json(cli({"optimize", "--json"}));
    EXPECT_EQ(root["job"].toString(), "Default");
    const QJsonArray materials = root["materials"].toArray();
    ASSERT_EQ(materials.size(), 2);
    int sheets = 0, parts = 0;
    double used = 0, cost = 0;
    for (const QJsonValue& v : materials) {
        const QJsonObject m = v.toObject();
        int pieces = 0;
        for (const QJsonValue& plan : m["plans"].toArray()) {
            for (const QJsonValue& p : plan["pieces"].toArray()) {
                ++pieces;
                // Positions are on the untrimmed sheet: every piece lies inside the trimmed area.
                EXPECT_GE(p["x"].toDouble(), 10);
                EXPECT_GE(p["y"].toDouble(), 10);
                // Each piece must end within the 2440 x 1220 sheet less the 10 mm trim, with 1e-6
                // allowed for rounding.
                EXPECT_LE(p["x"].toDouble() + p["length"].toDouble(), 2440 - 10 + 1e-6);
                EXPECT_LE(p["y"].toDouble() + p["width"].toDouble(), 1220 - 10 + 1e-6);
                EXPECT_FALSE(p["PartID"].toString().isEmpty());
            }
        }
        // Each piece in the plans is one part of the count, and each plan is one sheet.
        EXPECT_EQ(pieces, m["parts"].toInt()) << m["name"].toString().toStdString();
        EXPECT_EQ(m["plans"].toArray().size(), m["sheets"].toInt());
        EXPECT_EQ(m["strategy"].toString(), "Tightest");
        const double w = m["wastePercent"].toDouble();
        // Waste is the unused share of the sheets actually used. For example, 2.0 m² used and 1.5
        // m² of parts give (2.0 − 1.5) / 2.0 × 100 = 25.
        EXPECT_NEAR(
            w, (m["usedArea"].toDouble() - m["partsArea"].toDouble()) / m["usedArea"].toDouble() * 100, 1e-9);
        sheets += m["sheets"].toInt();
        parts += m["parts"].toInt();
        used += m["usedArea"].toDouble();
        cost += m["cost"].toDouble();
    }
    // Oak places 6 + 4 = 10 parts and skips the 2600 mm one. MDF places all 12 + 3 = 15.
    EXPECT_EQ(material(root, "Oak")["skipped"].toInt(), 1);
    EXPECT_EQ(material(root, "Oak")["parts"].toInt(), 10);
    EXPECT_EQ(material(root, "MDF")["parts"].toInt(), 15);
    const QJsonObject batch = root["batch"].toObject();
    EXPECT_EQ(batch["sheets"].toInt(), sheets);
    EXPECT_EQ(batch["parts"].toInt(), parts);
    EXPECT_DOUBLE_EQ(batch["usedArea"].toDouble(), used);
    EXPECT_NEAR(batch["cost"].toDouble(), cost, 1e-9);
    EXPECT_GT(cost, 0);

    // The text form prints the labels of each material and of the batch.
    const CliResult text = cli({"optimize"});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    // Each material's label is its thickness and then its name.
    EXPECT_TRUE(text.out.contains("18 - Oak: Tightest")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("%1 sheet(s)").arg(sheets))) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("1 part(s) too large for the sheet, skipped"));
    EXPECT_TRUE(text.out.contains("\nbatch\n"));
}

// Only Oak is optimized and saved, with Manual strategy, fit 1, split rule 3 and merge. MDF stays
// unoptimized in that run.
TEST_F(OptimizeCliTest, SavedSettingsAreWhatStatsRestoresAndPlansDeletesThem) {
    const QJsonObject optimized = json(cli({"optimize", "--material", "oak", "--strategy", "manual", "--fit",
                                            "1", "--split", "3", "--merge", "--save", "--json"}));
    const QJsonObject oak = material(optimized, "Oak");
    EXPECT_EQ(oak["strategy"].toString(), "Manual");
    EXPECT_EQ(oak["settings"]["splitRule"].toInt(), 3);
    EXPECT_FALSE(material(optimized, "MDF")["optimized"].toBool());

    const CliResult listed = cli({"plans"});
    ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
    // `plans` describes each stored plan by its strategy and level settings. MDF has no plan yet.
    EXPECT_TRUE(
        listed.out.contains(QRegularExpression("18 - Oak +Manual \\(Level 1 \"Rip\", Level 2 \"Rip 2\", "
                                               "Level 3 on")))
        << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(QRegularExpression("16 - MDF +no stored plan")));

    // Restoring runs the stored settings again: the same layout.
    const QJsonObject restored = json(cli({"stats", "--json"}));
    EXPECT_EQ(material(restored, "Oak")["plans"], oak["plans"]);
    EXPECT_EQ(material(restored, "Oak")["strategy"].toString(), "Manual");
    EXPECT_TRUE(material(restored, "MDF")["optimized"].toBool()) << "stats optimizes every material";

    // Only Oak had a stored plan, so deleting it leaves the Plan table empty.
    const CliResult deleted = cli({"plans", "delete", "--material", "Oak"});
    ASSERT_EQ(deleted.code, 0) << deleted.err.toStdString();
    EXPECT_TRUE(deleted.out.contains("1 stored plan(s) deleted"));
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Plan]").toInt(), 0);

    // A save without `--material` stores one plan per material: 2 rows, both removed by `clear`.
    ASSERT_EQ(cli({"optimize", "--save"}).code, 0);
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Plan]").toInt(), 2);
    const CliResult cleared = cli({"plans", "clear"});
    EXPECT_TRUE(cleared.out.contains("2 stored plan(s) deleted")) << cleared.out.toStdString();
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Plan]").toInt(), 0);
}

// Yield must use no more sheets than Tightest for each material while placing and skipping the
// same parts.
TEST_F(OptimizeCliTest, BestYieldIsStoredAndRestoredToTheSamePlans) {
    const QJsonObject tightest = json(cli({"optimize", "--strategy", "tightest", "--json"}));
    const QJsonObject yield = json(cli({"optimize", "--strategy", "yield", "--save", "--json"}));
    for (const char* name : {"Oak", "MDF"}) {
        SCOPED_TRACE(name);
        const QJsonObject m = material(yield, name);
        EXPECT_EQ(m["strategy"].toString(), "Yield");
        EXPECT_LE(m["sheets"].toInt(), material(tightest, name)["sheets"].toInt());
        EXPECT_EQ(m["parts"].toInt(), material(tightest, name)["parts"].toInt());
        EXPECT_EQ(m["skipped"].toInt(), material(tightest, name)["skipped"].toInt());
    }
    // Yield is stored as Strategy 4 in each material's plan row.
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Plan] WHERE [Strategy] = 4").toInt(), 2);
    const CliResult listed = cli({"plans"});
    EXPECT_TRUE(listed.out.contains(QRegularExpression("18 - Oak +Yield"))) << listed.out.toStdString();
    // The stored plan names the strategy; optimizing again from it gives the same layout.
    const QJsonObject restored = json(cli({"stats", "--json"}));
    for (const char* name : {"Oak", "MDF"})
        EXPECT_EQ(material(restored, name)["plans"], material(yield, name)["plans"]) << name;
}

// Each bad argument exits with 2 and its reason in standard error.
TEST_F(OptimizeCliTest, BadArgumentsAreRefusedWithTheReason) {
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"optimize", "--material", "Walnut"}, "the job has no material \"Walnut\""},
        {{"optimize", "--strategy", "fastest"}, "--strategy expects cross, rips, tightest, manual or yield"},
        {{"optimize", "--strategy", "yield", "--effort", "0"}, "--effort expects a number from 1 to"},
        {{"optimize", "--split", "6"}, "--split expects a number from 0 to 5"},
        {{"optimize", "--window"}, "--window expects a number"},
        {{"plans", "delete"}, "delete needs --material NAME"},
        {{"plans", "drop"}, "expected list, delete --material NAME, or clear"},
        {{"stats", "--bogus"}, "unknown option \"--bogus\""},
    };
    for (const Case& c : cases) {
        const CliResult r = cli(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Calls RunCli directly because `cli()` would add `--job Default`.
    const CliResult noJob = RunCli(folder(), {"optimize", "--job", "Nowhere"});
    EXPECT_EQ(noJob.code, 2);
    EXPECT_TRUE(noJob.err.contains("there is no job named or numbered \"Nowhere\""))
        << noJob.err.toStdString();
}

} // namespace
