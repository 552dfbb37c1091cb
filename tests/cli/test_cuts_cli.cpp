// voranta-cli cuts on the kitchen example: the saw's cuts of every sheet that stats restores.
#include "data_test_support.h"
#include "test_cli_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Tolerance for comparing coordinates read back from JSON: a side computed as 600 + 3.2 may differ
// from a cut stored at 603.2 in the last bits, so positions count as equal when they differ by
// less than 1e-6.
constexpr double kEps = 1e-6;

// Every command goes through RunCli with the folder of DataFolderTest, so all runs in one test
// share one database; kitchen() has to come first because it creates that database, its sheets and
// the job.
class CutsCliTest : public DataFolderTest {
protected:
    // Records a failure naming the arguments and stderr whenever the exit code is not 0, but still
    // returns the result so the test goes on.
    CliResult cli(const QStringList& args) {
        const CliResult r = RunCli(folder(), args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r;
    }
    // Output that is not a JSON object gives an empty object, so later lookups yield undefined
    // values instead of stopping the test.
    QJsonObject json(const QStringList& args) {
        return QJsonDocument::fromJson(cli(args).out.toUtf8()).object();
    }

    // The sheets get different kerfs (3.2, 0 and 4), and Birch Ply gets a 2500 x 1250 size; two
    // 1250 x 900 White Melamine offcuts are added. The first test's expected sizes and kerfs come
    // from these arguments.
    void kitchen() {
        cli({"db", "init"});
        cli({"sheets", "add", "White Melamine", "18", "--kerf", "3.2"});
        cli({"sheets", "add", "Oak Veneer Ply", "18", "--kerf", "3.2", "--grain"});
        cli({"sheets", "add", "HDF Back", "6", "--kerf", "0"});
        cli({"sheets", "add", "Birch Ply", "15", "--length", "2500", "--width", "1250", "--kerf", "4",
             "--grain"});
        cli({"offcuts", "add", "White Melamine", "18", "1250", "900", "--quantity", "2"});
        cli({"import", QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), "--job",
             "Miller Kitchen"});
    }
};

// Each side of a piece is either on the sheet's edge or freed by a cut across the piece's whole side: one
// whose kerf band ends at the piece's near side or starts at its far side.
void ExpectEverySideFreed(const QJsonObject& sheet, const QJsonObject& piece, const QString& where) {
    const double kerf = sheet["kerf"].toDouble();
    const double lo[2] = {piece["x"].toDouble(), piece["y"].toDouble()};
    const double hi[2] = {lo[0] + piece["length"].toDouble(), lo[1] + piece["width"].toDouble()};
    const double size[2] = {sheet["length"].toDouble(), sheet["width"].toDouble()};
    const QJsonArray cuts = sheet["cuts"].toArray();
    for (int side = 0; side < 4; ++side) {
        // Sides 0 to 3: side / 2 picks the axis a (0 is x, 1 is y), o is the other axis, and odd
        // sides are the far ones. For example, side 3 gives a = 1, o = 0 and far, so the edge
        // checked is hi[1].
        const int a = side / 2, o = 1 - a;
        const bool far = side % 2 == 1;
        const double edge = far ? hi[a] : lo[a];
        // A side lying on the sheet's border (0 or the sheet's size along a) needs no cut.
        if (std::fabs(edge - (far ? size[a] : 0)) < kEps) continue;
        bool freed = false;
        for (const QJsonValue& c : cuts) {
            if (c["axis"].toString() != (a == 0 ? "x" : "y")) continue;
            const double at = c["at"].toDouble();
            // A far side at 600 is freed by a cut at 600, whose kerf band starts there. A near
            // side at 603.2 with kerf 3.2 is freed by a cut at 600, whose band ends at 603.2. With
            // kerf 0 both reduce to at equal to the edge.
            const bool here = far ? std::fabs(at - edge) < kEps : std::fabs(at + kerf - edge) < kEps;
            // The cut must also reach across the whole side, from at or before lo[o] to at or past
            // hi[o], each with kEps of slack; a cut covering only part of the side does not free
            // it.
            freed =
                freed || (here && c["from"].toDouble() <= lo[o] + kEps && hi[o] <= c["to"].toDouble() + kEps);
        }
        EXPECT_TRUE(freed) << where.toStdString() << ": piece " << piece["PartID"].toString().toStdString()
                           << " at " << lo[0] << ", " << lo[1] << " side " << side;
    }
}

// Pairs the cuts output with the stats output by index, material m with material m and sheet s
// with plan s, so both commands must list them in the same order.
TEST_F(CutsCliTest, EverySheetStatsRestoresHasCutsFreeingEachPiece) {
    kitchen();
    cli({"optimize", "--job", "Miller Kitchen", "--offcuts", "--save"});
    const QJsonObject stats = json({"stats", "--job", "Miller Kitchen", "--offcuts", "--json"});
    const QJsonObject root = json({"cuts", "--job", "Miller Kitchen", "--offcuts", "--json"});
    EXPECT_EQ(root["job"].toString(), "Miller Kitchen");
    const QJsonArray materials = root["materials"].toArray();
    ASSERT_EQ(materials.size(), stats["materials"].toArray().size());
    ASSERT_EQ(materials.size(), 4);
    for (int m = 0; m < materials.size(); ++m) {
        const QJsonObject material = materials[m].toObject();
        const QJsonObject planned = stats["materials"][m].toObject();
        const QString name = material["name"].toString();
        EXPECT_EQ(name, planned["name"].toString());
        EXPECT_EQ(material["thickness"].toDouble(), planned["thickness"].toDouble());
        const QJsonArray sheets = material["sheets"].toArray();
        const QJsonArray plans = planned["plans"].toArray();
        ASSERT_EQ(sheets.size(), plans.size()) << name.toStdString();
        ASSERT_FALSE(sheets.isEmpty()) << name.toStdString();
        for (int s = 0; s < sheets.size(); ++s) {
            const QJsonObject sheet = sheets[s].toObject();
            const QJsonObject plan = plans[s].toObject();
            const QString where = QStringLiteral("%1 sheet %2").arg(name).arg(s);
            EXPECT_EQ(sheet["sheet"].toInt(), plan["sheet"].toInt()) << where.toStdString();
            EXPECT_EQ(sheet["offcut"].toBool(), plan["offcut"].toBool());
            // An offcut has the 1250 x 900 size given to offcuts add. A full sheet has the size
            // that sheets get without --length and --width, except Birch Ply.
            if (sheet["offcut"].toBool()) {
                EXPECT_EQ(sheet["length"].toDouble(), 1250);
                EXPECT_EQ(sheet["width"].toDouble(), 900);
            } else {
                EXPECT_EQ(sheet["length"].toDouble(), name == "Birch Ply" ? 2500 : 2440);
                EXPECT_EQ(sheet["width"].toDouble(), name == "Birch Ply" ? 1250 : 1220);
            }
            // The kerfs are the ones kitchen() passed with --kerf for each material.
            EXPECT_EQ(sheet["kerf"].toDouble(), name == "HDF Back"    ? 0
                                                : name == "Birch Ply" ? 4
                                                                      : 3.2)
                << where.toStdString();
            const QJsonArray cuts = sheet["cuts"].toArray();
            // A sheet has cuts exactly when its plan places pieces on it.
            EXPECT_EQ(cuts.isEmpty(), plan["pieces"].toArray().isEmpty()) << where.toStdString();
            for (int i = 0; i < cuts.size(); ++i) {
                const QJsonObject c = cuts[i].toObject();
                // QJsonObject::keys returns the keys sorted, so this checks that exactly these
                // five keys exist, in alphabetical order.
                EXPECT_EQ(c.keys(), QStringList({"at", "axis", "from", "n", "to"}));
                EXPECT_EQ(c["n"].toInt(), i + 1);
                EXPECT_TRUE(c["axis"].toString() == "x" || c["axis"].toString() == "y");
                EXPECT_LT(c["from"].toDouble(), c["to"].toDouble());
            }
            for (const QJsonValue& p : plan["pieces"].toArray())
                ExpectEverySideFreed(sheet, p.toObject(), where);
        }
    }
}

TEST_F(CutsCliTest, OneMaterialAndTheTextForm) {
    kitchen();
    // Without stored plans the job is optimized as stats would.
    const QJsonObject root = json({"cuts", "--job", "Miller Kitchen", "--material", "hdf back", "--json"});
    const QJsonArray materials = root["materials"].toArray();
    ASSERT_EQ(materials.size(), 1);
    EXPECT_EQ(materials[0]["name"].toString(), "HDF Back");
    const QJsonArray sheets = materials[0]["sheets"].toArray();
    ASSERT_FALSE(sheets.isEmpty());
    EXPECT_EQ(sheets[0]["sheet"].toInt(), 1);

    const CliResult text = cli({"cuts", "--job", "Miller Kitchen", "--material", "HDF Back"});
    // The text form starts with the job line and a blank line, then a "thickness - name" heading,
    // then each sheet's number, size, trim and kerf.
    EXPECT_TRUE(
        text.out.startsWith("job Miller Kitchen\n\n6 - HDF Back\n  sheet 1 2440 x 1220, trim 0, kerf 0: "))
        << text.out.toStdString();
    const QJsonObject first = sheets[0]["cuts"][0].toObject();
    // The first cut from the JSON must show up in the text as its number after the indent,
    // followed by its axis and position.
    const QString line =
        QStringLiteral("\n       1  %1 %2").arg(first["axis"].toString()).arg(first["at"].toDouble());
    EXPECT_TRUE(text.out.contains(line)) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains("White Melamine"));

    // Calls RunCli directly because exit code 2 is expected here, and cli() would record it as a
    // failure.
    const CliResult unknown = RunCli(folder(), {"cuts", "--job", "Miller Kitchen", "--material", "Teak"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains("the job has no material \"Teak\"")) << unknown.err.toStdString();
}

} // namespace
