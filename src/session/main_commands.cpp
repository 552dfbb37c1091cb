// The main window's job commands: start-up, loading a job, importing a parts file, the display unit.
#include "session/main_commands.h"

#include "session/app_startup.h"
#include "session/optimize_commands.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/jobs_window_state.h"
#include "data/parts_records.h"
#include "import/import_config.h"
#include "import/import_dialog_state.h"

#include <QFileInfo>
#include <QSqlQuery>

// The four placeholders are filled in order: the product name, the database file, the version and
// the job name.
QString MainWindowCaption(const QString& databaseFile, const QString& version, const QString& jobName) {
    return QStringLiteral("%1 - '%2' - Version: %3 - %4")
        .arg(QLatin1String(main_text::kProductName), databaseFile, version, jobName);
}

MainCommands::MainCommands(AppStartup& app, OptimizeCommands& optimizer, QObject* parent)
    : QObject(parent), m_app(app), m_optimizer(optimizer) {}

bool MainCommands::Start(const QString& commandLineFile) {
    m_commandLineFile = commandLineFile;
    Session& session = m_app.session();
    // Start returns whether the session opened, but the defaults, the import and the job load are
    // tried either way.
    const bool opened = session.open();
    m_optimizer.loadDefaults();
    if (!commandLineFile.isEmpty()) {
        const std::optional<PartsImportResult> imported = ImportFile(commandLineFile);
        // An import that stored rows has loaded its job already.
        if (imported && imported->status != PartsImportResult::Failed &&
            imported->status != PartsImportResult::NeedsDialog)
            return opened;
    }
    // A current job id of 0 or less means no job; jobLoaded is still emitted so the caption and
    // commands update.
    if (m_app.data().currentJobId() > 0)
        LoadJob();
    else
        emit jobLoaded();
    return opened;
}

bool MainCommands::LoadJob() {
    // While the optimizer runs, it returns false before anything is cleared.
    if (m_optimizer.running()) return false;
    Session& session = m_app.session();
    session.clearOptimizationLists();
    const bool read = session.RebuildMaterialsList() == Session::PartsRead::Done;
    // The job's exports go below the jobs folder.
    QString error;
    // A folder that cannot be created is only told to the user; it does not change the result,
    // which reflects the parts read alone.
    if (!m_app.folder().create(&error)) m_app.prompter().inform(error);

    m_noteText.clear();
    // The note is read only with ShowNote on. A failed or empty query leaves m_noteText empty,
    // which batchSummaryHeading then shows.
    if (m_app.data().settings().get<"ShowNote">()) {
        QSqlQuery query(m_app.data().db());
        query.prepare(QStringLiteral("SELECT [Note] FROM [Project] WHERE [ProjectID] = ?"));
        query.addBindValue(m_app.data().currentJobId());
        if (query.exec() && query.next()) m_noteText = query.value(0).toString();
    }
    emit jobLoaded();
    // The optimizer hears of the job only after jobLoaded's receivers have updated.
    m_optimizer.JobOpened();
    return read;
}

JobsOutcome MainCommands::ManageJobs(const std::function<bool(JobsWindowState&)>& runWindow) {
    Session& session = m_app.session();
    Prompter& prompter = m_app.prompter();
    if (m_optimizer.running() || session.busy()) {
        prompter.inform(QLatin1String(kSessionBusyMessage));
        return JobsOutcome::Refused;
    }
    DataModule& data = m_app.data();
    // The job current before the window is kept to decide afterwards whether to reload.
    const int before = data.currentJobId();
    bool partsChanged = false;
    {
        // Jobs added, merged or deleted in the window do not rebuild the list of the job shown.
        const Session::OwnMaterialsList ownList(session);
        // Within this scope the materials list is the shown job's own, and the jobs actions point
        // at this window state. The pointer is reset to null before the state is destroyed at the
        // closing brace.
        JobsWindowState window(m_app.jobs());
        session.setJobsActions(&window);
        const bool chosen = runWindow(window);
        session.setJobsActions(nullptr);
        // Without OK the job current before is restored. partsChanged is then asked about
        // whichever job is current now.
        if (!chosen) window.restorePreviousJob();
        partsChanged = window.partsChanged(data.currentJobId());
    }

    const int now = data.currentJobId();
    bool filterCleared = false;
    if (now > 0) {
        // Only a job with at least one flagged part prompts; asprintf fills the %d with that
        // count.
        const int filtered = CountMarkedParts(data.db(), now, PartMark::Flag);
        if (filtered > 0 && prompter.confirm(QString::asprintf(main_text::kClearFilterQuestion, filtered))) {
            QString error;
            filterCleared = ClearPartMarks(data.db(), now, PartMark::Flag, &error);
            if (!filterCleared) prompter.inform(error);
        }
    }
    // A different job, or changed parts, reloads the job fully. The refresh below runs only when
    // the job shown stays and its filter was cleared.
    if (now != before || partsChanged) {
        LoadJob();
        return JobsOutcome::Loaded;
    }
    // The job shown stays; its parts show their flags anew.
    if (filterCleared && session.parts().isActive()) {
        session.parts().refresh();
        session.parts().CountFiltered();
    }
    return JobsOutcome::Kept;
}

std::optional<PartsImportResult> MainCommands::Import() {
    Prompter& prompter = m_app.prompter();
    const PromptCaption caption(prompter, QLatin1String(main_text::kImportCaption));
    const std::optional<QString> file =
        prompter.askOpenFile(QLatin1String(main_text::kImportPrompt), m_app.folder().jobsPath(),
                             QLatin1String(main_text::kImportFilter));
    // An empty path is treated like a cancelled question.
    if (!file || file->isEmpty()) return std::nullopt;
    return ImportFile(*file);
}

std::optional<QString> MainCommands::chooseConfiguration() {
    Prompter& prompter = m_app.prompter();
    ImportConfigStore store(m_app.data().db());
    const std::optional<QStringList> names = store.names();
    if (!names) {
        prompter.inform(store.errorString());
        return std::nullopt;
    }
    if (names->isEmpty()) {
        prompter.inform(QLatin1String(main_text::kNoConfiguration));
        return std::nullopt;
    }
    // The configuration last used is preselected; when it is not in the list, indexOf gives -1 and
    // the first name is offered.
    const int last = int(names->indexOf(m_app.data().settings().get<"ImportName">()));
    const int chosen =
        prompter.choose(QLatin1String(main_text::kChooseConfiguration), *names, last < 0 ? 0 : last);
    // An answer outside the list, such as a negative one, counts as no choice.
    if (chosen < 0 || chosen >= names->size()) return std::nullopt;
    return names->at(chosen);
}

std::optional<QString> MainCommands::showImportDialog(const QString& file, QString& error) {
    ImportDialogState state(m_app.data().db(), m_app.data().settings(), m_app.prompter());
    state.setTranslator(m_app.session().translator());
    if (!state.open(file)) {
        error = state.errorString();
        return std::nullopt;
    }
    std::optional<QString> chosen = m_importDialog(state);
    // An empty name counts as a cancel.
    if (chosen && chosen->isEmpty()) chosen.reset();
    // However the dialog ended without importing, the configuration it opened with is the one last used.
    if (!chosen) state.cancel();
    return chosen;
}

std::optional<PartsImportResult> MainCommands::ImportFile(const QString& file) {
    Session& session = m_app.session();
    Prompter& prompter = m_app.prompter();
    const PromptCaption caption(prompter, QLatin1String(main_text::kImportCaption));
    // completeBaseName keeps everything before the last dot: "a.b.csv" gives "a.b".
    const QString jobName = QFileInfo(file).completeBaseName();
    if (m_optimizer.running() || session.busy()) {
        prompter.inform(QLatin1String(kSessionBusyMessage));
        return std::nullopt;
    }
    if (!session.ConfirmImportIntoJob(jobName)) return std::nullopt;

    PartsImportResult result = session.ImportPartsFile(file, jobName);
    if (result.status == PartsImportResult::NeedsDialog) {
        QString error;
        const std::optional<QString> config =
            m_importDialog ? showImportDialog(file, error) : chooseConfiguration();
        // A chosen configuration retries the import with it. No choice with no error means the
        // user cancelled. An error from opening the dialog becomes a Failed result that is told
        // below.
        if (config) {
            result = session.ImportPartsFile(file, jobName, *config);
        } else if (error.isEmpty()) {
            return std::nullopt;
        } else {
            result.status = PartsImportResult::Failed;
            result.error = error;
        }
    }
    switch (result.status) {
    case PartsImportResult::Imported:
    case PartsImportResult::MaterialStopped:
        // A stopped material is told before any warnings. Either way the configuration is saved as
        // last used and the job is loaded.
        if (result.status == PartsImportResult::MaterialStopped) prompter.inform(result.error);
        if (!result.warnings.isEmpty()) prompter.inform(result.warnings.join(QLatin1Char('\n')));
        m_app.data().settings().set<"ImportName">(result.configName);
        emit hint(translated(main_text::kImportedHint)
                      .arg(QFileInfo(file).fileName())
                      .arg(result.rows)
                      .arg(result.jobName));
        LoadJob();
        break;
    // NeedsDialog reaches here only if the retry still asks for a dialog; it is told like a
    // failure.
    case PartsImportResult::NeedsDialog:
    case PartsImportResult::Failed:
        prompter.inform(result.error);
        break;
    }
    return result;
}

bool MainCommands::Edging(const std::function<void()>& showWindow) {
    if (m_optimizer.running() || m_app.session().busy()) {
        m_app.prompter().inform(QLatin1String(kSessionBusyMessage));
        return false;
    }
    // A null showWindow skips the window, but the codes are still read anew.
    if (showWindow) showWindow();
    return m_app.session().ReloadEdgingCodes();
}

void MainCommands::SetDisplayUnits(int unit) {
    m_app.session().SetDisplayUnits(unit);
    // Emits the unit the data reports after the change, not the argument.
    emit displayUnitsChanged(displayUnits());
}

int MainCommands::displayUnits() const {
    return int(m_app.data().lengthUnit());
}

QString MainCommands::jobName() const {
    return m_app.data().currentJobName();
}

QString MainCommands::caption() const {
    return MainWindowCaption(QFileInfo(m_app.database().databasePath()).fileName(), ApplicationVersion(),
                             jobName());
}

bool MainCommands::hasMaterials() const {
    return !m_app.session().materialsList().isEmpty();
}

BatchSummaryHeading MainCommands::batchSummaryHeading() const {
    // With ShowNote on, the note is the heading even when it is empty.
    if (m_app.data().settings().get<"ShowNote">()) return {m_noteText, true};
    return {translated(main_text::kBatchSummary), false};
}

QString MainCommands::translated(const char* text) const {
    const QString english = QString::fromLatin1(text);
    const Translator& translate = m_app.session().translator();
    // An empty translator leaves the English text.
    return translate ? translate(english) : english;
}

QList<ColumnWidth> MainCommands::partsGridWidths() const {
    // With RestorePartsGrid off, no file is read, and saving reports success without writing.
    if (!m_app.data().settings().get<"RestorePartsGrid">()) return {};
    return ReadColumnWidths(m_app.folder().filePath(QLatin1String(kPartsGridWidthsFile)));
}

bool MainCommands::savePartsGridWidths(const QList<ColumnWidth>& widths) {
    if (!m_app.data().settings().get<"RestorePartsGrid">()) return true;
    QString error;
    if (WriteColumnWidths(m_app.folder().filePath(QLatin1String(kPartsGridWidthsFile)), widths, &error))
        return true;
    // A write failure is told to the user before false is returned.
    m_app.prompter().inform(error);
    return false;
}
