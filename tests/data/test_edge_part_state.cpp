// The edge editor without its widgets: the four edges of a part's edging text as shown, the code chosen for
// an edge, and the text written back to the part (also when the part cannot be saved).
#include "test_parts_fixture.h"

#include "data/edge_part_state.h"
#include "data/edging_list.h"
#include "data/part_model.h"

namespace {

// The fixture's three edgings carry a thickness and a stored colour. The list shared by every test
// is rebuilt from the table once they are written, so it holds them.
class EdgePartStateTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        addEdging("W", 1.0, {{"Color", 0x00FF00}});
        addEdging("A", 2.0, {{"Color", 0x0000FF}});
        addEdging("B", 0.5, {{"Color", 0xFF0000}});
        QString error;
        ASSERT_TRUE(list.RebuildEdgingList(db(), &error)) << error.toStdString();
    }
    EdgingList list;
};

TEST_F(EdgePartStateTest, EachEdgeShowsItsCodeColourAndThickness) {
    EdgePartState state(list, LengthUnit::Millimetres);
    // Edges 1 and 3 banded; "w" is W, as everywhere else in the program; X is no edging at all.
    state.open("W--w-");
    EXPECT_EQ(state.edge(1), (EdgeShown{"W", 0x00FF00, "1"}));
    EXPECT_EQ(state.edge(2), (EdgeShown{}));
    // A lowercase code keeps the letters as typed but takes the colour and thickness of the edging
    // W.
    EXPECT_EQ(state.edge(3), (EdgeShown{"w", 0x00FF00, "1"}));
    EXPECT_EQ(state.edge(4), (EdgeShown{}));
    state.open("X-A");
    // A code missing from the list shows colour -1 and no thickness. Its text is kept and written
    // back unchanged.
    EXPECT_EQ(state.edge(1), (EdgeShown{"X", -1, ""})) << "an unknown code shows without colour";
    EXPECT_EQ(state.edge(2), (EdgeShown{"A", 0x0000FF, "2"}));
    // The edging text is rebuilt from the four edges, so the shorter "X-A" is written with three
    // dashes.
    EXPECT_EQ(state.edgingText(), "X-A--");

    EdgePartState inches(list, LengthUnit::DecimalInches);
    inches.open("---B");
    // The thickness is formatted in the state's unit: 0.5 mm in decimal inches is not the text
    // "0.5".
    EXPECT_EQ(inches.edge(4).thickness, FormatLength(LengthUnit::DecimalInches, 0.5));
    EXPECT_NE(inches.edge(4).thickness, "0.5");
}

TEST_F(EdgePartStateTest, ChoosingAnEdgeKeepsTheOthersAndAlwaysWritesThreeDashes) {
    struct Case {
        QString edging;
        int edge;
        QString code;
        QString written;
    };
    // Examples: "A-B-W-A-junk" with edge 3 set to B keeps only four items, "A-B-B-A". Setting edge
    // 2 of "A-A--" to an empty code clears it, "A---". The code " B " is trimmed before it is
    // stored.
    const Case cases[] = {
        {"A", 4, "B", "A---B"},           {"", 1, "W", "W---"},
        {"A-A--", 2, "", "A---"},         {"A-B-W-A-junk", 3, "B", "A-B-B-A"},
        {"A-A-A-A", 1, " B ", "B-A-A-A"},
    };
    for (const Case& c : cases) {
        EdgePartState state(list, LengthUnit::Millimetres);
        state.open(c.edging);
        state.setEdgeCode(c.edge, c.code);
        EXPECT_EQ(state.edgingText(), c.written) << c.edging.toStdString() << " edge " << c.edge;
        // The four codes joined give the same text, so codes() and edgingText() cannot disagree.
        EXPECT_EQ(JoinEdging(state.codes()), c.written);
    }
}

TEST_F(EdgePartStateTest, OkWritesTheTextIntoTheCurrentPartAndSavesIt) {
    const int id = addPart("001", {{"Edging", "A"}});
    PartModel parts(data());
    parts.setEdgingList(&list);
    ASSERT_TRUE(parts.refresh());
    ASSERT_TRUE(parts.locateKey(id));
    EdgePartState state(list, LengthUnit::Millimetres);
    state.open(parts.currentValue(PartModel::Edging).toString());
    state.setEdgeCode(4, "B");
    // WriteEdgePart puts the text into the current part's Edging and saves it. After the save,
    // Edge4 reads the fourth code from the saved text.
    ASSERT_TRUE(WriteEdgePart(parts, state.edgingText()));
    EXPECT_EQ(partValue(id, "Edging").toString(), "A---B");
    EXPECT_FALSE(parts.isEditing());
    EXPECT_EQ(parts.currentValue(PartModel::Edge4), "B");
}

TEST_F(EdgePartStateTest, APartThatCannotBeSavedKeepsItsEdging) {
    const int id = addPart("001", {{"Edging", "A"}, {"Note", "n"}});
    PartModel parts(data());
    ASSERT_TRUE(parts.refresh());
    ASSERT_TRUE(parts.locateKey(id));
    // The trigger makes every update of Parts fail, so each save below is refused.
    ASSERT_TRUE(Exec(db(), "CREATE TRIGGER [NoSave] BEFORE UPDATE ON [Parts] "
                           "BEGIN SELECT RAISE(ABORT, 'parts are locked'); END"));

    // The failed write drops its own edit, leaving no edit pending and the part's edging as it
    // was.
    EXPECT_FALSE(WriteEdgePart(parts, "A---B"));
    EXPECT_FALSE(parts.isEditing());
    EXPECT_EQ(parts.currentValue(PartModel::Edging), "A");

    // An edit begun before stays pending, with the part's own edging.
    ASSERT_TRUE(parts.setValue(PartModel::Note, "changed"));
    // When an edit was already pending, the failed write leaves it pending with its other changes.
    // Only the edging stays as it was.
    EXPECT_FALSE(WriteEdgePart(parts, "A---B"));
    EXPECT_TRUE(parts.isEditing());
    EXPECT_EQ(parts.currentValue(PartModel::Edging), "A");
    EXPECT_EQ(parts.currentValue(PartModel::Note), "changed");
    parts.cancel();
    // Cancelling drops the pending edit, and the stored edging was never changed.
    EXPECT_EQ(partValue(id, "Edging").toString(), "A");

    PartModel empty(data());
    // A model that was never refreshed has no current part, so nothing is written.
    EXPECT_FALSE(WriteEdgePart(empty, "A---")) << "no current part";
}

} // namespace
