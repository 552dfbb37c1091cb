#pragma once
// The main window's printing commands without widgets: what goes into the print tables for Print, Summary,
// Labels, One Plan, Reports, Assembly and Cabinets, and the documents that result, each ready to paint on
// a printer, the print preview or a PDF file.

#include "reports/report_files.h"
#include "reports/report_layout.h"

#include <QPageSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataFolder;
class Prompter;
class Session;
class TDxfData;
class TMaterial;
struct PrintTableOptions;
struct ReportContext;
struct tFreeRect;
struct LabelTemplate;

namespace print_text {
inline constexpr char kNoRecords[] = "No records to print";
inline constexpr char kNothingToDo[] = "Nothing to do";
// The print layout dialog.
inline constexpr char kPrintLayoutCaption[] = "Print Layout";
inline constexpr char kPrint[] = "Print";
inline constexpr char kCancel[] = "Cancel";
// The summary dialog.
inline constexpr char kSummaryCaption[] = "Summary";
// The assembly dialog.
inline constexpr char kAssemblyCaption[] = "Assembly Report";
inline constexpr char kReportChoices[] = "Report Choices";
inline constexpr char kShowDoors[] = "show Doors / Drawers";
inline constexpr char kShowDrawerBoxes[] = "Show Drawer Boxex";
inline constexpr char kShowHardware[] = "Show Hardware";
inline constexpr char kShowParts[] = "Show Parts";
inline constexpr char kRunReport[] = "Run Report";
inline constexpr char kClose[] = "Close";
inline constexpr char kLabelsCaption[] = "LabelsFrm";
// The main window's printing commands: menu item, tool button and hint.
inline constexpr char kPrintItem[] = "&Print Cutting List";
inline constexpr char kPrintButton[] = "&Print";
inline constexpr char kPrintHint[] = "Print the cut plans of the materials ticked";
inline constexpr char kSummaryItem[] = "Print Summar&Y";
inline constexpr char kSummaryButton[] = "Summar&Y";
inline constexpr char kSummaryHint[] = "Print the material, edging and hardware summaries";
inline constexpr char kLabelsItem[] = "Print &Labels";
inline constexpr char kLabelsButton[] = "&Labels";
inline constexpr char kLabelsHint[] = "Print a label for every part of the optimized materials";
inline constexpr char kOnePlanItem[] = "Print One Pla&n";
inline constexpr char kOnePlanButton[] = "Pla&N";
inline constexpr char kOnePlanHint[] = "Print the labels of the plan shown";
inline constexpr char kReportsItem[] = "Print &Reports";
inline constexpr char kReportsButton[] = "&Reports";
inline constexpr char kReportsHint[] = "Print the reports chosen in the options";
inline constexpr char kAssemblyItem[] = "Print Assembly List";
inline constexpr char kAssemblyButton[] = "Assembly";
inline constexpr char kAssemblyHint[] = "Print the assembly list of the job's cabinets";
inline constexpr char kCabinetsButton[] = "Cabinets";
inline constexpr char kCabinetsHint[] = "Print the cabinet labels";
// The print preview's export commands.
inline constexpr char kExportHint[] = "Save the report as a file in the job's folder";
} // namespace print_text

// The CNC switch "Use Code Not Desc" of the machining data and the part types' short codes: the cut plans'
// CodeDesc column then lists codes under the caption "Code".
void UsePartCodes(TDxfData& machining, PrintTableOptions& options, ReportContext& context);

// One document to show: its title (the output name), paper and painter.
struct PrintDocument {
    QString title;
    QPageSize pageSize;
    std::function<bool(QPagedPaintDevice&, QString*)> render;
    // The report's text for the files besides PDF; none for the labels, which are pages only.
    std::shared_ptr<const ReportLayout> layout = {};
    // Writes it as a PDF file.
    bool writePdf(const QString& path, QString* error = nullptr) const;
    // The kinds of file it can be written as: PDF, and HTML, CSV and RTF when it has a layout.
    std::vector<ReportFileKind> fileKinds() const;
    bool writeFile(ReportFileKind kind, const QString& path, QString* error = nullptr) const;
};

// What a cut-plan run changes while it prints or previews, each put back when the run ends, also early:
// every material line shows the print orientation (Layout2) as its layout choice, the CNC switch "Swap DXF
// X and Y" is off (in memory; nothing is stored) and the line that was current stays current.
class CutPlanRun {
public:
    CutPlanRun(Session& session, TDxfData* machining);
    ~CutPlanRun();
    CutPlanRun(const CutPlanRun&) = delete;
    CutPlanRun& operator=(const CutPlanRun&) = delete;

private:
    Session& m_session;
    TDxfData* m_machining;
    std::vector<int> m_layouts; // each line's own layout choice
    bool m_swap = false;        // the switch before the run
    int m_current = -1;
};

class PrintCommands {
public:
    PrintCommands(Session& session, Prompter& prompter, const DataFolder& folder);
    // The machining data whose switch chooses codes or descriptions on the cut plans; none lists
    // descriptions.
    void setMachining(TDxfData* machining) { m_machining = machining; }
    TDxfData* machining() const { return m_machining; }

    // The cut plans of the materials-list lines given (those with a result), with the saw's cuts listed when
    // showCuts. "No records to print" without a current material, "Nothing to do" without a line.
    std::optional<PrintDocument> CutPlans(const std::vector<int>& lines, bool showCuts);
    // The summaries chosen; "Nothing to do" when none is chosen. Empty ones are left out.
    std::vector<PrintDocument> Summary(bool material, bool edging, bool hardware);
    // Labels of every piece of every line, after asking how many labels of the first sheet are used.
    std::optional<PrintDocument> Labels();
    // Labels of the pieces of one sheet, repeated for the identical sheets it stands for.
    std::optional<PrintDocument> OnePlan(const TMaterial* material, const tFreeRect* sheet, int repeat);
    // The batch of reports the stored choices name (BatchLayout, BatchSummary, BatchLabels, BatchParts,
    // BatchMaterials); the cut plans of the lines given.
    std::vector<PrintDocument> Reports(const std::vector<int>& lines, bool showCuts);
    // The assembly list with the sections the dialog's bits choose; reads only.
    std::optional<PrintDocument> Assembly(int sections);
    std::optional<PrintDocument> CabinetLabels(bool withoutDoors);

    // The file a document is exported to: "<jobs>/<job>/<title>.<kind>", both names safe.
    QString exportPath(const PrintDocument& document, ReportFileKind kind) const;
    // Whether the user picks the file first (the ReportUI setting), or it goes straight to exportPath.
    bool askExportFile() const;
    // Writes the document as that kind of file and says where ("File created in folder: ..."), or why not.
    bool Export(const PrintDocument& document, ReportFileKind kind, const QString& path);

    // Messages shown by the last command (for tests); the prompter showed them.
    QString lastMessage() const { return m_message; }

private:
    bool haveMaterial();
    void tell(const char* text);
    const LabelTemplate& labelTemplate() const;

    Session& m_session;
    Prompter& m_prompter;
    const DataFolder& m_folder;
    TDxfData* m_machining = nullptr;
    QString m_message;
};
