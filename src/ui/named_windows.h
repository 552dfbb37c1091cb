#pragma once
// The windows besides the main window's pages that a screenshot run can show by name (--page NAME).

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class MainWindow;
class QWidget;

// The parts file the Importing dialog shows when the command line names none.
inline constexpr char kExamplePartsFile[] = "kitchen_part_list_2.csv";

struct NamedWindow {
    QString name;
    // Makes the window for the job shown, parented to the main window and not yet shown; the caller
    // shows it, takes its picture and deletes it. None when it cannot be made (the user was told why).
    std::function<QWidget*(MainWindow&)> create;
};

// One line per window; a window's own file keeps its construction.
const std::vector<NamedWindow>& NamedWindows();
// The first file of that name in a folder "examples" (or "share/voranta/examples") in one of the start
// folders or in a folder above it, the start folders taken in order; empty when there is none.
QString FindExampleFile(const QString& name, const QStringList& startFolders);
// The names --page accepts: the main window's pages, then the windows above.
QStringList ScreenshotPageNames();
