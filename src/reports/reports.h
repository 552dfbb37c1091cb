#pragma once
// The printed reports of a job: cut plans, material, edging and hardware summaries, the parts, materials
// and edging lists and the assembly list, each laid out as a ReportLayout for Letter or A4.

#include "core/units.h"
#include "data/edging_list.h"
#include "plan/plan_painter.h"
#include "reports/print_tables.h"
#include "reports/report_layout.h"

#include <QDateTime>
#include <QSqlDatabase>

#include <optional>

class PartModel;

// The report names and captions; each caption passes through the translation.
namespace report_text {
inline constexpr char kCutPlans[] = "Cut Plans";
inline constexpr char kMaterialSummary[] = "Material Summary";
inline constexpr char kEdgingSummary[] = "Edging Summary";
inline constexpr char kHardwareSummary[] = "Hardware Summary";
inline constexpr char kPartsList[] = "Parts List";
inline constexpr char kSheetsList[] = "Sheets and Off cuts";
inline constexpr char kInventory[] = "Inventory";
inline constexpr char kEdgingList[] = "Edging List";
inline constexpr char kAssembly[] = "Assembly";
inline constexpr char kPage[] = "Page";
inline constexpr char kNote[] = "Note";
inline constexpr char kId[] = "ID";
inline constexpr char kArea[] = "Area";
inline constexpr char kCuts[] = "Cuts";
inline constexpr char kNothingToPrint[] = "No records to print";
// Column captions.
inline constexpr char kWidth[] = "Width";
inline constexpr char kLength[] = "Length";
inline constexpr char kDescription[] = "Description";
inline constexpr char kCab[] = "Cab";
inline constexpr char kMaterial[] = "Material";
inline constexpr char kThickness[] = "Thickness";
inline constexpr char kWaste[] = "Waste";
inline constexpr char kCutLength[] = "Cut Length";
inline constexpr char kCost[] = "Cost";
inline constexpr char kParts[] = "Parts";
inline constexpr char kSheets[] = "Sheets";
inline constexpr char kWasteCost[] = "Waste Cost";
inline constexpr char kTotal[] = "Total";
inline constexpr char kPartId[] = "Part ID";
inline constexpr char kQuantity[] = "Quantity";
inline constexpr char kQty[] = "Qty";
inline constexpr char kStatus[] = "Status";
inline constexpr char kCabinet[] = "Cabinet";
inline constexpr char kEdging[] = "Edging";
inline constexpr char kModel[] = "Model";
inline constexpr char kGrain[] = "Grain";
inline constexpr char kYes[] = "Yes";
inline constexpr char kCode[] = "Code";
inline constexpr char kFullName[] = "Full Name";
inline constexpr char kColour[] = "Color";
inline constexpr char kStrips[] = "Strips";
inline constexpr char kAssemblyCol[] = "Assembly";
inline constexpr char kItem[] = "Item";
inline constexpr char kAttribute[] = "Attribute";
inline constexpr char kCategory[] = "Category";
inline constexpr char kTemplate[] = "Template";
inline constexpr char kHeight[] = "Height";
inline constexpr char kDepth[] = "Depth";
inline constexpr char kHinged[] = "Hinged";
inline constexpr char kSystem[] = "System";
inline constexpr char kDoors[] = "Doors";
inline constexpr char kDrawers[] = "Drawers";
inline constexpr char kShelves[] = "Shelves";
inline constexpr char kPullouts[] = "Pullouts";
inline constexpr char kDividers[] = "Dividers";
inline constexpr char kPrice[] = "Price";
inline constexpr char kDoorsAndFronts[] = "Doors and Drawer Fronts";
inline constexpr char kDrawerBoxes[] = "Drawer Boxes";
inline constexpr char kHardware[] = "Hardware";
inline constexpr char kOffCuts[] = "Off Cuts";
} // namespace report_text

// The job name without the cabinet lists' "_part_list_2".
QString ReportTitle(const QString& jobName);
// "mmm d, yyyy hh:nn": "Dec 13, 2026 18:05", in English whatever the locale.
QString ReportTime(const QDateTime& time);

// What every report needs.
struct ReportContext {
    QSqlDatabase db;
    int projectId = 0;
    QString jobName;
    QString jobNote;
    LengthUnit unit = LengthUnit::Millimetres;
    bool squareFeet = false;
    ReportPaper paper = ReportPaper::Letter;
    QString fontFamily = QStringLiteral("Arial");
    Translator translate;
    QDateTime now = QDateTime::currentDateTime();
    // The CNC switch "Use Code Not Desc": the CodeDesc column is captioned "Code", else "Description".
    bool useCode = false;

    QString tr(const char* english) const;
    ReportHeaderValues header(const char* caption) const;
    // "sq ft" or "sq M", "feet" or "Meters", translated.
    QString areaUnit() const;
    QString linearUnit() const;
    // The caption of the CodeDesc column.
    QString codeDescCaption() const;
};

// How the cut plans draw their pictures.
struct CutPlanOptions {
    PlanStyle style;
    int layout = 0; // Layout2, the print nest orientation
    bool color = true;
    bool showCuts = false;
};

// The hardware totals of the job, one row per assembly, item and attribute.
struct HardwareRow {
    double quantity = 0;
    QString assembly, item, attribute;
};
bool ReadHardwareSummary(const ReportContext& c, std::vector<HardwareRow>& rows, QString* error = nullptr);

// The assembly list's sections, as the dialog's check boxes pass them.
enum AssemblySections {
    kAssemblyDoors = 1,
    kAssemblyDrawerBoxes = 2,
    kAssemblyHardware = 4,
    kAssemblyParts = 8,
    kAssemblyAll = 15
};

// Each builder answers none when there is nothing to print (error empty) or reading failed (error set).
std::optional<ReportLayout> CutPlanReport(const ReportContext& c, const PrintTables& tables,
                                          const CutPlanOptions& options, QString* error = nullptr);
std::optional<ReportLayout> SummaryReport(const ReportContext& c, const std::vector<SummaryRow>& rows);
std::optional<ReportLayout> EdgingSummaryReport(const ReportContext& c,
                                                const std::vector<EdgingSummaryRow>& rows);
std::optional<ReportLayout> HardwareReport(const ReportContext& c, const std::vector<HardwareRow>& rows);
// The parts as the parts grid shows them (its derived Status, Material, sizes in the display unit).
std::optional<ReportLayout> PartsReport(const ReportContext& c, const PartModel& parts);
std::optional<ReportLayout> MaterialsReport(const ReportContext& c, QString* error = nullptr);
std::optional<ReportLayout> EdgingListReport(const ReportContext& c, QString* error = nullptr);
// Reads the job's cabinets, doors, drawer boxes, parts and hardware; writes nothing.
std::optional<ReportLayout> AssemblyReport(const ReportContext& c, int sections, QString* error = nullptr);

// The file name of a report in the job's folder: "<jobs>/<job>/<output name>.pdf", both names through the
// safe-name helper.
QString ReportFilePath(const QString& jobsFolder, const QString& jobName, const QString& outputName,
                       const QString& suffix = QStringLiteral("pdf"));
