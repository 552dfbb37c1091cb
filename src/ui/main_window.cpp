// The main window: its commands, menus, tool bar, Layout page and status bar.
#include "ui/main_window.h"

#include "ui/csv_export_page.h"
#include "ui/edging_window.h"
#include "ui/filter_window.h"
#include "ui/jobs_dialog.h"
#include "ui/layout_list.h"
#include "ui/layout_panel.h"
#include "ui/materials_view.h"
#include "ui/part_cell_dialogs.h"
#include "ui/parts_page.h"
#include "ui/statistics_panel.h"
#include "ui/strategy_panel.h"
#include "ui/translate_forms.h"
#include "ui/window_placement.h"

#include "data/data_folder.h"
#include "optimizer/pack_rules.h"
#include "optimizer/packing_model.h"
#include "session/app_startup.h"
#include "session/csv_export_state.h"
#include "session/dxf_commands.h"
#include "session/filter_window_state.h"
#include "session/job_undo.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/print_commands.h"
#include "session/session.h"
#include "ui/options_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The pages by the names --page takes; the CSV export page comes with its grid.
constexpr const char* kLayoutPage = "layout";
constexpr const char* kPartsPage = "parts";
// This name opens the Layout page with View dxf switched on; page() turns it on without storing
// the setting, so the next run starts with the stored choice.
constexpr const char* kLayoutDxfPage = "layout-dxf";
constexpr const char* kCsvPage = "csv";

// Tool buttons without captions.
constexpr QSize kSmallButton{23, 22};

// Builds a shortcut from the Alt modifier and a key, e.g. Alt(Qt::Key_J) is Alt+J, the mnemonic
// key the menu item's "&" also names.
QKeySequence Alt(int key) {
    return QKeySequence(Qt::ALT | key);
}

// A widget where text is typed, which has its own undo and redo.
bool EditsText(const QWidget* widget) {
    // A read-only editor counts as not editing, so the window's undo and redo keys still act while
    // it has the focus; a null focus widget fails every qobject_cast and gives false.
    // QAbstractSpinBox covers both integer and double spin boxes.
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    return false;
}

} // namespace

// The order of steps matters: actions exist before the menus and tool bars that look them up by
// id, createMenus runs before createToolBar because the tool bar's menu buttons find the menus by
// object name, and the Layout page and status bar exist before connectSession wires signals to
// m_materials, m_layoutPanel and m_hint. Every DXF path below tests m_dxf, so without machining
// data they do nothing.
MainWindow::MainWindow(MainCommands& commands, QWidget* parent)
    : QMainWindow(parent), m_commands(commands), m_optimizer(commands.optimizer()) {
    setObjectName(QStringLiteral("OptimizerForm"));
    // The title is made from the database, the version and the job; no translation replaces it.
    setProperty("tag", -1);
    setMinimumSize(kMainWindowMinimumSize);
    // The DXF commands exist only with machining data; the View dxf, DXF and open-DXF actions are
    // enabled only when m_dxf is set.
    if (m_commands.app().hasMachiningData()) m_dxf = new DxfCommands(m_commands.app(), this);
    createActions();
    createMenus();
    createToolBar();
    createPrintToolBar();
    m_pages = new QTabWidget(this);
    // Created before the Parts page so m_materials and m_layoutPanel exist for the later
    // connections; the tab order is still Parts, Layout, CSV.
    m_layoutPage = createLayoutPage();
    m_partsPage = new PartsPage(m_commands, m_pages);
    m_pages->addTab(m_partsPage, QString::fromUtf8(parts_page_text::kPageCaption));
    m_pages->addTab(m_layoutPage, tr("Layout"));
    m_csvPage = new CsvExportPage(m_commands.app().session(), m_commands.app().prompter(),
                                  m_commands.app().folder(), m_pages);
    m_pages->addTab(m_csvPage, QString::fromUtf8(csv_page_text::kPageCaption));
    // The CSV page's request to leave brings back the Layout page rather than the previous tab.
    connect(m_csvPage, &CsvExportPage::leaveRequested, this,
            [this] { m_pages->setCurrentWidget(m_layoutPage); });
    // The Layout page is the one shown at start even though Parts is the first tab.
    m_pages->setCurrentWidget(m_layoutPage);
    // The cells whose editor is a dialog (rotation, material, sizes) and the Clear button's dialog.
    connect(m_partsPage, &PartsPage::cellDialogRequested, this, [this](int column) {
        if (column == PartModel::Edging) return; // the page opens the edge editor itself
        // The dialog edits the session directly, so the page is refreshed afterwards to show the
        // new values.
        RunPartCellDialog(this, m_commands.app().session(), column);
        m_partsPage->refresh();
    });
    connect(m_partsPage, &PartsPage::clearRequested, this, &MainWindow::showClearDialog);
    // Emitted by the Clear dialog and by the filter window's state, so either one redraws the
    // parts grid.
    connect(this, &MainWindow::partsFilterChanged, m_partsPage, &PartsPage::refresh);
    // Entering the Parts page puts the focus in the parts grid.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        if (m_pages->currentWidget() == m_partsPage) m_partsPage->focusPartsGrid();
    });
    setCentralWidget(m_pages);
    createStatusBar();
    connectSession();
    if (m_dxf) {
        // The probe lambda holds the raw m_dxf pointer, which is why the destructor removes it
        // before m_dxf goes away with the window.
        m_layoutPanel->setDxfCommands(m_dxf);
        // The parts grid's DXF column names the files as the export does.
        m_commands.app().session().parts().setDxfProbe(
            [dxf = m_dxf](const PartModel::Record& row) { return dxf->probe(row); });
        // After an export the materials list is repainted and the parts grid refreshed so both
        // show the files now on disk.
        connect(m_dxf, &DxfCommands::filesWritten, this, [this] {
            m_materials->viewport()->update();
            m_partsPage->refresh();
        });
    }
    // View dxf as the last run left it.
    setViewDxf(m_commands.app().data().settings().get<"View">() == 1, false);
    // Runs after both tool bars exist, since it restyles the buttons of m_toolBar and m_printBar.
    applyShowCaptions(m_commands.app().data().settings().get<"ShowCaptions">());
    updateCaption();
    updateChecks();
    updateCommands();
}

// The probe is cleared before the child DxfCommands is destroyed with the window, so the parts
// model never calls a dangling pointer.
MainWindow::~MainWindow() {
    // The parts grid outlives the window.
    if (m_dxf) m_commands.app().session().parts().setDxfProbe({});
    delete m_print;
}

// Every command is registered under its id in m_actions and found again by action(id); later code
// may change the object name (as for "jobs" and "viewDxf") without changing the id. The hint
// serves as both status tip and tool tip, and the status tip reaches the hint label through
// event().
QAction* MainWindow::makeAction(const QString& id, const QString& text, const QKeySequence& shortcut,
                                const QString& hint) {
    auto* action = new QAction(text, this);
    action->setObjectName(id);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    action->setStatusTip(hint);
    action->setToolTip(hint);
    // The shortcuts work wherever the focus is in the window, also while a menu is closed.
    QWidget::addAction(action);
    m_actions.insert(id, action);
    return action;
}

// Undo and redo are not made here but in createUndoActions, which rebuilds them from the undo
// stack; the signal connections at the end use action(id), so they come after every action exists.
void MainWindow::createActions() {
    QStyle* s = style();
    QAction* jobs = makeAction(QStringLiteral("jobs"), QString::fromUtf8(main_text::kJobsMenuItem),
                               Alt(Qt::Key_J), QString::fromUtf8(main_text::kJobsHint));
    // Only the object name changes; the action is still looked up as "jobs".
    jobs->setObjectName(QStringLiteral("OpenItem"));
    // The tool button's caption; its "&" would claim Alt+J a second time.
    jobs->setIconText(QString::fromUtf8(main_text::kJobsButton).remove(QLatin1Char('&')));
    jobs->setIcon(s->standardIcon(QStyle::SP_DirIcon));
    connect(jobs, &QAction::triggered, this, &MainWindow::manageJobs);
    makeAction(QStringLiteral("import"), tr("&Import"), Alt(Qt::Key_I),
               tr("Import a parts file into the job named after it"))
        ->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    makeAction(QStringLiteral("save"), tr("&Save"), Alt(Qt::Key_S),
               tr("Save the plans of the job's materials"))
        ->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    makeAction(QStringLiteral("deletePlan"), tr("Delete"), {},
               tr("Delete the stored plan of the selected material"));
    makeAction(QStringLiteral("exit"), tr("E&xit"), {}, tr("Close Voranta"));

    // The index i is the display-units number: SetDisplayUnits receives it and updateChecks finds
    // "units%1" from displayUnits(), so the three arrays must keep the same order. For i = 1 the
    // hint reads "Show lengths in Inches / Fractions" once the "&" is removed, and the shortcut is
    // Alt+/.
    const QString units[] = {tr("&Millimeters"), tr("Inches &/ Fractions"), tr("Inches &Decimal")};
    const int unitKeys[] = {Qt::Key_M, Qt::Key_Slash, Qt::Key_D};
    // The group makes the three unit items exclusive, so checking one in updateChecks unchecks the
    // others.
    auto* unitGroup = new QActionGroup(this);
    for (int i = 0; i < 3; ++i) {
        QAction* a = makeAction(QStringLiteral("units%1").arg(i), units[i], Alt(unitKeys[i]),
                                tr("Show lengths in %1").arg(QString(units[i]).remove(QLatin1Char('&'))));
        a->setCheckable(true);
        unitGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { m_commands.SetDisplayUnits(i); });
    }

    auto* strategyGroup = new QActionGroup(this);
    // Each strategy i gets the caption "&<i+1> - <name>" and the shortcut Alt+<i+1>, e.g. i = 0
    // gives "&1 - " plus the first name and Alt+1; Qt::Key_1 + i counts through the digit keys.
    // The action's index is cast back to Strategy when triggered.
    for (int i = 0; i < kRuleCount<Strategy>; ++i) {
        QAction* a = makeAction(QStringLiteral("strategy%1").arg(i),
                                QStringLiteral("&%1 - %2").arg(i + 1).arg(QLatin1String(kStrategyNames[i])),
                                Alt(Qt::Key_1 + i), tr("The strategy of the next optimization"));
        a->setCheckable(true);
        strategyGroup->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, i] { m_optimizer.setStrategy(static_cast<Strategy>(i)); });
    }

    makeAction(QStringLiteral("optimize"), tr("Optimi&Ze"), Alt(Qt::Key_Z),
               tr("Optimize the current material"))
        ->setIcon(s->standardIcon(QStyle::SP_MediaPlay));
    QAction* batch = makeAction(QStringLiteral("batch"), tr("B&Atch"), Alt(Qt::Key_A),
                                tr("Optimize every material of the job"));
    // Replaces the single Alt+A set by makeAction, so both Alt+A and F5 start a batch.
    batch->setShortcuts({Alt(Qt::Key_A), QKeySequence(Qt::Key_F5)});
    batch->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    QAction* offcuts =
        makeAction(QStringLiteral("offcuts"), tr("Off Cuts"), {}, tr("Use the off cuts before full sheets"));
    // Checkable, so triggered(bool) carries the new state; its check is set again from the
    // controls in updateChecks.
    offcuts->setCheckable(true);
    offcuts->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    QAction* edging = makeAction(QStringLiteral("edging"), QLatin1String(main_text::kEdgingItem),
                                 Alt(Qt::Key_W), QLatin1String(main_text::kEdgingHint));
    // The button's caption, "Edging", is the item's without its mnemonic, so it follows the item's language.
    edging->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    QAction* filter =
        makeAction(QStringLiteral("filter"), QLatin1String(filter_window_text::kMenuItem),
                   QKeySequence(Qt::CTRL | Qt::Key_F), QLatin1String(filter_window_text::kMenuHint));
    connect(filter, &QAction::triggered, this, &MainWindow::showFilterWindow);
    QAction* options = makeAction(QStringLiteral("options"), QLatin1String(options_window_text::kMenuItem),
                                  {}, QLatin1String(options_window_text::kMenuHint));
    connect(options, &QAction::triggered, this, &MainWindow::showOptions);
    makeAction(QStringLiteral("restorePlans"), tr("Restore Plans"), {},
               tr("Optimize every material with its stored plan"));
    makeAction(QStringLiteral("clearSelected"), tr("Clear Selected"), {},
               tr("Drop the result of the selected material"));
    makeAction(QStringLiteral("clearAll"), tr("Clear All"), {}, tr("Drop every result of the job"));
    // Esc cancels only while an optimization runs, since updateCommands disables this action when
    // idle; event() gives Esc its idle meaning on the Layout page.
    QAction* cancel = makeAction(QStringLiteral("cancel"), tr("Cancel"), QKeySequence(Qt::Key_Escape),
                                 tr("Stop the optimization; every material keeps its last result"));
    cancel->setIcon(s->standardIcon(QStyle::SP_BrowserStop));
    QAction* viewDxf = makeAction(QStringLiteral("viewDxf"), QString::fromUtf8(dxf_command_text::kViewDxf),
                                  Alt(Qt::Key_V), QString::fromUtf8(dxf_command_text::kViewDxfHint));
    viewDxf->setObjectName(QStringLiteral("ViewBtn"));
    viewDxf->setCheckable(true);
    viewDxf->setIcon(s->standardIcon(QStyle::SP_FileDialogInfoView));
    // A click stores the choice (store is true), unlike the restore in the constructor.
    connect(viewDxf, &QAction::triggered, this, [this](bool on) { setViewDxf(on, true); });
    QAction* dxf = makeAction(QStringLiteral("dxf"), QString::fromUtf8(dxf_command_text::kDxfButton),
                              Alt(Qt::Key_X), QString::fromUtf8(dxf_command_text::kDxfHint));
    dxf->setObjectName(QStringLiteral("DxfBtn"));
    dxf->setIcon(s->standardIcon(QStyle::SP_DriveHDIcon));
    connect(dxf, &QAction::triggered, this, &MainWindow::exportDxf);
    QAction* partDxf =
        makeAction(QStringLiteral("openPartDxf"), QString::fromUtf8(dxf_command_text::kOpenPartDxf), {},
                   QString::fromUtf8(dxf_command_text::kOpenPartDxfHint));
    partDxf->setObjectName(QStringLiteral("CADItem"));
    connect(partDxf, &QAction::triggered, this, &MainWindow::openPartDxf);
    QAction* sheetDxf =
        makeAction(QStringLiteral("openSheetDxf"), QString::fromUtf8(dxf_command_text::kOpenSheetDxf), {},
                   QString::fromUtf8(dxf_command_text::kOpenSheetDxfHint));
    sheetDxf->setObjectName(QStringLiteral("NestedItem"));
    connect(sheetDxf, &QAction::triggered, this, &MainWindow::openSheetDxf);
    makeAction(QStringLiteral("helpFile"), tr("Voranta &Help File"), QKeySequence(Qt::Key_F1),
               tr("Open the help file"));
    makeAction(QStringLiteral("about"), tr("A&Bout"), Alt(Qt::Key_B), tr("About Voranta"));
    createPrintActions();

    // These connections use action(id), so they come after every action above has been made and
    // registered.
    connect(action(QStringLiteral("import")), &QAction::triggered, this, [this] { m_commands.Import(); });
    connect(action(QStringLiteral("save")), &QAction::triggered, this, [this] {
        // The caption and job name are read again from m_commands after saving.
        m_optimizer.SavePlans();
        updateCaption();
    });
    connect(action(QStringLiteral("deletePlan")), &QAction::triggered, this,
            [this] { m_optimizer.DeletePlan(); });
    // Goes through close(), so closeEvent stops any run and saves placement and settings.
    connect(action(QStringLiteral("exit")), &QAction::triggered, this, &QWidget::close);
    connect(action(QStringLiteral("optimize")), &QAction::triggered, this,
            [this] { m_optimizer.Optimize(); });
    connect(batch, &QAction::triggered, this, [this] { m_optimizer.Batch(); });
    // The controls are copied, changed and set back whole; controlsChanged then calls updateChecks
    // to resync the check marks.
    connect(offcuts, &QAction::triggered, this, [this](bool on) {
        OptimizerControls controls = m_optimizer.controls();
        controls.offcuts = on;
        m_optimizer.setControls(controls);
    });
    connect(edging, &QAction::triggered, this, &MainWindow::showEdging);
    connect(action(QStringLiteral("restorePlans")), &QAction::triggered, this,
            [this] { m_optimizer.RestorePlans(); });
    connect(action(QStringLiteral("clearSelected")), &QAction::triggered, this,
            [this] { m_optimizer.ClearSelected(); });
    connect(action(QStringLiteral("clearAll")), &QAction::triggered, this,
            [this] { m_optimizer.ClearAll(); });
    connect(cancel, &QAction::triggered, this, [this] { m_optimizer.cancel(); });
    connect(action(QStringLiteral("helpFile")), &QAction::triggered, this, &MainWindow::openHelpFile);
    connect(action(QStringLiteral("about")), &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::createMenus() {
    // Menus only place actions already made in createActions; the same QAction appears in a menu
    // and on a tool bar, sharing its enabled and checked state.
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addAction(action(QStringLiteral("jobs")));
    file->addAction(action(QStringLiteral("import")));
    file->addAction(action(QStringLiteral("save")));
    file->addAction(action(QStringLiteral("deletePlan")));
    file->addSeparator();
    file->addAction(action(QStringLiteral("openPartDxf")));
    file->addAction(action(QStringLiteral("openSheetDxf")));
    addPrintCommands(file, nullptr);
    file->addSeparator();
    file->addAction(action(QStringLiteral("exit")));
    QMenu* edit = menuBar()->addMenu(QLatin1String(main_text::kEditMenu));
    edit->setObjectName(QStringLiteral("EditMenu"));
    m_editMenu = edit;
    // This separator is the first action of the Edit menu, the anchor createUndoActions inserts
    // undo and redo before, so they end up at the top.
    edit->addSeparator();
    edit->addAction(action(QStringLiteral("edging")));
    createUndoActions();
    edit->addAction(action(QStringLiteral("filter")));
    edit->addAction(action(QStringLiteral("options")));
    QMenu* units = menuBar()->addMenu(tr("&Units"));
    units->setObjectName(QStringLiteral("UnitsMenu"));
    for (int i = 0; i < 3; ++i)
        units->addAction(action(QStringLiteral("units%1").arg(i)));
    QMenu* strategy = menuBar()->addMenu(tr("Strate&gy"));
    strategy->setObjectName(QStringLiteral("StrategyMenu"));
    for (int i = 0; i < kRuleCount<Strategy>; ++i)
        strategy->addAction(action(QStringLiteral("strategy%1").arg(i)));
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->addAction(action(QStringLiteral("helpFile")));
    help->addAction(action(QStringLiteral("about")));
}

// Runs at construction and again from refreshTexts. The old undo and redo actions are taken out of
// m_actions and deleted, which also removes them from the Edit menu; on the first call take finds
// nothing and deletes a null pointer. New ones are made from the undo stack with the texts of the
// language now in use and inserted before the menu's first action.
void MainWindow::createUndoActions() {
    JobUndo& undo = m_commands.app().session().undo();
    for (const char* id : {"undo", "redo"})
        delete m_actions.take(QLatin1String(id));
    // value(0) gives null on an empty menu, and insertActions before null appends, so the items
    // are placed either way.
    QAction* first = m_editMenu->actions().value(0);
    QAction* undoItem = undo.createUndoAction(this, UiText(undo_text::kUndo));
    undoItem->setObjectName(QStringLiteral("UndoItem"));
    undoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undoItem->setStatusTip(UiText(undo_text::kUndoHint));
    QAction* redoItem = undo.createRedoAction(this, UiText(undo_text::kRedo));
    redoItem->setObjectName(QStringLiteral("RedoItem"));
    redoItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redoItem->setStatusTip(UiText(undo_text::kRedoHint));
    for (QAction* item : {undoItem, redoItem}) {
        // Their texts follow the step ("Undo Delete 12 parts") and are made in the language shown.
        item->setProperty("tag", -1);
        item->setToolTip(item->statusTip());
        QWidget::addAction(item);
        // After the stack's own enabling: nothing is undone while an optimization runs.
        connect(&undo.stack(), item == undoItem ? &QUndoStack::canUndoChanged : &QUndoStack::canRedoChanged,
                item, [this] { updateCommands(); });
    }
    m_actions.insert(QStringLiteral("undo"), undoItem);
    m_actions.insert(QStringLiteral("redo"), redoItem);
    m_editMenu->insertActions(first, {undoItem, redoItem});
}

void MainWindow::createToolBar() {
    // Not movable, so its place beside the menu bar stays fixed.
    m_toolBar = addToolBar(tr("Commands"));
    m_toolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->addAction(action(QStringLiteral("jobs")));
    // widgetForAction returns the button the tool bar made for the action only after addAction, so
    // the name is set right after adding it.
    m_toolBar->widgetForAction(action(QStringLiteral("jobs")))->setObjectName(QStringLiteral("OpenBtn"));
    m_toolBar->addAction(action(QStringLiteral("import")));
    m_toolBar->addAction(action(QStringLiteral("save")));
    m_toolBar->addSeparator();
    m_toolBar->addAction(action(QStringLiteral("optimize")));
    m_toolBar->addAction(action(QStringLiteral("batch")));
    m_toolBar->addAction(action(QStringLiteral("offcuts")));
    m_toolBar->addSeparator();
    m_toolBar->addAction(action(QStringLiteral("viewDxf")));
    m_toolBar->addAction(action(QStringLiteral("dxf")));
    m_toolBar->addSeparator();
    m_toolBar->addAction(action(QStringLiteral("edging")));
    m_toolBar->widgetForAction(action(QStringLiteral("edging")))->setObjectName(QStringLiteral("EdgingBtn"));
    // The menu buttons drop down the same menus as the menu bar.
    const std::pair<const char*, QString> menuButtons[] = {{"UnitsMenu", tr("Units")},
                                                           {"StrategyMenu", tr("Strategy")}};
    // The menus are found by the object names createMenus gave them; a missing name would give
    // findChild null and a button with no menu. The hint is chosen by comparing the caption with
    // the translated "Units".
    for (const auto& [name, caption] : menuButtons) {
        auto* button = new QToolButton(m_toolBar);
        button->setText(caption);
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
        button->setMenu(menuBar()->findChild<QMenu*>(QLatin1String(name)));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
        button->setStatusTip(caption == tr("Units") ? tr("The units lengths are shown in")
                                                    : tr("The strategy of the next optimization"));
        m_toolBar->addWidget(button);
    }
    // The expanding spacer pushes the job name label to the right end of the tool bar.
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_jobName = new QLabel(m_toolBar);
    m_jobName->setObjectName(QStringLiteral("JobNameLabel"));
    QFont bold = m_jobName->font();
    bold.setBold(true);
    // The job name is bold and 1.2 times the label's size, e.g. 9 pt becomes 10.8 pt; the right
    // margin of 8 keeps it off the window edge.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_jobName->setFont(bold);
    m_jobName->setContentsMargins(0, 0, 8, 0);
    // It shows the job's name; its hint is made with the translation (refreshTexts).
    m_jobName->setProperty("tag", -1);
    m_jobName->setStatusTip(UiText(main_text::kJobShownHint));
    m_toolBar->addWidget(m_jobName);
}

// The page is a row of two columns: a left column fixed at 250 pixels with the materials list, the
// strategy settings and the plan buttons, and a right column where the layout panel takes the
// spare height above the statistics.
QWidget* MainWindow::createLayoutPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("LayoutPage"));
    auto* row = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    auto* materialsCaption = new QLabel(tr("Materials"), page);
    materialsCaption->setObjectName(QStringLiteral("MaterialsLabel"));
    left->addWidget(materialsCaption);
    m_materials = new MaterialsView(m_commands.app().session().materialsList(), page);
    m_materials->setObjectName(QStringLiteral("cbMaterials"));
    m_materials->setStatusTip(tr("Click a material to show it; a material not optimized yet is optimized"));
    materialsCaption->setBuddy(m_materials);
    // Stretch 1 gives the materials list the height the strategy box and buttons leave free.
    left->addWidget(m_materials, 1);
    auto* strategyBox = new QGroupBox(tr("Strategy Settings"), page);
    strategyBox->setObjectName(QStringLiteral("StrategyGroup"));
    auto* strategyLayout = new QVBoxLayout(strategyBox);
    m_strategy = new StrategyPanel(m_optimizer, strategyBox);
    strategyLayout->addWidget(m_strategy);
    left->addWidget(strategyBox);
    auto* plans = new QHBoxLayout;
    plans->setSpacing(2);
    // setDefaultAction ties each button to its action's text, hint, enabled state and trigger, so
    // updateCommands governs the buttons too.
    for (const char* id : {"restorePlans", "clearSelected", "clearAll"}) {
        auto* button = new QToolButton(page);
        button->setDefaultAction(action(QLatin1String(id)));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        plans->addWidget(button);
    }
    left->addLayout(plans);
    auto* leftPanel = new QWidget(page);
    leftPanel->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    leftPanel->setFixedWidth(250);
    row->addWidget(leftPanel);

    auto* right = new QVBoxLayout;
    m_layoutPanel = new LayoutPanel(m_commands, page);
    // A request from the layout view opens the options window showing the sets of that part.
    connect(m_layoutPanel, &LayoutPanel::optionsForPartRequested, this, &MainWindow::showOptionsForPart);
    right->addWidget(m_layoutPanel, 1);
    m_statistics = new StatisticsPanel(m_commands, page);
    right->addWidget(m_statistics);
    row->addLayout(right, 1);
    return page;
}

// The hint label takes the free width; the two progress bars and the Cancel button sit at the
// right and stay hidden until an optimization runs.
void MainWindow::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    m_hint = new QLabel(bar);
    m_hint->setObjectName(QStringLiteral("HintLabel"));
    // A minimum width of 1 lets a long hint be cut off rather than widen the status bar and the
    // window.
    m_hint->setMinimumWidth(1);
    bar->addWidget(m_hint, 1);
    m_trialBar = new QProgressBar(bar);
    m_trialBar->setObjectName(QStringLiteral("MaterialGauge"));
    m_trialBar->setFixedWidth(140);
    // %v and %m are the bar's value and maximum, e.g. "Trials 3 of 20".
    m_trialBar->setFormat(tr("Trials %v of %m"));
    m_batchBar = new QProgressBar(bar);
    m_batchBar->setObjectName(QStringLiteral("BatchGauge"));
    m_batchBar->setFixedWidth(160);
    m_batchBar->setFormat(tr("Materials %v of %m"));
    m_cancel = new QPushButton(action(QStringLiteral("cancel"))->icon(), tr("Cancel"), bar);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setStatusTip(tr("Stop the optimization (Esc)"));
    m_cancel->setToolTip(m_cancel->statusTip());
    // The button triggers the cancel action rather than calling the optimizer, so both paths run
    // the same handler.
    connect(m_cancel, &QPushButton::clicked, action(QStringLiteral("cancel")), &QAction::trigger);
    bar->addPermanentWidget(m_trialBar);
    bar->addPermanentWidget(m_batchBar);
    bar->addPermanentWidget(m_cancel);
    m_trialBar->hide();
    m_batchBar->hide();
    m_cancel->hide();
}

void MainWindow::connectSession() {
    Session& session = m_commands.app().session();
    MaterialsList& list = session.materialsList();
    connect(m_materials, &MaterialsView::lineChosen, this,
            [this](int line) { m_optimizer.SelectLine(line); });
    // A double-click on a layout-list row edits its sheet or off cut; on the materials list, the sheet of a
    // material with a result.
    connect(m_layoutPanel->layoutList(), &LayoutList::sheetDoubleClicked, this, [this](bool offcut) {
        showPartsGrid(offcut ? m_partsPage->offcutGrid() : m_partsPage->sheetGrid());
    });
    // The list is captured by pointer; the jump happens only for a current material whose run has
    // parts and shown sheets, so a double-click on an unoptimized material does nothing here.
    connect(m_materials, &QAbstractItemView::doubleClicked, this, [this, materials = &list] {
        const TMaterial* material = materials->current();
        if (material && material->run && !material->run->parts.empty() && !material->shownSheets.empty())
            showPartsGrid(m_partsPage->sheetGrid());
    });
    connect(&m_optimizer, &OptimizeCommands::runningChanged, this, &MainWindow::runningChanged);
    connect(&m_optimizer, &OptimizeCommands::controlsChanged, this, [this] {
        updateChecks();
        updateCommands();
    });
    connect(&m_optimizer, &OptimizeCommands::resultChanged, this, &MainWindow::updateCommands);
    // Read once here and captured by value, so a later change of ShowProgressBar does not affect
    // this window.
    const bool showProgress = m_commands.app().data().settings().get<"ShowProgressBar">();
    connect(&m_optimizer, &OptimizeCommands::trialProgress, this, [this, showProgress](int done, int total) {
        // Progress arriving when no run is active is ignored, so a late signal cannot show bars
        // runningChanged has hidden; a total of zero or less would give an empty range.
        if (!showProgress || !m_optimizer.running() || total <= 0) return;
        m_trialBar->setRange(0, total);
        m_trialBar->setValue(done);
        m_trialBar->show();
    });
    connect(&m_optimizer, &OptimizeCommands::batchProgress, this, [this, showProgress](int done, int total) {
        if (!showProgress || !m_optimizer.running() || total <= 0) return;
        m_batchBar->setRange(0, total);
        m_batchBar->setValue(done);
        m_batchBar->show();
    });
    connect(&m_commands, &MainCommands::jobLoaded, this, [this] {
        updateCaption();
        updateCommands();
    });
    connect(&m_commands, &MainCommands::displayUnitsChanged, this, &MainWindow::updateChecks);
    connect(&m_commands, &MainCommands::hint, m_hint, &QLabel::setText);
    // The busy state is checked by updateCommands for undo, redo and the DXF commands.
    connect(&session, &Session::materialsListChanged, this, &MainWindow::updateCommands);
    connect(&session, &Session::busyChanged, this, &MainWindow::updateCommands);
    // The layout page follows the current material and its result.
    connect(&list, &MaterialsList::selectedChanged, m_layoutPanel, &LayoutPanel::reload);
    // A model reset replaces the materials, so the layout panel reloads as it does for a new
    // selection.
    connect(&list, &QAbstractItemModel::modelReset, m_layoutPanel, &LayoutPanel::reload);
    connect(&m_optimizer, &OptimizeCommands::resultChanged, m_layoutPanel, &LayoutPanel::reload);
    connect(&m_optimizer, &OptimizeCommands::finished, m_layoutPanel, &LayoutPanel::reload);
    connect(&m_commands, &MainCommands::displayUnitsChanged, m_layoutPanel, &LayoutPanel::reload);
    connect(&m_commands, &MainCommands::jobLoaded, m_layoutPanel, &LayoutPanel::reload);
    connect(m_layoutPanel, &LayoutPanel::failed, this,
            [this](const QString& text) { m_commands.app().prompter().inform(text); });
    // Delete and Clear Selected depend on the selected line's planStored and checked flags, so
    // every change of the list re-evaluates the commands.
    connect(&list, &MaterialsList::selectedChanged, this, &MainWindow::updateCommands);
    connect(&list, &QAbstractItemModel::dataChanged, this, &MainWindow::updateCommands);
    connect(&list, &QAbstractItemModel::modelReset, this, &MainWindow::updateCommands);
    connect(&list, &QAbstractItemModel::rowsInserted, this, &MainWindow::updateCommands);
}

// Called when a run starts or stops. On stop the bars are hidden and reset, so the next run starts
// them empty, and a cancelled run leaves the cancelled hint; on start the old hint is cleared.
void MainWindow::runningChanged(bool running) {
    m_cancel->setVisible(running);
    if (!running) {
        m_trialBar->hide();
        m_batchBar->hide();
        m_trialBar->reset();
        m_batchBar->reset();
        if (m_optimizer.wasCancelled()) m_hint->setText(UiText(main_text::kCancelledHint));
    } else {
        m_hint->clear();
    }
    updateCommands();
}

// The single place that enables commands: everything but Cancel and View dxf needs no optimization
// running, and list.at is read only when selected is not negative. It is called on every change of
// run state, job, list, busy state or undo stack.
void MainWindow::updateCommands() {
    const bool idle = !m_optimizer.running();
    // A current job id above zero means a job is open.
    const bool hasJob = m_commands.app().data().currentJobId() > 0;
    const bool hasLines = m_commands.hasMaterials();
    MaterialsList& list = m_commands.app().session().materialsList();
    const int selected = list.selected();
    action(QStringLiteral("jobs"))->setEnabled(idle);
    action(QStringLiteral("import"))->setEnabled(idle);
    action(QStringLiteral("save"))->setEnabled(idle && hasJob);
    action(QStringLiteral("deletePlan"))->setEnabled(idle && selected >= 0 && list.at(selected).planStored);
    action(QStringLiteral("optimize"))->setEnabled(idle && hasLines);
    action(QStringLiteral("batch"))->setEnabled(idle && hasLines);
    action(QStringLiteral("restorePlans"))->setEnabled(idle && hasLines);
    action(QStringLiteral("clearSelected"))->setEnabled(idle && selected >= 0 && list.at(selected).checked);
    action(QStringLiteral("clearAll"))->setEnabled(idle && hasJob);
    action(QStringLiteral("offcuts"))->setEnabled(idle);
    action(QStringLiteral("edging"))->setEnabled(idle);
    action(QStringLiteral("options"))->setEnabled(idle && m_commands.app().hasMachiningData());
    Session& session = m_commands.app().session();
    // Undo and redo also stay off while the session is busy, on top of the stack's own canUndo and
    // canRedo.
    const bool mayUndo = idle && !session.busy();
    action(QStringLiteral("undo"))->setEnabled(mayUndo && session.undo().stack().canUndo());
    action(QStringLiteral("redo"))->setEnabled(mayUndo && session.undo().stack().canRedo());
    action(QStringLiteral("filter"))->setEnabled(idle && hasJob);
    for (int i = 0; i < kRuleCount<Strategy>; ++i)
        action(QStringLiteral("strategy%1").arg(i))->setEnabled(idle);
    action(QStringLiteral("cancel"))->setEnabled(!idle);
    // DXF works only while View dxf is on.
    const bool dxfIdle = m_dxf && idle && !session.busy();
    // View dxf stays available even during a run whenever DXF commands exist; the export itself
    // needs it checked.
    action(QStringLiteral("viewDxf"))->setEnabled(m_dxf != nullptr);
    action(QStringLiteral("dxf"))->setEnabled(dxfIdle && action(QStringLiteral("viewDxf"))->isChecked());
    action(QStringLiteral("openPartDxf"))->setEnabled(dxfIdle && hasJob);
    action(QStringLiteral("openSheetDxf"))->setEnabled(dxfIdle && hasJob);
    updatePrintCommands(idle, hasLines, hasJob);
    // The list is disabled during a run so a click cannot select and start another material
    // mid-run.
    m_materials->setEnabled(idle);
    m_strategy->refresh();
}

// Each check is set on the action whose index matches the state; the action groups uncheck the
// others. StoredRule gives the strategy's index, the same i used when the strategy actions were
// made.
void MainWindow::updateChecks() {
    const OptimizerControls& controls = m_optimizer.controls();
    action(QStringLiteral("strategy%1").arg(StoredRule(controls.strategy)))->setChecked(true);
    action(QStringLiteral("units%1").arg(m_commands.displayUnits()))->setChecked(true);
    action(QStringLiteral("offcuts"))->setChecked(controls.offcuts);
}

void MainWindow::updateCaption() {
    setWindowTitle(m_commands.caption());
    m_jobName->setText(m_commands.jobName());
}

// Called after the options window closes: the undo and redo actions are rebuilt so their texts
// follow the language now in use, and the panels redraw their texts.
void MainWindow::refreshTexts() {
    m_jobName->setStatusTip(UiText(main_text::kJobShownHint));
    createUndoActions();
    updateCommands();
    m_statistics->refresh();
    m_strategy->refresh();
}

// m_printBar may be null and is then skipped. Only buttons that are direct children of a tool bar
// are restyled, which includes the menu buttons added with addWidget; the bar's extension arrow is
// left alone. Without captions each button is fixed at 23 by 22; with captions the fixed size is
// undone by resetting minimum and maximum, since setFixedSize set both.
void MainWindow::applyShowCaptions(bool show) {
    for (QToolBar* bar : {m_toolBar, m_printBar}) {
        if (!bar) continue;
        bar->setToolButtonStyle(show ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(16, 16));
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            // The tool bar's own extension arrow keeps its size.
            if (button->parent() != bar || button->objectName() == QLatin1String("qt_toolbar_ext_button"))
                continue;
            if (show) {
                button->setMinimumSize(0, 0);
                button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            } else {
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
                button->setFixedSize(kSmallButton);
            }
        }
    }
}

// The names --page accepts, in the order Parts, Layout, Layout dxf, CSV.
QStringList MainWindow::pageNames() {
    return {QLatin1String(kPartsPage), QLatin1String(kLayoutPage), QLatin1String(kLayoutDxfPage),
            QLatin1String(kCsvPage)};
}

// Names match without regard to case, so "LAYOUT-DXF" works too. An unknown name gives null. For
// "layout-dxf" View dxf is switched on but not stored; without DXF commands it stays off and the
// Layout page is still returned.
QWidget* MainWindow::page(const QString& name) {
    if (name.compare(QLatin1String(kLayoutPage), Qt::CaseInsensitive) == 0) return m_layoutPage;
    if (name.compare(QLatin1String(kLayoutDxfPage), Qt::CaseInsensitive) == 0) {
        setViewDxf(true, false);
        return m_layoutPage;
    }
    if (name.compare(QLatin1String(kPartsPage), Qt::CaseInsensitive) == 0) return m_partsPage;
    if (name.compare(QLatin1String(kCsvPage), Qt::CaseInsensitive) == 0) return m_csvPage;
    return nullptr;
}

// The stored rectangle is fitted against the available area of every screen and the window's
// minimum size; resize sets the client size and move places the frame, matching what savePlacement
// stores.
void MainWindow::restorePlacement() {
    const SetupConfig& config = m_commands.app().database().config();
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QRect placed =
        PlaceWindow(QRect(config.left, config.top, config.width, config.height), minimumSize(), screens);
    resize(placed.size());
    move(placed.topLeft());
}

bool MainWindow::savePlacement() {
    SetupConfig& config = m_commands.app().database().config();
    // A maximized or full-screen window stores its restored geometry, so the next start does not
    // open a normal window the size of the screen; otherwise pos() is the frame's corner and
    // size() the client size, the pair restorePlacement applies.
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : QRect(pos(), size());
    config.left = normal.left();
    config.top = normal.top();
    config.width = normal.width();
    config.height = normal.height();
    // On failure the database's error is shown and false returned; the config fields keep the new
    // values either way.
    if (m_commands.app().database().saveWindowPlacement()) return true;
    m_commands.app().prompter().inform(m_commands.app().database().errorString());
    return false;
}

bool MainWindow::event(QEvent* event) {
    // Hints go to the hint label rather than over the status bar's widgets.
    if (event->type() == QEvent::StatusTip) {
        // Accepting the event stops the status bar from showing the tip over its own widgets.
        m_hint->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    // Text being typed (a grid's cell editor among them) keeps its own undo and redo: their keys are not
    // the window's while it has the focus.
    if (event->type() == QEvent::ShortcutOverride && EditsText(QApplication::focusWidget())) {
        // The key of the override is built into a sequence and compared with the undo and redo
        // shortcuts, e.g. Ctrl+Z or Ctrl+Y in an editable line edit; accepting the override hands
        // the key to the editor as a key press instead of firing the window's action.
        const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const char* id : {"undo", "redo"}) {
            if (action(QLatin1String(id))->shortcuts().contains(key)) {
                event->accept();
                return true;
            }
        }
    }
    // Esc on the layout page, with no optimization to cancel, clears the selected part.
    if (event->type() == QEvent::ShortcutOverride && !m_optimizer.running()) {
        // Only plain Esc, with the Layout page current and a part selected, is taken here;
        // otherwise the event goes on to QMainWindow.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            m_pages->currentWidget() == m_layoutPage && m_layoutPanel->page().selected()) {
            m_layoutPanel->clearSelection();
            event->accept();
            return true;
        }
    }
    return QMainWindow::event(event);
}

// waitForFinished after cancel makes sure no optimization still runs while the placement and
// settings are saved and the window is destroyed. A failed settings save is reported, but the
// close still goes ahead.
void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing is never refused: a running optimization stops and every material keeps its last result.
    if (m_optimizer.running()) {
        m_optimizer.cancel();
        m_optimizer.waitForFinished();
    }
    if (m_savePlacementOnClose) savePlacement();
    JobDatabase& database = m_commands.app().database();
    if (!database.saveSettings()) m_commands.app().prompter().inform(database.errorString());
    event->accept();
}

// ManageJobs receives a callback that shows the jobs dialog modally and reports whether it was
// accepted; the caption and commands are refreshed afterwards whatever the outcome.
void MainWindow::manageJobs() {
    m_commands.ManageJobs([this](JobsWindowState& state) {
        JobsDialog dialog(state, this);
        return dialog.exec() == QDialog::Accepted;
    });
    updateCaption();
    updateCommands();
}

void MainWindow::openHelpFile() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The help file lies beside the program with its name and a .pdf suffix, e.g. a program at
    // /opt/app/optimizer gives /opt/app/optimizer.pdf; completeBaseName drops only the last
    // suffix, so Cut.exe gives Cut.pdf.
    const QString help =
        program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".pdf");
    // A missing file and a failed open give different messages, each naming the path.
    if (!QFileInfo(help).isFile()) {
        m_commands.app().prompter().inform(UiText(main_text::kHelpFileMissing).arg(help));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        m_commands.app().prompter().inform(UiText(main_text::kHelpFileFailed).arg(help));
}

void MainWindow::showEdging() {
    m_commands.Edging([this] {
        EdgingWindow window(m_commands.app().session(), EdgingWindow::Mode::Edit, this);
        // The edit window is shown only when load succeeds.
        if (window.load()) window.exec();
    });
}

void MainWindow::showOptions() {
    openOptions(nullptr);
}

void MainWindow::showOptionsForPart(int partId) {
    AppStartup& app = m_commands.app();
    // Checked here as well as in openOptions so no database read happens when the options cannot
    // open.
    if (!app.hasMachiningData() || app.session().busy()) return;
    QString error;
    const std::optional<PartSetNames> names = ReadPartSetNames(app.data().db(), partId, &error);
    if (!names) {
        app.prompter().inform(error);
        return;
    }
    // names holds a value here, so &*names points into it for the duration of openOptions.
    openOptions(&*names);
}

// part is null for the menu command and names a part when opened from the layout view. The editor
// is prepared before the window opens; after the modal window closes the texts are refreshed.
void MainWindow::openOptions(const PartSetNames* part) {
    AppStartup& app = m_commands.app();
    if (!app.hasMachiningData() || app.session().busy()) return;
    OptionsEditor editor(app.data(), app.machining(), &app.jobs());
    editor.setTranslator(app.session().translator());
    editor.setDataFolder(app.folder().path());
    editor.prepare();
    OptionsWindow window(editor, app.folder().path() + QStringLiteral("/Graphics"), this);
    if (part) window.showSetsOf(*part);
    window.exec();
    // The layout view shows what the saved options and rules now say.
    refreshTexts();
}

void MainWindow::showFilterWindow() {
    // The filter state is made once and kept as a child of the window, so the filter survives
    // between openings; its filterChanged is forwarded as partsFilterChanged, which refreshes the
    // Parts page.
    if (!m_filterState) {
        m_filterState = new FilterWindowState(m_commands.app().session(), this);
        connect(m_filterState, &FilterWindowState::filterChanged, this, &MainWindow::partsFilterChanged);
    }
    FilterWindow window(*m_filterState, this);
    window.load();
    window.exec();
}

void MainWindow::showPartsGrid(QWidget* grid) {
    // Switching the page emits currentChanged, whose handler first focuses the parts grid; the
    // setFocus after it then moves the focus to the requested grid.
    m_pages->setCurrentWidget(m_partsPage);
    grid->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::showClearDialog() {
    // The last choices are kept in the two members and offered again the next time the dialog
    // opens.
    ClearDialog dialog(m_clearFilter, m_clearSelection, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    m_clearFilter = dialog.clearFilter();
    m_clearSelection = dialog.clearSelection();
    // The new choices are kept even when clearing fails; the grid is refreshed only on success.
    if (!ClearPartFlags(m_commands.app().session(), m_clearFilter, m_clearSelection)) return false;
    emit partsFilterChanged();
    return true;
}

void MainWindow::showAbout() {
    AppStartup& app = m_commands.app();
    // The paths are HTML-escaped because the about text may be shown as rich text.
    QMessageBox::about(this, UiText(main_text::kAboutTitle),
                       UiText(main_text::kAboutText)
                           .arg(ApplicationVersion(), app.database().databasePath().toHtmlEscaped(),
                                app.folder().path().toHtmlEscaped()));
}

void MainWindow::setViewDxf(bool on, bool store) {
    // View dxf can be on only when DXF commands exist; the stored value is 1 for on and 0 for off.
    on = on && m_dxf;
    action(QStringLiteral("viewDxf"))->setChecked(on);
    if (store) m_commands.app().data().settings().set<"View">(on ? 1 : 0);
    m_layoutPanel->setDxfView(on);
    // The DXF export's enabled state depends on this check, so the commands are re-evaluated.
    updateCommands();
}

void MainWindow::exportDxf() {
    // Ignored while the button is disabled (View dxf off, an optimization or another command running).
    if (!m_dxf || !action(QStringLiteral("dxf"))->isEnabled()) return;
    m_dxf->Export();
    // Re-evaluated after the export so the commands follow the session's state again.
    updateCommands();
}

void MainWindow::openPartDxf() {
    if (!m_dxf) return;
    const PartModel& parts = m_commands.app().session().parts();
    // An empty grid has no current row, so nothing is opened; otherwise the current row's ID and
    // Batch name the part, and the callback opens the file with the desktop's default program.
    if (parts.rowCount() == 0) return;
    m_dxf->OpenPartFile(
        parts.currentValue(PartModel::ID).toLongLong(), parts.currentValue(PartModel::Batch).toInt(),
        [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
}

void MainWindow::openSheetDxf() {
    if (!m_dxf) return;
    LayoutPage& page = m_layoutPanel->page();
    // Both a current material and a sheet for the current layout-list row are needed; the sheet's
    // route plan selects the file to open.
    const tFreeRect* sheet = page.sheetOfRow(page.currentRow());
    if (!page.material() || !sheet) return;
    m_dxf->OpenSheetFile(*page.material(), sheet->routePlan, [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
}
