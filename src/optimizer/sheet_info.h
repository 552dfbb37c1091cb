#pragma once
// Snapshots of a material's result for the cut-plan export: one record per shown sheet with one record per
// part placed on it, carrying where the part lies and everything its machining needs.

#include "optimizer/material.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

// What every information record carries and copies on.
struct TBaseInfo {
    // Position and extent: x, y, length, width, and the trimmed sheet length and width.
    std::array<double, 6> placement{};
    bool flagA = false;
    bool flagB = false;
    int32_t valueA = 0;
    int32_t valueB = 0;
    QString title;
};

struct TInfo : TBaseInfo {
    QString text;
    double materialLength = 0; // untrimmed sheet of the material
    double materialWidth = 0;
};

struct TPartInfo : TInfo {
    // The placed instance as the run left it: identity (partId is the part's row), extents as placed
    // (small-part allowance included), turn, sizes, rotation rule, types, stretchers, and the shared texts,
    // edging and machining lists of its row.
    TPart part;
    double x = 0; // position on the sheet, trim included
    double y = 0;
    double sheetLength = 0; // trimmed
    double sheetWidth = 0;
};

struct TSheetInfo : TInfo {
    int32_t sheetNumber = 0; // running number among the material's shown sheets, from 1
    int32_t planKey = 0;     // cut plan of the stock piece it describes
    int32_t stockSheet = 0;  // piece number of that stock piece
    bool isOffCut = false;
    QString name;
    std::vector<std::unique_ptr<TPartInfo>> parts;
};

// Builds the records of every shown sheet of the material (computing its shown sheets with thumbNails when
// the list is empty); TMaterial::infoOfSheet finds a stock piece's record. Earlier records are freed first.
void BuildSheetInfo(TMaterial& material, int thumbNails);
// Frees the material's records.
void FreeSheetInfo(TMaterial& material);
