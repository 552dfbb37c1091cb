// The sheet and off-cut grids: save and delete rules, typed costs, order, and off cuts that follow the
// current sheet.
#include "test_parts_fixture.h"

#include "core/units.h"
#include "data/material_model.h"
#include "data/offcut_model.h"

namespace {

// The off-cut model is built on the material model so it can follow that model's current sheet;
// both send their refusals to reports.
class SheetsTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        materials = std::make_unique<MaterialModel>(data());
        offcuts = std::make_unique<OffcutModel>(data(), *materials);
        reports.listen(*materials);
        reports.listen(*offcuts);
    }
    void TearDown() override {
        // The off-cut model was given the material model, so it is destroyed first.
        offcuts.reset();
        materials.reset();
        RecordsTest::TearDown();
    }
    // Each row as material and thickness text, in the model's row order.
    QStringList names() const {
        QStringList out;
        for (int row = 0; row < materials->rowCount(); ++row)
            out << materials->value(row, MaterialModel::Material).toString() + QLatin1Char(' ') +
                       materials->value(row, MaterialModel::Thickness).toString();
        return out;
    }
    // Texts of the confirmation questions asked so far, in order.
    QStringList confirmed() const { return prompter.textsOf(ScriptedPrompter::Kind::Confirm); }

    std::unique_ptr<MaterialModel> materials;
    std::unique_ptr<OffcutModel> offcuts;
};

TEST_F(SheetsTest, SheetsAreOrderedByNameThenThicknessAndShowTheirSizesInTheDisplayUnit) {
    addMaterial("Pine", "18.0");
    addMaterial("Oak", "25.4", {{"Kerf", "3.175"}, {"Cost", 123456}});
    addMaterial("Oak", "12.7");
    ASSERT_TRUE(materials->refresh());
    EXPECT_EQ(names(), QStringList({"Oak 12.7", "Oak 25.4", "Pine 18.0"}));
    // Thickness_ is the display text of the thickness; in millimetres it matches the stored 25.4.
    EXPECT_EQ(materials->value(1, MaterialModel::Thickness_), "25.4");
    // Cost is kept in hundredths: the stored 123456 shows as 1,234.56.
    EXPECT_EQ(materials->data(materials->index(1, MaterialModel::Cost)), "1,234.56");
    setUnit(FractionalInches);
    // In fractional inches 25.4 mm is exactly 1 inch, 12.7 mm is 1/2 and the 3.175 mm kerf is 1/8;
    // Thickness_ follows the unit through value as well as through data.
    EXPECT_EQ(materials->data(materials->index(1, MaterialModel::Thickness)), "1");
    EXPECT_EQ(materials->value(0, MaterialModel::Thickness_), "1/2");
    EXPECT_EQ(materials->data(materials->index(1, MaterialModel::Kerf)), "1/8");
    // The list for a column title starts with that column's field, KF here, then the rest, each
    // marked :D for descending.
    EXPECT_EQ(TitleSortFields(MaterialModel::titleSorts(), 7, true), "KF:D;Material:D;TH:D;WD:D;HT:D");
}

TEST_F(SheetsTest, ANewSheetStartsAtTheDefaultsAndSavingFillsItsNumbers) {
    // A new row takes its kerf and sheet size from these settings.
    data().settings().set<"Kerf">(4);
    data().settings().set<"DefaultWidth">(1250);
    data().settings().set<"DefaultHeight">(2500);
    ASSERT_TRUE(materials->refresh());
    ASSERT_TRUE(materials->insert());
    EXPECT_EQ(notifications.inserted, std::vector<Dataset>{Dataset::Materials});
    // Quotes, a percent sign and an apostrophe must round-trip unchanged into the Material column.
    ASSERT_TRUE(materials->setData(materials->index(0, MaterialModel::Material), "Birch \"BB\" 50% O'Neil"));
    ASSERT_TRUE(materials->setData(materials->index(0, MaterialModel::Thickness), "18"));
    // The typed 1,234.5 is stored in hundredths, as 123450.
    ASSERT_TRUE(materials->setData(materials->index(0, MaterialModel::Cost), "1,234.5"));
    ASSERT_TRUE(materials->save());
    const int id = materials->currentKey();
    EXPECT_EQ(materialValue(id, "Material").toString(), "Birch \"BB\" 50% O'Neil");
    // The kerf setting 4 is written as the text 4.0 and as the number KF.
    EXPECT_EQ(materialValue(id, "Kerf").toString(), "4.0");
    EXPECT_DOUBLE_EQ(materialValue(id, "KF").toDouble(), 4);
    EXPECT_DOUBLE_EQ(materialValue(id, "WD").toDouble(), 1250);
    EXPECT_DOUBLE_EQ(materialValue(id, "HT").toDouble(), 2500);
    EXPECT_DOUBLE_EQ(materialValue(id, "TH").toDouble(), 18);
    EXPECT_EQ(materialValue(id, "Cost").toInt(), 123450);
    EXPECT_EQ(materialValue(id, "HasGrain").toInt(), 0);
    EXPECT_TRUE(data().materialsChanged);
}

TEST_F(SheetsTest, BadCostsAndOverlongNamesAreRefused) {
    addMaterial("Oak", "18.0", {{"Cost", 500}});
    ASSERT_TRUE(materials->refresh());
    // Each text is refused through an Edit report quoting it, with no dialog, and the cost stays
    // 500.
    for (const QString& typed : {QStringLiteral("abc"), QStringLiteral("12..5"), QStringLiteral("1e20")}) {
        prompter.asked.clear();
        reports.reports.clear();
        EXPECT_FALSE(materials->setData(materials->index(0, MaterialModel::Cost), typed));
        EXPECT_TRUE(prompter.asked.empty());
        EXPECT_EQ(reports.reports, (std::vector<ModelReports::Report>{
                                       {ModelReports::Kind::Edit, 0, MaterialModel::Cost,
                                        QStringLiteral("\"%1\" is not an amount for Cost.").arg(typed)}}));
        EXPECT_EQ(materials->value(0, MaterialModel::Cost).toInt(), 500);
    }
    // A 51-character name is refused.
    EXPECT_FALSE(materials->setData(materials->index(0, MaterialModel::Material), QString(51, u'x')));
    // An empty cost is taken and stored as 0.
    EXPECT_TRUE(materials->setData(materials->index(0, MaterialModel::Cost), ""));
    EXPECT_EQ(materials->value(0, MaterialModel::Cost).toInt(), 0);
}

TEST_F(SheetsTest, NoCostIsNegativeAndASheetToAddNeedsAName) {
    ASSERT_TRUE(materials->refresh());
    ASSERT_TRUE(materials->insert());
    // Even a single hundredth below zero is refused, and the new row's cost stays 0.
    for (const QString& typed : {QStringLiteral("-5"), QStringLiteral("-0.01")}) {
        reports.reports.clear();
        EXPECT_FALSE(materials->setData(materials->index(0, MaterialModel::Cost), typed));
        EXPECT_EQ(reports.messages(), QStringList{"Cost cannot be negative."});
        EXPECT_EQ(materials->value(0, MaterialModel::Cost).toInt(), 0);
    }
    // Names that are empty or only whitespace are refused; one with a leading space before text
    // passes.
    for (const QString& name : {QString(), QStringLiteral("   "), QStringLiteral("\t")})
        EXPECT_EQ(MaterialModel::nameRefusal(name), "A sheet needs a material name.");
    EXPECT_EQ(MaterialModel::nameRefusal(" Birch"), QString());
}

TEST_F(SheetsTest, ASheetUsedByTheJobCannotBeDeletedButOneUsedByOtherJobsCan) {
    // used has a part in job 1, the current job; elsewhere has one only in job 5.
    const int used = addMaterial("Oak", "18.0");
    const int elsewhere = addMaterial("Pine", "18.0");
    addPart("001", {{"MaterialID", used}});
    addPart("001", {{"MaterialID", elsewhere}, {"ProjectID", 5}});
    ASSERT_TRUE(materials->refresh());

    ASSERT_TRUE(materials->LocateMaterial(used));
    // Skipping the question skips no refusal.
    EXPECT_FALSE(materials->remove(Confirm::Skip));
    // The refusal comes as an Action report for Delete, no question is asked, and the row stays
    // stored.
    EXPECT_EQ(reports.reports, (std::vector<ModelReports::Report>{
                                   {ModelReports::Kind::Action, -1, int(RecordAction::Delete),
                                    "You cannot delete this material - there are parts that use it."}}));
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(materialValue(used, "Material").isValid());

    ASSERT_TRUE(materials->LocateMaterial(elsewhere));
    // The scripted prompter answers the next confirmation yes.
    prompter.confirmations = {true};
    EXPECT_TRUE(materials->remove());
    EXPECT_EQ(confirmed(), QStringList{"Do you wish to delete the selected Sheet?"});
    EXPECT_FALSE(materialValue(elsewhere, "Material").isValid());
    // Deleting a sheet raises materialsChanged, and the deleted key can no longer be located.
    EXPECT_TRUE(data().materialsChanged);
    EXPECT_FALSE(materials->LocateMaterial(elsewhere));
}

TEST_F(SheetsTest, FindingASheetByNameAndThickness) {
    addMaterial("Oak", "18.0");
    const int oak19 = addMaterial("Oak", "19.05");
    // The lower-case oak has the same thickness as the second Oak.
    addMaterial("oak", "19.05");
    ASSERT_TRUE(materials->refresh());
    // A match makes that row current and returns its key.
    EXPECT_EQ(materials->locateByNameAndThickness("Oak", 19.05), oak19);
    EXPECT_EQ(materials->currentKey(), oak19);
    // Thicknesses match within a small tolerance: 19.0504 finds the 19.05 sheet and 19.06 does
    // not. OAK finds nothing even though an Oak 18.0 exists, so the name must match in case.
    EXPECT_EQ(materials->locateByNameAndThickness("Oak", 19.0504), oak19);
    EXPECT_EQ(materials->locateByNameAndThickness("Oak", 19.06), -1);
    EXPECT_EQ(materials->locateByNameAndThickness("OAK", 18), -1);
    // Failed searches leave the current row where the last match put it.
    EXPECT_EQ(materials->currentKey(), oak19);
}

TEST_F(SheetsTest, OffCutsAreThoseOfTheCurrentSheet) {
    const int oak = addMaterial("Oak", "18.0");
    const int pine = addMaterial("Pine", "18.0");
    // Oak gets one off-cut row, pine two.
    insertRow("Partial", {{"MaterialID", oak}, {"Width", "300.0"}, {"Length", "900.0"}, {"Quantity", 2}});
    insertRow("Partial", {{"MaterialID", pine}, {"Width", "200.0"}, {"Length", "500.0"}, {"Quantity", 1}});
    insertRow("Partial", {{"MaterialID", pine}, {"Width", "250.0"}, {"Length", "400.0"}, {"Quantity", 3}});
    ASSERT_TRUE(materials->refresh());
    ASSERT_TRUE(materials->LocateMaterial(oak));
    // Locating a sheet filters the off-cuts to its MaterialID.
    EXPECT_EQ(offcuts->materialId(), oak);
    EXPECT_EQ(offcuts->rowCount(), 1);
    ASSERT_TRUE(materials->LocateMaterial(pine));
    EXPECT_EQ(offcuts->rowCount(), 2);
    // The off cuts were filtered before the sheet change was announced.
    const auto& changes = notifications.changes;
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes.back().dataset, Dataset::Materials);
    EXPECT_EQ(changes[changes.size() - 2].dataset, Dataset::OffCuts);
    EXPECT_EQ(changes[changes.size() - 2].count, 2);

    // The sort list for title 3, descending, puts the quantity 3 off-cut first.
    ASSERT_TRUE(offcuts->sortBy(TitleSortFields(OffcutModel::titleSorts(), 3, true)));
    EXPECT_EQ(offcuts->value(0, OffcutModel::Quantity).toInt(), 3);
}

TEST_F(SheetsTest, SavingAnOffCutTiesItToTheSheetItWasMadeFor) {
    const int oak = addMaterial("Oak", "18.0");
    const int pine = addMaterial("Pine", "18.0");
    ASSERT_TRUE(materials->refresh());
    ASSERT_TRUE(materials->LocateMaterial(oak));
    ASSERT_TRUE(offcuts->insert());
    EXPECT_EQ(notifications.inserted, std::vector<Dataset>{Dataset::OffCuts});
    // The off-cut is typed while oak is current: width 300 and length 800.5.
    ASSERT_TRUE(offcuts->setData(offcuts->index(0, OffcutModel::Width), "300"));
    ASSERT_TRUE(offcuts->setData(offcuts->index(0, OffcutModel::Length), "800.5"));
    // Another sheet becomes current while the off cut is still being typed: it is saved to its own sheet.
    ASSERT_TRUE(materials->LocateMaterial(pine));
    // Pine has no off-cuts, and the pending one was saved with oak's key.
    EXPECT_EQ(offcuts->rowCount(), 0);
    const QVariant material = QueryValue(db(), "SELECT [MaterialID] FROM [Partial]");
    EXPECT_EQ(material.toInt(), oak);
    EXPECT_DOUBLE_EQ(QueryValue(db(), "SELECT [HT] FROM [Partial]").toDouble(), 800.5);
    EXPECT_DOUBLE_EQ(QueryValue(db(), "SELECT [WD] FROM [Partial]").toDouble(), 300);
    // A new off-cut starts at quantity 1.
    EXPECT_EQ(QueryValue(db(), "SELECT [Quantity] FROM [Partial]").toInt(), 1);
    EXPECT_TRUE(data().materialsChanged);
    EXPECT_TRUE(data().offcutsChanged);
}

TEST_F(SheetsTest, OffCutQuantitiesAndSizesBeyondTheLimitsAreRefused) {
    const int oak = addMaterial("Oak", "18.0");
    insertRow("Partial", {{"MaterialID", oak}, {"Width", "300.0"}, {"Length", "900.0"}, {"Quantity", 2}});
    ASSERT_TRUE(materials->refresh());
    ASSERT_TRUE(materials->LocateMaterial(oak));
    struct Case {
        int column;
        const char* typed;
        const char* message; // empty when taken
    };
    // 10000 and 100000 are taken at the limits and anything past them is refused; 1000*1000 is
    // worked out to 1000000 and so refused for Length.
    const Case cases[] = {
        {OffcutModel::Quantity, "10000", ""},
        {OffcutModel::Quantity, "10001", "Quantity must be from 0 to 10000."},
        {OffcutModel::Quantity, "1000000000", "Quantity must be from 0 to 10000."},
        {OffcutModel::Width, "100000", ""},
        {OffcutModel::Width, "100000.5", "Width cannot be more than 100000 mm."},
        {OffcutModel::Length, "1000*1000", "Length cannot be more than 100000 mm."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        reports.reports.clear();
        // The value before typing, which a refusal must leave in place.
        const QVariant before = offcuts->value(0, c.column);
        const bool taken = offcuts->setData(offcuts->index(0, c.column), c.typed);
        // A case is taken exactly when it has no message.
        EXPECT_EQ(taken, QString(c.message).isEmpty());
        if (!taken) {
            EXPECT_EQ(offcuts->value(0, c.column), before);
            EXPECT_EQ(reports.messages(), QStringList{c.message});
        }
    }
    // The accepted values are what get saved: quantity 10000 and width text 100000.0.
    ASSERT_TRUE(offcuts->save());
    EXPECT_EQ(QueryValue(db(), "SELECT [Quantity] || ' ' || [Width] FROM [Partial]").toString(),
              "10000 100000.0");
}

TEST_F(SheetsTest, OffCutsNeedASavedSheetAndAskBeforeDeletion) {
    ASSERT_TRUE(materials->refresh());
    ASSERT_TRUE(offcuts->refresh());
    // With no sheet current there is nothing to attach an off-cut to, so insert is refused with an
    // Action report.
    EXPECT_FALSE(offcuts->insert());
    EXPECT_EQ(reports.messages(), QStringList{"Choose a saved sheet before adding off cuts."});

    const int oak = addMaterial("Oak", "18.0");
    insertRow("Partial", {{"MaterialID", oak}, {"Width", "300.0"}, {"Length", "900.0"}, {"Quantity", 2}});
    // The refresh makes oak current, which brings its one off-cut.
    ASSERT_TRUE(materials->refresh());
    ASSERT_EQ(offcuts->rowCount(), 1);
    // The first question is answered no, which leaves the row and offcutsChanged alone; the second
    // is answered yes.
    prompter.confirmations = {false, true};
    EXPECT_FALSE(offcuts->remove());
    EXPECT_EQ(offcuts->rowCount(), 1);
    EXPECT_FALSE(data().offcutsChanged);
    EXPECT_TRUE(offcuts->remove());
    EXPECT_EQ(confirmed(), QStringList({"Do you wish to delete the selected Off Cut?",
                                        "Do you wish to delete the selected Off Cut?"}));
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Partial]").toInt(), 0);
    EXPECT_TRUE(data().offcutsChanged);
}

TEST_F(SheetsTest, HasGrainToggles) {
    const int oak = addMaterial("Oak", "18.0");
    ASSERT_TRUE(materials->refresh());
    // toggle flips a check column of the current row; Material is not one, so its toggle is
    // refused.
    ASSERT_TRUE(materials->toggle(MaterialModel::HasGrain));
    ASSERT_TRUE(materials->save());
    EXPECT_EQ(materialValue(oak, "HasGrain").toInt(), 1);
    EXPECT_EQ(materials->data(materials->index(0, MaterialModel::HasGrain), Qt::CheckStateRole).toInt(),
              Qt::Checked);
    EXPECT_FALSE(materials->toggle(MaterialModel::Material));
    // The same flag is cleared through the check-state role.
    ASSERT_TRUE(
        materials->setData(materials->index(0, MaterialModel::HasGrain), Qt::Unchecked, Qt::CheckStateRole));
    ASSERT_TRUE(materials->save());
    EXPECT_EQ(materialValue(oak, "HasGrain").toInt(), 0);
}

} // namespace
