#pragma once
// The sheet of a material and its off cuts, read from the job database into a packing problem.

#include "optimizer/material.h"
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

// A material's packing problem without parts, and the sheet row's figures.
struct SheetStock {
    PackingJob job;
    MaterialSheet sheet;
};

// Finds the sheet row of the material (FindSheet: its name, and its thickness as a number) and returns the
// packing problem without parts: the sheet, trim, kerf, grain and, when wanted, every off cut of the sheet
// row Quantity times, with the row's cost, kerf, sizes and grain. None when there is no sheet row or the
// database fails (error says which).
std::optional<SheetStock> LoadMaterialStock(const QSqlDatabase& db, const QString& name, double thickness,
                                            const StockOptions& options, QString* error = nullptr);
