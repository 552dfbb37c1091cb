#pragma once
// One-statement reads and writes about parts and sheet materials: part numbers, mark counts, a material's
// name and thickness, the parts of a job that use a material, a job's modification date.

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The next part number of a job: one more than the highest PartID that is a whole number, "%03d".
// Empty when the database fails.
QString NextPartID(const QSqlDatabase& db, int projectId);

enum class PartMark { Flag, Option };
// The parts of a job whose Flag (filtered) or Option (selected) is set; -1 when the database fails.
int CountMarkedParts(const QSqlDatabase& db, int projectId, PartMark mark);
// Clears that mark on every part of the job, all or nothing: the filter is cleared (Flag) or nothing is
// selected any more (Option). False when the database fails (error says why).
bool ClearPartMarks(const QSqlDatabase& db, int projectId, PartMark mark, QString* error = nullptr);

struct MaterialRow {
    QString name;
    double thickness = 0; // the Thickness text read as a number
};
// The Material row of a key; none when there is no such row or the database fails.
std::optional<MaterialRow> ReadMaterialRow(const QSqlDatabase& db, int materialId);
// The material's Thickness read as a number; 0 when there is no such material.
double MaterialThickness(const QSqlDatabase& db, int materialId);
// The Thickness text a part takes from its material when it is saved (the part's TH is this text read
// back); every writer of a part's material writes it so, and a later save of the part changes nothing.
QString PartThicknessText(double materialThickness);

// The parts of one job that use a material; -1 when the database fails.
int CountJobPartsOfMaterial(const QSqlDatabase& db, int projectId, int materialId);

// The job's Modified_Date becomes now.
bool TouchJob(const QSqlDatabase& db, int projectId);
