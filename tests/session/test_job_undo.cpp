// Undo and redo of the job's changes: multi-row commands through JobUndo::run and the grids' edit cycle,
// each step restoring exactly the rows it changed (keys, every column, the type of each value), refusing
// rows changed since, and the models following.
#include "test_parts_fixture.h"

#include "data/sql_savepoint.h"
#include "session/session.h"

#include <QSqlRecord>
#include <QUndoStack>

namespace {

// Fixture for JobUndo. Each test opens its own Session over the RecordsTest data, so every undo
// stack starts empty.
class JobUndoTest : public RecordsTest {
protected:
    // The session is returned even when open fails, so the failed EXPECT is reported and the
    // test's own assertions still run.
    std::unique_ptr<Session> openSession() {
        auto session = std::make_unique<Session>(data());
        EXPECT_TRUE(session->open());
        return session;
    }
    // Every row of a table in key order, each value with its type, so a value that comes back null, as
    // another type or under another key differs.
    QStringList dump(const QString& table, const QString& key) const {
        QSqlQuery query(db());
        // The table and key are placed into the SQL as given, so callers pass only fixed names.
        // Ordering by the key makes two dumps equal only if every row comes back under the same
        // key.
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM [%1] ORDER BY [%2]").arg(table, key)));
        QStringList rows;
        while (query.next()) {
            QStringList cells;
            for (int c = 0; c < query.record().count(); ++c) {
                const QVariant v = query.value(c);
                // A null cell prints as NULL, while an empty text prints as its type name and a
                // colon, so a null that comes back empty, or the reverse, makes the dumps differ.
                cells << (v.isNull() ? QStringLiteral("NULL")
                                     : QString::fromLatin1(v.typeName()) + u':' + v.toString());
            }
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Snapshot of every Parts row, of any job, for comparing the state before and after a step.
    QStringList parts() const { return dump("Parts", "ID"); }
    // Executes one statement on the given connection and keeps only whether exec succeeded. The
    // change lambdas given to JobUndo::run use it.
    static bool Run(QSqlDatabase db, const QString& sql) {
        QSqlQuery query(db);
        return query.exec(sql);
    }
    // Texts of every command on the stack, from the bottom at index 0 upward, including commands
    // that are undone but still held for redo.
    static QStringList StepNames(const QUndoStack& stack) {
        QStringList names;
        for (int i = 0; i < stack.count(); ++i)
            names << stack.text(i);
        return names;
    }
    // Twelve parts of job 1 whose columns hold texts, nulls, empty texts, reals and flags, and a part of
    // another job.
    void addTwelveParts() {
        // Worked example for i = 1: part "001", Quantity 1, Description "Tür ü 1", Note "", WD
        // 300.375, Width "300.375", Flag 1, Cabinet 7. For i = 2, Description is null and Flag is
        // 0. For i = 3, Note is null. The six odd parts are flagged, which gives the filtered
        // count of 6 checked later.
        for (int i = 1; i <= 12; ++i) {
            addPart(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                    {{"Quantity", i},
                     {"Description", i % 2 ? QVariant(QStringLiteral("Tür ü %1").arg(i)) : QVariant()},
                     {"Note", i % 3 ? QVariant(QStringLiteral("")) : QVariant()},
                     {"WD", 300.25 + i / 8.0},
                     {"Width", QStringLiteral("%1").arg(300.25 + i / 8.0)},
                     {"Flag", i % 2},
                     {"Cabinet", i * 7}});
        }
        // The other job's single part lies outside every ProjectID = 1 scope, so it is the one row
        // left after the job-1 deletes.
        otherJob = addJob("other");
        otherPart = addPart("001", {{"ProjectID", otherJob}});
    }

    // Set only by addTwelveParts and zero until it runs.
    // TheStepsAreForgottenWhenTheJobIsOpenedAnew switches to otherJob.
    int otherJob = 0;
    int otherPart = 0;
};

TEST_F(JobUndoTest, UndoOfAMultiRowDeleteRestoresTheSameRowsWithTheirKeysAndEveryValue) {
    addTwelveParts();
    auto session = openSession();
    ASSERT_EQ(session->parts().rowCount(), 12);
    const QStringList original = parts();
    JobUndo& undo = session->undo();
    // Counts calls of the change lambda, to show that neither pushing the step nor redo runs the
    // change again.
    int runs = 0;
    // Scope: table, key column, a where clause whose ? is bound to 1, and an empty column list.
    // With that scope the deleted rows below come back whole.
    ASSERT_TRUE(undo.run("Delete 12 parts", {"Parts", "ID", "[ProjectID] = ?", {1}, {}}, [&] {
        ++runs;
        return Run(db(), "DELETE FROM [Parts] WHERE [ProjectID] = 1");
    }));
    const QStringList deleted = parts();
    // Only the other job's part remains.
    ASSERT_EQ(deleted.size(), 1);
    // Pushing the step did not run the change again.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(undo.stack().count(), 1);
    EXPECT_EQ(undo.stack().undoText(), "Delete 12 parts");

    undo.undo();
    EXPECT_EQ(parts(), original);
    EXPECT_EQ(undo.stack().redoText(), "Delete 12 parts");
    // The grid and the counts follow.
    EXPECT_EQ(session->parts().rowCount(), 12);
    // The six odd-numbered parts carry Flag 1.
    EXPECT_EQ(session->parts().filteredCount(), 6);
    undo.redo();
    EXPECT_EQ(parts(), deleted);
    // The grid lists job 1 only, so it is empty even though the other job's row remains.
    EXPECT_EQ(session->parts().rowCount(), 0);
    EXPECT_EQ(session->parts().filteredCount(), 0);
    undo.undo();
    EXPECT_EQ(parts(), original);
    // Redo replayed the recorded rows instead of calling the lambda, so runs is still 1.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(JobUndoTest, EachSaveAndDeleteOfTheGridsIsAStepUndoneAndRedoneExactly) {
    const int oak = addMaterial("Oak", "18.0");
    addPart("001", {{"MaterialID", oak}, {"SavedMaterial", "Oak"}});
    // Case: the table and key column to dump, the grid over that table, and the column and value
    // of the edit step.
    struct Case {
        const char* table;
        const char* key;
        // Plain function pointer, so the captureless lambdas in cases convert to it.
        RecordModel* (*model)(Session&);
        int column;
        QVariant value;
    };
    const Case cases[] = {
        {"Parts", "ID", [](Session& s) -> RecordModel* { return &s.parts(); }, PartModel::Quantity, 7},
        {"Material", "MaterialID", [](Session& s) -> RecordModel* { return &s.materials(); },
         MaterialModel::Note, QStringLiteral("kept dry")},
        {"Partial", "ID", [](Session& s) -> RecordModel* { return &s.offcuts(); }, OffcutModel::Quantity, 3},
    };
    // Each case opens a fresh session and so a fresh stack. Rows left by earlier cases are in the
    // database, but they sit in other tables.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        auto session = openSession();
        // The off cuts are those of the sheet shown.
        ASSERT_TRUE(session->materials().locateKey(oak));
        RecordModel& model = *c.model(*session);
        // Grid rows before the insert. Undoing the insert must bring the count back to this.
        const int shown = model.rowCount();
        // states[k] is the table after step k: 0 before anything, 1 after the insert, 2 after the
        // edit, 3 after the delete.
        std::vector<QStringList> states{dump(c.table, c.key)};
        ASSERT_TRUE(model.insert());
        ASSERT_TRUE(model.save());
        states.push_back(dump(c.table, c.key));
        // The step names use this only in the Parts case.
        const QString partId = model.currentValue(PartModel::PartID).toString();
        ASSERT_TRUE(model.setValue(c.column, c.value));
        ASSERT_TRUE(model.save());
        states.push_back(dump(c.table, c.key));
        // Confirm::Skip deletes without asking, so the prompter stays empty.
        ASSERT_TRUE(model.remove(Confirm::Skip));
        states.push_back(dump(c.table, c.key));
        ASSERT_EQ(states[0].size() + 1, states[1].size());
        ASSERT_NE(states[1], states[2]);

        // Parts steps carry the part's PartID in their text; sheet and off cut steps do not.
        const QStringList expected =
            QString::fromLatin1(c.table) == "Parts"
                ? QStringList{"Insert part", "Edit part " + partId, "Delete part " + partId}
            : QString::fromLatin1(c.table) == "Material"
                ? QStringList{"Insert sheet", "Edit sheet", "Delete sheet"}
                : QStringList{"Insert off cut", "Edit off cut", "Delete off cut"};
        EXPECT_EQ(StepNames(session->undo().stack()), expected);
        // Worked example: undoing step 3 must give states[2] with shown + 1 rows, and undoing step
        // 1 must give states[0] with shown rows, since only the insert's row differs.
        for (int step = 3; step > 0; --step) {
            session->undo().undo();
            EXPECT_EQ(dump(c.table, c.key), states[step - 1]) << "undo of step " << step;
            EXPECT_EQ(model.rowCount(), shown + (step - 1 == 0 ? 0 : 1)) << "undo of step " << step;
        }
        // Redoing in order must replay each state exactly.
        for (int step = 1; step <= 3; ++step) {
            session->undo().redo();
            EXPECT_EQ(dump(c.table, c.key), states[step]) << "redo of step " << step;
        }
        // After the delete is redone, the inserted row is gone again.
        EXPECT_EQ(model.rowCount(), shown);
    }
    // googletest evaluates the streamed message only on failure, so front() is called only when
    // asked is not empty.
    EXPECT_TRUE(prompter.asked.empty()) << prompter.asked.front().text.toStdString();
}

TEST_F(JobUndoTest, AnEditUndoneShowsTheOldValueAndAnInsertUndoneRemovesTheRow) {
    const int part = addPart("012", {{"Quantity", 2}});
    auto session = openSession();
    PartModel& grid = session->parts();
    ASSERT_TRUE(grid.locateKey(part));
    // A text "5" set through a model index, as a grid cell edit would, saved as the step "Edit
    // part 012".
    ASSERT_TRUE(grid.setData(grid.index(grid.currentRow(), PartModel::Quantity), "5"));
    ASSERT_TRUE(grid.save());
    EXPECT_EQ(session->undo().stack().undoText(), "Edit part 012");
    session->undo().undo();
    EXPECT_EQ(partValue(part, "Quantity").toInt(), 2);
    // The grid row shows the restored value too, not only the table.
    EXPECT_EQ(grid.value(grid.rowOfKey(part), PartModel::Quantity).toInt(), 2);

    // A new step drops the one undone; the row the insert added goes on undo and comes back with its key.
    ASSERT_TRUE(grid.CloneCurrentPart());
    const int clone = grid.currentKey();
    ASSERT_GT(clone, part);
    EXPECT_EQ(StepNames(session->undo().stack()), QStringList{"Insert part"});
    session->undo().undo();
    // An invalid value means no row has that key.
    EXPECT_FALSE(partValue(clone, "ID").isValid());
    EXPECT_EQ(grid.rowOfKey(clone), -1);
    EXPECT_EQ(grid.rowCount(), 1);
    session->undo().redo();
    // Redo brings the clone back under the same key, with PartID 013, the one after 012.
    EXPECT_EQ(partValue(clone, "PartID").toString(), "013");
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST_F(JobUndoTest, AFilterCommandKeepsOnlyTheMarksItChanged) {
    // Four parts, of which only 003 is flagged.
    for (const char* id : {"001", "002", "003", "004"})
        addPart(id, {{"Flag", QString::fromLatin1(id) == "003" ? 1 : 0}});
    auto session = openSession();
    JobUndo& undo = session->undo();
    // The scope names the Flag column only, so the step records and restores just that column.
    const UndoScope flags{"Parts", "ID", "[ProjectID] = ?", {1}, {"Flag"}};
    ASSERT_TRUE(undo.run("Filter parts", flags, [&] {
        return Run(db(), "UPDATE [Parts] SET [Flag] = 1 WHERE [PartID] IN ('002', '003', '004')");
    }));
    // Another column changed meanwhile keeps its value: the step restores only the marks it set.
    ASSERT_TRUE(Run(db(), "UPDATE [Parts] SET [Quantity] = 9 WHERE [PartID] = '002'"));
    // Undo sets Flag back to 0 on 002 and 004 and leaves 003 at 1. Quantity 9 on 002 survives.
    undo.undo();
    EXPECT_EQ(QueryColumn(db(), "SELECT [Flag] FROM [Parts] ORDER BY [ID]"),
              QStringList({"0", "0", "1", "0"}));
    EXPECT_EQ(QueryValue(db(), "SELECT [Quantity] FROM [Parts] WHERE [PartID] = '002'").toInt(), 9);
    // The parts grid counts anew: only 003 is flagged.
    EXPECT_EQ(session->parts().filteredCount(), 1);
    undo.redo();
    EXPECT_EQ(QueryColumn(db(), "SELECT [Flag] FROM [Parts] ORDER BY [ID]"),
              QStringList({"0", "1", "1", "1"}));

    // Rows deleted under a scope that names only some columns could not come back whole: refused.
    const QStringList before = parts();
    // The refused run leaves the rows as they were, so the delete it executed was taken back, and
    // the stack still holds only the filter step.
    EXPECT_FALSE(
        undo.run("Delete parts", flags, [&] { return Run(db(), "DELETE FROM [Parts] WHERE [Flag] = 1"); }));
    EXPECT_FALSE(undo.errorString().isEmpty());
    EXPECT_EQ(parts(), before);
    EXPECT_EQ(undo.stack().count(), 1);
}

TEST_F(JobUndoTest, AFailedChangeRecordsNothingAndKeepsNothing) {
    addTwelveParts();
    auto session = openSession();
    JobUndo& undo = session->undo();
    const QStringList before = parts();
    // The first change writes and then reports failure. The second fails in SQL.
    const std::pair<const char*, std::function<bool()>> changes[] = {
        {"refused after writing", [&] { return Run(db(), "DELETE FROM [Parts]") && false; }},
        {"failing statement", [&] { return Run(db(), "UPDATE [Parts] SET [NoSuchColumn] = 1"); }},
    };
    for (const auto& [what, change] : changes) {
        // Rows equal to before shows that the first change's delete of every part was taken back.
        EXPECT_FALSE(undo.run("Change", {"Parts", "ID", "[ProjectID] = ?", {1}, {}}, change)) << what;
        EXPECT_EQ(parts(), before) << what;
        EXPECT_EQ(undo.stack().count(), 0) << what;
    }
    // A change that leaves every row as it was is no step either.
    EXPECT_TRUE(undo.run("Nothing", {"Parts", "ID", "[ProjectID] = ?", {1}, {}},
                         [&] { return Run(db(), "UPDATE [Parts] SET [Quantity] = [Quantity]"); }));
    EXPECT_EQ(undo.stack().count(), 0);
}

TEST_F(JobUndoTest, AStepWhoseRowsChangedSinceIsRefusedAndTheStepsAreForgotten) {
    addTwelveParts();
    struct Case {
        const char* what;
        const char* change;
        const char* meanwhile;
    };
    // Read before any case, so the third case can insert a row under the key that its delete
    // frees.
    const int fourth = QueryValue(db(), "SELECT [ID] FROM [Parts] WHERE [PartID] = '004'").toInt();
    const Case cases[] = {
        {"a value changed again", "UPDATE [Parts] SET [Quantity] = 50 WHERE [PartID] = '004'",
         "UPDATE [Parts] SET [Quantity] = 51 WHERE [PartID] = '004'"},
        {"an added row gone", "INSERT INTO [Parts] ([ProjectID], [PartID]) VALUES (1, '099')",
         "DELETE FROM [Parts] WHERE [PartID] = '099'"},
        {"a deleted row's key taken", "DELETE FROM [Parts] WHERE [PartID] = '004'",
         "INSERT INTO [Parts] ([ID], [ProjectID], [PartID]) VALUES (%1, 1, 'new')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto session = openSession();
        JobUndo& undo = session->undo();
        // The first step touches only 001's Note. After the refused undo of the second step, the
        // stack is emptied, so this step is lost as well.
        ASSERT_TRUE(undo.run("First", {"Parts", "ID", "[PartID] = '001'", {}, {}}, [&] {
            return Run(db(), "UPDATE [Parts] SET [Note] = 'first' WHERE [PartID] = '001'");
        }));
        ASSERT_TRUE(undo.run("Second", {"Parts", "ID", "[ProjectID] = ?", {1}, {}},
                             [&] { return Run(db(), c.change); }));
        QString meanwhile = QString::fromLatin1(c.meanwhile);
        // Only the third case's statement carries the placeholder for the freed key.
        if (meanwhile.contains("%1")) meanwhile = meanwhile.arg(fourth);
        ASSERT_TRUE(Run(db(), meanwhile));
        const QStringList now = parts();
        // Cleared so that only the message from this undo is counted.
        prompter.asked.clear();
        undo.undo();
        // The refused undo changes no row, not even those it could restore.
        EXPECT_EQ(parts(), now);
        EXPECT_EQ(undo.stack().count(), 0);
        ASSERT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform).size(), 1);
        EXPECT_TRUE(prompter.textsOf(ScriptedPrompter::Kind::Inform)[0].startsWith(
            QString::fromLatin1(undo_text::kRestoreFailed)));
        // Back to the rows before the case (the last one leaves part 004 deleted).
        ASSERT_TRUE(Run(db(), "UPDATE [Parts] SET [Note] = '' WHERE [PartID] = '001'"));
        ASSERT_TRUE(Run(db(), "UPDATE [Parts] SET [Quantity] = 4 WHERE [PartID] = '004'"));
    }
}

TEST_F(JobUndoTest, TheStepsAreForgottenWhenTheJobIsOpenedAnew) {
    addTwelveParts();
    auto session = openSession();
    JobUndo& undo = session->undo();
    // Toggles Option on every part of job 1. The scope names Option only, so step() can be run
    // twice in a row.
    const auto step = [&] {
        return undo.run("Mark", {"Parts", "ID", "[ProjectID] = ?", {1}, {"Option"}},
                        [&] { return Run(db(), "UPDATE [Parts] SET [Option] = 1 - IFNULL([Option], 0)"); });
    };
    ASSERT_TRUE(step());
    ASSERT_EQ(undo.stack().count(), 1);
    // Making another job current clears the stack.
    data().setCurrentJob(otherJob, "other", 0, 0);
    EXPECT_EQ(undo.stack().count(), 0);
    data().setCurrentJob(1, "Default", 0, 0);
    ASSERT_TRUE(step());
    // Resetting the current job clears it as well.
    data().resetCurrentJob();
    EXPECT_EQ(undo.stack().count(), 0);
}

TEST_F(JobUndoTest, AnUnsavedRowEditIsTakenBackBeforeAnyStep) {
    const int part = addPart("001", {{"Quantity", 1}});
    auto session = openSession();
    PartModel& grid = session->parts();
    ASSERT_TRUE(grid.locateKey(part));
    ASSERT_TRUE(grid.setValue(PartModel::Quantity, 4));
    ASSERT_TRUE(grid.save());
    ASSERT_TRUE(grid.setValue(PartModel::Quantity, 8));
    // The first undo only drops the unsaved 8. The stack index stays 1, so no step was undone.
    session->undo().undo();
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(grid.currentValue(PartModel::Quantity).toInt(), 4);
    EXPECT_EQ(session->undo().stack().index(), 1);
    // The second undo takes back the saved edit, restoring 1.
    session->undo().undo();
    EXPECT_EQ(partValue(part, "Quantity").toInt(), 1);
    // Redo drops an unsaved edit as well, then redoes.
    ASSERT_TRUE(grid.setValue(PartModel::Note, "typed"));
    session->undo().redo();
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(partValue(part, "Quantity").toInt(), 4);
    // The typed note was dropped, not saved, so redo wrote only the Quantity step.
    EXPECT_TRUE(partValue(part, "Note").toString().isEmpty());
}

TEST_F(JobUndoTest, NothingIsUndoneWhileTheSessionIsBusy) {
    addTwelveParts();
    auto session = openSession();
    ASSERT_TRUE(session->undo().run("Delete 12 parts", {"Parts", "ID", "[ProjectID] = ?", {1}, {}},
                                    [&] { return Run(db(), "DELETE FROM [Parts] WHERE [ProjectID] = 1"); }));
    {
        // While the guard lives, undo is refused with the busy message and the stack index stays
        // at 1.
        SessionBusy busy(*session);
        session->undo().undo();
        EXPECT_EQ(session->undo().stack().index(), 1);
        EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform), QStringList({kSessionBusyMessage}));
    }
    // Once the guard is gone, the same undo runs and all 12 rows return.
    session->undo().undo();
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Parts] WHERE [ProjectID] = 1").toInt(), 12);
}

TEST_F(JobUndoTest, AChangeInsideAnotherTransactionBelongsToItAndIsNotAStepOfItsOwn) {
    addTwelveParts();
    auto session = openSession();
    const QStringList before = parts();
    {
        // Open savepoint: run joins that transaction and pushes no step of its own.
        SqlSavepoint outer(db());
        ASSERT_TRUE(outer.isActive());
        EXPECT_TRUE(session->undo().run("Delete", {"Parts", "ID", "[ProjectID] = ?", {1}, {}}, [&] {
            return Run(db(), "DELETE FROM [Parts] WHERE [ProjectID] = 1");
        }));
        EXPECT_EQ(session->undo().stack().count(), 0);
    }
    // The outer savepoint ended at the close of the block, and the delete went with it.
    EXPECT_EQ(parts(), before);
}

TEST_F(JobUndoTest, PartsBroughtBackGetTheirMaterialsLinesAsAfterAnEdit) {
    const int oak = addMaterial("Oak", "18.0");
    const int walnut = addMaterial("Walnut", "18.0");
    addPart("001", {{"MaterialID", oak}, {"SavedMaterial", "Oak"}});
    auto session = openSession();
    // The materials list starts with one line, Oak.
    ASSERT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
    ASSERT_EQ(session->materialsList().count(), 1);
    ASSERT_TRUE(session->undo().run("Walnut", {"Parts", "ID", "[ProjectID] = ?", {1}, {}}, [&] {
        return Run(
            db(),
            QStringLiteral("UPDATE [Parts] SET [MaterialID] = %1, [SavedMaterial] = 'Walnut'").arg(walnut));
    }));
    // Undo brings back the Oak parts, and the list is rebuilt as after an edit: still one line.
    session->undo().undo();
    EXPECT_EQ(session->materialsList().count(), 1);
    session->undo().redo();
    // After redo the list has two lines, and Walnut at 18.0 is found at index 1.
    EXPECT_EQ(session->materialsList().count(), 2);
    EXPECT_EQ(session->materialsList().find("Walnut", 18.0), 1);
}

} // namespace
