// The parts of the current job as the parts grid sees them: derived columns, typed input, the save and
// delete rules, cloning, order, filter and notifications.
#include "test_parts_fixture.h"

#include "core/units.h"
#include "data/edging_list.h"
#include "data/part_model.h"
#include "data/placement_status.h"

#include <functional>
#include <set>

namespace {

// Parts tests read job 1 through a PartModel made after the rows are written.
class PartsModelTest : public RecordsTest {
protected:
    // The parts of job 1, read after the rows were written.
    std::unique_ptr<PartModel> openParts() {
        auto parts = std::make_unique<PartModel>(data());
        // Listening starts before the refresh, so any report during the read is recorded.
        reports.listen(*parts);
        EXPECT_TRUE(parts->refresh());
        return parts;
    }
    // Goes through data() with a role, so it sees the formatted text a view would show.
    static QVariant at(const PartModel& parts, int row, int column, int role = Qt::DisplayRole) {
        return parts.data(parts.index(row, column), role);
    }
    // Uses value(), one column for all rows in model order.
    static QStringList column(const PartModel& parts, int c) {
        QStringList values;
        for (int row = 0; row < parts.rowCount(); ++row)
            values << parts.value(row, c).toString();
        return values;
    }
    QStringList confirmed() const { return prompter.textsOf(ScriptedPrompter::Kind::Confirm); }
};

// Answers placement questions from two fixed sets of part keys.
class FixedStatus : public PlacementStatus {
public:
    std::set<int> placed, skipped;
    bool wasPlaced(int id) const override { return placed.contains(id); }
    bool wasSkipped(int id) const override { return skipped.contains(id); }
};

TEST_F(PartsModelTest, DerivedColumnsOfAPartRow) {
    const int oak = addMaterial("Oak", "18.0");
    addEdging("W", 1, {{"Color", 0x00FF00}});
    addEdging("N", 2, {{"Color", 0xFF0000}});
    // Cabinet 0042 and PartType 6 feed the derived columns; the Edging text mixes upper and lower
    // case.
    addPart("012",
            {{"MaterialID", oak}, {"PartType", 6}, {"Rotate", 2}, {"Cabinet", "0042"}, {"Edging", "W-w-N"}});
    addPart("abc", {{"PartType", 14}, {"Rotate", 3}, {"Cabinet", "x"}, {"Edging", "W-W-N-X"}});
    EdgingList edgings;
    ASSERT_TRUE(edgings.RebuildEdgingList(db()));
    auto parts = openParts();
    parts->setEdgingList(&edgings);
    ASSERT_EQ(parts->rowCount(), 2);

    EXPECT_EQ(at(*parts, 0, PartModel::Material), "Oak");
    // Rotate 2 reads as Can Rotate, 3 as Must Rotate.
    EXPECT_EQ(at(*parts, 0, PartModel::Rotation), "Can Rotate");
    // The cabinet text 0042 shows as 42; the second row's x shows as 0.
    EXPECT_EQ(at(*parts, 0, PartModel::CabNumber), "42");
    // The bar code joins the part ID text and the part type: 012 and 6 give 012-6.
    EXPECT_EQ(at(*parts, 0, PartModel::BarCode), "012-6");
    // Displayed as the number 12, while the edit role keeps the text with its zeros.
    EXPECT_EQ(at(*parts, 0, PartModel::PartID).toInt(), 12);
    EXPECT_EQ(at(*parts, 0, PartModel::PartID, Qt::EditRole), "012");
    EXPECT_EQ(at(*parts, 0, PartModel::Cabinet).toInt(), 42);
    // Three codes colour three edges; the codes themselves are given only for four or more.
    const int expectedColours[] = {0x00FF00, 0x00FF00, 0xFF0000, -1};
    // The second code is written w yet takes W's colour; the missing fourth edge gives -1.
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(at(*parts, 0, PartModel::Edge_1 + e).toInt(), expectedColours[e]) << e;
        EXPECT_EQ(at(*parts, 0, PartModel::Edge1 + e).toString(), "") << e;
    }
    EXPECT_EQ(at(*parts, 0, PartModel::Dado_2).toInt(), 255);
    EXPECT_EQ(at(*parts, 0, PartModel::Thickness_), "18");
    // With no placement status set, Status shows _ and DXF is false.
    EXPECT_EQ(at(*parts, 0, PartModel::Status), "_");
    EXPECT_EQ(at(*parts, 0, PartModel::DXF).toBool(), false);

    // A part with MaterialID 0 shows no material name.
    EXPECT_EQ(at(*parts, 1, PartModel::Material), "");
    EXPECT_EQ(at(*parts, 1, PartModel::Rotation), "Must Rotate");
    EXPECT_EQ(at(*parts, 1, PartModel::PartID).toInt(), 0);
    EXPECT_EQ(at(*parts, 1, PartModel::CabNumber), "0");
    EXPECT_EQ(at(*parts, 1, PartModel::Dado_2).toInt(), 0xFFFFFF);
    // With four codes, each edge shows its code.
    const char* codes[] = {"W", "W", "N", "X"};
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(at(*parts, 1, PartModel::Edge1 + e).toString(), codes[e]) << e;
    // An unknown code is no banding.
    EXPECT_EQ(at(*parts, 1, PartModel::Edge_4).toInt(), -1);
}

TEST_F(PartsModelTest, SizesShowLessTheirBandingOnlyWhenAskedAndInTheDisplayUnit) {
    // W bands are 1 mm thick, T bands 2 mm.
    addEdging("W", 1);
    addEdging("T", 2);
    // Part 001 has W on the first two edges and T on the last two; 002 and 003 have T on the
    // fourth edge alone and differ only in CabType.
    addPart("001", {{"Edging", "W-W-T-T"}, {"Thickness", "25.4"}, {"TH", 25.4}});
    addPart("002", {{"Edging", "---T"}, {"PartType", 3}, {"CabType", 3}});
    addPart("003", {{"Edging", "---T"}, {"PartType", 3}, {"CabType", 2}});
    EdgingList edgings;
    ASSERT_TRUE(edgings.RebuildEdgingList(db()));
    auto parts = openParts();
    parts->setEdgingList(&edgings);

    // Without ShowAdjusted the sizes are shown as stored.
    EXPECT_EQ(column(*parts, PartModel::Width_), QStringList({"300", "300", "300"}));
    EXPECT_EQ(column(*parts, PartModel::Length_), QStringList({"600", "600", "600"}));
    EXPECT_EQ(column(*parts, PartModel::Adjusted), QStringList({"0", "0", "0"}));

    parts->setShowAdjusted(true);
    // The choice is kept in the settings.
    EXPECT_TRUE(data().settings().get<"ShowAdjusted">());
    // Part 001 loses two 1 mm bands from the width, 300 to 298, and two 2 mm bands from the
    // length, 600 to 596. Part 002 loses one 2 mm band from the length, 600 to 598, while 003,
    // with CabType 2, is not reduced.
    EXPECT_EQ(column(*parts, PartModel::Width_), QStringList({"298", "300", "300"}));
    EXPECT_EQ(column(*parts, PartModel::Length_), QStringList({"596", "598", "600"}));
    EXPECT_EQ(column(*parts, PartModel::Adjusted), QStringList({"3", "1", "0"}));

    setUnit(FractionalInches);
    parts->setShowAdjusted(false);
    // 25.4 mm shows as 1 inch; the width is compared with the unit's own formatting of 300 mm.
    EXPECT_EQ(at(*parts, 0, PartModel::Thickness_), "1");
    EXPECT_EQ(at(*parts, 0, PartModel::Thickness), "1");
    EXPECT_EQ(at(*parts, 0, PartModel::Width_), FormatLength(FractionalInches, 300));
}

TEST_F(PartsModelTest, SavingAPartTakesItsMaterialsNameAndThicknessAndTheNumbersOfItsTexts) {
    const int oak = addMaterial("Oak", "18.0");
    // The part's own thickness, 19, differs from oak's 18.
    const int id =
        addPart("001", {{"MaterialID", oak}, {"Thickness", "19.0"}, {"TH", 19.0}, {"ProjectID", 1}});
    // The job's date is reset so the save can be seen to change it.
    Exec(db(), "UPDATE [Project] SET [Modified_Date] = '2000-01-01T00:00:00.000'");
    auto parts = openParts();
    std::vector<std::tuple<int, QString, double>> saved;
    // Collects every partSaved emission with its material key, name and thickness.
    QObject::connect(parts.get(), &PartModel::partSaved,
                     [&](int m, const QString& name, double th) { saved.emplace_back(m, name, th); });

    ASSERT_TRUE(parts->setData(parts->index(0, PartModel::Width), "450"));
    // The length is typed as the expression 600+100 and saved as 700 in HT.
    ASSERT_TRUE(parts->setData(parts->index(0, PartModel::Length), "600+100"));
    EXPECT_EQ(parts->state(), DatasetState::Editing);
    ASSERT_TRUE(parts->save());

    // Saving replaced the part's thickness with the material's, text 18 and TH 18, and copied the
    // name into SavedMaterial.
    EXPECT_EQ(partValue(id, "Thickness").toString(), "18");
    EXPECT_DOUBLE_EQ(partValue(id, "TH").toDouble(), 18);
    EXPECT_EQ(partValue(id, "Width").toString(), "450.0");
    EXPECT_DOUBLE_EQ(partValue(id, "WD").toDouble(), 450);
    EXPECT_DOUBLE_EQ(partValue(id, "HT").toDouble(), 700);
    EXPECT_EQ(partValue(id, "SavedMaterial").toString(), "Oak");
    EXPECT_EQ(partValue(id, "ProjectID").toInt(), 1);
    EXPECT_TRUE(data().materialsChanged);
    EXPECT_FALSE(data().offcutsChanged);
    // Saving a part touches the job's Modified_Date.
    EXPECT_NE(stored("Project", "Modified_Date", "ProjectID", 1).toString(), "2000-01-01T00:00:00.000");
    EXPECT_EQ(parts->changedMaterialId(), oak);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], std::make_tuple(oak, QString("Oak"), 18.0));
    EXPECT_EQ(parts->state(), DatasetState::Browsing);
}

TEST_F(PartsModelTest, APartWithoutMaterialStillBelongsToTheJobAndKeepsItsThickness) {
    auto parts = openParts();
    bool savedSignal = false;
    QObject::connect(parts.get(), &PartModel::partSaved, [&] { savedSignal = true; });
    ASSERT_TRUE(parts->insert());
    // The first part of a job with no parts gets PartID 001.
    EXPECT_EQ(parts->currentValue(PartModel::PartID), "001");
    ASSERT_TRUE(parts->setData(parts->index(0, PartModel::Thickness), "19"));
    ASSERT_TRUE(parts->setData(parts->index(0, PartModel::Width), "500"));
    ASSERT_TRUE(parts->save());
    const int id = parts->currentKey();
    ASSERT_GT(id, 0);
    EXPECT_EQ(partValue(id, "ProjectID").toInt(), 1);
    // Without a material the typed thickness stays, as 19.0.
    EXPECT_EQ(partValue(id, "Thickness").toString(), "19.0");
    EXPECT_DOUBLE_EQ(partValue(id, "WD").toDouble(), 500);
    // A part with no material raises no partSaved.
    EXPECT_FALSE(savedSignal);
    ASSERT_TRUE(parts->refresh());
    EXPECT_EQ(parts->rowCount(), 1);
}

TEST_F(PartsModelTest, APartWhoseMaterialWasDeletedKeepsTheNameToFindItAgain) {
    // MaterialID 77 names no stored sheet; SavedMaterial holds the name it had.
    const int id = addPart("001", {{"MaterialID", 77}, {"SavedMaterial", "Walnut"}, {"Thickness", "19.0"}});
    auto parts = openParts();
    ASSERT_TRUE(parts->setData(parts->index(0, PartModel::Quantity), "3"));
    ASSERT_TRUE(parts->save());
    // Saving another column leaves the kept name and the thickness as they were.
    EXPECT_EQ(partValue(id, "SavedMaterial").toString(), "Walnut");
    EXPECT_EQ(partValue(id, "Thickness").toString(), "19.0");
    EXPECT_EQ(partValue(id, "Quantity").toInt(), 3);
}

TEST_F(PartsModelTest, SizeTextsThatAreNotNumbersSaveAsZero) {
    const int id = addPart("001");
    auto parts = openParts();
    // setValue takes the text without the checks that setData applies.
    ASSERT_TRUE(parts->setValue(PartModel::Width, "abc"));
    ASSERT_TRUE(parts->save());
    // The text is saved as it is, the number WD falls to 0, and the grid shows 0.
    EXPECT_EQ(partValue(id, "Width").toString(), "abc");
    EXPECT_DOUBLE_EQ(partValue(id, "WD").toDouble(), 0);
    EXPECT_EQ(at(*parts, 0, PartModel::Width), "0");
}

TEST_F(PartsModelTest, TypedInputIsCheckedAndBadInputLeavesTheValue) {
    struct Case {
        LengthUnit unit;
        int column;
        QString typed;
        bool accepted;
        QVariant stored; // when accepted
        QString message; // when refused
    };
    // One character past the 50 that PartID allows.
    const QString tooLong(51, u'7');
    // Width expressions are worked out, so 600-2*18 stores 564.0 and an empty width stores .0. In
    // inches the length limit is 100000 mm, or 100000 / 25.4 = 3937 inches, and 23 1/2 inches is
    // 23.5 x 25.4 = 596.9 mm.
    const Case cases[] = {
        {Millimetres, PartModel::Quantity, "12", true, 12, ""},
        {Millimetres, PartModel::Quantity, " 4 ", true, 4, ""},
        {Millimetres, PartModel::Quantity, "abc", false, {}, "\"abc\" is not a whole number for Quantity."},
        {Millimetres, PartModel::Quantity, "2.5", false, {}, "\"2.5\" is not a whole number for Quantity."},
        {Millimetres, PartModel::Quantity, "-1", false, {}, "Quantity must be from 0 to 10000."},
        {Millimetres, PartModel::Quantity, "10000", true, 10000, ""},
        {Millimetres, PartModel::Quantity, "10001", false, {}, "Quantity must be from 0 to 10000."},
        {Millimetres, PartModel::Quantity, "1000000000", false, {}, "Quantity must be from 0 to 10000."},
        {Millimetres, PartModel::Rotate, "4", false, {}, "Rotate must be from 0 to 3."},
        {Millimetres, PartModel::PartType, "38", true, 38, ""},
        {Millimetres, PartModel::PartType, "39", false, {}, "PartType must be from 0 to 38."},
        {Millimetres, PartModel::Width, "600-2*18", true, "564.0", ""},
        {Millimetres, PartModel::Width, "", true, ".0", ""},
        {Millimetres, PartModel::Width, "12x", false, {}, "Unrecognized character x"},
        {Millimetres, PartModel::Width, "(1", false, {}, "Mismatched parenthesis"},
        {Millimetres, PartModel::Width, "5-10", false, {}, "Width cannot be negative."},
        {Millimetres, PartModel::Length, "100000", true, "100000.0", ""},
        {Millimetres, PartModel::Length, "1000*1000", false, {}, "Length cannot be more than 100000 mm."},
        {FractionalInches, PartModel::Width, "4000\"", false, {}, "Width cannot be more than 3937\"."},
        {FractionalInches, PartModel::Width, "23 1/2\"", true, "596.9", ""},
        {FractionalInches, PartModel::Width, "1/64\"", true, ".406", ""},
        {Millimetres, PartModel::PartID, tooLong, false, {}, "PartID can hold at most 50 characters."},
        {Millimetres, PartModel::Description, "O'Brien's \"best\"; DROP TABLE Parts;--", true,
         "O'Brien's \"best\"; DROP TABLE Parts;--", ""},
    };
    // The description gets a value first, so its case has a before value to compare.
    const int id = addPart("001", {{"Description", "before"}});
    auto parts = openParts();
    for (const Case& c : cases) {
        // Each case sets its own unit before typing.
        setUnit(c.unit);
        prompter.asked.clear();
        reports.reports.clear();
        const QVariant before = parts->value(0, c.column);
        const bool ok = parts->setData(parts->index(0, c.column), c.typed);
        EXPECT_EQ(ok, c.accepted) << c.typed.toStdString();
        // Typing never opens a dialog: a refusal is a signal the view shows as it likes.
        EXPECT_TRUE(prompter.asked.empty()) << c.typed.toStdString();
        if (ok) {
            EXPECT_EQ(parts->value(0, c.column), c.stored) << c.typed.toStdString();
            EXPECT_TRUE(reports.reports.empty());
            // Each accepted value is saved and read back by its column name, so later cases start
            // from stored values.
            ASSERT_TRUE(parts->save());
            EXPECT_EQ(partValue(id, parts->columnName(c.column)).toString(), c.stored.toString());
        } else {
            EXPECT_EQ(parts->value(0, c.column), before) << c.typed.toStdString();
            EXPECT_EQ(reports.reports, (std::vector<ModelReports::Report>{
                                           {ModelReports::Kind::Edit, 0, c.column, c.message}}));
            // The refusal text is also left in errorString.
            EXPECT_EQ(parts->errorString(), c.message);
        }
    }
    // Derived, key and rule-written columns are not typed into.
    EXPECT_FALSE(parts->setData(parts->index(0, PartModel::ID), "5"));
    EXPECT_FALSE(parts->setData(parts->index(0, PartModel::WD), "5"));
    EXPECT_FALSE(parts->setData(parts->index(0, PartModel::Width_), "5"));
    // Width_ is not offered as editable, while Flag is a check column.
    EXPECT_FALSE(parts->flags(parts->index(0, PartModel::Width_)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(parts->flags(parts->index(0, PartModel::Flag)).testFlag(Qt::ItemIsUserCheckable));
}

TEST_F(PartsModelTest, ARefusedSaveSaysSoAndKeepsTheRowInEditMode) {
    addPart("001", {{"Quantity", 1}});
    // The trigger aborts every update of Parts, so the save must fail in the database.
    Exec(db(),
         "CREATE TRIGGER [refuse] BEFORE UPDATE ON [Parts] BEGIN SELECT RAISE(ABORT, 'disk on fire'); END");
    auto parts = openParts();
    ASSERT_TRUE(parts->setData(parts->index(0, PartModel::Quantity), "5"));
    EXPECT_FALSE(parts->save());
    EXPECT_TRUE(prompter.asked.empty());
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].kind, ModelReports::Kind::Database);
    // The report has two lines: a fixed heading and the database's error text.
    const QStringList lines = reports.reports[0].message.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Can not update");
    EXPECT_TRUE(lines[1].contains("disk on fire")) << lines[1].toStdString();
    // The failed save keeps the row editing with the typed 5.
    EXPECT_EQ(parts->state(), DatasetState::Editing);
    EXPECT_EQ(parts->currentValue(PartModel::Quantity).toInt(), 5);
    // Moving to another row would need the save first; the edit is not lost by trying.
    parts->cancel();
    // cancel drops the edit and brings back the stored 1.
    EXPECT_EQ(parts->currentValue(PartModel::Quantity).toInt(), 1);
    EXPECT_EQ(parts->state(), DatasetState::Browsing);
}

TEST_F(PartsModelTest, DeletingAPartAsksUnlessTheQuestionIsSkipped) {
    addPart("001", {{"Flag", 1}});
    addPart("002", {{"Flag", 1}});
    addPart("003", {{"Flag", 1}});
    auto parts = openParts();
    // CountFiltered counts the rows with Flag set; all three have it here.
    parts->CountFiltered();
    ASSERT_EQ(parts->filteredCount(), 3);

    // The question is answered no: nothing is deleted and materialsChanged stays false.
    prompter.confirmations = {false};
    EXPECT_FALSE(parts->remove());
    EXPECT_EQ(confirmed(), QStringList{"Do you wish to delete the selected Part?"});
    EXPECT_EQ(parts->rowCount(), 3);
    EXPECT_FALSE(data().materialsChanged);

    prompter.confirmations = {true};
    EXPECT_TRUE(parts->remove());
    // A confirmed delete removes the row from the table and lowers the filtered count.
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Parts]").toInt(), 2);
    EXPECT_EQ(parts->filteredCount(), 2);
    EXPECT_TRUE(data().materialsChanged);

    prompter.asked.clear();
    // With Confirm::Skip, both remove and the Delete action delete without asking.
    EXPECT_TRUE(parts->remove(Confirm::Skip));
    EXPECT_TRUE(parts->runAction(RecordAction::Delete, Confirm::Skip));
    EXPECT_TRUE(confirmed().isEmpty());
    EXPECT_EQ(parts->rowCount(), 0);
    EXPECT_EQ(parts->currentRow(), -1);
    // With no rows left there is no current row, and remove fails.
    EXPECT_FALSE(parts->remove());
}

TEST_F(PartsModelTest, DeletingARowBeingEditedIsRefusedWithoutLosingTheEdit) {
    addPart("001", {{"Quantity", 1}});
    auto parts = openParts();
    ASSERT_TRUE(parts->setData(parts->index(0, PartModel::Quantity), "9"));
    prompter.confirmations = {false};
    // The delete fails while the edit is pending, and the typed 9 stays in edit mode.
    EXPECT_FALSE(parts->remove());
    EXPECT_EQ(parts->currentValue(PartModel::Quantity).toInt(), 9);
    EXPECT_TRUE(parts->isEditing());
}

TEST_F(PartsModelTest, CloneCopiesEveryColumnButNumberFilterMarkAndBatch) {
    const int oak = addMaterial("Oak", "18.0");
    // The source has Flag and Batch set, a Cabinet text with a leading space and CabNum 0.
    const int source = addPart("004", {{"MaterialID", oak},
                                       {"SavedMaterial", "Oak"},
                                       {"Cabinet", " 12"},
                                       {"CabNum", 0},
                                       {"Flag", 1},
                                       {"Batch", 4},
                                       {"Option", 1},
                                       {"Description", "Side"},
                                       {"Edging", "W-W--"},
                                       {"Stretchers", "1,2"},
                                       {"Width", "301.5"},
                                       {"WD", 301.5},
                                       {"PartType", 6},
                                       {"Rotate", 1},
                                       {"Version", 3}});
    // The highest part ID, 010, sets where the clone's number comes from.
    addPart("010");
    auto parts = openParts();
    ASSERT_TRUE(parts->locateKey(source));
    ASSERT_TRUE(parts->CloneCurrentPart());
    const int clone = parts->currentKey();
    // The clone is a new row with a larger key and becomes current.
    ASSERT_GT(clone, source);
    EXPECT_EQ(notifications.inserted, std::vector<Dataset>{Dataset::Parts});
    // The clone takes the ID after the highest one, 010, not the ID after its source's 004.
    EXPECT_EQ(partValue(clone, "PartID").toString(), "011");
    EXPECT_EQ(partValue(clone, "Flag").toInt(), 0);
    EXPECT_EQ(partValue(clone, "Batch").toInt(), 0);
    // CabNum is filled from the Cabinet text, " 12" giving 12, though the source stored 0.
    EXPECT_EQ(partValue(clone, "CabNum").toInt(), 12);
    for (const char* same : {"Cabinet", "Option", "Description", "Edging", "Stretchers", "Width", "WD",
                             "PartType", "Rotate", "Version", "MaterialID", "SavedMaterial", "ProjectID"})
        EXPECT_EQ(partValue(clone, same), partValue(source, same)) << same;
    // The clone joins the grid next to the two parts it was read with.
    EXPECT_EQ(parts->rowCount(), 3);
}

TEST_F(PartsModelTest, SortingByTitleFieldListsKeepsTheCurrentPart) {
    addPart("001", {{"Quantity", 2}, {"Description", "b"}});
    addPart("002", {{"Quantity", 5}, {"Description", "a"}});
    const int third = addPart("003", {{"Quantity", 2}, {"Description", "a"}});
    addPart("004", {{"Quantity", 5}, {"Description", "c"}});
    auto parts = openParts();
    ASSERT_TRUE(parts->locateKey(third));

    const QString descending = TitleSortFields(PartModel::titleSorts(), 2, true);
    // The list for title 2, descending, starts with Quantity, then the other fields.
    EXPECT_EQ(descending, "Quantity:D;PartID:D;Description:D;WD:D;HT:D");
    ASSERT_TRUE(parts->sortBy(descending));
    // The quantity 5 rows come first, with ties broken by PartID descending: 004, 002, then 003,
    // 001.
    EXPECT_EQ(column(*parts, PartModel::PartID), QStringList({"004", "002", "003", "001"}));
    // The current part stays current across the re-sort.
    EXPECT_EQ(parts->currentKey(), third);

    // Title 9 ascending sorts on Description first, then WD, HT and PartID.
    ASSERT_TRUE(parts->sortBy(TitleSortFields(PartModel::titleSorts(), 9, false)));
    EXPECT_EQ(column(*parts, PartModel::PartID), QStringList({"002", "003", "001", "004"}));
    // An unknown field or an unknown direction suffix is refused, and the previous order stands.
    EXPECT_FALSE(parts->sortBy("Quantity;Colour"));
    EXPECT_FALSE(parts->sortBy("Quantity:X"));
    EXPECT_EQ(parts->sortFields(), "Description;WD;HT;PartID");

    // A saved row moves to its place and stays current.
    ASSERT_TRUE(parts->setData(parts->index(parts->currentRow(), PartModel::Description), "z"));
    ASSERT_TRUE(parts->save());
    EXPECT_EQ(column(*parts, PartModel::PartID), QStringList({"002", "001", "004", "003"}));
    EXPECT_EQ(parts->currentKey(), third);

    // An empty list returns the stored order; title 18 has no sort list.
    ASSERT_TRUE(parts->sortBy(""));
    EXPECT_EQ(column(*parts, PartModel::PartID), QStringList({"001", "002", "003", "004"}));
    EXPECT_TRUE(TitleSortFields(PartModel::titleSorts(), 18, false).isEmpty());
}

TEST_F(PartsModelTest, TheFilterHidesFilteredPartsAndPartsLeaveItWhenFlagged) {
    addPart("001", {{"Flag", 1}});
    const int second = addPart("002");
    addPart("003");
    auto parts = openParts();
    // Hiding filtered parts drops 001, which has Flag set.
    ASSERT_TRUE(parts->setHideFiltered(true));
    EXPECT_EQ(column(*parts, PartModel::PartID), QStringList({"002", "003"}));
    ASSERT_TRUE(parts->locateKey(second));
    // Flagging the current part and saving takes it out of the view, and the filtered count rises
    // to 2.
    ASSERT_TRUE(parts->toggle(PartModel::Flag));
    ASSERT_TRUE(parts->save());
    EXPECT_EQ(column(*parts, PartModel::PartID), QStringList({"003"}));
    EXPECT_EQ(parts->filteredCount(), 2);
    ASSERT_TRUE(parts->setHideFiltered(false));
    EXPECT_EQ(parts->rowCount(), 3);
}

TEST_F(PartsModelTest, EveryRowIsFoundByItsKeyAfterEachChangeOfTheRows) {
    for (int n = 1; n <= 6; ++n)
        addPart(QString::asprintf("%03d", n), {{"Quantity", 7 - n}, {"Flag", n == 2 ? 1 : 0}});
    auto parts = openParts();
    // One yes answer, for the single remove among the steps.
    prompter.confirmations = {true};
    // The keys of the rows as the rows hold them; each must be found where it is.
    const auto keysFound = [&](const char* step) {
        std::set<int> keys;
        for (int row = 0; row < parts->rowCount(); ++row) {
            const int key = parts->value(row, PartModel::ID).toInt();
            // A row with no positive key is not looked up by key and is checked only by position.
            if (key > 0) keys.insert(key);
            EXPECT_EQ(key > 0 ? parts->rowOfKey(key) : row, row) << step;
        }
        return keys;
    };
    const auto insertPart = [&] {
        // Inserts a part, types quantity 9 and saves it.
        return parts->insert() && parts->setValue(PartModel::Quantity, 9) && parts->save();
    };
    const auto removeFirst = [&] { return parts->setCurrentRow(0) && parts->remove(); };
    struct Step {
        const char* name;
        std::function<bool()> run;
    };
    // Each step changes the rows in its own way: re-sort, insert, cancelled insert, an edit that
    // moves a row, delete, filter, flag out, stored order, insert at the end, and unfiltered.
    const Step steps[] = {
        {"sorted", [&] { return parts->sortBy("Quantity"); }},
        {"inserted into the order", insertPart},
        {"insert cancelled", [&] { return parts->insert() && (parts->cancel(), true); }},
        {"edited to another place",
         [&] {
             return parts->setCurrentRow(1) && parts->setValue(PartModel::Quantity, 20) && parts->save();
         }},
        {"deleted", removeFirst},
        {"filtered", [&] { return parts->setHideFiltered(true); }},
        {"flagged away",
         [&] { return parts->setCurrentRow(1) && parts->toggle(PartModel::Flag) && parts->save(); }},
        {"stored order", [&] { return parts->sortBy(""); }},
        {"inserted at the end", insertPart},
        {"read again", [&] { return parts->setHideFiltered(false); }},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(step.run()) << step.name;
        keysFound(step.name);
    }
    // Gone rows are not found.
    const std::set<int> shown = keysFound("end");
    // The set has as many keys as there are rows, so no key is shown twice.
    EXPECT_EQ(shown.size(), std::size_t(parts->rowCount()));
    // Every key from 1 to 10 that no shown row holds must give -1.
    for (int key = 1; key <= 10; ++key)
        if (!shown.contains(key)) EXPECT_EQ(parts->rowOfKey(key), -1) << key;
}

TEST_F(PartsModelTest, LocatingAndCounting) {
    addPart("001", {{"Option", 1}});
    addPart("010", {{"Option", 1}, {"Flag", 1}});
    addPart("100");
    auto parts = openParts();
    // LocatePart matches the whole PartID text, so 10 does not find 010, and a miss keeps the
    // current part.
    EXPECT_TRUE(parts->LocatePart("010"));
    EXPECT_EQ(parts->currentValue(PartModel::PartID), "010");
    EXPECT_FALSE(parts->LocatePart("10"));
    EXPECT_EQ(parts->currentValue(PartModel::PartID), "010");
    // CountSelected counts parts with Option set, CountFiltered those with Flag set, and
    // selectedCount then gives the count from CountSelected.
    EXPECT_EQ(parts->CountSelected(), 2);
    EXPECT_EQ(parts->CountFiltered(), 1);
    EXPECT_EQ(parts->selectedCount(), 2);
}

TEST_F(PartsModelTest, StatusShowsWhatTheLastOptimizationDid) {
    const int placed = addPart("001");
    const int skipped = addPart("002");
    auto parts = openParts();
    FixedStatus status;
    status.placed = {placed};
    status.skipped = {skipped};
    parts->setPlacementStatus(&status);
    // A placed part shows *, a skipped one shows Skip.
    EXPECT_EQ(column(*parts, PartModel::Status), QStringList({"*", "Skip"}));
    EXPECT_FALSE(parts->isSkipped(0));
    EXPECT_TRUE(parts->isSkipped(1));
    // The probe decides for each record whether a DXF exists; here only part 001 has one.
    parts->setDxfProbe([](const PartModel::Record& r) {
        return PartModel::PartDxf{r[PartModel::PartID] == "001", "part.dxf"};
    });
    EXPECT_EQ(column(*parts, PartModel::DXF), QStringList({"true", "false"}));
}

TEST_F(PartsModelTest, InsertEditSaveAndCancelAreAnnouncedWithCountAndState) {
    addPart("001");
    PartModel parts(data());
    // A model that has not been refreshed starts inactive and cannot insert.
    EXPECT_EQ(parts.state(), DatasetState::Inactive);
    EXPECT_FALSE(parts.insert());
    ASSERT_TRUE(parts.refresh());
    ASSERT_NE(notifications.last(Dataset::Parts), nullptr);
    // The first refresh announces the parts as browsing.
    EXPECT_EQ(notifications.last(Dataset::Parts)->state, DatasetState::Browsing);

    ASSERT_TRUE(parts.insert());
    EXPECT_EQ(notifications.inserted, std::vector<Dataset>{Dataset::Parts});
    // Inserting announces the new count, 2, and the Editing state.
    EXPECT_EQ(notifications.last(Dataset::Parts)->count, 2);
    EXPECT_EQ(notifications.last(Dataset::Parts)->state, DatasetState::Editing);
    // cancel removes the unsaved row and returns to the first one.
    parts.cancel();
    EXPECT_EQ(parts.rowCount(), 1);
    EXPECT_EQ(parts.currentRow(), 0);
    EXPECT_EQ(notifications.last(Dataset::Parts)->state, DatasetState::Browsing);

    // The tool bar numbers its actions.
    EXPECT_TRUE(parts.runAction(RecordAction::Edit, Confirm::Ask));
    EXPECT_EQ(notifications.last(Dataset::Parts)->state, DatasetState::Editing);
    // Saving the unchanged edit announces browsing with the count still 1.
    EXPECT_TRUE(parts.runAction(RecordAction::Save, Confirm::Ask));
    EXPECT_EQ(notifications.last(Dataset::Parts)->state, DatasetState::Browsing);
    EXPECT_EQ(notifications.last(Dataset::Parts)->count, 1);
}

TEST_F(PartsModelTest, MovingToAnotherRowSavesThePendingEdit) {
    const int first = addPart("001");
    addPart("002");
    auto parts = openParts();
    // Quantity 7 is typed into the first row, leaving it editing.
    ASSERT_TRUE(parts->setData(parts->index(0, PartModel::Quantity), "7"));
    // Typing into the second row first saves the first row, then starts editing the second.
    ASSERT_TRUE(parts->setData(parts->index(1, PartModel::Quantity), "8"));
    EXPECT_EQ(partValue(first, "Quantity").toInt(), 7);
    EXPECT_EQ(parts->currentRow(), 1);
    EXPECT_TRUE(parts->isEditing());
}

TEST_F(PartsModelTest, TheGridFollowsTheCurrentJob) {
    // A second job with one part of its own, described as vanity.
    const int other = addJob("Bathroom");
    addPart("001");
    addPart("001", {{"ProjectID", other}, {"Description", "vanity"}});
    auto parts = openParts();
    // Only job 1's part is shown.
    ASSERT_EQ(parts->rowCount(), 1);
    // A pending edit is saved to the job it was made in.
    ASSERT_TRUE(parts->setData(parts->index(0, PartModel::Description), "kept"));
    // Switching the job saves the pending edit to job 1 and then reads the other job's parts.
    data().setCurrentJob(other, "Bathroom", 0, 0);
    EXPECT_EQ(column(*parts, PartModel::Description), QStringList{"vanity"});
    EXPECT_EQ(QueryValue(db(), "SELECT [ProjectID] FROM [Parts] WHERE [Description] = 'kept'").toInt(), 1);
    // A part inserted now belongs to the other job and gets the ID after that job's 001.
    ASSERT_TRUE(parts->insert());
    ASSERT_TRUE(parts->save());
    EXPECT_EQ(partValue(parts->currentKey(), "ProjectID").toInt(), other);
    EXPECT_EQ(partValue(parts->currentKey(), "PartID").toString(), "002");

    // Job 0 leaves no job open: no rows and no inserts.
    data().setCurrentJob(0, "", 0, 0);
    EXPECT_EQ(parts->rowCount(), 0);
    EXPECT_FALSE(parts->insert());
    ASSERT_FALSE(reports.reports.empty());
    // The refusal comes as an Action report for Insert.
    EXPECT_EQ(reports.reports.back(),
              (ModelReports::Report{ModelReports::Kind::Action, -1, int(RecordAction::Insert),
                                    "Open a job before adding parts."}));
}

} // namespace
