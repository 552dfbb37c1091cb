// The optimization commands of the open job: single and batch runs with their settings, the busy mark and
// cancelling, the follow-ups of editing and opening, clearing, the stored plans and the sheet records.
#include "test_parts_fixture.h"

#include "optimizer/plan_store.h"
#include "optimizer/sheet_info.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <algorithm>

namespace {

// Fixture with three materials and their part rows. Each test stores plans or settings first and
// then calls openJob, so the session and the commands are built from what the test has already put
// into the data.
class OptimizeCommandsTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // A trim of 5 on each edge. The sheet-record test expects every recorded part 5 further
        // along x and y than where it was placed, and a usable length of 2440 - 2 × 5 = 2430.
        data().settings().set<"TrimSheets">(5.0);
        // With this value every sheet is shown, which the sheet-record test relies on when it
        // counts the parts on the shown sheets.
        data().settings().set<"ThumbNails">(2);
        oak = addMaterial("Oak", "18.0", {{"HasGrain", 1}, {"Cost", 5000}});
        pine = addMaterial("Pine", "12.0", {{"Cost", 2500}});
        hdf = addMaterial("HDF", "6.0");
        // Each triple is length, width and quantity. Oak has 4 + 3 + 5 = 12 instances, Pine below
        // has 9 + 2 = 11 and HDF has 3, which gives the 26 the batch test expects.
        addParts(oak, "Oak", "18.0", {{900, 500, 4}, {700, 650, 3}, {1200, 300, 5}});
        addParts(pine, "Pine", "12.0", {{450, 450, 9}, {2000, 200, 2}});
        addParts(hdf, "HDF", "6.0", {{1000, 800, 3}});
    }

    // Adds one part row per size, numbered by a running counter. Rows a test adds before openJob
    // therefore never repeat an ID of the fixture's rows. Length and width are written both as
    // text and as numbers.
    void addParts(int material, const QString& name, const QString& thickness,
                  std::initializer_list<std::array<double, 3>> sizes) {
        for (const auto& s : sizes)
            addPart(QString::number(++m_partNumber), {{"MaterialID", material},
                                                      {"SavedMaterial", name},
                                                      {"Thickness", thickness},
                                                      {"Length", QString::number(s[0])},
                                                      {"HT", s[0]},
                                                      {"Width", QString::number(s[1])},
                                                      {"WD", s[1]},
                                                      {"Quantity", int(s[2])}});
    }

    // A session on the Default job with its materials list built.
    void openJob() {
        // Each call replaces the session and the commands, so a test may call openJob again after
        // changing a setting, as the edit-return cases do.
        session = std::make_unique<Session>(data());
        ASSERT_TRUE(session->open());
        ASSERT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
        // The commands are made only after the materials list is read, and are then given their
        // defaults and two threads.
        commands = std::make_unique<OptimizeCommands>(*session);
        commands->loadDefaults();
        commands->setThreads(2);
    }
    TMaterial& line(const QString& name) {
        MaterialsList& list = session->materialsList();
        for (int i = 0; i < list.count(); ++i)
            if (list.at(i).name == name) return list.at(i);
        ADD_FAILURE() << "no line " << name.toStdString();
        return list.at(0);
    }
    // Index of the named line, or -1 when there is none.
    int lineOf(const QString& name) {
        MaterialsList& list = session->materialsList();
        for (int i = 0; i < list.count(); ++i)
            if (list.at(i).name == name) return i;
        return -1;
    }
    // A Plan row: strategy, sort, Level 1, Level 2, merge, window, layout as stored.
    void storePlan(int material, Strategy strategy, int sort, int fit, int split, bool merge, int window,
                   int layout) {
        // Stored for project 1. Level 1 and Level 2 are read back as rules: 1 and 3 give Rip and
        // Rip2, and 2 and 5 give BestArea and BestArea2 in the tests below.
        insertRow("Plan", {{"ProjectID", 1},
                           {"MaterialID", material},
                           {"Strategy", StoredRule(strategy)},
                           {"SortBy", sort},
                           {"Level1", fit},
                           {"Level2", split},
                           {"Merge", merge},
                           {"Window", window},
                           {"Layout", layout}});
    }
    // A command that optimizes, run to its end; true when it started and completed.
    bool finished(bool started) { return started && commands->waitForFinished(); }
    // Counts every Plan row, whatever its project or material.
    int planRows() const { return QueryValue(db(), "SELECT COUNT(*) FROM [Plan]").toInt(); }

    int oak = 0, pine = 0, hdf = 0;
    std::unique_ptr<Session> session;
    std::unique_ptr<OptimizeCommands> commands;

private:
    // Running part number shared by every addParts call of one test.
    int m_partNumber = 0;
};

TEST_F(OptimizeCommandsTest, ABatchGivesEachMaterialItsOwnStoredSettingsAndTheOthersWhatTheControlsShow) {
    // Pine alone has a stored plan: Manual, with Level 1 of 1 and Level 2 of 3, which read back as
    // Rip and Rip2.
    storePlan(pine, Strategy::Manual, 0, 1, 3, false, 0, 0);
    openJob();
    ASSERT_EQ(session->materialsList().count(), 3);
    // The controls are changed after openJob, so only materials without a stored plan can take the
    // cross-cut strategy from them.
    OptimizerControls c = commands->controls();
    c.strategy = Strategy::PreferCrossCuts;
    commands->setControls(c);
    ASSERT_TRUE(finished(commands->Batch()));

    const TMaterial& p = line("Pine");
    EXPECT_EQ(p.strategy, Strategy::Manual);
    EXPECT_EQ(p.fitRule, FitRule::Rip);
    EXPECT_EQ(p.splitRule, SplitRule::Rip2);
    // Oak comes before Pine and runs the cross-cut trials; HDF comes after and takes what the controls show
    // then, Pine's manual settings.
    EXPECT_EQ(line("Oak").strategy, Strategy::PreferCrossCuts);
    EXPECT_EQ(line("Oak").fitRule, FitRule::CrossCut);
    EXPECT_EQ(line("HDF").strategy, Strategy::Manual);
    EXPECT_EQ(line("HDF").fitRule, FitRule::Rip);
    EXPECT_EQ(line("HDF").splitRule, SplitRule::Rip2);
    for (const char* name : {"Oak", "Pine", "HDF"})
        EXPECT_TRUE(line(name).checked) << name;
    // The batch statistics sum the lines; parts count every instance.
    const ResultStatistics batch = commands->batchStatistics();
    // 12 Oak, 11 Pine and 3 HDF instances, 26 in all.
    EXPECT_EQ(batch.parts, 12 + 11 + 3);
    int sheets = 0;
    double cost = 0;
    for (const char* name : {"Oak", "Pine", "HDF"}) {
        sheets += line(name).sheetCount;
        // The cost is summed from each line's own statistics, so the batch total must equal the
        // sum of its lines within rounding.
        cost += MaterialStatistics(line(name)).cost;
    }
    EXPECT_EQ(batch.sheets, sheets);
    EXPECT_NEAR(batch.cost, cost, 1e-9);
    EXPECT_FALSE(commands->batchLabels().waste.isEmpty());
    // The last line optimized is the one shown.
    EXPECT_EQ(commands->current(), &session->materialsList().at(2));

    // Loading the job again frees the lines: nothing is shown any more.
    ASSERT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
    // After the rebuild, a kept pointer to the shown line would point at a freed line, so the
    // current line must be null.
    EXPECT_EQ(commands->current(), nullptr);
    EXPECT_EQ(commands->currentLabels(), StatisticTexts{});
    EXPECT_FALSE(commands->strategyPanelEnabled());
}

TEST_F(OptimizeCommandsTest, EveryShownSheetGetsItsRecordWithThePartsOnItAtTheirTrimmedPosition) {
    openJob();
    ASSERT_TRUE(finished(commands->Batch()));
    // For each material, the records and the shown sheets run in parallel: one record per shown
    // sheet, numbered from 1.
    for (int i = 0; i < session->materialsList().count(); ++i) {
        TMaterial& m = session->materialsList().at(i);
        ASSERT_EQ(m.sheetInfo.size(), m.shownSheets.size()) << m.name.toStdString();
        int pieces = 0;
        for (size_t s = 0; s < m.sheetInfo.size(); ++s) {
            const TSheetInfo& sheet = *m.sheetInfo[s];
            EXPECT_EQ(sheet.sheetNumber, int(s) + 1);
            // The record found through a shown sheet's stock sheet is the record at the same
            // position.
            EXPECT_EQ(m.infoOfSheet(m.shownSheets[s]->sheet), &sheet);
            EXPECT_DOUBLE_EQ(sheet.materialLength, 2440);
            for (const auto& part : sheet.parts) {
                const TPart* placed = nullptr;
                // Searches all parts the run placed for the one on this record's stock sheet whose
                // position, moved by the trim of 5 in x and y, is the recorded one.
                for (const TPart* p : m.run->parts)
                    if (p->sheet == sheet.stockSheet && p->x + 5 == part->x && p->y + 5 == part->y)
                        placed = p;
                ASSERT_NE(placed, nullptr);
                EXPECT_EQ(part->part.partId, placed->partId);
                EXPECT_EQ(part->part.rotated, placed->rotated);
                EXPECT_DOUBLE_EQ(part->part.length, placed->length);
                // 2440 less a trim of 5 at each end.
                EXPECT_DOUBLE_EQ(part->sheetLength, 2430);
                EXPECT_EQ(part->part.details, placed->details);
                ++pieces;
            }
        }
        EXPECT_EQ(pieces, m.partCount) << "every sheet is shown with ThumbNails 2";
    }
    // Clearing the material frees its records.
    session->materialsList().select(0);
    // ClearSelected acts on the line selected just before it.
    commands->ClearSelected();
    EXPECT_TRUE(session->materialsList().at(0).sheetInfo.empty());
}

TEST_F(OptimizeCommandsTest, ClickingALineOptimizesItOnceWithItsStoredOrDefaultSettings) {
    // Oak has no stored plan, so it takes the default strategy, and the Slide value 3 becomes its
    // window.
    data().settings().set<"DefaultPlan">(int(Strategy::PreferRips));
    data().settings().set<"Slide">(3);
    // HDF's plan: Manual, sort 1, Level 1 of 2 and Level 2 of 5 (BestArea and BestArea2), merged,
    // layout 2.
    storePlan(hdf, Strategy::Manual, 1, 2, 5, true, 0, 2);
    openJob();
    ASSERT_TRUE(finished(commands->SelectLine(lineOf("Oak"))));
    EXPECT_EQ(line("Oak").strategy, Strategy::PreferRips);
    EXPECT_EQ(line("Oak").window, 3);
    // The controls follow the line that was optimized last.
    EXPECT_EQ(commands->controls().strategy, Strategy::PreferRips);

    ASSERT_TRUE(finished(commands->SelectLine(lineOf("HDF"))));
    const TMaterial& h = line("HDF");
    EXPECT_EQ(h.strategy, Strategy::Manual);
    EXPECT_EQ(h.fitRule, FitRule::BestArea);
    EXPECT_EQ(h.splitRule, SplitRule::BestArea2);
    EXPECT_TRUE(h.merge);
    // The stored layout reaches the controls too.
    EXPECT_EQ(commands->controls().layout, 2);

    // Back on an optimized line: its result and settings are shown, nothing is packed again.
    const int time = line("Oak").time;
    // The first placed part and the run time are kept. After the click they prove that the run was
    // not replaced.
    const TPart* first = line("Oak").run->parts.front();
    ASSERT_TRUE(finished(commands->SelectLine(lineOf("Oak"))));
    EXPECT_EQ(commands->controls().strategy, Strategy::PreferRips);
    EXPECT_EQ(line("Oak").run->parts.front(), first);
    EXPECT_EQ(line("Oak").time, time);
    EXPECT_EQ(commands->current(), &line("Oak"));
    // Pine was never clicked, so it stays unoptimized.
    EXPECT_FALSE(line("Pine").checked);
}

TEST_F(OptimizeCommandsTest, AStartedOptimizationRefusesASecondAndCancellingKeepsTheLastResult) {
    // 3000 is more than the 2440 sheet length, so this part is skipped.
    addParts(oak, "Oak", "18.0", {{3000, 500, 1}}); // longer than any sheet
    openJob();
    ASSERT_TRUE(finished(commands->Batch()));
    ASSERT_EQ(line("Oak").skipped, 1);
    const int oakSheets = line("Oak").sheetCount;
    // The sheet count and first placed part of this finished run are what the cancelled run must
    // leave in place.
    const TPart* oakFirst = line("Oak").run->parts.front();

    OptimizerControls c = commands->controls();
    c.strategy = Strategy::PackTightest;
    commands->setControls(c);
    bool secondRan = true;
    int calls = 0;
    // Runs on each finished trial. The first call tries every other optimizing command while the
    // run is busy and records whether any started. The trial that makes done equal 3 cancels.
    QObject::connect(commands.get(), &OptimizeCommands::trialProgress, [&](int done, int total) {
        // PackTightest runs 72 trials for Oak.
        EXPECT_EQ(total, 72);
        EXPECT_TRUE(commands->running());
        // The || stops at the first command that starts, so secondRan becomes true as soon as any
        // one of them is accepted.
        if (++calls == 1) secondRan = commands->Optimize() || commands->Batch() || commands->SavePlans();
        if (done == 3) commands->cancel();
    });
    // Every line now runs from its own settings; Oak is first and is cancelled in its trials.
    line("Oak").strategy = Strategy::PackTightest;
    // Batch returns once the run has started. The result is read by waiting below.
    ASSERT_TRUE(commands->Batch());
    EXPECT_TRUE(commands->running());
    // A cancelled run makes waitForFinished return false.
    EXPECT_FALSE(commands->waitForFinished());
    EXPECT_FALSE(secondRan);
    EXPECT_TRUE(commands->wasCancelled());
    EXPECT_FALSE(commands->running());
    EXPECT_EQ(line("Oak").sheetCount, oakSheets);
    EXPECT_EQ(line("Oak").skipped, 1);
    EXPECT_EQ(line("Oak").run->parts.front(), oakFirst);
    EXPECT_FALSE(line("Oak").sheetInfo.empty()) << "the kept result keeps its sheet records";

    // The next command runs normally.
    QObject::disconnect(commands.get(), &OptimizeCommands::trialProgress, nullptr, nullptr);
    // Without the disconnect above, the handler would cancel this batch too.
    EXPECT_TRUE(finished(commands->Batch()));
    EXPECT_FALSE(commands->wasCancelled());
}

TEST_F(OptimizeCommandsTest, ReturnAfterEditChoosesWhatIsOptimizedAgain) {
    struct Case {
        int setting;
        int selectedAtEdit; // line selected before the edit; none is selected afterwards
        std::vector<bool> checked;
        bool told; // a stored value that is none of the choices is reported
    };
    const Case cases[] = {
        {2, 1, {true, true, true}, false},   {1, 1, {false, true, false}, false},
        {0, 1, {true, false, false}, false}, {99, 1, {true, false, false}, true},
        {-1, 1, {true, false, false}, true}, {3, 1, {true, false, false}, true},
    };
    for (const Case& k : cases) {
        data().settings().set<"ReturnAfterEdit">(k.setting);
        openJob();
        // The prompter outlives each openJob, so its questions are cleared to read only this
        // case's messages.
        prompter.asked.clear();
        // Nothing is selected when the edit returns, so the line chosen by setting 1 can come only
        // from the argument.
        session->materialsList().select(-1);
        ASSERT_TRUE(finished(commands->AfterPartsEdited(k.selectedAtEdit))) << k.setting;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(session->materialsList().at(i).checked, k.checked[size_t(i)])
                << k.setting << " line " << i;
        const QStringList told = prompter.textsOf(ScriptedPrompter::Kind::Inform);
        if (k.told)
            EXPECT_EQ(told,
                      QStringList{QStringLiteral("The setting \"Back To Layout\" holds %1, which is none "
                                                 "of its choices; the current material is optimized.")
                                      .arg(k.setting)});
        else
            EXPECT_TRUE(told.isEmpty()) << k.setting;
    }
}

TEST_F(OptimizeCommandsTest, OpeningAJobRunsTheBatchOnlyWhenAskedAndNotSuppressed) {
    openJob();
    // Without OptimizeOnOpen nothing starts and false is returned.
    EXPECT_FALSE(commands->JobOpened());
    EXPECT_FALSE(line("Oak").checked);
    data().settings().set<"OptimizeOnOpen">(true);
    // Passing true suppresses the run even with OptimizeOnOpen set.
    EXPECT_FALSE(commands->JobOpened(true));
    EXPECT_FALSE(line("Oak").checked);
    // Now the batch runs and reaches every line.
    EXPECT_TRUE(finished(commands->JobOpened()));
    EXPECT_TRUE(line("Oak").checked);
    EXPECT_TRUE(line("HDF").checked);
}

TEST_F(OptimizeCommandsTest, ClearingDropsResultsButNeverTheStoredPlans) {
    // The default layout of 1 differs from the 3 in Oak's stored plan, so the check after Clear
    // All shows the controls back on the default.
    data().settings().set<"Layout">(1);
    storePlan(oak, Strategy::PreferRips, 0, 1, 2, false, 0, 3);
    openJob();
    ASSERT_TRUE(finished(commands->Batch()));
    session->materialsList().select(lineOf("Oak"));
    const ResultStatistics before = commands->batchStatistics();
    commands->ClearSelected();
    const TMaterial& o = line("Oak");
    EXPECT_FALSE(o.checked);
    EXPECT_EQ(o.sheetCount, 0);
    EXPECT_EQ(o.partCount, 0);
    EXPECT_DOUBLE_EQ(o.usedArea, 0);
    EXPECT_EQ(commands->current(), nullptr);
    EXPECT_EQ(commands->currentLabels(), StatisticTexts{});
    // Only Oak's 12 instances leave the batch totals.
    EXPECT_EQ(commands->batchStatistics().parts, before.parts - 12);
    // Clearing drops results but leaves the stored plan row.
    EXPECT_EQ(planRows(), 1);

    // Clear All rebuilds the lines: no results, settings from the stored plans, the default layout.
    line("HDF").strategy = Strategy::Manual;
    // HDF has no stored plan, so the strategy set by hand on its line must be gone after Clear
    // All.
    ASSERT_TRUE(commands->ClearAll());
    EXPECT_EQ(commands->batchStatistics(), ResultStatistics{});
    EXPECT_EQ(line("Oak").strategy, Strategy::PreferRips);
    EXPECT_FALSE(line("HDF").strategy.has_value());
    EXPECT_EQ(commands->controls().layout, 1);
    EXPECT_EQ(planRows(), 1);
}

TEST_F(OptimizeCommandsTest, SavingStoresOptimizedMaterialsOnceAndRestoringRunsTheirSettings) {
    openJob();
    ASSERT_TRUE(finished(commands->SelectLine(lineOf("Pine"))));
    ASSERT_TRUE(commands->SavePlans());
    // Saving the same material a second time adds no row.
    ASSERT_TRUE(commands->SavePlans());
    EXPECT_EQ(planRows(), 1);
    EXPECT_EQ(PlanMarkOf(line("Pine")), PlanMark::Stored);
    // Oak was never optimized, so nothing of it is stored.
    EXPECT_EQ(PlanMarkOf(line("Oak")), PlanMark::None);

    // A stored Manual "Rip 2" plan is what Restore Plans optimizes with, and its line shows Manual.
    Exec(db(), "UPDATE [Plan] SET [Strategy] = 3, [Level1] = 1, [Level2] = 3");
    // The row now holds strategy 3 with Levels 1 and 3, which read back as Manual and Rip2.
    // Restore Plans optimizes with it.
    ASSERT_TRUE(finished(commands->RestorePlans()));
    EXPECT_EQ(line("Pine").strategy, Strategy::Manual);
    EXPECT_EQ(line("Pine").splitRule, SplitRule::Rip2);
    EXPECT_EQ(PlanMarkOf(line("Pine")), PlanMark::Stored);
    ASSERT_TRUE(finished(commands->SelectLine(lineOf("Pine"))));
    EXPECT_EQ(commands->controls().strategy, Strategy::Manual);
    // The strategy panel is enabled for the Manual line and disabled again once Oak is shown.
    EXPECT_TRUE(commands->strategyPanelEnabled());
    ASSERT_TRUE(finished(commands->SelectLine(lineOf("Oak"))));
    EXPECT_FALSE(commands->strategyPanelEnabled());

    line("Pine").fitRule = FitRule::CrossCut;
    // Changing a rule on the line away from the stored row marks its plan as changed.
    EXPECT_EQ(PlanMarkOf(line("Pine")), PlanMark::Changed);
    session->materialsList().select(lineOf("Pine"));
    // DeletePlan acts on the selected line and removes its row.
    ASSERT_TRUE(commands->DeletePlan());
    EXPECT_EQ(planRows(), 0);
    EXPECT_FALSE(commands->DeletePlan()) << "nothing stored is left to delete";
}

TEST_F(OptimizeCommandsTest, TheOptimizationListsFollowEachCommandAndMarkTheParts) {
    // Two instances longer than the 2440 sheet.
    addParts(oak, "Oak", "18.0", {{3000, 500, 2}}); // longer than any sheet
    openJob();
    session->materialsList().select(lineOf("Oak"));
    // Optimize works on the selected line only.
    ASSERT_TRUE(finished(commands->Optimize()));
    EXPECT_EQ(line("Oak").skipped, 2);
    // The refused row is one entry with its two instances.
    ASSERT_EQ(commands->lists().skipped.size(), 1u);
    EXPECT_EQ(commands->lists().skipped[0].count, 2);
    // Oak's three rows that fit.
    EXPECT_EQ(commands->lists().accepted.size(), 3u);
    EXPECT_EQ(session->skippedParts(), commands->lists().skipped);
    EXPECT_EQ(session->skippedInstances(), 2);
    ASSERT_TRUE(finished(commands->Batch()));
    // Batch adds Pine's 2 rows and HDF's 1 to Oak's 3. The skipped entry is not repeated.
    EXPECT_EQ(commands->lists().accepted.size(), 6u);
    ASSERT_EQ(commands->lists().skipped.size(), 1u);
    EXPECT_EQ(commands->lists().skipped[0].count, 2);
}

} // namespace
