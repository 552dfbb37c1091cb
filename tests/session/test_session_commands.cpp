// The grid commands of the session and what its models show of each other: toggles, tool bar actions,
// the last optimization's status and follow-ups of sheet and edging changes.
#include "test_parts_fixture.h"

#include "data/job_store.h"
#include "session/session.h"

namespace {

// Fixture for the session's commands: every test opens its Session through openSession, over the
// records fixture's data module.
class SessionCommandsTest : public RecordsTest {
protected:
    // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros return from the function
    // and so can only be used in functions returning void. A failed open is reported and the
    // session is still returned.
    std::unique_ptr<Session> openSession() {
        auto session = std::make_unique<Session>(data());
        EXPECT_TRUE(session->open());
        return session;
    }
};

class RecordedActions : public RecordActions {
public:
    std::vector<RecordAction> actions;
    std::vector<Confirm> confirms;
    bool runAction(RecordAction action, Confirm confirm) override {
        actions.push_back(action);
        confirms.push_back(confirm);
        return true;
    }
};

// ToggleField flips a 0/1 column for the current part or material. Here Base 0→1, Flag 1→0, Option
// 0→1 on the part, and HasGrain on the material. The edits stay pending until each model is saved.
TEST_F(SessionCommandsTest, ToggleFieldInvertsOnlyItsFourColumns) {
    const int oak = addMaterial("Oak", "18.0");
    const int part = addPart("001", {{"Base", 0}, {"Flag", 1}, {"Option", 0}});
    auto session = openSession();
    for (const char* name : {"Base", "Flag", "Option", "HasGrain"})
        EXPECT_TRUE(session->ToggleField(name)) << name;
    // Toggling starts an edit on both models without saving either one, so both saves below are
    // needed before the stored rows change.
    EXPECT_TRUE(session->parts().isEditing());
    EXPECT_TRUE(session->materials().isEditing());
    ASSERT_TRUE(session->parts().save());
    ASSERT_TRUE(session->materials().save());
    EXPECT_EQ(partValue(part, "Base").toInt(), 1);
    EXPECT_EQ(partValue(part, "Flag").toInt(), 0);
    EXPECT_EQ(partValue(part, "Option").toInt(), 1);
    EXPECT_EQ(materialValue(oak, "HasGrain").toInt(), 1);

    // Any other name is refused, including a column that exists (Quantity), a different case
    // ("flag") and an empty name.
    for (const char* name : {"Quantity", "flag", "", "Material"})
        EXPECT_FALSE(session->ToggleField(name)) << name;
    // The parts were saved above, so this shows that the refused names opened no new edit.
    EXPECT_FALSE(session->parts().isEditing());
}

// NavigateAction(dataset, action) runs a tool bar action. Datasets 0 to 3 are parts, materials,
// off-cuts and edgings, as the inserted list below confirms. Action 0 inserts a record.
TEST_F(SessionCommandsTest, NavigateActionRunsTheToolBarActionOnItsDataset) {
    auto session = openSession();
    EXPECT_TRUE(session->NavigateAction(0, 0));
    EXPECT_TRUE(session->parts().isInserting());
    // Action 4 on the parts drops the row that was just inserted, leaving none.
    EXPECT_TRUE(session->NavigateAction(0, 4));
    EXPECT_EQ(session->parts().rowCount(), 0);
    EXPECT_TRUE(session->NavigateAction(1, 0));
    // Action 3 after an insert stores the new record, so the [Material] table then holds one row.
    EXPECT_TRUE(session->NavigateAction(1, 3));
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Material]").toInt(), 1);
    EXPECT_TRUE(session->NavigateAction(2, 0));
    EXPECT_TRUE(session->NavigateAction(2, 3));
    // Off-cuts are stored in the [Partial] table.
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Partial]").toInt(), 1);
    EXPECT_TRUE(session->NavigateAction(3, 0));
    EXPECT_TRUE(session->edgings().isInserting());
    // One insert notification per dataset, in the order the inserts ran.
    EXPECT_EQ(notifications.inserted,
              std::vector<Dataset>({Dataset::Parts, Dataset::Materials, Dataset::OffCuts, Dataset::Edgings}));

    // Without a jobs dataset there is nothing to run; with one it gets the action.
    EXPECT_FALSE(session->NavigateAction(4, 2));
    // Dataset 4 is handed on to whatever jobs actions are set. Action 1 arrives as Delete, and
    // with no Confirm argument it arrives as Confirm::Ask.
    RecordedActions jobs;
    session->setJobsActions(&jobs);
    EXPECT_TRUE(session->NavigateAction(4, 1));
    EXPECT_TRUE(session->NavigateAction(4, 1, Confirm::Skip));
    EXPECT_EQ(jobs.actions, std::vector<RecordAction>({RecordAction::Delete, RecordAction::Delete}));
    EXPECT_EQ(jobs.confirms, std::vector<Confirm>({Confirm::Ask, Confirm::Skip}));
    // Indices outside either range are refused on both sides.
    for (const auto& [dataset, action] : {std::pair{5, 0}, {-1, 0}, {0, 5}, {0, -1}})
        EXPECT_FALSE(session->NavigateAction(dataset, action)) << dataset << " " << action;
}

// Status shows "*" only for parts in the last optimization's accepted list, and "Skip" otherwise.
TEST_F(SessionCommandsTest, StatusFollowsTheLastOptimizationsLists) {
    const int placed = addPart("001");
    const int tooLarge = addPart("002", {{"Quantity", 2}});
    addPart("003");
    auto session = openSession();
    const PartModel& parts = session->parts();
    // Reads the Status column row by row; the rows here are the three parts in the order they were
    // added.
    const auto statuses = [&] {
        QStringList out;
        for (int row = 0; row < parts.rowCount(); ++row)
            out << parts.value(row, PartModel::Status).toString();
        return out;
    };
    EXPECT_EQ(statuses(), QStringList({"Skip", "Skip", "Skip"}));
    // Part 001 is accepted; part 002 is in the skipped list with a count of 2 instances.
    session->setOptimizationLists({placed}, {{tooLarge, 2}});
    EXPECT_EQ(statuses(), QStringList({"*", "Skip", "Skip"}));
    // isSkipped is set apart from the status text: rows 1 and 2 both show "Skip", but only row 1
    // is in the skipped list.
    EXPECT_FALSE(parts.isSkipped(0));
    EXPECT_TRUE(parts.isSkipped(1));
    EXPECT_FALSE(parts.isSkipped(2));
    // The count paired with each skipped part is summed, so here it is 2.
    EXPECT_EQ(session->skippedInstances(), 2);
    // Clearing the lists returns every row to "Skip".
    session->clearOptimizationLists();
    EXPECT_EQ(statuses(), QStringList({"Skip", "Skip", "Skip"}));
}

// Parts show edging colours and material names by lookup, so saved changes appear without
// reopening.
TEST_F(SessionCommandsTest, PartsShowSheetAndEdgingChangesAtOnce) {
    const int oak = addMaterial("Oak", "18.0");
    addPart("001", {{"MaterialID", oak}, {"Edging", "W---"}});
    auto session = openSession();
    PartModel& parts = session->parts();
    // Edge_1 follows the part's edging code "W". Until an edging with that code exists it reads
    // -1.
    EXPECT_EQ(parts.value(0, PartModel::Edge_1).toInt(), -1);
    EXPECT_EQ(parts.value(0, PartModel::Material), "Oak");

    EdgingModel& edgings = session->edgings();
    ASSERT_TRUE(edgings.insert());
    ASSERT_TRUE(edgings.setValue(EdgingModel::Code, "W"));
    ASSERT_TRUE(edgings.setValue(EdgingModel::Color, 0x123456));
    ASSERT_TRUE(edgings.save());
    // Saving edging W with colour 0x123456 turns Edge_1 into that colour at once.
    EXPECT_EQ(parts.value(0, PartModel::Edge_1).toInt(), 0x123456);

    // Moves the materials model onto oak's row before editing it.
    ASSERT_TRUE(session->materials().LocateMaterial(oak));
    ASSERT_TRUE(session->materials().setValue(MaterialModel::Material, "Red oak"));
    ASSERT_TRUE(session->materials().save());
    EXPECT_EQ(parts.value(0, PartModel::Material), "Red oak");

    // Removing the edging, without asking, turns Edge_1 back to -1.
    ASSERT_TRUE(edgings.remove(Confirm::Skip));
    EXPECT_EQ(parts.value(0, PartModel::Edge_1).toInt(), -1);
}

// A job selected through the store reloads the session's parts and materials list, or waits until
// a SessionBusy guard is released.
TEST_F(SessionCommandsTest, AJobOpenedAnewRebuildsTheMaterialsListOnceTheSessionIsFree) {
    const int oak = addMaterial("Oak", "18.0");
    const int pine = addMaterial("Pine", "12.0");
    const int kitchen =
        addPart("001", {{"MaterialID", oak}, {"SavedMaterial", "Oak"}, {"Thickness", "18.0"}});
    const int bath = addJob("Bath");
    addPart("001",
            {{"ProjectID", bath}, {"MaterialID", pine}, {"SavedMaterial", "Pine"}, {"Thickness", "12.0"}});
    QString defaultName;
    JobStore store(data());
    // Job 1's name is read first so the test can switch back to it later.
    ASSERT_TRUE(store.jobName(1, defaultName));
    auto session = openSession();
    std::vector<Session::PartsRead> reloads;
    QObject::connect(session.get(), &Session::jobReloaded,
                     [&reloads](Session::PartsRead result) { reloads.push_back(result); });
    // Each line reads thickness, then name, in the unit passed: "18 - Oak" for 18 mm oak.
    const auto lines = [&session] { return session->materialsList().displayTexts(Millimetres); };
    ASSERT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
    // Marks the kitchen part as accepted, so the next step can show the list being dropped on a
    // switch.
    session->setOptimizationLists({kitchen}, {});
    EXPECT_EQ(lines(), QStringList{"18 - Oak"});

    // Selecting another job shows its materials, and the last optimization's lists go with the old job.
    ASSERT_TRUE(store.selectJob("Bath"));
    EXPECT_EQ(lines(), QStringList{"12 - Pine"});
    EXPECT_TRUE(session->acceptedParts().empty());
    EXPECT_EQ(session->parts().jobId(), bath);
    EXPECT_EQ(reloads, std::vector<Session::PartsRead>{Session::PartsRead::Done});

    // While busy the list waits, and is rebuilt once when the session is free again.
    {
        // While this guard lives, job switches are held back.
        const SessionBusy busy(*session);
        ASSERT_TRUE(store.selectJob(defaultName));
        ASSERT_TRUE(store.selectJob("Bath"));
        ASSERT_TRUE(store.selectJob(defaultName));
        // Three switches left the list on Pine, with no extra reload emitted.
        EXPECT_EQ(lines(), QStringList{"12 - Pine"});
        EXPECT_EQ(reloads.size(), 1u);
    }
    // After the guard ends there is one rebuild, for the job selected last (the default job), and
    // one reload signal.
    EXPECT_EQ(lines(), QStringList{"18 - Oak"});
    EXPECT_EQ(reloads.size(), 2u);

    // The current job's data deleted: nothing is left to list.
    ASSERT_TRUE(store.deleteJobData(1));
    // Deleting the current job's data empties both the list and the parts, and counts as a reload.
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(session->parts().rowCount(), 0);
    EXPECT_EQ(reloads.size(), 3u);
    // Renaming is no reset.
    ASSERT_TRUE(store.renameJob(1, "Kitchen"));
    EXPECT_EQ(data().currentJobName(), "Kitchen");
    EXPECT_EQ(reloads.size(), 3u);
}

// A changed DisplayUnits setting emits settingsChanged once and redraws both the materials list
// and the parts grid.
TEST_F(SessionCommandsTest, AChangedSettingIsAnnouncedAndShownAnew) {
    const int oak = addMaterial("Oak", "12.7");
    // TH holds the thickness as a number beside the Thickness text.
    addPart("001", {{"MaterialID", oak}, {"SavedMaterial", "Oak"}, {"Thickness", "12.7"}, {"TH", 12.7}});
    auto session = openSession();
    ASSERT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
    int announced = 0, partsRedrawn = 0;
    QObject::connect(&data(), &DataModule::settingsChanged, [&announced] { ++announced; });
    QObject::connect(&session->parts(), &QAbstractItemModel::dataChanged,
                     [&partsRedrawn] { ++partsRedrawn; });
    MaterialsList& list = session->materialsList();
    EXPECT_EQ(list.data(list.index(0), Qt::DisplayRole), "12.7 - Oak");

    data().setSetting<"DisplayUnits">(StoredCode(FractionalInches));
    EXPECT_EQ(announced, 1);
    // GE, because the number of dataChanged emissions per redraw is not fixed.
    EXPECT_GE(partsRedrawn, 1);
    // 12.7 mm shown in fractional inches reads "1/2".
    EXPECT_EQ(list.data(list.index(0), Qt::DisplayRole), "1/2 - Oak");
    EXPECT_EQ(session->parts().data(session->parts().index(0, PartModel::Thickness_)), "1/2");
    // The same value again is no change.
    data().setSetting<"DisplayUnits">(StoredCode(FractionalInches));
    EXPECT_EQ(announced, 1);

    // A whole Settings copy with one field changed is announced like a single setting, and setting
    // the same copy again emits nothing.
    Settings changed = data().settings();
    changed.set<"DisplayUnits">(StoredCode(Millimetres));
    data().setSettings(changed);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(list.data(list.index(0), Qt::DisplayRole), "12.7 - Oak");
    data().setSettings(changed);
    EXPECT_EQ(announced, 2);
}

} // namespace
