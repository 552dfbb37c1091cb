// The job's materials list: opening a job's parts ties every part to a sheet and to one line per material
// name and thickness, adding missing sheets as the settings allow.
#include "test_parts_fixture.h"

#include "core/units.h"
#include "data/connection.h"
#include "data/edging_list.h"
#include "optimizer/material_stock.h"
#include "optimizer/optimize_material.h"
#include "optimizer/plan_store.h"
#include "rules/cnc_switches.h"
#include "session/session.h"

namespace {

// Fixture for the materials list. Sheets are added automatically unless a test turns that off.
class SessionMaterialsTest : public RecordsTest {
protected:
    // The base SetUp runs first, so the data module exists before the setting is written.
    void SetUp() override {
        RecordsTest::SetUp();
        data().settings().set<"AutoAddSheets">(true);
    }
    std::unique_ptr<Session> openSession() {
        auto session = std::make_unique<Session>(data());
        EXPECT_TRUE(session->open());
        return session;
    }
    // Texts of the Inform prompts the scripted prompter received, in order.
    QStringList informed() const { return prompter.textsOf(ScriptedPrompter::Kind::Inform); }
    int materialCount() const { return QueryValue(db(), "SELECT COUNT(*) FROM [Material]").toInt(); }
};

// Each part is matched to a sheet by name and thickness, whatever MaterialID it held. p1's 0, p2's
// unknown 999 and thick's wrong id (oak rather than oak25) are all replaced.
TEST_F(SessionMaterialsTest, EveryPartIsTiedToItsSheetAndEachPairOfNameAndThicknessGetsOneLine) {
    const int oak = addMaterial("Oak", "18.0");
    const int pine = addMaterial("Pine", "12.7");
    const int oak25 = addMaterial("Oak", "25.0");
    const int p1 = addPart("001", {{"SavedMaterial", "Oak"}, {"Thickness", "18.0"}, {"MaterialID", 0}});
    // Same name as the part before, another thickness: another sheet and line.
    const int thick = addPart("006", {{"SavedMaterial", "Oak"}, {"Thickness", "25.0"}, {"MaterialID", oak}});
    const int p2 = addPart("002", {{"SavedMaterial", "Oak"}, {"Thickness", "18"}, {"MaterialID", 999}});
    const int p3 = addPart("003", {{"SavedMaterial", "Pine"}, {"Thickness", "12.7"}, {"MaterialID", pine}});
    // Thickness "18.0004" still matches the 18 mm oak sheet.
    const int p4 = addPart("004", {{"SavedMaterial", "Oak"}, {"Thickness", "18.0004"}, {"MaterialID", oak}});
    const int p5 = addPart("005", {{"SavedMaterial", "Pine"}, {"Thickness", "12.7"}, {"Flag", 1}});
    // Sets an old date so the check below can show that opening the job wrote no change.
    Exec(db(), "UPDATE [Project] SET [Modified_Date] = '2000-01-01T00:00:00.000'");
    auto session = openSession();
    // Filter on before the rebuild, to check that rebuilding keeps it.
    ASSERT_TRUE(session->parts().setHideFiltered(true));

    EXPECT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
    EXPECT_TRUE(informed().isEmpty());
    const MaterialsList& lines = session->materialsList();
    EXPECT_EQ(lines.displayTexts(Millimetres), QStringList({"18 - Oak", "25 - Oak", "12.7 - Pine"}));
    // After a rebuild the first line is selected.
    EXPECT_EQ(lines.selected(), 0);
    EXPECT_EQ(lines.at(0).materialId, oak);
    EXPECT_EQ(lines.at(1).materialId, oak25);
    EXPECT_EQ(lines.at(2).materialId, pine);
    EXPECT_EQ(partValue(thick, "MaterialID").toInt(), oak25);
    // A line with no stored plan has no strategy.
    EXPECT_FALSE(lines.at(0).strategy.has_value());
    for (const int p : {p1, p2, p4})
        EXPECT_EQ(partValue(p, "MaterialID").toInt(), oak) << p;
    for (const int p : {p3, p5})
        EXPECT_EQ(partValue(p, "MaterialID").toInt(), pine) << p;
    // All three sheets existed, so none was added.
    EXPECT_EQ(materialCount(), 3);
    // Opening a job is not a change of it, and the filter is as it was.
    EXPECT_EQ(stored("Project", "Modified_Date", "ProjectID", 1).toString(), "2000-01-01T00:00:00.000");
    EXPECT_TRUE(session->parts().hideFiltered());
    // Of six parts, five rows show and one is counted as filtered.
    EXPECT_EQ(session->parts().rowCount(), 5);
    EXPECT_EQ(session->parts().filteredCount(), 1);
}

// A part whose sheet is missing gets a new sheet built from the default settings, with one Inform
// message saying so.
TEST_F(SessionMaterialsTest, AMissingMaterialIsAddedAsADefaultSheetWhenAutoAddIsOn) {
    data().settings().set<"Kerf">(4);
    data().settings().set<"DefaultWidth">(1250);
    data().settings().set<"DefaultHeight">(2500);
    // The message shows the thickness in the display unit: 19.05 mm / 25.4 = 0.75 in.
    setUnit(DecimalInches);
    const int part = addPart("001", {{"SavedMaterial", "Maple 'hard' 50%1"}, {"Thickness", "19.05"}});
    auto session = openSession();

    EXPECT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
    // Quotes and "%1" in the name come through unchanged, both in the message and in the stored
    // row.
    EXPECT_EQ(informed(), QStringList{"Material 0.75 - Maple 'hard' 50%1 Does not exist.\n"
                                      "Material will be automatically added."});
    ASSERT_EQ(materialCount(), 1);
    const int added = QueryValue(db(), "SELECT [MaterialID] FROM [Material]").toInt();
    EXPECT_EQ(materialValue(added, "Material").toString(), "Maple 'hard' 50%1");
    EXPECT_EQ(materialValue(added, "Thickness").toString(), "19.05");
    // Kerf, Width and Length are stored as texts with one decimal place, and HT as the number
    // taken from DefaultHeight.
    EXPECT_EQ(materialValue(added, "Kerf").toString(), "4.0");
    EXPECT_EQ(materialValue(added, "Width").toString(), "1250.0");
    EXPECT_EQ(materialValue(added, "Length").toString(), "2500.0");
    EXPECT_DOUBLE_EQ(materialValue(added, "HT").toDouble(), 2500);
    EXPECT_EQ(materialValue(added, "Cost").toInt(), 0);
    EXPECT_EQ(materialValue(added, "HasGrain").toInt(), 0);
    EXPECT_EQ(partValue(part, "MaterialID").toInt(), added);
    EXPECT_EQ(session->materialsList().count(), 1);
    EXPECT_EQ(session->materialsList().at(0).materialId, added);
    // The materials model is left on the added sheet.
    EXPECT_EQ(session->materials().currentKey(), added);
    EXPECT_EQ(notifications.inserted, std::vector<Dataset>{Dataset::Materials});
}

// With auto-add off, the first missing sheet ends the rebuild with MaterialRefused.
TEST_F(SessionMaterialsTest, WithAutoAddOffTheWalkStopsAndKeepsTheLinesBuiltSoFar) {
    data().settings().set<"AutoAddSheets">(false);
    const int oak = addMaterial("Oak", "18.0");
    addPart("001", {{"SavedMaterial", "Oak"}, {"Thickness", "18.0"}});
    const int walnut =
        addPart("002", {{"SavedMaterial", "Walnut"}, {"Thickness", "18.0"}, {"MaterialID", 0}});
    addPart("003", {{"SavedMaterial", "Pine"}, {"Thickness", "18.0"}});
    auto session = openSession();
    // The translator wraps each text it translates in angle brackets. The message below shows that
    // the fixed words are translated, while the thickness and name are not.
    session->setTranslator([](const QString& s) { return QLatin1Char('<') + s + QLatin1Char('>'); });

    EXPECT_EQ(session->RebuildMaterialsList(), Session::PartsRead::MaterialRefused);
    // One message, for Walnut; Pine gets no message, no line and no sheet.
    EXPECT_EQ(informed(), QStringList{"<Material> 18 - Walnut <Does not exist.>\n<Please add material.>"});
    EXPECT_EQ(session->materialsList().count(), 1);
    EXPECT_EQ(session->materialsList().at(0).materialId, oak);
    // After a refused rebuild no line is selected, although the Oak line stays.
    EXPECT_EQ(session->materialsList().selected(), -1);
    EXPECT_EQ(materialCount(), 1);
    // The refused part keeps MaterialID 0.
    EXPECT_EQ(partValue(walnut, "MaterialID").toInt(), 0);
}

// A part with an empty material name and MaterialID 0 is skipped: no message, no sheet, and its id
// is unchanged.
TEST_F(SessionMaterialsTest, PartsWithoutAnyMaterialNameAreLeftAlone) {
    const int oak = addMaterial("Oak", "18.0");
    const int loose = addPart("001", {{"SavedMaterial", ""}, {"MaterialID", 0}});
    // No SavedMaterial here; the part is still listed through its MaterialID and thickness.
    const int named = addPart("002", {{"MaterialID", oak}, {"Thickness", "18.0"}});
    auto session = openSession();
    EXPECT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
    EXPECT_TRUE(informed().isEmpty());
    EXPECT_EQ(materialCount(), 1);
    EXPECT_EQ(partValue(loose, "MaterialID").toInt(), 0);
    EXPECT_EQ(partValue(named, "MaterialID").toInt(), oak);
    EXPECT_EQ(session->materialsList().displayTexts(Millimetres), QStringList{"18 - Oak"});
}

// Each stored text of 18 mm must be matched by the list and by OptimizeMaterial alike.
TEST_F(SessionMaterialsTest, ASheetStoredWithAnyTextOfItsThicknessIsFoundAndOptimized) {
    // The materials list and the optimizer find a sheet the same way, whatever text holds its thickness.
    for (const char* stored : {"18", "18.0", "18.000"}) {
        // Labels any failure with the thickness text under test.
        SCOPED_TRACE(stored);
        // Cleared on every pass, so each pass has exactly one sheet and one part.
        Exec(db(), "DELETE FROM [Parts]");
        Exec(db(), "DELETE FROM [Material]");
        const int ply = addMaterial("Ply", stored);
        const int part = addPart("001", {{"SavedMaterial", "Ply"}, {"Thickness", "18.0"}, {"MaterialID", 0}});
        auto session = openSession();
        ASSERT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
        EXPECT_EQ(materialCount(), 1);
        EXPECT_EQ(partValue(part, "MaterialID").toInt(), ply);
        ASSERT_EQ(session->materialsList().count(), 1);
        TMaterial& line = session->materialsList().at(0);
        EXPECT_EQ(line.materialId, ply);

        EdgingList edgings;
        ASSERT_TRUE(edgings.RebuildEdgingList(db()));
        OptimizeRequest request;
        // Project 1 is the job the parts were added to by default.
        request.projectId = 1;
        OptimizeLists lists;
        TrialOptions trials;
        trials.threads = 1;
        const OptimizeOutcome out =
            OptimizeMaterial(db(), CncSwitches(), edgings, line, request, lists, trials);
        EXPECT_TRUE(out.ok) << out.error.toStdString();
        // OptimizeMaterial records on the line how many parts it took.
        EXPECT_EQ(line.partCount, 1);
    }
}

// Rebuilding reads the sheets again, so a sheet added through another connection after open is
// found. No duplicate is inserted and no message is shown.
TEST_F(SessionMaterialsTest, ASheetAnotherProgramAddedAfterTheSheetsWereReadIsFoundNotAddedAgain) {
    const int part = addPart("001", {{"SavedMaterial", "Ply"}, {"Thickness", "18.0"}, {"MaterialID", 0}});
    auto session = openSession(); // reads the sheets: there are none yet
    // Another program, on a connection of its own, adds the sheet.
    Connection other;
    QString error;
    ASSERT_TRUE(other.open(db().databaseName(), false, &error)) << error.toStdString();
    QSqlQuery add(other.db());
    ASSERT_TRUE(add.exec("INSERT INTO [Material] ([Material], [Thickness], [TH], [Width], [Length], [Kerf]) "
                         "VALUES ('Ply', '18.0', 18, '1220.0', '2440.0', '3.2')"));
    const int ply = add.lastInsertId().toInt();

    ASSERT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
    EXPECT_EQ(materialCount(), 1);
    EXPECT_TRUE(informed().isEmpty()) << informed().join('\n').toStdString();
    EXPECT_EQ(partValue(part, "MaterialID").toInt(), ply);
    EXPECT_EQ(session->materialsList().at(0).materialId, ply);
    // The materials model also moves to the sheet it found.
    EXPECT_EQ(session->materials().currentKey(), ply);
}

// AddMissingMaterial checks again for the sheet inside its write and returns the existing row
// rather than inserting a second one.
TEST_F(SessionMaterialsTest, AddingAMissingSheetLooksForItAgainInsideTheWriteTransaction) {
    auto session = openSession();
    // Added by another program after this one's grid read the sheets, and before it adds the sheet.
    Connection other;
    QString error;
    ASSERT_TRUE(other.open(db().databaseName(), false, &error)) << error.toStdString();
    QSqlQuery add(other.db());
    ASSERT_TRUE(add.exec("INSERT INTO [Material] ([Material], [Thickness], [TH]) VALUES ('Ply', '18', 18)"));
    const int ply = add.lastInsertId().toInt();
    EXPECT_EQ(session->AddMissingMaterial("Ply", 18).materialId, ply);
    EXPECT_EQ(materialCount(), 1);
}

// With two rows for Ply at 18 mm (texts "18.0" and "18"), the list, the model and
// LoadMaterialStock all pick the first row.
TEST_F(SessionMaterialsTest, WhereADatabaseHoldsASheetTwiceEveryLookupTakesTheFirst) {
    // Written by an earlier program: the same sheet twice, with two texts of its thickness.
    const int first = addMaterial("Ply", "18.0");
    addMaterial("Ply", "18", {{"Length", "2000.0"}, {"HT", 2000.0}});
    const int part = addPart("001", {{"SavedMaterial", "Ply"}, {"Thickness", "18.0"}, {"MaterialID", 0}});
    auto session = openSession();
    ASSERT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
    EXPECT_EQ(partValue(part, "MaterialID").toInt(), first);
    EXPECT_EQ(session->materialsList().at(0).materialId, first);
    EXPECT_EQ(session->materials().locateByNameAndThickness("Ply", 18), first);
    const std::optional<SheetStock> stock = LoadMaterialStock(db(), "Ply", 18, {});
    ASSERT_TRUE(stock);
    // 2440 is the first row's length; the second row's 2000 was not read.
    EXPECT_EQ(stock->job.sheetLength, 2440);
    // Nothing removes the duplicate.
    EXPECT_EQ(materialCount(), 2);
}

// Lookups compare exact, case-sensitive names and thicknesses rounded to thousandths. 18.0004 and
// 17.9996 both round to 18.000, while 18.001 does not.
TEST_F(SessionMaterialsTest, LinesAreFoundByExactNameAndThicknessToTheThousandth) {
    auto session = openSession();
    session->AddMaterialEntry(5, "Oak", 18.0004);
    session->AddMaterialEntry(6, "Oak", 19);
    EXPECT_EQ(session->FindMaterialEntry("Oak", 18).materialId, 5);
    EXPECT_EQ(session->FindMaterialEntry("Oak", 17.9996).materialId, 5);
    EXPECT_EQ(session->FindMaterialEntry("Oak", 18.001).status, MaterialLookup::Missing);
    EXPECT_EQ(session->FindMaterialEntry("oak", 18).status, MaterialLookup::Missing);
    EXPECT_EQ(session->FindMaterialEntry("Oak", 19).materialId, 6);
    // The line stores the rounded value, 18.
    EXPECT_DOUBLE_EQ(session->materialsList().at(0).thickness, 18);
}

// Saving a part of a material not yet listed adds its line, and the first line stays selected.
TEST_F(SessionMaterialsTest, SavingAPartOfANewMaterialAddsItsLineAndSelectsTheFirst) {
    const int oak = addMaterial("Oak", "18.0");
    const int pine = addMaterial("Pine", "18.0");
    auto session = openSession();
    ASSERT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
    // No parts yet, so the list is empty.
    ASSERT_TRUE(session->materialsList().isEmpty());
    int listChanges = 0;
    QObject::connect(session.get(), &Session::materialsListChanged, [&] { ++listChanges; });

    PartModel& parts = session->parts();
    ASSERT_TRUE(parts.insert());
    ASSERT_TRUE(parts.setValue(PartModel::MaterialID, oak));
    ASSERT_TRUE(parts.save());
    EXPECT_EQ(session->materialsList().displayTexts(Millimetres), QStringList{"18 - Oak"});
    EXPECT_EQ(session->materialsList().selected(), 0);
    EXPECT_GT(listChanges, 0);

    ASSERT_TRUE(parts.insert());
    ASSERT_TRUE(parts.setValue(PartModel::MaterialID, pine));
    ASSERT_TRUE(parts.save());
    // Cloning the Pine part adds no second Pine line.
    ASSERT_TRUE(parts.CloneCurrentPart());
    EXPECT_EQ(session->materialsList().displayTexts(Millimetres), QStringList({"18 - Oak", "18 - Pine"}));
    EXPECT_EQ(session->materialsList().selected(), 0);
}

} // namespace

namespace {

// AddMaterialEntry loads any plan stored for the job and that material id, and marks it with
// planStored.
TEST_F(SessionMaterialsTest, ANewLineTakesTheJobsStoredPlan) {
    auto session = openSession();
    const int job = data().currentJobId();
    TMaterial stored(5, "Oak", 18);
    const PlanSettings plan = *PlanFromStored(3, 1, 2, 3, true, 2, 1);
    // The plan is saved under id 5, Oak, 18.
    stored.setPlan(plan);
    std::vector<TMaterial*> list{&stored};
    ASSERT_TRUE(SavePlans(db(), job, list));

    const TMaterial& line = session->AddMaterialEntry(5, "Oak", 18);
    EXPECT_TRUE(line.planStored);
    EXPECT_EQ(line.plan(), plan);
    // Id 6 has no stored plan, so its line has neither a plan flag nor a strategy.
    const TMaterial& fresh = session->AddMaterialEntry(6, "Pine", 12.7);
    EXPECT_FALSE(fresh.planStored);
    EXPECT_FALSE(fresh.strategy.has_value());
}

} // namespace
