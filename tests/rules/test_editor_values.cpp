/*
 * Tests conversion between text typed in the editor and stored millimetres for single lengths,
 * comma lists and slide-detail rows. Each is checked under millimetres, fractional inches and
 * decimal inches. Typed text is evaluated by TExprEval in the display unit, stored in millimetres
 * and shown back in that unit.
 */
#include "core/expr_eval.h"
#include "core/units.h"
#include "rules/drawer_system.h"
#include "rules/editor_values.h"
#include "rules_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorValues, TypedLengthsAreReadInTheDisplayUnit) {
    TExprEval eval;
    const struct {
        LengthUnit unit;
        const char* text;
        std::optional<double> mm;
    } cases[] = {
        {Millimetres, "12,5", 12.5},       {Millimetres, "~10mm", 10},
        {Millimetres, " 3 ", 3},           {Millimetres, "2*16", 32},
        {Millimetres, "abc", {}},          {Millimetres, "", 0},
        {FractionalInches, "1 1/2", 38.1}, {FractionalInches, "1 1/2\"", 38.1},
        {DecimalInches, "2", 50.8},
    };
    // A decimal comma reads as a point and unreadable text gives no value, while empty text gives
    // 0. Inch entries are multiplied by 25.4: "1 1/2" is 1.5 × 25.4 = 38.1.
    for (const auto& c : cases) {
        const std::optional<double> mm = readEditorLength(eval, c.unit, QString::fromLatin1(c.text));
        ASSERT_EQ(mm.has_value(), c.mm.has_value()) << c.text;
        if (mm) {
            EXPECT_NEAR(*mm, *c.mm, 1e-9) << c.text;
        }
    }
}

TEST(EditorValues, ListsAreNormalisedToMillimetresAndShownInTheUnit) {
    TExprEval eval;
    const struct {
        LengthUnit unit;
        const char* typed;
        const char* stored;
        const char* shown;
    } cases[] = {
        {Millimetres, "32, -32, C1", "32,-32,c1", "32,-32,c1"},
        {Millimetres, "", "", ""},
        {Millimetres, "32,,x", "32,0,0", "32,0,0"},
        {Millimetres, "c", "0", "0"},
        {FractionalInches, "1 1/2, 3", "38.1,76.2", "1 1/2,3"},
        {DecimalInches, "1.5,-0.25,c2", "38.1,-6.35,c2", "1.5,-0.25,c2"},
    };
    // List entries lose their blanks, codes starting with c are lowered, and empty, unreadable or
    // bare "c" entries become 0. Inch entries are stored in millimetres, e.g. -0.25 × 25.4 =
    // -6.35, and shown in inches again.
    for (const auto& c : cases) {
        const QString stored = normaliseEditorList(eval, c.unit, QString::fromLatin1(c.typed));
        EXPECT_EQ(stored, QLatin1String(c.stored)) << c.typed;
        EXPECT_EQ(showEditorList(stored, c.unit), QLatin1String(c.shown)) << c.typed;
    }
    // An empty drawer list is stored as one blank and shows empty.
    EXPECT_EQ(showEditorList(u" "_qs, Millimetres), u"");
}

TEST(SlideDetails, RowsWithALengthAreStoredUnderTheirRowNumber) {
    TExprEval eval;
    QList<SlideEditorRow> rows(12);
    rows[0] = {true, u"Tandem 300"_qs, u"11 13/16"_qs, u"37, 261"_qs, u"c1"_qs};
    rows[3] = {false, u"No length"_qs, QString(), u"32"_qs, u"32"_qs};
    rows[5] = {false, u"Tandem 500"_qs, u"19 11/16\""_qs, QString(), u"1/2, 9"_qs};
    // Only rows with a length are stored, keeping their row index as record, so row 3 is dropped
    // and row 5 becomes record 5. Hole lists are read in inches: 37 × 25.4 = 939.8 and 261 × 25.4
    // = 6629.4.
    const QList<SlideDetail> stored = slideDetailsToStore(rows, eval, FractionalInches);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].record, 0);
    EXPECT_EQ(stored[0].name, u"Tandem 300");
    EXPECT_TRUE(stored[0].include);
    EXPECT_NEAR(stored[0].length, 11.813 * 25.4, 1e-9); // inches are kept to three decimals
    EXPECT_EQ(stored[0].holes, u"939.8,6629.4");
    EXPECT_EQ(stored[0].drawerHoles, u"c1");
    EXPECT_EQ(stored[1].record, 5);
    EXPECT_FALSE(stored[1].include);
    EXPECT_EQ(stored[1].holes, u"");
    EXPECT_EQ(stored[1].drawerHoles, u"12.7,228.6");

    const QList<SlideEditorRow> shown = slideEditorRows(stored, FractionalInches);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], (SlideEditorRow{true, u"Tandem 300"_qs, u"11 13/16"_qs, u"37,261"_qs, u"c1"_qs}));
    EXPECT_EQ(shown[1], (SlideEditorRow{false, u"Tandem 500"_qs, u"19 11/16"_qs, u""_qs, u"1/2,9"_qs}));
    // At most 12 rows are shown, so 14 stored details give 12 editor rows.
    EXPECT_EQ(slideEditorRows(QList<SlideDetail>(14), Millimetres).size(), 12);
}

} // namespace
