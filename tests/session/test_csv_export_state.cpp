// The "Csv Export" page without widgets over the kitchen example: checking and unchecking fields, layouts
// added (with the refused names), chosen, deleted and updated, the grid's cells and the file written.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/part_model.h"
#include "reports/csv_export.h"
#include "session/app_startup.h"
#include "session/csv_export_state.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/session.h"

#include <QFile>
#include <QSqlQuery>

namespace {

// Each test opens a freshly created database and loads the kitchen example through
// MainCommands::Start. The page state is built only after the parts exist. prompter.asked is
// cleared so that a test sees only its own questions and messages.
class CsvExportStateTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        startup = std::make_unique<AppStartup>(prompter);
        ASSERT_TRUE(startup->open()) << startup->errorString().toStdString();
        optimizer = std::make_unique<OptimizeCommands>(startup->session());
        commands = std::make_unique<MainCommands>(*startup, *optimizer);
        ASSERT_TRUE(commands->Start(QStringLiteral(VORANTA_EXAMPLES "/kitchen_part_list_2.csv")));
        ASSERT_TRUE(parts().refresh());
        ASSERT_GT(parts().rowCount(), 3);
        state = std::make_unique<CsvExportState>(startup->session(), prompter, startup->folder());
        prompter.asked.clear();
    }
    void TearDown() override {
        // Torn down in reverse order of creation: the state uses the session, the commands refer
        // to startup and the optimizer, and startup goes last, before the folder is removed.
        state.reset();
        commands.reset();
        optimizer.reset();
        startup.reset();
        DataFolderTest::TearDown();
    }
    PartModel& parts() { return startup->session().parts(); }
    // Finds a catalogue index by title; gives -1 and records a failure when no entry has that
    // title.
    int entry(const char* title) const {
        for (int i = 0; i < state->catalogueCount(); ++i)
            if (state->catalogueEntry(i).title == QLatin1String(title)) return i;
        ADD_FAILURE() << "no catalogue entry " << title;
        return -1;
    }
    void check(std::initializer_list<const char*> titles) {
        for (const char* title : titles)
            state->setChecked(entry(title), true);
    }
    // A layout stored beside the page (as another window or voranta-cli would).
    void storeLayout(const QString& name, const std::vector<CsvColumn>& columns) {
        CsvLayouts layouts(startup->data().db());
        ASSERT_TRUE(layouts.add(name, columns)) << layouts.refusal().toStdString();
    }
    // Reads the layouts back from the database, not from the page.
    std::vector<CsvLayout> stored() {
        CsvLayouts layouts(startup->data().db());
        std::vector<CsvLayout> all;
        EXPECT_TRUE(layouts.readLayouts(all));
        return all;
    }
    QStringList fields() const {
        QStringList out;
        for (const CsvColumn& c : state->columns())
            out << c.field;
        return out;
    }

    ScriptedPrompter prompter;
    std::unique_ptr<AppStartup> startup;
    std::unique_ptr<OptimizeCommands> optimizer;
    std::unique_ptr<MainCommands> commands;
    std::unique_ptr<CsvExportState> state;
};

TEST_F(CsvExportStateTest, CheckingAddsColumnsAndShowsTheParts) {
    // With no stored layout there is no current layout (-1) and the grid is empty.
    ASSERT_TRUE(state->load());
    ASSERT_GT(state->catalogueCount(), 20);
    EXPECT_EQ(state->currentLayout(), -1);
    EXPECT_EQ(state->rowCount(), 0);
    check({"Part ID", "Quantity", "Width"});
    // Columns appear in the order they were checked; field holds the stored field name and
    // captions hold the titles.
    EXPECT_EQ(fields(), QStringList({"PartID", "Quantity", "Width"}));
    EXPECT_EQ(state->captions(), QStringList({"Part ID", "Quantity", "Width"}));
    for (const CsvColumn& c : state->columns())
        EXPECT_EQ(c.size, CsvExportState::kNewColumnWidth);
    // As soon as one column is checked, the grid shows one row per part of the model.
    ASSERT_EQ(state->rowCount(), parts().rowCount());
    EXPECT_EQ(state->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Width"));
    // Cells as the file holds them: the stored text, lengths in stored millimetres.
    for (int row = 0; row < state->rowCount(); ++row) {
        EXPECT_EQ(state->index(row, 0).data().toString(), parts().value(row, PartModel::PartID).toString());
        EXPECT_EQ(state->index(row, 2).data().toString(), parts().value(row, PartModel::Width).toString());
    }
    // Unchecked: its column goes; with nothing checked the grid shows no parts.
    state->setChecked(entry("Quantity"), false);
    EXPECT_EQ(fields(), QStringList({"PartID", "Width"}));
    state->setChecked(entry("Part ID"), false);
    state->setChecked(entry("Width"), false);
    EXPECT_TRUE(state->columns().empty());
    EXPECT_FALSE(state->showsParts());
    EXPECT_EQ(state->rowCount(), 0);
}

TEST_F(CsvExportStateTest, LoadingShowsTheFirstLayoutAndUncheckingRemovesOnlyTheFirstColumnOfATitle) {
    // "Twice Part" holds PartID twice, to show which copy an uncheck removes.
    storeLayout(QStringLiteral("Twice Part"), {{"PartID", 60}, {"Quantity", 40}, {"PartID", 90}});
    storeLayout(QStringLiteral("Second"), {{"Note", 120}});
    ASSERT_TRUE(state->load());
    EXPECT_EQ(state->layoutNames(), QStringList({"Twice Part", "Second"}));
    // load() makes the first stored layout current and shows its columns as they were stored.
    EXPECT_EQ(state->currentLayout(), 0);
    EXPECT_EQ(state->columns(), (std::vector<CsvColumn>{{"PartID", 60}, {"Quantity", 40}, {"PartID", 90}}));
    EXPECT_TRUE(state->isChecked(entry("Part ID")));
    EXPECT_TRUE(state->isChecked(entry("Quantity")));
    EXPECT_FALSE(state->isChecked(entry("Note")));
    EXPECT_EQ(state->rowCount(), parts().rowCount());
    // Only the first PartID column (width 60) goes; the one with width 90 stays and its entry
    // stays checked.
    state->setChecked(entry("Part ID"), false);
    EXPECT_EQ(state->columns(), (std::vector<CsvColumn>{{"Quantity", 40}, {"PartID", 90}}));
    // Choosing a layout clears the grid and the checks first.
    state->chooseLayout(1);
    EXPECT_EQ(state->columns(), (std::vector<CsvColumn>{{"Note", 120}}));
    EXPECT_FALSE(state->isChecked(entry("Quantity")));
    EXPECT_TRUE(state->isChecked(entry("Note")));
}

TEST_F(CsvExportStateTest, AddingAsksANameAndRefusesShortAndTakenOnes) {
    storeLayout(QStringLiteral("Saw List"), {{"PartID", 80}});
    ASSERT_TRUE(state->load());
    check({"Part ID", "Description", "Length"});
    // Length moves from last to first, then column 1 (now PartID) is set to 155; columns that were
    // only checked keep kNewColumnWidth, which the expectation below shows as 80.
    state->moveColumn(2, 0);
    state->setColumnWidth(1, 155);
    // nullopt stands for a cancelled question, which is refused with no message. Names are judged
    // after trimming ("  ab  " is 2 characters), and the taken-name test ignores case and
    // surrounding spaces, yet messages quote the text as typed.
    const struct {
        std::optional<QString> typed;
        const char* message; // none when nothing is said
    } refused[] = {
        {std::nullopt, nullptr},
        {QStringLiteral("Saw"), "A Csv Report name must be at least 4 characters long. 'Saw'"},
        {QStringLiteral("  ab  "), "A Csv Report name must be at least 4 characters long. '  ab  '"},
        {QStringLiteral("saw list"),
         "Report Name: 'saw list' has already been used. Please try again and pick a different name"},
        {QStringLiteral(" SAW LIST "),
         "Report Name: ' SAW LIST ' has already been used. Please try again and pick a different name"},
    };
    for (const auto& r : refused) {
        prompter.asked.clear();
        prompter.texts.push_back(r.typed);
        EXPECT_FALSE(state->addLayout());
        ASSERT_FALSE(prompter.asked.empty());
        EXPECT_EQ(prompter.asked[0].kind, ScriptedPrompter::Kind::AskText);
        EXPECT_EQ(prompter.asked[0].text, QStringLiteral("New Csv Report Name"));
        EXPECT_EQ(prompter.asked[0].caption, QStringLiteral("Report Name:"));
        EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform),
                  r.message ? QStringList{QString::fromUtf8(r.message)} : QStringList{});
        // No refused name stores anything.
        EXPECT_EQ(stored().size(), 1u);
    }
    prompter.texts.push_back(QStringLiteral("Cut List"));
    ASSERT_TRUE(state->addLayout());
    EXPECT_EQ(state->layoutNames(), QStringList({"Saw List", "Cut List"}));
    // The new layout is added at the end and becomes current; it is stored with the next ID (2).
    EXPECT_EQ(state->currentLayout(), 1);
    const std::vector<CsvLayout> all = stored();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].id, 2);
    EXPECT_EQ(all[1].columns, (std::vector<CsvColumn>{{"Length", 80}, {"PartID", 155}, {"Description", 80}}));
}

TEST_F(CsvExportStateTest, DeletingShowsTheLayoutThatBecomesCurrent) {
    storeLayout(QStringLiteral("First"), {{"PartID", 80}});
    storeLayout(QStringLiteral("Middle"), {{"Quantity", 80}});
    storeLayout(QStringLiteral("Last one"), {{"Note", 80}});
    ASSERT_TRUE(state->load());
    state->chooseLayout(1);
    // Deletes the middle layout.
    ASSERT_TRUE(state->deleteLayout());
    // The next entry becomes current, and the grid shows its columns (an Update now must not give it the
    // deleted layout's columns).
    EXPECT_EQ(state->layoutNames(), QStringList({"First", "Last one"}));
    EXPECT_EQ(state->currentLayout(), 1);
    EXPECT_EQ(state->columns(), (std::vector<CsvColumn>{{"Note", 80}}));
    // Update now writes the columns of the layout that became current, not those of the deleted
    // one.
    ASSERT_TRUE(state->updateLayout());
    EXPECT_EQ(stored()[1].columns, (std::vector<CsvColumn>{{"Note", 80}}));
    // The last one deleted: the one before it.
    ASSERT_TRUE(state->deleteLayout());
    EXPECT_EQ(state->currentLayout(), 0);
    EXPECT_EQ(state->columns(), (std::vector<CsvColumn>{{"PartID", 80}}));
    // Deleting the only layout left leaves no current layout and an empty grid; after that, delete
    // and update fail.
    ASSERT_TRUE(state->deleteLayout());
    EXPECT_EQ(state->currentLayout(), -1);
    EXPECT_TRUE(state->columns().empty());
    EXPECT_FALSE(state->deleteLayout());
    EXPECT_FALSE(state->updateLayout());
    EXPECT_TRUE(stored().empty());
    QSqlQuery q(startup->data().db());
    // The field rows of deleted layouts are removed as well.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM [CsvFields]")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(CsvExportStateTest, UpdateStoresTheColumnsInTheirNewOrderAndWidths) {
    storeLayout(QStringLiteral("Saw List"), {{"PartID", 80}, {"Quantity", 50}});
    ASSERT_TRUE(state->load());
    check({"Note"});
    // [PartID, Quantity, Note] becomes [Quantity, Note, PartID]; then column 0 (Quantity) is set
    // to 33.
    state->moveColumn(0, 2);
    state->setColumnWidth(0, 33);
    ASSERT_TRUE(state->updateLayout());
    EXPECT_EQ(stored()[0].columns, (std::vector<CsvColumn>{{"Quantity", 33}, {"Note", 80}, {"PartID", 80}}));
    // Clear leaves the stored layout alone.
    state->clear();
    EXPECT_TRUE(state->columns().empty());
    for (int i = 0; i < state->catalogueCount(); ++i)
        EXPECT_FALSE(state->isChecked(i));
    EXPECT_EQ(stored()[0].columns.size(), 3u);
}

TEST_F(CsvExportStateTest, ExportWritesTheUnfilteredPartsWithTheGridsColumns) {
    storeLayout(QStringLiteral("Saw List"), {{"PartID", 80}});
    ASSERT_TRUE(state->load());
    check({"Note", "Length"});
    // One part filtered out, and one whose note holds a comma and a quote.
    const int filtered = parts().value(0, PartModel::ID).toInt();
    const int quoted = parts().value(1, PartModel::ID).toInt();
    QSqlQuery q(startup->data().db());
    q.prepare(QStringLiteral("UPDATE [Parts] SET [Flag] = 1 WHERE [ID] = ?"));
    q.addBindValue(filtered);
    ASSERT_TRUE(q.exec());
    q.prepare(QStringLiteral("UPDATE [Parts] SET [Note] = ?, [PartID] = '' WHERE [ID] = ?"));
    q.addBindValue(QStringLiteral("left, \"top\""));
    q.addBindValue(quoted);
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(parts().refresh());
    prompter.asked.clear();
    // The path is built from the jobs folder, the current job and the layout name, with the space
    // written as an underscore ("Saw List" gives Saw_List.csv).
    const QString path = state->exportFile();
    const QString expected = CsvExportPath(startup->folder().jobsPath(), startup->data().currentJobName(),
                                           QStringLiteral("Saw List"));
    ASSERT_EQ(path, expected);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Saw_List.csv")));
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform),
              QStringList{QStringLiteral("File created in folder: \n\n") + path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header holds the captions in grid order: the layout's Part ID, then Note and Length as
    // they were checked; lines end in CRLF.
    EXPECT_EQ(lines.value(0), QStringLiteral("Part ID,Note,Length"));
    int unfiltered = 0;
    for (int row = 0; row < parts().rowCount(); ++row)
        if (!parts().value(row, PartModel::Flag).toBool()) ++unfiltered;
    // One line per part without the flag, plus the header.
    EXPECT_EQ(lines.size(), unfiltered + 1);
    bool sawQuoted = false;
    for (const QString& line : lines.mid(1)) {
        if (line.startsWith(QStringLiteral(",\"left, \"\"top\"\"\","))) sawQuoted = true;
    }
    EXPECT_TRUE(sawQuoted) << lines.join(QLatin1Char('\n')).toStdString();
    // Nothing checked: nothing written, nothing said.
    state->clear();
    prompter.asked.clear();
    // With no columns, exportFile gives an empty path and asks or tells nothing.
    EXPECT_TRUE(state->exportFile().isEmpty());
    EXPECT_TRUE(prompter.asked.empty());
}

} // namespace
