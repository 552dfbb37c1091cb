// The edging window without its widgets: the enabled record commands, a colour chosen through the
// prompter, choosing an edging, the title sorts (the Cost title sorts by cost), closing with a pending
// edit and the symbol column.
#include "test_parts_fixture.h"

#include "data/edging_model.h"
#include "data/edging_window_state.h"
#include "data/palette.h"

namespace {

using Mode = EdgingWindowState::Mode;

// The fixture's three edgings differ in cost, thickness and description, so each title sort gives
// its own order. Only B has a stored colour, 0x0000FF.
class EdgingWindowStateTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        addEdging("B", 1.0, {{"Cost", 300}, {"Description", "x"}, {"Color", 0x0000FF}});
        addEdging("C", 3.0, {{"Cost", 100}, {"Description", "x"}});
        addEdging("A", 2.0, {{"Cost", 200}, {"Description", "y"}});
    }
    QStringList codes(const EdgingModel& model) const {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.value(row, EdgingModel::Code).toString();
        return out;
    }
    QString currentCode(const EdgingModel& model) const {
        return model.currentValue(EdgingModel::Code).toString();
    }
};

// Fields are add, delete, edit, save and cancel, in the order printed below. Inactive enables
// nothing, browsing enables add always and delete and edit only with rows, and editing enables
// only save and cancel, whatever the row count.
TEST(RecordButtons, FollowTheStateAndWhetherThereAreRecords) {
    struct Case {
        int count;
        DatasetState state;
        RecordButtonStates buttons;
    };
    const Case cases[] = {
        {0, DatasetState::Inactive, {}},
        {3, DatasetState::Inactive, {}},
        {0, DatasetState::Browsing, {true, false, false, false, false}},
        {3, DatasetState::Browsing, {true, true, true, false, false}},
        {3, DatasetState::Editing, {false, false, false, true, true}},
        // A first row being inserted into an empty table.
        {1, DatasetState::Editing, {false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        const RecordButtonStates b = RecordButtons(c.count, c.state);
        EXPECT_EQ(b, c.buttons) << c.count << " rows, state " << int(c.state) << ": add " << b.add
                                << " delete " << b.remove << " edit " << b.edit << " save " << b.save
                                << " cancel " << b.cancel;
    }
}

// Stored colours and RGB values swap their lowest and highest bytes. The top byte is dropped:
// 0x7F123456 reads as 0x563412, and -1 as 0xFFFFFF. So the way back gives the stored value masked
// to 24 bits.
TEST(StoredColours, SwapRedAndBlueBothWays) {
    struct Case {
        int stored;
        quint32 rgb;
    };
    const Case cases[] = {{0x0000FF, 0xFF0000}, {0xFF0000, 0x0000FF},   {0x00FF00, 0x00FF00},
                          {0x123456, 0x563412}, {0x7F123456, 0x563412}, {-1, 0xFFFFFF}};
    for (const Case& c : cases) {
        EXPECT_EQ(RgbOfStoredColour(c.stored), c.rgb) << std::hex << c.stored;
        EXPECT_EQ(StoredColourOfRgb(c.rgb), c.stored & 0xFFFFFF) << std::hex << c.rgb;
    }
}

TEST_F(EdgingWindowStateTest, TheCommandsFollowTheRowsAndTheirState) {
    EdgingModel model(data());
    EdgingWindowState state(data(), model, Mode::Edit);
    int changes = 0;
    // The state follows the model's own changes through its changed signal, without being told.
    QObject::connect(&state, &EdgingWindowState::changed, [&] { ++changes; });
    EXPECT_EQ(state.buttons(), RecordButtonStates{}) << "nothing before the rows are read";
    ASSERT_TRUE(state.open());
    EXPECT_EQ(state.count(), 3);
    EXPECT_EQ(state.buttons(), (RecordButtonStates{true, true, true, false, false}));
    // canSelect is false in Mode::Edit even with rows.
    EXPECT_FALSE(state.canSelect()) << "only a window opened to choose selects";

    changes = 0;
    ASSERT_TRUE(model.insert());
    EXPECT_GT(changes, 0);
    EXPECT_EQ(state.count(), 4);
    EXPECT_EQ(state.buttons(), (RecordButtonStates{false, false, false, true, true}));
    ASSERT_TRUE(model.setData(model.index(model.currentRow(), EdgingModel::Code), "D"));
    ASSERT_TRUE(model.save());
    EXPECT_EQ(state.buttons(), (RecordButtonStates{true, true, true, false, false}));

    // With the last row gone only Add is left.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(model.remove(Confirm::Skip));
    EXPECT_EQ(state.count(), 0);
    EXPECT_EQ(state.buttons(), (RecordButtonStates{true, false, false, false, false}));
}

TEST_F(EdgingWindowStateTest, AColourChosenGoesIntoTheRowAsStoredAndIsSavedWithIt) {
    EdgingModel model(data());
    EdgingWindowState state(data(), model, Mode::Edit);
    ASSERT_TRUE(state.open());
    const int rowB = codes(model).indexOf("B");
    ASSERT_GE(rowB, 0);
    ASSERT_TRUE(model.setCurrentRow(0));

    // Cancelled: nothing changes and the row is not put into edit mode.
    EXPECT_FALSE(state.changeColour(rowB));
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(model.value(rowB, EdgingModel::Color).toInt(), 0x0000FF);

    prompter.asked.clear();
    prompter.colours = {0x112233};
    EXPECT_TRUE(state.changeColour(rowB));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].kind, ScriptedPrompter::Kind::Colour);
    // The dialog gets the RGB form of the stored 0x0000FF, which is 0xFF0000.
    EXPECT_EQ(quint32(prompter.asked[0].current), 0xFF0000u) << "the dialog starts from the row's red";
    EXPECT_EQ(prompter.asked[0].caption, "Edging");
    // Although row 0 was current, changing the colour of row B makes B the current row before its
    // edit begins.
    EXPECT_EQ(currentCode(model), "B");
    EXPECT_TRUE(model.isEditing());
    // The picked RGB 0x112233 goes into the row in stored form, 0x332211.
    EXPECT_EQ(model.currentValue(EdgingModel::Color).toInt(), 0x332211);
    ASSERT_TRUE(model.save());
    EXPECT_EQ(QueryValue(db(), "SELECT [Color] FROM [Edging] WHERE [Code] = 'B'").toInt(), 0x332211);
    EXPECT_TRUE(data().materialsChanged);
}

TEST_F(EdgingWindowStateTest, ChoosingStartsOnTheEdgesCodeAndReturnsTheCurrentRowsCode) {
    EdgingModel model(data());
    EdgingWindowState state(data(), model, Mode::Choose);
    // In Mode::Choose, open(code) makes the row with that code current, and select() returns the
    // current row's code.
    ASSERT_TRUE(state.open("A"));
    EXPECT_EQ(currentCode(model), "A");
    EXPECT_TRUE(state.canSelect());
    EXPECT_EQ(state.select(), std::optional<QString>("A"));

    // The code must match exactly; otherwise the row shown before stays current.
    ASSERT_TRUE(model.LocateEdging("C"));
    // "b" matches no code exactly, so C, located before, stays current.
    ASSERT_TRUE(state.open("b"));
    EXPECT_EQ(currentCode(model), "C");

    // A new edging is saved before it is chosen; one that cannot be saved is not chosen.
    ASSERT_TRUE(model.insert());
    // The inserted row has no code and cannot be saved, so nothing is chosen and the row stays in
    // edit mode.
    EXPECT_EQ(state.select(), std::nullopt);
    EXPECT_TRUE(model.isEditing());
    ASSERT_TRUE(model.setData(model.index(model.currentRow(), EdgingModel::Code), "N1"));
    // Once the row has a code, select() saves it and then returns its code.
    EXPECT_EQ(state.select(), std::optional<QString>("N1"));
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Edging] WHERE [Code] = 'N1'").toInt(), 1);
}

TEST_F(EdgingWindowStateTest, NothingIsChosenFromAnEmptyList) {
    ASSERT_TRUE(Exec(db(), "DELETE FROM [Edging]"));
    EdgingModel model(data());
    EdgingWindowState state(data(), model, Mode::Choose);
    ASSERT_TRUE(state.open("A"));
    // With no rows there is nothing to choose, even in Mode::Choose.
    EXPECT_FALSE(state.canSelect());
    EXPECT_EQ(state.select(), std::nullopt);
}

TEST_F(EdgingWindowStateTest, TheCostTitleSortsByCostAndTheThicknessTitleByThickness) {
    EdgingModel model(data());
    EdgingWindowState state(data(), model, Mode::Edit);
    ASSERT_TRUE(state.open());
    // The window opens by code, descending.
    EXPECT_EQ(state.sortColumn(), -EdgingModel::titleTag(EdgingModel::Code));
    EXPECT_EQ(codes(model), QStringList({"C", "B", "A"}));
    ASSERT_TRUE(model.LocateEdging("A"));

    struct Click {
        int column;
        QStringList order;
    };
    const Click clicks[] = {
        {EdgingModel::Cost, {"C", "A", "B"}},      // 100, 200, 300
        {EdgingModel::Cost, {"B", "A", "C"}},      // the second click turns it
        {EdgingModel::Thickness, {"B", "A", "C"}}, // 1, 2, 3
        {EdgingModel::Thickness, {"C", "A", "B"}}, {EdgingModel::Code, {"A", "B", "C"}},
    };
    int expected = 0;
    for (const Click& c : clicks) {
        const int tag = EdgingModel::titleTag(c.column);
        // A click on the title already sorted turns the order, so the expected tag changes sign. A
        // new title sorts ascending. Trace: Cost gives +tag (100, 200, 300), Cost again gives -tag
        // (B, A, C), Thickness gives +tag (1, 2, 3), again -tag, then Code gives +tag (A, B, C).
        expected = tag == std::abs(expected) ? -expected : tag;
        ASSERT_TRUE(state.sortByTitle(tag)) << model.columnName(c.column).toStdString();
        EXPECT_EQ(codes(model), c.order) << model.columnName(c.column).toStdString();
        EXPECT_EQ(state.sortColumn(), expected);
        EXPECT_EQ(currentCode(model), "A") << "the row shown stays current";
    }
    // Color has tag 0, no title sort, and a sort by tag 0 is refused.
    EXPECT_EQ(EdgingModel::titleTag(EdgingModel::Color), 0);
    EXPECT_FALSE(state.sortByTitle(0));
}

TEST_F(EdgingWindowStateTest, ClosingSavesAPendingEditAndEscapeDropsIt) {
    EdgingModel model(data());
    EdgingWindowState state(data(), model, Mode::Edit);
    ASSERT_TRUE(state.open());
    ASSERT_TRUE(model.LocateEdging("B"));
    ASSERT_TRUE(model.setData(model.index(model.currentRow(), EdgingModel::Cost), "4.5"));
    // finish() saves the pending edit. The cost "4.5" is stored as 450.
    EXPECT_TRUE(state.finish());
    EXPECT_EQ(QueryValue(db(), "SELECT [Cost] FROM [Edging] WHERE [Code] = 'B'").toInt(), 450);

    // A row that cannot be saved keeps the window open in edit mode.
    ASSERT_TRUE(model.setValue(EdgingModel::Code, ""));
    // The empty code cannot be saved, so finish() fails and the edit stays pending.
    EXPECT_FALSE(state.finish());
    EXPECT_TRUE(model.isEditing());
    // escape() drops a pending edit and returns true. With nothing pending it returns false.
    EXPECT_TRUE(state.escape());
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(currentCode(model), "B");
    EXPECT_FALSE(state.escape()) << "nothing pending: Esc closes";
    EXPECT_TRUE(state.finish());
}

// The list of names starts with "None" and has at least six entries. A typed name is matched
// without regard to case: "cross" gives SymbolID 5, and an empty text gives 0.
TEST_F(EdgingWindowStateTest, TheSymbolColumnTakesASymbolsName) {
    EdgingModel model(data());
    reports.listen(model);
    ASSERT_TRUE(model.refresh());
    const QStringList names = model.symbolNames();
    ASSERT_GE(names.size(), 6);
    EXPECT_EQ(names.first(), "None");
    EXPECT_TRUE(model.flags(model.index(0, EdgingModel::Symbol)).testFlag(Qt::ItemIsEditable));

    struct Case {
        QString typed;
        bool taken;
        int symbolId;
    };
    // The unknown "Star" is refused with a message and leaves SymbolID at 0, the value the empty
    // text set just before.
    const Case cases[] = {{"cross", true, 5}, {"Ellipse", true, 1}, {"", true, 0}, {"Star", false, 0}};
    for (const Case& c : cases) {
        reports.reports.clear();
        EXPECT_EQ(model.setData(model.index(0, EdgingModel::Symbol), c.typed), c.taken)
            << c.typed.toStdString();
        EXPECT_EQ(model.value(0, EdgingModel::SymbolID).toInt(), c.symbolId) << c.typed.toStdString();
        EXPECT_EQ(reports.messages().isEmpty(), c.taken) << c.typed.toStdString();
    }
    EXPECT_EQ(reports.messages(), QStringList{"There is no symbol \"Star\"."});
    ASSERT_TRUE(model.setData(model.index(0, EdgingModel::Symbol), "Cross"));
    // The column shows the symbol's name, while the table stores its SymbolID 5.
    EXPECT_EQ(model.value(0, EdgingModel::Symbol), "Cross");
    ASSERT_TRUE(model.save());
    EXPECT_EQ(QueryValue(db(), "SELECT [SymbolID] FROM [Edging] WHERE [ID] = " +
                                   QString::number(model.currentKey()))
                  .toInt(),
              5);
}

} // namespace
