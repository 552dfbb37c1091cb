/*
 * Tests TExprEval, which evaluates arithmetic text and, with inch syntax on, feet and inch marks.
 * A table of texts is checked for value, error code and the unparsed rest at the error. Further
 * tests cover negative zero, the nesting limit, very long inputs, and the InchPartLength matcher
 * against the regular expression it stands for. The evaluator is reused across evaluations,
 * setInchSyntax is set before Evaluate, and ErrorCode and ErrorText report on the latest Evaluate.
 */
#include "core/expr_eval.h"
#include "print_qt.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// One row: the text, whether inch syntax is on, the expected value (0 on any error), the expected
// error code, and the text ErrorText should return.
struct EvalCase {
    const char* text; // UTF-8
    bool inch;
    double value;
    int code;
    const char* errorText; // UTF-8, expected only when code != 0
};

// Short names for the error codes, so the table rows stay on one line.
constexpr int Ok = TExprEval::NoError;
constexpr int Paren = TExprEval::MismatchedParenthesis;
constexpr int Char = TExprEval::UnrecognizedCharacter;
constexpr int Div = TExprEval::DivideByZero;

// Inch rows add up their parts: "5' 6 1/2\"" is 5 × 12 + 6 + 1/2 = 66.5. With inch syntax off, the
// same marks are unrecognized characters. Empty text gives 0 with no error, but a lone space is an
// error with an empty rest.
const EvalCase Cases[] = {
    // Arithmetic, precedence and left-to-right order.
    {"600-2*18", false, 564, Ok, ""},
    {"2+3*4", false, 14, Ok, ""},
    {"8-3-2", false, 3, Ok, ""},
    {"8/4/2", false, 1, Ok, ""},
    {"2*(3+4)", false, 14, Ok, ""},
    {"  7  ", false, 7, Ok, ""},
    {"", false, 0, Ok, ""},
    {"", true, 0, Ok, ""},
    {"-3", false, -3, Ok, ""},
    {"+3", false, 3, Ok, ""},
    {"-(2+1)", false, -3, Ok, ""},
    {"2*-3", false, -6, Ok, ""},
    {"5 - -3", false, 8, Ok, ""},
    {"1.5e2", false, 150, Ok, ""},
    {"2.5E-1", false, 0.25, Ok, ""},
    {".5", false, 0.5, Ok, ""},
    {"5.", false, 5, Ok, ""},
    {"1e-400", false, 0, Ok, ""},
    // Errors: the code and the unparsed rest where the last one was found.
    {")", false, 0, Paren, ")"},
    {"1+2)", false, 0, Paren, ")"},
    {"(1+2", false, 0, Paren, ""},
    {"((1)", false, 0, Paren, ""},
    {"(1 2)", false, 0, Paren, "2)"},
    {"4/0", false, 0, Div, "/0"},
    {"4/(2-2)", false, 0, Div, "/(2-2)"},
    {"4/0+1", false, 0, Div, "/0+1"},
    {"(4/0", false, 0, Paren, ""},   // a later error overwrites an earlier one
    {"4/0*5", false, 0, Char, "*5"}, // the term ends at the division by zero
    {"--3", false, 0, Char, "-3"},
    {"2e", false, 0, Char, "e"},
    {".", false, 0, Char, "."},
    {"12abc", false, 0, Char, "abc"},
    {"1 1/2", false, 0, Char, "1/2"},
    {"5'", false, 0, Char, "'"},
    {"24\"", false, 0, Char, "\""},
    {" ", false, 0, Char, ""},
    {"12\xC2\xBD", false, 0, Char, "\xC2\xBD"},                 // Latin-1 one half sign
    {"12\xE2\x82\xAC + 1", false, 0, Char, "\xE2\x82\xAC + 1"}, // euro sign, outside Latin-1
    {"2 \xC3\x97 3", false, 0, Char, "\xC3\x97 3"},             // multiplication sign
    {"1e400", false, 0, Char, "1e400"},
    {"1e308*10", false, 0, Char, "1e308*10"},
    {"1e400-1e400", false, 0, Char, "1e400-1e400"},
    // Feet and inch marks.
    {"5'", true, 60, Ok, ""},
    {"5'6\"", true, 66, Ok, ""},
    {"5' 6 1/2\"", true, 66.5, Ok, ""},
    {"5'  6  1/2\"", true, 66.5, Ok, ""},
    {"5' 6.25\"", true, 66.25, Ok, ""},
    {"24\"", true, 24, Ok, ""},
    {"3/4", true, 0.75, Ok, ""},
    {"3\"/4\"", true, 0.75, Ok, ""},
    {"1 1/2\"", true, 1.5, Ok, ""},
    {"1  1/2\"", true, 1.5, Ok, ""},
    {"1.5\"", true, 1.5, Ok, ""},
    {"6 1\"", true, 7, Ok, ""},
    {"5 + 3", true, 8, Ok, ""},
    {"-5' 6\"", true, -66, Ok, ""},
    {"-1 1/2\"", true, -1.5, Ok, ""},
    {"5' 6\" - 1'", true, 54, Ok, ""},
    {"(5' 6\")/2", true, 33, Ok, ""},
    {"1e1\"", true, 10, Ok, ""},
    // The inch part is only the quantity before the mark; what follows belongs to the outer term.
    {"23 1/2\" * 2", true, 47, Ok, ""},
    {"2 * 23 1/2\"", true, 47, Ok, ""},
    {"5' 6\" * 2", true, 132, Ok, ""},
    {"1 1\"*1 1\"*1 1\"", true, 8, Ok, ""},
    {"1 1/2", true, 0, Char, "1/2"},
    {"1 1/2 \"", true, 0, Char, "1/2 \""},
    {"24 \"", true, 0, Char, "\""},
    {"5'\"", true, 0, Char, "\""},
    {"5' 1e1\"", true, 0, Char, "1e1\""},
    {"1 1/0\"", true, 0, Div, "/0\""},
    {"5' 6 1/0\"", true, 0, Div, "/0\""},
};

TEST(ExprEval, EvaluatesTableOfTexts) {
    // One evaluator for every row: no state may leak from one evaluation into the next.
    TExprEval eval;
    for (const EvalCase& c : Cases) {
        SCOPED_TRACE(std::string(c.text) + (c.inch ? " [inch]" : ""));
        // The syntax is set on every row, so a row with it off follows a row with it on on the
        // same evaluator.
        eval.setInchSyntax(c.inch);
        EXPECT_EQ(eval.inchSyntax(), c.inch);
        const double value = eval.Evaluate(QString::fromUtf8(c.text));
        EXPECT_EQ(eval.ErrorCode(), c.code);
        // Error rows expect 0, so a failed evaluation must not return a partial result.
        EXPECT_DOUBLE_EQ(value, c.value);
        if (c.code == Ok)
            EXPECT_TRUE(eval.ErrorText().isEmpty());
        else
            EXPECT_EQ(eval.ErrorText(), QString::fromUtf8(c.errorText));
    }
}

TEST(ExprEval, NeverReturnsNegativeZero) {
    TExprEval eval;
    for (const char* text : {"-0", "-(0)", "0*-5", "-0.0001*0"}) {
        SCOPED_TRACE(text);
        const double value = eval.Evaluate(QString::fromLatin1(text));
        EXPECT_EQ(eval.ErrorCode(), Ok);
        EXPECT_EQ(value, 0.0);
        // == treats -0.0 as equal to 0.0, so only signbit shows a negative zero.
        EXPECT_FALSE(std::signbit(value));
    }
}

TEST(ExprEval, NestingUpToTheLimitEvaluates) {
    TExprEval eval;
    const int depth = TExprEval::MaxDepth;
    // MaxDepth pairs of parentheses around 7 still evaluate. One more pair exceeds the limit and
    // is reported as a parenthesis error with the value 0.
    const QString nested = QString(depth, u'(') + u'7' + QString(depth, u')');
    EXPECT_EQ(eval.Evaluate(nested), 7);
    EXPECT_EQ(eval.ErrorCode(), Ok);

    const QString tooDeep = u'(' + nested + u')';
    EXPECT_EQ(eval.Evaluate(tooDeep), 0);
    EXPECT_EQ(eval.ErrorCode(), Paren);
}

TEST(ExprEval, HugeInputsFailWithoutExhaustingTheStack) {
    TExprEval eval;
    const int n = 100000;
    struct Huge {
        QString text;
        int code;
    };
    // Texts of 100000 characters, nested or repeated, must end in an error and not in a stack
    // overflow. Each one expects the code its kind of text gives in the table.
    const Huge cases[] = {
        {QString(n, u'('), Paren}, {QString(n, u'(') + u'1' + QString(n, u')'), Paren},
        {QString(n, u'-'), Char},  {QString(n, u')'), Paren},
        {QString(n, u'*'), Char},  {QStringLiteral("1/0+").repeated(n) + u'1', Div},
    };
    for (const Huge& c : cases) {
        SCOPED_TRACE(c.text.left(8).toStdString());
        EXPECT_EQ(eval.Evaluate(c.text), 0);
        EXPECT_EQ(eval.ErrorCode(), c.code);
    }

    // Inch parts do not recurse, so a long chain of them is fine.
    eval.setInchSyntax(true);
    // Each "1 0\"" is 1 + 0 = 1, as "6 1\"" is 7 in the table, so the chain of 100000 products is
    // 1.
    EXPECT_EQ(eval.Evaluate(QStringLiteral("1 0\"*").repeated(n) + u'1'), 1);
    EXPECT_EQ(eval.ErrorCode(), Ok);
}

// InchPartLength gives the length, mark included, of one leading inch quantity, or 0. For "6
// 1/2\"" that is 6 and for "1\"abc" it is 2. A bare decimal point, a space before the mark, a
// space before the slash, or a non-ASCII digit all give 0.
TEST(ExprEval, InchPartLengthTable) {
    struct Case {
        const char* rest;
        std::size_t length;
    };
    const Case cases[] = {
        {"1/2\"", 4},       {"12\"", 3},    {"6 1/2\"", 6}, {"6  1/2\"", 7}, {"6.25\"", 5}, {"1\"abc", 2},
        {"10/16\" + 1", 6}, {"1/2", 0},     {"6 1\"", 0},   {"\"", 0},       {"", 0},       {".5\"", 0},
        {"1.\"", 0},        {"1/\"", 0},    {"/2\"", 0},    {"6 1/2 \"", 0}, {"6 /2\"", 0}, {"1.5/2\"", 0},
        {"\xB2\"", 0},      {"1\xB2\"", 0}, {" 1\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        EXPECT_EQ(TExprEval::InchPartLength(c.rest), c.length);
    }
}

// The hand matcher must agree with the pattern it replaces, on every short text over the characters
// that matter to it.
TEST(ExprEval, InchPartLengthAgreesWithThePattern) {
    // Anchored only at the start: a fraction, a whole number, a whole number with spaces and a
    // fraction, or a decimal with digits on both sides, followed by the inch mark.
    const QRegularExpression pattern(
        QStringLiteral("^((\\d+/\\d+)|(\\d+)|(\\d+ +\\d+/\\d+)|(\\d+\\.\\d+))\""));
    ASSERT_TRUE(pattern.isValid());
    // Seven characters over lengths 0 to 7 make 1 + 7 + … + 7^7 = (7^8 − 1) / 6 = 960800 texts,
    // which is why more than 900000 must be checked.
    const std::string alphabet = "19 /.\"x";
    const std::size_t maxLength = 7;
    std::string text;
    std::size_t checked = 0;
    std::size_t matched = 0;
    // Depth-first walk over every text, passing the lambda to itself so it can recurse. On a
    // mismatch it returns without extending that text, so each bad prefix is reported only once.
    const auto visit = [&](auto&& self) -> void {
        const QRegularExpressionMatch match =
            pattern.match(QString::fromLatin1(text.data(), qsizetype(text.size())));
        const std::size_t expected = match.hasMatch() ? std::size_t(match.capturedLength(0)) : 0;
        ++checked;
        matched += expected > 0;
        if (TExprEval::InchPartLength(text) != expected) {
            ADD_FAILURE() << "text [" << text << "] expected " << expected;
            return;
        }
        if (text.size() == maxLength) return;
        for (const char c : alphabet) {
            text.push_back(c);
            self(self);
            text.pop_back();
        }
    };
    visit(visit);
    EXPECT_GT(checked, 900000u);
    EXPECT_GT(matched, 1000u); // the alphabet does reach every alternative
}

} // namespace
