#pragma once
// Reading the text files of a cabinet design program: decoding, delimited lines, integers and lengths.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class TExprEval;

// UTF-8 or UTF-16 when the bytes start with a byte-order mark, UTF-8 when they are valid UTF-8, else
// Windows-1252 (what the design program writes on Windows).
QString DecodeImportText(const QByteArray& bytes);
// Windows-1252 bytes as text; the five bytes the code page leaves undefined keep their Latin-1 value.
QString DecodeWindows1252(QByteArrayView bytes);

// Splits one line at the delimiter. Blanks do not separate and are kept; a field that starts with a double
// quote runs to the closing quote, a doubled quote inside standing for one, and whatever follows the closing
// quote up to the next delimiter is kept after it. A delimiter at the very end gives a last, empty field;
// an empty line gives no field. DelimitedReader splits whole files the same way, with quoted line breaks.
QStringList SplitDelimitedLine(const QString& line, QChar delimiter);

// A whole number with an optional sign and surrounding blanks, within the range of int; none otherwise.
std::optional<int> ReadImportInteger(const QString& text);

// A size as the design program writes it: every "~" removed, "," read as ".", every "mm" removed, blanks
// trimmed; in inch mode a text without an inch mark gets one and is read as fractional inches. The result is
// in millimetres; none when the text does not evaluate. An empty text is 0.
std::optional<double> ReadImportLength(TExprEval& eval, QString text, bool inches);
