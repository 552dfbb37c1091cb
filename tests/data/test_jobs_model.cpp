// The jobs list: part counts per job, the window's sort orders, editing in place, following the store.
#include "test_jobs_support.h"

#include "data/jobs_model.h"
#include "data/sort_fields.h"

namespace {

// Fixture with three jobs whose names, notes, dates and part counts give each column its own
// order. Mixed letter case in the names shows that sorting ignores case.
class JobsModelTest : public JobsTest {
protected:
    void SetUp() override {
        JobsTest::SetUp();
        // Three jobs that each order puts differently; the Default job of a new database is left out.
        Exec(db(), "DELETE FROM [Project]");
        // Columns: id, name, note, year created, year modified, parts, filtered parts.
        addJob(2, "beta", "x", "2021", "2023", 3, 1);
        addJob(3, "Alpha", "x", "2022", "2023", 1, 1);
        addJob(4, "gamma", "", "2020", "2021", 3, 0);
    }
    // Turns year strings into stored timestamps: created "2021" becomes "2021-01-01T08:00:00.000"
    // and modified dates fall on June 1. Both bits start at 0.
    void addJob(int id, const char* name, const char* note, const char* created, const char* modified,
                int parts, int filtered) {
        QSqlQuery q(db());
        q.prepare(
            "INSERT INTO [Project] ([ProjectID], [Name], [Note], [Create_Date], [Modified_Date], [Bits], "
            "[Bits2]) VALUES (?, ?, ?, ?, ?, 0, 0)");
        for (const QVariant& v : {QVariant(id), QVariant(name), QVariant(note),
                                  QVariant(QString(created) + "-01-01T08:00:00.000"),
                                  QVariant(QString(modified) + "-06-01T08:00:00.000")})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        insertParts(id, parts, filtered);
    }
    // The project ids in display order, top row first.
    static QList<int> ids(const JobsModel& model) {
        QList<int> out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.projectIdAt(row);
        return out;
    }
};

// Job 2 shows 3 parts with 1 filtered, job 3 shows 1 with 1, and job 4 shows 3 with 0.
TEST_F(JobsModelTest, EachJobShowsItsPartsAndFilteredParts) {
    JobsModel model(db());
    ASSERT_TRUE(model.refresh()) << model.errorString().toStdString();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), JobsModel::ColumnCount);
    struct Case {
        int id;
        int parts, filtered;
    };
    for (const Case& c : {Case{2, 3, 1}, Case{3, 1, 1}, Case{4, 3, 0}}) {
        const int row = model.rowOf(c.id);
        ASSERT_GE(row, 0);
        EXPECT_EQ(model.index(row, JobsModel::Parts).data(), c.parts) << c.id;
        EXPECT_EQ(model.index(row, JobsModel::Filtered).data(), c.filtered) << c.id;
    }
    EXPECT_EQ(model.headerData(JobsModel::Filtered, Qt::Horizontal), "Filtered");
    // Numbers line up on the right, texts and dates on the left.
    for (int column = 0; column < JobsModel::ColumnCount; ++column) {
        // The five numeric columns must carry AlignRight; every other column must not.
        const bool number = column == JobsModel::ProjectId || column == JobsModel::Parts ||
                            column == JobsModel::Filtered || column == JobsModel::Bits ||
                            column == JobsModel::Bits2;
        const QVariant alignment = model.index(0, column).data(Qt::TextAlignmentRole);
        EXPECT_EQ(alignment.isValid() && (alignment.toInt() & Qt::AlignRight), number) << column;
    }
    // Dates show as dates and sort as stored.
    EXPECT_EQ(model.index(model.rowOf(4), JobsModel::Created).data().toDateTime(),
              QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    EXPECT_EQ(model.index(model.rowOf(4), JobsModel::Created).data(Qt::EditRole), "2020-01-01T08:00:00.000");
}

TEST_F(JobsModelTest, TitleClicksSortByTheWindowsFieldLists) {
    JobsModel model(db());
    ASSERT_TRUE(model.refresh());
    // The window opens sorted by its second column; names sort without regard to letter case.
    EXPECT_EQ(model.sortFields(), "Name");
    // Names sort ignoring case: Alpha (3), beta (2), gamma (4).
    EXPECT_EQ(ids(model), QList<int>({3, 2, 4}));
    struct Case {
        int column;
        QList<int> ascending, descending;
        const char* ascendingKey;
        const char* descendingKey;
    };
    // Ties fall to the second field: jobs 2 and 3 share the note "x", so Name puts Alpha (3)
    // first; for parts, jobs 2 and 4 both have 3, so ProjectID puts 2 before 4. Some descending
    // keys, such as Create_Date:D, carry no tie-breaker.
    const Case cases[] = {
        {JobsModel::ProjectId, {2, 3, 4}, {4, 3, 2}, "ProjectID", "ProjectID:D"},
        {JobsModel::Name, {3, 2, 4}, {4, 2, 3}, "Name", "Name:D"},
        {JobsModel::Note, {4, 3, 2}, {2, 3, 4}, "Note;Name", "Note:D;Name:D"},
        {JobsModel::Created, {4, 2, 3}, {3, 2, 4}, "Create_Date;Name", "Create_Date:D"},
        {JobsModel::Modified, {4, 3, 2}, {2, 3, 4}, "Modified_Date;Name", "Modified_Date:D;Name:D"},
        {JobsModel::Parts, {3, 2, 4}, {4, 2, 3}, "Parts;ProjectID", "Parts:D;ProjectID:D"},
        {JobsModel::Filtered, {4, 2, 3}, {3, 2, 4}, "Filtered;ProjectID", "Filtered:D;ProjectID:D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        model.sort(c.column, Qt::AscendingOrder);
        EXPECT_EQ(model.sortFields(), c.ascendingKey);
        EXPECT_EQ(ids(model), c.ascending);
        model.sort(c.column, Qt::DescendingOrder);
        EXPECT_EQ(model.sortFields(), c.descendingKey);
        EXPECT_EQ(ids(model), c.descending);
        // The order survives reading the list again.
        ASSERT_TRUE(model.refresh());
        EXPECT_EQ(ids(model), c.descending);
    }
    // The bits do not sort, and an unknown field changes nothing.
    model.sort(JobsModel::Bits, Qt::AscendingOrder);
    EXPECT_EQ(ids(model), QList<int>({3, 2, 4}));
    EXPECT_FALSE(model.setSortFields("Name;Colour"));
    EXPECT_EQ(model.sortFields(), "Filtered:D;ProjectID:D");
    EXPECT_EQ(ids(model), QList<int>({3, 2, 4}));
}

// A persistent index on job 2 must move with it through each sort, so a selected row keeps its
// job.
TEST_F(JobsModelTest, TheRowAViewHoldsStaysWithItsJobWhenSorted) {
    JobsModel model(db());
    ASSERT_TRUE(model.refresh());
    const QPersistentModelIndex held = model.index(model.rowOf(2), JobsModel::Name);
    for (int column : {JobsModel::ProjectId, JobsModel::Parts, JobsModel::Created}) {
        model.sort(column, Qt::DescendingOrder);
        EXPECT_EQ(held.row(), model.rowOf(2));
        EXPECT_EQ(held.data(), "beta");
    }
}

// Name and Parts cells refuse edits. Notes are saved verbatim, quotes and SQL text included. Bits2
// accepts "17" as the number 17. "seven" is refused through editRefused with its row, column and
// message, and nothing is written; Parts still holds 3+1+3 = 7 rows.
TEST_F(JobsModelTest, NotesAndBitsAreEditedInPlaceAndNamesAreNot) {
    JobsModel model(db());
    ASSERT_TRUE(model.refresh());
    const int row = model.rowOf(2);
    EXPECT_FALSE(model.flags(model.index(row, JobsModel::Name)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(row, JobsModel::Name), "renamed"));
    EXPECT_FALSE(model.setData(model.index(row, JobsModel::Parts), 9));
    EXPECT_EQ(jobValue(2, "Name"), "beta");

    const QString note = "O'Brien's \"rush\" job; DROP TABLE [Parts]";
    ASSERT_TRUE(model.setData(model.index(row, JobsModel::Note), note));
    EXPECT_EQ(jobValue(2, "Note"), note);
    EXPECT_EQ(model.index(row, JobsModel::Note).data(), note);
    ASSERT_TRUE(model.setData(model.index(row, JobsModel::Bits2), "17"));
    EXPECT_EQ(jobValue(2, "Bits2"), 17);
    QStringList refused, failed;
    QObject::connect(&model, &JobsModel::editRefused, [&](int r, int column, const QString& message) {
        refused << QStringLiteral("%1 %2 %3").arg(r).arg(column).arg(message);
    });
    QObject::connect(&model, &JobsModel::databaseFailed, [&](const QString& message) { failed << message; });
    EXPECT_FALSE(model.setData(model.index(row, JobsModel::Bits), "seven"));
    EXPECT_EQ(jobValue(2, "Bits"), 0);
    EXPECT_EQ(refused, QStringList{QStringLiteral("%1 %2 \"seven\" is not a whole number for Bits.")
                                       .arg(row)
                                       .arg(int(JobsModel::Bits))});
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Parts]"), 7);

    // A cell the database will not save is reported, not shown as saved.
    Exec(db(), "CREATE TRIGGER [refuse] BEFORE UPDATE ON [Project] BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_FALSE(model.setData(model.index(row, JobsModel::Note), "later"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].contains("locked")) << failed[0].toStdString();
    EXPECT_EQ(model.index(row, JobsModel::Note).data(), note);
}

TEST_F(JobsModelTest, TheListFollowsTheStoreAndMarksTheCurrentJob) {
    JobsModel model(db());
    // Following the store makes the model pick up adds, selections and deletes without an explicit
    // refresh.
    model.follow(store());
    ASSERT_TRUE(model.refresh());
    ASSERT_TRUE(store().addJob("Garage"));
    const int garageId = data().currentJobId();
    ASSERT_EQ(model.rowCount(), 4);
    const int garage = model.rowOf(garageId);
    ASSERT_GE(garage, 0);
    EXPECT_EQ(model.nameAt(garage), "Garage");
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(model.index(row, JobsModel::Name).data(JobsModel::IsCurrentJobRole).toBool(),
                  row == garage);

    ASSERT_TRUE(store().selectJob("gamma"));
    EXPECT_TRUE(model.index(model.rowOf(4), 0).data(JobsModel::IsCurrentJobRole).toBool());
    EXPECT_FALSE(model.index(model.rowOf(garageId), 0).data(JobsModel::IsCurrentJobRole).toBool());
    ASSERT_TRUE(store().deleteJob(3));
    // The added Garage row stays after the existing rows instead of taking its sorted place
    // between beta and gamma; deleting job 3 removes only its row.
    EXPECT_EQ(ids(model), QList<int>({2, 4, garageId}));
}

// Field names match ignoring case, and so does the ":D" mark; each field becomes its index in
// names. An empty list gives no fields, and empty entries between ";;" are skipped. An unknown
// name or mark fails and leaves the output list untouched.
TEST(SortFields, FieldListsNameKnownFieldsWithOptionalDescendingMarks) {
    const QStringList names = {"ProjectID", "Name", "Note", "Create_Date"};
    struct Case {
        const char* list;
        bool ok;
        QList<SortField> fields;
    };
    const Case cases[] = {
        {"Note;Name", true, {{2, false}, {1, false}}},
        {"Create_Date:D", true, {{3, true}}},
        {"name:d;projectid", true, {{1, true}, {0, false}}},
        {"", true, {}},
        {"Bogus", false, {}},
        {"Name:X", false, {}},
        {"Name;;Note", true, {{1, false}, {2, false}}},
    };
    for (const Case& c : cases) {
        const QList<SortField> untouched = {{9, true}};
        QList<SortField> fields = untouched;
        EXPECT_EQ(ParseSortFields(c.list, names, fields), c.ok) << c.list;
        EXPECT_EQ(fields, c.ok ? c.fields : untouched) << c.list;
    }
}

// Nulls come before any value and equal each other. Numbers compare by value across int, long long
// and double. Texts compare ignoring case, with "A" before "a" when they tie. Digit strings
// compare as text, so "10" sorts before "9".
TEST(SortFields, NullsFirstNumbersByValueTextsWithoutCaseFirst) {
    struct Case {
        QVariant a, b;
        int sign;
    };
    const Case cases[] = {
        {QVariant(), 1, -1},
        {QVariant(), QVariant(), 0},
        {2, 10, -1},
        {qlonglong(3), 3.0, 0},
        {"apple", "Banana", -1},
        {"Banana", "apple", 1},
        {"A", "a", -1},
        {"10", "9", -1},
        {"2020-01-01T08:00", "2020-01-01T09:00", -1},
    };
    for (const Case& c : cases) {
        const int got = CompareSortValues(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since only its sign is specified.
        EXPECT_EQ((got > 0) - (got < 0), c.sign)
            << c.a.toString().toStdString() << " " << c.b.toString().toStdString();
    }
}

} // namespace
