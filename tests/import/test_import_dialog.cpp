// The Importing dialog's state: preview, column choices, Match, dirty state and the configuration commands.
#include "import_test_support.h"
#include "test_parts_fixture.h"

#include "import/import_dialog_state.h"

namespace {

// Each test gets a dialog state over the test database, its settings and the scripted prompter,
// whose queued texts and confirmations answer the dialog's questions in order.
class ImportDialogTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        state = std::make_unique<ImportDialogState>(db(), data().settings(), prompter);
    }
    QString writeFile(const QString& text) {
        // Every call writes the same parts.csv in the temporary folder, replacing the previous
        // one.
        const QString path = QDir(tempPath()).filePath("parts.csv");
        WriteFile(path, text.toUtf8());
        return path;
    }
    void addConfig(const QString& name, const QString& delimiter = ",") {
        // Configurations stored through this helper map Width to column 1, with a header and
        // millimetres.
        ImportConfig config = MakeConfig({{SlotWidth, 1}}, true, kImportUnitsMillimetres, delimiter);
        config.name = name;
        ASSERT_TRUE(ImportConfigStore(db()).write(config));
    }
    QStringList informed() const { return prompter.textsOf(ScriptedPrompter::Kind::Inform); }
    std::optional<ImportConfig> stored(const QString& name) { return ImportConfigStore(db()).read(name); }

    std::unique_ptr<ImportDialogState> state;
};

TEST_F(ImportDialogTest, MatchMapsTheSlotsToTheColumnsOfTheSameName) {
    // An empty ImportName leaves no configuration selected, so Match stays off until a delimiter
    // and the header flag are set.
    data().settings().set<"ImportName">("");
    ASSERT_TRUE(state->open(writeFile("#, Quantity ,Width,HEIGHT,Item\n1,2,300,400,Side\n")));
    EXPECT_EQ(state->selectedConfig(), -1);
    EXPECT_FALSE(state->matchEnabled());
    // A name that is not stored leaves the delimiter to the user.
    EXPECT_EQ(state->delimiter(), "");
    state->setDelimiter(",");
    state->setHeader(true);
    EXPECT_TRUE(state->matchEnabled());
    // Match ignores case and surrounding blanks, and also takes HEIGHT for Length and Item for
    // Description. Slots that match no column read -1.
    state->match();
    for (int slot = 0; slot < kImportSlotCount; ++slot) {
        const int expected = slot == SlotPartId        ? 1
                             : slot == SlotQuantity    ? 2
                             : slot == SlotWidth       ? 3
                             : slot == SlotLength      ? 4
                             : slot == SlotDescription ? 5
                                                       : -1;
        EXPECT_EQ(state->columnChoice(slot), expected) << slot;
    }
    // "<Ignore>" comes first, so choice n is the n-th column. Header names are shown trimmed.
    EXPECT_EQ(state->columnItems(), QStringList({"<Ignore>", "#", "Quantity", "Width", "HEIGHT", "Item"}));
    EXPECT_EQ(state->exampleText(SlotWidth), "300");
    // A slot with a column chosen hides its default box.
    EXPECT_FALSE(state->defaultVisible(SlotWidth));
}

TEST_F(ImportDialogTest, AHeaderlessFileOffersColumnsByTheirExamples) {
    addConfig("NoHeader");
    ImportConfigStore store(db());
    // The configuration is rewritten without a header and with Note mapped to column 9, past the
    // file's three fields.
    ImportConfig config = *store.read("NoHeader");
    config.hasHeader = false;
    config.maps[SlotNote] = 9;
    ASSERT_TRUE(store.write(config));
    data().settings().set<"ImportName">("NoHeader");
    ASSERT_TRUE(state->open(writeFile("x,y\n12, abc ,\n")));
    EXPECT_EQ(state->caption(),
              "Importing - " + QDir::toNativeSeparators(QDir(tempPath()).filePath("parts.csv")));
    // Without a header, each column is offered as "Col n" with its trimmed example from the second
    // line. The trailing comma adds an empty third column.
    EXPECT_EQ(state->columnItems(), QStringList({"<Ignore>", "Col 1 - 12", "Col 2 - abc", "Col 3 - "}));
    EXPECT_EQ(state->exampleText(SlotWidth), "12");
    // A choice beyond the second line's fields shows no example; choice 0 shows the default box.
    EXPECT_EQ(state->exampleText(SlotNote), "");
    EXPECT_TRUE(state->defaultVisible(SlotRule));
    // Changing the delimiter reads the preview again.
    state->setDelimiter(";");
    // With ";" the second line is a single field, trimmed at its ends only.
    EXPECT_EQ(state->columnItems(), QStringList({"<Ignore>", "Col 1 - 12, abc ,"}));
}

TEST_F(ImportDialogTest, UndoRestoresTheSavedStateAndTheButtonsFollowTheChanges) {
    ASSERT_TRUE(state->open(writeFile("#,Width\n1,2\n")));
    ASSERT_EQ(state->selectedName(), "Tessaly Part List");
    // Import is enabled only while nothing has changed; Undo and Save need a change.
    EXPECT_TRUE(state->importEnabled());
    EXPECT_FALSE(state->undoEnabled());
    EXPECT_FALSE(state->saveEnabled());
    EXPECT_TRUE(state->deleteEnabled());

    const QString saved = state->defaultText(SlotRule);
    state->setDefaultText(SlotRule, "Kitchen");
    EXPECT_TRUE(state->isChanged());
    EXPECT_TRUE(state->undoEnabled());
    EXPECT_TRUE(state->saveEnabled());
    EXPECT_FALSE(state->importEnabled());
    // Undo returns every control to the saved configuration.
    state->undo();
    EXPECT_EQ(state->defaultText(SlotRule), saved);
    EXPECT_FALSE(state->undoEnabled());
    EXPECT_FALSE(state->saveEnabled());
    EXPECT_TRUE(state->importEnabled());

    // Each control counts, and setting a value back is no change.
    state->setUnitsIndex(1);
    EXPECT_TRUE(state->isChanged());
    state->setUnitsIndex(0);
    EXPECT_FALSE(state->isChanged());
    state->setColumnChoice(SlotNote, 3);
    EXPECT_TRUE(state->isChanged());
}

TEST_F(ImportDialogTest, AddAsksForANewNameAndSavesUnderIt) {
    ASSERT_TRUE(state->open(writeFile("#,Width\n1,2\n")));
    // The scripted answers come in order: cancel, a blank name, a name already stored, then a new
    // one. The cancel gives no message; the other two give one each.
    prompter.texts = {std::nullopt, QString("  "), QString("Tessaly Part List"), QString("Mine")};
    EXPECT_FALSE(state->add()); // cancelled
    EXPECT_FALSE(state->add());
    EXPECT_FALSE(state->add());
    EXPECT_EQ(informed(),
              QStringList({"Please provide an Import Configuration Name.",
                           "Import Configuration Name already used. Please provide a unique name."}));
    // The new configuration takes the dialog's current values, so its delimiter is ";" and its
    // maps are those of the configuration selected before.
    state->setDelimiter(";");
    EXPECT_TRUE(state->add());
    // The four adds ask four times with the same prompt.
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::AskText), QStringList(4, "Import Configuration Name"));
    // The question and its messages come under the command's own title.
    for (const ScriptedPrompter::Question& question : prompter.asked)
        EXPECT_EQ(question.caption, "Add Import Configuration") << question.text.toStdString();
    // The prompter's own caption is empty again once the command is done.
    EXPECT_TRUE(prompter.caption().isEmpty());
    EXPECT_EQ(state->configNames(), QStringList({"Tessaly Part List", "Mine"}));
    EXPECT_EQ(state->selectedName(), "Mine");
    EXPECT_EQ(stored("Mine")->delimiter, ";");
    EXPECT_EQ(stored("Mine")->maps, stored("Tessaly Part List")->maps);
    // Adding also makes the new name the ImportName setting and clears the changed state.
    EXPECT_EQ(data().settings().get<"ImportName">(), "Mine");
    EXPECT_FALSE(state->isChanged());
}

TEST_F(ImportDialogTest, SaveWritesTheSelectedConfigurationAndRefusesACommaInADefault) {
    addConfig("Other");
    ASSERT_TRUE(state->open(writeFile("#,Width\n1,2\n")));
    // Index 1 is "Other", the entry after the fresh database's configuration.
    ASSERT_TRUE(state->selectConfig(1));
    state->setColumnChoice(SlotThickness, 2);
    state->setDefaultText(SlotRule, " Kitchen ");
    ASSERT_TRUE(state->save());
    EXPECT_EQ(stored("Other")->maps[SlotThickness], 2);
    // The default is stored untrimmed, blanks included.
    EXPECT_EQ(stored("Other")->defaults[SlotRule], " Kitchen ");
    EXPECT_EQ(data().settings().get<"ImportName">(), "Other");
    EXPECT_FALSE(state->isChanged());

    state->setDefaultText(SlotNote, "a,b");
    // The comma is refused with a message and nothing is written, so the stored Note default stays
    // empty.
    EXPECT_FALSE(state->save());
    EXPECT_EQ(informed(), QStringList{"The default of Note cannot hold a comma."});
    EXPECT_EQ(stored("Other")->defaults[SlotNote], "");

    // Cancel goes back to the configuration the dialog opened with.
    state->cancel();
    EXPECT_EQ(data().settings().get<"ImportName">(), "Tessaly Part List");
    EXPECT_EQ(state->selectedName(), "Tessaly Part List");
    EXPECT_FALSE(state->isChanged());
}

TEST_F(ImportDialogTest, SaveWithoutASelectedConfigurationAsksForANameFirst) {
    data().settings().set<"ImportName">("");
    ASSERT_TRUE(state->open(writeFile("#,Width\n1,2\n")));
    ASSERT_EQ(state->selectedConfig(), -1);
    state->setDelimiter(",");
    state->setColumnChoice(SlotWidth, 2);
    ASSERT_TRUE(state->saveEnabled());
    // No name given: nothing is written and the changes stay.
    EXPECT_FALSE(state->save());
    EXPECT_EQ(ImportConfigStore(db()).names(), QStringList{"Tessaly Part List"});
    EXPECT_TRUE(state->isChanged());

    prompter.texts = {QString("Mine")};
    // The second save asks again, making two questions in all. Once the configuration is saved
    // under "Mine", the state is unchanged and import is enabled.
    EXPECT_TRUE(state->save());
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::AskText), QStringList(2, "Import Configuration Name"));
    EXPECT_EQ(state->selectedName(), "Mine");
    EXPECT_EQ(stored("Mine")->maps[SlotWidth], 2);
    EXPECT_EQ(stored("Mine")->delimiter, ",");
    EXPECT_EQ(data().settings().get<"ImportName">(), "Mine");
    EXPECT_TRUE(state->importEnabled());
}

TEST_F(ImportDialogTest, TheStartOfTheFileShowsItsFirstLinesAsTheyStand) {
    QString text;
    // Nine lines with CRLF endings, a semicolon and a quoted comma.
    for (int line = 1; line <= 9; ++line)
        text += QStringLiteral("line %1;\"a,b\"\r\n").arg(line);
    ASSERT_TRUE(state->open(writeFile(text)));
    QString expected;
    for (int line = 1; line <= 6; ++line)
        expected += QStringLiteral("line %1;\"a,b\"\n").arg(line);
    // Only the first six lines are shown, with CRLF turned to LF and quotes and delimiters left as
    // they are.
    EXPECT_EQ(state->fileStart(), expected);

    // One line as long as a whole file is shown only in part.
    ASSERT_TRUE(state->open(writeFile(QString(100000, 'x') + "\n")));
    // A single 100000-character line is cut to 16 * 1024 = 16384 characters.
    EXPECT_EQ(state->fileStart(), QString(16 * 1024, 'x'));
}

TEST_F(ImportDialogTest, DeleteAsksAndSelectsTheEntryThatTakesThePlace) {
    addConfig("B");
    addConfig("C", ";");
    ASSERT_TRUE(state->open(writeFile("#,Width\n1,2\n")));
    ASSERT_TRUE(state->selectConfig(2));
    // The confirmations answer the three deletes in order; the first is declined and removes
    // nothing.
    prompter.confirmations = {false, true, true};
    EXPECT_FALSE(state->remove());
    EXPECT_EQ(state->configNames().size(), 3);
    // The last entry: the one before takes its place.
    EXPECT_TRUE(state->remove());
    EXPECT_EQ(state->configNames(), QStringList({"Tessaly Part List", "B"}));
    EXPECT_EQ(state->selectedName(), "B");
    EXPECT_EQ(data().settings().get<"ImportName">(), "B");
    // Another entry: the next one moves into its position.
    ASSERT_TRUE(state->selectConfig(0));
    EXPECT_TRUE(state->remove());
    EXPECT_EQ(state->selectedName(), "B");
    EXPECT_EQ(ImportConfigStore(db()).names(), QStringList{"B"});
    // Each of the three removes asked the same question, the declined one included.
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Confirm),
              QStringList(3, "Do you wish to delete this Import Configuration?"));
}

} // namespace
