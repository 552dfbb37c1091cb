#include "ui/named_windows.h"

#include "ui/edge_part_dialog.h"
#include "ui/edging_window.h"
#include "ui/main_window.h"

#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/session.h"

const std::vector<NamedWindow>& NamedWindows() {
    static const std::vector<NamedWindow> windows = {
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
    };
    return windows;
}

QStringList ScreenshotPageNames() {
    QStringList names = MainWindow::pageNames();
    for (const NamedWindow& window : NamedWindows())
        names << window.name;
    return names;
}
