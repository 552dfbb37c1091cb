#pragma once
// "parts.csv", the list of parts an export wrote one file each for: one line per part row, fields quoted as
// RFC 4180 needs, so a comma, a quote or a line break in a description never shifts the columns.

#include "core/units.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

inline constexpr char kPartsListHeader[] =
    "PartID,Cabinet,Quantity,Note,Model,Length,Width,Thickness,Material,"
    "Flag,Description,Job,Dxf,Edging,Edge1,Edge2,Edge3,Edge4,Rule,"
    "PartType,UserFlag,Rotate,Code";

// One part row as the list shows it; lengths in millimetres.
struct PartsListRow {
    QString partId;
    QString cabinet;
    int quantity = 0;
    QString note;
    QString model;
    double length = 0;
    double width = 0;
    double thickness = 0;
    QString material;
    int flag = 0;
    QString description;
    QString job;
    QString dxf; // the file's name
    QString edging;
    std::array<double, 4> edges{};
    QString rule;
    int partType = 0;
    QString userFlag;
    int rotate = 0;
    QString code; // the part type's short code
};

// The line of a row: PartID padded with zeros to four characters, lengths in the display unit, and a
// stored "(null)" read as nothing.
QString PartsListLine(const PartsListRow& row, LengthUnit unit);
// The file: the header, then the lines; CR LF after each, Windows-1252 as the DXF files.
QByteArray PartsListFile(const QStringList& lines);
