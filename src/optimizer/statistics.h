#pragma once
// The figures and label texts of a material's result and of the whole batch.

#include "core/units.h"
#include "optimizer/material.h"

#include <QString>

#include <vector>

// The figures behind the statistic labels of one material or of a batch.
struct ResultStatistics {
    int sheets = 0;
    int parts = 0;
    double usedArea = 0;  // square millimetres
    double partsArea = 0; // square millimetres
    int time = 0;         // milliseconds
    double cost = 0;      // currency units, rounded to cents
    double wasteCost = 0; // currency units, rounded to cents
    bool operator==(const ResultStatistics&) const = default;
};

// (used − parts) / used; 0 when nothing was used.
double WasteFraction(double usedArea, double partsArea);
// The price of the used share of the sheets: cost (hundredths per sheet) × used / sheet area, in currency
// units rounded half away from zero to cents; 0 when nothing was used or the sheet has no area.
double UsedSheetCost(double costHundredths, double usedArea, double sheetArea);
// cost × waste fraction, rounded half away from zero to cents.
double WasteCost(double cost, double wasteFraction);

ResultStatistics MaterialStatistics(const TMaterial& material);
// Sums over the materials; the waste cost adds each material's own waste cost.
ResultStatistics BatchStatistics(const std::vector<const TMaterial*>& materials);

// The words of the statistic labels, each passed through the translation.
namespace statistics_text {
inline constexpr char kWaste[] = "Waste";
inline constexpr char kSheets[] = "sheet(s)";
inline constexpr char kParts[] = "part(s)";
inline constexpr char kSeconds[] = "seconds";
} // namespace statistics_text

// The texts of the statistic labels.
struct StatisticTexts {
    QString waste;     // "12.5% Waste", empty when nothing was used
    QString sheets;    // "3 sheet(s)"
    QString parts;     // "12 part(s)"
    QString usedArea;  // area format
    QString partsArea; // area format
    QString time;      // "1.250 seconds"
    QString cost;      // cost format
    QString wasteCost; // cost format
    bool operator==(const StatisticTexts&) const = default;
};

QString WasteText(double usedArea, double partsArea, const Translator& translate = {});
QString SheetsText(int sheets, const Translator& translate = {});
QString PartsText(int parts, const Translator& translate = {});
QString SecondsText(int milliseconds, const Translator& translate = {});
// A cost in currency units in the cost format.
QString CostText(double cost);

StatisticTexts StatisticLabels(const ResultStatistics& s, bool useSquareFeet,
                               const Translator& translate = {});

// The labels of the sheet shown on the layout page.
namespace sheet_label_text {
inline constexpr char kSheet[] = "Sheet";
inline constexpr char kPlan[] = "Plan";
inline constexpr char kCurrentPlan[] = "Current Plan";
inline constexpr char kSheets[] = "sheets";
} // namespace sheet_label_text

struct SheetLabelInput {
    int partsDrawn = 0;
    double fullLength = 0; // the stock piece with its trim at both ends
    double fullWidth = 0;
    double partsArea = 0;      // of the parts drawn on it
    double costHundredths = 0; // of the stock row
    double stockArea = 0;      // of the stock row the cost is for
    bool everySheetShown = true;
    int seriesLength = 1; // the identical sheets this plan stands for, when plans are shown
    int row = 0;          // of the layout list
    LengthUnit unit = LengthUnit::Millimetres;
};

struct SheetLabelTexts {
    QString parts, waste, sheet, cost, wasteCost, sheetSize, currentSheet;
    bool operator==(const SheetLabelTexts&) const = default;
};

// The sheet's cost is the stock row's cost for its share of the area, to the cent; the plan's labels count
// it once per sheet of its series.
SheetLabelTexts SheetLabels(const SheetLabelInput& in, const Translator& translate = {});
