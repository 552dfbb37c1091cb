#pragma once
// How the options editor reads typed lengths and spacing lists and shows stored lists in the display unit.

#include "core/units.h"

#include <QString>

#include <optional>

class TExprEval;

// A typed length: "~" and "mm" dropped, "," read as a decimal point, blanks trimmed, and in fractional inches
// an inch mark added when the text has none. No value when the text does not evaluate; message, when given,
// then says why.
std::optional<double> readEditorLength(TExprEval& eval, LengthUnit unit, const QString& text,
                                       QString* message = nullptr);

// A typed spacing list in millimetres, lower case: items that begin with "c" and are longer than one
// character (codes such as "c1") stay as they are, every other item is read as a length and written "0.####";
// joined by
// ",". Blanks inside an item stay part of it ("1 1/2"); blanks around it are dropped.
QString normaliseEditorList(TExprEval& eval, LengthUnit unit, const QString& text);
// Why the first item of a typed list that is neither empty, a code nor a length does not evaluate; empty when
// every item reads.
QString editorListError(TExprEval& eval, LengthUnit unit, const QString& text);

// A stored list in the display unit: codes as they are, every other item as a length.
QString showEditorList(const QString& list, LengthUnit unit);

// Numbers stored as general number text: the shortest form of up to 15 significant digits.
QString generalNumberText(double value);
