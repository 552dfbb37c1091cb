// Importing a parts file into a job: the configuration, the job, the rows with their materials, the
// materials list and the companion cabinet lists.
#include "session/session.h"

#include "data/job_store.h"
#include "data/sql_savepoint.h"
#include "import/import_config.h"
#include "import/import_rows.h"
#include "import/stored_import_rules.h"

#include <QFileInfo>

namespace {

// The session's three material lookups, in the order the import tries them.
class SessionMaterialResolver final : public ImportMaterialResolver {
public:
    explicit SessionMaterialResolver(Session& session) : m_session(session) {}
    MaterialResolution findInJob(const QString& name, double thickness) override {
        return m_session.FindMaterialEntry(name, thickness);
    }
    MaterialResolution locateSheet(const QString& name, double thickness) override {
        return m_session.LocateMaterialByName(name, thickness);
    }
    MaterialResolution addMissing(const QString& name, double thickness) override {
        return m_session.AddMissingMaterial(name, thickness);
    }

private:
    Session& m_session;
};

PartsImportResult Failed(PartsImportResult result, const QString& error) {
    result.status = PartsImportResult::Failed;
    result.error = error;
    result.rows = result.skippedLines = 0;
    result.newMaterialLines.clear();
    result.warnings.clear();
    return result;
}

} // namespace

bool Session::ConfirmImportIntoJob(const QString& jobName) {
    JobStore jobs(m_data);
    if (!jobs.jobExists(jobName)) return jobs.errorString().isEmpty();
    return m_data.prompter().confirm(
        QStringLiteral("%1 %2 %3")
            .arg(translated(session_text::kJob), jobName, translated(session_text::kJobExistsContinue)));
}

PartsImportResult Session::ImportPartsFile(const QString& file, const QString& jobName,
                                           const QString& configName) {
    PartsImportResult result;
    result.jobName = jobName;
    if (busy()) return Failed(result, translated(kSessionBusyMessage));
    const SessionBusy importing(*this);
    const OwnMaterialsList ownList(*this);
    const bool named = !configName.isEmpty();
    result.configName = named ? configName : m_data.settings().get<"ImportName">();
    if (!named && (m_data.settings().get<"ShowImport">() || result.configName.isEmpty())) {
        result.status = PartsImportResult::NeedsDialog;
        return result;
    }
    ImportConfigStore store(m_data.db());
    const std::optional<bool> exists = store.exists(result.configName);
    if (!exists) return Failed(result, store.errorString());
    if (!*exists) {
        if (!named) {
            // The configuration last used is gone: the dialog chooses another.
            result.status = PartsImportResult::NeedsDialog;
            return result;
        }
        return Failed(result,
                      QStringLiteral("There is no import configuration named \"%1\"").arg(configName));
    }
    const std::optional<ImportConfig> config = store.read(result.configName);
    if (!config) return Failed(result, store.errorString());

    // The sheets as stored now: the import looks materials up among them.
    if (!m_materials.refresh()) return Failed(result, QStringLiteral("Cannot read the sheets"));
    // The whole file is read before the job is touched, so a line that cannot be read changes nothing.
    StoredImportRules rules(m_data.db(), m_data.prompter());
    if (!rules.load()) return Failed(result, rules.errorString());
    ImportedFile rows;
    QString error;
    if (!ReadImportFile(file, *config, m_data.evaluator(), rules, rows, error)) return Failed(result, error);
    result.skippedLines = rows.skippedLines;
    result.warnings = rows.warnings;

    // The job and its rows in one transaction; on a failure the job that was current stays so. It locks the
    // database for writing from the start, so that the materials found or added inside are those stored.
    const int previousId = m_data.currentJobId();
    const QString previousName = m_data.currentJobName();
    const int previousBits = m_data.jobBits(), previousBits2 = m_data.jobBits2();
    const QString previousRemembered = m_data.settings().get<"ProjectName">();
    const int previousSelected = m_materialsList.selected();
    MaterialsList::Lines previousLines = m_materialsList.takeLines();
    const auto restore = [&](const QString& why) {
        m_data.setCurrentJob(previousId, previousName, previousBits, previousBits2);
        m_data.settings().set<"ProjectName">(previousRemembered);
        m_materialsList.restoreLines(std::move(previousLines), previousSelected);
        m_materials.refresh();
        return Failed(result, why);
    };
    {
        // Messages wait until the rows are kept or undone.
        const MessageHold held = m_data.holdMessages();
        SqlSavepoint transaction(m_data.db(), SqlSavepoint::Lock::Immediate);
        if (!transaction.isActive()) return restore(transaction.errorString());
        JobStore jobs(m_data);
        const bool replace = jobs.jobExists(jobName);
        if (!jobs.errorString().isEmpty()) return restore(jobs.errorString());
        if (!jobs.createOrReplaceJob(replace, jobName)) {
            transaction.rollback();
            return restore(jobs.errorString().isEmpty()
                               ? QStringLiteral("The job name \"%1\" cannot be used").arg(jobName)
                               : jobs.errorString());
        }
        result.projectId = m_data.currentJobId();
        SessionMaterialResolver resolver(*this);
        const ImportWriteResult written = WriteImportedParts(m_data.db(), result.projectId, rows.parts,
                                                             resolver, QFileInfo(file).fileName());
        if (written.status == ImportWriteResult::Failed) {
            transaction.rollback();
            return restore(written.error);
        }
        // The companion lists go in the same transaction, so an import that is interrupted keeps nothing.
        result.cabinetLists =
            ImportCabinetLists(m_data, file, config->delimiter, config->hasHeader, config->inches());
        if (!transaction.commit()) return restore(transaction.errorString());
        result.rows = written.rows;
        for (const NewMaterialLine& line : written.newMaterials) {
            AddMaterialEntry(line.materialId, line.name, line.thickness);
            result.newMaterialLines << QStringLiteral("%1 - %2").arg(
                FormatLength(m_data.lengthUnit(), line.thickness), line.name);
        }
        if (written.status == ImportWriteResult::MaterialStopped) {
            result.status = PartsImportResult::MaterialStopped;
            result.error = written.error;
        } else {
            result.status = PartsImportResult::Imported;
            if (!m_materialsList.isEmpty()) m_materialsList.select(0);
        }
    }
    rows = {}; // stored: let go before the grid reads them again
    clearOptimizationLists();
    emit materialsListChanged();

    if (result.cabinetLists.status == CabinetListsResult::Failed)
        result.warnings
            << QStringLiteral("The cabinet lists were not imported: %1").arg(result.cabinetLists.error);
    result.warnings << result.cabinetLists.warnings;

    QString why;
    if (!m_edgingList.RebuildEdgingList(m_data.db(), &why)) m_data.prompter().inform(why);
    m_materials.refresh();
    // The grid shows the new job's parts; a session whose grid was never read (the command line) does not
    // read them.
    if (m_parts.isActive()) m_parts.refresh();
    m_parts.CountFiltered();
    m_parts.CountSelected();
    return result;
}
