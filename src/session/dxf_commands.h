#pragma once
// The main window's DXF commands without widgets: the DXF button's export of one or two DXF groups with
// their batch numbers, reminder, reports, batch stamps and the CAM program; the nested preview of a sheet;
// finding and opening a part's or a sheet's file; and the parts grid's DXF column, named as the export
// names the files.

#include "data/part_model.h"
#include "dxf/export_paths.h"
#include "dxf/preview_geometry.h"
#include "session/dxf_export.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class AppStartup;
class TMaterial;
struct tFreeRect;

namespace dxf_command_text {
// The captions of the export's questions and reports, by DXF group.
inline constexpr char kFirstGroup[] = "First Group";
inline constexpr char kSecondGroup[] = "Second Group";
inline constexpr char kDxfExport[] = "DXF Export";
// The batch dialog.
inline constexpr char kBatchCaption[] = "DXF Options";
inline constexpr char kNextBatch[] = "Next Batch";
// The reminder before an export (ShowReminders).
inline constexpr char kExportQuestion[] = "Write the DXF files of the job's plans now?";
// The undo step of a batch stamp; %1 is the batch number.
inline constexpr char kBatchStep[] = "Batch %1";
inline constexpr char kStampFailed[] = "The batch number %1 was not written to the parts: %2";
// Opening a file that is not there: "not found" and the path.
inline constexpr char kNotFound[] = "not found";
inline constexpr char kNotOpened[] = "The file %1 could not be opened.";
// The main window's commands.
inline constexpr char kViewDxf[] = "&View dxf";
inline constexpr char kViewDxfHint[] =
    "Draw the sheet as its DXF file holds it; the DXF button works while it is on";
inline constexpr char kDxfButton[] = "DXF";
inline constexpr char kDxfHint[] = "Write the DXF files of the job's plans for the CNC router";
inline constexpr char kOpenPartDxf[] = "Open Part DXF";
inline constexpr char kOpenPartDxfHint[] = "Open the DXF file of the part selected in the parts grid";
inline constexpr char kOpenSheetDxf[] = "Open Sheet DXF";
inline constexpr char kOpenSheetDxfHint[] = "Open the DXF file of the sheet shown on the layout page";
} // namespace dxf_command_text

// How the DXF button's command ended.
struct DxfCommandOutcome {
    bool ok = true;         // false: an export failed (reported) or the command was refused
    bool cancelled = false; // a batch dialog was cancelled
    int fileCount = 0;      // files written by every group
    bool camStarted = false;
    QStringList files;
};

class DxfCommands : public QObject {
    Q_OBJECT
public:
    // The app must have been opened with its machining data.
    explicit DxfCommands(AppStartup& app, QObject* parent = nullptr);

    // The DXF button. With DxfTwice the job's first DXF group (its Bits) is applied to the switches, and
    // after its export the second one (Bits2) when it is not 0, the first applied again at the end however
    // the command ends. Each group: the batch dialog with the next free batch number when "DXF Enable
    // Batch" is on (Cancel ends the command), the reminder when ShowReminders is on (No skips the group),
    // the export, its report under the group's caption (a failure says how many files it wrote and ends
    // the command, asking nothing), the question whether to start the CAM program when DxfCount is on, and
    // the batch stamp of the parts exported as one undo step. Refused while the session is busy; the
    // session is busy while it runs.
    DxfCommandOutcome Export();

    // What an export with the switches in force reads (no batch).
    // The export's settings for these materials, with the rule sets their parts name; a database error
    // reading the sets goes to error.
    DxfExportSettings exportSettings(const std::vector<const TMaterial*>& materials,
                                     QString* error = nullptr) const;
    // The nested preview of the stock piece of the material, laid out as its plan view.
    bool PreviewSheet(const TMaterial& material, const tFreeRect& piece, TPreview& preview,
                      QString* error = nullptr) const;
    // The CNC switch "Show Text": the part texts over the preview.
    bool previewShowsText() const;
    // The colours of the preview and "Show Start of line".
    PreviewStyle previewStyle() const;

    // The one-part file of a part row (the parts grid's DXF column): below the job's export folder, or its
    // Batch_N folder for a row stamped with batch N while batches are on. Empty for a row not of the job.
    QString partFilePath(qint64 rowId, int batch) const;
    PartModel::PartDxf probe(const PartModel::Record& row) const;
    // The part rows' names are read again at the next probe (rows or switches changed).
    void invalidateNames() { m_namesValid = false; }

    // The sheet file of a material's plan: the flat layout's file, else the one in the material's folder,
    // else the newest batch folder's; the flat layout's path when none exists.
    QString sheetFilePath(const TMaterial& material, int planNumber) const;
    // CADClick and NestedClick: open the file with `open` (the desktop's program for it); a missing file is
    // reported as "not found" and its path, and nothing is created. True when it was opened.
    using FileOpener = std::function<bool(const QString& path)>;
    bool OpenPartFile(qint64 rowId, int batch, const FileOpener& open);
    bool OpenSheetFile(const TMaterial& material, int planNumber, const FileOpener& open);

    // Starting the CAM program; the window and the tests may replace it (the default is LaunchCamProgram).
    void setCamLauncher(std::function<bool(const QString& program, QString* error)> launch) {
        m_launchCam = std::move(launch);
    }

signals:
    // DXF files were written: the materials view and the DXF column show them.
    void filesWritten();

private:
    enum class GroupEnd { Done, Cancelled, Failed };
    GroupEnd exportGroup(int group, bool twice, DxfCommandOutcome& outcome, bool& launchCam,
                         QSet<QString>& written);
    QString text(const char* english) const;
    bool openFile(const QString& path, const FileOpener& open);
    const PartFileNames& names() const;

    AppStartup& m_app;
    std::function<bool(const QString&, QString*)> m_launchCam;
    mutable std::optional<PartFileNames> m_names;
    mutable bool m_namesCabinetFolders = false;
    mutable bool m_namesValid = false;
};
