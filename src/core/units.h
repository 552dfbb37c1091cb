#pragma once
// Length units and the fixed, locale-independent text forms of lengths, areas, costs and percentages.

#include "core/stored_code.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <iterator>
#include <string_view>

class TExprEval;

// The display unit (the DisplayUnits setting); lengths themselves are always millimetres.
enum class LengthUnit : int { Millimetres = 0, FractionalInches = 1, DecimalInches = 2 };
using enum LengthUnit;
template <> inline constexpr int kStoredCodeCount<LengthUnit> = 3;
// The units menu's captions, by unit.
inline constexpr const char* kLengthUnitNames[] = {"&Millimeters", "Inches &/ Fractions", "Inches &Decimal"};
static_assert(std::size(kLengthUnitNames) == kStoredCodeCount<LengthUnit>);

inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double SquareMillimetresPerSquareFoot = 92903.04;

// The unit of a stored code; a code outside the known ones reads as millimetres.
LengthUnit LengthUnitFromStored(long long stored);

// Rounds half away from zero to the given number of decimals (0 to 9).
double RoundHalfAway(double x, int digits);

// Formats x with a number pattern made of digit placeholders: '0' (always shown) and '#' (shown when
// significant) around an optional '.', with ',' anywhere before the point for thousands grouping, as in
// "0.####", "#,##0.00", "0.##" or "#.0##". The decimal point is always '.', the separator ','; the
// digits are rounded half away from zero, and a value that rounds to zero never shows a minus sign.
QString FormatNumberPattern(double x, std::string_view pattern);

// A millimetre length as shown in the given unit; a value that is no unit gives the empty text. The extra
// precision flag allows one more decimal in millimetres and decimal inches.
QString FormatLength(LengthUnit unit, double mm, bool extraPrecision = false);
// FormatLength of mm, negated first when negate is set.
QString FormatLengthSigned(LengthUnit unit, bool negate, double mm);
// Inches as a whole number and a reduced fraction of 64ths, e.g. "39 23/64" or "-1 1/2".
QString FormatFraction(double inches);
// x rounded to thousandths in the shortest general form, up to 15 significant digits.
QString FormatGeneral(double x);

// Evaluates a typed length in the given unit. On success text becomes the canonical form of the
// value, message is emptied and mm receives the length; on failure text is emptied, message says why
// and mm is 0. Results that are not finite numbers fail as unrecognized text. A value that is no unit
// reads as millimetres.
bool ParseLength(TExprEval& eval, LengthUnit unit, QString& text, QString& message, double& mm);

// The text kept in string columns for a millimetre length: "#.0##", e.g. "12.7", "12.0", ".5".
QString LengthStorageText(double mm);
// Reads a stored length back; text that is not a finite number reads as 0.
double ReadStorageLength(const QString& text);

// Reads a plain decimal number ('.' as point, optional sign and exponent, surrounding blanks allowed).
// Returns false, leaving value untouched, for anything else and for numbers beyond the range of a double.
bool ReadDecimal(QStringView text, double& value);

// Areas show in square feet unless the unit is millimetres and metric areas are wanted.
bool UseSquareFeet(LengthUnit unit, bool metricArea);

// The unit words of lengths and areas, each passed through the translation where shown.
namespace units_text {
inline constexpr char kSquareFeet[] = "sq ft";
inline constexpr char kSquareMetres[] = "sq M";
inline constexpr char kFeet[] = "feet";
inline constexpr char kMetres[] = "Meters";
} // namespace units_text

// Gives the text to show for an English text of the program (the translation, or the text itself).
using Translator = std::function<QString(const QString&)>;
// "12.50 sq ft" or, parenthesised, "(12.50 )sq ft"; square metres read "sq M". The unit word is passed
// through translate when one is given.
QString FormatArea(bool useSquareFeet, bool parenthesised, double squareMm, const Translator& translate = {});

// Costs are whole hundredths of the currency unit, shown "#,##0.00": 123456 -> "1,234.56".
QString FormatCost(qint64 hundredths);
// Reads a typed cost into hundredths, rounding half away from zero; the thousands separators that
// FormatCost writes are accepted. Text that is not a number, or too large, reads as 0.
qint64 ParseCost(const QString& text);

// Percentages and plan summary figures: "0.##".
QString FormatPercent(double x);
