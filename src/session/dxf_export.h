#pragma once
// The cut-plan DXF export without widgets: the sheet files of every plan of the job's materials (or one
// file per part row), each part's outline and its engraved label, "parts.csv", and the batch stamp. The
// main window and voranta-cli both run it and show its report.

#include "core/units.h"
#include "dxf/drawer_machining.h"
#include "dxf/export_paths.h"
#include "dxf/part_machining.h"
#include "rules/cnc_switches.h"
#include "rules/label_choices.h"
#include "rules/layer_names.h"
#include "rules/rule_set.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QSqlDatabase;
class TMaterial;
class TPreview;
struct tFreeRect;

namespace dxf_export_report_text {
inline constexpr char kNoFiles[] = "No Dxf files.";
inline constexpr char kSavedAskCam[] =
    "Saved %1 Dxf files in %2 seconds stored in folder:\n\n%3 \n\nDo you want to launch your CAM software?";
inline constexpr char kExportFailed[] = "The DXF export stopped after %1 files: %2";
inline constexpr char kCamMissing[] = "The CAM program %1 does not exist.";
inline constexpr char kCamNotStarted[] = "The CAM program %1 could not be started.";
inline constexpr char kUnknownRuleSets[] =
    "No rule set is named %1; those parts were machined with the default set.";
} // namespace dxf_export_report_text

// What an export reads besides the plans.
struct DxfExportSettings {
    QString jobsFolder; // the data folder's "Jobs"
    QString jobName;
    int batch = 0; // 0: no batch
    CncSwitches switches;
    LayerNames layers;
    std::array<LabelChoice, PartTypeCount> labelChoices{};
    LengthUnit unit = LengthUnit::Millimetres; // inches of either kind write inch files
    int layout = 0;                            // the plan view's orientation 0..3
    // The job's part rows the one-part files are named from (JobPartFileRows), as the parts grid names
    // them, so an export of some materials names every file as the whole job's export does. Empty: the rows
    // of the plans exported.
    QList<PartFileFields> partRows;
    // What is cleared before writing: everything earlier exports left in the export's folder, or only the
    // files of the materials (and part rows) given, which this export replaces.
    enum class Clean { WholeExport, ReplacedOnly };
    Clean clean = Clean::WholeExport;
    // The whole-export clearing goes into sub-folders; when clear, only the export's folder itself.
    bool cleanDescends = true;
    // Files an earlier run of the same command wrote (the first DXF group): never cleared.
    QSet<QString> keepFiles;
    // The stored rule sets the parts name (LoadExportRuleSets); empty: every part gets the built-in values.
    RuleSetCatalog ruleSets;
    double drawerCutterDiameter = 8; // the current drawer system's blind bit
    // The drawer systems the drawer parts and the cabinet system holes are machined with
    // (DrawerCatalog::load); empty: no drawer machining.
    DrawerCatalog drawers;
};

struct DxfExportResult {
    bool ok = true;
    QString error;     // why it stopped
    QString root;      // the export's folder
    int fileCount = 0; // files written, also when it stopped
    QStringList files; // their paths
    // The part rows placed in the exported plans, ascending: the rows the batch stamp marks.
    QList<qint64> placedRows;
    // Rule names of parts that match no stored rule set, as the parts spell them (trimmed), each once:
    // those parts were machined with "default".
    QStringList unknownRuleSets;
    double seconds = 0;
};

// The layout switches of an export.
DxfExportLayout DxfLayoutOf(const CncSwitches& switches);

// Exports the plans of the materials that hold a result: one sheet file per plan (a plan cut from several
// stock pieces is one file), or with "One Part Per DXF" one file per part row; then "parts.csv" in the
// export's folder and in the jobs folder when there are lines. What earlier exports left there is cleared
// first (only what exports make). A failure stops the export and says how many files it wrote.
DxfExportResult ExportPlans(const std::vector<const TMaterial*>& materials,
                            const DxfExportSettings& settings);

// The nested preview of one plan: the export's own per-sheet and per-part routine for the stock piece,
// writing no file, its shapes in preview (cleared first) laid out as the plan view shows the sheet
// (settings.layout; y grows downwards). False with the reason when the piece is not one of the material's.
bool PreviewSheet(const TMaterial& material, const tFreeRect& piece, const DxfExportSettings& settings,
                  TPreview& preview, QString* error = nullptr);

// The one-part file fields of every part row of the job, in row order, a back-face part's material holding
// "@_": what the export and the parts grid's DXF column name the files from.
QList<PartFileFields> JobPartFileRows(const QSqlDatabase& db, int projectId, QString* error = nullptr);
// Reads the stored rule sets the parts of the materials name, and "default", once for the export. False
// with the reason on a database error.
bool LoadExportRuleSets(const QSqlDatabase& db, const std::vector<const TMaterial*>& materials,
                        RuleSetCatalog& catalog, QString* error);

// The report: "No Dxf files.", a failure with the count of files written, or the count, the time and the
// folder with the question whether to start the CAM program; rule names that matched no set follow.
QString DxfExportReport(const DxfExportResult& result);

// Gives the rows the batch number in Parts.Batch; false with the reason on a database error.
bool StampBatch(const QSqlDatabase& db, const QList<qint64>& rows, int batch, QString* error);

// Starts the CAM program as its own process, without a shell and without arguments, after checking that it
// is an executable file. False with the reason otherwise.
bool LaunchCamProgram(const QString& program, QString* error);
