#pragma once
// The sheet of a material and its off cuts, read from the job database into a packing problem.

#include "optimizer/packing_job.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// What the sheet row adds to a packing problem besides the parts.
struct StockOptions {
    double trim = 0;         // per sheet edge
    bool noRotation = false; // "Ignore Rotation": no part turns at all
    bool useOffcuts = false; // the "Off Cuts" button
};

// The text a material's thickness is stored with in the sheet table: "#.0##".
QString SheetThicknessText(double thickness);

// Finds the sheet row of the material (its name and its thickness as stored), fills the material's cost,
// kerf, sheet sizes and grain, and returns the packing problem without parts: the sheet, trim, kerf, grain
// and, when wanted, every off cut of the sheet row Quantity times. None when there is no sheet row or the
// database fails (error says which).
std::optional<PackingJob> LoadMaterialStock(const QSqlDatabase& db, TMaterial& material,
                                            const StockOptions& options, QString* error = nullptr);
