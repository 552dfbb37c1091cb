// The per-sheet records of a material's result.
#include "optimizer/sheet_info.h"

// Clearing the list drops every sheet record together with the part records it owns.
void FreeSheetInfo(TMaterial& material) {
    material.sheetInfo.clear();
}

void BuildSheetInfo(TMaterial& material, int thumbNails) {
    FreeSheetInfo(material);
    const tPack& run = *material.run;
    // The shown sheets are computed only when the list is empty; otherwise thumbNails has no
    // effect.
    if (material.shownSheets.empty()) material.shownSheets = material.run->ShownSheets(thumbNails);
    int32_t number = 0;
    std::vector<TPart*> onSheet;
    for (tFreeRect* stock : material.shownSheets) {
        auto sheet = std::make_unique<TSheetInfo>();
        sheet->materialLength = material.sheetLength;
        sheet->materialWidth = material.sheetWidth;
        sheet->title = material.name;
        sheet->sheetNumber = ++number;
        sheet->planKey = stock->cutPlan;
        sheet->stockSheet = stock->sheet;
        sheet->isOffCut = stock->isOffCut;
        // The stock length and width fill both the extent slots and the trimmed-sheet slots.
        sheet->placement = {stock->x, stock->y, stock->length, stock->width, stock->length, stock->width};
        // The list is reused from sheet to sheet, so it is emptied before this sheet's parts are
        // gathered.
        onSheet.clear();
        run.PartsOfSheet(stock->sheet, onSheet);
        for (const TPart* p : onSheet) {
            auto part = std::make_unique<TPartInfo>();
            // What a part record copies from its sheet's record.
            static_cast<TBaseInfo&>(*part) = static_cast<const TBaseInfo&>(*sheet);
            part->materialLength = sheet->materialLength;
            part->materialWidth = sheet->materialWidth;
            part->part = *p;
            // Part positions are relative to the trimmed sheet; for example, a part at 0 with a
            // trim of 10 records 10.
            part->x = p->x + run.trim;
            part->y = p->y + run.trim;
            part->sheetLength = stock->length;
            part->sheetWidth = stock->width;
            part->placement = {part->x, part->y, p->length, p->width, stock->length, stock->width};
            sheet->parts.push_back(std::move(part));
        }
        material.sheetInfo.push_back(std::move(sheet));
    }
}
