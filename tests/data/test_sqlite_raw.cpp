// Scripts, backups and bulk statements on SQLite's own handle, and the same through Qt SQL when the
// handle may not be used (forced here with the test hook).
#include "data_test_support.h"

#include "core/interrupt.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/sql_savepoint.h"
#include "data/sqlite_raw.h"

#include <QFileInfo>

namespace {

// The answer follows both the connection and the test hook: true while open, false while the hook
// forces Qt SQL, true again once it is lowered, and false for a connection that has been closed.
TEST(RawSqlite, TheHandleIsUsedOnlyWhileTheDriverSharesOurLibrary) {
    QTemporaryDir dir;
    Connection c;
    QString error;
    ASSERT_TRUE(c.open(dir.filePath("t.db"), false, &error)) << error.toStdString();
    // The Qt SQLite plugin of the system links the system SQLite, as this program does.
    EXPECT_TRUE(RawSqliteUsable(c.db()));
    ForceQtSqlFallbackForTesting(true);
    EXPECT_FALSE(RawSqliteUsable(c.db()));
    ForceQtSqlFallbackForTesting(false);
    EXPECT_TRUE(RawSqliteUsable(c.db()));
    // A copy of the QSqlDatabase handle is kept before close, so the last check asks about a
    // closed connection rather than a default-constructed handle.
    const QSqlDatabase closed = c.db();
    c.close();
    EXPECT_FALSE(RawSqliteUsable(closed));
}

// Each test runs on SQLite's handle (false) and through Qt SQL (true).
class SqlitePathTest : public FreshDatabaseTest, public ::testing::WithParamInterface<bool> {
protected:
    // The hook is set only after FreshDatabaseTest::SetUp has run, so whatever that setup builds
    // is built before it. The assertion makes an instance fail at once if it is not on the path
    // its parameter names.
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        ForceQtSqlFallbackForTesting(GetParam());
        ASSERT_EQ(RawSqliteUsable(db()), !GetParam());
    }
    // The hook takes no connection, so it is lowered before the base teardown; left raised, it
    // would carry the Qt SQL path into later tests.
    void TearDown() override {
        ForceQtSqlFallbackForTesting(false);
        FreshDatabaseTest::TearDown();
    }
    // The schema and the row count of every table.
    static QStringList describe(const QSqlDatabase& db) {
        // Ordering by type, then name, makes the lists of two databases comparable line by line.
        // IFNULL is needed because SQLite leaves sql NULL for the indexes it creates itself.
        QStringList lines = QueryColumn(db, "SELECT type || ' ' || name || ': ' || IFNULL(sql, '') "
                                            "FROM sqlite_master ORDER BY type, name");
        // Brackets around each table name keep the COUNT query valid for names holding spaces or
        // semicolons.
        for (const QString& table : QueryColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table' "
                                                    "ORDER BY name"))
            lines << table + " rows: " + QueryValue(db, "SELECT COUNT(*) FROM [" + table + "]").toString();
        return lines;
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, SqlitePathTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "QtSql" : "SqliteHandle"; });

// other.db is created and upgraded under this instance's path, then opened read-only. It must
// match the fixture's database in every schema line and row count, and it must carry the current
// schema version.
TEST_P(SqlitePathTest, AFreshDatabaseComesOutTheSameAsOnSqlitesHandle) {
    // The base schema and the whole upgrade chain, with their triggers, comments and quoted texts.
    QString error;
    ASSERT_TRUE(CreateDatabase(path("other.db"), folder(), &error)) << error.toStdString();
    Connection other;
    ASSERT_TRUE(other.open(path("other.db"), true, &error)) << error.toStdString();
    EXPECT_EQ(describe(other.db()), describe(db()));
    EXPECT_EQ(QueryValue(other.db(), "SELECT [Version] FROM [Defaults]").toString(), kCurrentSchemaVersion);
}

// Worked result: the trigger exists only from the fourth statement on, so only 'four' fires it,
// logging 'four' and 'four;'. The two earlier inserts reach T alone. The doubled ';;' and the
// missing final semicolon must not add or drop a statement.
TEST_P(SqlitePathTest, AScriptIsCutOnlyWhereSqliteEndsAStatement) {
    const QByteArray script = "CREATE TABLE [T] ([A]);\n"
                              "CREATE TABLE [Log;Book] ([B;C]);\n"
                              "-- a comment; with a semicolon\n"
                              "INSERT INTO [T] VALUES ('one;two');\n"
                              "/* a block; comment */ INSERT INTO [T] VALUES ('it''s; three');;\n"
                              "CREATE TRIGGER [Copy] AFTER INSERT ON [T] BEGIN\n"
                              "  INSERT INTO [Log;Book] VALUES (new.[A]);\n"
                              "  INSERT INTO [Log;Book] VALUES (new.[A] || ';');\n"
                              "END;\n"
                              "INSERT INTO [T] VALUES ('four')\n"
                              "-- the end; no semicolon after the last statement\n";
    QString error;
    ASSERT_TRUE(ExecuteScript(db(), script, &error)) << error.toStdString();
    EXPECT_EQ(QueryColumn(db(), "SELECT [A] FROM [T] ORDER BY rowid"),
              QStringList({"one;two", "it's; three", "four"}));
    EXPECT_EQ(QueryColumn(db(), "SELECT [B;C] FROM [Log;Book] ORDER BY rowid"),
              QStringList({"four", "four;"}));
    // Blanks and comments alone are an empty script.
    EXPECT_TRUE(ExecuteScript(db(), "  -- nothing\n/* at all; */ ;\n", &error)) << error.toStdString();
}

// Each statement sits between a table that is created and filled and a table that would be created
// after it. A failure must undo Half, never reach After, and leave no transaction open.
// Transaction control, savepoints, ATTACH and DETACH are refused as not authorized, while a
// missing table gives a message that names it.
TEST_P(SqlitePathTest, AStatementThatFailsOrMayNotRunUndoesTheWholeScript) {
    struct Case {
        const char* statement;
        const char* error; // a part of the message
    };
    const Case cases[] = {
        {"COMMIT", "not authorized"},
        {"  /* why not */ end transaction", "not authorized"},
        {"BEGIN", "not authorized"},
        {"rollback", "not authorized"},
        {"SAVEPOINT [s]", "not authorized"},
        {"RELEASE [s]", "not authorized"},
        {"ATTACH DATABASE 'other.db' AS [o]", "not authorized"},
        {"DETACH [o]", "not authorized"},
        {"INSERT INTO [Nowhere] VALUES (1)", "Nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        QString error;
        EXPECT_FALSE(
            ExecuteScript(db(),
                          QByteArray("CREATE TABLE [Half] ([A]);\nINSERT INTO [Half] VALUES (1);\n") +
                              c.statement + ";\nCREATE TABLE [After] ([B]);\n",
                          &error));
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        EXPECT_EQ(
            QueryValue(db(), "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('Half', 'After')").toInt(),
            0);
        // Had the ATTACH case run, it would have created other.db beside the database.
        EXPECT_FALSE(QFileInfo::exists(path("other.db")));
        // No transaction is left open.
        EXPECT_TRUE(Exec(db(), "UPDATE [Defaults] SET [Kerf] = 3"));
        // QSqlDatabase::transaction fails while a transaction is still open, so a successful begin
        // and rollback here shows the failed script closed its own.
        EXPECT_TRUE(db().transaction());
        EXPECT_TRUE(db().rollback());
    }
}

// The target first holds text that is not a database. Opening it afterwards with both rows and the
// same describe() output shows the backup replaced that text rather than failing on it.
TEST_P(SqlitePathTest, ABackupIsACopyThatReplacesTheEarlierOne) {
    Exec(db(), "INSERT INTO [Parts] ([PartID]) VALUES ('001'), ('002')");
    WriteFile(path("voranta_bak.db"), "an older backup");
    QString error;
    ASSERT_TRUE(BackupDatabase(db(), path("voranta_bak.db"), &error)) << error.toStdString();
    Connection backup;
    ASSERT_TRUE(backup.open(path("voranta_bak.db"), true, &error)) << error.toStdString();
    EXPECT_EQ(QueryColumn(backup.db(), "SELECT [PartID] FROM [Parts] ORDER BY [PartID]"),
              QStringList({"001", "002"}));
    EXPECT_EQ(describe(backup.db()), describe(db()));
    // No file matching *.new-* may be left in the folder once the backup is done.
    EXPECT_EQ(QDir(folder().path()).entryList({"*.new-*"}, QDir::Files), QStringList());

    // A target that cannot be written keeps nothing and says why.
    EXPECT_FALSE(BackupDatabase(db(), path("missing/voranta_bak.db"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The second argument of open selects read-only; the fixture's own connection is writable.
TEST_P(SqlitePathTest, AReadOnlyConnectionIsReportedAsSuch) {
    EXPECT_FALSE(IsReadOnly(db()));
    Connection reader;
    QString error;
    ASSERT_TRUE(reader.open(path("voranta.db"), true, &error)) << error.toStdString();
    EXPECT_TRUE(IsReadOnly(reader.db()));
}

// Worked mapping: an invalid QVariant and a null QString become NULL, true becomes integer 1, 42
// becomes integer and 2.5 real, and an empty but non-null QString stays text. The row is bound and
// run twice on one statement, so both rows must carry the same types.
TEST_P(SqlitePathTest, StatementValuesAreStoredWithTheTypesQtSqlGivesThem) {
    Exec(db(), "CREATE TABLE [T] ([A], [B], [C], [D], [E], [F], [G])");
    SqliteStatement insert(db(), "INSERT INTO [T] VALUES (?, ?, ?, ?, ?, ?, ?)");
    ASSERT_TRUE(insert.isValid()) << insert.errorString().toStdString();
    const QVariantList row{QVariant(),         true, 42, 2.5, QStringLiteral("Ölbaum ⌀"), QStringLiteral(""),
                           QVariant(QString())};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < row.size(); ++i)
            insert.bind(i, row[i]);
        ASSERT_TRUE(insert.exec()) << insert.errorString().toStdString();
    }
    EXPECT_EQ(QueryColumn(db(), "SELECT typeof(A) || typeof(B) || typeof(C) || typeof(D) || typeof(E) || "
                                "typeof(F) || typeof(G) FROM [T]"),
              QStringList(2, "nullintegerintegerrealtexttextnull"));
    EXPECT_EQ(QueryValue(db(), "SELECT [E] FROM [T] LIMIT 1").toString(), QStringLiteral("Ölbaum ⌀"));
    // 1 + 42 = 43 shows the bool was stored as the integer 1.
    EXPECT_EQ(QueryValue(db(), "SELECT [B] + [C] FROM [T] LIMIT 1").toInt(), 43);

    // A failing row says why; the statement stays usable.
    Exec(db(), "CREATE TABLE [U] ([K] INTEGER NOT NULL)");
    // After the NOT NULL failure, binding again and running inserts one row, so U holds only 7.
    SqliteStatement strict(db(), "INSERT INTO [U] VALUES (?)");
    strict.bind(0, QVariant());
    EXPECT_FALSE(strict.exec());
    EXPECT_TRUE(strict.errorString().contains("NOT NULL")) << strict.errorString().toStdString();
    strict.bind(0, 7);
    EXPECT_TRUE(strict.exec());
    EXPECT_EQ(QueryValue(db(), "SELECT [K] FROM [U]").toInt(), 7);

    // A statement that cannot be prepared says so through isValid and errorString, and exec on it
    // fails.
    SqliteStatement broken(db(), "INSERT INTO [Nowhere] VALUES (?)");
    EXPECT_FALSE(broken.isValid());
    EXPECT_TRUE(broken.errorString().contains("Nowhere")) << broken.errorString().toStdString();
    EXPECT_FALSE(broken.exec());
}

// The test runs without the fixture and gives each path its own file, so each connection is opened
// after the loop has set the hook.
TEST(RawSqlite, OnceAnInterruptIsRequestedNothingCommits) {
    QTemporaryDir dir;
    for (const bool qtSql : {false, true}) {
        SCOPED_TRACE(qtSql ? "Qt SQL" : "SQLite's handle");
        ForceQtSqlFallbackForTesting(qtSql);
        Connection c;
        QString error;
        ASSERT_TRUE(c.open(dir.filePath(qtSql ? "q.db" : "r.db"), false, &error)) << error.toStdString();
        ASSERT_TRUE(Exec(c.db(), "CREATE TABLE [T] ([X] INTEGER)"));
        // Connection::open installed the hook already; installing it again changes nothing.
        EXPECT_EQ(RefuseCommitsOnceInterrupted(c.db()), !qtSql);
        // Once an interrupt is requested, the savepoint's commit is refused with
        // kInterruptedMessage on both paths.
        RequestInterrupt();
        {
            SqlSavepoint transaction(c.db());
            ASSERT_TRUE(transaction.isActive());
            ASSERT_TRUE(Exec(c.db(), "INSERT INTO [T] VALUES (1)"));
            EXPECT_FALSE(transaction.commit());
            EXPECT_EQ(transaction.errorString(), kInterruptedMessage);
        }
        // A single statement commits on its own; SQLite's commit hook stops it where the handle is ours.
        QSqlQuery single(c.db());
        // Under Qt SQL the autocommit insert succeeds; on the handle the commit hook refuses it.
        EXPECT_EQ(single.exec("INSERT INTO [T] VALUES (2)"), qtSql);
        ClearInterrupt();
        // Worked counts: Qt SQL keeps only row 2, giving 1; the handle keeps neither row 1 nor row
        // 2, giving 0.
        EXPECT_EQ(QueryValue(c.db(), "SELECT COUNT(*) FROM [T]").toInt(), qtSql ? 1 : 0);
        // After ClearInterrupt, commits go through again on either path.
        EXPECT_TRUE(Exec(c.db(), "INSERT INTO [T] VALUES (3)"));
        // The hook is lowered every round, so it is off when the test ends.
        ForceQtSqlFallbackForTesting(false);
    }
}

// InTransaction reports an open transaction whether SqlSavepoint or a plain BEGIN opened it,
// nested or not.
TEST_P(SqlitePathTest, AnOpenTransactionIsSeenWhoeverOpenedIt) {
    EXPECT_FALSE(InTransaction(db()));
    {
        SqlSavepoint outer(db());
        ASSERT_TRUE(outer.isActive());
        EXPECT_TRUE(InTransaction(db()));
        {
            SqlSavepoint inner(db());
            EXPECT_TRUE(InTransaction(db()));
            ASSERT_TRUE(inner.commit());
        }
        // The inner savepoint's end leaves the outer one open.
        EXPECT_TRUE(InTransaction(db()));
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_FALSE(InTransaction(db()));
    ASSERT_TRUE(Exec(db(), "BEGIN IMMEDIATE"));
    EXPECT_TRUE(InTransaction(db()));
    ASSERT_TRUE(Exec(db(), "ROLLBACK"));
    // Asking leaves nothing open.
    EXPECT_FALSE(InTransaction(db()));
    EXPECT_FALSE(InTransaction(QSqlDatabase()));
}

} // namespace
