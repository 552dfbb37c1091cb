#pragma once
// The 17-entry colour palette of the Colors table (colours as 0x00BBGGRR).

#include <QtGlobal>

#include <array>

class QSqlDatabase;
class QString;

inline constexpr int kPaletteSize = 17;
// Entry i holds the colour of the row whose ID is i + 1.
using Palette = std::array<int, kPaletteSize>;

// The palette before the table is read: white in the first entry, black elsewhere.
Palette InitialPalette();
// The colours a new installation starts with.
Palette FactoryPalette();

// Creates the table when it is missing and, unless it holds exactly 17 rows, adds every missing ID
// from 1 to 17 with its factory colour; all or nothing.
bool EnsurePalette(const QSqlDatabase& db, QString* error);
// Rows whose ID is 1 to 17 set their entry; other entries keep their colour.
bool LoadColors(const QSqlDatabase& db, Palette& palette, QString* error);
// Updates the row of every ID, or adds it; all or nothing, also inside a caller's transaction.
bool SaveColors(const QSqlDatabase& db, const Palette& palette, QString* error);

// A stored colour (0x00BBGGRR) as 0xRRGGBB, the order colour dialogs and QColor use, and back.
constexpr quint32 RgbOfStoredColour(int stored) {
    const quint32 c = quint32(stored) & 0xFFFFFFu;
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr int StoredColourOfRgb(quint32 rgb) {
    return int(RgbOfStoredColour(int(rgb & 0xFFFFFFu)));
}
