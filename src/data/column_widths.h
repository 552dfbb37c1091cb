#pragma once
// The parts grid's column widths kept between runs: "parts.txt" in the data folder, one "field=width"
// line per column.

#include <QList>
#include <QString>

struct ColumnWidth {
    QString field;
    int width = 0;
    bool operator==(const ColumnWidth&) const = default;
};

inline constexpr char kPartsGridWidthsFile[] = "parts.txt";

// The widths of the file in its order. A line that is not one field name, "=" and a whole number above 0
// is left out; a missing or unreadable file gives none.
QList<ColumnWidth> ReadColumnWidths(const QString& path);
// Replaces the file in one step. False, with the reason, when it cannot be written.
bool WriteColumnWidths(const QString& path, const QList<ColumnWidth>& widths, QString* error = nullptr);
