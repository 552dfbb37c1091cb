#pragma once
// The tables the printed reports read, built from the optimized materials of the job: one row per sheet
// of the material summary, the cut plans (materials, sheets and the pieces on them) and the pieces of the
// labels.

#include "core/units.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

class EdgingList;
class TMaterial;
struct TPart;
struct tFreeRect;

// What the print tables read of the settings.
struct PrintTableOptions {
    LengthUnit unit = LengthUnit::Millimetres;
    bool squareFeet = false;
    double trim = 0;    // TrimSheets
    int thumbNails = 2; // 0 unique cut plans, 1 unique routing plans, 2 every sheet
    bool barCode = true;
    int projectId = 0;
    Translator translate;
    // The CNC switch "Use Code Not Desc": a piece's CodeDesc is its part type's short code (partCode)
    // instead of its description.
    bool useCode = false;
    std::function<QString(int partType)> partCode;
};

// One used sheet of the material summary. Lengths in millimetres, areas in square millimetres, costs in
// currency units.
struct SummaryRow {
    QString description;                         // the material's name
    double width = 0, length = 0, thickness = 0; // the sheet with its trim
    int partsCount = 0;
    int sheetCount = 1;
    double partsArea = 0;
    double sheetArea = 0;
    double waste = 0; // fraction
    double fullArea = 0;
    double perimeter = 0; // the pieces' perimeters: the length of cut
    double sheetCost = 0;
    double wasteCost = 0;
};

// Every sheet holding a part, material by material in sheet order. With an edging list, the edging of every
// placed piece is counted into its totals (reset first).
std::vector<SummaryRow> BuildSummaryRows(const std::vector<const TMaterial*>& materials, double trim,
                                         EdgingList* edging = nullptr);

// Totals of the summary: waste 1 - parts / sheet area (0 without sheets).
struct SummaryTotals {
    double partsArea = 0, sheetArea = 0, waste = 0, wasteCost = 0, sheetCost = 0, perimeter = 0;
    int lines = 0, sheets = 0, parts = 0;
};
SummaryTotals SumSummary(const std::vector<SummaryRow>& rows);

// One piece on a sheet (a label). A blank row stands for a used label on the first label sheet.
struct PieceRow {
    bool blank = false;
    int id = 0;      // the part row
    int sheetId = 0; // the sheet's number in the print run (from 1)
    QString description, material, partId, cabinet, barCode, job, note, model, codeDesc;
    double length = 0, width = 0; // the part's own length and width as cut (not as turned on the sheet)
    std::array<double, 4> edge{-2, -2, -2, -2}; // edge colours; -1 no edging, -2 blank label
    std::array<double, 4> dado{-2, -2, -2, -2};
    int item = 0; // its place on the sheet, from 1
    int partType = -1;
    int projectId = 0;
    QString length_, width_; // in the display unit; empty for a blank row
    QString cabNumber, partNumber;
};
PieceRow BlankPiece();

struct SheetRow {
    const TMaterial* material = nullptr;
    const tFreeRect* stock = nullptr;
    int materialId = 0;
    int sheetId = 0; // running number over the print run
    QString planNumber;
    int parts = 0;
    double area = 0;              // parts area, square millimetres
    double waste = 0;             // fraction
    double width = 0, length = 0; // the stock piece with its trim
    int sheets = 1;               // identical plans it stands for
    QString length_, width_;
    QString summary, panel;
};

struct PlanMaterialRow {
    const TMaterial* material = nullptr;
    int id = 0;
    QString name;
    double thickness = 0;
    int plans = 0, sheets = 0;
    QString description;
    double width = 0, height = 0;
    QString summary;
};

struct PrintTables {
    std::vector<PlanMaterialRow> materials;
    std::vector<SheetRow> sheets;
    std::vector<PieceRow> pieces;
};

// The print tables for these materials (each must be optimized to contribute), sheet numbers running on
// across materials. blankPieces blank rows come first (skipped labels). With onePlan the pieces of that
// single sheet only, repeated `repeat` times.
PrintTables FillPrintTables(const std::vector<const TMaterial*>& materials, const PrintTableOptions& options,
                            int blankPieces = 0);
PrintTables FillOnePlan(const TMaterial& material, const tFreeRect& sheet, int repeat,
                        const PrintTableOptions& options, int blankPieces = 0);

// The words of the cut-plan texts.
namespace print_table_text {
inline constexpr char kSheet[] = "Sheet";
inline constexpr char kWidth[] = "Width";
inline constexpr char kLength[] = "Length";
inline constexpr char kParts[] = "Parts";
inline constexpr char kArea[] = "Area";
inline constexpr char kWaste[] = "Waste";
inline constexpr char kSqFt[] = "Sq Ft";
inline constexpr char kSqM[] = "Sq M";
} // namespace print_table_text

// The pieces of a stock piece in sheet order.
std::vector<const TPart*> PiecesOfSheet(const TMaterial& material, const tFreeRect& stock);
// The stock pieces printed for a material: unique cut plans, unique routing plans or every used sheet.
std::vector<const tFreeRect*> PrintedSheets(const TMaterial& material, int thumbNails);
