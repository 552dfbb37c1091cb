/*
 * Tests the rules store behind data(): reading the stored sets at start-up, writing and cloning
 * rule sets, resolving a part's set by name, and storing switches, layer names and the CNC
 * globals. Each test changes the in-memory values through data(), writes them, and often calls
 * main().restart() so the check reads them back from the database. Direct SQL through db() and the
 * count and query helpers checks the stored rows or removes rows to set up faulty states. The
 * scripted prompter records every message, and its confirmations list scripts the answers to
 * questions.
 */
#include "rules_store_support.h"

#include "rules/rules_commands.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompter::Kind;

TEST_F(RulesStoreTest, StartUpReadsTheStoredRulesInOrder) {
    EXPECT_EQ(data().ruleSetNames(), (QList<NamedSet>{{"default", 1}}));
    EXPECT_EQ(data().defaultRuleSetId(), 1);
    EXPECT_EQ(data().ruleSetId(), 1);
    EXPECT_EQ(data().ruleSetName(), "default");
    // Values of the stored default set, including a Legs string with empty unused positions.
    EXPECT_EQ(data().ruleSet().number("EditLegDepth"), 12);
    EXPECT_EQ(data().ruleSet().number("EditLegDiameter"), 15);
    EXPECT_TRUE(data().ruleSet().flag("cbLegDepth"));
    EXPECT_EQ(data().ruleSet().list("EditMinifixTallList"), "32,-32,c1");
    // Switches, layer names and the first drawer system.
    EXPECT_EQ(data().switches().number("EditScalingLabels"), 1);
    EXPECT_EQ(data().switches().number("EditSpacingLabels"), 1.5);
    EXPECT_EQ(data().switches().text("EditNarrowModifier"), "");
    EXPECT_EQ(data().layerNames()[0], "Box_Parts");
    EXPECT_EQ(data().drawerSystemId(), 1);
    EXPECT_EQ(data().drawerSystemName(), "default");
    EXPECT_EQ(data().drawers().layerNames[13], "Drawer_Side_Pilot_Construction_Holes");
    EXPECT_EQ(data().drawers().number("EditDrConstructDiameter"), 6);
    ASSERT_EQ(data().allDrawerSystems().size(), 1);
    EXPECT_EQ(data().rotationSetNames(), (QList<NamedSet>{{"default", 1}}));
    // Start-up asks and reports nothing.
    EXPECT_TRUE(prompter().asked.empty());
}

TEST_F(RulesStoreTest, WrittenRuleSetsReadBackEveryValue) {
    // Twelve seeds, each written to a new clone, which becomes the current set and gets the next
    // ID.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const QString name = QStringLiteral("Set %1").arg(seed);
        ASSERT_TRUE(data().cloneRuleSet(name)) << data().errorString().toStdString();
        const int id = data().ruleSetId();
        ValueMaker maker(seed);
        RuleSet written;
        maker.fill(written);
        data().ruleSet() = written;
        // The note holds quotes, a double-quoted word and a comma, which must be stored and read
        // back unchanged.
        data().ruleSetNote() = QStringLiteral("O'Brien's \"shop\", seed %1").arg(seed);
        ASSERT_TRUE(data().writeRuleSet(id)) << data().errorString().toStdString();

        // A restart drops the in-memory state, so the select reads what writeRuleSet stored.
        ASSERT_TRUE(main().restart());
        ASSERT_EQ(data().selectRuleSet(id), ReadStatus::Read);
        SCOPED_TRACE(seed);
        ExpectSameItems(written, data().ruleSet());
        EXPECT_EQ(data().ruleSet().packedColumns(), written.packedColumns());
        EXPECT_EQ(data().ruleSetNote(), QStringLiteral("O'Brien's \"shop\", seed %1").arg(seed));
        EXPECT_EQ(data().ruleSetName(), name);
    }
}

TEST_F(RulesStoreTest, NumbersAreStoredToFourDecimals) {
    const struct {
        double value;
        const char* stored;
    } cases[] = {{2.5, "2.5"}, {1.0 / 3.0, "0.3333"}, {1000, "1000"}, {-0.00004, "0"}, {12.34565, "12.3457"}};
    for (const auto& c : cases) {
        data().ruleSet().setNumber("EditShelfSpacing", c.value);
        ASSERT_TRUE(data().writeRuleSet(1));
        const QString shelves =
            QueryValue(db(), "SELECT [Shelves] FROM [DxfGroup] WHERE [ID] = 1").toString();
        // Shelf spacing is the third item of the packed Shelves column.
        EXPECT_EQ(shelves.split(u',').value(2), c.stored) << c.value;
        ASSERT_EQ(data().readRuleSet(), ReadStatus::Read);
        // After reading back, formatting the value gives the same text as was stored.
        EXPECT_EQ(formatItemNumber(data().ruleSet().number("EditShelfSpacing")), c.stored);
    }
}

TEST_F(RulesStoreTest, CloneCopiesTheStoredSourceWithAnEmptySpareColumn) {
    data().ruleSet().setNumber("EditPocketWidth", 12.5);
    data().ruleSetNote() = "source note";
    ASSERT_TRUE(data().writeRuleSet(1));
    // An edit not written is not part of the clone.
    data().ruleSet().setNumber("EditPocketLength", 99);

    ASSERT_TRUE(data().cloneRuleSet("Kitchen")) << data().errorString().toStdString();
    EXPECT_EQ(data().ruleSetId(), 2);
    EXPECT_EQ(data().ruleSetName(), "Kitchen");
    // The store remembers the ID the clone was copied from.
    EXPECT_EQ(data().cloneSourceId(), 1);
    EXPECT_EQ(data().ruleSet().number("EditPocketWidth"), 12.5);
    EXPECT_EQ(data().ruleSet().number("EditPocketLength"), 40);
    EXPECT_EQ(data().ruleSetNote(), "source note");
    EXPECT_EQ(data().ruleSetNames(), (QList<NamedSet>{{"Kitchen", 2}, {"default", 1}}));
    const QVariant spare = QueryValue(db(), "SELECT [Rules] FROM [DxfGroup] WHERE [ID] = 2");
    EXPECT_FALSE(spare.isNull());
    // The clone's spare Rules column is an empty string, not NULL.
    EXPECT_EQ(spare.toString(), "");
}

TEST_F(RulesStoreTest, NewIdentifiersCompareNamesWithoutLetterCase) {
    ASSERT_TRUE(data().cloneRuleSet(QStringLiteral("Ärger")));
    const struct {
        const char* name;
        int id;
    } cases[] = {{"default", -1}, {"DEFAULT", -1}, {"ärger", -1}, {"ÄRGER", -1}, {"Ärger ", 3}, {"new", 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(data().newIdentifierForName(SetTable::Rules, QString::fromUtf8(c.name)), c.id) << c.name;
        EXPECT_EQ(data().nameIsFree(SetTable::Rules, QString::fromUtf8(c.name)), c.id >= 0) << c.name;
    }
    EXPECT_EQ(data().newIdentifierForName(SetTable::Drawers, "default"), -1);
    // Each table has its own IDs: the flag names table still gives 2 while the rules table is at
    // 3.
    EXPECT_EQ(data().newIdentifierForName(SetTable::FlagNames, "other"), 2);
}

TEST_F(RulesStoreTest, CloneCommandRefusesATakenName) {
    // The command trims the name, finds it taken without letter case, and reports the trimmed
    // name.
    EXPECT_EQ(cloneRuleSetCommand(data(), prompter(), "  DEFAULT "), SetCommandOutcome::Refused);
    EXPECT_EQ(informed(),
              QStringList{"Rule Name: 'DEFAULT' has already been used. Please try again and pick a "
                          "different name"});
    // The refused name leaves the Rules table with its single row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Rules]"), 1);
    EXPECT_EQ(cloneRuleSetCommand(data(), prompter(), "  Shop "), SetCommandOutcome::Done);
    EXPECT_EQ(data().ruleSetName(), "Shop");
}

TEST_F(RulesStoreTest, DeleteRemovesBothRowsAndRefusesDefault) {
    ASSERT_TRUE(data().cloneRuleSet("A"));
    ASSERT_TRUE(data().cloneRuleSet("B"));
    ASSERT_EQ(data().selectRuleSet(1), ReadStatus::Read);
    // "default" cannot be deleted whatever the prompter would answer.
    EXPECT_EQ(deleteRuleSetCommand(data(), prompter()), SetCommandOutcome::Refused);
    EXPECT_EQ(informed(), QStringList{"You cannot delete the default set"});

    ASSERT_EQ(data().selectRuleSet(2), ReadStatus::Read); // "A", first in the list
    // No confirmation is scripted, so the question is answered no and the row stays.
    EXPECT_EQ(deleteRuleSetCommand(data(), prompter()), SetCommandOutcome::Declined);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [DxfGroup] WHERE [ID] = 2"), 1);
    prompter().confirmations = {true};
    EXPECT_EQ(deleteRuleSetCommand(data(), prompter()), SetCommandOutcome::Done);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [DxfGroup] WHERE [ID] = 2"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Rules] WHERE [ID] = 2"), 0);
    // The entry that took its place is current.
    EXPECT_EQ(data().ruleSetName(), "B");
    EXPECT_EQ(data().ruleSetNames(), (QList<NamedSet>{{"B", 3}, {"default", 1}}));
}

TEST_F(RulesStoreTest, PartsResolveTheirRuleSetByNameElseDefault) {
    ASSERT_TRUE(data().cloneRuleSet("Kitchen"));
    data().ruleSet().setNumber("EditShelfDepth", 11);
    ASSERT_TRUE(data().writeRuleSet(2));
    const struct {
        const char* partRule;
        int id;
        const char* name;
        double depth;
    } cases[] = {{"Kitchen", 2, "Kitchen", 11},
                 {"kITCHEN", 2, "Kitchen", 11},
                 {"unknown", 1, "default", 8},
                 {"", 1, "default", 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(data().resolveRuleSet(c.partRule), ReadStatus::Read);
        EXPECT_EQ(data().ruleSetId(), c.id) << c.partRule;
        EXPECT_EQ(data().ruleSetName(), c.name) << c.partRule;
        EXPECT_EQ(data().ruleSet().number("EditShelfDepth"), c.depth) << c.partRule;
    }
}

TEST_F(RulesStoreTest, ASetWithoutStoredValuesIsReportedAndKeepsTheValues) {
    ASSERT_TRUE(data().cloneRuleSet("Broken"));
    // The Rules row stays but the values row is removed, leaving a set that cannot be read.
    Exec(db(), "DELETE FROM [DxfGroup] WHERE [ID] = 2");
    data().ruleSet().setNumber("EditShelfDepth", 77);
    EXPECT_EQ(data().readRuleSet(), ReadStatus::NotFound);
    EXPECT_EQ(informed(), QStringList{RulesDataMissingMessage});
    // A failed read leaves the values in memory unchanged.
    EXPECT_EQ(data().ruleSet().number("EditShelfDepth"), 77);

    // Writing it reports the missing row instead of success, and the note stays as stored.
    data().ruleSetNote() = "changed";
    // The write fails, and the new note is not written to the Rules row either.
    EXPECT_FALSE(data().writeRuleSet(2));
    EXPECT_EQ(data().errorString(), RulesDataMissingMessage);
    EXPECT_EQ(QueryValue(db(), "SELECT [Note] FROM [Rules] WHERE [ID] = 2").toString(), "");
    // Cloning it would make a set that cannot be read; nothing is added.
    EXPECT_FALSE(data().cloneRuleSet("Copy"));
    // No row is added by the failed clone; the two rows are "default" and "Broken".
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Rules]"), 2);
}

TEST_F(RulesStoreTest, SwitchesReadBackEveryValueAndTheirFlags) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        CncSwitches written;
        ValueMaker(seed).fill(written);
        data().switches() = written;
        ASSERT_TRUE(data().writeSwitches());
        ASSERT_TRUE(main().restart());
        SCOPED_TRACE(seed);
        ExpectSameItems(written, data().switches());
        // The writer flags are derived from the switches, so after a restart they must match those
        // computed from the written switches.
        EXPECT_EQ(data().writerFlags(), dxfWriterFlags(written));
    }
}

TEST_F(RulesStoreTest, AnEmptyModifierIsStoredAsTheNullWord) {
    data().switches().setText("EditNarrowModifier", "");
    data().switches().setText("EditExtraNarrowModifier", "_x");
    data().switches().setFlag("cbDxfSheet", true);
    ASSERT_TRUE(data().writeSwitches());
    EXPECT_EQ(data().writerFlags() & (1 | 2048), 1 | 2048);
    const QStringList items = QueryValue(db(), "SELECT [Rules] FROM [Global]").toString().split(u',');
    // The Global row's Rules text holds 33 comma-separated items; the narrow modifier is item 28
    // and the extra narrow one item 29.
    ASSERT_EQ(items.size(), 33);
    // An empty modifier is stored as the word (null) and reads back empty after the restart.
    EXPECT_EQ(items[28], "(null)");
    EXPECT_EQ(items[29], "_x");
    ASSERT_TRUE(main().restart());
    EXPECT_EQ(data().switches().text("EditNarrowModifier"), "");
    EXPECT_EQ(data().switches().text("EditExtraNarrowModifier"), "_x");
}

TEST_F(RulesStoreTest, SwitchesWithoutAGlobalRowAreStillKept) {
    // With no Global row, the write has to create one, or the flag would be lost on restart.
    Exec(db(), "DELETE FROM [Global]");
    data().switches().setFlag("cbDxf2D", true);
    ASSERT_TRUE(data().writeSwitches()) << data().errorString().toStdString();
    ASSERT_TRUE(main().restart());
    EXPECT_TRUE(data().switches().flag("cbDxf2D"));
}

TEST_F(RulesStoreTest, SwitchMasksSetTheSwitchesAndTheFlags) {
    // Bit 1 of the mask turns on only the 2D switch and gives writer flags 2.
    data().applySwitchMask(DxfSwitchMask(1u << 1)); // Create 2D Files DXF
    EXPECT_TRUE(data().switches().flag("cbDxf2D"));
    EXPECT_FALSE(data().switches().flag("cbDxfSheet"));
    EXPECT_EQ(data().writerFlags(), 2);
}

TEST_F(RulesStoreTest, LayerNamesReadBackAndMissingSlotsAreAppended) {
    // Two layer rows are removed so that the write must append them again.
    Exec(db(), "DELETE FROM [LayerNames] WHERE [ID] IN (11, 39)");
    for (int slot = 0; slot < LayerSlotCount; ++slot)
        data().layerNames()[std::size_t(slot)] =
            slot % 7 == 0 ? QString() : QStringLiteral("L'%1,x").arg(slot);
    const LayerNames written = data().layerNames();
    ASSERT_TRUE(data().writeLayerNames());
    // The write restores all 40 rows, appending the two that were removed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [LayerNames]"), 40);
    // Every slot is overwritten in memory, so only the read can bring back the written names.
    data().layerNames().fill("stale");
    ASSERT_TRUE(data().readLayerNames());
    EXPECT_EQ(data().layerNames(), written);
}

TEST_F(RulesStoreTest, TheCncGlobalsAreSavedTogether) {
    data().switches().setFlag("cbDxfFolders", true);
    data().layerNames()[5] = "Hinges";
    data().labelChoices()[3] = {4, 12.5, 0, "SD"};
    data().partTypeFlags()[38] = true;
    // One call saves switches, layer names, label choices and part-type flags; the restart shows
    // each was stored.
    ASSERT_TRUE(data().writeCncGlobals()) << data().errorString().toStdString();
    ASSERT_TRUE(main().restart());
    EXPECT_TRUE(data().switches().flag("cbDxfFolders"));
    EXPECT_EQ(data().layerNames()[5], "Hinges");
    EXPECT_EQ(data().labelChoices()[3], (LabelChoice{4, 12.5, 0, "SD"}));
    EXPECT_TRUE(data().partTypeFlags()[38]);
    // Only the flag that was set is stored as true.
    EXPECT_FALSE(data().partTypeFlags()[37]);
}

} // namespace
