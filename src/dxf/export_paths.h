#pragma once
// Where a cut-plan DXF export writes: the export's folder below the jobs folder, the sheet files and the
// one-part files, and clearing what an earlier export left. The parts grid's DXF column uses the same
// names. Every name made from user text (job, material, cabinet, part fields) is one path component that
// stays where it is put; the folders given (the jobs folder) are never changed.

#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <optional>

namespace dxf_export_text {
inline constexpr char kRootOutsideJobs[] = "The DXF folder %1 is not inside the jobs folder %2.";
} // namespace dxf_export_text

// The switches that decide the layout of an export.
struct DxfExportLayout {
    bool batchEnabled = false;   // "DXF Enable Batch": batch numbers get folders of their own
    bool onePartPerFile = false; // "One Part Per DXF"
    bool cabinetFolders = false; // "Create Cabinet Folders"

    // Sheet files go into one folder per material: cabinet folders without one-part files.
    bool materialFolders() const { return cabinetFolders && !onePartPerFile; }
};

inline constexpr char kBackFaceFolder[] = "BackFace";
inline constexpr char kPartsListFile[] = "parts.csv";
inline constexpr char kBatchFolderPrefix[] = "Batch_";

// The export's folder: jobs folder / job [/ Batch_N when batches are on and N >= 1]. The job name is one
// component. Refused (none, with the reason) unless the folder lies strictly inside the jobs folder.
std::optional<QString> ExportRoot(const QString& jobsFolder, const QString& jobName, int batch,
                                  const DxfExportLayout& layout, QString* error = nullptr);
// Whether path lies strictly inside folder, after resolving "." and "..".
bool IsStrictlyInside(const QString& path, const QString& folder);

// A material's name in file names, the same in every display unit: its thickness in millimetres, " - "
// and its name ("18 - MDF White"), with "." and "/" made "_" ("18_5 - MDF_White").
QString MaterialFileName(double thicknessMm, const QString& name);
// A sheet file: root / material / 007.dxf with material folders, else root / material_007.dxf; empty in
// one-part mode.
QString SheetFilePath(const QString& root, const QString& materialFileName, int planNumber,
                      const DxfExportLayout& layout);
// The folder made for a material's sheet files; empty when sheet files are not in material folders.
QString MaterialFolder(const QString& root, const QString& materialFileName, const DxfExportLayout& layout);

// The fields of a part row that name its one-part file.
struct PartFileFields {
    qint64 rowId = 0; // the part's row: one file per row
    QString job, note, cabinet, model, partId, description;
    int quantity = 0;
    bool backFace = false; // a part machined on its back face (its material name holds "@_")
};
// A part's file below the export's folder, without ".dxf": with cabinet folders "Cabinet/Note_Model_
// Description_Quantity_PartID", else "Job_Note_Cabinet_Model_PartID_Description_Quantity", empty fields
// left out with their separator; back-face parts go below "BackFace/". Each field is cleaned as one
// component.
QString PartFileStem(const PartFileFields& fields, const DxfExportLayout& layout);

// The one-part files of a job's rows, keyed by row: rows whose fields would give the same name (repeated
// PartIDs after a merge) keep apart, the lowest row the plain name and each other one "_<row>" after it.
// The export and the parts grid build it from the same rows, so both name a row's file alike.
class PartFileNames {
public:
    PartFileNames(const QList<PartFileFields>& rows, const DxfExportLayout& layout);
    // The file of the row below the export's folder, with ".dxf"; empty for a row not given.
    QString relativePath(qint64 rowId) const;
    QString path(const QString& root, qint64 rowId) const;

private:
    std::map<qint64, QString> m_paths;
};

// What an export leaves of an earlier one, before it writes: every "*.dxf" below the root (not in Batch_N
// folders of other exports; only the root itself when descend is clear), the root's "parts.csv", then the
// sub-folders left empty. Nothing else: a job's reports and other files stay. Links are removed, never
// followed. Counts what it removed; files that cannot be removed are left and counted apart.
struct CleanResult {
    int filesRemoved = 0;
    int foldersRemoved = 0;
    int filesLeft = 0;
};
// Files in keep (absolute paths: what an earlier run of the same command wrote) stay.
CleanResult ClearEarlierExport(const QString& root, bool descend, const QSet<QString>& keep = {});

// The sheet files an earlier export left of one material, in either layout: root / material_NNN.dxf and
// root / material / NNN.dxf. What an export of some materials only replaces; the other materials' files
// stay.
QStringList EarlierSheetFiles(const QString& root, const QString& materialFileName);
// Removes the files (those that exist, links without following them) and then their folders below root that
// are left empty.
CleanResult ClearFiles(const QString& root, const QStringList& files);
