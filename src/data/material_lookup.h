#pragma once
// Finding the sheet material of a name and thickness, and how finding or adding one ended.

#include <QSqlDatabase>
#include <QString>

// Found: materialId names the sheet. Missing: there is none (yet). Refused: it may not be added (the
// AutoAddSheets setting is off). Failed: the database failed.
enum class MaterialLookup { Found, Missing, Refused, Failed };

struct MaterialResolution {
    MaterialLookup status = MaterialLookup::Missing;
    int materialId = 0; // only when Found

    static MaterialResolution found(int id) { return {MaterialLookup::Found, id}; }
    bool isFound() const { return status == MaterialLookup::Found; }
};

// Whether a sheet's stored Thickness text is that thickness: both read as numbers and compared to the
// thousandth, so "18", "18.0" and "18.000" are all 18.
bool IsSheetThickness(const QString& storedThickness, double thickness);

// The one lookup of a sheet by name and thickness, for the materials list, the import and the optimizer:
// the Material row whose name is exactly that name (letter case counts) and whose thickness is that
// thickness (IsSheetThickness), the lowest MaterialID where there are several. Read from the database,
// so a sheet another program added is found. Found, Missing, or Failed (error says why).
MaterialResolution FindSheet(const QSqlDatabase& db, const QString& name, double thickness,
                             QString* error = nullptr);
