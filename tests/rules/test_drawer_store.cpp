/*
 * Tests how drawer systems are written to and read from the rules database through the
 * RulesStoreTest fixture. Each system spans packed DrawerRules columns, 40 DrawerLayerNames rows
 * and SlidesDetail rows. Writes are checked by reading back after a restart or by counting rows
 * with SQL. Cloning and deleting are checked through the rows they leave and the texts the
 * scripted prompter records. Some tests change rows directly with SQL to check that a read reports
 * NotFound and leaves in-memory values alone.
 */
#include "rules_store_support.h"

#include "rules/rules_commands.h"

#include <gtest/gtest.h>

namespace {

// Each seed gives different names. Slots where (slot + seed) is a multiple of 9 stay a null
// QString, e.g. slots 8, 17, 26 and 35 for seed 1. The others hold a comma, apostrophes and double
// quotes that storage must keep intact.
LayerNames SampleLayerNames(unsigned seed) {
    LayerNames names;
    for (int slot = 0; slot < LayerSlotCount; ++slot)
        names[std::size_t(slot)] =
            (slot + int(seed)) % 9 == 0 ? QString() : QStringLiteral("D%1_'%2', \"q\"").arg(seed).arg(slot);
    return names;
}

// Record numbers 0, 1 and 3 leave a gap. Lengths are lengthsFrom, +100 and +200, so
// SampleSlides(300) gives 300, 400 and 500.
QList<SlideDetail> SampleSlides(int lengthsFrom) {
    return {{0, "Tandem 300", true, double(lengthsFrom), "37,261", "7,32"},
            {1, "Tandem 400", true, double(lengthsFrom + 100), "37,261,c1", "7"},
            {3, "Tandem 500", true, double(lengthsFrom + 200), "", ""}};
}

TEST_F(RulesStoreTest, WrittenDrawerSystemsReadBackEveryValue) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        // Each seed clones a new system, so each round writes and reads its own id.
        ASSERT_TRUE(data().cloneDrawerSystem(QStringLiteral("System %1").arg(seed)))
            << data().errorString().toStdString();
        const int id = data().drawerSystemId();
        tDrawers written;
        ValueMaker(seed).fill(written);
        written.note = QStringLiteral("note, 'quoted' %1").arg(seed);
        written.moreLess = int(seed % 8);
        written.layerNames = SampleLayerNames(seed);
        data().drawers() = written;
        ASSERT_TRUE(data().writeDrawerSystem(id)) << data().errorString().toStdString();

        // After main().restart() the system is read back by id, so the values compared are those
        // the write stored.
        ASSERT_TRUE(main().restart());
        ASSERT_EQ(data().readDrawerSystem(id), ReadStatus::Read);
        SCOPED_TRACE(seed);
        ExpectSameItems(written, data().drawers());
        EXPECT_EQ(data().drawers().note, written.note);
        EXPECT_EQ(data().drawers().moreLess, written.moreLess);
        EXPECT_EQ(data().drawers().layerNames, written.layerNames);
        // Each write leaves exactly 40 layer rows for the system, including rows for slots whose
        // name is null.
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM [DrawerLayerNames] WHERE [DrawerID] = %1").arg(id)),
            40);
    }
}

TEST_F(RulesStoreTest, DefaultDrawerDadoIsWrittenWithApostrophesInUnusedPlaces) {
    data().drawers() = tDrawers();
    data().drawers().layerNames = SampleLayerNames(1);
    ASSERT_TRUE(data().writeDrawerSystem(1));
    // In the drawer encoding each unused position is written as an apostrophe and the empty text
    // as one blank.
    EXPECT_EQ(QueryValue(db(), "SELECT [DrawerDado] FROM [DrawerRules] WHERE [ID] = 1").toString(),
              "0,6,',',',5, ,1,8,',',5,1,1,3,0,3,0");
    ASSERT_EQ(data().readDrawerSystem(1), ReadStatus::Read);
    // An empty text is stored as one blank and reads back as one; the stored form stays the same.
    EXPECT_EQ(data().drawers().text("EditDrawerBlindPurpose"), " ");
    EXPECT_EQ(data().drawers().number("EditDrawerBlindWidth"), 6);
    EXPECT_EQ(data().drawers().number("EditDrawerBlindFrontShortBy"), 3);
    // Packing what was read gives the default columns again, so a read-then-write cycle leaves the
    // stored form unchanged.
    EXPECT_EQ(data().drawers().packedColumns(), tDrawers().packedColumns());
}

TEST_F(RulesStoreTest, SlideDetailsReadBackAndSelectTheLongestThatFits) {
    ASSERT_TRUE(data().writeSlideDetails(1, SampleSlides(300)));
    // The rows read back keep their record numbers, including the gap at 2.
    EXPECT_EQ(data().readSlideDetails(1), SampleSlides(300));
    // Writing replaces every row.
    ASSERT_TRUE(data().writeSlideDetails(1, SampleSlides(300)));
    // A second write of the same three rows still leaves three rows, not six.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [SlidesDetail] WHERE [DetailID] = 1"), 3);

    // selectSlide picks the longest included slide no longer than the depth. 450 takes the 400
    // slide with holes "37,261,c1", and 300 matches the 300 slide exactly. 250 is shorter than
    // every slide, so found is false. 500 and 10000 both take the 500 slide, whose holes are
    // empty.
    const struct {
        double depth;
        bool found;
        const char* holes;
    } cases[] = {{450, true, "37,261,c1"},
                 {250, false, ""},
                 {500, true, ""},
                 {300, true, "37,261"},
                 {10000, true, ""}};
    for (const auto& c : cases) {
        const std::optional<SlideSelection> slide = data().selectSlide("default", c.depth);
        ASSERT_TRUE(slide.has_value());
        EXPECT_EQ(slide->found, c.found) << c.depth;
        EXPECT_EQ(slide->holes, c.holes) << c.depth;
        if (c.found) {
            EXPECT_EQ(slide->detailId, 1);
        }
    }
    // A slide left out is passed over; another system's name finds nothing.
    Exec(db(), "UPDATE [SlidesDetail] SET [Include] = 0 WHERE [Record] = 1");
    EXPECT_EQ(data().selectSlide("default", 450)->holes, "37,261");
    EXPECT_FALSE(data().selectSlide("Other", 450)->found);
}

TEST_F(RulesStoreTest, DrawerClonesCopyLayersAndSlidesButNotTheNote) {
    data().drawers().note = "source";
    data().drawers().moreLess = 5;
    data().drawers().setNumber("EditDrConstructDiameter", 7.25);
    ASSERT_TRUE(data().writeDrawerSystem(1));
    ASSERT_TRUE(data().writeSlideDetails(1, SampleSlides(300)));

    // The clone gets the next id, 2, and records 1 as its source. It copies values, layers and
    // slides but starts with an empty note and moreLess 0.
    ASSERT_TRUE(data().cloneDrawerSystem("Blum")) << data().errorString().toStdString();
    EXPECT_EQ(data().drawerSystemId(), 2);
    EXPECT_EQ(data().drawerCloneSourceId(), 1);
    EXPECT_EQ(data().drawerSystemName(), "Blum");
    EXPECT_EQ(data().drawers().note, "");
    EXPECT_EQ(data().drawers().moreLess, 0);
    EXPECT_EQ(data().drawers().number("EditDrConstructDiameter"), 7.25);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [DrawerLayerNames] WHERE [DrawerID] = 2"), 40);
    EXPECT_EQ(data().readSlideDetails(2), SampleSlides(300));
    // The clone's Note column is SQL NULL, not an empty string.
    EXPECT_TRUE(QueryValue(db(), "SELECT [Note] FROM [Drawers] WHERE [ID] = 2").isNull());
    // The machining finds the clone by name.
    ASSERT_NE(data().drawerSystemNamed("Blum"), nullptr);
    EXPECT_EQ(data().drawerSystemNamed("Blum")->drawers.number("EditDrConstructDiameter"), 7.25);
    // The name check ignores case: "blum" is refused because "Blum" exists, and the prompter shows
    // the Inform text.
    EXPECT_EQ(cloneDrawerSystemCommand(data(), prompter(), "blum"), SetCommandOutcome::Refused);
    EXPECT_EQ(
        prompter().textsOf(ScriptedPrompter::Kind::Inform),
        QStringList{"Drawer Name: 'blum' has already been used. Please try again and pick a different name"});
}

TEST_F(RulesStoreTest, DeletingADrawerSystemRemovesAllItsRows) {
    ASSERT_TRUE(data().writeSlideDetails(1, SampleSlides(300)));
    ASSERT_TRUE(data().cloneDrawerSystem("Blum"));
    ASSERT_EQ(data().readDrawerSystem(1), ReadStatus::Read);
    // With system 1 current the command is refused without asking, since only one Confirm text is
    // recorded below.
    EXPECT_EQ(deleteDrawerSystemCommand(data(), prompter()), SetCommandOutcome::Refused);
    ASSERT_EQ(data().readDrawerSystem(2), ReadStatus::Read);
    // The scripted prompter answers the single Confirm with yes.
    prompter().confirmations = {true};
    EXPECT_EQ(deleteDrawerSystemCommand(data(), prompter()), SetCommandOutcome::Done);
    EXPECT_EQ(prompter().textsOf(ScriptedPrompter::Kind::Confirm),
              QStringList{"Do you wish to delete the current Drawer Rule?"});
    // Deleting removes the system's rows from all four tables. System 1 keeps its three slide rows
    // and becomes the current system.
    for (const char* sql : {"SELECT COUNT(*) FROM [Drawers] WHERE [ID] = 2",
                            "SELECT COUNT(*) FROM [DrawerRules] WHERE [ID] = 2",
                            "SELECT COUNT(*) FROM [DrawerLayerNames] WHERE [DrawerID] = 2",
                            "SELECT COUNT(*) FROM [SlidesDetail] WHERE [DetailID] = 2"})
        EXPECT_EQ(count(sql), 0) << sql;
    EXPECT_EQ(count("SELECT COUNT(*) FROM [SlidesDetail] WHERE [DetailID] = 1"), 3);
    EXPECT_EQ(data().drawerSystemName(), "default");
    EXPECT_EQ(data().allDrawerSystems().size(), 1);
}

TEST_F(RulesStoreTest, MissingDrawerRowsAreReportedAndKeepTheValues) {
    ASSERT_TRUE(data().cloneDrawerSystem("Blum"));
    // The value is set in memory before the rows are removed, so the check below shows that the
    // failed read left it alone.
    data().drawers().layerNames[3] = "kept";
    Exec(db(), "DELETE FROM [DrawerLayerNames] WHERE [DrawerID] = 2");
    EXPECT_EQ(data().readDrawerSystem(2), ReadStatus::NotFound);
    EXPECT_EQ(data().drawers().layerNames[3], "kept");

    data().drawers().setNumber("EditHookDepth", 3);
    Exec(db(), "DELETE FROM [DrawerRules] WHERE [ID] = 2");
    EXPECT_EQ(data().readDrawerSystem(2), ReadStatus::NotFound);
    EXPECT_EQ(data().drawers().number("EditHookDepth"), 3);
    // Each failed read shows its own Inform text, in order: missing layers, then missing rules
    // data.
    EXPECT_EQ(prompter().textsOf(ScriptedPrompter::Kind::Inform),
              (QStringList{DrawerLayersMissingMessage, RulesDataMissingMessage}));
    // Writing a system whose DrawerRules row is gone fails and does not recreate its layer rows.
    EXPECT_FALSE(data().writeDrawerSystem(2));
    EXPECT_EQ(count("SELECT COUNT(*) FROM [DrawerLayerNames] WHERE [DrawerID] = 2"), 0);
}

TEST_F(RulesStoreTest, DrawerLayerSlotsWithSeveralRowsOrTheNullWordReadEmpty) {
    // A second row for slot 5 and a "(null)" name for slot 7 both read as empty, while slot 6
    // keeps its stored name.
    Exec(db(), "INSERT INTO [DrawerLayerNames] ([DrawerID], [ID], [Name]) VALUES (1, 5, 'again')");
    Exec(db(), "UPDATE [DrawerLayerNames] SET [Name] = '(null)' WHERE [DrawerID] = 1 AND [ID] = 7");
    ASSERT_EQ(data().readDrawerSystem(1), ReadStatus::Read);
    EXPECT_EQ(data().drawers().layerNames[5], "");
    EXPECT_EQ(data().drawers().layerNames[7], "");
    EXPECT_EQ(data().drawers().layerNames[6], "Drawer_Back_Hole_Set_2");
}

} // namespace
