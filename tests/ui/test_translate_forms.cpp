// Translating windows: a small window's captions, hints, items, tabs, menus and column titles taken from a
// language file by their object names, the texts that must stay, and the collecting walk.
#include "ui/filter_combo.h"
#include "ui/translate_forms.h"

#include "core/translation_dict.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// PrintTo is placed in Qt's namespace so gtest finds it by argument-dependent lookup and prints a
// failing QString as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// A window with one component of each kind the walk knows.
struct SmallWindow {
    // window owns every widget below through Qt parenting; the raw pointer fields only point into
    // it and go when the unique_ptr does.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLabel* label;
    // These four labels are expected to keep their texts although kGerman has entries for some of
    // them: a one-letter caption, a caption equal to its own object name, a label whose tag
    // property is -1, and a label with no object name.
    QLabel* oneLetter;
    QLabel* ownName;
    QLabel* kept;
    QLabel* unnamed;
    QPushButton* button;
    QCheckBox* check;
    QGroupBox* group;
    QComboBox* combo;
    FilterCombo* filter;
    QTabWidget* tabs;
    QTableView* table;
    QStandardItemModel* columns;
    QMenu* menu;
    QAction* action;
    QDialog* dialog;
    QLabel* dialogLabel;

    SmallWindow() {
        QWidget* w = window.get();
        w->setObjectName("TestForm");
        w->setWindowTitle("Cutting");
        auto* layout = new QVBoxLayout(w);
        // add names the widget and lays it out, then returns the same typed pointer, so each field
        // keeps its own widget type.
        auto add = [&](auto* widget, const char* name) {
            widget->setObjectName(QString::fromLatin1(name));
            layout->addWidget(widget);
            return widget;
        };
        label = add(new QLabel("Sheet", w), "SheetLabel");
        label->setStatusTip("The sheet of the job");
        label->setToolTip("The sheet of the job");
        oneLetter = add(new QLabel("W", w), "WidthLabel");
        ownName = add(new QLabel("Kerf", w), "Kerf");
        kept = add(new QLabel("Part name", w), "PartNameLabel");
        kept->setProperty("tag", -1);
        kept->setToolTip("Never translated");
        unnamed = new QLabel("Sheet", w);
        layout->addWidget(unnamed);
        button = add(new QPushButton("&Save", w), "SaveBtn");
        button->setToolTip("Save the job");
        check = add(new QCheckBox("Grain", w), "GrainCheck");
        group = add(new QGroupBox("Edging", w), "EdgingGroup");
        combo = add(new QComboBox(w), "cbKind");
        // The one-letter item "X" stays "X" although the file has an entry "Y" for cbKind:2. Index
        // 1 is made current so that currentText can be checked after the walk.
        combo->addItems({"Doors", "Drawer Fronts", "X"});
        combo->setCurrentIndex(1);
        filter = add(new FilterCombo(w), "cbMaterial");
        filter->setFullList({"Melamine", "Oak", "Birch"});
        // The file has no entry for cbMaterial:0, so "Melamine" stays, while items 1 and 2 and the
        // current text change.
        filter->setCurrentIndex(2);
        // Tabs are keyed by their pages: the tab widget needs no name.
        tabs = new QTabWidget(w);
        layout->addWidget(tabs);
        auto* parts = new QWidget;
        parts->setObjectName("PartsPage");
        tabs->addTab(parts, "Parts");
        // This page has no object name, so its tab text "Sheets" has no key and stays.
        auto* unnamedPage = new QWidget;
        tabs->addTab(unnamedPage, "Sheets");
        table = add(new QTableView(w), "PartsGrid");
        // The column titles are keyed by section index, as PartsGrid:0 to PartsGrid:2.
        columns = new QStandardItemModel(0, 3, table);
        columns->setHorizontalHeaderLabels({"Width", "Length", "Qty"});
        table->setModel(columns);
        auto* bar = new QMenuBar(w);
        // The menu bar is set on the layout and made a child of w, so the walk reaches FileMenu
        // and OpenItem through it.
        layout->setMenuBar(bar);
        menu = bar->addMenu("&File");
        menu->setObjectName("FileMenu");
        action = new QAction("&Open Job", w);
        action->setObjectName("OpenItem");
        action->setStatusTip("Open a job");
        action->setToolTip("Open a job");
        menu->addAction(action);
        // A window of its own inside this one: translated by its own name.
        dialog = new QDialog(w);
        dialog->setObjectName("ChildForm");
        dialogLabel = new QLabel("Sheet", dialog);
        dialogLabel->setObjectName("SheetLabel");
    }
};

// Each line is "key"="value". A key is form, object and property (Caption or Hint), with :n after
// the object for an item or column index. A Hint sets both the status tip and the tool tip, and an
// empty value leaves the text as it was.
const char kGerman[] = "\"TestForm.Caption\"=\"Zuschnitt\"\n"
                       "\"testform.sheetlabel.caption\"=\"Platte\"\n" // keys in any letter case
                       "\"TestForm.SheetLabel.Hint\"=\"Die Platte des Auftrags\"\n"
                       "\"TestForm.WidthLabel.Caption\"=\"B\"\n"
                       "\"TestForm.Kerf.Caption\"=\"Schnittfuge\"\n"
                       "\"TestForm.PartNameLabel.Caption\"=\"Teilename\"\n"
                       "\"TestForm.PartNameLabel.Hint\"=\"Übersetzt\"\n"
                       "\"TestForm.SaveBtn.Caption\"=\"&Speichern\"\n"
                       "\"TestForm.SaveBtn.Hint\"=\"Den Auftrag speichern\"\n"
                       "\"TestForm.GrainCheck.Caption\"=\"Maserung\"\n"
                       "\"TestForm.EdgingGroup.Caption\"=\"Kante\"\n"
                       "\"TestForm.cbKind:0.Caption\"=\"Türen\"\n"
                       "\"TestForm.cbKind:1.Caption\"=\"Schubkastenblenden\"\n"
                       "\"TestForm.cbKind:2.Caption\"=\"Y\"\n"
                       "\"TestForm.cbMaterial:1.Caption\"=\"Eiche\"\n"
                       "\"TestForm.cbMaterial:2.Caption\"=\"Birke\"\n"
                       "\"TestForm.PartsPage.Caption\"=\"Teile\"\n"
                       "\"TestForm.PartsGrid:0.Caption\"=\"Breite\"\n"
                       "\"TestForm.PartsGrid:1.Caption\"=\"\"\n" // empty: stays
                       "\"TestForm.PartsGrid:2.Caption\"=\"Anzahl\"\n"
                       "\"TestForm.FileMenu.Caption\"=\"&Datei\"\n"
                       "\"TestForm.OpenItem.Caption\"=\"Auftrag ö&ffnen\"\n"
                       "\"TestForm.OpenItem.Hint\"=\"Einen Auftrag öffnen\"\n"
                       "\"ChildForm.SheetLabel.Caption\"=\"Platte im Dialog\"\n";

TEST(TranslateForms, AWindowTakesItsTextsFromTheLanguageFile) {
    SmallWindow s;
    TranslationDict dict;
    dict.loadText(kGerman);
    // Zero malformed lines means every entry parsed, so any case failing below concerns the walk
    // and not the file.
    ASSERT_EQ(dict.malformedLines(), 0);
    TranslateWindow(s.window.get(), dict);

    struct Case {
        const char* what;
        std::function<QString()> shown;
        QString expected;
    };
    const Case cases[] = {
        {"window title", [&] { return s.window->windowTitle(); }, "Zuschnitt"},
        {"label", [&] { return s.label->text(); }, "Platte"},
        {"label status tip", [&] { return s.label->statusTip(); }, "Die Platte des Auftrags"},
        {"label tool tip", [&] { return s.label->toolTip(); }, "Die Platte des Auftrags"},
        {"one-letter label", [&] { return s.oneLetter->text(); }, "W"},
        {"label showing its own name", [&] { return s.ownName->text(); }, "Kerf"},
        {"label with tag -1", [&] { return s.kept->text(); }, "Part name"},
        {"hint of the label with tag -1", [&] { return s.kept->toolTip(); }, "Never translated"},
        {"label without a name", [&] { return s.unnamed->text(); }, "Sheet"},
        {"button", [&] { return s.button->text(); }, "&Speichern"},
        {"button tool tip", [&] { return s.button->toolTip(); }, "Den Auftrag speichern"},
        {"check box", [&] { return s.check->text(); }, "Maserung"},
        {"group box", [&] { return s.group->title(); }, "Kante"},
        {"combo item 0", [&] { return s.combo->itemText(0); }, "Türen"},
        {"combo item 1", [&] { return s.combo->itemText(1); }, "Schubkastenblenden"},
        {"one-letter combo item", [&] { return s.combo->itemText(2); }, "X"},
        {"combo current", [&] { return s.combo->currentText(); }, "Schubkastenblenden"},
        {"filter combo full list", [&] { return s.filter->fullList().join(','); }, "Melamine,Eiche,Birke"},
        {"filter combo current", [&] { return s.filter->currentText(); }, "Birke"},
        {"tab of a named page", [&] { return s.tabs->tabText(0); }, "Teile"},
        {"tab of an unnamed page", [&] { return s.tabs->tabText(1); }, "Sheets"},
        {"column 0", [&] { return s.columns->headerData(0, Qt::Horizontal).toString(); }, "Breite"},
        {"column with an empty value", [&] { return s.columns->headerData(1, Qt::Horizontal).toString(); },
         "Length"},
        {"column 2", [&] { return s.columns->headerData(2, Qt::Horizontal).toString(); }, "Anzahl"},
        {"menu", [&] { return s.menu->title(); }, "&Datei"},
        {"menu item", [&] { return s.action->text(); }, "Auftrag ö&ffnen"},
        {"menu item status tip", [&] { return s.action->statusTip(); }, "Einen Auftrag öffnen"},
        {"menu item tool tip", [&] { return s.action->toolTip(); }, "Einen Auftrag öffnen"},
        {"label of a dialog inside", [&] { return s.dialogLabel->text(); }, "Sheet"},
    };
    // Each failure names its case through what.
    for (const Case& c : cases)
        EXPECT_EQ(c.shown(), c.expected) << c.what;

    // The dialog is a window of its own.
    TranslateWindow(s.dialog, dict);
    EXPECT_EQ(s.dialogLabel->text(), "Platte im Dialog");
}

// With collecting on, the walk writes nothing even though German is loaded; it records the English
// texts instead.
TEST(TranslateForms, CollectingRecordsEveryTextOnceAndChangesNothing) {
    SmallWindow s;
    TranslationDict dict;
    dict.loadText(kGerman);
    dict.setCollecting(true);
    TranslateWindow(s.window.get(), dict);
    EXPECT_EQ(s.window->windowTitle(), "Cutting");
    EXPECT_EQ(s.button->text(), "&Save");
    EXPECT_EQ(s.combo->itemText(0), "Doors");

    // These lines come in key order ignoring letter case, not in walk order. SheetLabel's hint is
    // recorded once, although it sets two tips. The one-letter texts, Kerf, PartNameLabel, the
    // unnamed label and page, and the inner dialog's label are all absent.
    const QStringList expected = {
        "\"TestForm.Caption\"=\"Cutting\"",
        "\"TestForm.cbKind:0.Caption\"=\"Doors\"",
        "\"TestForm.cbKind:1.Caption\"=\"Drawer Fronts\"",
        "\"TestForm.cbMaterial:0.Caption\"=\"Melamine\"",
        "\"TestForm.cbMaterial:1.Caption\"=\"Oak\"",
        "\"TestForm.cbMaterial:2.Caption\"=\"Birch\"",
        "\"TestForm.EdgingGroup.Caption\"=\"Edging\"",
        "\"TestForm.FileMenu.Caption\"=\"&File\"",
        "\"TestForm.GrainCheck.Caption\"=\"Grain\"",
        "\"TestForm.OpenItem.Caption\"=\"&Open Job\"",
        "\"TestForm.OpenItem.Hint\"=\"Open a job\"",
        "\"TestForm.PartsGrid:0.Caption\"=\"Width\"",
        "\"TestForm.PartsGrid:1.Caption\"=\"Length\"",
        "\"TestForm.PartsGrid:2.Caption\"=\"Qty\"",
        "\"TestForm.PartsPage.Caption\"=\"Parts\"",
        "\"TestForm.SaveBtn.Caption\"=\"&Save\"",
        "\"TestForm.SaveBtn.Hint\"=\"Save the job\"",
        "\"TestForm.SheetLabel.Caption\"=\"Sheet\"",
        "\"TestForm.SheetLabel.Hint\"=\"The sheet of the job\"",
    };
    // On failure the full recorded list is printed, one line each.
    EXPECT_EQ(dict.templateLines(), expected) << dict.templateLines().join('\n').toStdString();

    // The template loads back and shows the window as it is.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The written template loads back with one entry per line. Applying it and then collecting
    // again gives the same lines, so the round trip changes no text.
    ASSERT_TRUE(dict.writeTemplate(temp.filePath("en.lang")));
    TranslationDict english;
    ASSERT_TRUE(english.load(temp.filePath("en.lang")));
    EXPECT_EQ(english.size(), expected.size());
    SmallWindow again;
    TranslateWindow(again.window.get(), english);
    english.setCollecting(true);
    TranslateWindow(again.window.get(), english);
    EXPECT_EQ(english.templateLines(), expected);
}

TEST(TranslateForms, AnotherLanguageOrNoneStartsFromTheEnglish) {
    SmallWindow s;
    TranslationDict dict;
    dict.loadText(kGerman);
    TranslateWindow(s.window.get(), dict);
    // The German is applied first, so the English has to come from what the walk remembered.
    ASSERT_EQ(s.button->text(), "&Speichern");
    // The program writes the label anew after the walk: that is its English now.
    s.label->setText("Sheet 2");

    // Collecting after a translation records the English.
    TranslationDict collect;
    collect.setCollecting(true);
    TranslateWindow(s.window.get(), collect);
    const QStringList recorded = collect.templateLines();
    EXPECT_TRUE(recorded.contains("\"TestForm.SaveBtn.Caption\"=\"&Save\""))
        << recorded.join('\n').toStdString();
    EXPECT_TRUE(recorded.contains("\"TestForm.cbKind:0.Caption\"=\"Doors\""));
    // The label's text set after the walk is what gets recorded, not the first "Sheet".
    EXPECT_TRUE(recorded.contains("\"TestForm.SheetLabel.Caption\"=\"Sheet 2\""));
    // The collecting walk leaves the German on the button.
    EXPECT_EQ(s.button->text(), "&Speichern");

    // A language with some of the entries: the others are English again.
    dict.loadText("\"TestForm.SaveBtn.Caption\"=\"&Enregistrer\"\n"
                  "\"TestForm.SheetLabel.Caption\"=\"Panneau\"\n");
    // The second loadText replaces the German entries. Every text without a French entry goes back
    // to its English, not to the German shown before.
    TranslateWindow(s.window.get(), dict);
    EXPECT_EQ(s.button->text(), "&Enregistrer");
    EXPECT_EQ(s.button->toolTip(), "Save the job");
    EXPECT_EQ(s.window->windowTitle(), "Cutting");
    EXPECT_EQ(s.combo->itemText(1), "Drawer Fronts");
    EXPECT_EQ(s.filter->fullList().join(','), "Melamine,Oak,Birch");
    EXPECT_EQ(s.tabs->tabText(0), "Parts");
    EXPECT_EQ(s.columns->headerData(0, Qt::Horizontal).toString(), "Width");
    EXPECT_EQ(s.action->text(), "&Open Job");
    EXPECT_EQ(s.action->statusTip(), "Open a job");
    EXPECT_EQ(s.label->text(), "Panneau");

    // No language at all: every text is the English.
    dict.clear();
    // An empty dictionary restores every text, including the label's later English, "Sheet 2".
    TranslateWindow(s.window.get(), dict);
    EXPECT_EQ(s.button->text(), "&Save");
    EXPECT_EQ(s.label->text(), "Sheet 2");
}

TEST(TranslateForms, AWindowMadeLaterTakesTheProgramsDictionary) {
    TranslationDict dict;
    dict.loadText(kGerman);
    SmallWindow before;
    // Until SetProgramDictionary is called, the one-argument walk changes nothing and UiText
    // returns its argument.
    TranslateWindow(before.window.get()); // no program dictionary: nothing happens
    EXPECT_EQ(before.label->text(), "Sheet");
    EXPECT_EQ(UiText("Waste"), "Waste");

    SetProgramDictionary(&dict);
    SmallWindow made;
    TranslateWindow(made.window.get());
    EXPECT_EQ(made.label->text(), "Platte");
    // UiText looks up "Z." plus its text. It also sees entries loaded into the dictionary after
    // SetProgramDictionary.
    dict.loadText("\"Z.Waste\"=\"Verschnitt\"\n");
    EXPECT_EQ(UiText("Waste"), "Verschnitt");
    // This resets the program dictionary so that it does not stay pointing at this test's local
    // dict.
    SetProgramDictionary(nullptr);
    EXPECT_EQ(UiText("Waste"), "Waste");
}

} // namespace
