#include "ui/named_windows.h"

#include "ui/change_database_dialog.h"
#include "ui/jobs_dialog.h"
#include "ui/main_window.h"

#include "data/database_choice.h"
#include "data/jobs_window_state.h"
#include "session/app_startup.h"
#include "session/main_commands.h"

#include <QFileInfo>

namespace {

QWidget* jobsWindow(MainWindow& window) {
    auto* state = new JobsWindowState(window.commands().app().jobs());
    auto* dialog = new JobsDialog(*state, &window);
    state->setParent(dialog);
    return dialog;
}

QWidget* databaseChooser(MainWindow& window) {
    AppStartup& app = window.commands().app();
    const QStringList names = ListDatabases(app.folder().path());
    const int current = int(names.indexOf(QFileInfo(app.database().databasePath()).completeBaseName()));
    return new ChangeDatabaseDialog(names, qMax(0, current), &window);
}

} // namespace

const std::vector<NamedWindow>& NamedWindows() {
    static const std::vector<NamedWindow> windows = {
        {QStringLiteral("jobs"), jobsWindow},
        {QStringLiteral("database"), databaseChooser},
    };
    return windows;
}

QStringList ScreenshotPageNames() {
    QStringList names = MainWindow::pageNames();
    for (const NamedWindow& window : NamedWindows())
        names << window.name;
    return names;
}
