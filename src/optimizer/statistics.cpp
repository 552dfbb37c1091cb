// Statistics of a material's result and of the batch.
#include "optimizer/statistics.h"

#include <cmath>

namespace {
QString Word(const char* word, const Translator& translate) {
    const QString w = QString::fromLatin1(word);
    // An empty translator leaves the English word as it is.
    return translate ? translate(w) : w;
}
} // namespace

double WasteFraction(double usedArea, double partsArea) {
    // For example, used 100 and parts 80 give 0.2; with nothing used the result is 0 rather than a
    // division by zero.
    return usedArea > 0 ? (usedArea - partsArea) / usedArea : 0.0;
}

double UsedSheetCost(double costHundredths, double usedArea, double sheetArea) {
    if (usedArea <= 0 || sheetArea <= 0) return 0;
    // For example, 5000 hundredths (50.00) with 3,000,000 used of a 2,000,000 sheet gives 75.00.
    return RoundHalfAway(costHundredths / 100.0 * usedArea / sheetArea, 2);
}

double WasteCost(double cost, double wasteFraction) {
    return RoundHalfAway(cost * wasteFraction, 2);
}

ResultStatistics MaterialStatistics(const TMaterial& m) {
    ResultStatistics s;
    s.sheets = m.sheetCount;
    s.parts = m.partCount;
    s.usedArea = m.usedArea;
    s.partsArea = m.partsArea;
    s.time = m.time;
    s.cost = UsedSheetCost(m.cost, m.usedArea, m.sheetArea);
    // Waste cost is computed from the already rounded cost, so it is rounded twice to cents.
    s.wasteCost = m.usedArea > 0 ? WasteCost(s.cost, WasteFraction(m.usedArea, m.partsArea)) : 0.0;
    return s;
}

// The waste cost is the sum of each material's rounded waste cost, not one recomputed from the
// batch's total waste fraction.
ResultStatistics BatchStatistics(const std::vector<const TMaterial*>& materials) {
    ResultStatistics sum;
    for (const TMaterial* m : materials) {
        const ResultStatistics s = MaterialStatistics(*m);
        sum.sheets += s.sheets;
        sum.parts += s.parts;
        sum.usedArea += s.usedArea;
        sum.partsArea += s.partsArea;
        sum.time += s.time;
        sum.cost += s.cost;
        sum.wasteCost += s.wasteCost;
    }
    // Sums of cents stay cents.
    sum.cost = RoundHalfAway(sum.cost, 2);
    sum.wasteCost = RoundHalfAway(sum.wasteCost, 2);
    return sum;
}

QString WasteText(double usedArea, double partsArea, const Translator& translate) {
    // Nothing used gives an empty label rather than a percentage.
    if (usedArea <= 0) return {};
    return FormatNumberPattern(WasteFraction(usedArea, partsArea) * 100, "#.0") + QStringLiteral("% ") +
           Word(statistics_text::kWaste, translate);
}

QString SheetsText(int sheets, const Translator& translate) {
    return QString::number(sheets) + QLatin1Char(' ') + Word(statistics_text::kSheets, translate);
}

QString PartsText(int parts, const Translator& translate) {
    return QString::number(parts) + QLatin1Char(' ') + Word(statistics_text::kParts, translate);
}

QString SecondsText(int milliseconds, const Translator& translate) {
    // For example, 1250 ms gives "1.250 seconds".
    return FormatNumberPattern(milliseconds / 1000.0, "0.000") + QLatin1Char(' ') +
           Word(statistics_text::kSeconds, translate);
}

QString CostText(double cost) {
    // The cost is turned into whole cents with llround, half away from zero, before formatting;
    // 12.5 becomes 1250.
    return FormatCost(std::llround(cost * 100));
}

StatisticTexts StatisticLabels(const ResultStatistics& s, bool useSquareFeet, const Translator& translate) {
    StatisticTexts t;
    t.waste = WasteText(s.usedArea, s.partsArea, translate);
    t.sheets = SheetsText(s.sheets, translate);
    t.parts = PartsText(s.parts, translate);
    t.usedArea = FormatArea(useSquareFeet, false, s.usedArea, translate);
    t.partsArea = FormatArea(useSquareFeet, false, s.partsArea, translate);
    t.time = SecondsText(s.time, translate);
    t.cost = CostText(s.cost);
    t.wasteCost = CostText(s.wasteCost);
    return t;
}

SheetLabelTexts SheetLabels(const SheetLabelInput& in, const Translator& translate) {
    SheetLabelTexts t;
    const double area = in.fullLength * in.fullWidth;
    const double sheetCost = UsedSheetCost(in.costHundredths, area, in.stockArea);
    const double waste = WasteFraction(area, in.partsArea);
    // When every sheet is shown, each label stands for one sheet; otherwise it stands for the
    // plan's series, at least 1 even when the series length is 0.
    const int n = in.everySheetShown ? 1 : std::max(1, in.seriesLength);
    t.parts = PartsText(in.partsDrawn, translate);
    t.waste = WasteText(area, in.partsArea, translate);
    t.sheet = Word(in.everySheetShown ? sheet_label_text::kSheet : sheet_label_text::kPlan, translate) +
              QStringLiteral(": ") + QString::number(in.row + 1);
    t.cost = CostText(n * sheetCost);
    // The per-sheet cost is already rounded, but the product with waste and n is rounded only when
    // CostText turns it into cents.
    t.wasteCost = CostText(sheetCost * waste * n);
    t.sheetSize =
        FormatLength(in.unit, in.fullWidth) + QStringLiteral(" x ") + FormatLength(in.unit, in.fullLength);
    t.currentSheet = Word(sheet_label_text::kCurrentPlan, translate) + QStringLiteral(" (") +
                     QString::number(n) + QStringLiteral(") ") + Word(sheet_label_text::kSheets, translate);
    return t;
}
