// Stored plans per job and material, the list marks, and batch numbers.
#include "data_test_support.h"

#include "data/connection.h"
#include "data/schema.h"
#include "data/settings.h"
#include "optimizer/plan_store.h"

#include "core/units.h"

namespace {

// A plan from the numbers a Plan row holds: strategy, sort, Level 1, Level 2, merge, window, layout.
PlanSettings Plan(int strategy, int sort, int fit, int split, bool merge, int window, int layout) {
    // PlanFromStored refuses numbers outside their ranges; the expectation then fails the test,
    // and the default PlanSettings lets the caller go on.
    const std::optional<PlanSettings> p = PlanFromStored(strategy, sort, fit, split, merge, window, layout);
    EXPECT_TRUE(p.has_value());
    return p.value_or(PlanSettings{});
}

// Each test starts from an empty database, so the row counts and batch numbers below start from
// nothing.
class PlanStoreTest : public FreshDatabaseTest {
protected:
    // Counts rows of every job, not only the job under test.
    int planRows() const { return QueryValue(db(), "SELECT COUNT(*) FROM [Plan]").toInt(); }
    // Inserts a part with a fixed PartID and quantity 1; an empty QVariant binds NULL, so a part
    // can carry no batch at all.
    void addPart(int project, const QVariant& batch) {
        QSqlQuery q(db());
        q.prepare("INSERT INTO [Parts] ([ProjectID], [PartID], [Quantity], [Batch]) VALUES (?, '001', 1, ?)");
        q.addBindValue(project);
        q.addBindValue(batch);
        // An ASSERT in a void helper returns only from the helper, so the calling test goes on
        // after a failed insert.
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
};

// Only oak has a plan, so the first save writes one row and leaves birch and mdf unmarked.
TEST_F(PlanStoreTest, SaveWritesOnlyOptimizedMaterialsAndUpdatesInPlace) {
    TMaterial oak(1, "Oak", 19), birch(2, "Birch", 18), mdf(3, "MDF", 16);
    oak.setPlan(Plan(2, 1, 2, 5, true, 3, 1));
    std::vector<TMaterial*> all{&oak, &birch, &mdf};
    QString error;
    ASSERT_TRUE(SavePlans(db(), 7, all, &error)) << error.toStdString();
    EXPECT_EQ(planRows(), 1);
    EXPECT_TRUE(oak.planStored);
    EXPECT_FALSE(birch.planStored);

    // Oak is edited after its save and birch gets a plan; the second save writes birch's row and
    // rewrites oak's, giving two rows rather than three.
    oak.fitRule = FitRule::CrossCut;
    birch.setPlan(Plan(3, 0, 1, 3, false, 0, 2));
    ASSERT_TRUE(SavePlans(db(), 7, all, &error)) << error.toStdString();
    EXPECT_EQ(planRows(), 2); // the second save updates oak's row

    TMaterial again(1, "Oak", 19);
    ASSERT_TRUE(LoadMaterialPlan(db(), 7, again));
    EXPECT_TRUE(again.planStored && again.planLoaded);
    // The reloaded Level 1 reads 0 where the first save had 2, which shows oak's row was rewritten
    // with CrossCut.
    EXPECT_EQ(again.plan(), Plan(2, 1, 0, 5, true, 3, 1));
    TMaterial manual(2, "Birch", 18);
    ASSERT_TRUE(LoadMaterialPlan(db(), 7, manual));
    // Birch was saved with strategy 3 and Level 2 code 3, which load back as Manual and Rip2.
    EXPECT_EQ(manual.strategy, Strategy::Manual);
    EXPECT_EQ(manual.splitRule, SplitRule::Rip2);

    // Plans belong to their job.
    TMaterial otherJob(1, "Oak", 19);
    // A job with no rows still loads without error; the material stays without a plan and without
    // a strategy.
    ASSERT_TRUE(LoadMaterialPlan(db(), 8, otherJob));
    EXPECT_FALSE(otherJob.planStored);
    EXPECT_FALSE(otherJob.strategy.has_value());
}

// The mark compares the material with what was last saved: None without a stored plan, Stored when
// they match, and Changed once an edit differs from the row.
TEST_F(PlanStoreTest, MarkShowsStoredPlansAndUnsavedChanges) {
    TMaterial m(1, "Oak", 19);
    EXPECT_EQ(PlanMarkOf(m), PlanMark::None);
    m.setPlan(Plan(0, 0, 0, 1, false, 0, 0));
    std::vector<TMaterial*> list{&m};
    ASSERT_TRUE(SavePlans(db(), 1, list));
    EXPECT_EQ(PlanMarkOf(m), PlanMark::Stored);
    m.fitRule = FitRule::BestArea; // "Level 1" changed after saving
    EXPECT_EQ(PlanMarkOf(m), PlanMark::Changed);
    ASSERT_TRUE(SavePlans(db(), 1, list));
    EXPECT_EQ(PlanMarkOf(m), PlanMark::Stored);
    // Deleting removes the row and also resets the material's mark.
    ASSERT_TRUE(DeletePlan(db(), 1, m));
    EXPECT_EQ(PlanMarkOf(m), PlanMark::None);
    EXPECT_EQ(planRows(), 0);
}

// The trigger refuses only material 2, so a's row is written first; zero rows afterwards means the
// whole save is undone together, and no material is flagged stored.
TEST_F(PlanStoreTest, AFailedSaveKeepsNothingAndMarksNothingStored) {
    TMaterial a(1, "Oak", 19), b(2, "Birch", 18);
    a.setPlan(Plan(2, 0, 0, 0, false, 0, 0));
    b.setPlan(Plan(2, 0, 0, 0, false, 0, 0));
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("CREATE TRIGGER [refuse] BEFORE INSERT ON [Plan] WHEN NEW.[MaterialID] = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    std::vector<TMaterial*> list{&a, &b};
    QString error;
    EXPECT_FALSE(SavePlans(db(), 1, list, &error));
    // The database's own abort message reaches the error text.
    EXPECT_TRUE(error.contains("refused")) << error.toStdString();
    EXPECT_EQ(planRows(), 0);
    EXPECT_FALSE(a.planStored);
}

TEST_F(PlanStoreTest, DefaultsComeFromTheSettings) {
    Settings settings;
    settings.set<"DefaultPlan">(1);
    settings.set<"Slide">(4);
    settings.set<"Layout">(2);
    TMaterial m(1, "Oak", 19);
    // DefaultPlan 1 selects PreferRips, Slide sets the window and Layout the layout.
    ApplyDefaultPlan(settings, m);
    EXPECT_EQ(m.strategy, Strategy::PreferRips);
    EXPECT_EQ(m.window, 4);
    EXPECT_EQ(m.layout, 2);

    // Stored values out of their range give the factory defaults, never an index past a table.
    settings.set<"DefaultPlan">(40000);
    settings.set<"Slide">(-3);
    settings.set<"Layout">(9);
    ApplyDefaultPlan(settings, m);
    EXPECT_EQ(m.strategy, Strategy::PackTightest);
    EXPECT_EQ(m.window, 0);
    EXPECT_EQ(m.layout, 0);
}

TEST_F(PlanStoreTest, ARowWithAnUnknownCodeCountsAsNoPlanAndSaysWhich) {
    struct Case {
        const char* column;
        qint64 value;
        const char* named;
    };
    // Each case puts one column just past its range; the values accepted below mark the edges,
    // e.g. Strategy 4 is a plan but 5 is not, Layout 3 but not 4, Level 1 2 but not 3, Level 2 5
    // but not 6, SortBy 1 but not 2. The Merge column is reported as Level 3.
    const Case cases[] = {
        {"Strategy", 5, "strategy 5"}, {"Strategy", -1, "strategy -1"},
        {"SortBy", 2, "sort order 2"}, {"Level1", 40000, "Level 1 40000"},
        {"Level1", 3, "Level 1 3"},    {"Level2", 6, "Level 2 6"},
        {"Merge", 7, "Level 3 7"},     {"Window", -2, "sliding window -2"},
        {"Layout", 4, "layout 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec("DELETE FROM [Plan]"));
        // These numbers are those of oak's plan in the first test, which PlanFromStored accepts,
        // so only the changed column can make the row invalid.
        ASSERT_TRUE(q.exec("INSERT INTO [Plan] ([ProjectID], [MaterialID], [Strategy], [SortBy], [Level1], "
                           "[Level2], [Merge], [Window], [Layout]) VALUES (5, 1, 2, 1, 2, 5, 1, 3, 1)"));
        // The column name is spliced into the text while the value is bound; the UPDATE needs no
        // WHERE because the table holds one row.
        q.prepare(QStringLiteral("UPDATE [Plan] SET [%1] = ?").arg(c.column));
        q.addBindValue(c.value);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();

        TMaterial m(1, "Oak", 19);
        QString error, invalid;
        // A bad code is not a failed load: the call returns true with error left empty, and the
        // reason goes to invalid instead.
        ASSERT_TRUE(LoadMaterialPlan(db(), 5, m, &error, &invalid));
        EXPECT_TRUE(error.isEmpty());
        EXPECT_FALSE(m.planStored);
        EXPECT_FALSE(m.strategy.has_value());
        EXPECT_TRUE(invalid.contains(c.named)) << invalid.toStdString();
    }
    // The same row with every value in range is a plan.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("UPDATE [Plan] SET [Strategy] = 3, [SortBy] = 1, [Level1] = 2, [Level2] = 5, "
                       "[Merge] = 1, [Window] = 3, [Layout] = 3"));
    TMaterial m(1, "Oak", 19);
    QString invalid;
    // The error output may be passed as null.
    ASSERT_TRUE(LoadMaterialPlan(db(), 5, m, nullptr, &invalid));
    EXPECT_TRUE(m.planStored);
    EXPECT_TRUE(invalid.isEmpty());
    EXPECT_EQ(m.plan(), Plan(3, 1, 2, 5, true, 3, 3));
    // "Best Yield", the highest strategy, is a plan too.
    ASSERT_TRUE(q.exec("UPDATE [Plan] SET [Strategy] = 4"));
    TMaterial yield(1, "Oak", 19);
    ASSERT_TRUE(LoadMaterialPlan(db(), 5, yield, nullptr, &invalid));
    EXPECT_TRUE(yield.planStored);
    EXPECT_EQ(yield.strategy, Strategy::BestYield);
}

TEST_F(PlanStoreTest, BatchNumbersFollowTheHighestOfTheJob) {
    // NextBatchNumber is one past the job's highest batch; a job with no batch starts at 1.
    EXPECT_EQ(NextBatchNumber(db(), 3), 1); // no part carries a batch yet
    addPart(3, 0);
    addPart(3, 2);
    addPart(3, 5);
    addPart(3, QVariant());
    addPart(4, 9);
    // Job 3 holds 0, 2, 5 and NULL, so 5 + 1 = 6; job 4's 9 does not count.
    EXPECT_EQ(NextBatchNumber(db(), 3), 6);

    const int first = QueryValue(db(), "SELECT MIN([ID]) FROM [Parts]").toInt();
    QString error;
    // StampBatch returns how many parts it changed: the two existing IDs give 2, and 99999 matches
    // no part without making the call fail.
    EXPECT_EQ(StampBatch(db(), 6, {first, first + 1, 99999}, &error), 2) << error.toStdString();
    EXPECT_EQ(
        QueryValue(db(), QStringLiteral("SELECT [Batch] FROM [Parts] WHERE [ID] = %1").arg(first)).toInt(),
        6);
    // Stamping 6 raises job 3's highest to 6, so 7 follows; job 4 still gives 9 + 1 = 10.
    EXPECT_EQ(NextBatchNumber(db(), 3), 7);
    EXPECT_EQ(NextBatchNumber(db(), 4), 10);
}

} // namespace

TEST(Material, ShowsThicknessInTheDisplayUnitThenTheName) {
    const TMaterial m(4, "White Melamine", 19.05049);
    // Thickness is kept to two decimals, so 19.05049 becomes 19.05.
    EXPECT_EQ(m.thickness, 19.05);
    EXPECT_FALSE(m.strategy.has_value());
    EXPECT_EQ(m.DisplayText(Millimetres), "19.05 - White Melamine");
    // 19.05 mm is exactly 3/4 inch, so the fractional-inch text shows 3/4.
    EXPECT_EQ(m.DisplayText(FractionalInches), "3/4 - White Melamine");
}
