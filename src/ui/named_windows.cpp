#include "ui/named_windows.h"

#include "ui/main_window.h"

const std::vector<NamedWindow>& NamedWindows() {
    static const std::vector<NamedWindow> windows = {};
    return windows;
}

QStringList ScreenshotPageNames() {
    QStringList names = MainWindow::pageNames();
    for (const NamedWindow& window : NamedWindows())
        names << window.name;
    return names;
}
