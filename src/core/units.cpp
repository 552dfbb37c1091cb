#include "core/units.h"

#include "core/expr_eval.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr std::array<double, 10> PowersOfTen = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Beyond 2^52 a double has no fractional digits left to round.
constexpr double NoFractionBeyond = 4503599627370496.0;

// Enough for the longest fixed-notation double (a subnormal, about 330 characters) with grouping.
constexpr std::size_t TextCapacity = 800;

// |x| in decimal digits, rounded half away from zero to at most maxDecimals decimals. Rounding works
// on the shortest text that reads back as x, so 2.675 rounds to 2.68 as a person expects, not to the
// 2.67 that its binary value 2.67499999... would give.
struct RoundedDecimal {
    char buffer[420];
    const char* integer = nullptr; // without leading zeros, possibly empty
    std::size_t integerLength = 0;
    const char* fraction = nullptr; // at most maxDecimals digits, possibly with trailing zeros
    std::size_t fractionLength = 0;
    bool negative = false; // x < 0 and some digit is nonzero

    RoundedDecimal(double x, int maxDecimals) {
        char* const first = buffer + 1; // room for a carry into a new leading digit
        const auto end =
            std::to_chars(first, buffer + sizeof buffer, std::fabs(x), std::chars_format::fixed).ptr;
        char* const point = std::find(first, end, '.');
        char* digitsBegin = first;
        integerLength = static_cast<std::size_t>(point - first);
        char* const fractionBegin = point == end ? end : point + 1;
        fractionLength = static_cast<std::size_t>(end - fractionBegin);

        const auto keep = static_cast<std::size_t>(std::max(maxDecimals, 0));
        if (fractionLength > keep) {
            const bool roundUp = fractionBegin[keep] >= '5';
            fractionLength = keep;
            bool carry = roundUp;
            for (char* p = fractionBegin + fractionLength; carry && p != fractionBegin;) {
                --p;
                carry = *p == '9';
                *p = carry ? '0' : static_cast<char>(*p + 1);
            }
            for (char* p = first + integerLength; carry && p != first;) {
                --p;
                carry = *p == '9';
                *p = carry ? '0' : static_cast<char>(*p + 1);
            }
            if (carry) {
                --digitsBegin;
                *digitsBegin = '1';
                ++integerLength;
            }
        }
        while (integerLength > 0 && *digitsBegin == '0') {
            ++digitsBegin;
            --integerLength;
        }
        integer = digitsBegin;
        fraction = fractionBegin;
        const bool nonzero = integerLength > 0 || std::any_of(fraction, fraction + fractionLength,
                                                              [](char c) { return c != '0'; });
        negative = std::signbit(x) && nonzero;
    }
};

// Appends integer digits with ',' between groups of three.
char* appendGrouped(char* out, const char* digits, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0) *out++ = ',';
        *out++ = digits[i];
    }
    return out;
}

QString nonFiniteText(double x) {
    if (std::isnan(x)) return QStringLiteral("NAN");
    return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

struct Pattern {
    int minInteger = 0;
    bool grouping = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

Pattern parsePattern(std::string_view text) {
    Pattern pattern;
    bool afterPoint = false;
    for (const char c : text) {
        if (c == '.') {
            afterPoint = true;
        } else if (c == ',' && !afterPoint) {
            pattern.grouping = true;
        } else if (c == '0' || c == '#') {
            if (!afterPoint) {
                pattern.minInteger += c == '0';
            } else {
                pattern.minDecimals += c == '0';
                ++pattern.maxDecimals;
            }
        }
    }
    return pattern;
}

// Writes finite x with the pattern; the buffer must hold TextCapacity characters.
char* writePattern(char* out, double x, const Pattern& pattern) {
    const RoundedDecimal digits(x, pattern.maxDecimals);
    if (digits.negative) *out++ = '-';
    for (auto pad = static_cast<std::size_t>(pattern.minInteger); pad > digits.integerLength; --pad)
        *out++ = '0';
    if (pattern.grouping)
        out = appendGrouped(out, digits.integer, digits.integerLength);
    else
        out = std::copy(digits.integer, digits.integer + digits.integerLength, out);
    std::size_t decimals = digits.fractionLength;
    while (decimals > static_cast<std::size_t>(pattern.minDecimals) && digits.fraction[decimals - 1] == '0')
        --decimals;
    if (decimals > 0 || pattern.minDecimals > 0) {
        *out++ = '.';
        out = std::copy(digits.fraction, digits.fraction + decimals, out);
        for (auto pad = decimals; pad < static_cast<std::size_t>(pattern.minDecimals); ++pad)
            *out++ = '0';
    }
    return out;
}

char* writeBelowHundred(char* out, int value) {
    if (value >= 10) *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

bool isBlank(QChar c) {
    return c.isSpace();
}

QStringView trimmed(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Length of the run of digits from i on.
qsizetype digitRun(QStringView text, qsizetype i) {
    qsizetype j = i;
    while (j < text.size() && isDigit(text[j].unicode()))
        ++j;
    return j - i;
}

} // namespace

LengthUnit LengthUnitFromStored(long long stored) {
    return CodeFromStored<LengthUnit>(stored).value_or(Millimetres);
}

double RoundHalfAway(double x, int digits) {
    const double scale = PowersOfTen[static_cast<std::size_t>(std::clamp(digits, 0, 9))];
    const double scaled = x * scale;
    if (!(std::fabs(scaled) < NoFractionBeyond)) return x; // nothing left to round, or not a finite number
    const double whole = x >= 0 ? std::trunc(scaled + 0.5) : std::trunc(scaled - 0.5);
    // Dividing gives the double nearest the rounded decimal (multiplying by 0.001 can miss it by one
    // unit in the last place).
    return whole / scale;
}

QString FormatNumberPattern(double x, std::string_view pattern) {
    if (!std::isfinite(x)) return nonFiniteText(x);
    char text[TextCapacity];
    const char* end = writePattern(text, x, parsePattern(pattern));
    return QString::fromLatin1(text, end - text);
}

QString FormatLength(LengthUnit unit, double mm, bool extraPrecision) {
    const std::string_view pattern = extraPrecision ? "0.#####" : "0.####";
    switch (unit) {
    case Millimetres:
        return FormatNumberPattern(mm, pattern);
    case FractionalInches:
        return FormatFraction(mm / MillimetresPerInch);
    case DecimalInches:
        return FormatNumberPattern(mm / MillimetresPerInch, pattern);
    default:
        return {};
    }
}

QString FormatLengthSigned(LengthUnit unit, bool negate, double mm) {
    return FormatLength(unit, negate ? -mm : mm);
}

QString FormatFraction(double inches) {
    if (!std::isfinite(inches)) return nonFiniteText(inches);
    const double value = RoundHalfAway(inches, 3);
    const bool negative = value < 0;
    const double whole = negative ? std::ceil(value) : std::floor(value);
    // A remainder within 0.05/64 below the next 64th snaps up to it, anything else is cut down to the
    // 64th below. With three decimals the remainder is at most 0.999 (63.936/64); where a double has no
    // thousandths left it is at most 1 - 2^-10 (63.9375/64). Either way the count stays below 64.
    const double sixtyFourths = std::trunc(RoundHalfAway((value - whole) * 64, 1));
    int numerator = static_cast<int>(negative ? -sixtyFourths : sixtyFourths);
    int denominator = 64;
    while (numerator != 0 && denominator > 1 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }

    // Built in one buffer: this runs for every fractional length shown or typed.
    char text[TextCapacity];
    char* out = text;
    if (whole != 0 || numerator == 0) {
        Pattern integer;
        integer.minInteger = 1;
        out = writePattern(out, whole, integer);
        if (numerator != 0) *out++ = ' ';
    } else if (negative) {
        // A whole part of 0 carries no sign, so a length between -1 and 0 inch shows the sign on the
        // fraction ("-1/2"); that text also reads back as the same negative value.
        *out++ = '-';
    }
    if (numerator != 0) {
        out = writeBelowHundred(out, numerator);
        *out++ = '/';
        out = writeBelowHundred(out, denominator);
    }
    return QString::fromLatin1(text, out - text);
}

QString FormatGeneral(double x) {
    const double value = RoundHalfAway(x, 3);
    if (!std::isfinite(value)) return nonFiniteText(value);
    if (value == 0) return QStringLiteral("0");
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr;
    return QString::fromLatin1(text, end - text);
}

bool ParseLength(TExprEval& eval, LengthUnit unit, QString& text, QString& message, double& mm) {
    // A value that is no unit is taken as millimetres, the same way a stored code is read.
    const LengthUnit lengthUnit = LengthUnitFromStored(StoredCode(unit));
    const bool inches = lengthUnit != Millimetres;
    eval.setInchSyntax(inches);
    const double evaluated = eval.Evaluate(text);

    const auto reject = [&](const QString& why) {
        message = why;
        text.clear();
        mm = 0;
        return false;
    };
    switch (eval.ErrorCode()) {
    case TExprEval::NoError:
        break;
    case TExprEval::MismatchedParenthesis:
        return reject(QStringLiteral("Mismatched parenthesis"));
    case TExprEval::DivideByZero:
        return reject(QStringLiteral("Divide By Zero"));
    default:
        return reject(QStringLiteral("Unrecognized character ") + eval.ErrorText());
    }

    // Rounded in the unit that was typed.
    const double value = RoundHalfAway(evaluated, 3);
    const double millimetres = inches ? value * MillimetresPerInch : value;
    if (!std::isfinite(millimetres)) return reject(QStringLiteral("Unrecognized character ") + text);

    message.clear();
    text = lengthUnit == FractionalInches ? FormatFraction(value) : FormatNumberPattern(value, "0.####");
    mm = millimetres == 0 ? 0.0 : millimetres; // no negative zero
    return true;
}

QString LengthStorageText(double mm) {
    return FormatNumberPattern(mm, "#.0##");
}

double ReadStorageLength(const QString& text) {
    double value = 0;
    return ReadDecimal(text, value) ? value : 0.0;
}

bool ReadDecimal(QStringView text, double& value) {
    text = trimmed(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    const qsizetype numberStart = i;
    const qsizetype integerDigits = digitRun(text, i);
    i += integerDigits;
    qsizetype fractionDigits = 0;
    if (i < text.size() && text[i] == u'.') {
        fractionDigits = digitRun(text, i + 1);
        i += 1 + fractionDigits;
    }
    if (integerDigits == 0 && fractionDigits == 0) return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
        const qsizetype exponentDigits = digitRun(text, j);
        if (exponentDigits == 0) return false;
        i = j + exponentDigits;
    }
    if (i != text.size()) return false;

    // Only ASCII is left between numberStart and the end.
    std::string narrow(static_cast<std::size_t>(text.size() - numberStart), '\0');
    for (qsizetype k = numberStart; k < text.size(); ++k)
        narrow[static_cast<std::size_t>(k - numberStart)] = static_cast<char>(text[k].unicode());
    double parsed = 0;
    if (std::from_chars(narrow.data(), narrow.data() + narrow.size(), parsed).ec != std::errc()) return false;
    value = negative ? -parsed : parsed;
    return true;
}

bool UseSquareFeet(LengthUnit unit, bool metricArea) {
    return !(unit == Millimetres && metricArea);
}

QString FormatArea(bool useSquareFeet, bool parenthesised, double squareMm, const Translator& translate) {
    const double value = useSquareFeet ? squareMm / SquareMillimetresPerSquareFoot : squareMm / 1e6;
    QString word = QLatin1String(useSquareFeet ? units_text::kSquareFeet : units_text::kSquareMetres);
    if (translate) word = translate(word);
    const QString number = FormatNumberPattern(value, "#,##0.00");
    if (parenthesised) return u'(' + number + QLatin1String(" )") + word;
    return number + u' ' + word;
}

QString FormatCost(qint64 hundredths) {
    // Whole-number arithmetic, so that no cost is ever off by a binary rounding.
    const quint64 magnitude =
        hundredths < 0 ? 0 - static_cast<quint64>(hundredths) : static_cast<quint64>(hundredths);
    char digits[24];
    const auto digitsEnd = std::to_chars(digits, digits + sizeof digits, magnitude / 100).ptr;
    const auto cents = static_cast<unsigned>(magnitude % 100);

    char text[48];
    char* out = text;
    if (hundredths < 0) *out++ = '-';
    out = appendGrouped(out, digits, static_cast<std::size_t>(digitsEnd - digits));
    *out++ = '.';
    *out++ = static_cast<char>('0' + cents / 10);
    *out++ = static_cast<char>('0' + cents % 10);
    return QString::fromLatin1(text, out - text);
}

qint64 ParseCost(const QString& text) {
    // Drop thousands separators, but only where they sit between proper groups of three digits, so
    // that "1,234.56" reads back while a decimal comma such as "1,5" stays no number.
    QString plain;
    const QStringView view = trimmed(text);
    if (view.contains(u',')) {
        qsizetype i = (view.startsWith(u'-') || view.startsWith(u'+')) ? 1 : 0;
        plain = view.left(i).toString();
        const qsizetype lead = digitRun(view, i);
        if (lead == 0 || lead > 3) return 0;
        plain += view.mid(i, lead);
        i += lead;
        while (i < view.size() && view[i] == u',') {
            if (digitRun(view, i + 1) != 3) return 0;
            plain += view.mid(i + 1, 3);
            i += 4;
        }
        plain += view.mid(i);
    }
    double value = 0;
    if (!ReadDecimal(plain.isNull() ? view : QStringView(plain), value)) return 0;

    const RoundedDecimal digits(value, 2);
    quint64 magnitude = 0;
    constexpr auto largest = static_cast<quint64>(std::numeric_limits<qint64>::max());
    for (std::size_t k = 0; k < digits.integerLength + 2; ++k) {
        char c = '0'; // the two decimals may have been written shorter
        if (k < digits.integerLength)
            c = digits.integer[k];
        else if (k - digits.integerLength < digits.fractionLength)
            c = digits.fraction[k - digits.integerLength];
        const auto digit = static_cast<quint64>(c - '0');
        if (magnitude > (largest - digit) / 10) return 0; // too large to count in hundredths
        magnitude = magnitude * 10 + digit;
    }
    const auto hundredths = static_cast<qint64>(magnitude);
    return digits.negative ? -hundredths : hundredths;
}

QString FormatPercent(double x) {
    return FormatNumberPattern(x, "0.##");
}
