#pragma once
// The windows besides the main window's pages that a screenshot run can show by name (--page NAME).

#include <QString>

#include <functional>
#include <vector>

class MainWindow;
class QWidget;

struct NamedWindow {
    QString name;
    // Makes the window for the job shown, parented to the main window and not yet shown; the caller
    // shows it, takes its picture and deletes it.
    std::function<QWidget*(MainWindow&)> create;
};

// One line per window; a window's own file keeps its construction.
const std::vector<NamedWindow>& NamedWindows();
// The names --page accepts: the main window's pages, then the windows above.
QStringList ScreenshotPageNames();
