// The joinery dialog without widgets: a part row's columns shown in their boxes and saved back as one undo
// step, the cabinet number as three digits and CabNum kept in step with it.
#include "test_parts_fixture.h"

#include "data/part_model.h"
#include "session/job_undo.h"
#include "session/joinery_editor.h"
#include "session/session.h"

#include <QUndoStack>

namespace {

// The session is a member so TearDown destroys it before the RecordsTest data it uses.
class JoineryEditorTest : public RecordsTest {
protected:
    void TearDown() override {
        session.reset();
        RecordsTest::TearDown();
    }
    void openSession() {
        session = std::make_unique<Session>(data());
        ASSERT_TRUE(session->open());
        // Each test starts with the materials list read.
        ASSERT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
    }
    std::unique_ptr<Session> session;
};

TEST_F(JoineryEditorTest, ShowsTheRowAndSavesItAsOneUndoStep) {
    const int part = addPart("012", {{"Cabinet", "004"},
                                     {"CabNum", 4},
                                     {"CabType", 2},
                                     {"PartType", 1},
                                     {"Stretchers", "2,,18"},
                                     {"Gaps", "10,3,0,0"},
                                     {"Rule", "Kitchen"}});
    openSession();
    ASSERT_TRUE(session->parts().locateKey(part));
    JoineryEditor editor(*session);
    ASSERT_TRUE(editor.load()) << editor.errorString().toStdString();
    EXPECT_EQ(editor.cabinet, "004");
    EXPECT_EQ(editor.cabType, 2);
    EXPECT_EQ(editor.rule, "Kitchen");
    // "2,,18": count 2, adjust 0, thickness 18 and an empty attribute box.
    const QStringList stretchers = editor.boxes[std::size_t(JoineryColumn::Stretchers)];
    EXPECT_EQ(stretchers.mid(0, 4), (QStringList{"2", "0", "18", ""}));

    editor.cabinet = "7";
    editor.rule = "Bath";
    editor.setGapBit(2, true); // "Split Top"
    editor.setGapBit(4, true); // "Has Back"
    // Bits 2 and 4 give 4 + 16 = 20 in the gap-bits box.
    EXPECT_EQ(editor.boxes[std::size_t(JoineryColumn::Gaps)].value(GapBitsBox), "20");
    ASSERT_TRUE(editor.save()) << editor.errorString().toStdString();
    // The cabinet "7" is padded to "007", and CabNum follows as 7.
    EXPECT_EQ(partValue(part, "Cabinet").toString(), "007");
    EXPECT_EQ(partValue(part, "CabNum").toInt(), 7);
    EXPECT_EQ(partValue(part, "Rule").toString(), "Bath");
    EXPECT_EQ(partValue(part, "Gaps").toString().section(u',', 3, 3), "20");
    // The empty adjust box is saved as 0.
    EXPECT_EQ(partValue(part, "Stretchers").toString().section(u',', 0, 2), "2,0,18");

    // One step undoes it all.
    ASSERT_TRUE(session->undo().stack().canUndo());
    session->undo().undo();
    EXPECT_EQ(partValue(part, "Cabinet").toString(), "004");
    EXPECT_EQ(partValue(part, "CabNum").toInt(), 4);
    EXPECT_EQ(partValue(part, "Rule").toString(), "Kitchen");
}

TEST_F(JoineryEditorTest, ACabinetThatIsNoNumberIsRefusedAndNothingChanges) {
    const int part = addPart("001", {{"Cabinet", "004"}, {"CabNum", 4}});
    openSession();
    ASSERT_TRUE(session->parts().locateKey(part));
    JoineryEditor editor(*session);
    ASSERT_TRUE(editor.load());
    editor.cabinet = "four";
    // A cabinet that is not a number fails the save with an error text, and the row is left
    // unchanged.
    EXPECT_FALSE(editor.save());
    EXPECT_FALSE(editor.errorString().isEmpty());
    EXPECT_EQ(partValue(part, "Cabinet").toString(), "004");
}

TEST_F(JoineryEditorTest, EveryPartSaveKeepsCabNumInStepWithTheCabinet) {
    const int part = addPart("001", {{"Cabinet", "004"}, {"CabNum", 99}});
    openSession();
    PartModel& parts = session->parts();
    ASSERT_TRUE(parts.locateKey(part));
    // A plain grid save, not the editor, also derives CabNum from "012", replacing 99 with 12.
    ASSERT_TRUE(parts.edit());
    ASSERT_TRUE(parts.setValue(PartModel::Cabinet, QStringLiteral("012")));
    ASSERT_TRUE(parts.save()) << parts.errorString().toStdString();
    EXPECT_EQ(partValue(part, "CabNum").toInt(), 12);
}

} // namespace
