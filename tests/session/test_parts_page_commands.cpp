// The Parts page's commands without its widgets: deleting the marked parts, cloning, Check, the title sorts,
// the boolean cells, the Alt copy of rotations and edgings, the enabled buttons and the cells' colours.
#include "test_parts_fixture.h"

#include "data/sqlite_raw.h"
#include "session/parts_page_commands.h"
#include "session/session.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace {

using P = PartModel;

// Fixture for the Parts page: rows are added through the fixture first, then open() builds the
// Session and the commands over them. A row added later shows only after parts().refresh(), as one
// test below does.
class PartsPageTest : public RecordsTest {
protected:
    // The commands are built over the session only after it has opened. The prompter's record is
    // cleared last, so questions asked while opening never count in a test.
    void open() {
        m_session = std::make_unique<Session>(data());
        ASSERT_TRUE(m_session->open());
        m_commands = std::make_unique<PartsPageCommands>(*m_session);
        prompter.asked.clear();
    }
    Session& session() { return *m_session; }
    PartsPageCommands& commands() { return *m_commands; }
    // The session's own part model: the commands and the tests see the same current row, sort and
    // filter through it.
    PartModel& parts() { return m_session->parts(); }

    // The keys of the rows shown, in order.
    std::vector<int> shownKeys(const RecordModel& model) const {
        std::vector<int> keys;
        for (int row = 0; row < model.rowCount(); ++row)
            keys.push_back(ReadInteger(model.record(row)[0]));
        return keys;
    }
    // Reads the table directly, ordered by ID, so it shows what is stored whatever the model
    // hides. The default job 1 is where addPart puts a part unless ProjectID is given.
    std::vector<int> storedPartKeys(int job = 1) const {
        std::vector<int> keys;
        QSqlQuery query(db());
        query.prepare("SELECT [ID] FROM [Parts] WHERE [ProjectID] = ? ORDER BY [ID]");
        query.addBindValue(job);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void; a failed query just gives an empty list.
        EXPECT_TRUE(query.exec());
        while (query.next())
            keys.push_back(query.value(0).toInt());
        return keys;
    }
    // Only Confirm prompts count as questions; Inform messages are left out.
    QStringList questions() const { return prompter.textsOf(ScriptedPrompter::Kind::Confirm); }

private:
    std::unique_ptr<Session> m_session;
    std::unique_ptr<PartsPageCommands> m_commands;
};

// Counts the statements of the connection that begin with a text, for as long as it lives.
class StatementCounter {
public:
    // When raw SQLite is not usable, m_handle stays null: nothing is traced and usable() is false,
    // so callers must check it before trusting count().
    StatementCounter(const QSqlDatabase& db, const char* start) : m_start(start) {
        if (!RawSqliteUsable(db)) return;
        const QVariant handle = db.driver()->handle();
        // For the QSQLITE driver the handle variant holds a sqlite3*; data() points at that
        // pointer, which is read out here.
        m_handle = *static_cast<sqlite3* const*>(handle.data());
        // With SQLITE_TRACE_STMT, SQLite calls traced as each statement starts running, passing
        // this counter as the context.
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &StatementCounter::traced, this);
    }
    ~StatementCounter() {
        // A zero mask removes the callback, so SQLite never calls into a counter that no longer
        // exists.
        if (m_handle) sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    }
    bool usable() const { return m_handle != nullptr; }
    int count() const { return m_count; }

private:
    // For SQLITE_TRACE_STMT the last argument is the statement's SQL text. A prefix match counts,
    // for example "DELETE FROM [Parts] WHERE ..." for the start "DELETE FROM [Parts]". SQLite
    // ignores the return value.
    static int traced(unsigned, void* context, void*, void* sqlText) {
        auto* self = static_cast<StatementCounter*>(context);
        if (QByteArray(static_cast<const char*>(sqlText)).startsWith(self->m_start)) ++self->m_count;
        return 0;
    }
    QByteArray m_start;
    sqlite3* m_handle = nullptr;
    int m_count = 0;
};

// Job 1 holds b, c, d and hidden marked, four in all, so the question says 4. The marked part of
// job Bath is neither counted nor deleted. With c current, c and d go, and the first unmarked row
// after them is e.
TEST_F(PartsPageTest, DeletingAMarkedPartDeletesEveryMarkedPartOfTheJobInOneStatement) {
    const int a = addPart("001");
    const int b = addPart("002", {{"Option", 1}});
    const int c = addPart("003", {{"Option", 1}});
    const int d = addPart("004", {{"Option", 1}});
    const int e = addPart("005");
    const int f = addPart("006");
    // A marked part hidden by the filter is a marked part of the job all the same; another job's is not.
    const int hidden = addPart("007", {{"Option", 1}, {"Flag", 1}});
    const int bath = addJob("Bath");
    const int elsewhere = addPart("001", {{"ProjectID", bath}, {"Option", 1}});
    open();
    // Hides the Flag row, so hidden is marked but not shown while it is deleted.
    ASSERT_TRUE(commands().setHideFiltered(true));
    ASSERT_TRUE(parts().locateKey(c));

    // No: nothing changes.
    prompter.confirmations = {false};
    // Declining returns false, and both the stored rows and the current row stay as they were.
    EXPECT_FALSE(commands().deleteParts());
    EXPECT_EQ(questions(), QStringList{"Do you want to delete the 4 marked parts? Proceed Yes or No"});
    EXPECT_EQ(storedPartKeys(), std::vector<int>({a, b, c, d, e, f, hidden}));
    EXPECT_EQ(parts().currentKey(), c);

    prompter.asked.clear();
    prompter.confirmations = {true};
    // Created only for the confirmed delete, so the declined call is not counted. One DELETE for
    // four parts shows they go in a single statement.
    StatementCounter deletes(db(), "DELETE FROM [Parts]");
    EXPECT_TRUE(commands().deleteParts());
    EXPECT_EQ(questions().size(), 1);
    EXPECT_EQ(storedPartKeys(), std::vector<int>({a, e, f}));
    EXPECT_EQ(storedPartKeys(bath), std::vector<int>({elsewhere}));
    EXPECT_EQ(shownKeys(parts()), std::vector<int>({a, e, f}));
    // The first unmarked row from the current one on.
    EXPECT_EQ(parts().currentKey(), e);
    EXPECT_EQ(commands().selectedCount(), 0);
    // The statement count is checked only where the connection's SQLite handle could be traced.
    if (deletes.usable()) EXPECT_EQ(deletes.count(), 1);
    EXPECT_TRUE(data().materialsChanged);
}

// c and d are marked and d is the last row, so no unmarked row follows. The current row falls back
// to b, the nearest unmarked one before. The second round marks only e and asks in the singular.
TEST_F(PartsPageTest, AfterTheLastMarkedRowsTheDeleteReturnsToTheNearestUnmarkedRowBefore) {
    const int a = addPart("001");
    const int b = addPart("002");
    addPart("003", {{"Option", 1}});
    const int d = addPart("004", {{"Option", 1}});
    open();
    ASSERT_TRUE(parts().locateKey(d));
    // Ctrl held skips the question; a single marked part is named as such when asked.
    EXPECT_TRUE(commands().deleteParts(Confirm::Skip));
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(storedPartKeys(), std::vector<int>({a, b}));
    EXPECT_EQ(parts().currentKey(), b);

    const int e = addPart("005", {{"Option", 1}});
    // The part was inserted straight into the table after open, so the model needs a refresh
    // before it can locate it.
    ASSERT_TRUE(parts().refresh());
    ASSERT_TRUE(parts().locateKey(e));
    prompter.confirmations = {true};
    EXPECT_TRUE(commands().deleteParts());
    EXPECT_EQ(questions(), QStringList{"Do you want to delete the marked part? Proceed Yes or No"});
    EXPECT_EQ(parts().currentKey(), b);
}

// The current row b is unmarked while a and c are marked, so b alone is deleted, after a question
// of its own wording; a and c stay.
TEST_F(PartsPageTest, AnUnmarkedPartIsDeletedAloneWithItsOwnQuestion) {
    const int a = addPart("001", {{"Option", 1}});
    const int b = addPart("002");
    const int c = addPart("003", {{"Option", 1}});
    open();
    ASSERT_TRUE(parts().locateKey(b));
    prompter.confirmations = {true};
    EXPECT_TRUE(commands().deleteParts());
    EXPECT_EQ(questions(), QStringList{"Do you wish to delete the selected Part?"});
    EXPECT_EQ(storedPartKeys(), std::vector<int>({a, c}));

    // A new row not stored yet is dropped, marked or not, with no question and nothing stored going with it.
    ASSERT_TRUE(commands().runAction(PageGrid::Parts, RecordAction::Insert));
    ASSERT_TRUE(parts().setValue(P::Option, true));
    prompter.asked.clear();
    EXPECT_TRUE(commands().deleteParts());
    EXPECT_FALSE(parts().isInserting());
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(storedPartKeys(), std::vector<int>({a, c}));
    EXPECT_EQ(shownKeys(parts()), std::vector<int>({a, c}));
}

// While SessionBusy lives, every writing command returns false and all record buttons are off.
// Confirmations are primed with yes, so the empty question list shows no delete was even asked. At
// least one Inform tells the user why.
TEST_F(PartsPageTest, CommandsThatWriteAreRefusedWhileTheSessionIsBusy) {
    addPart("001", {{"Option", 1}});
    addPart("002");
    open();
    ASSERT_TRUE(parts().setCurrentRow(0));
    {
        SessionBusy busy(session());
        EXPECT_EQ(commands().buttons(PageGrid::Parts), RecordButtonStates{});
        EXPECT_FALSE(commands().canClone());
        prompter.confirmations = {true};
        EXPECT_FALSE(commands().deleteParts());
        EXPECT_FALSE(commands().clonePart());
        EXPECT_FALSE(commands().check(false));
        EXPECT_FALSE(commands().toggle(PageGrid::Parts, P::Flag));
    }
    // Both parts are still stored, and once the busy scope ends the buttons and Clone come back
    // for two browsed rows.
    EXPECT_EQ(storedPartKeys().size(), 2u);
    EXPECT_FALSE(prompter.textsOf(ScriptedPrompter::Kind::Inform).isEmpty());
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(commands().buttons(PageGrid::Parts), RecordButtons(2, DatasetState::Browsing));
    EXPECT_TRUE(commands().canClone());
}

// With 001 and 002 stored, the copy of 002 is numbered 003. Its Description is kept, Flag and
// Batch start at 0, and the Cabinet text "12" is stored as CabNum 12. The copy is saved at once
// (three rows, not editing) and becomes the current row.
TEST_F(PartsPageTest, CloneCopiesTheCurrentPartWithTheNextNumber) {
    addPart("001");
    const int source =
        addPart("002", {{"Flag", 1}, {"Batch", 7}, {"Cabinet", "12"}, {"Description", "Side"}});
    open();
    ASSERT_TRUE(parts().locateKey(source));
    EXPECT_TRUE(commands().clonePart());
    const int copy = parts().currentKey();
    EXPECT_NE(copy, source);
    EXPECT_EQ(partValue(copy, "PartID").toString(), "003");
    EXPECT_EQ(partValue(copy, "Description").toString(), "Side");
    EXPECT_EQ(partValue(copy, "Flag").toInt(), 0);
    EXPECT_EQ(partValue(copy, "Batch").toInt(), 0);
    EXPECT_EQ(partValue(copy, "CabNum").toInt(), 12);
    EXPECT_EQ(storedPartKeys().size(), 3u);
    EXPECT_FALSE(parts().isEditing());
}

// The Flag part is filtered out, so only a and b change. The first call clears Option on both, the
// second sets it again, and the filtered part keeps its 1 throughout. After the second call all
// three are marked. The current row stays on a.
TEST_F(PartsPageTest, CheckMarksOrClearsTheUnfilteredPartsAsOneCommand) {
    const int a = addPart("001", {{"Option", 1}});
    const int b = addPart("002");
    const int filtered = addPart("003", {{"Flag", 1}, {"Option", 1}});
    open();
    ASSERT_TRUE(parts().locateKey(a));
    EXPECT_TRUE(commands().check(false));
    EXPECT_EQ(partValue(a, "Option").toInt(), 0);
    EXPECT_EQ(partValue(b, "Option").toInt(), 0);
    EXPECT_EQ(partValue(filtered, "Option").toInt(), 1);
    EXPECT_EQ(parts().currentKey(), a);
    // The current record's cached value follows the stored one, not just the table.
    EXPECT_FALSE(ReadBoolean(parts().currentValue(P::Option)));
    EXPECT_TRUE(commands().check(false));
    EXPECT_EQ(partValue(b, "Option").toInt(), 1);
    EXPECT_EQ(commands().selectedCount(), 3);
}

// A title click sorts by the title's field list, a second click on it by the same list descending; the
// current record stays current.
TEST_F(PartsPageTest, ATitleClickedTwiceSortsDescending) {
    // The rows are built to reach each tie-break. k3, k4 and k5 share number 003 and Quantity 2.
    // k4 differs from k3 only in WD, so width orders that pair, and Description puts Door after
    // Back. The descending order is the exact reverse.
    const int k1 = addPart("001", {{"Quantity", 2}, {"Description", "Side"}});
    const int k2 = addPart("002", {{"Quantity", 1}, {"Description", "Shelf"}});
    const int k3 = addPart("003", {{"Quantity", 2}, {"Description", "Back"}});
    const int k4 =
        addPart("003", {{"Quantity", 2}, {"Description", "Back"}, {"Width", "250.0"}, {"WD", 250.0}});
    const int k5 = addPart("003", {{"Quantity", 2}, {"Description", "Door"}});
    const int k6 = addPart("004", {{"Quantity", 2}, {"Description", "Back"}});
    open();
    ASSERT_TRUE(parts().locateKey(k3));
    // 0 means no title sort yet. A positive value is an ascending title tag, a negative one that
    // tag descending.
    EXPECT_EQ(commands().sortColumn(PageGrid::Parts), 0);

    EXPECT_TRUE(commands().sortByTitle(PageGrid::Parts, 2));
    EXPECT_EQ(commands().sortColumn(PageGrid::Parts), 2);
    EXPECT_EQ(parts().sortFields(), "Quantity;PartID;Description;WD;HT");
    EXPECT_EQ(shownKeys(parts()), std::vector<int>({k2, k1, k4, k3, k5, k6}));
    EXPECT_EQ(parts().currentKey(), k3);

    EXPECT_TRUE(commands().sortByTitle(PageGrid::Parts, 2));
    EXPECT_EQ(commands().sortColumn(PageGrid::Parts), -2);
    EXPECT_EQ(parts().sortFields(), "Quantity:D;PartID:D;Description:D;WD:D;HT:D");
    EXPECT_EQ(shownKeys(parts()), std::vector<int>({k6, k5, k3, k4, k1, k2}));
    EXPECT_EQ(parts().currentKey(), k3);

    // Another title sorts ascending; a tag without a field list sorts nothing.
    EXPECT_TRUE(commands().sortByTitle(PageGrid::Parts, 9));
    EXPECT_EQ(commands().sortColumn(PageGrid::Parts), 9);
    EXPECT_EQ(parts().sortFields(), "Description;WD;HT;PartID");
    // Tags 0 and 18 have no field list, and -2 is a sortColumn value rather than a tag. Each is
    // refused and leaves the sort on 9.
    for (const int tag : {0, 18, -2})
        EXPECT_FALSE(commands().sortByTitle(PageGrid::Parts, tag)) << tag;
    EXPECT_EQ(commands().sortColumn(PageGrid::Parts), 9);
}

// A material with an offcut row, a second material and a part give each grid rows to sort. For
// every title, two clicks must give its list ascending and then all ":D", with sortColumn at -tag
// and the current key unchanged.
TEST_F(PartsPageTest, EveryTitleOfTheThreeGridsSortsByItsListBothWays) {
    const int oak = addMaterial("Oak", "18.0");
    addMaterial("Birch", "12.0", {{"HasGrain", 1}});
    insertRow("Partial", {{"MaterialID", oak},
                          {"Width", "100.0"},
                          {"WD", 100.0},
                          {"Length", "900.0"},
                          {"HT", 900.0},
                          {"Quantity", 2},
                          {"Note", "shelf"}});
    addPart("001", {{"MaterialID", oak}});
    open();
    ASSERT_TRUE(session().materials().LocateMaterial(oak));
    struct Case {
        PageGrid grid;
        const char* field;
        const char* ascending;
    };
    const Case cases[] = {
        {PageGrid::Parts, "PartID", "PartID;Description;HT;WD"},
        {PageGrid::Parts, "Quantity", "Quantity;PartID;Description;WD;HT"},
        {PageGrid::Parts, "Thickness_", "TH;WD;HT;PartID"},
        {PageGrid::Parts, "Width_", "WD;TH;HT;PartID"},
        {PageGrid::Parts, "Length_", "HT;TH;WD;PartID"},
        {PageGrid::Parts, "Cabinet", "Cabinet;Description;WD;HT;PartID"},
        {PageGrid::Parts, "Note", "Note;Cabinet;Description;WD;HT;PartID"},
        {PageGrid::Parts, "Model", "Model;Cabinet;Description;WD;HT;PartID"},
        {PageGrid::Parts, "Description", "Description;WD;HT;PartID"},
        {PageGrid::Parts, "Material", "SavedMaterial;WD;HT;PartID"},
        {PageGrid::Parts, "Edging", "Edging;PartID"},
        {PageGrid::Parts, "Base", "Base;PartID"},
        {PageGrid::Parts, "Flag", "Flag;PartID"},
        {PageGrid::Parts, "Rotation", "Rotate;PartID"},
        {PageGrid::Parts, "Batch", "Batch;PartID"},
        {PageGrid::Parts, "ShortCode", "ShortCode;PartID"},
        {PageGrid::Parts, "Option", "Option;PartID"},
        {PageGrid::Sheets, "Width", "WD;TH;HT;Material"},
        {PageGrid::Sheets, "Length", "HT;TH;WD;Material"},
        {PageGrid::Sheets, "Thickness", "TH;WD;HT;Material"},
        {PageGrid::Sheets, "Material", "Material;TH;WD;HT"},
        {PageGrid::Sheets, "HasGrain", "HasGrain;Material;TH;WD;HT"},
        {PageGrid::Sheets, "Cost", "Cost;Material;TH;WD;HT"},
        {PageGrid::Sheets, "Kerf", "KF;Material;TH;WD;HT"},
        {PageGrid::OffCuts, "Width", "WD;HT;Quantity"},
        {PageGrid::OffCuts, "Length", "HT;WD;Quantity"},
        {PageGrid::OffCuts, "Quantity", "Quantity;WD;HT"},
        {PageGrid::OffCuts, "Note", "Note;Quantity;WD;HT"},
    };
    for (const Case& c : cases) {
        // value() gives 0 for a name missing from the tag map, which the ASSERT reports by field
        // name.
        const int tag = PartsPageCommands::fieldTags(c.grid).value(c.field);
        ASSERT_GT(tag, 0) << c.field;
        RecordModel& model = commands().model(c.grid);
        const int key = model.currentKey();
        EXPECT_TRUE(commands().sortByTitle(c.grid, tag)) << c.field;
        EXPECT_EQ(model.sortFields(), c.ascending) << c.field;
        // The expected descending list is the ascending one with ":D" appended to each field.
        QStringList descending = QString(c.ascending).split(';');
        for (QString& field : descending)
            field += ":D";
        EXPECT_TRUE(commands().sortByTitle(c.grid, tag)) << c.field;
        EXPECT_EQ(model.sortFields(), descending.join(';')) << c.field;
        EXPECT_EQ(commands().sortColumn(c.grid), -tag) << c.field;
        EXPECT_EQ(model.currentKey(), key) << c.field;
    }
}

// Each boolean cell starts at 0 and is toggled twice. After each toggle the table holds 1 and then
// 0, and the model is not left editing, so each toggle is saved at once. Parts are keyed by ID,
// the Material table by MaterialID.
TEST_F(PartsPageTest, BooleanCellsAreInvertedAndSavedAtOnce) {
    const int oak = addMaterial("Oak", "18.0");
    const int part = addPart("001", {{"MaterialID", oak}});
    open();
    ASSERT_TRUE(parts().locateKey(part));
    ASSERT_TRUE(session().materials().LocateMaterial(oak));
    struct Case {
        PageGrid grid;
        int column;
        const char* table;
        const char* field;
        int key;
    };
    const Case cases[] = {{PageGrid::Parts, P::Option, "Parts", "Option", part},
                          {PageGrid::Parts, P::Flag, "Parts", "Flag", part},
                          {PageGrid::Parts, P::Base, "Parts", "Base", part},
                          {PageGrid::Sheets, MaterialModel::HasGrain, "Material", "HasGrain", oak}};
    for (const Case& c : cases) {
        const QString keyColumn = c.grid == PageGrid::Parts ? "ID" : "MaterialID";
        for (const int expected : {1, 0}) {
            EXPECT_TRUE(commands().toggle(c.grid, c.column)) << c.field;
            EXPECT_EQ(stored(c.table, c.field, keyColumn, c.key).toInt(), expected) << c.field;
            EXPECT_FALSE(commands().model(c.grid).isEditing()) << c.field;
        }
    }
    // Other cells are no boolean cells, and only Base does not turn over at a click.
    EXPECT_FALSE(commands().toggle(PageGrid::Parts, P::Quantity));
    EXPECT_FALSE(commands().toggle(PageGrid::Sheets, MaterialModel::Cost));
    EXPECT_FALSE(commands().toggle(PageGrid::OffCuts, OffcutModel::Quantity));
    EXPECT_FALSE(parts().isEditing());
    // clickToggles is static and tells whether one click flips the cell. Base still flips through
    // toggle() but not on a click.
    EXPECT_TRUE(PartsPageCommands::clickToggles(PageGrid::Parts, P::Option));
    EXPECT_TRUE(PartsPageCommands::clickToggles(PageGrid::Parts, P::Flag));
    EXPECT_FALSE(PartsPageCommands::clickToggles(PageGrid::Parts, P::Base));
    EXPECT_TRUE(PartsPageCommands::clickToggles(PageGrid::Sheets, MaterialModel::HasGrain));
}

// altHeld takes the current row's value of the given column into altCopy. Each mouseReleased
// writes it to the row then current and returns true only when it wrote. keyReleased forgets the
// value.
TEST_F(PartsPageTest, AltCopiesARotationOrAnEdgingDownTheGridUntilAKeyIsReleased) {
    const int a = addPart("001", {{"Rotate", 2}, {"Edging", "W-W--"}});
    const int b = addPart("002", {{"Rotate", 0}, {"Edging", ""}});
    const int c = addPart("003", {{"Rotate", 1}, {"Edging", "X---"}});
    const int d = addPart("004", {{"Rotate", 0}});
    open();
    // Alt held on a's rotation, then releases on b and c write it; a key release forgets it.
    ASSERT_TRUE(parts().locateKey(a));
    commands().altHeld(P::Rotation);
    EXPECT_EQ(commands().altCopy().rotation(), 2);
    ASSERT_TRUE(parts().locateKey(b));
    EXPECT_TRUE(commands().mouseReleased());
    ASSERT_TRUE(parts().locateKey(c));
    EXPECT_TRUE(commands().mouseReleased());
    EXPECT_EQ(partValue(b, "Rotate").toInt(), 2);
    EXPECT_EQ(partValue(c, "Rotate").toInt(), 2);
    EXPECT_FALSE(parts().isEditing());
    // The same rotation again writes nothing.
    EXPECT_FALSE(commands().mouseReleased());
    commands().keyReleased();
    ASSERT_TRUE(parts().locateKey(d));
    EXPECT_FALSE(commands().mouseReleased());
    EXPECT_EQ(partValue(d, "Rotate").toInt(), 0);

    // The edging the same way; Alt held on another column remembers nothing.
    ASSERT_TRUE(parts().locateKey(a));
    commands().altHeld(P::Edging);
    commands().altHeld(P::Description);
    EXPECT_EQ(commands().altCopy().edging(), "W-W--");
    // Holding Alt on the edging leaves no rotation remembered; only one value is carried at a
    // time.
    EXPECT_FALSE(commands().altCopy().rotation().has_value());
    ASSERT_TRUE(parts().locateKey(d));
    EXPECT_TRUE(commands().mouseReleased());
    EXPECT_EQ(partValue(d, "Edging").toString(), "W-W--");
    EXPECT_EQ(partValue(d, "Rotate").toInt(), 0);
    commands().keyReleased();
    EXPECT_FALSE(commands().altCopy().edging().has_value());

    // An empty edging is nothing to copy.
    ASSERT_TRUE(parts().locateKey(b));
    commands().altHeld(P::Edging);
    ASSERT_TRUE(parts().locateKey(c));
    EXPECT_FALSE(commands().mouseReleased());
    EXPECT_EQ(partValue(c, "Edging").toString(), "X---");
}

TEST_F(PartsPageTest, TheRecordButtonsFollowEachGridsCountAndState) {
    const int oak = addMaterial("Oak", "18.0");
    open();
    // Five button flags. With no parts only the first is on, and Clone is off.
    EXPECT_EQ(commands().buttons(PageGrid::Parts), (RecordButtonStates{true, false, false, false, false}));
    EXPECT_FALSE(commands().canClone());
    ASSERT_TRUE(session().materials().LocateMaterial(oak));
    // With Oak located, the Sheets grid has a row, so the first three flags are on; the empty
    // OffCuts grid shows only the first.
    EXPECT_EQ(commands().buttons(PageGrid::Sheets), (RecordButtonStates{true, true, true, false, false}));
    EXPECT_EQ(commands().buttons(PageGrid::OffCuts), (RecordButtonStates{true, false, false, false, false}));
    int changes = 0;
    QObject::connect(&commands(), &PartsPageCommands::changed, [&changes] { ++changes; });
    // Insert emits changed. While inserting, the first three flags go off and the last two on;
    // after Save the single stored row turns the first three back on.
    ASSERT_TRUE(commands().runAction(PageGrid::Parts, RecordAction::Insert));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(commands().buttons(PageGrid::Parts), (RecordButtonStates{false, false, false, true, true}));
    ASSERT_TRUE(commands().runAction(PageGrid::Parts, RecordAction::Save));
    EXPECT_EQ(commands().count(PageGrid::Parts), 1);
    EXPECT_TRUE(commands().canClone());
    EXPECT_EQ(commands().buttons(PageGrid::Parts), (RecordButtonStates{true, true, true, false, false}));
}

// PartCellColours depends only on the column and the facts {dxf, skipped, adjusted}; no colours
// means the cell keeps its default look. On the DXF column the DXF colours beat skipped. On an
// adjusted size column the adjusted colours beat skipped, and Thickness never shows adjusted.
TEST(PartCellColours, FollowTheDxfSkippedAndAdjustedRules) {
    const CellColours dxf{QColor(0, 128, 0), QColor(255, 255, 255)};
    const CellColours skipped{QColor(255, 255, 0), QColor(255, 0, 0)};
    const CellColours adjusted{QColor(166, 202, 240), QColor(0, 0, 255)};
    struct Case {
        int column;
        PartCellFacts facts;
        std::optional<CellColours> colours;
    };
    const Case cases[] = {
        {P::PartID, {}, std::nullopt},
        {P::DXF, {}, std::nullopt},
        {P::DXF, {true, false, 0}, dxf},
        {P::PartID, {true, false, 0}, std::nullopt},
        // A skipped part: every cell but the boolean ones and the edging.
        {P::PartID, {false, true, 0}, skipped},
        {P::Description, {false, true, 0}, skipped},
        {P::Width_, {false, true, 0}, skipped},
        {P::Option, {false, true, 0}, std::nullopt},
        {P::Flag, {false, true, 0}, std::nullopt},
        {P::Base, {false, true, 0}, std::nullopt},
        {P::DXF, {false, true, 0}, std::nullopt},
        {P::DXF, {true, true, 0}, dxf},
        {P::Edging, {false, true, 0}, std::nullopt},
        // Adjusted sizes: 3 both, 2 the width, 1 the length; over the skipped colours.
        {P::Width_, {false, false, 3}, adjusted},
        {P::Length_, {false, false, 3}, adjusted},
        {P::Width_, {false, false, 2}, adjusted},
        {P::Length_, {false, false, 2}, std::nullopt},
        {P::Width_, {false, false, 1}, std::nullopt},
        {P::Length_, {false, false, 1}, adjusted},
        {P::Length_, {false, true, 1}, adjusted},
        {P::Width_, {false, true, 1}, skipped},
        {P::Thickness_, {false, false, 3}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<CellColours> colours = PartCellColours(c.column, c.facts);
        EXPECT_EQ(colours.has_value(), c.colours.has_value())
            << c.column << " dxf " << c.facts.dxf << " skipped " << c.facts.skipped << " adjusted "
            << c.facts.adjusted;
        // Colours are compared only when both sides have them; a mismatch in presence has already
        // failed above.
        if (colours && c.colours)
            EXPECT_TRUE(*colours == *c.colours) << c.column << " " << colours->fill.name().toStdString();
    }
}

// ShowAdjusted is on, and the optimization lists name placed as placed and skippedPart as skipped.
// Both parts are edged "W---". The expected fills are the skipped and adjusted fills of the table
// test above. With the setting off, the placed part's width loses its colour.
TEST_F(PartsPageTest, TheGridsCellColoursComeFromThePartsRow) {
    addEdging("W", 1.0);
    const int skippedPart = addPart("001", {{"Edging", "W---"}});
    const int placed = addPart("002", {{"Edging", "W---"}});
    open();
    data().setSetting<"ShowAdjusted">(true);
    session().setOptimizationLists({placed}, {{skippedPart, 1}});
    // Row 0 must be the skipped part for the row indexes below to mean what they test.
    ASSERT_EQ(parts().record(0)[P::ID].toInt(), skippedPart);
    EXPECT_EQ(commands().cellColours(0, P::Description)->fill, QColor(255, 255, 0));
    EXPECT_EQ(commands().cellColours(0, P::Width_)->fill, QColor(166, 202, 240));
    // Only the width is less its banding: the length shows the skipped colours.
    EXPECT_EQ(commands().cellColours(0, P::Length_)->fill, QColor(255, 255, 0));
    EXPECT_FALSE(commands().cellColours(1, P::Description).has_value());
    EXPECT_EQ(commands().cellColours(1, P::Width_)->fill, QColor(166, 202, 240));
    data().setSetting<"ShowAdjusted">(false);
    EXPECT_FALSE(commands().cellColours(1, P::Width_).has_value());
}

} // namespace
