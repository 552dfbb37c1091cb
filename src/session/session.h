#pragma once
// The open job without its windows: the record models of the grids, the edging list, the job's materials
// list and what the last optimization did with each part. The GUI shows it and forwards user actions.

#include "core/units.h"
#include "data/data_module.h"
#include "data/edging_list.h"
#include "data/edging_model.h"
#include "data/material_lookup.h"
#include "data/material_model.h"
#include "data/offcut_model.h"
#include "data/part_model.h"
#include "data/placement_status.h"
#include "optimizer/packing_job.h"
#include "session/import_result.h"
#include "session/job_undo.h"
#include "session/materials_list.h"

#include <QObject>

#include <unordered_set>
#include <vector>

// The text a command refused while the session is busy gives.
inline constexpr char kSessionBusyMessage[] =
    "Voranta is busy optimizing; wait for it to finish or cancel it.";

// The pieces of the session's own messages, each passed through the translation.
namespace session_text {
inline constexpr char kJob[] = "Job";
inline constexpr char kJobExistsContinue[] = "already exists. Do you want to continue with the import?";
inline constexpr char kMaterial[] = "Material";
inline constexpr char kDoesNotExist[] = "Does not exist.";
inline constexpr char kWillBeAdded[] = "Material will be automatically added.";
inline constexpr char kPleaseAdd[] = "Please add material.";
} // namespace session_text

class Session : public QObject, public PlacementStatus {
    Q_OBJECT
public:
    explicit Session(DataModule& data, QObject* parent = nullptr);

    DataModule& data() { return m_data; }
    PartModel& parts() { return m_parts; }
    MaterialModel& materials() { return m_materials; }
    OffcutModel& offcuts() { return m_offcuts; }
    EdgingModel& edgings() { return m_edgings; }
    EdgingList& edgingList() { return m_edgingList; }
    MaterialsList& materialsList() { return m_materialsList; }
    // Undo and redo of the job's changes; every command that writes the job's rows runs through it.
    JobUndo& undo() { return m_undo; }

    // Reads the sheets with the current sheet's off cuts, the edgings and the current job's parts. From
    // then on, a job opened anew through the data module (jobReset) rebuilds the materials list: at once,
    // or when the session stops being busy.
    bool open();

    // Long work (optimizing) is running: import, switching jobs, clearing and every command that writes
    // refuse to start. SessionBusy sets and clears it.
    bool busy() const { return m_busyDepth > 0; }
    // The display unit (0 millimetres, 1 fractional inches, 2 decimal inches) becomes the DisplayUnits
    // setting; the materials list and the grids show their lengths in it.
    void SetDisplayUnits(int unit);
    // Reads the edging codes anew (the edging list the parts grid, the optimizer and the edge editor look
    // codes up in) and shows the parts with them. False, the user told, when they cannot be read.
    bool ReloadEdgingCodes();
    // The translation of the user-interface texts; none leaves them in English.
    void setTranslator(Translator translate) { m_translate = std::move(translate); }
    const Translator& translator() const { return m_translate; }

    // --- The materials list (job_materials.cpp) ---

    // How reading a job's parts into the materials list ended: done, stopped at a material that is missing
    // and may not be added, or failed in the database (or refused while busy); the user has been told.
    enum class PartsRead { Done, MaterialRefused, Failed };

    // Reads the job's parts and makes every part point at a sheet material, adding materials list lines
    // (and, as the AutoAddSheets setting allows, sheets) for the pairs of name and thickness found. The
    // lines built before a stop stay.
    PartsRead OpenJobParts();
    // Loading a job: empties the materials list, runs OpenJobParts without the step after each part save,
    // and selects the first line when it succeeded.
    PartsRead RebuildMaterialsList();
    // The first line of that name and thickness (to the thousandth): Found with its MaterialID, or Missing.
    MaterialResolution FindMaterialEntry(const QString& name, double thickness) const;
    // Makes current the sheet of exactly that name and thickness: Found, or Missing.
    MaterialResolution LocateMaterialByName(const QString& name, double thickness);
    // Tells the user that the material is missing; with AutoAddSheets on, adds it as a sheet of the
    // default size (Found, or Failed when it could not be saved), else Refused.
    MaterialResolution AddMissingMaterial(const QString& name, double thickness);
    // Appends a line for the material and loads its saved plan settings.
    TMaterial& AddMaterialEntry(int materialId, const QString& name, double thickness);

    // --- Importing a parts file (import_job.cpp) ---

    // When the job exists, asks whether to import into it anyway (its parts are replaced); true to go on.
    bool ConfirmImportIntoJob(const QString& jobName);
    // Imports a parts file into the job of that name, created or replaced, with the configuration of that
    // name, else the one last used (NeedsDialog when ShowImport is on or there is none). The file is read
    // and converted before the job is touched; the rows go in with the job in one transaction. Then the
    // materials list is that of the new job, the companion cabinet lists are imported and the parts shown.
    PartsImportResult ImportPartsFile(const QString& file, const QString& jobName,
                                      const QString& configName = {});

    // --- Commands of the grids ---

    // Inverts HasGrain of the current sheet, or Base, Flag or Option of the current part (the caller
    // saves); false, changing nothing, for any other column or while busy.
    bool ToggleField(const QString& column);
    // A tool bar button: dataset 0 parts, 1 sheets, 2 off cuts, 3 edgings, 4 jobs; action 0 insert,
    // 1 delete, 2 edit, 3 save, 4 cancel; confirm says whether a delete asks first. Refused while busy.
    bool NavigateAction(int dataset, int action, Confirm confirm = Confirm::Ask);
    // The jobs window's dataset, for NavigateAction 4; not owned.
    void setJobsActions(RecordActions* jobs) { m_jobsActions = jobs; }

    // --- The last optimization ---

    // Accepted part rows and skipped ones, each once; a skipped row carries its refused instances.
    void setOptimizationLists(std::vector<int> accepted, std::vector<SkippedRow> skipped);
    void clearOptimizationLists() { setOptimizationLists({}, {}); }
    const std::vector<int>& acceptedParts() const { return m_accepted; }
    const std::vector<SkippedRow>& skippedParts() const { return m_skipped; }
    int64_t skippedInstances() const;
    bool wasPlaced(int partRowId) const override;
    bool wasSkipped(int partRowId) const override;

signals:
    void materialsListChanged();
    void busyChanged(bool busy);
    // The materials list was rebuilt because the job was opened anew; the window runs what follows
    // opening a job (OptimizeCommands::JobOpened).
    void jobReloaded(Session::PartsRead result);

public:
    // While alive, a reset of the job leaves the materials list to the caller, which builds it itself (the
    // import; the jobs window, after which the main window loads the job chosen).
    class OwnMaterialsList {
    public:
        explicit OwnMaterialsList(Session& session) : m_session(session) { ++m_session.m_ownListDepth; }
        ~OwnMaterialsList() { --m_session.m_ownListDepth; }
        OwnMaterialsList(const OwnMaterialsList&) = delete;
        OwnMaterialsList& operator=(const OwnMaterialsList&) = delete;

    private:
        Session& m_session;
    };

private:
    friend class SessionBusy;
    // The job was opened anew: the last optimization's lists go and the materials list is rebuilt, or
    // marked to be rebuilt when the session is no longer busy.
    void onJobReset();
    // Refuses a command while the session is busy, telling the user; true when it may go on.
    bool refuseWhileBusy();
    // Loads a material's stored plan settings for the current job; a material without a stored plan
    // keeps the settings of one never optimized.
    void loadSavedPlanSettings(TMaterial& material);
    // The step after a part save: the part's material gets a line, and some line is selected.
    void onPartSaved(int materialId, const QString& name, double thickness);

    // --- Undo (session_undo.cpp) ---

    // Makes every save and delete of the parts, sheets and off-cuts grids a step of the undo stack.
    void connectUndo();
    // A grid's write as one step: named after the row, its scope the row's key.
    bool journalWrite(const RecordModel& model, const RecordModel::Write& write,
                      const std::function<bool()>& apply, QString& error);
    QString undoStepName(const RecordModel& model, const RecordModel::Write& write) const;
    // Cancels the grids' rows in edit mode; true when there was one.
    bool dropPendingEdits();
    // An undo or redo rewrote rows of the table: the models showing it read them again, as after an edit.
    void onRowsRestored(const QString& table);
    // Every material of the job's parts has its line, as after each part's save.
    void addMissingMaterialLines();
    QString translated(const char* text) const;

    DataModule& m_data;
    EdgingList m_edgingList;
    MaterialModel m_materials;
    OffcutModel m_offcuts;
    EdgingModel m_edgings;
    PartModel m_parts;
    MaterialsList m_materialsList;
    JobUndo m_undo;
    Translator m_translate;
    RecordActions* m_jobsActions = nullptr;
    std::vector<int> m_accepted;
    std::vector<SkippedRow> m_skipped;
    std::unordered_set<int> m_acceptedSet, m_skippedSet;
    int m_busyDepth = 0;
    int m_ownListDepth = 0;
    bool m_opened = false;
    bool m_rebuildPending = false;
};

// Keeps the session busy for as long as it lives.
class SessionBusy {
public:
    explicit SessionBusy(Session& session);
    ~SessionBusy();
    SessionBusy(const SessionBusy&) = delete;
    SessionBusy& operator=(const SessionBusy&) = delete;

private:
    Session& m_session;
};
