#pragma once
// One material of the open job as the main window shows it: its sheet, its last packing run and result
// figures, its plan settings and the per-sheet records the cut-plan export reads.

#include "core/units.h"
#include "optimizer/packing_model.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct TSheetInfo;

// Number of layout choices (the view's orientations).
inline constexpr int32_t kLayoutChoices = 4;

// The optimizer settings that produce a material's plan: what a job keeps instead of placements.
struct PlanSettings {
    std::optional<Strategy> strategy; // none: never optimized and no plan loaded
    PartSort sortBy = PartSort::ByWidth;
    FitRule fitRule = FitRule::CrossCut;
    SplitRule splitRule = SplitRule::CrossCut1;
    bool merge = false;
    int32_t window = 0;
    int32_t layout = 0; // 0 to kLayoutChoices - 1
    bool operator==(const PlanSettings&) const = default;
};

// What the sheet row of a material says, as the last optimization read it.
struct MaterialSheet {
    double kerf = 0;
    double cost = 0; // hundredths per sheet
    double sheetWidth = 0;
    double sheetLength = 0;
    bool noGrain = false;
    bool operator==(const MaterialSheet&) const = default;
};

// One material of the job with its last packing run.
class TMaterial {
public:
    TMaterial(int32_t materialId, const QString& name, double thickness);
    ~TMaterial();
    TMaterial(const TMaterial&) = delete;
    TMaterial& operator=(const TMaterial&) = delete;

    // The line of the materials list: thickness in the display unit, then the name.
    QString DisplayText(LengthUnit lengthUnit) const;

    PlanSettings plan() const { return {strategy, sortBy, fitRule, splitRule, merge, window, layout}; }
    void setPlan(const PlanSettings& p);
    MaterialSheet sheet() const { return {kerf, cost, sheetWidth, sheetLength, noGrain}; }
    void setSheet(const MaterialSheet& s);

    // The record of the shown sheet cut from stock piece stockSheet; null when it has none.
    const TSheetInfo* infoOfSheet(int32_t stockSheet) const;

    int32_t materialId = 0;
    int64_t skipped = 0; // part instances the sheet-size test refused
    QString name;
    double kerf = 0;
    double cost = 0;
    double thickness = 0;
    double sheetWidth = 0;
    double sheetLength = 0;
    double sheetArea = 0;
    int32_t partCount = 0;
    int32_t sheetCount = 0;
    double usedArea = 0;
    double partsArea = 0;
    int32_t time = 0;
    std::optional<Strategy> strategy;
    PartSort sortBy = PartSort::ByWidth;
    FitRule fitRule = FitRule::CrossCut;
    SplitRule splitRule = SplitRule::CrossCut1;
    bool merge = false;
    bool noGrain = false;
    int32_t window = 0;
    int32_t layout = 0;
    // The last packing run; never null. A finished optimization replaces it as a whole.
    std::unique_ptr<tPack> run = std::make_unique<tPack>();
    std::vector<tFreeRect*> shownSheets; // into run->stock, not owned
    // What the cut-plan export reads of each shown sheet; rebuilt after every optimization command.
    std::vector<std::unique_ptr<TSheetInfo>> sheetInfo;
    // The line's check mark: the material holds a result.
    bool checked = false;

    // The settings as last written to or read from the job's stored plans, and whether a stored plan
    // exists (planStored) and was read (planLoaded).
    PlanSettings storedPlan;
    bool planStored = false;
    bool planLoaded = false;
};
