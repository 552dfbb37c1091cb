// The main window's printing commands: Print, Summary, Labels, One Plan, Reports, Assembly and Cabinets. The
// documents come from PrintCommands; the window asks its dialogs and shows each document in the preview.
#include "ui/main_window.h"

#include "ui/layout_panel.h"
#include "ui/materials_view.h"
#include "ui/print_dialogs.h"

#include "data/data_module.h"
#include "session/app_startup.h"
#include "session/layout_page.h"
#include "session/main_commands.h"
#include "session/print_commands.h"
#include "session/session.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Alt plus the key, so Qt::Key_P gives Alt+P; a command with key 0 never reaches here and gets an
// empty sequence from the caller instead.
QKeySequence AltKey(int key) {
    return QKeySequence(int(Qt::AltModifier) | key);
}

// The window while a cut-plan run prints or previews: the materials list and the layout choice take no
// clicks; afterwards, also when the run ends early, they are as before and the current material is shown
// again as after a click.
class PrintingWindow {
public:
    // Only the materials list's former enabled state is kept and given back, so a list that was
    // already disabled stays disabled; the layout button is never re-enabled by setEnabled here,
    // the destructor only calls reload.
    PrintingWindow(QWidget* materials, LayoutPanel* layout)
        : m_materials(materials), m_layout(layout), m_materialsEnabled(materials->isEnabled()) {
        m_materials->setEnabled(false);
        m_layout->layoutButton()->setEnabled(false);
    }
    ~PrintingWindow() {
        m_materials->setEnabled(m_materialsEnabled);
        m_layout->reload();
    }
    // Copying is deleted so that the restore and reload in the destructor run exactly once per
    // guard.
    PrintingWindow(const PrintingWindow&) = delete;
    PrintingWindow& operator=(const PrintingWindow&) = delete;

private:
    QWidget* m_materials;
    LayoutPanel* m_layout;
    bool m_materialsEnabled;
};

} // namespace

// Built on first use and kept in m_print for every later call; the machining data is passed only
// when the app has it, so PrintCommands can run without machining.
PrintCommands& MainWindow::printCommands() {
    if (!m_print) {
        AppStartup& app = m_commands.app();
        m_print = new PrintCommands(app.session(), app.prompter(), app.folder());
        if (app.hasMachiningData()) m_print->setMachining(&app.machining());
    }
    return *m_print;
}

// Each row becomes one action with its id, menu text, hint and Alt shortcut (none for key 0); the
// tool button caption is the button text with every '&' removed, so "&Print" shows as "Print".
void MainWindow::createPrintActions() {
    struct Command {
        const char* id;
        const char* item;
        const char* button;
        const char* hint;
        int key;
    };
    const Command commands[] = {
        {"print", print_text::kPrintItem, print_text::kPrintButton, print_text::kPrintHint, Qt::Key_P},
        {"summary", print_text::kSummaryItem, print_text::kSummaryButton, print_text::kSummaryHint,
         Qt::Key_Y},
        {"labels", print_text::kLabelsItem, print_text::kLabelsButton, print_text::kLabelsHint, Qt::Key_L},
        {"onePlan", print_text::kOnePlanItem, print_text::kOnePlanButton, print_text::kOnePlanHint,
         Qt::Key_N},
        {"reports", print_text::kReportsItem, print_text::kReportsButton, print_text::kReportsHint,
         Qt::Key_R},
        {"assembly", print_text::kAssemblyItem, print_text::kAssemblyButton, print_text::kAssemblyHint,
         Qt::Key_Q},
        {"cabinets", print_text::kCabinetsButton, print_text::kCabinetsButton, print_text::kCabinetsHint, 0},
    };
    // The menu items' names; the tool buttons are named ...Btn.
    const char* const itemNames[] = {"PrintItem", "SummaryItem",  "LabelsItem",  "OnePlanItem",
                                     "BatchItem", "AssemblyItem", "CabinetsItem"};
    // i walks itemNames in step with commands, so the two arrays must keep one row each, in the
    // same order.
    int i = 0;
    for (const Command& c : commands) {
        QAction* a = makeAction(QLatin1String(c.id), QString::fromLatin1(c.item),
                                c.key ? AltKey(c.key) : QKeySequence(), QString::fromLatin1(c.hint));
        a->setObjectName(QLatin1String(itemNames[i++]));
        a->setIconText(QString::fromLatin1(c.button).remove(QLatin1Char('&')));
    }
    // The dialog's result is not checked: whatever way it closes, its ticked lines decide, and an
    // empty list goes to CutPlans so that it reports there is nothing to do. The cuts flag is read
    // from the layout panel's Show cuts button, not from the dialog.
    connect(action(QStringLiteral("print")), &QAction::triggered, this, [this] {
        Session& session = m_commands.app().session();
        if (!session.materialsList().current()) {
            printCommands().CutPlans({}, false); // says there is nothing to print
            return;
        }
        PrintLayoutDialog dialog(session.materialsList(), int(m_commands.app().data().lengthUnit()), this);
        dialog.exec();
        const bool cuts = m_layoutPanel->showCutsButton()->isChecked();
        const std::vector<int> lines = dialog.tickedLines();
        if (lines.empty()) {
            printCommands().CutPlans(lines, cuts); // says there is nothing to do
            return;
        }
        // The run and the window guard stay alive through CutPlans and the preview and end with
        // the lambda, the guard first since it was declared last.
        const CutPlanRun run(session, printCommands().machining());
        const PrintingWindow printing(m_materials, m_layoutPanel);
        if (const std::optional<PrintDocument> d = printCommands().CutPlans(lines, cuts))
            ShowPrintPreview(this, *d, &printCommands());
    });
    // A cancelled dialog passes false for material, edging and hardware alike; every document
    // returned gets its own preview, and an empty list shows none.
    connect(action(QStringLiteral("summary")), &QAction::triggered, this, [this] {
        SummaryDialog dialog(this);
        const bool ok = dialog.exec() == QDialog::Accepted;
        for (const PrintDocument& d :
             printCommands().Summary(ok && dialog.material(), ok && dialog.edging(), ok && dialog.hardware()))
            ShowPrintPreview(this, d, &printCommands());
    });
    connect(action(QStringLiteral("labels")), &QAction::triggered, this, [this] {
        if (const std::optional<PrintDocument> d = printCommands().Labels())
            ShowPrintPreview(this, *d, &printCommands());
    });
    // The plan printed is the sheet of the layout page's current row, with that row's series
    // length.
    connect(action(QStringLiteral("onePlan")), &QAction::triggered, this, [this] {
        LayoutPage& page = m_layoutPanel->page();
        const int row = page.currentRow();
        if (const std::optional<PrintDocument> d =
                printCommands().OnePlan(page.material(), page.sheetOfRow(row), page.seriesLength(row)))
            ShowPrintPreview(this, *d, &printCommands());
    });
    // The lines dialog is shown only when a material is current and the BatchLayout setting is on;
    // otherwise lines stays empty and Reports runs without cut plans. The run and the guard are
    // made only when lines were ticked and, as optionals, live until the lambda ends, so they
    // cover every preview.
    connect(action(QStringLiteral("reports")), &QAction::triggered, this, [this] {
        Session& session = m_commands.app().session();
        std::vector<int> lines;
        if (session.materialsList().current() && m_commands.app().data().settings().get<"BatchLayout">()) {
            PrintLayoutDialog dialog(session.materialsList(), int(m_commands.app().data().lengthUnit()),
                                     this);
            dialog.exec();
            lines = dialog.tickedLines();
        }
        const bool cuts = m_layoutPanel->showCutsButton()->isChecked();
        // With cut plans among them, the reports are a cut-plan run.
        std::optional<CutPlanRun> run;
        std::optional<PrintingWindow> printing;
        if (!lines.empty()) {
            run.emplace(session, printCommands().machining());
            printing.emplace(m_materials, m_layoutPanel);
        }
        for (const PrintDocument& d : printCommands().Reports(lines, cuts))
            ShowPrintPreview(this, d, &printCommands());
    });
    // Nothing is printed unless the dialog is accepted; the chosen sections go to Assembly.
    connect(action(QStringLiteral("assembly")), &QAction::triggered, this, [this] {
        AssemblyDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted) return;
        if (const std::optional<PrintDocument> d = printCommands().Assembly(dialog.sections()))
            ShowPrintPreview(this, *d, &printCommands());
    });
    // Nothing is printed unless the dialog is accepted; its without-doors choice goes to
    // CabinetLabels.
    connect(action(QStringLiteral("cabinets")), &QAction::triggered, this, [this] {
        CabinetLabelsDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted) return;
        if (const std::optional<PrintDocument> d = printCommands().CabinetLabels(dialog.withoutDoors()))
            ShowPrintPreview(this, *d, &printCommands());
    });
}

// addToolBarBreak must come before addToolBar for the new bar to start the row; being unmovable,
// it stays there. No menu is passed, so only tool buttons are added.
void MainWindow::createPrintToolBar() {
    // A second row, as the main tool bar has no room for them at the window's smallest width.
    addToolBarBreak();
    m_printBar = addToolBar(QString::fromLatin1(print_text::kPrint));
    m_printBar->setObjectName(QStringLiteral("PrintToolBar"));
    m_printBar->setMovable(false);
    addPrintCommands(nullptr, m_printBar);
}

// Must run after createPrintActions, as each id is looked up in m_actions. Either target may be
// null; each tool button gets the ...Btn name its id is paired with.
void MainWindow::addPrintCommands(QMenu* menu, QToolBar* toolBar) {
    const std::pair<const char*, const char*> commands[] = {
        {"print", "PrintBtn"},       {"summary", "SummaryBtn"}, {"labels", "LabelsBtn"},
        {"onePlan", "OnePlanBtn"},   {"reports", "ReportsBtn"}, {"assembly", "AssemblyBtn"},
        {"cabinets", "CabinetsBtn"},
    };
    for (const auto& [id, button] : commands) {
        QAction* a = action(QLatin1String(id));
        if (menu) menu->addAction(a);
        if (toolBar) {
            toolBar->addAction(a);
            toolBar->widgetForAction(a)->setObjectName(QLatin1String(button));
        }
    }
}

// The five commands that print from the materials lines need lines in the list, Assembly and
// Cabinets need only a job, and none of the seven is enabled while the window is not idle.
void MainWindow::updatePrintCommands(bool idle, bool hasLines, bool hasJob) {
    for (const char* id : {"print", "summary", "labels", "onePlan", "reports"})
        action(QLatin1String(id))->setEnabled(idle && hasLines);
    for (const char* id : {"assembly", "cabinets"})
        action(QLatin1String(id))->setEnabled(idle && hasJob);
}
