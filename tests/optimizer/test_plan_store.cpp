// Stored plans per job and material, the list marks, and batch numbers.
#include "data_test_support.h"

#include "data/connection.h"
#include "data/schema.h"
#include "data/settings.h"
#include "optimizer/plan_store.h"

namespace {

class PlanStoreTest : public FreshDatabaseTest {
protected:
    int planRows() const { return QueryValue(db(), "SELECT COUNT(*) FROM [Plan]").toInt(); }
    void addPart(int project, const QVariant& batch) {
        QSqlQuery q(db());
        q.prepare("INSERT INTO [Parts] ([ProjectID], [PartID], [Quantity], [Batch]) VALUES (?, '001', 1, ?)");
        q.addBindValue(project);
        q.addBindValue(batch);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
};

TEST_F(PlanStoreTest, SaveWritesOnlyOptimizedMaterialsAndUpdatesInPlace) {
    TMaterial oak(1, "Oak", 19), birch(2, "Birch", 18), mdf(3, "MDF", 16);
    oak.setPlan({2, 1, 2, 5, true, 3, 1});
    std::vector<TMaterial*> all{&oak, &birch, &mdf};
    QString error;
    ASSERT_TRUE(SavePlans(db(), 7, all, &error)) << error.toStdString();
    EXPECT_EQ(planRows(), 1);
    EXPECT_TRUE(oak.planStored);
    EXPECT_FALSE(birch.planStored);

    oak.fitRule = 0;
    birch.setPlan({3, 0, 1, 3, false, 0, 2});
    ASSERT_TRUE(SavePlans(db(), 7, all, &error)) << error.toStdString();
    EXPECT_EQ(planRows(), 2); // the second save updates oak's row

    TMaterial again(1, "Oak", 19);
    ASSERT_TRUE(LoadMaterialPlan(db(), 7, again));
    EXPECT_TRUE(again.planStored && again.planLoaded);
    EXPECT_EQ(again.plan(), (PlanSettings{2, 1, 0, 5, true, 3, 1}));
    TMaterial manual(2, "Birch", 18);
    ASSERT_TRUE(LoadMaterialPlan(db(), 7, manual));
    EXPECT_EQ(manual.strategy, 3);
    EXPECT_EQ(manual.splitRule, 3);

    // Plans belong to their job.
    TMaterial otherJob(1, "Oak", 19);
    ASSERT_TRUE(LoadMaterialPlan(db(), 8, otherJob));
    EXPECT_FALSE(otherJob.planStored);
    EXPECT_EQ(otherJob.strategy, -1);
}

TEST_F(PlanStoreTest, MarkShowsStoredPlansAndUnsavedChanges) {
    TMaterial m(1, "Oak", 19);
    EXPECT_EQ(PlanMarkOf(m), PlanMark::None);
    m.setPlan({0, 0, 0, 1, false, 0, 0});
    std::vector<TMaterial*> list{&m};
    ASSERT_TRUE(SavePlans(db(), 1, list));
    EXPECT_EQ(PlanMarkOf(m), PlanMark::Stored);
    m.fitRule = 2; // "Level 1" changed after saving
    EXPECT_EQ(PlanMarkOf(m), PlanMark::Changed);
    ASSERT_TRUE(SavePlans(db(), 1, list));
    EXPECT_EQ(PlanMarkOf(m), PlanMark::Stored);
    ASSERT_TRUE(DeletePlan(db(), 1, m));
    EXPECT_EQ(PlanMarkOf(m), PlanMark::None);
    EXPECT_EQ(planRows(), 0);
}

TEST_F(PlanStoreTest, AFailedSaveKeepsNothingAndMarksNothingStored) {
    TMaterial a(1, "Oak", 19), b(2, "Birch", 18);
    a.setPlan({2, 0, 0, 0, false, 0, 0});
    b.setPlan({2, 0, 0, 0, false, 0, 0});
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("CREATE TRIGGER [refuse] BEFORE INSERT ON [Plan] WHEN NEW.[MaterialID] = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    std::vector<TMaterial*> list{&a, &b};
    QString error;
    EXPECT_FALSE(SavePlans(db(), 1, list, &error));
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
    ApplyDefaultPlan(settings, m);
    EXPECT_EQ(m.strategy, 1);
    EXPECT_EQ(m.window, 4);
    EXPECT_EQ(m.layout, 2);
}

TEST_F(PlanStoreTest, BatchNumbersFollowTheHighestOfTheJob) {
    EXPECT_EQ(NextBatchNumber(db(), 3), 1); // no part carries a batch yet
    addPart(3, 0);
    addPart(3, 2);
    addPart(3, 5);
    addPart(3, QVariant());
    addPart(4, 9);
    EXPECT_EQ(NextBatchNumber(db(), 3), 6);

    const int first = QueryValue(db(), "SELECT MIN([ID]) FROM [Parts]").toInt();
    QString error;
    EXPECT_EQ(StampBatch(db(), 6, {first, first + 1, 99999}, &error), 2) << error.toStdString();
    EXPECT_EQ(
        QueryValue(db(), QStringLiteral("SELECT [Batch] FROM [Parts] WHERE [ID] = %1").arg(first)).toInt(),
        6);
    EXPECT_EQ(NextBatchNumber(db(), 3), 7);
    EXPECT_EQ(NextBatchNumber(db(), 4), 10);
}

} // namespace
