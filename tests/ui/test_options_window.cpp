// The "Rules" window over the options editor: every control of the editor is a widget of its name showing
// the editor's value, a value typed and saved in the window is what voranta-cli then shows, and the keys.
#include "data_test_support.h"

#include "ui/options_window.h"

#include "core/translation_dict.h"

#include "core/prompter.h"
#include "session/app_startup.h"
#include "session/options_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Each test runs on its own copy of the "Created" template data folder, opened through AppStartup
// with machining data and with a missing database refused. The editor is built over the startup's
// data, machining and jobs, and the window over that editor and the folder's Graphics directory.
// One ScriptedPrompter answers every question any of them asks.
class OptionsWindowTest : public DataFolderTest {
protected:
    // The steps follow each other in a fixed order: the template must be copied before open()
    // reads the folder, the editor needs the opened startup's objects, and prepare() must succeed
    // before a window is built on the editor.
    void SetUp() override {
        DataFolderTest::SetUp();
        QString error;
        ASSERT_TRUE(CopyTemplateDataFolder(TemplateKind::Created, folder().path(), &error))
            << error.toStdString();
        startup = std::make_unique<AppStartup>(prompter);
        ASSERT_TRUE(startup->open({.missing = MissingDatabase::Refuse, .machiningData = true}))
            << startup->errorString().toStdString();
        editor = std::make_unique<OptionsEditor>(startup->data(), startup->machining(), &startup->jobs());
        // The editor is pointed at the test folder before prepare(), so it prepares against that
        // copy.
        editor->setDataFolder(folder().path());
        ASSERT_TRUE(editor->prepare());
        window = std::make_unique<OptionsWindow>(*editor, folder().path() + "/Graphics");
    }
    void TearDown() override {
        // The window holds *editor and the editor was built from the startup's objects, so they
        // are released in the reverse order of SetUp.
        window.reset();
        editor.reset();
        startup.reset();
        DataFolderTest::TearDown();
    }
    // Types into a box and leaves it, as the user does.
    void type(const char* name, const QString& text) {
        // The control is found by its editor name, and the assertion stops the helper if it is not
        // a line edit.
        auto* edit = qobject_cast<QLineEdit*>(window->controlWidget(QLatin1String(name)));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        // Selecting all first makes the typed text replace the box's content rather than append to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // The focus never really moves in the test, so emitting editingFinished here is how the
        // helper "leaves" the box.
        emit edit->editingFinished();
    }
    // Runs the built command-line tool with VORANTA_DATA_DIR set to the test folder, so it reads
    // exactly what the window saved. It waits up to 120 s and returns stdout decoded as UTF-8. The
    // checks are EXPECTs, not ASSERTs, so a failed run still returns whatever output there was,
    // and a non-zero exit reports stderr.
    QString cli(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORANTA_DATA_DIR", folder().path());
        p.setProcessEnvironment(env);
        p.start(VORANTA_CLI, args);
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Tests queue replies in texts and choices before the action that asks. They read what was
    // shown through textsOf, and clear asked so that only later prompts are counted.
    ScriptedPrompter prompter;
    std::unique_ptr<AppStartup> startup;
    std::unique_ptr<OptionsEditor> editor;
    std::unique_ptr<OptionsWindow> window;
};

// Each control's widget must carry the control's name as its object name and be the one
// controlWidget returns. Its value is checked according to its type. A check box counts as checked
// only when the stored value is exactly "1". Any other widget type must be a push button.
TEST_F(OptionsWindowTest, EveryControlIsAWidgetOfItsNameShowingItsValue) {
    for (int i = 0; i < editor->controls().size(); ++i) {
        const EditorControl& control = editor->controls()[i];
        SCOPED_TRACE(control.name.toStdString());
        QWidget* widget = window->findChild<QWidget*>(control.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget, window->controlWidget(control.name));
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            EXPECT_EQ(edit->text(), editor->text(i));
        else if (auto* check = qobject_cast<QCheckBox*>(widget))
            EXPECT_EQ(check->isChecked(), editor->storedValue(i) == "1");
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            EXPECT_EQ(combo->currentText(), editor->text(i));
        else
            EXPECT_NE(qobject_cast<QPushButton*>(widget), nullptr);
    }
    // The header lists show the current sets.
    auto* rules = window->findChild<QComboBox*>("cbRulesSet");
    ASSERT_NE(rules, nullptr);
    // The rules list in the header starts on the set the machining data has open.
    EXPECT_EQ(rules->currentText(), startup->machining().ruleSetName());
}

TEST_F(OptionsWindowTest, ASavedChangeIsWhatTheCommandLineShows) {
    // The "General" tab of the CNC rules page holds every control typed into below.
    window->showPage(EditorPage::CncRules, "General");
    // A comma decimal is typed on purpose: the CLI output below must show it as 12.5.
    type("EditShelfDepth", "12,5");
    type("EditBlindOverrunFront", "5");
    // The spaces around the list items do not survive: the CLI shows 37,-42,c1.
    type("EditUpperShelfList", "37, -42, c1");
    auto* active = qobject_cast<QCheckBox*>(window->controlWidget("cbHangerDepth"));
    ASSERT_NE(active, nullptr);
    const bool wasActive = active->isChecked();
    // The click lands 5 px from the left edge, halfway down the box.
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(5, active->height() / 2));
    // The depth box is enabled exactly when the box is now checked, which is the opposite of its
    // state before the click.
    EXPECT_NE(window->controlWidget("EditHangerDepth")->isEnabled(), wasActive);
    // Saving writes the rule set to disk. Only after that can the separate CLI process see the
    // changes.
    window->findChild<QPushButton*>("SaveCNCRulesBtn")->click();
    const QString shown = cli({"rules", "show", "default"});
    // The leading numbers are the rows in the CLI's listing. Row 1 is expected as -5 although 5
    // was typed.
    EXPECT_TRUE(shown.contains(QRegularExpression(R"(\n  0  EditShelfDepth +12\.5\n)")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QRegularExpression(R"(\n  1  EditBlindOverrunFront .*-5\n)")));
    EXPECT_TRUE(shown.contains(QRegularExpression(R"(\n  5  EditUpperShelfList .*37,-42,c1\n)")));
    EXPECT_TRUE(shown.contains(
        QRegularExpression(QStringLiteral(R"(\n  9  cbHangerDepth .*%1\n)").arg(wasActive ? "0" : "1"))));
    // A length that does not evaluate is refused with the reason and the box shows the value again.
    prompter.asked.clear();
    // This text is not a valid length. Exactly one Inform message must appear, and the box must go
    // back to the saved 12.5.
    type("EditShelfDepth", "12 mm of oak");
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform).size(), 1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(window->controlWidget("EditShelfDepth"))->text(), "12.5");
}

TEST_F(OptionsWindowTest, EscClosesTheWindowExceptInACheckBoxOfTheMainOptions) {
    window->show();
    window->showPage(EditorPage::MainOptions);
    QWidget* box = window->controlWidget("cbAutoAdd");
    box->setFocus();
    // Processing events lets the focus change take effect before the key is sent.
    QApplication::processEvents();
    // Escape on this check box of the main options must leave the window open. The same key on the
    // kerf box closes it as a rejected dialog.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    QWidget* kerf = window->controlWidget("EditKerf");
    kerf->setFocus();
    QTest::keyClick(kerf, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(OptionsWindowTest, EnterMovesToTheNextControlAndF2CopiesTheSettingName) {
    window->show();
    window->showPage(EditorPage::MainOptions);
    QWidget* kerf = window->controlWidget("EditKerf");
    kerf->setFocus();
    QApplication::processEvents();
    // F2 copies the setting's name, "Kerf", not the control name "EditKerf".
    QTest::keyClick(kerf, Qt::Key_F2);
    EXPECT_EQ(QApplication::clipboard()->text(), "Kerf");
    // Return does not accept or close the dialog; the focus only moves on to another control.
    QTest::keyClick(kerf, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(QApplication::focusWidget(), kerf);
}

// Loads de.lang from the build's translations directory. Each group's caption is looked up under
// OptionsFrm.<group name>.Caption, with the English caption as the source text. A replacement that
// is empty, or that is the same as the English caption, counts as missing.
TEST_F(OptionsWindowTest, EveryGroupCaptionHasItsGerman) {
    TranslationDict german;
    ASSERT_TRUE(german.load(QStringLiteral(VORANTA_TRANSLATIONS "/de.lang")));
    for (const EditorGroup& group : editor->groups()) {
        auto* box = window->findChild<QGroupBox*>(group.name);
        ASSERT_NE(box, nullptr) << group.name.toStdString();
        const std::optional<QString> shown =
            german.replacement(QStringLiteral("OptionsFrm.%1.Caption").arg(group.name), group.caption);
        EXPECT_TRUE(shown && !shown->isEmpty() && *shown != group.caption)
            << "no German for " << group.name.toStdString() << " \"" << group.caption.toStdString() << '"';
    }
}

TEST_F(OptionsWindowTest, OpenedForAPartItShowsThePartsSetsOrDefaultWithTheMissingNameOnTheClipboard) {
    // The queued name answers the clone prompt, so this click creates a rule set "Shop". "Blum"
    // likewise becomes a new drawer-system set.
    prompter.texts.push_back(QStringLiteral("Shop"));
    window->findChild<QPushButton*>("CloneCNCRulesBtn")->click();
    prompter.texts.push_back(QStringLiteral("Blum"));
    window->findChild<QPushButton*>("CloneDrawerSystemsBtn")->click();
    auto* rules = window->findChild<QComboBox*>("cbRulesSet");
    auto* drawers = window->findChild<QComboBox*>("cbDrawerSystemSet");
    ASSERT_TRUE(rules && drawers);
    window->showPage(EditorPage::MainOptions);
    // showSetsOf takes a part's rule set name and drawer-system set name, in that order.
    window->showSetsOf({QStringLiteral("default"), QStringLiteral("default")});
    EXPECT_EQ(rules->currentText(), "default");
    window->showSetsOf({QStringLiteral("Shop"), QStringLiteral("Blum")});
    EXPECT_EQ(rules->currentText(), "Shop");
    EXPECT_EQ(drawers->currentText(), "Blum");
    // Showing a part's sets switches the tabs to the CNC rules page, even though the main options
    // were shown just before.
    EXPECT_EQ(window->findChild<QTabWidget*>("PageControl1")->currentIndex(), int(EditorPage::CncRules));
    prompter.asked.clear();
    // An unknown rule set falls back to "default" and leaves the drawer set as given. It puts the
    // missing name on the clipboard and shows exactly one Inform message.
    window->showSetsOf({QStringLiteral("Gone"), QStringLiteral("Blum")});
    EXPECT_EQ(rules->currentText(), "default");
    EXPECT_EQ(drawers->currentText(), "Blum");
    EXPECT_EQ(QApplication::clipboard()->text(), "Gone");
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform),
              QStringList{"Rule 'Gone' not found\nswitching to rule 'default'"});
}

// Typing alone is not enough to save. After a plain click on the active box the CNC rules page is
// dirty. A Ctrl-click then saves it, which clears the dirty state, and the CLI reads the typed 21
// from disk.
TEST_F(OptionsWindowTest, ACtrlClickOnAnActiveBoxSavesTheRuleSetAndAPlainClickDoesNot) {
    window->show();
    window->showPage(EditorPage::CncRules, "General");
    type("EditShelfDepth", "21");
    auto* active = qobject_cast<QCheckBox*>(window->controlWidget("cbShelfDepth"));
    ASSERT_NE(active, nullptr);
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(5, active->height() / 2));
    EXPECT_TRUE(editor->isDirty(EditorPage::CncRules));
    QTest::mouseClick(active, Qt::LeftButton, Qt::ControlModifier, QPoint(5, active->height() / 2));
    EXPECT_FALSE(editor->isDirty(EditorPage::CncRules));
    const QString shown = cli({"rules", "show", "default"});
    EXPECT_TRUE(shown.contains(QRegularExpression(R"(\n  0  EditShelfDepth +21\n)"))) << shown.toStdString();
}

TEST_F(OptionsWindowTest, GroupsFollowTheirBoxesOnScreen) {
    window->show();
    // The "Sides" group of the drawer systems page holds cbDr1 and the layer boxes used below.
    window->showPage(EditorPage::DrawerSystems, "Sides");
    // "Show More" shows the page's two further groups.
    auto* more = qobject_cast<QCheckBox*>(window->controlWidget("cbDr1"));
    ASSERT_NE(more, nullptr);
    // The groove group is the group box holding cbGroupLayer4. The assertion makes sure the parent
    // really is a group box.
    QWidget* groove = window->controlWidget("cbGroupLayer4")->parentWidget();
    ASSERT_NE(qobject_cast<QGroupBox*>(groove), nullptr);
    // Two clicks cover both states whatever the box starts as. After each click, the group is
    // hidden exactly when "Show More" is unchecked.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(more, Qt::LeftButton, {}, QPoint(5, more->height() / 2));
        EXPECT_EQ(groove->isHidden(), !more->isChecked());
    }
    // An active group's layer box, and its box on the "Drawer Layers" page, take the "Layers" colour.
    const int group = editor->controls()[editor->indexOf("cbGroupLayer1")].group;
    const int activeIndex = editor->groups()[group].activeControl;
    auto* active = qobject_cast<QCheckBox*>(window->controlWidget(editor->controls()[activeIndex].name));
    ASSERT_NE(active, nullptr);
    const QColor tint(editor->tintColour());
    QWidget* layer = window->controlWidget("cbGroupLayer1");
    QWidget* pageLayer = window->controlWidget("EditDrawerLayer1");
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(5, active->height() / 2));
        // A box's Base colour equals the editor's tint exactly while the group is active. The
        // layer box itself stays enabled either way, while the construct-diameter box follows the
        // active state.
        EXPECT_EQ(layer->palette().color(QPalette::Base) == tint, active->isChecked());
        EXPECT_EQ(pageLayer->palette().color(QPalette::Base) == tint, active->isChecked());
        EXPECT_TRUE(layer->isEnabled());
        EXPECT_EQ(window->controlWidget("EditDrConstructDiameter")->isEnabled(), active->isChecked());
    }
    // Typing in the group's layer box fills the page's box key by key.
    if (!active->isChecked()) QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(5, active->height() / 2));
    auto* combo = qobject_cast<QComboBox*>(layer);
    ASSERT_NE(combo, nullptr);
    // The group's layer box is an editable combo, and its text is selected so that "Pil" replaces
    // it. The page's box changes after every key, not only when editing ends, and its tooltip
    // follows the text.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "Pil");
    EXPECT_EQ(qobject_cast<QLineEdit*>(pageLayer)->text(), "Pil");
    QTest::keyClicks(combo->lineEdit(), "ot");
    EXPECT_EQ(qobject_cast<QLineEdit*>(pageLayer)->text(), "Pilot");
    EXPECT_EQ(pageLayer->toolTip(), "Pilot");
}

TEST_F(OptionsWindowTest, TheCornerBraceDropDownShowsThePictureOfItsEntry) {
    // The window was given this Graphics folder, so the pictures are written there as plain 4×4
    // white PNGs. Blank.png is written too, although no entry below expects it.
    ASSERT_TRUE(QDir().mkpath(folder().path() + "/Graphics"));
    for (const char* name : {"Blank.png", "CutNone.png", "CutBase.png", "CutUppers.png", "CutBoth.png"}) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(folder().path() + "/Graphics/" + name));
    }
    window->show();
    window->showPage(EditorPage::CncRules, "General");
    auto* corners = qobject_cast<QComboBox*>(window->controlWidget("cbCornerBraces"));
    ASSERT_NE(corners, nullptr);
    const char* pictures[] = {"CutNone.png", "CutBase.png", "CutUppers.png", "CutBoth.png"};
    // The entries are visited out of order, so each step changes the picture. activated is emitted
    // by hand because setCurrentIndex alone does not emit it. pictures[entry] maps each entry
    // index to its file, for example entry 2 to CutUppers.png.
    for (int entry : {2, 1, 3, 0}) {
        corners->setCurrentIndex(entry);
        emit corners->activated(entry);
        EXPECT_TRUE(window->shownPicture().endsWith(QLatin1String(pictures[entry]))) << entry;
    }
}

TEST_F(OptionsWindowTest, TheExportButtonExportsAllWithCtrlAndTheImportButtonShowsTheChosenSet) {
    window->show();
    window->showPage(EditorPage::CncRules);
    auto* exportButton = window->findChild<QPushButton*>("ExportRulesBtn");
    auto* importButton = window->findChild<QPushButton*>("ImportRulesBtn");
    ASSERT_NE(exportButton, nullptr);
    ASSERT_NE(importButton, nullptr);
    // A plain click exports only the current set, and exporting "default" is refused with this
    // message.
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform).last(),
              "Cannot Export Rules named - 'default'");
    prompter.texts.push_back(QStringLiteral("Shop"));
    window->findChild<QPushButton*>("CloneCNCRulesBtn")->click();
    // With Ctrl, every set is exported. The count of 1 shows that "default" is left out and only
    // "Shop" is written.
    QTest::mouseClick(exportButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform).last(), "Exported 1 Rules Sets");
    ASSERT_TRUE(QDir().mkpath(folder().path() + "/Import_Rules/Doors"));
    // The export writes Export_Rules/<set>/DxfGroup.csv. Copying it under Import_Rules/Doors
    // offers a set named after that folder.
    ASSERT_TRUE(QFile::copy(folder().path() + "/Export_Rules/Shop/DxfGroup.csv",
                            folder().path() + "/Import_Rules/Doors/DxfGroup.csv"));
    // Choice 0 picks the first entry offered, and the rules list then shows the imported "Doors".
    prompter.choices.push_back(0);
    QTest::mouseClick(importButton, Qt::LeftButton);
    EXPECT_EQ(window->findChild<QComboBox*>("cbRulesSet")->currentText(), "Doors");
}

} // namespace
