/*
 * Runs the main window's DXF commands on top of the export functions. Export runs one or two DXF
 * groups through exportGroup. Each group asks for a batch number and the reminder, builds its
 * settings with exportSettings, calls ExportPlans, reports the result and stamps batch numbers as
 * one undo step. probe and partFilePath share the part file names that names() builds when first
 * needed; they stay cached until a parts-model signal, a job change or a change of the
 * cabinet-folders switch marks them stale. sheetFilePath and openFile find existing files and
 * report missing ones before the caller's opener runs.
 */
#include "session/dxf_commands.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/settings.h"
#include "optimizer/material.h"
#include "optimizer/plan_store.h"
#include "rules/dxf_data.h"
#include "session/app_startup.h"
#include "session/session.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The upper limit offered by the batch-number dialog; the lower limit is 1.
constexpr int kMaxBatch = 1000000;

} // namespace

// m_launchCam starts as a wrapper around LaunchCamProgram so Export can call it the same way
// whether or not setCamLauncher replaced it.
DxfCommands::DxfCommands(AppStartup& app, QObject* parent)
    : QObject(parent), m_app(app),
      m_launchCam([](const QString& program, QString* error) { return LaunchCamProgram(program, error); }) {
    // The names follow the job's rows.
    PartModel& parts = app.session().parts();
    // One lambda serves every structural signal: any reset, insertion or removal of rows only
    // marks the cached names stale, and the next names() call reads the rows again from the
    // database.
    const auto invalidate = [this] { invalidateNames(); };
    connect(&parts, &QAbstractItemModel::modelReset, this, invalidate);
    connect(&parts, &QAbstractItemModel::rowsInserted, this, invalidate);
    connect(&parts, &QAbstractItemModel::rowsRemoved, this, invalidate);
    // An edit confined to the DXF column or the columns after it leaves the cache alone, because
    // both ends of the range must be at or right of DXF. A range starting at column 0 marks the
    // names stale.
    connect(&parts, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // The DXF columns themselves change no name.
                if (from.column() < PartModel::DXF || to.column() < PartModel::DXF) invalidateNames();
            });
    // Another job means other part rows, so names cached for the previous job must not be reused.
    connect(&app.data(), &DataModule::currentJobChanged, this, invalidate);
}

// The English text is passed through the session's translator when one is set, and returned
// unchanged otherwise.
QString DxfCommands::text(const char* english) const {
    const Translator& translate = m_app.session().translator();
    const QString plain = QString::fromUtf8(english);
    return translate ? translate(plain) : plain;
}

// Collects the folders, the job, the switches, the layers, the label choices and the unit. It also
// reads the part rows and the rule sets of the given materials. The layout is the current
// material's, or 0 when no material is current. The settings are returned even when loading fails;
// the caller sees the failure only through a non-empty error.
DxfExportSettings DxfCommands::exportSettings(const std::vector<const TMaterial*>& materials,
                                              QString* error) const {
    TDxfData& machining = m_app.machining();
    DataModule& data = m_app.data();
    DxfExportSettings s;
    s.jobsFolder = m_app.folder().jobsPath();
    s.jobName = data.currentJobName();
    s.switches = machining.switches();
    s.layers = machining.layerNames();
    s.labelChoices = machining.labelChoices();
    s.unit = data.lengthUnit();
    const TMaterial* current = m_app.session().materialsList().current();
    s.layout = current ? current->layout : 0;
    s.partRows = JobPartFileRows(data.db(), data.currentJobId());
    s.drawerCutterDiameter = machining.drawers().number("EditDrawerBlindBitSize");
    QString rulesError;
    if (!LoadExportRuleSets(data.db(), materials, s.ruleSets, &rulesError) && error) *error = rulesError;
    if (!s.drawers.load(machining, &rulesError) && error) *error = rulesError;
    return s;
}

// The settings are built for this one material, and the layout is replaced by this material's own,
// not the current material's. The free PreviewSheet then does the drawing.
bool DxfCommands::PreviewSheet(const TMaterial& material, const tFreeRect& piece, TPreview& preview,
                               QString* error) const {
    DxfExportSettings s = exportSettings({&material}, error);
    s.layout = material.layout;
    return ::PreviewSheet(material, piece, s, preview, error);
}

bool DxfCommands::previewShowsText() const {
    return m_app.machining().switches().flag("cbShowTextDXF");
}

PreviewStyle DxfCommands::previewStyle() const {
    PreviewStyle style;
    style.showStart = m_app.machining().switches().flag("cbShowStart");
    return style;
}

// Every return path leaves outcome.ok false only for a refusal or a failed group. A cancelled
// batch dialog gives ok true with cancelled true.
DxfCommandOutcome DxfCommands::Export() {
    DxfCommandOutcome outcome;
    Session& session = m_app.session();
    Prompter& prompter = m_app.data().prompter();
    // A second command while the session is busy is refused at once, so two exports never run
    // together.
    if (session.busy()) {
        prompter.inform(text(kSessionBusyMessage));
        outcome.ok = false;
        return outcome;
    }
    // The guard object lives until Export returns, so the session stays busy through both groups
    // and the CAM launch.
    const SessionBusy exporting(session);
    const SetupConfig& config = m_app.database().config();
    TDxfData& machining = m_app.machining();
    const bool twice = config.dxfTwice;
    const DxfSwitchMask first = DxfSwitchMask(m_app.data().jobBits());
    const DxfSwitchMask second = DxfSwitchMask(m_app.data().jobBits2());
    // The first group's switches are in force again however the command ends.
    struct RestoreFirst {
        TDxfData& machining;
        bool twice;
        DxfSwitchMask mask;
        ~RestoreFirst() {
            if (twice) machining.applySwitchMask(mask);
        }
    } restore{machining, twice, first};

    bool launchCam = false;
    QSet<QString> written;
    // With one group (twice false) the switches are used as they stand, and exportGroup gets group
    // 0, which selects the generic caption.
    if (twice) machining.applySwitchMask(first);
    GroupEnd end = exportGroup(twice ? 1 : 0, twice, outcome, launchCam, written);
    // The second group runs only when the first ended Done and Bits2 is non-zero. A declined
    // reminder also counts as Done, so skipping the first group still lets the second run.
    if (end == GroupEnd::Done && twice && second != 0) {
        machining.applySwitchMask(second);
        end = exportGroup(2, twice, outcome, launchCam, written);
        machining.applySwitchMask(first);
    }
    // Example: the first group writes 4 files and the second group's batch dialog is cancelled. ok
    // is true, cancelled is true and fileCount is 4, so the names are invalidated but the CAM
    // program is not started.
    outcome.ok = end != GroupEnd::Failed;
    outcome.cancelled = end == GroupEnd::Cancelled;
    if (outcome.fileCount > 0) {
        invalidateNames();
        emit filesWritten();
    }
    // launchCam holds the answer of the last group that reached its report. The CAM program starts
    // only when every group ended Done.
    if (end == GroupEnd::Done && launchCam) {
        QString error;
        outcome.camStarted = m_launchCam(config.camProgram, &error);
        if (!outcome.camStarted) prompter.inform(error);
    }
    return outcome;
}

// Returns Failed after reporting any error, Cancelled only from the batch dialog, and Done
// otherwise. written gathers the absolute paths of every file this command has written so far.
DxfCommands::GroupEnd DxfCommands::exportGroup(int group, bool twice, DxfCommandOutcome& outcome,
                                               bool& launchCam, QSet<QString>& written) {
    DataModule& data = m_app.data();
    Prompter& prompter = data.prompter();
    const CncSwitches& switches = m_app.machining().switches();
    const bool batches = switches.flag("cbDxfEnableBatch");
    int batch = 0;
    if (batches) {
        QString error;
        const int next = NextBatchNumber(data.db(), data.currentJobId(), &error);
        // NextBatchNumber signals a database error with a value below 1. The message is shown and
        // the group fails before any dialog appears.
        if (next < 1) {
            prompter.inform(error);
            return GroupEnd::Failed;
        }
        const PromptCaption caption(prompter, text(dxf_command_text::kBatchCaption));
        const std::optional<int> chosen =
            prompter.askInteger(text(dxf_command_text::kNextBatch), next, 1, kMaxBatch);
        if (!chosen) return GroupEnd::Cancelled;
        batch = *chosen;
    }
    // Group 1 and group 2 get their own captions; group 0, the single-group case, gets the generic
    // one.
    const char* captionText = group == 1   ? dxf_command_text::kFirstGroup
                              : group == 2 ? dxf_command_text::kSecondGroup
                                           : dxf_command_text::kDxfExport;
    const PromptCaption caption(prompter, text(captionText));
    // Declining the reminder skips this group but returns Done. The group therefore writes nothing
    // and asks nothing more, and launchCam is false.
    if (data.settings().get<"ShowReminders">() &&
        !prompter.confirm(text(dxf_command_text::kExportQuestion))) {
        launchCam = false;
        return GroupEnd::Done;
    }

    // Every material of the list is passed on; the exporter itself skips the unchecked ones.
    std::vector<const TMaterial*> materials;
    const MaterialsList& list = m_app.session().materialsList();
    for (int i = 0; i < list.count(); ++i)
        materials.push_back(&list.at(i));
    QString rulesError;
    DxfExportSettings settings = exportSettings(materials, &rulesError);
    // A read error in the rule sets or the drawers ends the group before anything is cleared or
    // written, so the report shows 0 files.
    if (!rulesError.isEmpty()) {
        prompter.inform(text(dxf_export_report_text::kExportFailed).arg(0).arg(rulesError));
        return GroupEnd::Failed;
    }
    settings.batch = batch;
    // With two groups and no batch folders both write into the job's folder: the clearing stays out of
    // its sub-folders, and never takes what the first group has just written.
    settings.cleanDescends = !(twice && !batches);
    // The earlier group's files are passed as files to keep, so this group's clearing leaves them
    // in place.
    settings.keepFiles = written;
    const DxfExportResult result = ExportPlans(materials, settings);
    outcome.fileCount += result.fileCount;
    outcome.files += result.files;
    // Paths are stored absolute so that clearEarlier's comparison in the next group matches them
    // exactly.
    for (const QString& file : result.files)
        written.insert(QFileInfo(file).absoluteFilePath());

    // A failure can come after some files were written. The report shows that count, and the
    // command stops without the CAM question.
    if (!result.ok) {
        prompter.inform(text(dxf_export_report_text::kExportFailed).arg(result.fileCount).arg(result.error));
        return GroupEnd::Failed;
    }
    // Parts whose rule set does not exist were machined with "default": the user is told which names.
    if (!result.unknownRuleSets.isEmpty())
        prompter.inform(text(dxf_export_report_text::kUnknownRuleSets)
                            .arg(result.unknownRuleSets.join(QStringLiteral(", "))));
    if (result.fileCount == 0) {
        prompter.inform(text(dxf_export_report_text::kNoFiles));
        launchCam = false;
    } else if (m_app.database().config().dxfCount) {
        launchCam = prompter.confirm(text(dxf_export_report_text::kSavedAskCam)
                                         .arg(result.fileCount)
                                         .arg(result.seconds, 0, 'f', 3)
                                         .arg(QDir::toNativeSeparators(result.root)));
    } else {
        launchCam = false;
    }

    // Only a chosen batch with placed parts is stamped. The undo scope covers the Batch column of
    // the job's Parts rows, so undo restores the earlier numbers.
    if (batch > 0 && !result.placedRows.isEmpty()) {
        QString error;
        const bool stamped = m_app.session().undo().run(
            text(dxf_command_text::kBatchStep).arg(batch),
            UndoScope{QStringLiteral("Parts"),
                      QStringLiteral("ID"),
                      QStringLiteral("[ProjectID] = ?"),
                      {data.currentJobId()},
                      {QStringLiteral("Batch")}},
            [&] { return StampBatch(data.db(), result.placedRows, batch, &error); });
        if (!stamped) {
            // StampBatch leaves error empty when the undo machinery itself failed; the undo's own
            // message is shown in that case.
            if (error.isEmpty()) error = m_app.session().undo().errorString();
            prompter.inform(text(dxf_command_text::kStampFailed).arg(batch).arg(error));
            return GroupEnd::Failed;
        }
        // The parts grid is refreshed so its Batch column and DXF column show the new numbers.
        m_app.session().parts().refresh();
    }
    return GroupEnd::Done;
}

// Only the cabinetFolders part of the layout is compared with the cached names. A change of the
// batch or one-part switches reuses the cached names until invalidateNames is called.
const PartFileNames& DxfCommands::names() const {
    const DxfExportLayout layout = DxfLayoutOf(m_app.machining().switches());
    // The switches decide the names too.
    if (!m_namesValid || !m_names || m_namesCabinetFolders != layout.cabinetFolders) {
        const DataModule& data = m_app.data();
        m_names.emplace(JobPartFileRows(data.db(), data.currentJobId()), layout);
        m_namesCabinetFolders = layout.cabinetFolders;
        m_namesValid = true;
    }
    return *m_names;
}

// The root depends on the row's batch and on the switches. When ExportRoot gives no root, the path
// is empty and probe reports no file.
QString DxfCommands::partFilePath(qint64 rowId, int batch) const {
    const DxfExportLayout layout = DxfLayoutOf(m_app.machining().switches());
    const std::optional<QString> root =
        ExportRoot(m_app.folder().jobsPath(), m_app.data().currentJobName(), batch, layout);
    if (!root) return {};
    return names().path(*root, rowId);
}

// Reads the row's ID and Batch columns. An empty path leaves the default PartDxf; otherwise the
// file name is given whether or not the file exists, with exists telling which.
PartModel::PartDxf DxfCommands::probe(const PartModel::Record& row) const {
    PartModel::PartDxf out;
    const qint64 id = row[std::size_t(PartModel::ID)].toLongLong();
    const int batch = row[std::size_t(PartModel::Batch)].toInt();
    const QString path = partFilePath(id, batch);
    if (path.isEmpty()) return out;
    out.name = QFileInfo(path).fileName();
    out.exists = QFileInfo(path).isFile();
    return out;
}

// The search order is: the job root in the flat layout, then the job root in the folder layout,
// then each Batch_N folder, newest first, in the same two layouts. The first existing file wins.
QString DxfCommands::sheetFilePath(const TMaterial& material, int planNumber) const {
    const QString jobs = m_app.folder().jobsPath();
    const QString job = m_app.data().currentJobName();
    const QString name = MaterialFileName(material.thickness, material.name);
    DxfExportLayout flat;
    DxfExportLayout folders;
    folders.cabinetFolders = true;
    const std::optional<QString> root = ExportRoot(jobs, job, 0, flat);
    if (!root) return {};
    const QString flatPath = SheetFilePath(*root, name, planNumber, flat);
    QStringList roots{*root};
    // The batch folders, newest first.
    QList<int> batches;
    // Only folder names made of "Batch_" and digits count; for example, "Batch_old" is ignored.
    static const QRegularExpression batchFolder(QStringLiteral("^Batch_([0-9]+)$"));
    for (const QString& entry : QDir(*root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = batchFolder.match(entry);
        if (m.hasMatch()) batches.append(m.captured(1).toInt());
    }
    // The batch numbers are sorted as numbers: Batch_10 comes before Batch_2.
    std::sort(batches.begin(), batches.end(), std::greater<>());
    DxfExportLayout batched;
    batched.batchEnabled = true;
    for (const int b : batches)
        if (const std::optional<QString> r = ExportRoot(jobs, job, b, batched)) roots.append(*r);
    for (const QString& r : roots)
        for (const DxfExportLayout& layout : {flat, folders}) {
            const QString path = SheetFilePath(r, name, planNumber, layout);
            if (QFileInfo(path).isFile()) return path;
        }
    return flatPath;
}

bool DxfCommands::openFile(const QString& path, const FileOpener& open) {
    Prompter& prompter = m_app.data().prompter();
    // An empty path or a path that is not a regular file is reported and never reaches the opener,
    // so nothing is created.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        prompter.inform(
            QStringLiteral("%1 %2").arg(text(dxf_command_text::kNotFound), QDir::toNativeSeparators(path)));
        return false;
    }
    if (open(path)) return true;
    prompter.inform(text(dxf_command_text::kNotOpened).arg(QDir::toNativeSeparators(path)));
    return false;
}

bool DxfCommands::OpenPartFile(qint64 rowId, int batch, const FileOpener& open) {
    return openFile(partFilePath(rowId, batch), open);
}

bool DxfCommands::OpenSheetFile(const TMaterial& material, int planNumber, const FileOpener& open) {
    return openFile(sheetFilePath(material, planNumber), open);
}
