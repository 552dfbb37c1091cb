#include "core/expr_eval.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view s, std::size_t i) {
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

// Digits with an optional point and fraction, no exponent. Out of the range of a double, a nonzero
// whole part means overflow (infinite, which a later finiteness check rejects) and otherwise underflow.
double plainValue(const char* begin, const char* end) {
    double value = 0;
    if (std::from_chars(begin, end, value).ec != std::errc::result_out_of_range) return value;
    for (const char* p = begin; p != end && *p != '.'; ++p) {
        if (*p != '0') return std::numeric_limits<double>::infinity();
    }
    return 0;
}

} // namespace

std::size_t TExprEval::InchPartLength(std::string_view rest) {
    // The character after the leading digits decides the alternative, so no backtracking is needed.
    std::size_t i = skipDigits(rest, 0);
    if (i == 0 || i >= rest.size()) return 0;
    const char separator = rest[i];
    if (separator == '"') return i + 1;
    if (separator == ' ') {
        while (i < rest.size() && rest[i] == ' ')
            ++i;
        const std::size_t numerator = i;
        i = skipDigits(rest, i);
        if (i == numerator || i >= rest.size() || rest[i] != '/') return 0;
    } else if (separator != '/' && separator != '.') {
        return 0;
    }
    const std::size_t tail = ++i;
    i = skipDigits(rest, i);
    if (i == tail || i >= rest.size() || rest[i] != '"') return 0;
    return i + 1;
}

double TExprEval::Evaluate(const QString& text) {
    m_errorCode = NoError;
    m_errorPos = 0;
    m_errorText.clear();
    m_depth = 0;
    m_pos = 0;

    // One byte per UTF-16 unit keeps positions equal to QString indexes; anything beyond Latin-1
    // becomes a byte the grammar never accepts.
    const auto size = static_cast<std::size_t>(text.size());
    m_text.resize(size);
    const QChar* source = text.constData();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t unit = source[i].unicode();
        m_text[i] = unit < 0x100 ? static_cast<char>(unit) : '?';
    }
    if (m_text.empty()) m_text.push_back('0');

    double value = expression();
    if (m_depth != 0 || current() == ')')
        fail(MismatchedParenthesis, m_pos);
    else if (!atEnd())
        fail(UnrecognizedCharacter, m_pos);
    // An overflowing result is no usable number; blame the whole text.
    if (m_errorCode == NoError && !std::isfinite(value)) fail(UnrecognizedCharacter, 0);

    if (m_errorCode != NoError) {
        m_errorText = text.mid(static_cast<qsizetype>(m_errorPos));
        return 0;
    }
    return value == 0 ? 0.0 : value; // no negative zero
}

void TExprEval::fail(int code, std::size_t pos) {
    // Parsing goes on after an error; the last one found is the one reported.
    m_errorCode = code;
    m_errorPos = pos;
}

void TExprEval::skipBlanks() {
    while (m_pos < m_text.size() && m_text[m_pos] == ' ')
        ++m_pos;
}

double TExprEval::expression() {
    double value = term();
    for (;;) {
        skipBlanks();
        const char op = current();
        if (op != '+' && op != '-') return value;
        ++m_pos;
        const double right = term();
        value = op == '+' ? value + right : value - right;
    }
}

double TExprEval::term() {
    double value = factor();
    for (;;) {
        skipBlanks();
        const char op = current();
        if (op != '*' && op != '/') return value;
        const std::size_t opPos = m_pos++;
        const double right = factor();
        if (op == '*') {
            value *= right;
        } else if (right == 0) {
            fail(DivideByZero, opPos);
            return 0; // the rest of the term is not read
        } else {
            value /= right;
        }
    }
}

double TExprEval::factor() {
    skipBlanks();
    bool negative = false;
    if (current() == '+' || current() == '-') {
        negative = current() == '-';
        ++m_pos;
    }

    double value = 0;
    if (current() == '(') {
        if (m_depth >= MaxDepth) {
            // Not consumed: every caller unwinds, and the open depth makes the text fail as a whole.
            fail(MismatchedParenthesis, m_pos);
            return 0;
        }
        ++m_pos;
        ++m_depth;
        value = expression();
        if (current() == ')') {
            ++m_pos;
            --m_depth;
        } else {
            fail(MismatchedParenthesis, m_pos);
            value = 0;
        }
    } else if (number(value)) {
        if (m_inchSyntax) {
            const char mark = current();
            if (mark == '\'') {
                ++m_pos;
                value = value * 12 + inchPart();
            } else if (mark == ' ') {
                value += inchPart();
            } else if (mark == '"') {
                ++m_pos;
            }
        }
    } else {
        fail(UnrecognizedCharacter, m_pos);
    }
    return negative ? -value : value;
}

bool TExprEval::number(double& value) {
    const std::string_view text(m_text);
    const std::size_t start = m_pos;
    const std::size_t intEnd = skipDigits(text, start);
    std::size_t end = intEnd;
    std::size_t fracStart = end;
    std::size_t fracEnd = end;
    if (end < text.size() && text[end] == '.') {
        fracStart = end + 1;
        fracEnd = skipDigits(text, fracStart);
        end = fracEnd;
    }
    if (intEnd == start && fracEnd == fracStart) return false; // no digits, or a lone point

    long exponent = 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t i = end + 1;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        const std::size_t digits = i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (i > digits) { // an 'e' without digits is not part of the number
            end = i;
            if (negativeExponent) exponent = -exponent;
        } else {
            exponent = 0;
        }
    }

    const auto result = std::from_chars(text.data() + start, text.data() + end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: huge numbers overflow to infinity, tiny ones are 0.
        std::size_t firstSignificant = start;
        while (firstSignificant < intEnd && text[firstSignificant] == '0')
            ++firstSignificant;
        long magnitude = static_cast<long>(intEnd - firstSignificant);
        if (magnitude == 0) {
            std::size_t i = fracStart;
            while (i < fracEnd && text[i] == '0')
                ++i;
            magnitude = -static_cast<long>(i - fracStart);
        }
        value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    m_pos = end;
    return true;
}

double TExprEval::inchPart() {
    skipBlanks(); // the cursor stays after the blanks even when no inch part follows
    const std::string_view rest = std::string_view(m_text).substr(m_pos);
    const std::size_t length = InchPartLength(rest);
    if (length == 0) return 0;

    // Only the matched quantity belongs to the inch part, so that 2 1/2" * 2 is 5.
    const char* const begin = rest.data();
    const std::size_t wholeEnd = skipDigits(rest, 0);
    const std::size_t markPos = length - 1;
    const std::size_t slash = rest.substr(0, markPos).find('/');
    double value = 0;
    if (slash == std::string_view::npos) {
        value = plainValue(begin, begin + markPos); // a whole number or a decimal
    } else {
        const double whole = rest[wholeEnd] == ' ' ? plainValue(begin, begin + wholeEnd) : 0.0;
        std::size_t numeratorStart = rest[wholeEnd] == ' ' ? wholeEnd : 0;
        while (rest[numeratorStart] == ' ')
            ++numeratorStart;
        const double numerator = plainValue(begin + numeratorStart, begin + slash);
        const double denominator = plainValue(begin + slash + 1, begin + markPos);
        if (denominator == 0) {
            fail(DivideByZero, m_pos + slash);
            value = 0;
        } else {
            value = whole + numerator / denominator;
        }
    }
    m_pos += length;
    return value;
}
