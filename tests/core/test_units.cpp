/*
 * Tests the unit helpers that turn millimetres, areas, costs and percentages into display text and
 * read them back. Every function uses a fixed number format, never the locale. RoundHalfAway and
 * the pattern formatter define the rounding, and the fraction, length, storage, area and cost
 * formatters are checked case by case. ParseLength runs typed text through a TExprEval, converts
 * the result from the chosen unit to millimetres and rewrites the text in canonical form. Storage
 * text and stored unit codes are read strictly, and anything unreadable yields 0 or Millimetres.
 * The locale test checks these number formats under a decimal-comma locale.
 */
#include "core/expr_eval.h"
#include "core/units.h"
#include "print_qt.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// Millimetres per inch, used to state expected results in inches.
constexpr double Inch = 25.4;

// Ties are decided on the double's actual binary value. 1.005 lies just below the tie, so it gives
// 1.0, while 0.125 is exact and rounds up to 0.13. NaN, infinity and huge values pass through
// unchanged.
TEST(Units, RoundHalfAwayFromZero) {
    struct Case {
        double x;
        int digits;
        double expected;
    };
    const Case cases[] = {
        {12.3456, 3, 12.346},
        {-12.3456, 3, -12.346},
        {0.0005, 3, 0.001},
        {-0.0005, 3, -0.001},
        {0.0004, 3, 0},
        {2.25, 1, 2.3},
        {-2.25, 1, -2.3},
        {1.005, 2, 1.0}, // 1.00499999... in binary
        {0.125, 2, 0.13},
        {7, 3, 7},
        {0, 3, 0},
        {1e300, 3, 1e300},
        {-1e300, 3, -1e300},
        {2.5, 0, 3},
        {-2.5, 0, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.digits);
        EXPECT_EQ(RoundHalfAway(c.x, c.digits), c.expected);
    }
    EXPECT_TRUE(std::isnan(RoundHalfAway(std::nan(""), 3)));
    EXPECT_EQ(RoundHalfAway(std::numeric_limits<double>::infinity(), 3),
              std::numeric_limits<double>::infinity());
}

// The result is the double nearest the rounded decimal, so it compares equal to the literal.
TEST(Units, RoundHalfAwayGivesTheNearestDoubleOfEveryThousandth) {
    // This covers -100 to 100 in thousandth steps. An offset of ±0.0001 lies well inside each
    // rounding interval, so every result must equal k / 1000.0 exactly. For example, k = 1234
    // takes 1.2341 and 1.2339 to 1.234.
    for (int k = -100000; k <= 100000; ++k) {
        const double exact = k / 1000.0;
        ASSERT_EQ(RoundHalfAway(exact + 0.0001, 3), exact) << k;
        ASSERT_EQ(RoundHalfAway(exact - 0.0001, 3), exact) << k;
    }
}

// "0.####" means up to four decimals with trailing zeros dropped. "#,##0.00" groups thousands and
// always shows two decimals. "#.0##" drops a leading zero but keeps at least one decimal. A result
// that rounds to zero loses its minus sign. Unlike RoundHalfAway(1.005, 2), 2.675 here rounds up.
TEST(Units, FormatNumberPatternTable) {
    struct Case {
        double x;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {12.7, "0.####", "12.7"},
        {0, "0.####", "0"},
        {1.23456, "0.####", "1.2346"},
        {1.23456, "0.#####", "1.23456"},
        {2.675, "0.##", "2.68"}, // the decimal that was typed rounds, not its binary neighbour
        {-2.675, "0.##", "-2.68"},
        {-0.001, "0.##", "0"}, // no "-0"
        {0.999, "0.##", "1"},
        {99.995, "0.##", "100"},
        {1234567.5, "0.####", "1234567.5"}, // no grouping unless asked
        {1234567.5, "#,##0.00", "1,234,567.50"},
        {999.999, "#,##0.00", "1,000.00"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {0, "#,##0.00", "0.00"},
        {0.5, "#,##0.00", "0.50"},
        {123, "#,##0.00", "123.00"},
        {12.7, "#.0##", "12.7"},
        {12, "#.0##", "12.0"},
        {0.5, "#.0##", ".5"},
        {0, "#.0##", ".0"},
        {3.1749, "#.0##", "3.175"},
        {-0.5, "#.0##", "-.5"},
        {-0.0004, "#.0##", ".0"},
        {0.9999, "#.0##", "1.0"},
        {1e20, "0.##", "100000000000000000000"},
        {1e-20, "0.####", "0"},
        {5e-324, "0.####", "0"},
        {std::nan(""), "0.####", "NAN"},
        {std::numeric_limits<double>::infinity(), "0.####", "INF"},
        {-std::numeric_limits<double>::infinity(), "0.####", "-INF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.pattern);
        EXPECT_EQ(FormatNumberPattern(c.x, c.pattern), QLatin1String(c.expected));
    }
    const QString largest = FormatNumberPattern(std::numeric_limits<double>::max(), "#,##0.00");
    EXPECT_TRUE(largest.startsWith(QLatin1String("179,769,313,486,231,570,")));
    EXPECT_TRUE(largest.endsWith(QLatin1String(".00")));
    // The largest double has 309 integer digits, which take (309 - 1) / 3 = 102 commas, followed
    // by ".00".
    EXPECT_EQ(largest.size(), 309 + 102 + 3);
}

// Against whole-number arithmetic: every thousandth in a range, to two decimals.
TEST(Units, FormatNumberPatternRoundsEveryThousandthHalfAway) {
    // The expected text is built in integers: hundredths = (|k| + 5) / 10 rounds the magnitude
    // half up. For k = -1235, that gives 124, then "1.24", then "-1.24". For k = 1500, it gives
    // 150, then "1.50", which is chopped to "1.5". For k = -4, it gives 0, so no sign is added.
    for (int k = -20000; k <= 20000; ++k) {
        const int magnitude = k < 0 ? -k : k;
        const int hundredths = (magnitude + 5) / 10;
        QString expected = QString::number(hundredths / 100);
        if (hundredths % 100 != 0) {
            expected += u'.' + QString::number(hundredths % 100).rightJustified(2, u'0');
            while (expected.endsWith(u'0'))
                expected.chop(1);
        }
        if (k < 0 && hundredths != 0) expected.prepend(u'-');
        ASSERT_EQ(FormatNumberPattern(k / 1000.0, "0.##"), expected) << k;
    }
}

// The fractional part is not simply taken to the nearest 64th. 0.999 is 63.936 sixty-fourths yet
// shows 63/64, and 0.01 (0.64 sixty-fourths) shows 0. Meanwhile 0.9996 becomes a whole 1 and
// 0.0155 becomes 1/64. Fractions are reduced, and a result that comes to zero shows no sign.
TEST(Units, FormatFractionTable) {
    struct Case {
        double inches;
        const char* expected;
    };
    const Case cases[] = {
        {0.25, "1/4"},
        {0.0625, "1/16"},
        {2, "2"},
        {0.999, "63/64"},
        {0.9996, "1"},
        {0.01, "0"},
        {0, "0"},
        {0.015625, "1/64"},
        {0.016, "1/64"},
        {0.0155, "1/64"},
        {0.5, "1/2"},
        {1.5, "1 1/2"},
        {39.370, "39 23/64"},
        {12.984375, "12 63/64"},
        {-1.5, "-1 1/2"},
        {-2, "-2"},
        {-0.5, "-1/2"},
        {-0.015625, "-1/64"},
        {-0.01, "0"},
        {-0.0001, "0"},
        {-0.999, "-63/64"},
        {-0.9996, "-1"},
        {1e15 + 0.5, "1000000000000000 1/2"},
        // Where a double keeps few or no thousandths the fraction still stays below a whole inch.
        {1e12 + 0.999, "1000000000000 63/64"},
        {8796093022207.998046875, "8796093022207 63/64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inches);
        EXPECT_EQ(FormatFraction(c.inches), QLatin1String(c.expected));
    }
}

// With extra set, the decimal units show five decimals instead of four. For 1000 mm, which is
// 39.370078 inches, that gives "39.3701" or "39.37008". Unit values outside the three known ones
// format as empty text.
TEST(Units, FormatLengthTable) {
    struct Case {
        LengthUnit unit;
        double mm;
        bool extra;
        const char* expected;
    };
    const Case cases[] = {
        {Millimetres, 12.7, false, "12.7"},
        {Millimetres, 0, false, "0"},
        {Millimetres, 564, false, "564"},
        {Millimetres, 1.23456, false, "1.2346"},
        {Millimetres, 1.23456, true, "1.23456"},
        {Millimetres, 1.234565, true, "1.23457"},
        {Millimetres, -0.00001, false, "0"},
        {Millimetres, 2440.5, false, "2440.5"},
        {FractionalInches, 12.7, false, "1/2"},
        {FractionalInches, 25.4, false, "1"},
        {FractionalInches, 38.1, false, "1 1/2"},
        {FractionalInches, 3.175, false, "1/8"},
        {FractionalInches, 1000, false, "39 23/64"},
        {FractionalInches, -38.1, false, "-1 1/2"},
        {FractionalInches, 0.406, false, "1/64"},
        {DecimalInches, 25.4, false, "1"},
        {DecimalInches, 1000, false, "39.3701"},
        {DecimalInches, 1000, true, "39.37008"},
        {DecimalInches, -12.7, false, "-0.5"},
        {LengthUnit(3), 12.7, false, ""},
        {LengthUnit(-1), 12.7, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << int(c.unit) << " " << c.mm);
        EXPECT_EQ(FormatLength(c.unit, c.mm, c.extra), QLatin1String(c.expected));
    }
    // The flag flips the sign of the shown value, so -25.4 mm with the flag set shows "1". An
    // unknown unit gives a null QString.
    EXPECT_EQ(FormatLengthSigned(Millimetres, true, 5), QLatin1String("-5"));
    EXPECT_EQ(FormatLengthSigned(Millimetres, false, 5), QLatin1String("5"));
    EXPECT_EQ(FormatLengthSigned(FractionalInches, true, 12.7), QLatin1String("-1/2"));
    EXPECT_EQ(FormatLengthSigned(DecimalInches, true, -25.4), QLatin1String("1"));
    EXPECT_EQ(FormatLengthSigned(LengthUnit(7), true, 25.4), QString());
}

// FormatGeneral shows at most three decimals, rounds half away from zero, drops trailing zeros,
// uses no grouping and never shows "-0".
TEST(Units, FormatGeneralTable) {
    struct Case {
        double x;
        const char* expected;
    };
    const Case cases[] = {
        {12.7, "12.7"},
        {1.23456, "1.235"},
        {0.0004, "0"},
        {-0.0004, "0"},
        {-2.5, "-2.5"},
        {1234567.891, "1234567.891"},
        {123456789.1234, "123456789.123"},
        {0.1 + 0.2, "0.3"},
        {100, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x);
        EXPECT_EQ(FormatGeneral(c.x), QLatin1String(c.expected));
    }
}

// On success, text is rewritten to its canonical form in the unit, message is cleared and mm is
// set. On failure, text is emptied, message carries the evaluator's error and mm becomes 0.
// Millimetres and decimal inches are rounded to three decimals before conversion, so "39.37008" is
// stored as 39.37 inches. In fractional inches, a mixed number needs the inch mark. Feet combine
// with inches: 1' 11 1/2" is 23.5 inches, or 596.9 mm.
TEST(Units, ParseLengthTable) {
    struct Case {
        LengthUnit unit;
        const char* text;
        bool ok;
        const char* canonical;
        double mm;
        const char* message;
    };
    const Case cases[] = {
        {Millimetres, "600-2*18", true, "564", 564, ""},
        {Millimetres, "", true, "0", 0, ""},
        {Millimetres, "12.34567", true, "12.346", 12.346, ""},
        {Millimetres, "-0.0004", true, "0", 0, ""},
        {Millimetres, "1 1/2", false, "", 0, "Unrecognized character 1/2"},
        {Millimetres, "(1+2", false, "", 0, "Mismatched parenthesis"},
        {Millimetres, "4/0", false, "", 0, "Divide By Zero"},
        {Millimetres, "12\xE2\x82\xAC", false, "", 0, "Unrecognized character \xE2\x82\xAC"},
        {Millimetres, "1e308*10", false, "", 0, "Unrecognized character 1e308*10"},
        {FractionalInches, "1 1/2\"", true, "1 1/2", 38.1, ""},
        {FractionalInches, "1 1/2", false, "", 0, "Unrecognized character 1/2"},
        {FractionalInches, "23 1/2\"", true, "23 1/2", 596.9, ""},
        {FractionalInches, "1' 11 1/2\"", true, "23 1/2", 596.9, ""},
        {FractionalInches, "5' 6 1/2\"", true, "66 1/2", 1689.1, ""},
        {FractionalInches, "1/64\"", true, "1/64", 0.016 * Inch, ""},
        {FractionalInches, "3/4", true, "3/4", 19.05, ""},
        {FractionalInches, "0.999", true, "63/64", 0.999 * Inch, ""},
        {FractionalInches, "-1/2\"", true, "-1/2", -12.7, ""},
        {FractionalInches, "23 1/2\" * 2", true, "47", 47 * Inch, ""},
        {FractionalInches, "1 1/0\"", false, "", 0, "Divide By Zero"},
        {FractionalInches, "1e307", false, "", 0, "Unrecognized character 1e307"}, // too long in mm
        {DecimalInches, "1 1/2\"", true, "1.5", 38.1, ""},
        {DecimalInches, "0.0005", true, "0.001", 0.0254, ""},
        {DecimalInches, "39.37008", true, "39.37", 39.37 * Inch, ""},
        {DecimalInches, ")", false, "", 0, "Mismatched parenthesis"},
        {LengthUnit(9), "12.5", true, "12.5", 12.5, ""}, // a value that is no unit reads as millimetres
        {LengthUnit(9), "1'", false, "", 0, "Unrecognized character '"},
    };
    TExprEval eval;
    // message starts out non-empty to prove that a successful parse clears it.
    QString message = QStringLiteral("stale");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << int(c.unit) << " [" << c.text << "]");
        QString text = QString::fromUtf8(c.text);
        // mm starts at -1 to prove that a failed parse writes 0.
        double mm = -1;
        EXPECT_EQ(ParseLength(eval, c.unit, text, message, mm), c.ok);
        EXPECT_EQ(text, QString::fromUtf8(c.canonical));
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        EXPECT_NEAR(mm, c.mm, 1e-9);
        EXPECT_FALSE(mm == 0 && std::signbit(mm)); // no negative zero
    }
}

// A typed fraction survives display, storage and reading back.
TEST(Units, SixtyFourthsRoundTripThroughParseAndStorage) {
    TExprEval eval;
    // This runs -6.25 to 6.25 inches in 64ths. The parsed millimetres may be off by up to half a
    // thousandth of an inch, but both the parsed text and the stored-and-reread value must show
    // the same fraction.
    for (int k = -400; k <= 400; ++k) {
        const double inches = k / 64.0;
        const QString shown = FormatFraction(inches);
        QString text = shown + u'"';
        QString message;
        double mm = 0;
        ASSERT_TRUE(ParseLength(eval, FractionalInches, text, message, mm))
            << k << ' ' << message.toStdString();
        EXPECT_EQ(text, shown) << k;
        EXPECT_NEAR(mm, inches * Inch, 0.0005 * Inch + 1e-9) << k;

        const QString stored = LengthStorageText(mm);
        EXPECT_EQ(FormatLength(FractionalInches, ReadStorageLength(stored)), shown) << k;
    }

    // 1/64" is 0.015625 inches, which becomes 0.016 inches, or 0.4064 mm, and is stored as ".406".
    // Reading 0.406 mm back still shows 1/64.
    QString text = QStringLiteral("1/64\"");
    QString message;
    double mm = 0;
    ASSERT_TRUE(ParseLength(eval, FractionalInches, text, message, mm));
    EXPECT_EQ(LengthStorageText(mm), QLatin1String(".406"));
    EXPECT_EQ(FormatLength(FractionalInches, ReadStorageLength(QStringLiteral(".406"))),
              QLatin1String("1/64"));
}

// Storage text has the "#.0##" shape: at most three decimals, at least one, no leading zero and no
// "-0". A tiny negative like -0.0004 is stored as ".0".
TEST(Units, StorageTextTable) {
    struct Case {
        double mm;
        const char* text;
    };
    const Case cases[] = {
        {12.7, "12.7"},    {12, "12.0"},          {0.5, ".5"},      {0, ".0"},
        {3.1749, "3.175"}, {-0.5, "-.5"},         {0.0005, ".001"}, {1234567.25, "1234567.25"},
        {-0.0004, ".0"},   {2440.0001, "2440.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mm);
        EXPECT_EQ(LengthStorageText(c.mm), QLatin1String(c.text));
    }
}

// Only a plain decimal is read: an optional sign, an optional exponent and surrounding blanks.
// Commas, unit suffixes, hex, nan, inf, overflow and non-ASCII digits all give 0 rather than a
// partial value, so "12.7mm" does not read as 12.7.
TEST(Units, ReadStorageLengthTable) {
    struct Case {
        const char* text;
        double mm;
    };
    const Case cases[] = {
        {"12.7", 12.7}, {".5", 0.5},    {".0", 0},      {"12.0", 12},    {"-2.5", -2.5},
        {"+2", 2},      {" 3.5 ", 3.5}, {"1e3", 1000},  {"5.", 5},       {"", 0},
        {"abc", 0},     {"12,5", 0},    {"1,234.5", 0}, {".", 0},        {"-", 0},
        {"1e", 0},      {"1e999", 0},   {"nan", 0},     {"inf", 0},      {"0x10", 0},
        {"12.7mm", 0},  {"--1", 0},     {"1 2", 0},     {"\xD9\xA3", 0}, // Arabic-Indic three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadStorageLength(QString::fromUtf8(c.text)), c.mm);
    }
}

// Only millimetres with the second argument true reports areas in square metres.
TEST(Units, UseSquareFeetOnlyLeavesMetricMillimetres) {
    EXPECT_FALSE(UseSquareFeet(Millimetres, true));
    EXPECT_TRUE(UseSquareFeet(Millimetres, false));
    for (LengthUnit unit : {FractionalInches, DecimalInches}) {
        EXPECT_TRUE(UseSquareFeet(unit, true));
        EXPECT_TRUE(UseSquareFeet(unit, false));
    }
}

// Only stored values 0 to 2 map to units. 1 << 32 has zero low 32 bits, yet it is still rejected,
// so the range check covers the full 64-bit value.
TEST(Units, StoredUnitCodesAreCheckedOnce) {
    struct Case {
        long long stored;
        std::optional<LengthUnit> unit; // none: not a unit
    };
    const Case cases[] = {
        {0, Millimetres},  {1, FractionalInches}, {2, DecimalInches},        {3, std::nullopt},
        {7, std::nullopt}, {-1, std::nullopt},    {1LL << 32, std::nullopt}, {-(1LL << 40), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(CodeFromStored<LengthUnit>(c.stored), c.unit);
        // A bad code takes the millimetres path.
        EXPECT_EQ(LengthUnitFromStored(c.stored), c.unit.value_or(Millimetres));
    }
}

// The number has two decimals with thousands grouping. With parenthesised set, the number and its
// trailing blank are wrapped in parentheses before the unit label. 2440 × 1220 mm is 2,976,800
// mm², which is 2.98 square metres or 32.04 square feet.
TEST(Units, FormatAreaTable) {
    struct Case {
        bool squareFeet;
        bool parenthesised;
        double squareMm;
        const char* expected;
    };
    const double squareFoot = SquareMillimetresPerSquareFoot;
    const Case cases[] = {
        {true, false, 0, "0.00 sq ft"},
        {false, false, 0, "0.00 sq M"},
        {true, false, 12.5 * squareFoot, "12.50 sq ft"},
        {true, true, 12.5 * squareFoot, "(12.50 )sq ft"},
        {false, true, 2.5e6, "(2.50 )sq M"},
        {false, false, 2440.0 * 1220.0, "2.98 sq M"},
        {true, false, 1234.5 * squareFoot, "1,234.50 sq ft"},
        {true, false, 2440.0 * 1220.0, "32.04 sq ft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatArea(c.squareFeet, c.parenthesised, c.squareMm), QLatin1String(c.expected));
    }
    // The translator is applied only to the unit label, so "sq M" passes through unchanged when
    // only "sq ft" is mapped.
    const Translator french = [](const QString& word) {
        return word == QLatin1String("sq ft") ? QStringLiteral("pi2") : word;
    };
    EXPECT_EQ(FormatArea(true, false, 12.5 * squareFoot, french), QLatin1String("12.50 pi2"));
    EXPECT_EQ(FormatArea(false, false, 1e6, french), QLatin1String("1.00 sq M"));
}

// Costs are kept as integer hundredths, so the extremes of qint64 format without overflow,
// including the minimum, which has no positive counterpart. A whole part of zero still keeps the
// minus sign, as in "-0.05".
TEST(Units, FormatCostTable) {
    struct Case {
        qint64 hundredths;
        const char* expected;
    };
    const Case cases[] = {
        {123456, "1,234.56"},
        {-5, "-0.05"},
        {0, "0.00"},
        {100, "1.00"},
        {-100, "-1.00"},
        {99999, "999.99"},
        {100000, "1,000.00"},
        {100000000, "1,000,000.00"},
        {std::numeric_limits<qint64>::max(), "92,233,720,368,547,758.07"},
        {std::numeric_limits<qint64>::min(), "-92,233,720,368,547,758.08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hundredths);
        EXPECT_EQ(FormatCost(c.hundredths), QLatin1String(c.expected));
    }
}

// ParseCost rounds to hundredths half away from zero, so 0.005 becomes 1 and -12.345 becomes
// -1235. Commas are accepted only as groups of three digits after the first group. 1e17 would be
// 1e19 hundredths, beyond the qint64 maximum of about 9.22e18, so it gives 0, while 1e15 (1e17
// hundredths) fits.
TEST(Units, ParseCostTable) {
    struct Case {
        const char* text;
        qint64 hundredths;
    };
    const Case cases[] = {
        {"1234.56", 123456},
        {"12.345", 1235},
        {"-12.345", -1235},
        {"0.005", 1},
        {"0.004", 0},
        {"7", 700},
        {" 7.5 ", 750},
        {".25", 25},
        {"1e2", 10000},
        {"-0.05", -5},
        {"1,234.56", 123456},
        {"-1,234,567.8", -123456780},
        {"1,5", 0},
        {"12,34", 0},
        {"1234,567", 0},
        {",123", 0},
        {"1,,234", 0},
        {"", 0},
        {"abc", 0},
        {"12 $", 0},
        {"1e30", 0},
        {"nan", 0},
        {"1e15", 100000000000000000},
        {"1e17", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseCost(QString::fromUtf8(c.text)), c.hundredths);
    }
    // What FormatCost writes reads back unchanged.
    for (qint64 h : {0LL, 5LL, -5LL, 123456LL, -99999999LL, 100000000000LL})
        EXPECT_EQ(ParseCost(FormatCost(h)), h) << h;
}

// FormatPercent shows up to two decimals without trailing zeros. Unlike RoundHalfAway(1.005, 2),
// -1.005 rounds outward to -1.01 here.
TEST(Units, FormatPercentTable) {
    struct Case {
        double x;
        const char* expected;
    };
    const Case cases[] = {
        {12.345, "12.35"}, {0, "0"},        {50, "50"},   {33.333333, "33.33"},
        {-1.005, "-1.01"}, {99.999, "100"}, {7.1, "7.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FormatPercent(c.x), QLatin1String(c.expected));
    }
}

// Number text must not follow the user's locale, whatever the process locale is.
TEST(Units, NumberTextIgnoresADecimalCommaLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The name is copied because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // Several names are tried because installed locales vary. If none exists, the C locale stays
    // as it was and only the Qt default changes.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) break;
    }

    TExprEval eval;
    QString text = QStringLiteral("1.5+0.25");
    QString message;
    double mm = 0;
    EXPECT_TRUE(ParseLength(eval, Millimetres, text, message, mm));
    EXPECT_EQ(mm, 1.75);
    EXPECT_EQ(text, QLatin1String("1.75"));
    EXPECT_EQ(FormatLength(DecimalInches, 1000), QLatin1String("39.3701"));
    EXPECT_EQ(LengthStorageText(1234.5), QLatin1String("1234.5"));
    EXPECT_EQ(ReadStorageLength(QStringLiteral("12.7")), 12.7);
    EXPECT_EQ(ReadStorageLength(QStringLiteral("12,7")), 0);
    EXPECT_EQ(FormatCost(123456), QLatin1String("1,234.56"));
    EXPECT_EQ(ParseCost(QStringLiteral("1,234.56")), 123456);
    EXPECT_EQ(FormatArea(true, false, 1234.5 * SquareMillimetresPerSquareFoot),
              QLatin1String("1,234.50 sq ft"));
    EXPECT_EQ(FormatPercent(12.5), QLatin1String("12.5"));
    EXPECT_EQ(FormatGeneral(1234.5), QLatin1String("1234.5"));

    // Only EXPECT checks come before this point, so the locales are always restored and later
    // tests are not affected.
    std::setlocale(LC_ALL, previousC.c_str());
    QLocale::setDefault(previous);
}

} // namespace
