// voranta-cli parts on the kitchen example: every part row listed with the values the database holds and
// the parts grid derives (names, sizes less their edging, marks), the status of the restored plans, and the
// plain table.
#include "data_test_support.h"
#include "test_cli_support.h"

#include "data/connection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QStringList kKeys = {"id",       "partId",        "quantity",        "thickness",        "width",
                           "length",   "adjustedWidth", "adjustedLength",  "adjusted",         "thicknessMm",
                           "widthMm",  "lengthMm",      "adjustedWidthMm", "adjustedLengthMm", "materialId",
                           "material", "edging",        "rotate",          "rotation",         "selected",
                           "filtered", "base",          "status",          "cabinet",          "description"};

// Adds edging W1 before the import so the imported rows find it. Then it imports the kitchen
// example as the job "Kitchen".
class PartsCliTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cli({"db", "init"});
        // The example bands edge 1 of most parts with W1.
        cli({"edgings", "add", "W1", "1.5"});
        cli({"import", QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv"), "--job", "Kitchen"});
    }
    // Fails the check unless the exit code is `code`, which is 0 unless given.
    CliResult cli(const QStringList& args, int code = 0) {
        const CliResult r = RunCli(folder(), args);
        EXPECT_EQ(r.code, code) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r;
    }
    // Lists the Kitchen parts as JSON, with any extra options appended, and checks that the output
    // is one valid JSON array.
    QJsonArray listed(const QStringList& more = {}) {
        const CliResult r = cli(QStringList{"parts", "--job", "Kitchen", "--json"} + more);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
        EXPECT_TRUE(doc.isArray());
        return doc.array();
    }
};

TEST_F(PartsCliTest, EveryPartRowIsListedAsTheDatabaseHoldsItWithItsDerivedValues) {
    const QJsonArray parts = listed();
    Connection connection;
    QString error;
    ASSERT_TRUE(connection.open(path("voranta.db"), true, &error)) << error.toStdString();
    QSqlQuery q(connection.db());
    // Reads the Kitchen rows in ID order, the order the JSON is expected in. IFNULL makes a
    // missing Option, Flag or Base read as false.
    ASSERT_TRUE(
        q.exec("SELECT p.[ID], p.[PartID], p.[Quantity], p.[WD], p.[HT], p.[TH], p.[MaterialID], "
               "m.[Material], p.[Rotate], r.[Name], p.[Edging], IFNULL(p.[Option], 0), "
               "IFNULL(p.[Flag], 0), IFNULL(p.[Base], 0), p.[PartType], p.[CabType] "
               "FROM [Parts] p JOIN [Project] j ON j.[ProjectID] = p.[ProjectID] "
               "LEFT JOIN [Material] m ON m.[MaterialID] = p.[MaterialID] "
               "LEFT JOIN [Rotation] r ON r.[ID] = p.[Rotate] WHERE j.[Name] = 'Kitchen' ORDER BY p.[ID]"));
    int rows = 0, banded = 0;
    while (q.next()) {
        // Stops before reading past the JSON array if the database holds more rows than were
        // listed.
        ASSERT_LT(rows, parts.size());
        const QJsonObject o = parts[rows++].toObject();
        SCOPED_TRACE(o["partId"].toString().toStdString());
        EXPECT_EQ(o.size(), kKeys.size());
        for (const QString& key : kKeys)
            EXPECT_TRUE(o.contains(key)) << key.toStdString();
        EXPECT_EQ(o["id"].toInt(), q.value(0).toInt());
        EXPECT_EQ(o["partId"].toString(), q.value(1).toString());
        EXPECT_EQ(o["quantity"].toInt(), q.value(2).toInt());
        // widthMm comes from WD, lengthMm from HT and thicknessMm from TH.
        EXPECT_DOUBLE_EQ(o["widthMm"].toDouble(), q.value(3).toDouble());
        EXPECT_DOUBLE_EQ(o["lengthMm"].toDouble(), q.value(4).toDouble());
        EXPECT_DOUBLE_EQ(o["thicknessMm"].toDouble(), q.value(5).toDouble());
        // The text width is WD formatted by QString::number, so 296.0 shows as "296".
        EXPECT_EQ(o["width"].toString(), QString::number(q.value(3).toDouble()));
        EXPECT_EQ(o["materialId"].toInt(), q.value(6).toInt());
        EXPECT_EQ(o["material"].toString(), q.value(7).toString());
        EXPECT_EQ(o["rotate"].toInt(), q.value(8).toInt());
        EXPECT_EQ(o["rotation"].toString(), q.value(9).toString());
        EXPECT_FALSE(o["rotation"].toString().isEmpty());
        EXPECT_EQ(o["edging"].toString(), q.value(10).toString());
        EXPECT_EQ(o["selected"].toBool(), q.value(11).toInt() != 0);
        EXPECT_EQ(o["filtered"].toBool(), q.value(12).toInt() != 0);
        EXPECT_EQ(o["base"].toBool(), q.value(13).toInt() != 0);
        // No plan shown: neither placed nor skipped.
        EXPECT_EQ(o["status"].toString(), "_");
        // W1 on edge 1 alone takes its 1.5 mm off the width of every part it may reduce.
        const bool excluded = QList<int>{2, 3, 6}.contains(q.value(15).toInt()) &&
                              QList<int>{1, 2, 3}.contains(q.value(14).toInt());
        // Checked only for edging "W1---", cabinet type below 8 and not one of the excluded type
        // pairs. For example, width 560 becomes 558.5 with adjusted 2, and the length stays the
        // same.
        if (q.value(10).toString() == "W1---" && !excluded && q.value(15).toInt() < 8) {
            ++banded;
            EXPECT_DOUBLE_EQ(o["adjustedWidthMm"].toDouble(), q.value(3).toDouble() - 1.5);
            EXPECT_DOUBLE_EQ(o["adjustedLengthMm"].toDouble(), q.value(4).toDouble());
            EXPECT_EQ(o["adjusted"].toInt(), 2);
            EXPECT_EQ(o["adjustedWidth"].toString(), QString::number(q.value(3).toDouble() - 1.5));
        } else if (q.value(10).toString().remove('-').isEmpty()) {
            EXPECT_EQ(o["adjusted"].toInt(), 0);
            EXPECT_DOUBLE_EQ(o["adjustedWidthMm"].toDouble(), q.value(3).toDouble());
        }
    }
    EXPECT_EQ(rows, parts.size());
    // More than 10 rows and at least one banded part, so the checks above did run.
    EXPECT_GT(rows, 10);
    EXPECT_GT(banded, 0);
}

// The filter keeps only part 005. With `--plans`, 005 shows "*" (placed) and every filtered part
// shows "Skip".
TEST_F(PartsCliTest, WithThePlansTheStatusSaysWhichPartsArePlaced) {
    cli({"filter", "--job", "Kitchen", "--parts", "5"});
    const QJsonArray parts = listed({"--plans"});
    ASSERT_FALSE(parts.isEmpty());
    int placed = 0;
    for (const QJsonValue& v : parts) {
        const QJsonObject o = v.toObject();
        const bool kept = o["partId"].toString() == "005";
        EXPECT_EQ(o["filtered"].toBool(), !kept) << o["partId"].toString().toStdString();
        EXPECT_EQ(o["status"].toString(), kept ? "*" : "Skip") << o["partId"].toString().toStdString();
        placed += kept;
    }
    EXPECT_EQ(placed, 1);
}

TEST_F(PartsCliTest, ThePlainListingIsATableWithOneLinePerPart) {
    const QJsonArray parts = listed();
    // Empty parts are skipped, so the trailing newline adds no line and the count is the header
    // plus one line per part.
    const QStringList lines = cli({"parts", "--job", "Kitchen"}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), parts.size() + 1);
    EXPECT_TRUE(lines[0].trimmed().startsWith("ID  Part  Qty")) << lines[0].toStdString();
    for (const char* title : {"Width-E", "Length-E", "Material", "Edging", "Rotation", "Flags", "Status"})
        EXPECT_TRUE(lines[0].contains(title)) << title;
    // Every line puts its cells under the titles: the Material column starts at the same place.
    const qsizetype material = lines[0].indexOf("Material");
    for (int i = 1; i < lines.size(); ++i) {
        const QJsonObject o = parts[i - 1].toObject();
        EXPECT_EQ(lines[i].mid(material, o["material"].toString().size()), o["material"].toString()) << i;
        EXPECT_TRUE(lines[i].contains(o["adjustedWidth"].toString())) << i;
    }
}

// An unknown job and an unknown extra argument both exit with 2 and name the bad value.
TEST_F(PartsCliTest, AnUnknownJobOrArgumentIsRefused) {
    EXPECT_TRUE(cli({"parts", "--job", "Nowhere"}, 2).err.contains("no job named or numbered \"Nowhere\""));
    EXPECT_TRUE(cli({"parts", "extra"}, 2).err.contains("unknown argument \"extra\""));
}

} // namespace
