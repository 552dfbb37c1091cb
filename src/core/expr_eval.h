#pragma once
// Evaluator for the arithmetic that users type wherever a length or number is entered.

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

// Recursive-descent evaluator: + - * /, parentheses, one unary sign per factor, decimal numbers with
// optional fraction and exponent and, with the inch syntax on, feet (') and inch (") marks with mixed
// numbers such as 5' 6 1/2". Bad input never throws: the result is 0 and ErrorCode()/ErrorText()
// tell what went wrong. One instance is meant to be reused; it is not thread-safe.
class TExprEval {
public:
    enum ErrorCodes { NoError = 0, MismatchedParenthesis = 1, UnrecognizedCharacter = 2, DivideByZero = 3 };

    // Deeper nesting of parentheses is reported as a mismatched parenthesis, so that no input can
    // exhaust the stack.
    static constexpr int MaxDepth = 200;

    // Evaluates the whole text; an empty text is 0. Returns 0 whenever ErrorCode() is nonzero.
    double Evaluate(const QString& text);

    // 0 none, 1 mismatched parenthesis, 2 unrecognized character, 3 divide by zero.
    int ErrorCode() const { return m_errorCode; }
    // The unparsed rest of the text where the last error was found.
    QString ErrorText() const { return m_errorText; }

    void setInchSyntax(bool on) { m_inchSyntax = on; }
    bool inchSyntax() const { return m_inchSyntax; }

    // Length of the inch part at the start of rest: a fraction, a whole number, a mixed number or a
    // decimal closed by an inch mark (^((\d+/\d+)|(\d+)|(\d+ +\d+/\d+)|(\d+\.\d+))"); 0 if none.
    static std::size_t InchPartLength(std::string_view rest);

private:
    double expression();
    double term();
    double factor();
    bool number(double& value);
    double inchPart();
    void skipBlanks();
    char current() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    void fail(int code, std::size_t pos);

    std::string m_text; // Latin-1 copy of the source, one byte per UTF-16 unit
    QString m_errorText;
    std::size_t m_pos = 0;
    std::size_t m_errorPos = 0;
    int m_depth = 0;
    int m_errorCode = NoError;
    bool m_inchSyntax = false;
};
