// No message or question reaches the user while a write transaction is open: the import, the job
// commands and the grids' commands tell the user after the commit or rollback.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/job_commands.h"
#include "data/job_database.h"
#include "data/job_store.h"
#include "data/sqlite_raw.h"
#include "session/session.h"

#include <functional>
#include <memory>

namespace {

// Every import case below reads this kitchen example.
const QString kKitchen =
    QDir(QStringLiteral(VORANTA_EXAMPLES)).filePath(QStringLiteral("kitchen_part_list_2.csv"));

// Answers as scripted and notes every call made while the connection had a transaction open.
class TransactionSpy final : public ScriptedPrompter {
public:
    // Set after the database opens; until then note() records nothing.
    QSqlDatabase db;
    // Each text asked or shown while the connection had a transaction open; the tests expect it to
    // stay empty.
    QStringList insideTransaction;

    // Each override notes the text and then hands it on to ScriptedPrompter, so its answers and
    // its log of questions work as usual.
    void inform(const QString& text) override {
        note(text);
        ScriptedPrompter::inform(text);
    }
    bool confirm(const QString& text) override {
        note(text);
        return ScriptedPrompter::confirm(text);
    }
    std::optional<QString> askText(const QString& prompt, const QString& defaultText) override {
        note(prompt);
        return ScriptedPrompter::askText(prompt, defaultText);
    }
    int choose(const QString& prompt, const QStringList& candidates, int current) override {
        note(prompt);
        return ScriptedPrompter::choose(prompt, candidates, current);
    }

private:
    // Only a connection that is open is checked, and only while InTransaction reports a
    // transaction on it.
    void note(const QString& text) {
        if (db.isOpen() && InTransaction(db)) insideTransaction << text;
    }
};

// The data stack is built by hand on the spy, so every question and message from the database, the
// data module, the job store and the session passes through note().
class NoDialogInTransactionTest : public DataFolderTest {
public:
    void SetUp() override {
        DataFolderTest::SetUp();
        database = std::make_unique<JobDatabase>(folder());
        ASSERT_TRUE(database->open(spy)) << database->errorString().toStdString();
        // Assigned after open, so the prompts made while the database itself opens are never
        // checked.
        spy.db = database->db();
        data = std::make_unique<DataModule>(*database, spy);
        jobs = std::make_unique<JobStore>(*data);
        jobs->selectSavedJob();
        session = std::make_unique<Session>(*data);
        ASSERT_TRUE(session->open());
        // Questions asked during setup are dropped, so each test sees only its own.
        spy.asked.clear();
    }
    void TearDown() override {
        session.reset();
        jobs.reset();
        data.reset();
        database.reset();
        DataFolderTest::TearDown();
    }
    QSqlDatabase db() const { return database->db(); }
    QStringList informed() const { return spy.textsOf(ScriptedPrompter::Kind::Inform); }
    // The messages that contain the text.
    QStringList informedWith(const QString& text) const { return informed().filter(text); }

    TransactionSpy spy;
    std::unique_ptr<JobDatabase> database;
    std::unique_ptr<DataModule> data;
    std::unique_ptr<JobStore> jobs;
    std::unique_ptr<Session> session;
};

TEST_F(NoDialogInTransactionTest, TheImportTellsTheUserAfterItsTransactionHasEnded) {
    struct Case {
        const char* what;
        std::function<void(NoDialogInTransactionTest&)> prepare;
        QString jobName;
        const char* told; // a message that contains this is shown
    };
    // In this order: a sheet added by one import is no longer missing for the next.
    const Case cases[] = {
        {"a missing sheet that may not be added",
         [](auto& t) { t.data->settings().template set<"AutoAddSheets">(false); }, "Kitchen",
         "Please add material."},
        {"a sheet the database refuses to add",
         [](auto& t) {
             t.data->settings().template set<"AutoAddSheets">(true);
             // Any insert into Material now aborts with this text, so adding the missing sheet
             // fails and the error must reach the user after the rollback.
             ASSERT_TRUE(Exec(t.db(), "CREATE TRIGGER [full] BEFORE INSERT ON [Material] "
                                      "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
         },
         "Kitchen", "the disk is full"},
        {"a missing sheet that is added",
         [](auto& t) { t.data->settings().template set<"AutoAddSheets">(true); }, "Kitchen",
         "Material will be automatically added."},
        {"a job name that is too long", [](auto&) {}, QString(60, u'J'), job_text::kNameTooLong},
    };
    // Each case sets up its settings or trigger, imports the kitchen example under the case's job
    // name, and expects a message containing the told text with nothing asked or shown inside a
    // transaction.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spy.asked.clear();
        spy.insideTransaction.clear();
        c.prepare(*this);
        session->ImportPartsFile(kKitchen, c.jobName);
        EXPECT_FALSE(informedWith(QString::fromUtf8(c.told)).isEmpty())
            << informed().join('\n').toStdString();
        EXPECT_TRUE(spy.insideTransaction.isEmpty()) << spy.insideTransaction.join('\n').toStdString();
        // Dropped after every case, IF EXISTS because only the second case creates it, so the
        // later cases can add sheets again.
        Exec(db(), "DROP TRIGGER IF EXISTS [full]");
    }
}

TEST_F(NoDialogInTransactionTest, JobCommandsAskAndTellOutsideTransactions) {
    JobCommands commands(*jobs);
    // askText takes these in order: the two new job names, "Default" for the rename, then "x7" and
    // "1" for the two merges.
    spy.texts = {QStringLiteral("Pantry"), QStringLiteral("Pantry shelves"), QStringLiteral("Default"),
                 QStringLiteral("x7"), QStringLiteral("1")};
    ASSERT_EQ(commands.add(), JobCommandResult::Done);
    const int pantry = data->currentJobId();
    EXPECT_EQ(commands.add(), JobCommandResult::Done);
    const int shelves = data->currentJobId();
    EXPECT_EQ(commands.rename(pantry), JobCommandResult::Refused); // "Default" is taken
    EXPECT_EQ(commands.merge(pantry), JobCommandResult::Refused);  // "x7" is no number
    EXPECT_EQ(commands.merge(shelves), JobCommandResult::Done);    // job 1 into "Pantry shelves"
    // Any delete from Project now aborts, so removing pantry after a yes fails and its error has
    // to be told after the rollback.
    ASSERT_TRUE(Exec(db(), "CREATE TRIGGER [stuck] BEFORE DELETE ON [Project] "
                           "BEGIN SELECT RAISE(ABORT, 'the job is stuck'); END"));
    spy.confirmations = {true};
    EXPECT_EQ(commands.remove(pantry), JobCommandResult::Failed);
    EXPECT_FALSE(informedWith("the job is stuck").isEmpty()) << informed().join('\n').toStdString();
    // At least eight questions and messages went through the spy, so the check below covers real
    // prompts.
    EXPECT_GE(spy.asked.size(), 8u);
    EXPECT_TRUE(spy.insideTransaction.isEmpty()) << spy.insideTransaction.join('\n').toStdString();
}

// Messages held by nested holds come out only when the outer hold ends, in the order they were
// sent; confirm is answered at once even under a hold.
TEST_F(NoDialogInTransactionTest, MessagesHeldDuringATransactionAreShownInOrderWhenTheLastHoldEnds) {
    Prompter& prompter = data->prompter();
    {
        const MessageHold outer = data->holdMessages();
        prompter.inform("first");
        {
            const MessageHold inner = data->holdMessages();
            prompter.inform("second");
        }
        // The inner hold has ended but the outer one is still on, so neither message has been
        // shown.
        EXPECT_TRUE(informed().isEmpty()) << "shown while the outer hold was on";
        // Questions are never held back.
        spy.confirmations = {true};
        EXPECT_TRUE(prompter.confirm("sure?"));
        prompter.inform("third");
    }
    // The three held messages come out in the order they were sent, the inner one in its place.
    EXPECT_EQ(informed(), QStringList({"first", "second", "third"}));
    // With no hold left a message is shown at once.
    prompter.inform("fourth");
    EXPECT_EQ(informed().last(), "fourth");
}

} // namespace
