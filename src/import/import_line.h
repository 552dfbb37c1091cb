#pragma once
// One line of a parts file turned into the values of a part row, without the database: splitting,
// the slots by the configuration, every conversion and the list rewriting.

#include "import/import_config.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

class ImportPartRules;
class TExprEval;

// A line keeps at most this many fields.
inline constexpr int kImportMaxFields = 40;

// A converted line. values holds, per slot, what goes into the slot's column: QString, int or bool; the
// three sizes as millimetres rounded to thousandths (double); the material's name as text.
struct ImportedPart {
    int line = 0; // in the file, counted from 1
    std::array<QVariant, kImportSlotCount> values;
    QString shortCode;
    QString door;
    QString pullout;
    int rotate = 0;
    int cabNum = 0;

    QString material() const { return values[SlotMaterial].toString(); }
    double thickness() const { return values[SlotThickness].toDouble(); }
};

// The fields of a line at the delimiter, at most kImportMaxFields of them.
QStringList SplitImportLine(const QString& line, QChar delimiter);

// The slot texts of a line: the default (trimmed) for choice 0, else the chosen field (trimmed), empty when
// the line has no such field.
std::array<QString, kImportSlotCount> SlotTexts(const QStringList& fields, const ImportConfig& config);

// Converts the slot texts. A thickness, width or length that does not evaluate is stored as 0 and named in
// warnings; a thickness that does not evaluate leaves the part without a material, so that no sheet of
// thickness 0 is looked for. List items that are not lengths are stored as 0 and named in warnings as well.
// False, with error naming the field and its text, for what no one can mean: a size beyond kMaxLengthMm
// or a quantity beyond kMaxRowQuantity.
bool ConvertImportLine(const std::array<QString, kImportSlotCount>& texts, const ImportConfig& config,
                       TExprEval& eval, ImportPartRules& rules, ImportedPart& part, QString& error,
                       QStringList& warnings);
