// The marks set from the cut plan, checked in the database: a part's mark turned over, a sheet's parts
// marked in one step, and the Check command that spares the parts filtered out.
#include "data_test_support.h"

#include "session/layout_marks.h"

#include <QSqlQuery>

namespace {

// Each test starts from a fresh database and writes its Parts rows straight with SQL, so the marks
// it reads back come only from the LayoutMarks calls it makes.
class LayoutMarksTest : public FreshDatabaseTest {
protected:
    // A part row of job 1: material, mark and filter.
    int addPart(int material, bool marked, bool filtered = false, int job = 1) {
        QSqlQuery q(db());
        // The mark is kept in [Option] and the filter in [Flag], the same columns marked() and the
        // filter cases read; PartID and Quantity are fixed because no test here depends on them.
        q.prepare("INSERT INTO [Parts] ([ProjectID], [PartID], [Quantity], [MaterialID], [Option], [Flag]) "
                  "VALUES (?, '001', 1, ?, ?, ?)");
        q.addBindValue(job);
        q.addBindValue(material);
        q.addBindValue(marked ? 1 : 0);
        q.addBindValue(filtered ? 1 : 0);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // The new row's key is what togglePart, markParts and check take to name a row.
        return q.lastInsertId().toInt();
    }
    // Any nonzero [Option] counts as marked, read from the database rather than through
    // LayoutMarks.
    bool marked(int key) const {
        return QueryValue(db(), QStringLiteral("SELECT [Option] FROM [Parts] WHERE [ID] = %1").arg(key))
                   .toInt() != 0;
    }
    // The marks come back in the order of the keys, so one expectation compares a whole set of
    // rows.
    std::vector<bool> marks(const std::vector<int>& keys) const {
        std::vector<bool> out;
        for (const int key : keys)
            out.push_back(marked(key));
        return out;
    }
};

TEST_F(LayoutMarksTest, AToggleTurnsOneRowsMarkOverAndBack) {
    const int a = addPart(1, false), b = addPart(1, false);
    LayoutMarks marks(db());
    EXPECT_EQ(marks.togglePart(a), std::optional<bool>(true));
    EXPECT_EQ(this->marks({a, b}), (std::vector<bool>{true, false}));
    EXPECT_EQ(marks.togglePart(a), std::optional<bool>(false));
    EXPECT_FALSE(marked(a));
    // A key with no row gives nullopt rather than false, and errorString is filled.
    EXPECT_EQ(marks.togglePart(9999), std::nullopt);
    EXPECT_FALSE(marks.errorString().isEmpty());
}

TEST_F(LayoutMarksTest, ASheetsPartsAreMarkedAndClearedTogether) {
    const int a = addPart(1, false), b = addPart(1, false), c = addPart(1, true), other = addPart(1, false);
    LayoutMarks marks(db());
    ASSERT_TRUE(marks.markParts({a, b, c}, true));
    EXPECT_EQ(this->marks({a, b, c, other}), (std::vector<bool>{true, true, true, false}));
    ASSERT_TRUE(marks.markParts({a, c}, false));
    EXPECT_EQ(this->marks({a, b, c, other}), (std::vector<bool>{false, true, false, false}));
    // An empty list of parts succeeds without touching any row.
    EXPECT_TRUE(marks.markParts({}, true));
}

// The first check marks every unfiltered row of job 1 whatever its material, and b, already
// marked, stays marked; the second clears them all; the filtered row and the row of job 2 stay
// unmarked both times.
TEST_F(LayoutMarksTest, CheckMarksAllThenClearsAllAndSparesFilteredRowsAndOtherJobs) {
    const int current = addPart(1, false), b = addPart(2, true), filtered = addPart(1, false, true),
              otherJob = addPart(1, false, false, 2);
    LayoutMarks marks(db());
    ASSERT_TRUE(marks.check(1, current, false)) << marks.errorString().toStdString();
    EXPECT_EQ(this->marks({current, b, filtered, otherJob}), (std::vector<bool>{true, true, false, false}));
    ASSERT_TRUE(marks.check(1, current, false));
    EXPECT_EQ(this->marks({current, b, filtered, otherJob}), (std::vector<bool>{false, false, false, false}));
}

// With alt the rows of the current row's material, 1, end marked and the unfiltered row of
// material 2 loses its mark, while the filtered row keeps the mark it had.
TEST_F(LayoutMarksTest, CheckWithAltMarksExactlyTheCurrentRowsMaterial) {
    const int current = addPart(1, false), same = addPart(1, false), other = addPart(2, true),
              filtered = addPart(2, true, true);
    LayoutMarks marks(db());
    ASSERT_TRUE(marks.check(1, current, true));
    EXPECT_EQ(this->marks({current, same, other, filtered}), (std::vector<bool>{true, true, false, true}));
    // A row of another job is no current row of this one.
    EXPECT_FALSE(marks.check(2, current, true));
}

} // namespace
