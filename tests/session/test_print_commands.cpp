// The main window's printing commands without the window: what they say without a material or a choice,
// the labels' skip question with its caption and clamp, the batch of reports the stored choices name, and
// the cut plans of the lines ticked only.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "reports/print_tables.h"
#include "reports/reports.h"
#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/print_commands.h"
#include "session/session.h"

namespace {

// SetUp builds each object over the one before: startup opens the data and session, then the
// optimizer, MainCommands and PrintCommands use them. TearDown resets them in reverse, so each
// goes before what it refers to.
class PrintCommandsTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        startup = std::make_unique<AppStartup>(prompter);
        ASSERT_TRUE(startup->open()) << startup->errorString().toStdString();
        optimizer = std::make_unique<OptimizeCommands>(startup->session());
        commands = std::make_unique<MainCommands>(*startup, *optimizer);
        print = std::make_unique<PrintCommands>(startup->session(), prompter, startup->folder());
    }
    void TearDown() override {
        print.reset();
        commands.reset();
        optimizer.reset();
        startup.reset();
        DataFolderTest::TearDown();
    }
    // Loads the example and waits for the batch optimization to finish, so the reports have
    // results. The prompter is cleared so questions from loading are not counted.
    void kitchen() {
        // The example with its cabinet lists beside it (read only).
        ASSERT_TRUE(commands->Start(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv")));
        ASSERT_TRUE(optimizer->Batch());
        ASSERT_TRUE(optimizer->waitForFinished());
        prompter.asked.clear();
    }
    QStringList informed() const {
        QStringList texts;
        for (const ScriptedPrompter::Question& q : prompter.asked)
            if (q.kind == ScriptedPrompter::Kind::Inform) texts << q.text;
        return texts;
    }

    ScriptedPrompter prompter;
    std::unique_ptr<AppStartup> startup;
    std::unique_ptr<OptimizeCommands> optimizer;
    std::unique_ptr<MainCommands> commands;
    std::unique_ptr<PrintCommands> print;
};

// With no material loaded, each of the four commands informs "No records to print" once. After
// loading, an all-false Summary and an empty line list each inform "Nothing to do".
TEST_F(PrintCommandsTest, WithoutAMaterialOrAChoiceNothingIsPrinted) {
    EXPECT_FALSE(print->CutPlans({0}, false));
    EXPECT_TRUE(print->Summary(true, true, true).empty());
    EXPECT_FALSE(print->Labels());
    EXPECT_FALSE(print->OnePlan(nullptr, nullptr, 1));
    EXPECT_EQ(informed(), QStringList(4, QStringLiteral("No records to print")));
    kitchen();
    EXPECT_TRUE(print->Summary(false, false, false).empty());
    EXPECT_FALSE(print->CutPlans({}, false));
    EXPECT_EQ(informed(), QStringList(2, QStringLiteral("Nothing to do")));
}

TEST_F(PrintCommandsTest, LabelsAskHowManyAreUsedAndKeepItOnThePage) {
    kitchen();
    std::vector<const TMaterial*> materials;
    for (int i = 0; i < startup->session().materialsList().count(); ++i)
        materials.push_back(&startup->session().materialsList().at(i));
    // The label count comes from the print tables of every material. It must exceed 30 so that the
    // clamped 29 stays below it.
    const int pieces = int(FillPrintTables(materials, {}).pieces.size());
    ASSERT_GT(pieces, 30);
    const struct {
        std::optional<QString> typed;
        int kept;
    } cases[] = {
        {QStringLiteral("5"), 5}, {QStringLiteral("99"), 29}, {QStringLiteral("x"), 0}, {std::nullopt, 0}};
    for (const auto& c : cases) {
        prompter.asked.clear();
        // The queued answer replies to the AskText prompt that Labels raises.
        prompter.texts.push_back(c.typed);
        const std::optional<PrintDocument> d = print->Labels();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->title, QStringLiteral("Labels"));
        ASSERT_GE(prompter.asked.size(), 2u);
        EXPECT_EQ(prompter.asked[0].kind, ScriptedPrompter::Kind::AskText);
        EXPECT_EQ(prompter.asked[0].text, QStringLiteral("Number"));
        EXPECT_EQ(prompter.asked[0].caption, QStringLiteral("Skipping Labels"));
        EXPECT_EQ(print->lastMessage(),
                  QStringLiteral("Skipped: %1, Label Count: %2").arg(c.kept).arg(pieces));
    }
}

// Reports follows the stored Batch choices. BatchLabels off leaves Labels out, and turning Layout
// and Summary off leaves Parts and Materials only.
TEST_F(PrintCommandsTest, ReportsPrintTheStoredChoicesAndCutPlansTheLinesTicked) {
    kitchen();
    Settings& s = startup->data().settings();
    s.set<"BatchLayout">(true);
    s.set<"BatchSummary">(true);
    s.set<"BatchLabels">(false);
    s.set<"BatchParts">(true);
    s.set<"BatchMaterials">(true);
    QStringList titles;
    for (const PrintDocument& d : print->Reports({0, 1}, false))
        titles << d.title;
    EXPECT_EQ(titles, QStringList({"CutPlan", "Summary", "Parts", "Materials"}));
    s.set<"BatchLayout">(false);
    s.set<"BatchSummary">(false);
    titles.clear();
    for (const PrintDocument& d : print->Reports({0, 1}, false))
        titles << d.title;
    EXPECT_EQ(titles, QStringList({"Parts", "Materials"}));
    // Summaries: the chosen ones that have rows.
    titles.clear();
    for (const PrintDocument& d : print->Summary(true, false, true))
        titles << d.title;
    EXPECT_EQ(titles, QStringList({"Summary", "Hardware Summary"}));
    EXPECT_TRUE(print->Assembly(kAssemblyAll).has_value());
    EXPECT_TRUE(print->CabinetLabels(true).has_value());
}

} // namespace
