// The options editor without widgets: its controls made from the tables, typed values, and the pages'
// save, select, clone, delete and reset commands.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/settings.h"
#include "rules/dxf_data.h"
#include "session/app_startup.h"
#include "session/options_editor.h"

#include <QSet>

#include <memory>

namespace {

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
        editor.reset();
        startup = std::make_unique<AppStartup>(prompter);
        ASSERT_TRUE(startup->open({.missing = MissingDatabase::Refuse, .machiningData = true}))
            << startup->errorString().toStdString();
        editor = std::make_unique<OptionsEditor>(startup->data(), startup->machining(), &startup->jobs());
        ASSERT_TRUE(editor->prepare());
    }
    // Closes and opens the database again, so that what is shown comes from what was stored.
    void reopen() {
        editor.reset();
        startup.reset();
        open();
    }
    int control(const char* name) const {
        const int index = editor->indexOf(QLatin1String(name));
        EXPECT_GE(index, 0) << name;
        return index;
    }
    QString text(const char* name) const { return editor->text(control(name)); }
    QString stored(const char* name) const { return editor->storedValue(control(name)); }
    TDxfData& machining() { return startup->machining(); }
    void setUnit(LengthUnit unit) {
        startup->data().settings().set<"DisplayUnits">(int(unit));
        ASSERT_TRUE(editor->prepare());
    }
    QStringList informed() const { return prompter.textsOf(ScriptedPrompter::Kind::Inform); }

    ScriptedPrompter prompter;
    std::unique_ptr<AppStartup> startup;
    std::unique_ptr<OptionsEditor> editor;
};

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::optional<double> numberOf(const ItemValue& value) {
    if (const double* number = std::get_if<double>(&value)) return *number;
    return std::nullopt;
}

TEST_F(OptionsEditorTest, EveryControlOfTheTablesIsMadeOnceAndShowsItsStoredValue) {
    QSet<QString> names;
    for (const EditorControl& c : editor->controls()) {
        EXPECT_FALSE(names.contains(c.name.toLower())) << c.name.toStdString() << " twice";
        names.insert(c.name.toLower());
        EXPECT_TRUE(c.group >= 0 || c.source == ControlSource::RuleNote ||
                    c.source == ControlSource::DrawerNote || c.source == ControlSource::RotationNote ||
                    c.source == ControlSource::MoreLess)
            << c.name.toStdString() << " sits in no group";
    }
    const auto checkTable = [&](const RecordTable& table, const auto& record) {
        for (std::size_t col = 0; col < table.columns.size(); ++col)
            for (const ItemDesc& item : table.columns[col].items) {
                if (item.kind == ItemKind::Unused || item.control.empty()) continue;
                const int index = editor->indexOf(latin1(item.control));
                ASSERT_GE(index, 0) << item.control;
                const ItemValue& value = record.value({int(col), item.position});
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
    checkTable(RuleSetTable, machining().ruleSet());
    checkTable(DrawerRulesTable, machining().drawers());
    checkTable(CncSwitchTable, machining().switches());
    for (const SettingColumn& column : kDefaultsColumns)
        if (!column.control.empty()) EXPECT_GE(editor->indexOf(latin1(column.control)), 0) << column.control;
    for (const LayerSlotDesc& slot : GlobalLayerSlots)
        EXPECT_GE(editor->indexOf(latin1(slot.control)), 0) << slot.control;
    for (const char* name :
         {"Combo0", "Combo38", "Edit0", "Edit88", "Edit138", "Combo50", "Combo88", "LabelColor17", "DCB12",
          "cbModel_1", "cbLength_12", "cbSideHole_3", "cbDrawerHole_12", "cbDr3", "cbDrawerFront1",
          "cbDrawerSides4", "cbListDbNames", "EditCamProgram", "Image2"})
        EXPECT_GE(editor->indexOf(QLatin1String(name)), 0) << name;
    EXPECT_DOUBLE_EQ(stored("EditKerf").toDouble(), startup->data().settings().get<"Kerf">());
}

TEST_F(OptionsEditorTest, TypedLengthsAreReadInTheEditorsUnitAndABadOneKeepsTheValueWithTheReason) {
    struct Case {
        LengthUnit unit;
        const char* typed;
        double mm;
    };
    const Case cases[] = {
        {Millimetres, "1,5", 1.5},  {Millimetres, "12mm", 12},        {Millimetres, " ~8 ", 8},
        {Millimetres, "2*3", 6},    {FractionalInches, "3/4", 19.05}, {FractionalInches, "1/8\"", 3.175},
        {DecimalInches, "1", 25.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setUnit(c.unit);
        EXPECT_TRUE(editor->setText(control("EditShelfDepth"), QLatin1String(c.typed)));
        EXPECT_NEAR(stored("EditShelfDepth").toDouble(), c.mm, 1e-9);
    }
    setUnit(Millimetres);
    ASSERT_TRUE(editor->setText(control("EditShelfDepth"), QStringLiteral("9")));
    prompter.asked.clear();
    EXPECT_FALSE(editor->setText(control("EditShelfDepth"), QStringLiteral("9 apples")));
    EXPECT_EQ(stored("EditShelfDepth"), "9");
    ASSERT_EQ(informed().size(), 1);
    EXPECT_FALSE(informed().front().isEmpty());
    // Saving keeps the old value rather than a silent 0.
    ASSERT_TRUE(editor->saveRules());
    EXPECT_DOUBLE_EQ(machining().ruleSet().number("EditShelfDepth"), 9);
}

TEST_F(OptionsEditorTest, OverrunBoxesShowAndTakeTheNegatedValue) {
    ASSERT_TRUE(editor->setText(control("EditBlindOverrunFront"), QStringLiteral("5")));
    EXPECT_EQ(stored("EditBlindOverrunFront"), "-5");
    ASSERT_TRUE(editor->saveRules());
    reopen();
    EXPECT_DOUBLE_EQ(machining().ruleSet().number("EditBlindOverrunFront"), -5);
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
    EXPECT_EQ(machining().ruleSet().list("EditUpperShelfList"), "37,-42");
    prompter.asked.clear();
    EXPECT_FALSE(editor->setText(control("EditUpperShelfList"), QStringLiteral("37,abc")));
    EXPECT_EQ(stored("EditUpperShelfList"), "37,-42");
    EXPECT_EQ(informed().size(), 1);
}

TEST_F(OptionsEditorTest, WholeNumbersAndDropDownsRefuseWhatTheyCannotHold) {
    EXPECT_TRUE(editor->setText(control("EditClusterSize"), QStringLiteral("4")));
    EXPECT_FALSE(editor->setText(control("EditClusterSize"), QStringLiteral("four")));
    EXPECT_EQ(stored("EditClusterSize"), "4");
    EXPECT_TRUE(editor->setText(control("cbCornerBraces"), QStringLiteral("uppers")));
    EXPECT_EQ(stored("cbCornerBraces"), "2");
    EXPECT_FALSE(editor->setText(control("cbCornerBraces"), QStringLiteral("7")));
    EXPECT_EQ(stored("cbCornerBraces"), "2");
}

TEST_F(OptionsEditorTest, CloningProposesTheNameWithAnUnderscoreAndShowsTheClone) {
    ASSERT_EQ(machining().ruleSetName(), "default");
    ASSERT_TRUE(editor->setText(control("EditShelfDepth"), QStringLiteral("11")));
    ASSERT_TRUE(editor->saveRules());
    prompter.texts.push_back(QStringLiteral("  default_ "));
    ASSERT_TRUE(editor->cloneRuleSet());
    ASSERT_FALSE(prompter.asked.empty());
    const ScriptedPrompter::Question& asked = prompter.asked.front();
    EXPECT_EQ(asked.kind, ScriptedPrompter::Kind::AskText);
    EXPECT_EQ(asked.text, "New Rule Name");
    EXPECT_EQ(asked.candidates.value(0), "default_");
    EXPECT_EQ(asked.caption, "Clone Rule");
    EXPECT_EQ(machining().ruleSetName(), "default_");
    EXPECT_EQ(editor->ruleSetNames().value(editor->currentRuleSet()), "default_");
    EXPECT_EQ(stored("EditShelfDepth"), "11");
    // A taken name is refused with the page's message and nothing changes.
    prompter.asked.clear();
    prompter.texts.push_back(QStringLiteral("DEFAULT"));
    EXPECT_FALSE(editor->cloneRuleSet());
    EXPECT_EQ(informed(),
              QStringList{"Rule Name: 'DEFAULT' has already been used. Please try again and pick a "
                          "different name"});
    EXPECT_EQ(machining().ruleSetName(), "default_");
    // The rotation set's proposal is empty.
    prompter.asked.clear();
    prompter.texts.push_back(std::nullopt);
    EXPECT_FALSE(editor->cloneRotationSet());
    EXPECT_EQ(prompter.asked.front().candidates.value(0), "");
    EXPECT_EQ(prompter.asked.front().caption, "Clone Flag Set");
}

TEST_F(OptionsEditorTest, DeletingTheLastEntryShowsTheOneBeforeIt) {
    ASSERT_TRUE(editor->setText(control("EditShelfDepth"), QStringLiteral("11")));
    ASSERT_TRUE(editor->saveRules());
    prompter.texts.push_back(QStringLiteral("zz last"));
    ASSERT_TRUE(editor->cloneRuleSet());
    ASSERT_TRUE(editor->setText(control("EditShelfDepth"), QStringLiteral("22")));
    ASSERT_TRUE(editor->saveRules());
    const QStringList before = editor->ruleSetNames();
    ASSERT_EQ(editor->currentRuleSet(), before.size() - 1);
    prompter.confirmations.push_back(true);
    ASSERT_TRUE(editor->deleteRuleSet());
    EXPECT_EQ(editor->ruleSetNames().size(), before.size() - 1);
    EXPECT_EQ(editor->currentRuleSet(), before.size() - 2);
    EXPECT_EQ(machining().ruleSetName(), before[before.size() - 2]);
    EXPECT_EQ(stored("EditShelfDepth"), "11");
    // "default" stays.
    ASSERT_TRUE(editor->selectRuleSet(int(editor->ruleSetNames().indexOf("default"))));
    prompter.asked.clear();
    EXPECT_FALSE(editor->deleteRuleSet());
    EXPECT_EQ(informed(), QStringList{"You cannot delete the default set"});
}

TEST_F(OptionsEditorTest, TheLastRotationSetCannotBeDeleted) {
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
    machining().layerNames()[4].clear();
    ASSERT_TRUE(editor->prepare());
    EXPECT_EQ(text("EditShelfHoles"), "4");
    ASSERT_TRUE(editor->setText(control("EditBoxParts"), QStringLiteral("Box, Parts")));
    ASSERT_TRUE(editor->saveGlobals());
    reopen();
    EXPECT_EQ(machining().layerNames()[4], "4");
    EXPECT_EQ(machining().layerNames()[0], "Box_ Parts");
}

TEST_F(OptionsEditorTest, ChoosingAnotherSetWithUnsavedEditsAsksWhetherToSaveThem) {
    prompter.texts.push_back(QStringLiteral("other"));
    ASSERT_TRUE(editor->cloneRuleSet());
    const int other = editor->currentRuleSet();
    const int defaults = int(editor->ruleSetNames().indexOf("default"));
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(editor->selectRuleSet(other));
        ASSERT_TRUE(
            editor->setText(control("EditShelfDiameter"), save ? QStringLiteral("7") : QStringLiteral("6")));
        EXPECT_TRUE(editor->isDirty(EditorPage::CncRules));
        prompter.asked.clear();
        prompter.confirmations.push_back(save);
        ASSERT_TRUE(editor->selectRuleSet(defaults));
        ASSERT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm).size(), 1);
        EXPECT_FALSE(editor->isDirty(EditorPage::CncRules));
        ASSERT_TRUE(editor->selectRuleSet(other));
        EXPECT_EQ(stored("EditShelfDiameter"), save ? "7" : "5");
    }
    // Without edits nothing is asked.
    prompter.asked.clear();
    ASSERT_TRUE(editor->selectRuleSet(defaults));
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(OptionsEditorTest, MainOptionsAreSavedIntoTheSettingsAndConfig) {
    setUnit(FractionalInches);
    ASSERT_TRUE(editor->setText(control("EditKerf"), QStringLiteral("1/8")));
    ASSERT_TRUE(editor->setText(control("cbStrategy"), QStringLiteral("Manual")));
    ASSERT_TRUE(editor->setText(control("cbPrinting"), QStringLiteral("B&W")));
    ASSERT_TRUE(editor->setText(control("EditCamProgram"), QStringLiteral("/opt/cam/run")));
    ASSERT_TRUE(editor->saveOptions());
    reopen();
    const Settings& settings = startup->data().settings();
    EXPECT_NEAR(settings.get<"Kerf">(), 3.175, 1e-9);
    EXPECT_EQ(settings.get<"DefaultPlan">(), 3);
    EXPECT_FALSE(settings.get<"PrintColor">());
    EXPECT_EQ(startup->database().config().camProgram, "/opt/cam/run");
    EXPECT_EQ(text("cbPrinting"), "B&W");
}

TEST_F(OptionsEditorTest, DrawerSystemsKeepTheirBitBoxesSlidesAndLayers) {
    ASSERT_TRUE(editor->setText(control("cbDrawerBack1"), QStringLiteral("0")));
    ASSERT_TRUE(editor->setText(control("cbDr2"), QStringLiteral("1")));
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
    EXPECT_EQ(stored("cbSideHole_1"), "37,261");
    EXPECT_EQ(stored("cbLength_2"), "");
    EXPECT_EQ(machining().drawers().layerNames[13], "Side_Pilot");
    // Reset empties the boxes and numbers the layer boxes, storing nothing.
    prompter.confirmations.push_back(true);
    ASSERT_TRUE(editor->resetDrawerSystem());
    EXPECT_EQ(text("cbModel_1"), "");
    EXPECT_EQ(stored("cbDrawerFront1"), "0");
    EXPECT_EQ(text("EditDrawerLayer1"), "1");
    EXPECT_EQ(text("EditDrawerLayer28"), "28");
    reopen();
    EXPECT_EQ(stored("cbModel_1"), "Blum 450");
}

TEST_F(OptionsEditorTest, GroupsFollowTheirActiveBox) {
    const int depth = control("EditShelfDepth");
    ASSERT_TRUE(editor->setText(control("cbShelfDepth"), QStringLiteral("1")));
    EXPECT_TRUE(editor->isEnabled(depth));
    ASSERT_TRUE(editor->setText(control("cbShelfDepth"), QStringLiteral("0")));
    EXPECT_FALSE(editor->isEnabled(depth));
    EXPECT_TRUE(editor->isEnabled(control("cbShelfDepth")));
    for (const EditorGroup& group : editor->groups())
        if (group.activeControl >= 0)
            EXPECT_EQ(editor->controls()[group.activeControl].kind, ControlKind::Flag)
                << group.caption.toStdString();
}

TEST_F(OptionsEditorTest, TheBatchNumberBoxHoldsAWholeNumberAboveZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"7", "7"}, {"0", "1"}, {"-3", "1"}, {"x", "1"}, {"", "1"}};
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(OptionsEditor::batchNumberText(QLatin1String(typed)), QLatin1String(shown)) << typed;
}

} // namespace
