// The options editor without widgets: its controls made from the tables, typed values, and the pages'
// save, select, clone, delete and reset commands.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/job_database.h"
#include "data/palette.h"
#include "data/settings.h"
#include "rules/dxf_data.h"
#include "rules/rules_texts.h"
#include "session/app_startup.h"
#include "session/options_editor.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

// Fixture that gives each test its own copy of the created template data folder and an editor
// prepared over it. Tests drive the editor by control name and answer its questions by queueing
// replies in the scripted prompter.
class OptionsEditorTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        QString error;
        ASSERT_TRUE(CopyTemplateDataFolder(TemplateKind::Created, folder().path(), &error))
            << error.toStdString();
        open();
    }
    void open() {
        // The editor is built from the startup's data, machining rules and jobs, so it is dropped
        // before a new startup replaces them.
        editor.reset();
        startup = std::make_unique<AppStartup>(prompter);
        // A missing database is refused rather than made, and machining data is loaded so the
        // rule, drawer and switch tables have records to show.
        ASSERT_TRUE(startup->open({.missing = MissingDatabase::Refuse, .machiningData = true}))
            << startup->errorString().toStdString();
        editor = std::make_unique<OptionsEditor>(startup->data(), startup->machining(), &startup->jobs());
        // prepare builds the controls and fills them from the stored values. Each test starts from
        // its success.
        ASSERT_TRUE(editor->prepare());
    }
    // Closes and opens the database again, so that what is shown comes from what was stored.
    void reopen() {
        // The editor goes first and the startup second, so nothing the editor refers to is freed
        // while it still exists. Unsaved edits are lost here, which the tests use to prove what
        // was saved.
        editor.reset();
        startup.reset();
        open();
    }
    int control(const char* name) const {
        // A negative index means no control has the name. The failure is recorded but the index is
        // still returned, so the caller's own check fails too.
        const int index = editor->indexOf(QLatin1String(name));
        EXPECT_GE(index, 0) << name;
        return index;
    }
    QString text(const char* name) const { return editor->text(control(name)); }
    QString stored(const char* name) const { return editor->storedValue(control(name)); }
    TDxfData& machining() { return startup->machining(); }
    void setUnit(LengthUnit unit) {
        // The unit is a stored setting. prepare runs again so the editor shows and reads lengths
        // in it.
        startup->data().settings().set<"DisplayUnits">(int(unit));
        ASSERT_TRUE(editor->prepare());
    }
    // Only the informing messages, in the order they were asked.
    QStringList informed() const { return prompter.textsOf(ScriptedPrompter::Kind::Inform); }

    // Declared first so it is destroyed last, after the startup and the editor that ask through
    // it.
    ScriptedPrompter prompter;
    std::unique_ptr<AppStartup> startup;
    std::unique_ptr<OptionsEditor> editor;
};

QString latin1(std::string_view text) {
    // The view carries its size, so the conversion never relies on a terminating null.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::optional<double> numberOf(const ItemValue& value) {
    // Only the double alternative counts as a number here. The caller compares ints and bools in
    // their own text forms.
    if (const double* number = std::get_if<double>(&value)) return *number;
    return std::nullopt;
}

TEST_F(OptionsEditorTest, EveryControlOfTheTablesIsMadeOnceAndShowsItsStoredValue) {
    // Names are compared in lower case, so two controls that differ only in case count as one made
    // twice.
    QSet<QString> names;
    for (const EditorControl& c : editor->controls()) {
        EXPECT_FALSE(names.contains(c.name.toLower())) << c.name.toStdString() << " twice";
        names.insert(c.name.toLower());
        // Only the four note and more/less sources may stand outside every group.
        EXPECT_TRUE(c.group >= 0 || c.source == ControlSource::RuleNote ||
                    c.source == ControlSource::DrawerNote || c.source == ControlSource::RotationNote ||
                    c.source == ControlSource::MoreLess)
            << c.name.toStdString() << " sits in no group";
    }
    // Checks one table against its loaded record. Each item with a control name must find that
    // control, and the control's stored text must equal the record value at that column and
    // position.
    const auto checkTable = [&](const RecordTable& table, const auto& record) {
        for (std::size_t col = 0; col < table.columns.size(); ++col)
            for (const ItemDesc& item : table.columns[col].items) {
                // Unused items and items without a control name make no control.
                if (item.kind == ItemKind::Unused || item.control.empty()) continue;
                const int index = editor->indexOf(latin1(item.control));
                ASSERT_GE(index, 0) << item.control;
                const ItemValue& value = record.value({int(col), item.position});
                // Numbers are compared as doubles, so "5" and "5.0" match. Flags must be stored as
                // "1" or "0", integers as decimal text, and anything else as the string itself.
                if (const std::optional<double> number = numberOf(value))
                    EXPECT_DOUBLE_EQ(editor->storedValue(index).toDouble(), *number) << item.control;
                else if (const bool* flag = std::get_if<bool>(&value))
                    EXPECT_EQ(editor->storedValue(index), *flag ? "1" : "0") << item.control;
                else if (const int* integer = std::get_if<int>(&value))
                    EXPECT_EQ(editor->storedValue(index), QString::number(*integer)) << item.control;
                else
                    EXPECT_EQ(editor->storedValue(index), std::get<QString>(value)) << item.control;
            }
    };
    // The same check runs over the rule set, the drawer rules and the switch table.
    checkTable(RuleSetTable, machining().ruleSet());
    checkTable(DrawerRulesTable, machining().drawers());
    checkTable(CncSwitchTable, machining().switches());
    // Settings columns and global layer slots only need their control to exist. Their values are
    // not compared here.
    for (const SettingColumn& column : kDefaultsColumns)
        if (!column.control.empty()) EXPECT_GE(editor->indexOf(latin1(column.control)), 0) << column.control;
    for (const LayerSlotDesc& slot : GlobalLayerSlots)
        EXPECT_GE(editor->indexOf(latin1(slot.control)), 0) << slot.control;
    // Names from across the pages, including the first and last of numbered runs, must each be
    // present.
    for (const char* name :
         {"Combo0", "Combo38", "Edit0", "Edit88", "Edit138", "Combo50", "Combo88", "LabelColor17", "DCB12",
          "cbModel_1", "cbLength_12", "cbSideHole_3", "cbDrawerHole_12", "cbDr3", "cbDrawerFront1",
          "cbDrawerSides4", "cbListDbNames", "EditCamProgram", "Image2"})
        EXPECT_GE(editor->indexOf(QLatin1String(name)), 0) << name;
    // The kerf box holds the Kerf setting.
    EXPECT_DOUBLE_EQ(stored("EditKerf").toDouble(), startup->data().settings().get<"Kerf">());
}

TEST_F(OptionsEditorTest, TypedLengthsAreReadInTheEditorsUnitAndABadOneKeepsTheValueWithTheReason) {
    struct Case {
        LengthUnit unit;
        const char* typed;
        double mm;
    };
    // In millimetres a comma is read as the decimal point; a trailing unit, blanks and a tilde are
    // accepted; and a product such as 2*3 gives 6. In fractional inches 3/4 gives 0.75 × 25.4 =
    // 19.05 and 1/8 gives 3.175. One decimal inch gives 25.4.
    const Case cases[] = {
        {Millimetres, "1,5", 1.5},  {Millimetres, "12mm", 12},        {Millimetres, " ~8 ", 8},
        {Millimetres, "2*3", 6},    {FractionalInches, "3/4", 19.05}, {FractionalInches, "1/8\"", 3.175},
        {DecimalInches, "1", 25.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // setUnit prepares the editor again for each unit, so the box reads the typed text in that
        // unit.
        setUnit(c.unit);
        EXPECT_TRUE(editor->setText(control("EditShelfDepth"), QLatin1String(c.typed)));
        // The stored value is in millimetres, whatever unit it was typed in.
        EXPECT_NEAR(stored("EditShelfDepth").toDouble(), c.mm, 1e-9);
    }
    setUnit(Millimetres);
    ASSERT_TRUE(editor->setText(control("EditShelfDepth"), QStringLiteral("9")));
    // Earlier questions are cleared so that only the message for the bad entry is counted.
    prompter.asked.clear();
    // Trailing text that is no unit makes the entry fail. The box keeps 9, and one informing
    // message with a reason is shown.
    EXPECT_FALSE(editor->setText(control("EditShelfDepth"), QStringLiteral("9 apples")));
    EXPECT_EQ(stored("EditShelfDepth"), "9");
    ASSERT_EQ(informed().size(), 1);
    EXPECT_FALSE(informed().front().isEmpty());
    // Saving keeps the old value rather than a silent 0.
    ASSERT_TRUE(editor->saveRules());
    EXPECT_DOUBLE_EQ(machining().ruleSet().number("EditShelfDepth"), 9);
}

TEST_F(OptionsEditorTest, OverrunBoxesShowAndTakeTheNegatedValue) {
    // A typed 5 is stored as -5 in an overrun box.
    ASSERT_TRUE(editor->setText(control("EditBlindOverrunFront"), QStringLiteral("5")));
    EXPECT_EQ(stored("EditBlindOverrunFront"), "-5");
    ASSERT_TRUE(editor->saveRules());
    reopen();
    EXPECT_DOUBLE_EQ(machining().ruleSet().number("EditBlindOverrunFront"), -5);
    // After saving and reopening, the rule holds -5 while the box shows 5 again, formatted in
    // millimetres.
    EXPECT_EQ(text("EditBlindOverrunFront"), FormatLength(Millimetres, 5));
    // A box that is no overrun keeps its sign.
    ASSERT_TRUE(editor->setText(control("EditBlindSinkAdj"), QStringLiteral("5")));
    EXPECT_EQ(stored("EditBlindSinkAdj"), "5");
}

TEST_F(OptionsEditorTest, ListsAreStoredInMillimetresWithoutBlanksAndCodesAsTyped) {
    struct Case {
        LengthUnit unit;
        const char* typed;
        const char* stored;
    };
    // Blanks are dropped and c codes are kept in lower case, so "C12" becomes "c12". In a list the
    // comma only separates, so "C12,1,5" holds three entries. In decimal inches, 1 and -2 become
    // 25.4 and -50.8.
    const Case cases[] = {
        {Millimetres, "37, -42", "37,-42"},
        {Millimetres, "32,-32, c1", "32,-32,c1"},
        {Millimetres, "C12,1,5", "c12,1,5"},
        {DecimalInches, "1,-2", "25.4,-50.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setUnit(c.unit);
        ASSERT_TRUE(editor->setText(control("EditUpperShelfList"), QLatin1String(c.typed)));
        EXPECT_EQ(stored("EditUpperShelfList"), QLatin1String(c.stored));
    }
    setUnit(Millimetres);
    ASSERT_TRUE(editor->setText(control("EditUpperShelfList"), QStringLiteral("37, -42")));
    ASSERT_TRUE(editor->saveRules());
    reopen();
    // The saved list comes back from the database as it was stored.
    EXPECT_EQ(machining().ruleSet().list("EditUpperShelfList"), "37,-42");
    prompter.asked.clear();
    // One bad entry refuses the whole list. The old list stays and one message is shown.
    EXPECT_FALSE(editor->setText(control("EditUpperShelfList"), QStringLiteral("37,abc")));
    EXPECT_EQ(stored("EditUpperShelfList"), "37,-42");
    EXPECT_EQ(informed().size(), 1);
}

TEST_F(OptionsEditorTest, WholeNumbersAndDropDownsRefuseWhatTheyCannotHold) {
    EXPECT_TRUE(editor->setText(control("EditClusterSize"), QStringLiteral("4")));
    // A whole-number box refuses words and keeps 4.
    EXPECT_FALSE(editor->setText(control("EditClusterSize"), QStringLiteral("four")));
    EXPECT_EQ(stored("EditClusterSize"), "4");
    // A drop-down takes an entry's text and stores its index: "uppers" is entry 2.
    EXPECT_TRUE(editor->setText(control("cbCornerBraces"), QStringLiteral("uppers")));
    EXPECT_EQ(stored("cbCornerBraces"), "2");
    // 7 is no entry of this drop-down, whose entries run 0 to 3 in the help-picture test. It is
    // refused and 2 stays.
    EXPECT_FALSE(editor->setText(control("cbCornerBraces"), QStringLiteral("7")));
    EXPECT_EQ(stored("cbCornerBraces"), "2");
}

TEST_F(OptionsEditorTest, CloningProposesTheNameWithAnUnderscoreAndShowsTheClone) {
    ASSERT_EQ(machining().ruleSetName(), "default");
    ASSERT_TRUE(editor->setText(control("EditShelfDepth"), QStringLiteral("11")));
    // Saved before cloning, so the clone can be checked to carry 11.
    ASSERT_TRUE(editor->saveRules());
    // The answer has blanks around it, and the clone is named "default_" once they are trimmed.
    prompter.texts.push_back(QStringLiteral("  default_ "));
    ASSERT_TRUE(editor->cloneRuleSet());
    ASSERT_FALSE(prompter.asked.empty());
    const ScriptedPrompter::Question& asked = prompter.asked.front();
    EXPECT_EQ(asked.kind, ScriptedPrompter::Kind::AskText);
    EXPECT_EQ(asked.text, "New Rule Name");
    // The proposal is the current set's name with an underscore added.
    EXPECT_EQ(asked.candidates.value(0), "default_");
    EXPECT_EQ(asked.caption, "Clone Rule");
    EXPECT_EQ(machining().ruleSetName(), "default_");
    EXPECT_EQ(editor->ruleSetNames().value(editor->currentRuleSet()), "default_");
    // The clone becomes the shown set and carries the saved 11.
    EXPECT_EQ(stored("EditShelfDepth"), "11");
    // A taken name is refused with the page's message and nothing changes.
    prompter.asked.clear();
    // "DEFAULT" differs from "default" only in case, yet it is refused as taken.
    prompter.texts.push_back(QStringLiteral("DEFAULT"));
    EXPECT_FALSE(editor->cloneRuleSet());
    EXPECT_EQ(informed(),
              QStringList{"Rule Name: 'DEFAULT' has already been used. Please try again and pick a "
                          "different name"});
    EXPECT_EQ(machining().ruleSetName(), "default_");
    // The rotation set's proposal is empty.
    prompter.asked.clear();
    // A queued nullopt answers with no text, and nothing is cloned.
    prompter.texts.push_back(std::nullopt);
    EXPECT_FALSE(editor->cloneRotationSet());
    EXPECT_EQ(prompter.asked.front().candidates.value(0), "");
    EXPECT_EQ(prompter.asked.front().caption, "Clone Flag Set");
}

TEST_F(OptionsEditorTest, DeletingTheLastEntryShowsTheOneBeforeIt) {
    ASSERT_TRUE(editor->setText(control("EditShelfDepth"), QStringLiteral("11")));
    ASSERT_TRUE(editor->saveRules());
    // The assertion below checks that this clone lands at the end of the list, so the deletion
    // removes the last entry.
    prompter.texts.push_back(QStringLiteral("zz last"));
    ASSERT_TRUE(editor->cloneRuleSet());
    ASSERT_TRUE(editor->setText(control("EditShelfDepth"), QStringLiteral("22")));
    ASSERT_TRUE(editor->saveRules());
    const QStringList before = editor->ruleSetNames();
    ASSERT_EQ(editor->currentRuleSet(), before.size() - 1);
    // The deletion asks for confirmation, and the queued true accepts it.
    prompter.confirmations.push_back(true);
    ASSERT_TRUE(editor->deleteRuleSet());
    EXPECT_EQ(editor->ruleSetNames().size(), before.size() - 1);
    // With the last entry gone, the one before it is shown, holding its saved 11 rather than the
    // clone's 22.
    EXPECT_EQ(editor->currentRuleSet(), before.size() - 2);
    EXPECT_EQ(machining().ruleSetName(), before[before.size() - 2]);
    EXPECT_EQ(stored("EditShelfDepth"), "11");
    // "default" stays.
    ASSERT_TRUE(editor->selectRuleSet(int(editor->ruleSetNames().indexOf("default"))));
    prompter.asked.clear();
    // "default" is refused with the message below.
    EXPECT_FALSE(editor->deleteRuleSet());
    EXPECT_EQ(informed(), QStringList{"You cannot delete the default set"});
}

TEST_F(OptionsEditorTest, TheLastRotationSetCannotBeDeleted) {
    // Deletes with a confirmation each time until one set is left. Every deletion must succeed.
    while (editor->rotationSetNames().size() > 1) {
        prompter.confirmations.push_back(true);
        ASSERT_TRUE(editor->deleteRotationSet());
    }
    prompter.asked.clear();
    EXPECT_FALSE(editor->deleteRotationSet());
    EXPECT_EQ(informed(), QStringList{options_text::kLastFlagSet});
    EXPECT_EQ(editor->rotationSetNames().size(), 1);
}

TEST_F(OptionsEditorTest, AnEmptyLayerSlotShowsItsNumberAndIsStoredWithIt) {
    // Slot 4 is emptied in memory only, and prepare shows it again.
    machining().layerNames()[4].clear();
    ASSERT_TRUE(editor->prepare());
    // The shelf-holes box belongs to slot 4 and shows the slot's number in place of an empty name.
    EXPECT_EQ(text("EditShelfHoles"), "4");
    ASSERT_TRUE(editor->setText(control("EditBoxParts"), QStringLiteral("Box, Parts")));
    ASSERT_TRUE(editor->saveGlobals());
    reopen();
    // The empty slot is stored under its number.
    EXPECT_EQ(machining().layerNames()[4], "4");
    // The comma of "Box, Parts" is saved as an underscore in slot 0, the slot of the box-parts
    // box.
    EXPECT_EQ(machining().layerNames()[0], "Box_ Parts");
}

TEST_F(OptionsEditorTest, ChoosingAnotherSetWithUnsavedEditsAsksWhetherToSaveThem) {
    // A second rule set to switch away from and back to.
    prompter.texts.push_back(QStringLiteral("other"));
    ASSERT_TRUE(editor->cloneRuleSet());
    const int other = editor->currentRuleSet();
    const int defaults = int(editor->ruleSetNames().indexOf("default"));
    // For each answer: type into the clone, switch to "default", answer the save question, switch
    // back and read what was kept.
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(editor->selectRuleSet(other));
        ASSERT_TRUE(
            editor->setText(control("EditShelfDiameter"), save ? QStringLiteral("7") : QStringLiteral("6")));
        EXPECT_TRUE(editor->isDirty(EditorPage::CncRules));
        prompter.asked.clear();
        prompter.confirmations.push_back(save);
        ASSERT_TRUE(editor->selectRuleSet(defaults));
        // Exactly one confirmation is asked per switch with unsaved edits.
        ASSERT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm).size(), 1);
        // Whether saved or dropped, the page is clean after the switch.
        EXPECT_FALSE(editor->isDirty(EditorPage::CncRules));
        ASSERT_TRUE(editor->selectRuleSet(other));
        // A dropped edit leaves the 5 stored before it.
        EXPECT_EQ(stored("EditShelfDiameter"), save ? "7" : "5");
    }
    // Without edits nothing is asked.
    prompter.asked.clear();
    ASSERT_TRUE(editor->selectRuleSet(defaults));
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(OptionsEditorTest, MainOptionsAreSavedIntoTheSettingsAndConfig) {
    // Lengths are typed in fractional inches, so 1/8 is stored as 3.175 mm.
    setUnit(FractionalInches);
    ASSERT_TRUE(editor->setText(control("EditKerf"), QStringLiteral("1/8")));
    // The strategy entry "Manual" is stored as plan 3, and "B&W" turns the colour printing setting
    // off.
    ASSERT_TRUE(editor->setText(control("cbStrategy"), QStringLiteral("Manual")));
    ASSERT_TRUE(editor->setText(control("cbPrinting"), QStringLiteral("B&W")));
    // The CAM program goes into the database's config rather than into the settings.
    ASSERT_TRUE(editor->setText(control("EditCamProgram"), QStringLiteral("/opt/cam/run")));
    ASSERT_TRUE(editor->saveOptions());
    reopen();
    const Settings& settings = startup->data().settings();
    EXPECT_NEAR(settings.get<"Kerf">(), 3.175, 1e-9);
    EXPECT_EQ(settings.get<"DefaultPlan">(), 3);
    EXPECT_FALSE(settings.get<"PrintColor">());
    EXPECT_EQ(startup->database().config().camProgram, "/opt/cam/run");
    // After reopening, the drop-down shows the entry text for the stored setting.
    EXPECT_EQ(text("cbPrinting"), "B&W");
}

TEST_F(OptionsEditorTest, DrawerSystemsKeepTheirBitBoxesSlidesAndLayers) {
    ASSERT_TRUE(editor->setText(control("cbDrawerBack1"), QStringLiteral("0")));
    ASSERT_TRUE(editor->setText(control("cbDr2"), QStringLiteral("1")));
    // The slide is typed into row 2, leaving row 1 as the template has it.
    ASSERT_TRUE(editor->setText(control("cbLength_2"), QStringLiteral("450")));
    ASSERT_TRUE(editor->setText(control("cbModel_2"), QStringLiteral("Blum 450")));
    ASSERT_TRUE(editor->setText(control("cbSideHole_2"), QStringLiteral("37, 261")));
    ASSERT_TRUE(editor->setText(control("EditDrawerLayer1"), QStringLiteral("Side Pilot")));
    ASSERT_TRUE(editor->saveDrawerSystem());
    reopen();
    EXPECT_EQ(stored("cbDrawerBack1"), "0");
    EXPECT_EQ(stored("cbDrawerFront1"), "1");
    EXPECT_EQ(stored("cbDr2"), "1");
    // Stored rows come back from the first row on.
    EXPECT_EQ(stored("cbModel_1"), "Blum 450");
    // The side-hole list is stored without blanks.
    EXPECT_EQ(stored("cbSideHole_1"), "37,261");
    EXPECT_EQ(stored("cbLength_2"), "");
    // Drawer-page layer box 1 is stored at index 13 of the drawers' layer names, with its blank
    // saved as an underscore.
    EXPECT_EQ(machining().drawers().layerNames[13], "Side_Pilot");
    // Reset empties the boxes and numbers the layer boxes, storing nothing.
    prompter.confirmations.push_back(true);
    // The confirmation queued above accepts the reset.
    ASSERT_TRUE(editor->resetDrawerSystem());
    EXPECT_EQ(text("cbModel_1"), "");
    EXPECT_EQ(stored("cbDrawerFront1"), "0");
    // The layer boxes show their own numbers, from 1 to 28.
    EXPECT_EQ(text("EditDrawerLayer1"), "1");
    EXPECT_EQ(text("EditDrawerLayer28"), "28");
    reopen();
    // The reset only changes what is shown, so reopening brings the stored row back.
    EXPECT_EQ(stored("cbModel_1"), "Blum 450");
}

TEST_F(OptionsEditorTest, GroupsFollowTheirActiveBox) {
    const int depth = control("EditShelfDepth");
    // The drop-down value 1 turns the shelf-depth group on and 0 turns it off. The active box
    // stays enabled so the group can be turned on again.
    ASSERT_TRUE(editor->setText(control("cbShelfDepth"), QStringLiteral("1")));
    EXPECT_TRUE(editor->isEnabled(depth));
    ASSERT_TRUE(editor->setText(control("cbShelfDepth"), QStringLiteral("0")));
    EXPECT_FALSE(editor->isEnabled(depth));
    EXPECT_TRUE(editor->isEnabled(control("cbShelfDepth")));
    // Every group that has an active control uses a flag for it.
    for (const EditorGroup& group : editor->groups())
        if (group.activeControl >= 0)
            EXPECT_EQ(editor->controls()[group.activeControl].kind, ControlKind::Flag)
                << group.caption.toStdString();
}

TEST_F(OptionsEditorTest, TheBatchNumberBoxHoldsAWholeNumberAboveZero) {
    // Whole numbers above zero are kept. Zero, negatives, words and empty text all become 1.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "7"}, {"0", "1"}, {"-3", "1"}, {"x", "1"}, {"", "1"}};
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(OptionsEditor::batchNumberText(QLatin1String(typed)), QLatin1String(shown)) << typed;
}

// The row of groups and pictures the editor's special rules are about.
int groupOf(const OptionsEditor& editor, const char* control) {
    // Group index of the named control. A control outside every group gives a negative index.
    return editor.controls()[editor.indexOf(QLatin1String(control))].group;
}

TEST_F(OptionsEditorTest, EveryGroupHasAnObjectNameOfItsOwn) {
    QSet<QString> names;
    for (const EditorGroup& group : editor->groups()) {
        // Every group's name starts with "gb" and is unique.
        EXPECT_TRUE(group.name.startsWith("gb")) << group.caption.toStdString();
        EXPECT_FALSE(names.contains(group.name)) << group.name.toStdString();
        names.insert(group.name);
    }
    EXPECT_EQ(editor->groups()[groupOf(*editor, "cbRafixSkip")].name, "gbRafixBack");
}

TEST_F(OptionsEditorTest, ThePilotHolesAlongTheBackFollowTheBackAndHangerBoxes) {
    struct Case {
        bool active, back, hangers;
        bool holes, backRow, lists; // tags 1, 2 and 3
    };
    // The active box gates all three tags. The back-row boxes (tag 2) also need the back box or
    // the hangers box on, so with both off only they are disabled.
    const Case cases[] = {
        {true, true, false, true, true, true},    {true, false, true, true, true, true},
        {true, true, true, true, true, true},     {true, false, false, true, false, true},
        {false, true, true, false, false, false}, {false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << c.back << c.hangers);
        // Each case sets all three boxes, so no state carries over from the case before.
        editor->setFlag(control("cbSidePilotDepth"), c.active);
        editor->setFlag(control("cbBack"), c.back);
        editor->setFlag(control("cbHangers"), c.hangers);
        EXPECT_EQ(editor->isEnabled(control("EditSidePilotDiameter")), c.holes);
        EXPECT_EQ(editor->isEnabled(control("cbBack")), c.holes);
        EXPECT_EQ(editor->isEnabled(control("cbHangers")), c.holes);
        EXPECT_EQ(editor->isEnabled(control("EditSidePilotHorizontalOffset")), c.backRow);
        EXPECT_EQ(editor->isEnabled(control("EditSidePilotMaxSpacing")), c.backRow);
        EXPECT_EQ(editor->isEnabled(control("EditSidePilotFullList")), c.lists);
        // The active box itself stays enabled in every case.
        EXPECT_TRUE(editor->isEnabled(control("cbSidePilotDepth")));
    }
}

TEST_F(OptionsEditorTest, TheRafixBoltFollowsUseRafix) {
    struct Case {
        bool active, useRafix;
        bool count, bolt, mortise; // tags 1, 2 and 3
    };
    // The count and mortise boxes follow the active box alone. The bolt boxes also need the second
    // flag on.
    const Case cases[] = {{true, true, true, true, true},
                          {true, false, true, false, true},
                          {false, true, false, false, false},
                          {false, false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << c.useRafix);
        editor->setFlag(control("cbRafixBackDepth"), c.active);
        editor->setFlag(control("cbRafixSkip"), c.useRafix);
        EXPECT_EQ(editor->isEnabled(control("EditRafixBack2")), c.count);
        EXPECT_EQ(editor->isEnabled(control("cbRafixSkip")), c.count);
        EXPECT_EQ(editor->isEnabled(control("EditRafixBackDepth")), c.bolt);
        EXPECT_EQ(editor->isEnabled(control("EditRafixConnectorOffset")), c.bolt);
        EXPECT_EQ(editor->isEnabled(control("EditRafixTenonGap")), c.mortise);
        EXPECT_EQ(editor->isEnabled(control("EditRafixTopOverrun")), c.mortise);
    }
}

TEST_F(OptionsEditorTest, TheUnderMountNotchesNeedAFrontNotchOfWidthAndDepth) {
    struct Case {
        const char* width;
        const char* depth;
        bool enabled;
    };
    // The back notch and tenon boxes are enabled only when the front notch width and depth are
    // both non-zero. "1,5" reads as 1.5 and counts.
    const Case cases[] = {
        {"0", "10", false}, {"12", "10", true}, {"12", "0", false}, {"0", "0", false}, {"1,5", "3", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.depth);
        ASSERT_TRUE(editor->setText(control("EditFrontNotch"), QLatin1String(c.width)));
        ASSERT_TRUE(editor->setText(control("EditFrontNotchDepth"), QLatin1String(c.depth)));
        for (const char* name :
             {"EditBackNotch", "EditBackNotchDepth", "EditFrontTenonOverrun", "EditBackTenonOverrun"})
            EXPECT_EQ(editor->isEnabled(control(name)), c.enabled) << name;
        // The two front notch boxes stay enabled in every case, so they can always be set.
        EXPECT_TRUE(editor->isEnabled(control("EditFrontNotch")));
        EXPECT_TRUE(editor->isEnabled(control("EditFrontNotchDepth")));
    }
    // A stored set shows its state as it is loaded, not only after a box is left.
    ASSERT_TRUE(editor->setText(control("EditFrontNotch"), QStringLiteral("12")));
    ASSERT_TRUE(editor->saveDrawerSystem());
    reopen();
    // Reopening proves the enabled state is worked out as the stored values are loaded.
    EXPECT_TRUE(editor->isEnabled(control("EditBackNotch")));
}

TEST_F(OptionsEditorTest, ActiveGroupsShowTheirLayerBoxesInTheLayersColour) {
    Palette& palette = startup->data().database().palette();
    palette[kPaletteSize - 1] = 0x0000FF; // red, as 0x00BBGGRR
    // The tint is the last palette entry written as #RRGGBB, with its bytes in the reverse of the
    // order the palette stores them.
    EXPECT_EQ(editor->tintColour(), "#FF0000");
    const int group = groupOf(*editor, "cbGroupLayer1");
    ASSERT_GE(group, 0);
    const int active = editor->groups()[group].activeControl;
    ASSERT_GE(active, 0);
    // The group's own layer drop-down and slot 1's box on the Drawer Layers page.
    const int groupBox = control("cbGroupLayer1"), pageBox = control("EditDrawerLayer1");
    // On, off, on, so both turning on and turning off are seen, the last from the off state.
    for (bool on : {true, false, true}) {
        editor->setFlag(active, on);
        EXPECT_EQ(editor->isTinted(groupBox), on);
        EXPECT_EQ(editor->isTinted(pageBox), on);
        // Its drop-downs stay open; the other boxes follow the active box.
        EXPECT_TRUE(editor->isEnabled(groupBox));
        // Takes the group's first control, or its second when the first is the active box. That
        // control follows the active box.
        EXPECT_EQ(editor->isEnabled(editor->groups()[group].controls.front() == active
                                        ? editor->groups()[group].controls[1]
                                        : editor->groups()[group].controls.front()),
                  on);
        // Whatever their group's state, the two boxes of slot 2 are tinted alike.
        EXPECT_EQ(editor->isTinted(control("EditDrawerLayer2")), editor->isTinted(control("cbGroupLayer2")));
    }
    // Boxes that are no drop-downs keep the window's colour.
    EXPECT_FALSE(editor->isTinted(active));
    EXPECT_FALSE(editor->isTinted(control("EditShelfDepth")));
    // Every drawer layer of a group sits beside its box on the "Drawer Layers" page, of the same slot.
    int groupBoxes = 0;
    // Every drawer-layer control off the Drawer Layers page must have a page box of the same slot.
    for (const EditorControl& c : editor->controls()) {
        if (c.source != ControlSource::DrawerLayer || c.subPage == u"Drawer Layers") continue;
        ++groupBoxes;
        // For a name such as cbGroupLayer7, mid(12) skips the 12 letters of "cbGroupLayer" and
        // leaves "7".
        const int page = editor->indexOf(QStringLiteral("EditDrawerLayer") + c.name.mid(12));
        ASSERT_GE(page, 0) << c.name.toStdString();
        EXPECT_EQ(editor->controls()[page].index, c.index) << c.name.toStdString();
    }
    // At least 27 group layer boxes.
    EXPECT_GE(groupBoxes, 27);
}

TEST_F(OptionsEditorTest, AGroupsLayerBoxAndItsDrawerLayersBoxShowOneName) {
    // Typing into either box of a slot sets the other.
    ASSERT_TRUE(editor->setText(control("cbGroupLayer7"), QStringLiteral("Front Holes")));
    EXPECT_EQ(stored("EditDrawerLayer7"), "Front Holes");
    ASSERT_TRUE(editor->setText(control("EditDrawerLayer8"), QStringLiteral("Box")));
    EXPECT_EQ(stored("cbGroupLayer8"), "Box");
    ASSERT_TRUE(editor->saveDrawerSystem());
    reopen();
    // Saved with its blank as an underscore at index 1 of the drawers' layer names, and shown that
    // way in both boxes of slot 7 after reopening.
    EXPECT_EQ(machining().drawers().layerNames[1], "Front_Holes");
    EXPECT_EQ(stored("cbGroupLayer7"), "Front_Holes");
    EXPECT_EQ(stored("EditDrawerLayer8"), "Box");
    // The reset numbers both boxes of a slot.
    prompter.confirmations.push_back(true);
    ASSERT_TRUE(editor->resetDrawerSystem());
    EXPECT_EQ(stored("cbGroupLayer7"), "7");
    EXPECT_EQ(stored("EditDrawerLayer7"), "7");
}

TEST_F(OptionsEditorTest, ACtrlClickOnAnActiveOrFlipBoxSavesTheWholeSet) {
    struct Case {
        const char* box;
        const char* other; // a box typed before the click, saved with it
        bool ctrl;
        bool saves;
    };
    // Only a ctrl-click on an active box or a flip box saves. A plain click, or a ctrl-click on
    // cbBack or on the show-more box cbDr1, saves nothing.
    const Case cases[] = {
        {"cbShelfDepth", "EditShelfDepth", true, true},
        {"cbShelfDepth", "EditShelfDepth", false, false},
        {"cbFlipTops", "EditShelfDepth", true, true},
        {"cbBlindTenonAsPocket", "EditShelfDepth", true, true},
        {"cbBack", "EditShelfDepth", true, false},
        {"cbHookDepth", "EditHookDiameter", true, true},
        {"cbPullDepth", "EditHookDiameter", true, true},
        {"cbDr1", "EditHookDiameter", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << " ctrl " << c.ctrl);
        const QString before = stored(c.box);
        const QString otherBefore = stored(c.other);
        // A pending edit to another box of the set is either saved with the click or lost on
        // reopening.
        ASSERT_TRUE(editor->setText(control(c.other), QString::number(otherBefore.toDouble() + 1)));
        // The click sets the box to the opposite of its stored value and returns whether it saved.
        EXPECT_EQ(editor->clickFlag(control(c.box), before != "1", c.ctrl), c.saves);
        reopen();
        // Reopening drops anything unsaved, so the stored flag is flipped only when the click
        // saved.
        EXPECT_EQ(stored(c.box), c.saves ? (before == "1" ? "0" : "1") : before);
        EXPECT_EQ(stored(c.other).toDouble(), otherBefore.toDouble() + (c.saves ? 1 : 0));
    }
}

TEST_F(OptionsEditorTest, ShowMoreShowsTwoGroupsOfItsPage) {
    for (const char* box : {"cbDr1", "cbDr2", "cbDr3"}) {
        SCOPED_TRACE(box);
        QList<int> groups;
        // Collects the groups whose show-more box is this one. There must be exactly two.
        for (int g = 0; g < editor->groups().size(); ++g)
            if (editor->groups()[g].moreControl == control(box)) groups.append(g);
        ASSERT_EQ(groups.size(), 2);
        for (bool on : {false, true}) {
            editor->setFlag(control(box), on);
            for (int g : groups) {
                // A group is shown exactly when its show-more box is on, and it sits on that box's
                // page.
                EXPECT_EQ(editor->isGroupShown(g), on);
                EXPECT_EQ(editor->groups()[g].subPage, editor->controls()[control(box)].subPage);
            }
        }
    }
    // The pullout front holes are a group of the "Fronts" page of their own, with their own active box.
    const int pull = groupOf(*editor, "EditPullDepth");
    EXPECT_EQ(editor->groups()[pull].subPage, "Fronts");
    EXPECT_EQ(editor->groups()[pull].activeControl, control("cbPullDepth"));
    EXPECT_EQ(groupOf(*editor, "cbPullByBox"), pull);
    EXPECT_NE(groupOf(*editor, "EditHookDepth"), pull);
    // With hooks off and pulls on, the hook diameter is disabled while the pull diameter is
    // enabled, so the two groups do not share an active box.
    editor->setFlag(control("cbHookDepth"), false);
    editor->setFlag(control("cbPullDepth"), true);
    EXPECT_FALSE(editor->isEnabled(control("EditHookDiameter")));
    EXPECT_TRUE(editor->isEnabled(control("EditPullDiameter")));
}

TEST_F(OptionsEditorTest, HelpPicturesAreNamedAfterTheControlAndTheCornerBraceEntry) {
    // The picture name drops an "Edit", "Label", "cb" or "Panel" prefix and adds .png.
    // GeneralImage keeps its whole name.
    const std::pair<const char*, const char*> names[] = {{"EditShelfDepth", "ShelfDepth.png"},
                                                         {"LabelShelfDepth", "ShelfDepth.png"},
                                                         {"cbFlipTops", "FlipTops.png"},
                                                         {"PanelPartColor", "PartColor.png"},
                                                         {"GeneralImage", "GeneralImage.png"}};
    for (const auto& [name, picture] : names)
        EXPECT_EQ(editor->helpPicture(QLatin1String(name)), QLatin1String(picture)) << name;
    const char* corners[] = {"CutNone.png", "CutBase.png", "CutUppers.png", "CutBoth.png"};
    // The corner-brace drop-down has one picture per entry, 0 to 3.
    for (int entry = 0; entry < 4; ++entry) {
        ASSERT_TRUE(editor->setText(control("cbCornerBraces"), QString::number(entry)));
        EXPECT_EQ(editor->helpPicture(QStringLiteral("cbCornerBraces")), QLatin1String(corners[entry]));
    }
}

TEST_F(OptionsEditorTest, ARuleSetExportedAndImportedUnderAnotherNameIsShown) {
    // Export and import folders are made under the test's data folder.
    editor->setDataFolder(folder().path());
    // "default" is refused, an import folder without sets says so.
    EXPECT_FALSE(editor->exportRules(false));
    EXPECT_EQ(informed().last(), rules_text::kCannotExportRules);
    // No Import_Rules folder exists yet, which is reported.
    EXPECT_FALSE(editor->importRules());
    EXPECT_TRUE(informed().last().startsWith("There is no folder to import in"));

    prompter.texts.push_back(QStringLiteral("Shop"));
    ASSERT_TRUE(editor->cloneRuleSet());
    ASSERT_TRUE(editor->setText(control("EditShelfDepth"), QStringLiteral("13")));
    // The unsaved value is offered for saving before the export, which writes what is stored.
    prompter.confirmations.push_back(true);
    // The queued confirmation saves the unsaved 13 first, so the export writes it.
    ASSERT_TRUE(editor->exportRules(false));
    const QString exported = folder().path() + "/Export_Rules/Shop/DxfGroup.csv";
    ASSERT_TRUE(QFile::exists(exported));
    // The exported file is copied into an import folder named Cabinets, which becomes the imported
    // set's name.
    ASSERT_TRUE(QDir().mkpath(folder().path() + "/Import_Rules/Cabinets"));
    ASSERT_TRUE(QFile::copy(exported, folder().path() + "/Import_Rules/Cabinets/DxfGroup.csv"));
    // "default" is shown, so an imported 13 cannot come from what was shown before.
    ASSERT_TRUE(editor->selectRuleSet(editor->ruleSetNames().indexOf("default")));
    ASSERT_NE(stored("EditShelfDepth").toDouble(), 13);

    // The chooser lists the import folders, and the queued 0 picks Cabinets.
    prompter.choices.push_back(0);
    ASSERT_TRUE(editor->importRules());
    const auto& chosen = prompter.asked.back();
    EXPECT_EQ(chosen.kind, ScriptedPrompter::Kind::Choose);
    EXPECT_EQ(chosen.candidates, QStringList{"Cabinets"});
    EXPECT_EQ(chosen.caption, options_text::kImportRulesCaption);
    EXPECT_EQ(editor->ruleSetNames()[editor->currentRuleSet()], "Cabinets");
    // The imported set is shown, holding the 13 from the export.
    EXPECT_EQ(stored("EditShelfDepth").toDouble(), 13);

    // Export all: every set but "default", and the set shown stays.
    prompter.asked.clear();
    ASSERT_TRUE(editor->exportRules(true));
    EXPECT_EQ(informed(),
              QStringList{QStringLiteral("Exported %1 Rules Sets").arg(editor->ruleSetNames().size() - 1)});
    EXPECT_TRUE(QFile::exists(folder().path() + "/Export_Rules/Cabinets/DxfGroup.csv"));
    EXPECT_EQ(editor->ruleSetNames()[editor->currentRuleSet()], "Cabinets");
}

TEST_F(OptionsEditorTest, ADrawerSystemExportedThenDeletedImportsBack) {
    editor->setDataFolder(folder().path());
    prompter.texts.push_back(QStringLiteral("Blum"));
    // The clone gets a hook diameter of 7, saved before the export, so the import can be checked
    // against it.
    ASSERT_TRUE(editor->cloneDrawerSystem());
    ASSERT_TRUE(editor->setText(control("EditHookDiameter"), QStringLiteral("7")));
    ASSERT_TRUE(editor->saveDrawerSystem());
    ASSERT_TRUE(editor->exportDrawerSystems(false));
    EXPECT_TRUE(informed().last().startsWith("Drawer System - Blum Exported"));
    ASSERT_TRUE(QDir().mkpath(folder().path() + "/Import/Blum"));
    // These four files make up an exported drawer system, and each is copied for the import.
    for (const char* file : {"Drawers.csv", "DrawerRules.csv", "DrawerLayerNames.csv", "SlidesDetail.csv"})
        ASSERT_TRUE(
            QFile::copy(folder().path() + "/Export/Blum/" + file, folder().path() + "/Import/Blum/" + file));
    // The confirmation accepts the deletion.
    prompter.confirmations.push_back(true);
    ASSERT_TRUE(editor->deleteDrawerSystem());
    ASSERT_FALSE(editor->drawerSystemNames().contains("Blum"));

    prompter.choices.push_back(0);
    ASSERT_TRUE(editor->importDrawerSystem());
    // The import ends by informing.
    EXPECT_EQ(prompter.asked.back().kind, ScriptedPrompter::Kind::Inform);
    EXPECT_TRUE(editor->drawerSystemNames().contains("Blum"));
    EXPECT_EQ(editor->drawerSystemNames()[editor->currentDrawerSystem()], "Blum");
    EXPECT_EQ(stored("EditHookDiameter").toDouble(), 7);
}

TEST_F(OptionsEditorTest, APartNamesItsRuleAndItsDoorOrElsePulloutDrawerSystem) {
    QSqlQuery insert(startup->data().db());
    struct Row {
        int id;
        const char* rule;
        const char* door;
        const char* pullout;
        const char* drawer;
    };
    // The drawer system is the Door column unless that is empty or blank, and then the Pullout
    // column. A blank Door with an empty Pullout gives an empty name.
    const Row rows[] = {{9001, "Shop", "Blum", "Grass", "Blum"},
                        {9002, "", "", "Grass", "Grass"},
                        {9003, "Shop", "  ", "", ""}};
    for (const Row& row : rows) {
        // Values are bound in the order of the placeholders: ID, Rule, Door, Pullout.
        insert.prepare("INSERT INTO [Parts] ([ID], [ProjectID], [PartID], [Rule], [Door], [Pullout]) "
                       "VALUES (?, 1, 'x', ?, ?, ?)");
        for (const QVariant& value :
             {QVariant(row.id), QVariant(row.rule), QVariant(row.door), QVariant(row.pullout)})
            insert.addBindValue(value);
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
        const std::optional<PartSetNames> names = ReadPartSetNames(startup->data().db(), row.id);
        ASSERT_TRUE(names.has_value());
        EXPECT_EQ(names->ruleSet, QLatin1String(row.rule));
        EXPECT_EQ(names->drawerSystem, QLatin1String(row.drawer));
    }
    QString error;
    // An ID with no part row gives no names and the not-found error.
    EXPECT_FALSE(ReadPartSetNames(startup->data().db(), 12345, &error).has_value());
    EXPECT_EQ(error, options_text::kPartNotFound);
}

TEST_F(OptionsEditorTest, APartWithoutARuleShowsDefaultWithoutAMessage) {
    // A set other than "default" exists, so a fallback to "default" can be seen.
    prompter.texts.push_back(QStringLiteral("Shop"));
    ASSERT_TRUE(editor->cloneRuleSet());
    prompter.asked.clear();
    // Empty names give no missing names and no message, and "default" is shown.
    EXPECT_TRUE(editor->showSetsNamed(QString(), QString()).isEmpty());
    EXPECT_TRUE(informed().isEmpty());
    EXPECT_EQ(editor->ruleSetNames()[editor->currentRuleSet()], "default");
    // A name not in the list says so and shows "default".
    ASSERT_TRUE(editor->selectRuleSet(editor->ruleSetNames().indexOf("Shop")));
    // The unknown name is returned and reported, and "default" is shown.
    EXPECT_EQ(editor->showSetsNamed(QStringLiteral("Gone"), QString()), QStringList{"Gone"});
    EXPECT_EQ(informed(), QStringList{"Rule 'Gone' not found\nswitching to rule 'default'"});
    EXPECT_EQ(editor->ruleSetNames()[editor->currentRuleSet()], "default");
}

TEST_F(OptionsEditorTest, TheSetCommandsSayTheirMessagesInTheUsersLanguage) {
    // Every message passes through the translator, which here only adds "DE ".
    editor->setTranslator([](const QString& english) { return QStringLiteral("DE ") + english; });
    // Both pages show their default entry, so both deletions are refused.
    EXPECT_FALSE(editor->deleteRuleSet());
    EXPECT_FALSE(editor->deleteDrawerSystem());
    prompter.texts.push_back(QStringLiteral("default"));
    EXPECT_FALSE(editor->cloneRuleSet());
    // The clone refusal is translated in two pieces around the name, so "DE " appears twice in it.
    EXPECT_EQ(informed(),
              (QStringList{"DE You cannot delete the default set",
                           "DE You cannot delete the 'default' Drawer Rule.",
                           "DE Rule Name: 'default' DE has already been used. Please try again and "
                           "pick a different name"}));
}

} // namespace
