// The "Rules" window over OptionsEditor.
#include "ui/options_window.h"

#include "ui/main_window.h"
#include "ui/translate_forms.h"

#include "data/data_module.h"
#include "data/settings.h"
#include "session/app_startup.h"
#include "session/main_commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Short name for UiText, used for the window's own captions.
QString Text(const char* english) {
    return UiText(english);
}

// Columns of groups on a sub-page.
constexpr int kGroupColumns = 3;

// The stem a help picture is named after: the control's name without its kind's prefix.
QString PictureStem(const QString& name) {
    // The first prefix that matches wins, with case ignored, and only that one prefix is removed.
    // For example, "EditTrimSheets" gives "TrimSheets" and "cbDxfTwice" gives "DxfTwice". A name
    // with none of the prefixes comes back whole.
    for (const char* prefix : {"Label", "Edit", "cb", "Panel"})
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return name.mid(qsizetype(std::strlen(prefix)));
    return name;
}

// A file of the folder by name without regard to letter case.
QString FindPicture(const QString& folder, const QString& fileName) {
    // The exact name is tried first, so the folder is listed only when the letter case differs. An
    // empty result means no file matched.
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(fileName))) return dir.filePath(fileName);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

// The colour text goes into the style sheet as it stands, so it has to be a form that Qt style
// sheets accept, such as "#ff0000".
void SetColourPanel(QPushButton* panel, const QString& colour) {
    panel->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }").arg(colour));
}

} // namespace

// The per-control and per-group vectors are sized from the editor before any page is built,
// because makeControl, buildGroup and refreshEnabled index them by the editor's control and group
// numbers.
OptionsWindow::OptionsWindow(OptionsEditor& editor, const QString& helpFolder, QWidget* parent)
    : QDialog(parent), m_editor(editor), m_helpFolder(helpFolder) {
    setObjectName(QStringLiteral("OptionsFrm"));
    setWindowTitle(Text(options_text::kCaption));
    setModal(true);
    resize(1180, 760);

    m_widgets.assign(std::size_t(editor.controls().size()), nullptr);
    m_groupBoxes.assign(std::size_t(editor.groups().size()), nullptr);
    m_tinted.assign(std::size_t(editor.controls().size()), false);
    // Names are keyed in lower case, so controlWidget and the event filter find a control whatever
    // case the asked name has. A repeated name keeps the later index.
    for (int i = 0; i < editor.controls().size(); ++i)
        m_indexByName.insert(editor.controls()[i].name.toLower(), i);

    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Later code uses int(EditorPage) as the tab index (showPage, the currentChanged handler, the
    // opening page), so this order has to follow the enum's values.
    for (EditorPage page : {EditorPage::MainOptions, EditorPage::CncGlobals, EditorPage::CncRules,
                            EditorPage::DrawerSystems, EditorPage::PartRotation}) {
        QWidget* widget = buildPage(page);
        m_pages->addTab(widget, OptionsEditor::pageName(page));
    }
    layout->addWidget(m_pages, 1);

    // The help area: the hint of the control under the mouse and its picture.
    auto* help = new QGroupBox(Text(options_window_text::kHelp), this);
    help->setObjectName(QStringLiteral("HelpGroup"));
    auto* helpLayout = new QHBoxLayout(help);
    m_hint = new QLabel(help);
    m_hint->setObjectName(QStringLiteral("HintLabel"));
    m_hint->setProperty("tag", -1);
    m_hint->setWordWrap(true);
    m_picture = new QLabel(help);
    m_picture->setObjectName(QStringLiteral("GeneralImage"));
    m_picture->setFixedHeight(56);
    m_picture->setMinimumWidth(200);
    m_picture->setAlignment(Qt::AlignCenter);
    helpLayout->addWidget(m_hint, 1);
    helpLayout->addWidget(m_picture);
    layout->addWidget(help);

    // One changed value redraws only its own control, but enabled state, tint and group visibility
    // are checked again for all controls, because refreshEnabled works over the whole window.
    connect(&m_editor, &OptionsEditor::valueChanged, this, [this](int control) {
        showValue(control);
        refreshEnabled();
    });
    // After the editor reloads its pages, the set lists are refilled first, then every control is
    // redrawn.
    connect(&m_editor, &OptionsEditor::pagesReloaded, this, [this] {
        refreshSetLists();
        showAll();
    });
    // Coming back to the main options page puts the focus in the trim box, when that control was
    // built.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == int(EditorPage::MainOptions))
            if (QWidget* trim = controlWidget(QStringLiteral("EditTrimSheets"))) trim->setFocus();
    });
    // The set lists are filled before showAll, so the combo boxes match the editor's current sets.
    // The window opens on the CNC rules page.
    refreshSetLists();
    showAll();
    m_pages->setCurrentIndex(int(EditorPage::CncRules));
    TranslateWindow(this);
}

// Returns null for an unknown name, and also for a control whose widget was never built because no
// header, group or sub-page placed it.
QWidget* OptionsWindow::controlWidget(const QString& name) const {
    const int index = m_indexByName.value(name.toLower(), -1);
    return index < 0 ? nullptr : m_widgets[std::size_t(index)];
}

// Asks the editor to show the named rule set and drawer system. If it reports names it could not
// find, the last of them is put on the clipboard. The window is then redrawn and switched to the
// CNC rules page.
void OptionsWindow::showSetsOf(const PartSetNames& part) {
    const QStringList missing = m_editor.showSetsNamed(part.ruleSet, part.drawerSystem);
    if (!missing.isEmpty()) QApplication::clipboard()->setText(missing.last());
    refreshSetLists();
    showAll();
    showPage(EditorPage::CncRules);
}

// The sub-page is matched against tab text with case ignored. An empty or unknown sub-page, or a
// page without sub-tabs, leaves the sub-tab as it was.
void OptionsWindow::showPage(EditorPage page, const QString& subPage) {
    m_pages->setCurrentIndex(int(page));
    if (QTabWidget* tabs = m_subPages.value(page))
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).compare(subPage, Qt::CaseInsensitive) == 0) tabs->setCurrentIndex(i);
}

QWidget* OptionsWindow::buildPage(EditorPage page) {
    auto* widget = new QWidget(this);
    // The object name is the page name with its spaces removed, followed by "Page".
    widget->setObjectName(OptionsEditor::pageName(page).remove(u' ') + QStringLiteral("Page"));
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(4, 4, 4, 4);
    if (QWidget* header = buildHeader(page)) layout->addWidget(header);
    const QStringList subPages = OptionsEditor::subPages(page);
    // A page without sub-pages holds a single sub-page with an empty name. buildSubPage then takes
    // the groups whose sub-page is also empty.
    if (subPages.isEmpty()) {
        layout->addWidget(buildSubPage(page, {}), 1);
        return widget;
    }
    auto* tabs = new QTabWidget(widget);
    tabs->setObjectName(OptionsEditor::pageName(page).remove(u' ') + QStringLiteral("Tabs"));
    m_subPages.insert(page, tabs);
    for (const QString& subPage : subPages) {
        QWidget* extra = nullptr;
        // Only the Switches tab of the CNC globals page gets the DXF group chooser above its
        // groups. showAll shows or hides it according to the cbDxfTwice setting.
        if (page == EditorPage::CncGlobals && subPage == u"Switches") {
            // The chooser of the job's DXF group the switch boxes edit.
            auto* chooser = new QGroupBox(Text(options_window_text::kDxfGroup));
            chooser->setObjectName(QStringLiteral("DxfGroup"));
            auto* chooserLayout = new QHBoxLayout(chooser);
            auto* first = new QRadioButton(Text(options_window_text::kShowFirstDxfGroup), chooser);
            first->setObjectName(QStringLiteral("rbDxf1st"));
            auto* second = new QRadioButton(Text(options_window_text::kShowSecondDxfGroup), chooser);
            second->setObjectName(QStringLiteral("rbDxf2nd"));
            first->setChecked(true);
            chooserLayout->addWidget(first);
            chooserLayout->addWidget(second);
            chooserLayout->addStretch(1);
            // Only the second button is connected: turning it on shows the second group, and
            // turning it off, when the first is chosen, shows the first. The two buttons share a
            // parent, so they are exclusive and one signal covers both.
            connect(second, &QRadioButton::toggled, this, [this](bool on) { m_editor.showDxfGroup(on); });
            m_dxfGroupChooser = chooser;
            extra = chooser;
        }
        tabs->addTab(buildSubPage(page, subPage, extra), subPage);
    }
    // A change of sub-tab on the CNC globals page resets the help picture, since showHelpFor with
    // an empty name falls back to Blank.png.
    connect(tabs, &QTabWidget::currentChanged, this, [this, page] {
        if (page == EditorPage::CncGlobals) showHelpFor({});
    });
    layout->addWidget(tabs, 1);
    return widget;
}

QWidget* OptionsWindow::buildHeader(EditorPage page) {
    using namespace options_window_text;
    // Describes one set page's bar: the caption, the object names of the set combo and of the note
    // control, the save caption, the editor commands behind the buttons, and the member that
    // receives the combo box.
    struct Header {
        const char* label;
        const char* list;
        const char* note;
        const char* save;
        bool (OptionsEditor::*saveCommand)();
        bool (OptionsEditor::*clone)();
        bool (OptionsEditor::*remove)();
        bool (OptionsEditor::*select)(int);
        QComboBox** combo;
    };
    Header header{};
    switch (page) {
    // These two pages only get save and close buttons and return here. The other three pages fill
    // the header and use the shared set bar below.
    case EditorPage::MainOptions:
    case EditorPage::CncGlobals: {
        auto* bar = new QWidget(this);
        auto* layout = new QHBoxLayout(bar);
        layout->setContentsMargins(0, 0, 0, 0);
        const bool main = page == EditorPage::MainOptions;
        auto* save = new QPushButton(Text(main ? kSaveOptions : kSaveGlobals), bar);
        save->setObjectName(main ? QStringLiteral("SaveOptionsBtn") : QStringLiteral("SaveGlobalsBtn"));
        // Saving goes through run(), so a box being typed in is committed first and all controls
        // are redrawn afterwards.
        connect(save, &QPushButton::clicked, this,
                [this, main] { run(main ? &OptionsEditor::saveOptions : &OptionsEditor::saveGlobals); });
        auto* close = new QPushButton(Text(kClose), bar);
        close->setObjectName(main ? QStringLiteral("CloseOptionsBtn") : QStringLiteral("CloseGlobalsBtn"));
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        layout->addStretch(1);
        layout->addWidget(save);
        layout->addWidget(close);
        return bar;
    }
    case EditorPage::CncRules:
        header = {kRuleSet,
                  "cbRulesSet",
                  "EditRuleNote",
                  kSaveRules,
                  &OptionsEditor::saveRules,
                  &OptionsEditor::cloneRuleSet,
                  &OptionsEditor::deleteRuleSet,
                  &OptionsEditor::selectRuleSet,
                  &m_ruleSets};
        break;
    case EditorPage::DrawerSystems:
        header = {kDetailSet,
                  "cbDrawerSystemSet",
                  "EditDrawerNote",
                  kSaveDetails,
                  &OptionsEditor::saveDrawerSystem,
                  &OptionsEditor::cloneDrawerSystem,
                  &OptionsEditor::deleteDrawerSystem,
                  &OptionsEditor::selectDrawerSystem,
                  &m_drawerSystems};
        break;
    case EditorPage::PartRotation:
        header = {kRotationSet,
                  "cbRotationSet",
                  "EditFlagNamesNote",
                  kSaveRotation,
                  &OptionsEditor::saveRotation,
                  &OptionsEditor::cloneRotationSet,
                  &OptionsEditor::deleteRotationSet,
                  &OptionsEditor::selectRotationSet,
                  &m_rotationSets};
        break;
    }
    const QString stem = OptionsEditor::pageName(page).remove(u' ');
    auto* bar = new QWidget(this);
    auto* layout = new QGridLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(Text(header.label), bar);
    label->setObjectName(QStringLiteral("Label") + QLatin1String(header.list));
    auto* combo = new QComboBox(bar);
    combo->setObjectName(QLatin1String(header.list));
    combo->setProperty("tag", -1);
    combo->setMinimumWidth(220);
    *header.combo = combo;
    // activated fires only for a user's choice, and refreshSetLists also blocks signals while
    // refilling, so choosing a set never loops back. After the editor selects the set, the list is
    // refilled from the editor.
    connect(combo, &QComboBox::activated, this, [this, select = header.select](int row) {
        (m_editor.*select)(row);
        refreshSetLists();
    });
    // The note box is an ordinary editor control, found by the lower-case name given in the
    // header.
    const int note = m_indexByName.value(QString::fromLatin1(header.note).toLower(), -1);
    auto* noteLabel = new QLabel(QStringLiteral("Note"), bar);
    noteLabel->setObjectName(QStringLiteral("Label") + QLatin1String(header.note));
    QWidget* noteEdit = makeControl(note, bar);
    layout->addWidget(label, 0, 0);
    layout->addWidget(combo, 0, 1);
    layout->addWidget(noteLabel, 0, 2);
    layout->addWidget(noteEdit, 0, 3);
    layout->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const char* text, const QString& name, bool (OptionsEditor::*command)()) {
        auto* button = new QPushButton(Text(text), bar);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, command] { run(command); });
        buttons->addWidget(button);
    };
    addButton(header.save, QStringLiteral("Save") + stem + QStringLiteral("Btn"), header.saveCommand);
    addButton(kCloneSet, QStringLiteral("Clone") + stem + QStringLiteral("Btn"), header.clone);
    addButton(kDeleteSet, QStringLiteral("Delete") + stem + QStringLiteral("Btn"), header.remove);
    // Only the drawer systems page gets the reset button.
    if (page == EditorPage::DrawerSystems)
        addButton(kResetDrawer, QStringLiteral("Button1"), &OptionsEditor::resetDrawerSystem);
    if (page == EditorPage::CncRules || page == EditorPage::DrawerSystems) {
        const bool rules = page == EditorPage::CncRules;
        auto* exportButton = new QPushButton(Text(rules ? kExportRules : kExportDrawers), bar);
        exportButton->setObjectName(rules ? QStringLiteral("ExportRulesBtn")
                                          : QStringLiteral("ExportDrawersBtn"));
        exportButton->setToolTip(Text(kExportAllHint));
        // The event filter on the export button records whether Ctrl was held during the click.
        // takeCtrlClick turns that into the flag that asks the editor to export all sets.
        exportButton->installEventFilter(this);
        connect(exportButton, &QPushButton::clicked, this, [this, rules] {
            // Read before runWith, because reading the flag clears it.
            const bool all = takeCtrlClick();
            runWith([this, rules, all] {
                return rules ? m_editor.exportRules(all) : m_editor.exportDrawerSystems(all);
            });
        });
        auto* importButton = new QPushButton(Text(rules ? kImportRules : kImportDrawers), bar);
        importButton->setObjectName(rules ? QStringLiteral("ImportRulesBtn")
                                          : QStringLiteral("ImportDrawersBtn"));
        connect(importButton, &QPushButton::clicked, this, [this, rules] {
            run(rules ? &OptionsEditor::importRules : &OptionsEditor::importDrawerSystem);
        });
        buttons->addWidget(exportButton);
        buttons->addWidget(importButton);
    }
    buttons->addStretch(1);
    auto* close = new QPushButton(Text(kClose), bar);
    close->setObjectName(QStringLiteral("Close") + stem + QStringLiteral("Btn"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons, 1, 0, 1, 4);
    return bar;
}

QWidget* OptionsWindow::buildSubPage(EditorPage page, const QString& subPage, QWidget* extra) {
    // Groups are collected in the editor's order, and this order decides the column each one goes
    // to.
    QList<int> groups;
    for (int g = 0; g < m_editor.groups().size(); ++g) {
        const EditorGroup& group = m_editor.groups()[g];
        if (group.page == page && group.subPage == subPage) groups.append(g);
    }
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(area);
    auto* outer = new QVBoxLayout(content);
    if (extra) outer->addWidget(extra);
    // The controls of the sub-page outside any group (the "Show More" boxes).
    for (int i = 0; i < m_editor.controls().size(); ++i) {
        const EditorControl& control = m_editor.controls()[i];
        // Controls outside any group are placed only on named sub-pages, above the group columns.
        if (control.page == page && control.subPage == subPage && control.group < 0 && !subPage.isEmpty())
            outer->addWidget(makeControl(i, content));
    }
    // Groups fill the columns in turn, each into the shortest column so far.
    auto* columns = new QHBoxLayout;
    QVBoxLayout* column[kGroupColumns];
    int height[kGroupColumns] = {};
    // There are as many columns as groups, up to three. A sub-page with no groups gets no columns.
    const int columnCount = groups.size() == 1 ? 1 : std::min<int>(kGroupColumns, int(groups.size()));
    for (int c = 0; c < columnCount; ++c) {
        column[c] = new QVBoxLayout;
        columns->addLayout(column[c], 1);
    }
    // Height counts a group's controls plus two. For example, groups of 5, 3, 4 and 2 controls
    // take columns 0, 1 and 2 (heights 7, 5, 6), and the fourth goes to column 1, the shortest,
    // which then reaches 9.
    for (int g : groups) {
        int shortest = 0;
        for (int c = 1; c < columnCount; ++c)
            if (height[c] < height[shortest]) shortest = c;
        column[shortest]->addWidget(buildGroup(g, content));
        height[shortest] += int(m_editor.groups()[g].controls.size()) + 2;
    }
    // The stretches keep the groups at the top of each column instead of spreading them out.
    for (int c = 0; c < columnCount; ++c)
        column[c]->addStretch(1);
    outer->addLayout(columns);
    outer->addStretch(1);
    // The content is set after its layout is filled. Because the area is resizable, the content
    // widens with the window and scrolls when it is taller.
    area->setWidget(content);
    return area;
}

QWidget* OptionsWindow::buildGroup(int groupIndex, QWidget* parent) {
    const EditorGroup& group = m_editor.groups()[groupIndex];
    auto* box = new QGroupBox(group.caption, parent);
    box->setObjectName(group.name);
    // Stored so refreshEnabled can hide any group the editor does not show.
    m_groupBoxes[std::size_t(groupIndex)] = box;
    const QList<int>& controls = group.controls;
    // The first control's source decides the group's form, so each group is taken to hold at least
    // one control, all of the same kind.
    const EditorControl& first = m_editor.controls()[controls.front()];

    // Tables: a row per part type or slide, a column per kind of box.
    const bool labels = first.source == ControlSource::LabelPosition;
    const bool slides = first.source == ControlSource::SlideInclude;
    if (labels || slides) {
        auto* grid = new QGridLayout(box);
        // Controls are read one row at a time, perRow to a row: four per label row and five per
        // slide row. Controls past the last full row get no cell.
        const int perRow = labels ? 4 : 5;
        const QStringList titles = labels
                                       ? QStringList{QString(), QStringLiteral("Label"), QStringLiteral("X"),
                                                     QStringLiteral("Y"), QStringLiteral("Code")}
                                       : QStringList{QString(),
                                                     QStringLiteral("Include"),
                                                     QStringLiteral("Model"),
                                                     QStringLiteral("Side Hole Spacing"),
                                                     QStringLiteral("Length"),
                                                     QStringLiteral("Drawer Hole Spacing")};
        // Label rows run in two halves side by side.
        const int rows = int(controls.size()) / perRow;
        // With 7 label rows, half is 4. Rows 0–3 go to grid rows 1–4 on the left. Rows 4–6 go to
        // grid rows 1–3 on the right, starting at grid column 5 (perRow + 1), which leaves one
        // column on each side for the caption. Slide rows all stay on side 0.
        const int half = labels ? (rows + 1) / 2 : rows;
        for (int side = 0; side < (labels ? 2 : 1); ++side)
            for (int t = 0; t < titles.size(); ++t) {
                auto* title = new QLabel(titles[t], box);
                title->setObjectName(QStringLiteral("Title%1_%2_%3").arg(groupIndex).arg(side).arg(t));
                grid->addWidget(title, 0, side * (perRow + 1) + t);
            }
        for (int row = 0; row < rows; ++row) {
            const int side = row / half, gridRow = row % half + 1, base = side * (perRow + 1);
            const EditorControl& head = m_editor.controls()[controls[row * perRow]];
            // Label rows take the caption of their first control, and slide rows are numbered from
            // 1, as "1)".
            auto* caption = new QLabel(labels ? head.caption : QStringLiteral("%1)").arg(row + 1), box);
            caption->setObjectName(QStringLiteral("Row%1_%2").arg(groupIndex).arg(row));
            caption->setProperty("tag", -1);
            grid->addWidget(caption, gridRow, base);
            for (int cell = 0; cell < perRow; ++cell) {
                QWidget* widget = makeControl(controls[row * perRow + cell], box);
                // The column titles already name each cell, so the check boxes in a table drop
                // their own text.
                if (auto* check = qobject_cast<QCheckBox*>(widget)) check->setText({});
                grid->addWidget(widget, gridRow, base + 1 + cell);
            }
        }
        return box;
    }

    // A long group (layer names, rotations) runs in several columns of form rows.
    const bool nameRows = first.source == ControlSource::GlobalLayer ||
                          first.source == ControlSource::DrawerLayer ||
                          first.source == ControlSource::Rotation;
    // The drawer layers' long captions take two columns, the others three.
    const int kRowsPerColumn = first.source == ControlSource::DrawerLayer ? 14 : 13;
    // The count is rounded up: 30 rotation controls at 13 rows a column give 3 columns. A single
    // column, or a group that is not a name group, uses a plain form layout instead of the grid.
    const int formColumns = nameRows ? int((controls.size() + kRowsPerColumn - 1) / kRowsPerColumn) : 1;
    auto* grid = formColumns > 1 ? new QGridLayout(box) : nullptr;
    QFormLayout* form = nullptr;
    if (!grid) form = new QFormLayout(box);
    int row = 0;
    const auto addRow = [&](QWidget* label, QWidget* field) {
        if (!grid) {
            if (label)
                form->addRow(label, field);
            else
                form->addRow(field);
            return;
        }
        // Each column takes two grid columns, caption then field. With 13 rows a column, row 14
        // lands in grid column 2 and grid row 1.
        const int column = row / kRowsPerColumn * 2, gridRow = row % kRowsPerColumn;
        if (label) grid->addWidget(label, gridRow, column);
        grid->addWidget(field, gridRow, column + 1);
        grid->setColumnStretch(column + 1, 1);
        ++row;
    };
    if (form) {
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        form->setLabelAlignment(Qt::AlignLeft);
    }
    // The "is active" box heads its group.
    QList<int> ordered = controls;
    if (group.activeControl >= 0) {
        ordered.removeOne(group.activeControl);
        ordered.prepend(group.activeControl);
    }
    for (int control : ordered) {
        const EditorControl& c = m_editor.controls()[control];
        QWidget* widget = makeControl(control, box);
        // The active control is cast to a check box and given the "Active" text in bold.
        if (control == group.activeControl) {
            qobject_cast<QCheckBox*>(widget)->setText(Text(options_window_text::kActive));
            QFont bold = widget->font();
            bold.setBold(true);
            widget->setFont(bold);
        }
        // Flags use their label as the row caption, because their caption is already the check box
        // text. A control with no caption fills its row alone.
        const QString caption = c.kind == ControlKind::Flag ? c.label : c.caption;
        if (caption.isEmpty()) {
            addRow(nullptr, widget);
            continue;
        }
        auto* label = new QLabel(caption, box);
        label->setObjectName(QStringLiteral("Label") + PictureStem(c.name));
        label->setBuddy(widget);
        // Filtering the caption too means that pointing at or focusing the caption calls
        // showHelpFor with the caption's own object name.
        label->installEventFilter(this);
        addRow(label, widget);
    }
    return box;
}

// Makes the widget for one editor control, connects its edits back to the editor by index, and
// records it in m_widgets. The widget shows no value until showValue or showAll runs.
QWidget* OptionsWindow::makeControl(int index, QWidget* parent) {
    const EditorControl& control = m_editor.controls()[index];
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Flag: {
        auto* check = new QCheckBox(control.caption, parent);
        // Connected to clicked rather than toggled, so only user clicks reach the editor;
        // showValue sets the state with signals blocked. Whether Ctrl was held at the click is
        // passed along.
        connect(check, &QCheckBox::clicked, this,
                [this, index](bool on) { m_editor.clickFlag(index, on, takeCtrlClick()); });
        widget = check;
        break;
    }
    case ControlKind::Choice: {
        auto* combo = new QComboBox(parent);
        combo->addItems(control.choices);
        connect(combo, &QComboBox::activated, this, [this, index, combo](int row) {
            // A fixed choice is stored as its row number in text, so the third entry is stored as
            // "2". showValue reads it back with toInt.
            m_editor.setText(index, QString::number(row));
            // A drop-down whose picture follows its entry shows the new one.
            showHelpFor(combo->objectName());
        });
        widget = combo;
        break;
    }
    case ControlKind::TextChoice: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->addItems(control.choices);
        // Picking an entry sends the combo's text. For drawer layers, every edit typed into the
        // line also goes to the editor straight away.
        connect(combo, &QComboBox::activated, this,
                [this, index, combo](int) { m_editor.setText(index, combo->currentText()); });
        if (control.source == ControlSource::DrawerLayer) {
            // A group's layer box gives each key's text to its box on the "Drawer Layers" page.
            combo->setMinimumWidth(120);
            connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                    [this, index](const QString& text) { m_editor.setText(index, text); });
        }
        widget = combo;
        break;
    }
    case ControlKind::Colour: {
        auto* panel = new QPushButton(parent);
        panel->setMinimumWidth(60);
        connect(panel, &QPushButton::clicked, this, [this, index] { m_editor.chooseColour(index); });
        widget = panel;
        break;
    }
    case ControlKind::Orientation: {
        auto* picture = new QPushButton(parent);
        picture->setToolTip(Text(options_window_text::kClickToChange));
        connect(picture, &QPushButton::clicked, this, [this, index] { m_editor.turnOrientation(index); });
        widget = picture;
        break;
    }
    case ControlKind::Length:
    case ControlKind::Number:
    case ControlKind::Integer:
    case ControlKind::List:
    case ControlKind::Text: {
        auto* edit = new QLineEdit(parent);
        // Numeric boxes are kept narrow, while text and list boxes may grow.
        if (control.kind != ControlKind::Text && control.kind != ControlKind::List)
            edit->setMaximumWidth(110);
        connect(edit, &QLineEdit::editingFinished, this, [this, index, edit] {
            // editingFinished also fires when focus leaves a box that was not changed, and the
            // modified flag stops such a box from writing. The flag is cleared before setText, so
            // a second emit, such as the one runWith sends before focus moves, writes the text
            // only once.
            if (!edit->isModified()) return;
            edit->setModified(false);
            // A refused text goes back to the value the box holds.
            if (!m_editor.setText(index, edit->text())) showValue(index);
        });
        widget = edit;
        break;
    }
    }
    widget->setObjectName(control.name);
    widget->setProperty("tag", -1);
    // Every control goes through the event filter, which tracks Ctrl, copies the setting's name on
    // F2, and shows help on mouse enter and focus.
    widget->installEventFilter(this);
    m_widgets[std::size_t(index)] = widget;
    return widget;
}

// Writes the editor's value into one control with its signals blocked, so the redraw is not sent
// back to the editor. A control that has no widget is skipped.
void OptionsWindow::showValue(int index) {
    QWidget* widget = m_widgets[std::size_t(index)];
    if (!widget) return;
    const EditorControl& control = m_editor.controls()[index];
    const QString text = m_editor.text(index);
    const QSignalBlocker block(widget);
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        // A check box is on only when the stored value is exactly "1".
        check->setChecked(m_editor.storedValue(index) == u"1");
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->isEditable()) {
            // The choice list is rebuilt only when the number of choices differs from the box's
            // count.
            if (combo->count() != control.choices.size()) {
                combo->clear();
                combo->addItems(control.choices);
            }
            if (combo->currentText() != text) {
                combo->setCurrentText(text);
                // A long name shows its beginning unless it is being typed.
                if (!combo->lineEdit()->hasFocus()) combo->lineEdit()->setCursorPosition(0);
            }
            if (control.source == ControlSource::DrawerLayer) combo->setToolTip(text);
        } else {
            if (combo->count() != control.choices.size()) {
                combo->clear();
                combo->addItems(control.choices);
            }
            // A fixed choice shows the row number held in its stored value.
            combo->setCurrentIndex(m_editor.storedValue(index).toInt());
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
        // Cleared so that the next editingFinished does not write the redrawn text back.
        edit->setModified(false);
        if (control.source == ControlSource::GlobalLayer || control.source == ControlSource::DrawerLayer)
            edit->setToolTip(text);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        if (control.kind == ControlKind::Colour) {
            SetColourPanel(button, text);
        } else {
            // The nest orientation: its arrow picture when the data folder has one.
            const QString picture = FindPicture(QFileInfo(m_helpFolder).absoluteFilePath(),
                                                QStringLiteral("arrow_%1.bmp").arg(text));
            if (!picture.isEmpty()) {
                button->setIcon(QPixmap(picture));
                button->setText({});
            } else {
                // Without a picture, the text is one of four arrows, chosen by the value's two
                // lowest bits, followed by the value. For example, "5" gives the second arrow,
                // then "5".
                static const char* const arrows[] = {"\u2192", "\u2193", "\u2190", "\u2191"};
                button->setText(QString::fromUtf8(arrows[text.toInt() & 3]) + u' ' + text);
            }
        }
    }
}

void OptionsWindow::showAll() {
    for (int i = 0; i < m_editor.controls().size(); ++i)
        showValue(i);
    refreshEnabled();
    // The DXF group chooser is shown only when the cbDxfTwice setting holds "1".
    if (m_dxfGroupChooser)
        m_dxfGroupChooser->setVisible(m_editor.storedValue(m_editor.indexOf(QStringLiteral("cbDxfTwice"))) ==
                                      u"1");
}

// Enabled state is set on every pass, but a palette changes only when a control's tint changes, as
// tracked in m_tinted. Removing the tint restores a default palette, not a saved one.
void OptionsWindow::refreshEnabled() {
    const QColor tint(m_editor.tintColour());
    for (int i = 0; i < m_editor.controls().size(); ++i) {
        QWidget* widget = m_widgets[std::size_t(i)];
        if (!widget) continue;
        widget->setEnabled(m_editor.isEnabled(i));
        const bool tinted = m_editor.isTinted(i);
        if (tinted == m_tinted[std::size_t(i)]) continue;
        m_tinted[std::size_t(i)] = tinted;
        if (!tinted) {
            widget->setPalette(QPalette());
            continue;
        }
        QPalette palette = widget->palette();
        // Both Base and Button are tinted, so entry fields and button-like controls alike show the
        // colour.
        palette.setColor(QPalette::Base, tint);
        palette.setColor(QPalette::Button, tint);
        widget->setPalette(palette);
    }
    // Group boxes are hidden or shown as the editor says, and unbuilt groups are skipped.
    for (std::size_t g = 0; g < m_groupBoxes.size(); ++g)
        if (QWidget* box = m_groupBoxes[g]) box->setHidden(!m_editor.isGroupShown(int(g)));
}

bool OptionsWindow::takeCtrlClick() {
    // Ctrl counts if the event filter saw it at the press, release or key event, or if it is held
    // now. The flag is then cleared, so it applies to one click only.
    const bool ctrl = m_ctrlClick || (QApplication::keyboardModifiers() & Qt::ControlModifier);
    m_ctrlClick = false;
    return ctrl;
}

void OptionsWindow::refreshSetLists() {
    // Each list is refilled with signals blocked, and a combo that was never built is skipped.
    const auto fill = [](QComboBox* combo, const QStringList& names, int current) {
        if (!combo) return;
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(names);
        combo->setCurrentIndex(current);
    };
    fill(m_ruleSets, m_editor.ruleSetNames(), m_editor.currentRuleSet());
    fill(m_drawerSystems, m_editor.drawerSystemNames(), m_editor.currentDrawerSystem());
    fill(m_rotationSets, m_editor.rotationSetNames(), m_editor.currentRotationSet());
}

void OptionsWindow::run(bool (OptionsEditor::*command)()) {
    runWith([this, command] { return (m_editor.*command)(); });
}

// Commits the focused box, runs the command, then refills the set lists and redraws every control,
// whatever the command returned.
void OptionsWindow::runWith(const std::function<bool()>& command) {
    // The box being typed in gives its text to the editor first, as leaving it would.
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) emit edit->editingFinished();
    command();
    refreshSetLists();
    showAll();
}

// Shows the help picture named by the editor for this control, or Blank.png when there is none or
// the name is empty. If neither file is found, the picture is cleared.
void OptionsWindow::showHelpFor(const QString& objectName) {
    const QString folder = QFileInfo(m_helpFolder).absoluteFilePath();
    QString picture;
    if (!objectName.isEmpty()) picture = FindPicture(folder, m_editor.helpPicture(objectName));
    if (picture.isEmpty()) picture = FindPicture(folder, QStringLiteral("Blank.png"));
    // The image is reloaded only when the chosen file differs from the one shown.
    if (picture == m_shownPicture) return;
    m_shownPicture = picture;
    // The picture is scaled to the label's fixed height of 56.
    m_picture->setPixmap(picture.isEmpty() ? QPixmap()
                                           : QPixmap(picture).scaledToHeight(56, Qt::SmoothTransformation));
}

bool OptionsWindow::eventFilter(QObject* watched, QEvent* event) {
    // Whether Ctrl was held at a click: the clicked signal that follows does not say.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        m_ctrlClick = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier;
    else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        m_ctrlClick = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier;
    // F2 only acts on line edits named "Edit…" and check boxes named "cb…". Any other control
    // leaves the clipboard as it was.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        // The setting's name on the clipboard: the box's name without "Edit", a check box's without "cb".
        const QString name = watched->objectName();
        if (qobject_cast<QLineEdit*>(watched) && name.startsWith(QLatin1String("Edit")))
            QApplication::clipboard()->setText(name.mid(4));
        else if (qobject_cast<QCheckBox*>(watched) && name.startsWith(QLatin1String("cb")))
            QApplication::clipboard()->setText(name.mid(2));
    }
    // The hint shows the caption of the control the name belongs to. Any other widget, such as a
    // caption label, clears the hint.
    if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget) {
            showHelpFor(widget->objectName());
            const int index = m_indexByName.value(widget->objectName().toLower(), -1);
            m_hint->setText(index >= 0 ? m_editor.controls()[index].caption : QString());
        }
    }
    // Events are always passed on, so the filter only observes and never consumes them.
    return QDialog::eventFilter(watched, event);
}

void OptionsWindow::keyPressEvent(QKeyEvent* event) {
    QWidget* focus = QApplication::focusWidget();
    if (event->key() == Qt::Key_Escape) {
        // Esc in a check box of the main options page leaves the window open.
        if (qobject_cast<QCheckBox*>(focus) && m_pages->currentIndex() == int(EditorPage::MainOptions))
            return;
        reject();
        return;
    }
    // Return and Enter move the focus to the next control, as Tab does, instead of closing the
    // dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

// The pages a screenshot names after "options:": a page, or a sub-page with its page.
struct ScreenshotPage {
    const char* name;
    EditorPage page;
    const char* subPage;
};
// Matched with case ignored by CreateOptionsWindowForPage. An empty sub-page means the page has no
// sub-tab to choose.
constexpr ScreenshotPage kScreenshotPages[] = {
    {"main", EditorPage::MainOptions, ""},
    {"switches", EditorPage::CncGlobals, "Switches"},
    {"layers", EditorPage::CncGlobals, "Layers"},
    {"labels", EditorPage::CncGlobals, "Labels"},
    {"colors", EditorPage::CncGlobals, "Colors"},
    {"general", EditorPage::CncRules, "General"},
    {"holes", EditorPage::CncRules, "Holes"},
    {"doors", EditorPage::CncRules, "Doors"},
    {"connectors", EditorPage::CncRules, "Connectors"},
    {"sides", EditorPage::DrawerSystems, "Sides"},
    {"fronts", EditorPage::DrawerSystems, "Fronts"},
    {"backs", EditorPage::DrawerSystems, "Backs"},
    {"bottoms", EditorPage::DrawerSystems, "Bottoms"},
    {"joinery", EditorPage::DrawerSystems, "Joinery"},
    {"slides", EditorPage::DrawerSystems, "Slide Details"},
    {"drawerlayers", EditorPage::DrawerSystems, "Drawer Layers"},
    {"rotation", EditorPage::PartRotation, ""},
};

} // namespace

// The names come in the table's order.
QStringList OptionsScreenshotPages() {
    QStringList names;
    for (const ScreenshotPage& page : kScreenshotPages)
        names.append(QLatin1String(page.name));
    return names;
}

// Returns null when the program has no machining data. The editor is made and prepared before the
// window, because the window's constructor reads its controls and groups. It is then parented to
// the window, so deleting the window deletes the editor as well. An unknown page name leaves the
// window on the CNC rules page it opens on.
QWidget* CreateOptionsWindowForPage(MainWindow& window, const QString& pageName) {
    AppStartup& app = window.commands().app();
    if (!app.hasMachiningData()) return nullptr;
    auto* editor = new OptionsEditor(app.data(), app.machining(), &app.jobs());
    editor->setDataFolder(app.folder().path());
    editor->prepare();
    auto* options = new OptionsWindow(*editor, app.folder().path() + QStringLiteral("/Graphics"), &window);
    editor->setParent(options);
    for (const ScreenshotPage& page : kScreenshotPages)
        if (pageName.compare(QLatin1String(page.name), Qt::CaseInsensitive) == 0)
            options->showPage(page.page, QLatin1String(page.subPage));
    return options;
}

// An empty page gives the name "options"; otherwise the name is "options:" plus the page, for
// example "options:holes". The page is captured by value for the later call.
NamedWindow OptionsNamedWindow(const QString& page) {
    return {page.isEmpty() ? QStringLiteral("options") : QStringLiteral("options:") + page,
            [page](MainWindow& w) { return CreateOptionsWindowForPage(w, page); }};
}
