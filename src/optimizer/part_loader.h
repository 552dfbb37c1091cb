#pragma once
// Reading the part rows of one material from the job database into rows for the packer: packing sizes
// with padding and edging deductions, edging details, stretchers and the machining lists.

#include "optimizer/packing_model.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <span>
#include <vector>

class CncSwitches;
class EdgingList;

// The padding of small parts, from the CNC switches that hold for the whole database.
struct PartPadding {
    double padding = 0;     // per edge
    double smallArea = 0;   // square millimetres; 0 switches the area test off
    double narrow = 0;      // "Narrow Parts" width; 0 switches it off
    double extraNarrow = 0; // "Extra Narrow Parts" width; 0 switches it off
};
PartPadding PaddingFromSwitches(const CncSwitches& switches);

// What a part of length ht and width wd grows by: twice the padding when it is small, else 0.
double PartOversize(const PartPadding& padding, double ht, double wd);

// What the edging bands take off the packing length and width.
struct EdgingDeduction {
    double length = 0;
    double width = 0;
    bool operator==(const EdgingDeduction&) const = default;
};
// edge holds the band thickness of edges 1 to 4 (0 where none); firstCorner is the first number of the
// row's Corners list.
EdgingDeduction EdgingDeductions(int partType, int cabType, const std::array<double, 4>& edge,
                                 double firstCorner);

// The numbers of a comma-separated list into out, in order; missing or unreadable numbers are 0 and
// numbers beyond the size of out are dropped.
void SplitNumbers(const QString& list, std::span<double> out);

// A row's Length or Width text names a size the optimizer takes: a number above 0.
bool IsPositiveSizeText(const QString& text);

// The fields of a part row the packer does not take through PartRowInput; they are copied onto the
// row's TPart after it entered a run.
struct PartRowExtras {
    int32_t stretcherCount = 0;
    int32_t stretcherKind = 0;
    double stretcherSize = 0;
    double stretcherThickness = 0;
    bool base = false;
};

// The loadable part rows of one material, in key order, with each row's database key.
struct MaterialParts {
    std::vector<PartRowInput> rows;
    std::vector<PartRowExtras> extras; // one per row
    std::vector<int> ids;              // the ID of each row
    QStringList warnings;              // stored values that could not be used as they stand
};

// Reads the parts of the job and material that have a quantity and are not flagged. Rows whose Length or
// Width is not a size above 0 are left out entirely. Returns false and fills error on a database failure.
bool LoadMaterialParts(const QSqlDatabase& db, int projectId, int materialId, const EdgingList& edgings,
                       const PartPadding& padding, MaterialParts& out, QString* error = nullptr);

// Copies the extras of every accepted row onto its TPart in the run (matched by the row's key).
void ApplyPartExtras(tPack& run, const MaterialParts& parts);
