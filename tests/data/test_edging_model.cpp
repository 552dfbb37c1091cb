// The edgings of the edging window: save and delete rules, symbols, order and locating by code.
#include "test_parts_fixture.h"

#include "core/units.h"
#include "data/edging_model.h"

namespace {

// codes() reads the Code column in the model's row order. edgingValue() reads one stored column of
// the Edging row with the given ID, bypassing the model.
class EdgingModelTest : public RecordsTest {
protected:
    QStringList codes(const EdgingModel& model) const {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.value(row, EdgingModel::Code).toString();
        return out;
    }
    QVariant edgingValue(int id, const QString& column) const { return stored("Edging", column, "ID", id); }
};

TEST_F(EdgingModelTest, SavingWritesEmptyValuesAsEmptyTextAndZeroAndTheNumbersOfTheTexts) {
    EdgingModel model(data());
    ASSERT_TRUE(model.refresh());
    ASSERT_TRUE(model.insert());
    // Inserting a row notifies the Edgings dataset, and only that one.
    EXPECT_EQ(notifications.inserted, std::vector<Dataset>{Dataset::Edgings});
    ASSERT_TRUE(model.setData(model.index(0, EdgingModel::Code), "W'1"));
    // The thickness text is worked out as an expression: "0.5*2" stores 1 in TH, "1.0" in
    // Thickness, and shows as "1".
    ASSERT_TRUE(model.setData(model.index(0, EdgingModel::Thickness), "0.5*2"));
    ASSERT_TRUE(model.setData(model.index(0, EdgingModel::Extra), "25"));
    // The cost text "1.25" is stored as the whole number 125, in hundredths.
    ASSERT_TRUE(model.setData(model.index(0, EdgingModel::Cost), "1.25"));
    // Null values, as an import might leave them.
    ASSERT_TRUE(model.setValue(EdgingModel::Description, QVariant()));
    ASSERT_TRUE(model.setValue(EdgingModel::Color, QVariant()));
    ASSERT_TRUE(model.save());
    const int id = model.currentKey();
    EXPECT_EQ(edgingValue(id, "Code").toString(), "W'1");
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Edging] WHERE [Description] = '' AND [FullName] = ''")
                  .toInt(),
              1);
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Edging] WHERE [Color] = 0 AND [SymbolID] = 0").toInt(),
              1);
    EXPECT_DOUBLE_EQ(edgingValue(id, "TH").toDouble(), 1);
    EXPECT_EQ(edgingValue(id, "Thickness").toString(), "1.0");
    EXPECT_DOUBLE_EQ(edgingValue(id, "LEN").toDouble(), 25);
    EXPECT_EQ(edgingValue(id, "Cost").toInt(), 125);
    // A successful save sets materialsChanged on the shared data.
    EXPECT_TRUE(data().materialsChanged);
    EXPECT_EQ(model.value(0, EdgingModel::Thickness_), "1");
    EXPECT_EQ(model.value(0, EdgingModel::Extra_), "25");
}

TEST_F(EdgingModelTest, ACodeWithADashIsRefused) {
    addEdging("W", 1);
    EdgingModel model(data());
    reports.listen(model);
    ASSERT_TRUE(model.refresh());
    // The dash is refused in setData. The report names row 0 and the Code column, no question is
    // asked, and the row keeps "W".
    EXPECT_FALSE(model.setData(model.index(0, EdgingModel::Code), "W-1"));
    EXPECT_EQ(reports.reports,
              (std::vector<ModelReports::Report>{
                  {ModelReports::Kind::Edit, 0, EdgingModel::Code, "An edging code cannot contain '-'."}}));
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(model.value(0, EdgingModel::Code), "W");
    // An eleven-character code is refused as well.
    EXPECT_FALSE(model.setData(model.index(0, EdgingModel::Code), "ABCDEFGHIJK"));
    // Nor can one be saved however it got there.
    ASSERT_TRUE(model.setValue(EdgingModel::Code, "A-B"));
    reports.reports.clear();
    EXPECT_FALSE(model.save());
    EXPECT_EQ(reports.reports, (std::vector<ModelReports::Report>{
                                   {ModelReports::Kind::Edit, 0, -1, "An edging code cannot contain '-'."}}));
    EXPECT_TRUE(model.isEditing());
    model.cancel();
    EXPECT_EQ(model.value(0, EdgingModel::Code), "W");
}

TEST_F(EdgingModelTest, AnEdgingWithoutACodeIsNotSaved) {
    EdgingModel model(data());
    ModelReports reports;
    reports.listen(model);
    ASSERT_TRUE(model.refresh());
    ASSERT_TRUE(model.insert());
    ASSERT_TRUE(model.setData(model.index(0, EdgingModel::FullName), "White PVC"));
    // A negative cost is refused when typed, which is the first of the three messages.
    EXPECT_FALSE(model.setData(model.index(0, EdgingModel::Cost), "-1"));
    // Both a null and a blank code are refused on saving, and the row stays in edit mode each
    // time, so nothing reaches the table.
    for (const QString& code : {QString(), QStringLiteral(" ")}) {
        ASSERT_TRUE(model.setData(model.index(0, EdgingModel::Code), code));
        EXPECT_FALSE(model.save());
        EXPECT_TRUE(model.isEditing());
    }
    EXPECT_EQ(reports.messages(), QStringList({"Cost cannot be negative.", "An edging needs a code.",
                                               "An edging needs a code."}));
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Edging]").toInt(), 0);
}

TEST_F(EdgingModelTest, DeletingAsksUnlessTheQuestionIsSkipped) {
    addEdging("A", 1);
    addEdging("B", 1);
    EdgingModel model(data());
    ASSERT_TRUE(model.refresh());
    // The scripted answer refuses the confirmation. No row is deleted and materialsChanged stays
    // false.
    prompter.confirmations = {false};
    EXPECT_FALSE(model.remove());
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm),
              QStringList{"Do you wish to delete the selected Edging?"});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(data().materialsChanged);
    // Confirm::Skip deletes without a second question and sets materialsChanged.
    EXPECT_TRUE(model.remove(Confirm::Skip));
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm).size(), 1);
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Edging]").toInt(), 1);
    EXPECT_TRUE(data().materialsChanged);
}

TEST_F(EdgingModelTest, OpensByCodeDescendingAndSortsByTitleKeys) {
    addEdging("B", 1, {{"Cost", 300}, {"Description", "x"}});
    addEdging("C", 3, {{"Cost", 100}, {"Description", "x"}});
    addEdging("A", 2, {{"Cost", 200}, {"Description", "y"}});
    EdgingModel model(data());
    ASSERT_TRUE(model.refresh());
    // Opening sorts by code, descending.
    EXPECT_EQ(codes(model), QStringList({"C", "B", "A"}));
    const auto sorts = EdgingModel::titleSorts();
    // With costs B 300, A 200 and C 100, this sort gives B, A, C, the costs from highest to
    // lowest.
    ASSERT_TRUE(model.sortBy(TitleSortFields(sorts, 4, false)));
    EXPECT_EQ(codes(model), QStringList({"B", "A", "C"}));
    ASSERT_TRUE(model.sortBy(TitleSortFields(sorts, 5, true)));
    EXPECT_EQ(codes(model), QStringList({"B", "A", "C"}));
    EXPECT_EQ(TitleSortFields(sorts, 3, true), "Description:D;FullName:D");
    // Description x for B and C comes before y for A, and B stays before C.
    ASSERT_TRUE(model.sortBy(TitleSortFields(sorts, 3, false)));
    EXPECT_EQ(codes(model), QStringList({"B", "C", "A"}));
}

// SymbolID 5 is named "Cross" and 1 "Ellipse". Since "w" and "W" both exist, a locate that ignored
// case could not tell them apart.
TEST_F(EdgingModelTest, LocatingByCodeIsExactAndSymbolsAreNamed) {
    addEdging("w", 1, {{"SymbolID", 1}});
    addEdging("W", 1, {{"SymbolID", 5}});
    EdgingModel model(data());
    ASSERT_TRUE(model.refresh());
    EXPECT_TRUE(model.LocateEdging("W"));
    EXPECT_EQ(model.currentValue(EdgingModel::Symbol), "Cross");
    EXPECT_TRUE(model.LocateEdging("w"));
    EXPECT_EQ(model.currentValue(EdgingModel::Symbol), "Ellipse");
    // A failed locate leaves the last located row, "w", current.
    EXPECT_FALSE(model.LocateEdging("X"));
    EXPECT_EQ(model.currentValue(EdgingModel::Code), "w");
}

} // namespace
