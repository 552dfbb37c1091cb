#pragma once
// The main window's commands besides optimizing, without widgets: opening the job at start-up (with the
// parts file named on the command line), Import, loading a job, the display unit and the caption.

#include "data/column_widths.h"
#include "session/import_result.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppStartup;
class ImportDialogState;
class JobsWindowState;
class OptimizeCommands;

// The texts of the window's own messages and questions.
namespace main_text {
inline constexpr char kProductName[] = "Voranta";
inline constexpr char kImportCaption[] = "Import";
inline constexpr char kImportPrompt[] = "Import a parts file";
inline constexpr char kImportFilter[] = "CSV files (*.csv);;Text files (*.txt);;All files (*)";
inline constexpr char kChooseConfiguration[] = "Import configuration";
inline constexpr char kNoConfiguration[] = "There is no import configuration to read the file with.";
inline constexpr char kBatchSummary[] = "Batch Summary";
inline constexpr char kEdgingItem[] = "&Edging";
inline constexpr char kEdgingHint[] = "The edgings: their codes, colours, thicknesses and costs";
inline constexpr char kEditMenu[] = "&Edit";
inline constexpr char kJobsButton[] = "&Jobs";
inline constexpr char kJobsMenuItem[] = "Manage &Jobs";
inline constexpr char kJobsHint[] = "Add, rename, merge, delete and choose jobs";
// Formatted with the number of filtered parts.
inline constexpr char kClearFilterQuestion[] =
    "This job has %d filtered parts. \n Would you like to Clear the Filter?";
inline constexpr char kImportedHint[] = "%1: %2 part rows imported into job %3";
inline constexpr char kJobShownHint[] = "The job shown";
inline constexpr char kCancelledHint[] = "Optimization cancelled; the last results are kept";
inline constexpr char kHelpFileMissing[] = "The help file %1 is not there.";
inline constexpr char kHelpFileFailed[] = "The help file %1 could not be opened.";
inline constexpr char kAboutTitle[] = "About Voranta";
inline constexpr char kAboutText[] = "<b>Voranta</b><br>Panel-cutting optimizer<br>Version %1<br><br>"
                                     "Database: %2<br>Data folder: %3";
inline constexpr char kNoPartsFile[] =
    "No parts file to show the Importing dialog over: name one on the command line.";
} // namespace main_text

// How the Jobs command ended.
enum class JobsOutcome {
    Refused, // an optimization runs; the user was told
    Kept,    // the job shown stays (the same job, its parts unchanged)
    Loaded,  // another job, or none, was loaded, or the job's parts changed and it was loaded again
};

// The heading over the batch statistics: the job's note (ShowNote on) or the words "Batch Summary".
struct BatchSummaryHeading {
    QString text;
    bool isNote = false;
    bool operator==(const BatchSummaryHeading&) const = default;
};

// Shows the Importing dialog over its state, opened for the file to import: the name of the configuration
// to import with, or none when the user cancelled.
using ImportDialogRunner = std::function<std::optional<QString>(ImportDialogState& state)>;

// The window caption: the program, the database file, the version and the job.
QString MainWindowCaption(const QString& databaseFile, const QString& version, const QString& jobName);

class MainCommands : public QObject {
    Q_OBJECT
public:
    MainCommands(AppStartup& app, OptimizeCommands& optimizer, QObject* parent = nullptr);

    // Start-up once the window stands: the sheets and edgings are read, the optimizer controls take their
    // defaults, a parts file named on the command line (none when empty) is imported into the job named
    // after it, and otherwise the job of the last run is loaded. False when the session could not be read.
    bool Start(const QString& commandLineFile = {});

    // "Load job": the current job's materials list is built anew (every result in memory dropped, each
    // material's stored plan read) and, when OptimizeOnOpen is on, a batch starts. False while an
    // optimization runs or when the parts could not be read.
    bool LoadJob();

    // "Import": asks for the file first, so a cancelled question leaves the job shown as it was; then
    // the import into the job named after the file (see ImportFile). No value when nothing was imported
    // because the user cancelled.
    std::optional<PartsImportResult> Import();
    // "Jobs": runWindow shows the jobs window over its state and answers whether a job was chosen with OK.
    // Refused while an optimization runs. While the window is open the materials list stays the one of the
    // job shown. Afterwards the job chosen with OK is current, else the job current before (none when it
    // was deleted). When that job has filtered parts the user is asked whether to clear the filter. The
    // job is loaded when it is not the job shown before or its parts changed meanwhile.
    JobsOutcome ManageJobs(const std::function<bool(JobsWindowState&)>& runWindow);
    // A parts file into the job named after it (its name without the extension): an existing job is
    // replaced only when the user confirms; when the file needs the Importing dialog (ShowImport on, or
    // no configuration last used) it is shown, else, without one, the user chooses a configuration by name.
    // Failures are told to the user and leave the job shown as it was; an import that stored rows loads
    // the new job. No value when the user cancelled.
    std::optional<PartsImportResult> ImportFile(const QString& file);

    // The Importing dialog of the window; none (the command line, the tests) chooses by name instead.
    void setImportDialog(ImportDialogRunner show) { m_importDialog = std::move(show); }
    // The parts file Start was given; empty when none.
    QString commandLineFile() const { return m_commandLineFile; }
    // "Edging": refused while an optimization runs (the user told); otherwise showWindow shows the edging
    // window, and then the edging codes are read anew. False when refused or the codes cannot be read.
    bool Edging(const std::function<void()>& showWindow);

    // The Units menu: 0 millimetres, 1 fractional inches, 2 decimal inches.
    void SetDisplayUnits(int unit);
    int displayUnits() const;

    // The parts grid's column widths of the last run ("parts.txt" in the data folder), none when the
    // RestorePartsGrid setting is off.
    QList<ColumnWidth> partsGridWidths() const;
    // Keeps the widths for the next run when RestorePartsGrid is on; false (the user told) when the file
    // cannot be written.
    bool savePartsGridWidths(const QList<ColumnWidth>& widths);

    QString caption() const;
    QString jobName() const;
    // The job commands (Optimize, Batch and the printing commands) need a material line.
    bool hasMaterials() const;
    BatchSummaryHeading batchSummaryHeading() const;

    AppStartup& app() { return m_app; }
    OptimizeCommands& optimizer() { return m_optimizer; }

signals:
    // A job was loaded or imported: caption, heading and the enabled commands change.
    void jobLoaded();
    void displayUnitsChanged(int unit);
    // A short line for the hint label about what a command did.
    void hint(const QString& text);

private:
    std::optional<QString> chooseConfiguration();
    // The dialog over the file; error is set when the file cannot be shown.
    std::optional<QString> showImportDialog(const QString& file, QString& error);
    // One of the texts above as the session's translation shows it.
    QString translated(const char* text) const;

    AppStartup& m_app;
    OptimizeCommands& m_optimizer;
    ImportDialogRunner m_importDialog;
    QString m_commandLineFile;
    QString m_noteText;
};
