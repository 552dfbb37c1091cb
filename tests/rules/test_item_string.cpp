/*
 * Tests the comma-item layer beneath rule columns. It covers splitting a stored string under
 * Lenient or Strict rules, formatting and strictly reading numbers, and reading and writing a
 * whole column of typed items under an encoding. The helper read starts each column from its
 * defaults, so missing items show what the reader keeps. MixedItems has one item of every kind, so
 * each rule is checked in one string. Its lenient and strict copies differ only in splitting, and
 * the two encodings differ only in how an unused position is written.
 */
#include "rules/item_string.h"
#include "rules_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace rule_tables;

// One input with the items expected under each splitting rule.
struct SplitCase {
    const char16_t* text;
    QStringList lenient;
    QStringList strict;
};

TEST(ItemString, SplitsByBothRules) {
    // An empty string gives no items under either rule. A lone blank gives none when lenient but
    // one blank item when strict.
    const SplitCase cases[] = {
        {u"", {}, {}},
        {u" ", {}, {u" "_qs}},
        {u"1,2,3", {u"1"_qs, u"2"_qs, u"3"_qs}, {u"1"_qs, u"2"_qs, u"3"_qs}},
        {u"1,,3", {u"1"_qs, u""_qs, u"3"_qs}, {u"1"_qs, u""_qs, u"3"_qs}},
        {u"1, ,3", {u"1"_qs, u""_qs, u"3"_qs}, {u"1"_qs, u" "_qs, u"3"_qs}},
        {u"1,", {u"1"_qs, u""_qs}, {u"1"_qs, u""_qs}},
        // A last item written as one blank (an empty list) is still an item.
        {u"1, ", {u"1"_qs, u""_qs}, {u"1"_qs, u" "_qs}},
        {u",", {u""_qs, u""_qs}, {u""_qs, u""_qs}},
        // A blank ends a lenient item and starts the next; strict items keep it.
        {u" 5,6", {u"5"_qs, u"6"_qs}, {u" 5"_qs, u"6"_qs}},
        {u"a b,c", {u"a"_qs, u"b"_qs, u"c"_qs}, {u"a b"_qs, u"c"_qs}},
        {u"a ,b", {u"a"_qs, u"b"_qs}, {u"a "_qs, u"b"_qs}},
        {u"\t\n1,\x01"
         u"2",
         {u"1"_qs, u"2"_qs},
         {u"\t\n1"_qs, u"\x01"
                       u"2"_qs}},
        // Quotes hold commas and blanks; a doubled quote is one quote; an open quote runs to the end.
        {u"\"a,b\",c", {u"a,b"_qs, u"c"_qs}, {u"a,b"_qs, u"c"_qs}},
        {u"\"a \"\"q\"\" b\",c", {u"a \"q\" b"_qs, u"c"_qs}, {u"a \"q\" b"_qs, u"c"_qs}},
        {u"\"a\"b,c", {u"a"_qs, u"b"_qs, u"c"_qs}, {u"a"_qs, u"b"_qs, u"c"_qs}},
        {u"1,\"open, end", {u"1"_qs, u"open, end"_qs}, {u"1"_qs, u"open, end"_qs}},
        {u"x\"y,z", {u"x\"y"_qs, u"z"_qs}, {u"x\"y"_qs, u"z"_qs}},
        {u"1,'',3", {u"1"_qs, u"''"_qs, u"3"_qs}, {u"1"_qs, u"''"_qs, u"3"_qs}},
    };
    for (const SplitCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(splitItems(text, Splitting::Lenient), c.lenient) << text.toStdString();
        EXPECT_EQ(splitItems(text, Splitting::Strict), c.strict) << text.toStdString();
    }
}

TEST(ItemString, NullCharactersAreBlanksWhenLenientAndTextWhenStrict) {
    // QChar(0) acts as a blank: lenient splits on it, while strict keeps "1", the null and "2" as
    // one item, text.left(3).
    const QString text = u"1"_qs + QChar(0) + u"2,3"_qs;
    EXPECT_EQ(splitItems(text, Splitting::Lenient), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
    EXPECT_EQ(splitItems(text, Splitting::Strict), (QStringList{text.left(3), u"3"_qs}));
}

TEST(ItemString, FormatsNumbersWithAtMostFourDecimals) {
    // Values round to four decimals, and a zero result loses its sign. -0.00004 gives 0 but
    // -0.00005 gives -0.0001, and 2.00005 gives 2.0001. NaN and infinity are written as 0.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2.50000, "2.5"},
        {1.0 / 3.0, "0.3333"},
        {1000, "1000"},
        {0, "0"},
        {-0.0, "0"},
        {-0.00004, "0"},
        {-0.00005, "-0.0001"},
        {2.00005, "2.0001"},
        {-37.5, "-37.5"},
        {1234567.89, "1234567.89"},
        {1e15, "1000000000000000"},
        {std::nan(""), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatItemNumber(c.value), QLatin1String(c.text)) << c.value;
}

TEST(ItemString, ReadsNumbersStrictly) {
    // The whole text must be a plain decimal number. A sign, a bare leading or trailing point and
    // an exponent pass. Blanks at either end, a comma, hex, nan, inf, a non-breaking space and
    // 1e400, which overflows a double, fail.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"5", true, 5},
        {"-42.5", true, -42.5},
        {"+3", true, 3},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1e3", true, 1000},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"", false, 0},
        {"5,0", false, 0},
        {"abc", false, 0},
        {"1e400", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"0x10", false, 0},
        {"\xc2\xa0"
         "5",
         false, 0},
    };
    for (const auto& c : cases) {
        double value = 0;
        EXPECT_EQ(readItemNumber(QString::fromUtf8(c.text), value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ItemString, ReadsIntegersInRange) {
    // The value must fit an int: 2147483647 and -2147483648 pass, and one beyond either end fails.
    // A decimal point, a leading blank or a bare sign fails too.
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"3", true, 3},
        {"-7", true, -7},
        {"+7", true, 7},
        {"2147483647", true, std::numeric_limits<int>::max()},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"3.0", false, 0},
        {" 3", false, 0},
        {"-", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(readItemInteger(QString::fromLatin1(c.text), value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// One column of every kind, read and written under both encodings.
constexpr ItemDesc MixedItems[] = {
    num(0, "EditN", "8"),     list(1, "EditL", "37,-42"), flag(2, "cbF", "1"), unused(3),
    integer(4, "EditI", "3"), text(5, "EditT"),
};
// Positions 0 to 5 are a number (default 8), a list ("37,-42"), a flag (1), an unused slot, an
// integer (3) and a text with no default; the expected values below show these defaults.
constexpr ColumnDesc LenientColumn = columnOf("Mixed", MixedItems);
constexpr ColumnDesc StrictColumn = [] {
    ColumnDesc column = columnOf("Mixed", MixedItems);
    column.splitting = Splitting::Strict;
    return column;
}();
// Both encodings write an empty text as one blank. They differ only in the unused position:
// nothing under RuleEncoding and an apostrophe under DrawerEncoding.
constexpr Encoding RuleEncoding{.unusedText = "", .emptyText = " "};
constexpr Encoding DrawerEncoding{.unusedText = "'", .emptyText = " "};

// Items missing from stored keep the column defaults passed in.
ColumnValues read(const ColumnDesc& column, const Encoding& encoding, const QString& stored) {
    ColumnValues values;
    readColumnItems(column, encoding, stored, values, columnDefaults(column));
    return values;
}

TEST(ItemString, MissingItemsTakeDefaultsAndNonNumbersBecomeZero) {
    // An item that is present but not of its kind gives zero, as "x" and an empty number item do;
    // flags read "1" as true and "0" or "yes" as false. Lists are stored with | and come back with
    // commas, and an empty list item gives a null list. Items past the column are ignored.
    const struct {
        const char* stored;
        ColumnValues expected;
    } cases[] = {
        {"", {8.0, u"37,-42"_qs, true, std::monostate{}, 3, QString()}},
        {"1.5", {1.5, u"37,-42"_qs, true, std::monostate{}, 3, QString()}},
        {"x,1|2,0,junk,y,t", {0.0, u"1,2"_qs, false, std::monostate{}, 0, u"t"_qs}},
        {",,1", {0.0, QString(), true, std::monostate{}, 3, QString()}},
        {"2,32|-32|c1,yes,,-4,note,extra,items",
         {2.0, u"32,-32,c1"_qs, false, std::monostate{}, -4, u"note"_qs}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(LenientColumn, RuleEncoding, QString::fromLatin1(c.stored)), c.expected) << c.stored;
}

TEST(ItemString, WritesEveryPositionInTheStoredForm) {
    const ColumnValues values{2.5, u"32,-32,c1"_qs, true, std::monostate{}, -4, u"a,b"_qs};
    // List entries are joined with |, and the comma inside the text "a,b" is dropped, giving "ab".
    // The unused slot is empty under RuleEncoding and an apostrophe under DrawerEncoding.
    EXPECT_EQ(writeColumnItems(LenientColumn, RuleEncoding, values), u"2.5,32|-32|c1,1,,-4,ab"_qs);
    EXPECT_EQ(writeColumnItems(StrictColumn, DrawerEncoding, values), u"2.5,32|-32|c1,1,',-4,ab"_qs);

    // Empty lists and texts are one blank; reading gives back the empty list, or the blank under strict
    // splitting.
    const ColumnValues empty{0.0, QString(), false, std::monostate{}, 0, QString()};
    // The empty list and the empty text are each written as one blank.
    const QString lenient = writeColumnItems(LenientColumn, RuleEncoding, empty);
    EXPECT_EQ(lenient, u"0, ,0,,0, "_qs);
    EXPECT_EQ(read(LenientColumn, RuleEncoding, lenient), empty);
    const QString strict = writeColumnItems(StrictColumn, DrawerEncoding, empty);
    EXPECT_EQ(strict, u"0, ,0,',0, "_qs);
    const ColumnValues blanks{0.0, u" "_qs, false, std::monostate{}, 0, u" "_qs};
    // Strict splitting keeps those blanks, so they come back as " " values. Writing those gives
    // the same string, so the stored form stays fixed across rounds.
    EXPECT_EQ(read(StrictColumn, DrawerEncoding, strict), blanks);
    EXPECT_EQ(writeColumnItems(StrictColumn, DrawerEncoding, blanks), strict);
}

// Values that would split differently are quoted, so that no later item shifts.
TEST(ItemString, ValuesThatWouldSplitAreQuoted) {
    // Lenient writing quotes text holding a blank or tab, which would otherwise split it; strict
    // writing leaves such text bare. A leading quote or a backquote is quoted under both rules,
    // with inner quotes doubled, while a quote mid-text is left alone.
    const struct {
        const char16_t* text;
        const char16_t* lenient;
        const char16_t* strict;
    } cases[] = {
        {u"plain", u"plain", u"plain"},
        {u"two words", u"\"two words\"", u"two words"},
        {u"\"lead", u"\"\"\"lead\"", u"\"\"\"lead\""},
        {u"mid\"dle", u"mid\"dle", u"mid\"dle"},
        {u"back`quote", u"\"back`quote\"", u"\"back`quote\""},
        {u" ", u"\" \"", u" "},
        {u"tab\t", u"\"tab\t\"", u"tab\t"},
    };
    for (const auto& c : cases) {
        const QString value = QString::fromUtf16(c.text);
        // Only the last item, the text at position 5, changes, so endsWith sees its written form.
        ColumnValues values = columnDefaults(LenientColumn);
        values[5] = value;
        const QString lenient = writeColumnItems(LenientColumn, RuleEncoding, values);
        EXPECT_TRUE(lenient.endsWith(QString::fromUtf16(c.lenient))) << lenient.toStdString();
        EXPECT_EQ(read(LenientColumn, RuleEncoding, lenient), values) << lenient.toStdString();
        const QString strict = writeColumnItems(StrictColumn, DrawerEncoding, values);
        EXPECT_TRUE(strict.endsWith(QString::fromUtf16(c.strict))) << strict.toStdString();
        EXPECT_EQ(read(StrictColumn, DrawerEncoding, strict), values) << strict.toStdString();
    }
}

TEST(ItemString, ListsKeepTheirEntriesAndLoseNothingAfterThem) {
    ColumnValues values = columnDefaults(LenientColumn);
    // The blank inside "32, 96" would split a lenient item, so the stored list is quoted as "32|
    // 96" and reads back with the blank.
    values[1] = u"32, 96"_qs; // typed with a blank
    values[4] = 11;
    const QString stored = writeColumnItems(LenientColumn, RuleEncoding, values);
    EXPECT_EQ(stored, u"8,\"32| 96\",1,,11, "_qs);
    EXPECT_EQ(read(LenientColumn, RuleEncoding, stored), values);
}

TEST(ItemString, ValuesOfAnotherKindWriteTheDefault) {
    // The text in the number slot writes the default 8, the double in the flag slot writes 1, and
    // the null text writes one blank.
    ColumnValues values = columnDefaults(LenientColumn);
    values[0] = u"not a number"_qs;
    values[2] = 1.0;
    EXPECT_EQ(writeColumnItems(LenientColumn, RuleEncoding, values), u"8,37|-42,1,,3, "_qs);
}

} // namespace
