/*
 * Maps names to factories that each build one of the program's dialogs or windows over the main
 * window, so that a run can show any of them by name, as the screenshot page names do. Each entry
 * pairs a name with a function that takes the MainWindow and returns a new widget parented to it,
 * or nullptr when there is nothing to show. Most factories load their widget from the session
 * before returning it. ScreenshotPageNames puts these names after the main window's page names,
 * and FindExampleFile locates the example parts file that the Importing dialog opens.
 */
#include "ui/named_windows.h"

#include "ui/change_database_dialog.h"
#include "ui/edge_part_dialog.h"
#include "ui/edging_window.h"
#include "ui/filter_window.h"
#include "ui/import_dialog.h"
#include "ui/jobs_dialog.h"
#include "ui/joinery_dialog.h"
#include "ui/layout_panel.h"
#include "ui/layout_view.h"
#include "ui/main_window.h"
#include "ui/nest_view.h"
#include "ui/options_window.h"
#include "ui/part_cell_dialogs.h"
#include "ui/print_dialogs.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/database_choice.h"
#include "data/jobs_window_state.h"
#include "session/app_startup.h"
#include "session/filter_window_state.h"
#include "session/main_commands.h"
#include "session/print_commands.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The parts file the Importing dialog is shown over: the one of the command line, else the kitchen
// example found beside the data folder or the program.
QString ScreenshotPartsFile(MainCommands& commands) {
    // A parts file given on the command line wins; else the example is searched from the data
    // folder first, then from the program's folder.
    if (!commands.commandLineFile().isEmpty()) return commands.commandLineFile();
    return FindExampleFile(QLatin1String(kExamplePartsFile),
                           {commands.app().folder().path(), QCoreApplication::applicationDirPath()});
}

QWidget* CreateImportWindow(MainWindow& window) {
    const QString file = ScreenshotPartsFile(window.commands());
    // With no file found the user is told and nullptr returned, so no dialog is shown.
    if (file.isEmpty()) {
        window.commands().app().prompter().inform(QLatin1String(main_text::kNoPartsFile));
        return nullptr;
    }
    return CreateImportDialog(window.commands(), file, &window);
}

QWidget* jobsWindow(MainWindow& window) {
    // The state is parented to the dialog so it is deleted with it, after outliving every use the
    // dialog makes of the reference.
    auto* state = new JobsWindowState(window.commands().app().jobs());
    auto* dialog = new JobsDialog(*state, &window);
    state->setParent(dialog);
    return dialog;
}

QWidget* databaseChooser(MainWindow& window) {
    AppStartup& app = window.commands().app();
    const QStringList names = ListDatabases(app.folder().path());
    // Names are compared by base name without extension; indexOf gives -1 when the open database
    // is not listed, and qMax turns that into the first entry.
    const int current = int(names.indexOf(QFileInfo(app.database().databasePath()).completeBaseName()));
    return new ChangeDatabaseDialog(names, qMax(0, current), &window);
}

// The print preview over the cut plans of every line with a result (the parts list without one).
QWidget* previewWindow(MainWindow& w) {
    AppStartup& app = w.commands().app();
    // A PrintCommands of its own, without machining data, living only for this call.
    PrintCommands print(app.session(), app.prompter(), app.folder());
    const MaterialsList& list = app.session().materialsList();
    std::vector<int> lines;
    // Only checked lines are printed; with none, or when CutPlans gives no document, nullptr is
    // returned.
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i).checked) lines.push_back(i);
    std::optional<PrintDocument> document = lines.empty() ? std::nullopt : print.CutPlans(lines, false);
    if (!document) return nullptr;
    auto* preview = new ReportPreview(*document, &w);
    return preview;
}

} // namespace

// For each non-empty start folder, walks up to the root, trying the examples folder and the share
// examples folder at each level; the first file found wins, so nearer levels beat farther ones and
// earlier start folders beat later ones. From /opt/app/bin it tries /opt/app/bin/examples first,
// then /opt/app/examples. An empty string means no file was found.
QString FindExampleFile(const QString& name, const QStringList& startFolders) {
    for (const QString& start : startFolders) {
        if (start.isEmpty()) continue;
        QDir folder(QFileInfo(start).absoluteFilePath());
        while (true) {
            for (const QString& examples :
                 {QStringLiteral("examples"), QStringLiteral("share/voranta/examples")}) {
                const QFileInfo candidate(folder.filePath(examples + QLatin1Char('/') + name));
                if (candidate.isFile()) return candidate.absoluteFilePath();
            }
            // cdUp fails at the root, which ends the walk from this start folder.
            if (!folder.cdUp()) break;
        }
    }
    return {};
}

// Built once, on the first call, and kept for the program's run; the names are listed in this
// order.
const std::vector<NamedWindow>& NamedWindows() {
    static const std::vector<NamedWindow> windows = {
        {QStringLiteral("import"), CreateImportWindow},
        {QStringLiteral("edging"),
         [](MainWindow& w) -> QWidget* {
             auto* window = new EdgingWindow(w.commands().app().session(), EdgingWindow::Mode::Edit, &w);
             window->load();
             return window;
         }},
        {QStringLiteral("edges"),
         [](MainWindow& w) -> QWidget* {
             auto* dialog = new EdgePartDialog(w.commands().app().session(), &w);
             dialog->load();
             return dialog;
         }},
        {QStringLiteral("jobs"), jobsWindow},
        {QStringLiteral("nest"),
         [](MainWindow& w) -> QWidget* {
             LayoutPanel* layout = w.layoutPanel();
             // The nest view draws the layout page's current sheet with the layout view's fill for
             // rotated parts.
             return new NestView(layout->page(), layout->view()->style().rotatedFill, &w);
         }},
        {QStringLiteral("database"), databaseChooser},
        {QStringLiteral("rotation"),
         [](MainWindow& w) -> QWidget* {
             Session& session = w.commands().app().session();
             auto* dialog = new RotationDialog(session, &w);
             // The rotation and material dialogs open on the current part row's value in the parts
             // model.
             dialog->load(ReadInteger(session.parts().currentValue(PartModel::Rotate)));
             return dialog;
         }},
        {QStringLiteral("material"),
         [](MainWindow& w) -> QWidget* {
             Session& session = w.commands().app().session();
             auto* dialog = new MaterialDialog(session, &w);
             dialog->load(ReadInteger(session.parts().currentValue(PartModel::MaterialID)));
             return dialog;
         }},
        {QStringLiteral("size"),
         [](MainWindow& w) -> QWidget* {
             auto* dialog = new SizeDialog(w.commands().app().session(), &w);
             dialog->load();
             return dialog;
         }},
        {QStringLiteral("filter"),
         [](MainWindow& w) -> QWidget* {
             // A new filter state of its own, not the main window's, parented to the window so it
             // is deleted with it.
             auto* state = new FilterWindowState(w.commands().app().session());
             auto* window = new FilterWindow(*state, &w);
             state->setParent(window);
             window->load();
             return window;
         }},
        {QStringLiteral("clear"), [](MainWindow& w) -> QWidget* { return new ClearDialog(true, true, &w); }},
        {QStringLiteral("printlayout"),
         [](MainWindow& w) -> QWidget* {
             AppStartup& app = w.commands().app();
             return new PrintLayoutDialog(app.session().materialsList(), int(app.data().lengthUnit()), &w);
         }},
        {QStringLiteral("summary"), [](MainWindow& w) -> QWidget* { return new SummaryDialog(&w); }},
        {QStringLiteral("assembly"), [](MainWindow& w) -> QWidget* { return new AssemblyDialog(&w); }},
        {QStringLiteral("cabinetlabels"),
         [](MainWindow& w) -> QWidget* { return new CabinetLabelsDialog(&w); }},
        {QStringLiteral("preview"), previewWindow},
        {QStringLiteral("joinery"),
         [](MainWindow& w) -> QWidget* {
             auto* dialog = new JoineryDialog(w.commands().app().session(), &w);
             dialog->load();
             return dialog;
         }},
        OptionsNamedWindow({}),
        OptionsNamedWindow(QStringLiteral("main")),
        OptionsNamedWindow(QStringLiteral("switches")),
        OptionsNamedWindow(QStringLiteral("layers")),
        OptionsNamedWindow(QStringLiteral("labels")),
        OptionsNamedWindow(QStringLiteral("colors")),
        OptionsNamedWindow(QStringLiteral("general")),
        OptionsNamedWindow(QStringLiteral("holes")),
        OptionsNamedWindow(QStringLiteral("doors")),
        OptionsNamedWindow(QStringLiteral("connectors")),
        OptionsNamedWindow(QStringLiteral("sides")),
        OptionsNamedWindow(QStringLiteral("fronts")),
        OptionsNamedWindow(QStringLiteral("backs")),
        OptionsNamedWindow(QStringLiteral("bottoms")),
        OptionsNamedWindow(QStringLiteral("joinery")),
        OptionsNamedWindow(QStringLiteral("slides")),
        OptionsNamedWindow(QStringLiteral("drawerlayers")),
        OptionsNamedWindow(QStringLiteral("rotation")),
    };
    return windows;
}

// The main window's page names come first, then every named window in table order.
QStringList ScreenshotPageNames() {
    QStringList names = MainWindow::pageNames();
    for (const NamedWindow& window : NamedWindows())
        names << window.name;
    return names;
}
