// The Importing dialog driven through its controls: one row per import slot, the commands enabled as the
// state says while the controls change, Undo, Cancel and Import, Enter and Esc; and where the screenshot
// run finds the example file.
#include "test_parts_fixture.h"

#include "ui/import_dialog.h"
#include "ui/named_windows.h"

#include "data/settings.h"
#include "import/import_config.h"
#include "import/import_dialog_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture: it stores a configuration named Header and makes it the last one used. It writes a
// two-line comma file with five columns, opens an ImportDialogState on that file and shows an
// ImportDialog built on that state. Each test then works the dialog's controls and checks the
// state, the enabled commands and the stored data.
class ImportDialogWindowTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // A configuration that reads a header line and takes only the width from the file.
        ImportConfig config;
        config.name = "Header";
        config.hasHeader = true;
        config.units = kImportUnitsMillimetres;
        config.delimiter = ",";
        // Columns are numbered from 1 in the column boxes, with 0 being <Ignore>. So 3 is the
        // third header field, Width, whose example in the data line is 300.
        config.maps[SlotWidth] = 3;
        config.defaults[SlotRule] = "Kitchen";
        ASSERT_TRUE(ImportConfigStore(db()).write(config));
        // This setting names the configuration the state opens with.
        data().settings().set<"ImportName">("Header");
        file = QDir(tempPath()).filePath("parts.csv");
        WriteFile(file, "#,Quantity,Width,Height,Item\n7,2,300,400,Side panel\n");
        state = std::make_unique<ImportDialogState>(db(), data().settings(), prompter);
        // open reads the file; on failure the state's error text is printed with the assertion.
        ASSERT_TRUE(state->open(file)) << state->errorString().toStdString();
        dialog = std::make_unique<ImportDialog>(*state);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void TearDown() override {
        // The dialog holds a reference to the state, so it is destroyed first; the state goes
        // before the base fixture closes the database.
        dialog.reset();
        state.reset();
        RecordsTest::TearDown();
    }

    // findChild searches all descendants by object name. EXPECT rather than ASSERT lets this
    // helper return a value; a missing widget comes back as null for the caller to check.
    template <class W> W* child(const QString& name) {
        W* widget = dialog->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // The click goes to the tool button rather than triggering the action, so a disabled command
    // ignores it just as it would for a user.
    void click(const char* command) {
        QAction* action = dialog->command(QLatin1String(command));
        ASSERT_NE(action, nullptr) << command;
        auto* button = child<QToolButton>(QLatin1String(command));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Which of the commands are enabled, as "Save Undo ..." in the order of the tool bar.
    QString enabled() {
        QStringList names;
        for (const char* name :
             {"AddBtn", "SaveBtn", "DeleteBtn", "UndoBtn", "MatchBtn", "ImportBtn", "CancelBtn"}) {
            QAction* action = dialog->command(QLatin1String(name));
            auto* button = child<QToolButton>(QLatin1String(name));
            // Each command's action and its tool button must agree on being enabled.
            EXPECT_EQ(action->isEnabled(), button->isEnabled()) << name;
            // chopped(3) strips the trailing Btn, so SaveBtn is listed as Save.
            if (action->isEnabled()) names << QString::fromLatin1(name).chopped(3);
        }
        return names.join(' ');
    }

    QString file;
    std::unique_ptr<ImportDialogState> state;
    std::unique_ptr<ImportDialog> dialog;
};

TEST_F(ImportDialogWindowTest, EverySlotHasItsRowNamedAfterItsNumber) {
    EXPECT_EQ(dialog->objectName(), "ImportFrm");
    EXPECT_EQ(dialog->windowTitle(), "Importing - " + QDir::toNativeSeparators(file));
    QWidget* rows = dialog->slotArea()->widget();
    // Every slot row is checked through its numbered widget names and the dialog's accessors for
    // the same slot.
    for (int slot = 0; slot < kImportSlotCount; ++slot) {
        const ImportSlotInfo& info = kImportSlots[std::size_t(slot)];
        auto* caption = child<QLabel>(QStringLiteral("Caption%1").arg(slot));
        auto* column = child<QComboBox>(QStringLiteral("cb%1").arg(slot));
        auto* defaults = child<QLineEdit>(QStringLiteral("cbDef%1").arg(slot));
        auto* example = child<QLabel>(QStringLiteral("L%1").arg(slot));
        ASSERT_TRUE(caption && column && defaults && example) << slot;
        EXPECT_EQ(caption->text().toStdString(), info.caption);
        EXPECT_EQ(caption->buddy(), column);
        EXPECT_EQ(column, dialog->columnBox(slot));
        EXPECT_EQ(defaults, dialog->defaultBox(slot));
        EXPECT_TRUE(rows->isAncestorOf(column)) << "the rows scroll together";
        // What the file and the user wrote is never translated.
        for (QWidget* own :
             {static_cast<QWidget*>(column), static_cast<QWidget*>(defaults), static_cast<QWidget*>(example)})
            EXPECT_EQ(own->property("tag").toInt(), -1) << own->objectName().toStdString();
        // Six entries: <Ignore> plus one per field of the header line.
        EXPECT_EQ(column->count(), 6) << "<Ignore> and the five columns";
    }
    EXPECT_EQ(dialog->findChild<QComboBox*>("cb34"), nullptr);
    EXPECT_EQ(child<QComboBox>("cbImport")->property("tag").toInt(), -1);

    // The rows show the configuration: the width from column 3 with its example, the rule's default.
    EXPECT_EQ(dialog->columnBox(SlotWidth)->currentText(), "Width");
    EXPECT_EQ(dialog->exampleText(SlotWidth), "300");
    // A slot mapped to a column hides its default box; an ignored slot such as the rule shows its
    // default.
    EXPECT_TRUE(dialog->defaultBox(SlotWidth)->isHidden());
    EXPECT_FALSE(dialog->defaultBox(SlotRule)->isHidden());
    EXPECT_EQ(dialog->defaultBox(SlotRule)->text(), "Kitchen");
    EXPECT_EQ(dialog->columnBox(SlotRule)->currentText(), "<Ignore>");
    EXPECT_EQ(child<QComboBox>("cbImport")->currentText(), "Header");
    EXPECT_TRUE(child<QCheckBox>("cbHeader")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("rbMillimeters")->isChecked());
    EXPECT_EQ(child<QLineEdit>("edDelimiter")->text(), ",");
}

TEST_F(ImportDialogWindowTest, TheCommandsFollowTheChangesAndUndoRestores) {
    // On opening nothing is changed, so Save and Undo are off. Import is on, and Match needs the
    // header line, which is on.
    EXPECT_EQ(enabled(), "Add Delete Match Import Cancel");

    // The header box off: Match goes, the columns are offered by their examples.
    QCheckBox* header = child<QCheckBox>("cbHeader");
    // The click lands six pixels in, on the check indicator at the box's left end.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(6, header->height() / 2));
    EXPECT_FALSE(state->header());
    // Import drops out whenever there are unsaved changes, and Match drops out with the header
    // off.
    EXPECT_EQ(enabled(), "Add Save Delete Undo Cancel");
    // Without a header the columns are offered as Col followed by the number and the example:
    // column 3 with 300.
    EXPECT_EQ(dialog->columnBox(SlotWidth)->currentText(), "Col 3 - 300");
    click("UndoBtn");
    EXPECT_TRUE(header->isChecked());
    EXPECT_EQ(enabled(), "Add Delete Match Import Cancel");

    // A default typed: Save and Undo until Undo puts the saved text back.
    QLineEdit* rule = dialog->defaultBox(SlotRule);
    rule->setFocus();
    // Moving the cursor to the end without selecting makes the typed text append rather than
    // replace Kitchen.
    rule->end(false);
    QTest::keyClicks(rule, " 2");
    EXPECT_EQ(state->defaultText(SlotRule), "Kitchen 2");
    EXPECT_EQ(enabled(), "Add Save Delete Undo Match Cancel");
    click("UndoBtn");
    EXPECT_EQ(rule->text(), "Kitchen");
    EXPECT_EQ(enabled(), "Add Delete Match Import Cancel");

    // A column chosen for a slot: its default box goes and the example of the column shows.
    QComboBox* note = dialog->columnBox(SlotNote);
    note->setFocus();
    // Five steps down from <Ignore> at index 0 reach index 5, the fifth column, whose example is
    // Side panel.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(note, Qt::Key_Down);
    EXPECT_EQ(state->columnChoice(SlotNote), 5);
    EXPECT_TRUE(dialog->defaultBox(SlotNote)->isHidden());
    EXPECT_EQ(dialog->exampleText(SlotNote), "Side panel");
    EXPECT_EQ(enabled(), "Add Save Delete Undo Match Cancel");

    // Match takes the columns of the same names; the units and the delimiter count as changes too.
    click("MatchBtn");
    EXPECT_EQ(dialog->columnBox(SlotPartId)->currentText(), "#");
    EXPECT_EQ(dialog->columnBox(SlotLength)->currentText(), "Height");
    EXPECT_EQ(dialog->columnBox(SlotDescription)->currentText(), "Item");
    // Match clears the Note box's earlier choice to index -1, not <Ignore>, since no header field
    // matches that slot.
    EXPECT_EQ(dialog->columnBox(SlotNote)->currentIndex(), -1) << "no column is named Note";
    EXPECT_EQ(dialog->exampleText(SlotLength), "400");
    // The match is undone before the units change, so the units alone account for the change
    // checked next.
    click("UndoBtn");
    QRadioButton* inches = child<QRadioButton>("rbInches");
    QTest::mouseClick(inches, Qt::LeftButton, {}, QPoint(6, inches->height() / 2));
    EXPECT_EQ(state->unitsIndex(), 1);
    EXPECT_EQ(enabled(), "Add Save Delete Undo Match Cancel");
    click("UndoBtn");
    EXPECT_TRUE(child<QRadioButton>("rbMillimeters")->isChecked());
    QLineEdit* delimiter = child<QLineEdit>("edDelimiter");
    delimiter->selectAll();
    // With everything selected, typing the semicolon replaces the comma.
    QTest::keyClicks(delimiter, ";");
    EXPECT_EQ(state->delimiter(), ";");
    // The data has no semicolons, so each line becomes one field: <Ignore> plus a single column.
    EXPECT_EQ(dialog->columnBox(SlotWidth)->count(), 2) << "the file read again at ';'";
    EXPECT_EQ(enabled(), "Add Save Delete Undo Match Cancel");

    // Saved: the configuration as shown is the one to import with.
    click("SaveBtn");
    // The stored Header configuration now has the semicolon, and with nothing unsaved Import comes
    // back.
    EXPECT_EQ(ImportConfigStore(db()).read("Header")->delimiter, ";");
    EXPECT_EQ(enabled(), "Add Delete Match Import Cancel");
    click("ImportBtn");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->chosenConfig(), "Header");
}

TEST_F(ImportDialogWindowTest, CancelImportsNothingAndTheConfigurationOfTheOpeningIsUsedAgain) {
    // Another configuration chosen in the box and saved makes it the one last used ...
    QComboBox* configs = child<QComboBox>("cbImport");
    // Two configurations exist: Header and one supplied by the base fixture, which sorts before
    // it, so Key_Up reaches it.
    ASSERT_EQ(configs->count(), 2);
    configs->setFocus();
    QTest::keyClick(configs, Qt::Key_Up);
    EXPECT_EQ(state->selectedName(), "Tessaly Part List");
    // Choosing a configuration reloads the controls from it; the delimiter box shows its
    // delimiter.
    EXPECT_EQ(child<QLineEdit>("edDelimiter")->text(), state->delimiter());
    EXPECT_EQ(enabled(), "Add Delete Match Import Cancel") << "a header line: Match is there";
    // Choosing alone is not a change. Save is disabled, the click does nothing, and the last-used
    // name stays Header.
    click("SaveBtn"); // disabled: nothing to save
    EXPECT_EQ(data().settings().get<"ImportName">(), "Header");
    ASSERT_FALSE(dialog->defaultBox(SlotValues)->isHidden());
    dialog->defaultBox(SlotValues)->setFocus();
    QTest::keyClicks(dialog->defaultBox(SlotValues), "x");
    // Once the default is edited and saved, the chosen configuration becomes the last used.
    click("SaveBtn");
    EXPECT_EQ(data().settings().get<"ImportName">(), "Tessaly Part List");

    // ... until Cancel: nothing chosen, the one of the opening is the one last used again.
    click("CancelBtn");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->chosenConfig().isEmpty());
    EXPECT_EQ(data().settings().get<"ImportName">(), "Header");
}

TEST_F(ImportDialogWindowTest, EnterMovesToTheNextControlAndEscapeCancels) {
    dialog->activateWindow();
    // Key events only reach focus widgets in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QLineEdit* rule = dialog->defaultBox(SlotRule);
    rule->setFocus();
    // Return moves the focus on instead of triggering a default button.
    QTest::keyClick(rule, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "Enter does not end the dialog";
    EXPECT_NE(QApplication::focusWidget(), rule);

    QTest::keyClicks(dialog->defaultBox(SlotJob), "x");
    ASSERT_TRUE(state->isChanged());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Escape goes to whatever now holds the focus and still cancels the dialog, discarding the
    // unsaved edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(state->isChanged()) << "the configuration of the opening is shown again";
}

// Each start folder and its parents are searched for an examples folder or an examples folder
// under share. The first start folder that finds the file wins, and the absolute path is returned.
TEST(FindExampleFile, LooksInTheExamplesFolderOfEveryFolderAboveTheStart) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir top(root.path());
    ASSERT_TRUE(top.mkpath("repo/examples") && top.mkpath("repo/build/demo-data") &&
                top.mkpath("install/bin") && top.mkpath("install/share/voranta/examples"));
    WriteFile(top.filePath("repo/examples/parts.csv"), "a,b\n");
    WriteFile(top.filePath("install/share/voranta/examples/parts.csv"), "a,b\n");
    const QString inRepo = QFileInfo(top.filePath("repo/examples/parts.csv")).absoluteFilePath();
    const QString installed =
        QFileInfo(top.filePath("install/share/voranta/examples/parts.csv")).absoluteFilePath();

    // From repo/build/demo-data the search climbs two levels to repo and finds repo/examples.
    EXPECT_EQ(FindExampleFile("parts.csv", {top.filePath("repo/build/demo-data")}), inRepo);
    // From install/bin it climbs to install and finds the file in the examples folder under share.
    EXPECT_EQ(FindExampleFile("parts.csv", {top.filePath("install/bin")}), installed);
    // The empty first entry finds nothing here, and install/bin, listed before repo, wins.
    EXPECT_EQ(FindExampleFile("parts.csv", {QString(), top.filePath("install/bin"), top.filePath("repo")}),
              installed)
        << "the start folders in order";
    // A file found in no folder gives an empty string.
    EXPECT_EQ(FindExampleFile("other.csv", {top.filePath("repo/build/demo-data")}), QString());
}

} // namespace
