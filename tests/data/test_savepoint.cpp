// Savepoints nested in each other and in a caller's transaction, and a commit that cannot keep the changes.
#include "data_test_support.h"

#include "data/connection.h"
#include "data/sql_savepoint.h"

namespace {

// Each test gets a new database file in its own temporary directory, holding one text table T.
class SavepointTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QString error;
        ASSERT_TRUE(m_connection.open(m_dir.filePath("t.db"), false, &error)) << error.toStdString();
        Exec(db(), "CREATE TABLE [T] ([A] TEXT)");
    }
    QSqlDatabase db() const { return m_connection.db(); }
    void insert(const QString& value) {
        QSqlQuery query(db());
        query.prepare("INSERT INTO [T] ([A]) VALUES (?)");
        query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
    // Ordering by rowid returns the rows in the order they were inserted.
    QStringList rows() const { return QueryColumn(db(), "SELECT [A] FROM [T] ORDER BY rowid"); }
    // Whether no transaction is left open: only then may a new one begin.
    bool idle() {
        QSqlQuery query(db());
        // SQLite refuses BEGIN while a transaction is open, so a failure here means one is still
        // open.
        if (!query.exec("BEGIN")) return false;
        // The rollback closes the transaction just begun, so the check itself leaves nothing open.
        return query.exec("ROLLBACK");
    }

private:
    QTemporaryDir m_dir;
    Connection m_connection;
};

// Only the inner savepoint's row and the uncommitted one's row are undone. The outer savepoint's
// rows on either side of them survive its commit.
TEST_F(SavepointTest, AnInnerRollbackKeepsWhatTheOuterDidBeforeAndAfter) {
    {
        SqlSavepoint outer(db());
        ASSERT_TRUE(outer.isActive()) << outer.errorString().toStdString();
        insert("outer before");
        {
            SqlSavepoint inner(db());
            ASSERT_TRUE(inner.isActive());
            insert("inner");
            inner.rollback();
            EXPECT_FALSE(inner.isActive());
            EXPECT_FALSE(inner.commit()) << "a savepoint rolled back cannot be kept any more";
        }
        {
            SqlSavepoint dropped(db());
            insert("dropped");
        } // not committed: undone when it goes
        insert("outer after");
        EXPECT_EQ(rows(), (QStringList{"outer before", "outer after"}));
        EXPECT_TRUE(outer.commit()) << outer.errorString().toStdString();
    }
    EXPECT_EQ(rows(), (QStringList{"outer before", "outer after"}));
    EXPECT_TRUE(idle());
}

TEST_F(SavepointTest, AnInnerCommitIsUndoneWithTheOuter) {
    // In one pass the outer savepoint is rolled back explicitly, and in the other it is simply
    // destroyed. Either way the inner savepoint's committed row goes with the outer's.
    for (bool explicitly : {true, false}) {
        SCOPED_TRACE(explicitly ? "rolled back" : "left uncommitted");
        {
            SqlSavepoint outer(db());
            insert("outer");
            {
                SqlSavepoint inner(db());
                insert("inner");
                ASSERT_TRUE(inner.commit()) << inner.errorString().toStdString();
            }
            EXPECT_EQ(rows(), (QStringList{"outer", "inner"}));
            if (explicitly) outer.rollback();
        }
        EXPECT_TRUE(rows().isEmpty());
        EXPECT_TRUE(idle());
    }
}

TEST_F(SavepointTest, InsideACallersTransactionTheCallerDecides) {
    // The caller opens the transaction first, so each savepoint below nests inside it rather than
    // starting its own.
    ASSERT_TRUE(db().transaction());
    insert("caller");
    {
        SqlSavepoint mine(db());
        ASSERT_TRUE(mine.isActive()) << mine.errorString().toStdString();
        insert("mine");
        ASSERT_TRUE(mine.commit());
    }
    {
        SqlSavepoint failed(db());
        insert("failed");
    }
    EXPECT_EQ(rows(), (QStringList{"caller", "mine"}));
    EXPECT_FALSE(idle()) << "the caller's transaction must stay open";
    // Rolling back the caller's transaction also removes "mine", which its savepoint had
    // committed.
    ASSERT_TRUE(db().rollback());
    EXPECT_TRUE(rows().isEmpty());
}

// The outermost release is the commit of the transaction; a deferred foreign key it cannot satisfy makes
// it fail. The failure is reported, the changes are undone and no transaction stays open.
TEST_F(SavepointTest, ACommitThatFailsSaysWhyAndKeepsNothing) {
    // Foreign keys must be switched on for the deferred check on Child to run when the outermost
    // savepoint is released. No Parent row 7 is ever inserted.
    Exec(db(), "PRAGMA foreign_keys = ON");
    Exec(db(), "CREATE TABLE [Parent] ([ID] INTEGER PRIMARY KEY)");
    Exec(db(), "CREATE TABLE [Child] ([ParentID] INTEGER REFERENCES [Parent]([ID]) DEFERRABLE INITIALLY "
               "DEFERRED)");
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "inner commit, then the outer" : "one savepoint");
        SqlSavepoint outer(db());
        insert("kept only with the child");
        if (nested) {
            SqlSavepoint inner(db());
            Exec(db(), "INSERT INTO [Child] VALUES (7)");
            // An inner release checks nothing yet.
            ASSERT_TRUE(inner.commit()) << inner.errorString().toStdString();
        } else {
            Exec(db(), "INSERT INTO [Child] VALUES (7)");
        }
        EXPECT_FALSE(outer.commit());
        EXPECT_FALSE(outer.isActive());
        EXPECT_TRUE(outer.errorString().contains("FOREIGN KEY constraint failed"))
            << outer.errorString().toStdString();
        EXPECT_TRUE(rows().isEmpty());
        // The child row is undone along with T's row, whether it was inserted directly or through
        // the inner savepoint.
        EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Child]").toInt(), 0);
        EXPECT_TRUE(idle());
    }
}

TEST_F(SavepointTest, ASavepointThatCannotOpenSaysWhyAndCommitsNothing) {
    const QSqlDatabase closed = db();
    // QSqlDatabase copies refer to one connection, so closing the copy closes the fixture's
    // connection too.
    QSqlDatabase copy = closed;
    copy.close();
    SqlSavepoint savepoint(copy);
    EXPECT_FALSE(savepoint.isActive());
    EXPECT_EQ(savepoint.errorString(), "the database is not open");
    // With no savepoint open there is nothing to release, so commit reports failure.
    EXPECT_FALSE(savepoint.commit());
}

} // namespace
