// A material of the open job and its last result.
#include "optimizer/material.h"

#include "optimizer/sheet_info.h"

#include "core/units.h"

// The thickness is kept as RoundHalfAway gives it for 3, so later comparisons and the list text
// use that rounded value.
TMaterial::TMaterial(int32_t id, const QString& materialName, double materialThickness)
    : materialId(id), name(materialName), thickness(RoundHalfAway(materialThickness, 3)) {}

TMaterial::~TMaterial() = default;

QString TMaterial::DisplayText(LengthUnit lengthUnit) const {
    return QStringLiteral("%1 - %2").arg(FormatLength(lengthUnit, thickness), name);
}

// Copies each of the seven fields that plan() reads back, so plan() right after setPlan(p) equals
// p.
void TMaterial::setPlan(const PlanSettings& p) {
    strategy = p.strategy;
    sortBy = p.sortBy;
    fitRule = p.fitRule;
    splitRule = p.splitRule;
    merge = p.merge;
    window = p.window;
    layout = p.layout;
}

// sheetArea is derived here from the two sides, e.g. 2800 by 2070 gives 5796000, so it follows the
// sizes only when they are set through this method.
void TMaterial::setSheet(const MaterialSheet& s) {
    kerf = s.kerf;
    cost = s.cost;
    sheetWidth = s.sheetWidth;
    sheetLength = s.sheetLength;
    sheetArea = s.sheetWidth * s.sheetLength;
    noGrain = s.noGrain;
}

// Linear search over the records; the first with a matching stockSheet wins.
const TSheetInfo* TMaterial::infoOfSheet(int32_t stockSheet) const {
    for (const std::unique_ptr<TSheetInfo>& info : sheetInfo)
        if (info->stockSheet == stockSheet) return info.get();
    return nullptr;
}
