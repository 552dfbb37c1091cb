// The filter window's commands without the window, checked in the database: the cabinet filter with the
// type filter and the current material, the part-number and type filters, keeping the selected parts,
// clearing; refusals and failures told through the prompter and changing nothing; the parts grid, its counts
// and the material shown afterwards; the saved part-type selections; and the Clear dialog's command.
#include "test_parts_fixture.h"

#include "data/part_filter.h"
#include "session/filter_window_state.h"
#include "session/session.h"

namespace {

// Fixture with one job of five parts and one part in job 2, over two materials. It opens a Session
// with Oak shown and a FilterWindowState on it. Every test reads results back from the Parts table
// rather than from the state.
class FilterWindowStateTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // addMaterial returns the new material's key, which the parts and the session's material
        // entries refer to.
        oak = addMaterial("Oak", "18.0");
        birch = addMaterial("Birch", "12.0");
        // Cabinet, part number, type, material, selected.
        rows = {part("004", "001", 6, oak, true), part("005", "002", 7, oak),
                part("005", "003", 14, birch),    part("012", "012", 3, oak),
                part("020", "013", 6, birch),     part("004", "001", 6, oak, true, 2)};
        session = std::make_unique<Session>(data());
        ASSERT_TRUE(session->open());
        // The materials list gets Oak at index 0 and Birch at index 1, the order the tests'
        // select(0) and select(1) rely on.
        session->AddMaterialEntry(oak, "Oak", 18);
        session->AddMaterialEntry(birch, "Birch", 12);
        // Oak is shown.
        ASSERT_TRUE(session->materialsList().select(0));
        // The state is opened after Oak is selected, so Oak is the material it treats as current;
        // AfterAFilter shows a later list selection doesn't change that.
        state = std::make_unique<FilterWindowState>(*session);
        ASSERT_TRUE(state->open());
        // Prompts made while opening are dropped, so each test sees only the prompts its own
        // commands cause.
        prompter.asked.clear();
    }
    void TearDown() override {
        // The state is built from *session, so it goes first, then the session, then the base
        // fixture.
        state.reset();
        session.reset();
        RecordsTest::TearDown();
    }
    // Option holds the selected mark and Flag the filtered-out mark; the job defaults to 1, the
    // job whose parts the commands act on.
    int part(const char* cabinet, const char* number, int type, int material, bool selected = false,
             int job = 1) {
        // addPart's first argument is the part number; the map fills the other columns, and the
        // returned key goes into rows.
        return addPart(number, {{"Cabinet", cabinet},
                                {"PartType", type},
                                {"MaterialID", material},
                                {"Option", selected ? 1 : 0},
                                {"ProjectID", job}});
    }
    // "F" for a part filtered out, "." for one kept: the job's parts in order, then "|" and job 2's part.
    QString marks(const char* column = "Flag") const {
        QString out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The '|' goes in before the last row, so the string reads right only while the last
            // entry of rows is job 2's part; with rows 3 and 4 marked it gives "...FF|.".
            if (i + 1 == rows.size()) out += QLatin1Char('|');
            out += partValue(rows[i], QLatin1String(column)).toInt() ? QLatin1Char('F') : QLatin1Char('.');
        }
        return out;
    }
    void setTypes(const QList<int>& types) {
        // Unchecking first makes the given list the only checked types, so an empty list leaves
        // none checked.
        state->uncheckTypes();
        for (const int type : types)
            state->setTypeChecked(type, true);
    }
    void addSelection(int id, const QString& name, const QList<int>& types) {
        // One FilterReports row names the selection, and one FilterItems row per type links to it
        // by ID, with the type written as text in PartID.
        insertRow("FilterReports", {{"ID", id}, {"Name", name}});
        for (const int type : types)
            insertRow("FilterItems", {{"ID", id}, {"PartID", QString::number(type)}});
    }
    QList<int> storedTypes(int id) const {
        QSqlQuery q(db());
        // PartID is text, so the cast makes the order numeric; text order would put 31 before 6
        // and 7.
        q.prepare("SELECT [PartID] FROM [FilterItems] WHERE [ID] = ? ORDER BY CAST([PartID] AS INTEGER)");
        q.addBindValue(id);
        // EXPECT rather than ASSERT, since gtest's ASSERT can't be used in a function returning a
        // value; a failed query yields an empty list.
        EXPECT_TRUE(q.exec());
        QList<int> out;
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }

    int oak = 0, birch = 0;
    // Part keys in insertion order: indices 0 to 4 are job 1, index 5 is job 2.
    std::vector<int> rows;
    std::unique_ptr<Session> session;
    std::unique_ptr<FilterWindowState> state;
};

// One row of the cabinet table: the text typed, the two boxes, the checked types, the expected
// marks and the list the state reports as applied.
struct CabinetCase {
    const char* name;
    const char* list;
    bool currentMaterial;
    bool includeTypes;
    QList<int> types;
    const char* expected;
    const char* applied;
};

// Every cabinet from 4 to 20 in three digits, which is what the range 4-20 is expected to come
// back as.
constexpr char kFourToTwenty[] = "004,005,006,007,008,009,010,011,012,013,014,015,016,017,018,019,020";

// gtest uses this to print a parameter, so a failure shows the case name.
void PrintTo(const CabinetCase& c, std::ostream* os) {
    *os << c.name;
}

class CabinetFilter : public FilterWindowStateTest, public ::testing::WithParamInterface<CabinetCase> {};

TEST_P(CabinetFilter, KeepsTheCabinetsListedInThisJobOnly) {
    const CabinetCase& c = GetParam();
    // An earlier filter is replaced, never added to.
    ASSERT_TRUE(state->filterSelected());
    // The fields are set directly, as the dialog would, before the command reads them.
    state->cabinetText = QLatin1String(c.list);
    state->currentMaterialOnly = c.currentMaterial;
    state->includeTypes = c.includeTypes;
    setTypes(c.types);
    // On failure the informed messages are printed to show why the command refused.
    ASSERT_TRUE(state->applyCabinets())
        << prompter.textsOf(ScriptedPrompter::Kind::Inform).join('\n').toStdString();
    // Job 2's part stays "." in every case, since only the current job's parts are marked.
    EXPECT_EQ(marks(), c.expected);
    // The applied list is expanded and zero-padded, and a reversed range comes out the same as the
    // forward one.
    EXPECT_EQ(state->appliedList(), c.applied);
    EXPECT_TRUE(state->filterActive());
    EXPECT_TRUE(prompter.asked.empty());
}

// The case "WithTheTypesAndTheCurrentMaterial": cabinets 4-20 cover all five parts, types 6 and 14
// drop rows 1 and 3, and Oak drops the Birch rows 2 and 4, leaving only row 0: ".FFFF".
INSTANTIATE_TEST_SUITE_P(
    Lists, CabinetFilter,
    ::testing::Values(
        CabinetCase{"Range", "4-7", false, false, {}, "...FF|.", "004,005,006,007"},
        CabinetCase{"ReversedRange", "7-4", false, false, {}, "...FF|.", "004,005,006,007"},
        CabinetCase{"CurrentMaterialOnly", "4-7,20", true, false, {}, "..FFF|.", "004,005,006,007,020"},
        CabinetCase{"WithTheTypes", "4-20", false, true, {6, 14}, ".F.F.|.", kFourToTwenty},
        CabinetCase{
            "WithTheTypesAndTheCurrentMaterial", "4-20", true, true, {6, 14}, ".FFFF|.", kFourToTwenty},
        // The types take part only when asked for and when one is checked.
        CabinetCase{"TypesAskedForButNoneChecked", "4-5", false, true, {}, "...FF|.", "004,005"},
        CabinetCase{"TypesCheckedButNotAskedFor", "4-5", false, false, {6}, "...FF|.", "004,005"}),
    [](const auto& info) { return std::string(info.param.name); });

// Part numbers go through the same list parsing: "12" becomes "012", which matches only row 3.
TEST_F(FilterWindowStateTest, EachFilterReplacesTheLastAndClearEndsIt) {
    state->partsText = QStringLiteral("12");
    ASSERT_TRUE(state->applyParts());
    EXPECT_EQ(marks(), "FFF.F|.") << "12 keeps only part 012";
    EXPECT_EQ(state->appliedList(), "012");

    setTypes({6, 14});
    ASSERT_TRUE(state->applyTypes());
    EXPECT_EQ(marks(), ".F.F.|.");
    EXPECT_EQ(state->appliedList(), "6,14");

    // Only row 0 has Option set, so the other four job parts are filtered.
    ASSERT_TRUE(state->filterSelected());
    EXPECT_EQ(marks(), ".FFFF|.");
    EXPECT_TRUE(state->filterActive());

    // Clearing unmarks every job part, empties the applied list and turns filterActive off.
    ASSERT_TRUE(state->clearFilter());
    EXPECT_EQ(marks(), ".....|.");
    EXPECT_FALSE(state->filterActive());
    EXPECT_EQ(state->appliedList(), "");
    // Nothing touched the selection.
    EXPECT_EQ(marks("Option"), "F....|F");
}

TEST_F(FilterWindowStateTest, FilterSelectedWithNothingSelectedFiltersOutEveryPart) {
    // Clears the selection marks only (filter false, selection true), so no job part is selected.
    ASSERT_TRUE(ClearPartFlags(*session, false, true));
    ASSERT_TRUE(state->filterSelected());
    // Job 2's part is still selected but stays unmarked.
    EXPECT_EQ(marks(), "FFFFF|.");
}

TEST_F(FilterWindowStateTest, AfterAFilterTheGridItsCountsAndTheMaterialShownFollow) {
    PartModel& parts = session->parts();
    // With filtered parts hidden, the grid shows the five job parts; job 2's part is not among
    // them.
    ASSERT_TRUE(parts.setHideFiltered(true));
    ASSERT_EQ(parts.rowCount(), 5);
    int filterChanged = 0;
    QObject::connect(state.get(), &FilterWindowState::filterChanged, [&] { ++filterChanged; });
    // Something else was clicked meanwhile; the material shown when the window opened comes back.
    ASSERT_TRUE(session->materialsList().select(1));

    state->cabinetText = QStringLiteral("5");
    // Cabinet 5 keeps rows 1 and 2 and filters rows 0, 3 and 4.
    ASSERT_TRUE(state->applyCabinets());
    EXPECT_EQ(parts.rowCount(), 2) << "the grid hides the parts filtered out";
    EXPECT_EQ(parts.filteredCount(), 3);
    // Row 0 is counted though filtered out and hidden, so the count covers the job's selected
    // parts, not the visible rows.
    EXPECT_EQ(parts.selectedCount(), 1);
    // The list goes back to Oak, current when the window opened, not Birch chosen since.
    EXPECT_EQ(session->materialsList().selected(), 0);
    EXPECT_EQ(state->materialId(), oak);
    // One signal per successful command: here the filter, then the clear.
    EXPECT_EQ(filterChanged, 1);

    ASSERT_TRUE(state->clearFilter());
    EXPECT_EQ(parts.rowCount(), 5);
    EXPECT_EQ(parts.filteredCount(), 0);
    EXPECT_EQ(filterChanged, 2);
}

struct RefusalCase {
    const char* name;
    std::function<bool(FilterWindowState&)> command;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refusal : public FilterWindowStateTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, IsToldAndKeepsTheFilterAsItWas) {
    // Parts 1-2 keeps rows 0 and 1, giving "..FFF|.", the filter a refused command must leave in
    // place.
    state->partsText = QStringLiteral("1-2");
    ASSERT_TRUE(state->applyParts());
    const QString before = marks();
    int filterChanged = 0;
    QObject::connect(state.get(), &FilterWindowState::filterChanged, [&] { ++filterChanged; });
    // A refused command returns false, changes no mark or applied list and sends no signal.
    EXPECT_FALSE(GetParam().command(*state));
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(state->appliedList(), "001,002");
    EXPECT_TRUE(state->filterActive());
    EXPECT_EQ(filterChanged, 0);
    const QStringList told = prompter.textsOf(ScriptedPrompter::Kind::Inform);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QString::fromUtf8(GetParam().message))) << told[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, Refusal,
                         ::testing::Values(RefusalCase{"EmptyCabinetList",
                                                       [](FilterWindowState& s) {
                                                           // Only a separator and spaces: no entry is left,
                                                           // which counts as an empty list.
                                                           s.cabinetText = QStringLiteral(" , ");
                                                           return s.applyCabinets();
                                                       },
                                                       filter_text::kEmptyList},
                                           RefusalCase{"EmptyPartList",
                                                       [](FilterWindowState& s) {
                                                           s.partsText.clear();
                                                           return s.applyParts();
                                                       },
                                                       filter_text::kEmptyList},
                                           RefusalCase{"TooManyNumbers",
                                                       [](FilterWindowState& s) {
                                                           // The range would expand to two billion numbers; the
                                                           // refusal is expected to mention 100000.
                                                           s.cabinetText = QStringLiteral("1-2000000000");
                                                           return s.applyCabinets();
                                                       },
                                                       "100000"},
                                           RefusalCase{"NoTypeChecked",
                                                       [](FilterWindowState& s) {
                                                           s.uncheckTypes();
                                                           return s.applyTypes();
                                                       },
                                                       filter_text::kNoTypes}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterWindowStateTest, ADatabaseFailureIsToldAndChangesNothing) {
    QSqlQuery q(db());
    // The trigger aborts any update that sets Flag to 1, so marking the parts outside cabinet 4
    // fails.
    ASSERT_TRUE(q.exec("CREATE TRIGGER [NoMarks] BEFORE UPDATE OF [Flag] ON [Parts] "
                       "WHEN NEW.[Flag] = 1 BEGIN SELECT RAISE(ABORT, 'marks are locked'); END"));
    state->cabinetText = QStringLiteral("4");
    EXPECT_FALSE(state->applyCabinets());
    // No mark stays, so the command's writes are undone as a whole.
    EXPECT_EQ(marks(), ".....|.");
    EXPECT_FALSE(state->filterActive());
    const QStringList told = prompter.textsOf(ScriptedPrompter::Kind::Inform);
    ASSERT_EQ(told.size(), 1);
    // The database's own error text is passed on in the message.
    EXPECT_TRUE(told[0].contains("marks are locked")) << told[0].toStdString();
}

TEST_F(FilterWindowStateTest, APartEditedInTheGridIsSavedBeforeTheFilterAndKeepsTheNewMarks) {
    PartModel& parts = session->parts();
    ASSERT_TRUE(parts.setCurrentRow(parts.rowOfKey(rows[0])));
    // Row 0, made current, gets Flag toggled on and a new Note, leaving an unsaved edit in the
    // grid.
    ASSERT_TRUE(session->ToggleField("Flag"));
    ASSERT_TRUE(parts.setValue(PartModel::Note, "edited"));
    ASSERT_TRUE(parts.isEditing());
    state->cabinetText = QStringLiteral("4");
    // Cabinet 4 keeps row 0; the edit is saved first and the marks written after, so row 0's Flag
    // ends at 0.
    ASSERT_TRUE(state->applyCabinets());
    EXPECT_FALSE(parts.isEditing());
    EXPECT_EQ(partValue(rows[0], "Note").toString(), "edited");
    // Saved after the filter, the edit would have filtered out the one part kept.
    EXPECT_EQ(marks(), ".FFFF|.");
    EXPECT_EQ(parts.filteredCount(), 4);
}

TEST_F(FilterWindowStateTest, WhileOptimizingTheCommandsAreRefused) {
    {
        // The session counts as busy until this block ends, and both commands are refused
        // meanwhile.
        SessionBusy busy(*session);
        state->cabinetText = QStringLiteral("4");
        EXPECT_FALSE(state->applyCabinets());
        EXPECT_FALSE(ClearPartFlags(*session, true, true));
    }
    EXPECT_EQ(marks(), ".....|.");
    EXPECT_EQ(marks("Option"), "F....|F");
    // Each refusal tells the busy message once, and neither mark column changed.
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform),
              QStringList(2, QString::fromUtf8(kSessionBusyMessage)));
}

TEST_F(FilterWindowStateTest, WithoutAMaterialShownTheCurrentMaterialBoxIsOff) {
    ASSERT_TRUE(session->materialsList().select(-1));
    state->currentMaterialOnly = true;
    // Opened again so the state reads that no material is shown.
    ASSERT_TRUE(state->open());
    EXPECT_FALSE(state->hasMaterial());
    // open turns the box off though it was set just before, so the cabinet filter ignores
    // material.
    EXPECT_FALSE(state->currentMaterialOnly);
    state->cabinetText = QStringLiteral("5");
    ASSERT_TRUE(state->applyCabinets());
    // Cabinet 5 keeps row 1 (Oak) and row 2 (Birch).
    EXPECT_EQ(marks(), "F..FF|.");
}

TEST_F(FilterWindowStateTest, TheSavedSelectionsCheckTheirTypes) {
    addSelection(1, "Doors only", {14, 33, 34});
    addSelection(2, "Sides", {6, 7});
    // A second state over the same session, opened after the selections exist, so it loads them.
    FilterWindowState window(*session);
    ASSERT_TRUE(window.open());
    // The first is chosen on opening.
    ASSERT_EQ(window.selections().size(), 2);
    EXPECT_EQ(window.currentSelection(), 0);
    EXPECT_EQ(window.checkedTypes(), (QList<int>{14, 33, 34}));
    // Choosing a selection replaces the checked boxes with its stored types.
    ASSERT_TRUE(window.chooseSelection(1));
    EXPECT_EQ(window.checkedTypes(), (QList<int>{6, 7}));

    // The boxes chosen stay for the next opening.
    window.setTypeChecked(3, true);
    ASSERT_TRUE(window.open());
    EXPECT_EQ(window.checkedTypes(), (QList<int>{3, 6, 7}));
    EXPECT_EQ(window.currentSelection(), 1);

    // toggleTypes inverts every box: the three checked become unchecked and all others checked,
    // types 0 and 38 among them.
    window.toggleTypes();
    EXPECT_EQ(window.checkedTypes().size(), kFilterTypeCount - 3);
    EXPECT_FALSE(window.typeChecked(6));
    EXPECT_TRUE(window.typeChecked(0));
    EXPECT_TRUE(window.typeChecked(38));
    window.uncheckTypes();
    EXPECT_EQ(window.checkedTypes(), QList<int>{});
}

TEST_F(FilterWindowStateTest, AddRefusesANameUsedInAnyLetterCaseAndSavesANewOne) {
    addSelection(1, "Doors only", {14});
    FilterWindowState window(*session);
    ASSERT_TRUE(window.open());
    window.uncheckTypes();
    window.setTypeChecked(18, true);
    window.setTypeChecked(19, true);
    // Scripted answers go to the name questions in order: the first clashes, the second is new.
    prompter.texts = {QStringLiteral("DOORS ONLY"), QStringLiteral(" Kicks and fillers ")};
    // "DOORS ONLY" matches "Doors only" ignoring case, so nothing is added and the current
    // selection stays.
    EXPECT_FALSE(window.addSelection());
    EXPECT_EQ(window.selections().size(), 1);
    EXPECT_EQ(window.currentSelection(), 0);
    ASSERT_TRUE(window.addSelection());
    ASSERT_EQ(window.selections().size(), 2);
    // The name is saved trimmed and gets the next ID, 2.
    EXPECT_EQ(window.selections()[1], (FilterSelection{2, "Kicks and fillers"}));
    EXPECT_EQ(window.currentSelection(), 1);
    EXPECT_EQ(storedTypes(2), (QList<int>{18, 19}));
    // Three prompts: the first name question, the clash message and the second name question.
    ASSERT_EQ(prompter.asked.size(), 3u);
    EXPECT_EQ(prompter.asked[0].kind, ScriptedPrompter::Kind::AskText);
    EXPECT_EQ(prompter.asked[0].text, "Name");
    EXPECT_EQ(prompter.asked[0].caption, "Parts Filter");
    EXPECT_EQ(prompter.asked[1].text,
              "Filter name already used. 'DOORS ONLY' has already been used. Please try "
              "again and pick a different name");
    // A cancelled question saves nothing and says nothing.
    EXPECT_FALSE(window.addSelection());
    // No answers are left, so the question is cancelled; it adds one prompt and no message.
    EXPECT_EQ(window.selections().size(), 2);
    EXPECT_EQ(prompter.asked.size(), 4u);
}

TEST_F(FilterWindowStateTest, UpdateAndDeleteWorkOnTheChosenSelection) {
    addSelection(1, "Doors only", {14});
    addSelection(2, "Sides", {6, 7});
    addSelection(3, "Tops and bottoms", {1, 2});
    FilterWindowState window(*session);
    ASSERT_TRUE(window.open());
    ASSERT_TRUE(window.chooseSelection(1));
    window.setTypeChecked(31, true);
    // Only the chosen selection (ID 2) is rewritten, with 6, 7 and the added 31; ID 1 keeps 14.
    ASSERT_TRUE(window.updateSelection());
    EXPECT_EQ(storedTypes(2), (QList<int>{6, 7, 31}));
    EXPECT_EQ(storedTypes(1), QList<int>{14});

    // The next one becomes current, and the boxes follow it.
    ASSERT_TRUE(window.deleteSelection());
    EXPECT_EQ(window.selections(), (QList<FilterSelection>{{1, "Doors only"}, {3, "Tops and bottoms"}}));
    EXPECT_EQ(window.currentSelection(), 1);
    EXPECT_EQ(window.checkedTypes(), (QList<int>{1, 2}));
    // Deleting removes both its FilterItems rows and its FilterReports row.
    EXPECT_EQ(storedTypes(2), QList<int>{});
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [FilterReports] WHERE [ID] = 2").toInt(), 0);
    // The last one leaves the previous one current.
    ASSERT_TRUE(window.deleteSelection());
    EXPECT_EQ(window.currentSelection(), 0);
    EXPECT_EQ(window.checkedTypes(), QList<int>{14});
    ASSERT_TRUE(window.deleteSelection());
    EXPECT_EQ(window.currentSelection(), -1);
    // With no current selection, delete and update both return false.
    EXPECT_FALSE(window.deleteSelection());
    EXPECT_FALSE(window.updateSelection());
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [FilterReports]").toInt(), 0);
}

struct ClearCase {
    const char* name;
    bool filter;
    bool selection;
    const char* flags;
    const char* options;
};

void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.name;
}

class ClearDialogCommand : public FilterWindowStateTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearDialogCommand, ClearsTheMarksChosenOfThisJobOnly) {
    // Job 2's part filtered too, so that it shows it is left alone.
    QSqlQuery q(db());
    // Job 2's part is marked directly in the table, so the test can show the command leaves it
    // marked.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE [Parts] SET [Flag] = 1 WHERE [ID] = %1").arg(rows.back())));
    state->partsText = QStringLiteral("1-2");
    ASSERT_TRUE(state->applyParts());
    ASSERT_EQ(marks(), "..FFF|F");
    PartModel& parts = session->parts();
    ASSERT_EQ(parts.filteredCount(), 3);
    ASSERT_TRUE(ClearPartFlags(*session, GetParam().filter, GetParam().selection));
    EXPECT_EQ(marks(), GetParam().flags);
    EXPECT_EQ(marks("Option"), GetParam().options);
    // Counts are checked against the first five marks, job 1's parts; FilterOnly expects 0
    // filtered and 1 selected.
    EXPECT_EQ(parts.filteredCount(), QString::fromLatin1(GetParam().flags).left(5).count('F'));
    EXPECT_EQ(parts.selectedCount(), QString::fromLatin1(GetParam().options).left(5).count('F'));
    // The dialog's command asks nothing and tells nothing.
    EXPECT_TRUE(prompter.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Boxes, ClearDialogCommand,
                         ::testing::Values(ClearCase{"Both", true, true, ".....|F", ".....|F"},
                                           ClearCase{"FilterOnly", true, false, ".....|F", "F....|F"},
                                           ClearCase{"SelectionOnly", false, true, "..FFF|F", ".....|F"},
                                           ClearCase{"Neither", false, false, "..FFF|F", "F....|F"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
