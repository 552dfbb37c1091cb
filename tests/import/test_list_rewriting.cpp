// The machining lists of a parts file rewritten into the stored comma form.
#include "import_test_support.h"

#include "core/expr_eval.h"
#include "import/list_rewriting.h"

namespace {

// Checks RewriteFlatList, RewriteGroupedList and RewriteClosets, which turn a "|"-separated
// machining list into the stored comma form, and CornersPattern, which picks a list pattern for a
// part type. Each ListCase names the rewriter, its pattern, the input and the expected text. The
// fixture's rewrite builds a ListReading over one TExprEval, an inch flag and the bad list, which
// collects across calls every item that did not read as a length.
struct ListCase {
    enum Kind { Flat, Grouped, Closets } kind;
    int pattern;
    const char* text;
    const char* expected;
};

class ListRewritingTest : public ::testing::Test {
protected:
    // Inches default to off, so lengths are read as millimetres unless a test asks otherwise.
    QString rewrite(const ListCase& c, bool inches = false) {
        const ListReading reading{m_eval, inches, &bad};
        const QString text = QString::fromUtf8(c.text);
        switch (c.kind) {
        case ListCase::Flat:
            return RewriteFlatList(text, c.pattern, reading);
        case ListCase::Grouped:
            return RewriteGroupedList(text, c.pattern, reading);
        // Closets takes no pattern; leaving the switch here reaches the call below.
        case ListCase::Closets:
            break;
        }
        return RewriteClosets(text, reading);
    }
    QStringList bad;

private:
    TExprEval m_eval;
};

TEST_F(ListRewritingTest, EachItemIsTypedByItsPositionInThePattern) {
    // The pattern decides which places are whole numbers: in the flat lists, pattern 0 makes the
    // fourth one, 1 the first and fourth, 3 the sixth, 4 the twelfth and fourteenth, and 2 none. A
    // length accepts "176,5" as 176.5 and a trailing "mm", while "1_0" becomes "1 0", which is no
    // length and gives .0.
    const ListCase cases[] = {
        // Flat lists end with ","; integers count from item 1.
        {ListCase::Flat, 0, "3|3|2|17", "3.0,3.0,2.0,17,"},
        {ListCase::Flat, 1, "2|100|18.5|1", "2,100.0,18.5,1,"},
        {ListCase::Flat, 2, "176|176,5|356mm", "176.0,176.5,356.0,"},
        {ListCase::Flat, 3, "100|100|50|50|150|4", "100.0,100.0,50.0,50.0,150.0,4,"},
        {ListCase::Flat, 4, "1|2|3|4|5|6|7|8|9|10|11|12|13|14",
         "1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.0,10.0,11.0,12,13.0,14,"},
        // A whole number that is not one is -1; "~ " goes first, underscores become blanks.
        {ListCase::Flat, 0, "~ 3|x|2|y", "3.0,.0,2.0,-1,"},
        {ListCase::Flat, 1, "2_|1_0|1|1", "2,.0,1.0,1,"},
        // Grouped: groups at "|", items at "=", padded to five items for Doors and Pullouts.
        {ListCase::Grouped, 0, "0=716=0=0=D1", ".0,716.0,0,.0,D1"},
        {ListCase::Grouped, 0, "10=200", "10.0,200.0,0,0,0"},
        {ListCase::Grouped, 1, "0=176=500=1=DR_1|180=176", ".0,176.0,500.0,1,DR 1,180.0,176.0,0,0,0"},
        {ListCase::Grouped, 2, "10=2|20=3", "10.0,2,20.0,3"},
        {ListCase::Grouped, 3, "900=1", "900.0,1"},
        {ListCase::Grouped, 4, "100=616=1.5", "100.0,616.0,1.5"},
        {ListCase::Grouped, 5, "2=3=40|x", "2,3,40.0,-1"},
        // Empty lists stay empty.
        {ListCase::Flat, 2, "", ""},
        {ListCase::Flat, 2, "~ ", ""},
        {ListCase::Grouped, 0, "  ", ""},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(rewrite(c), QString::fromUtf8(c.expected)) << c.text << " pattern " << c.pattern;
}

TEST_F(ListRewritingTest, ClosetsGroupsHaveANameACountAndFiveLengthPlaces) {
    // Blanks in the name become underscores; a full group is the name, the count and five length
    // places, missing lengths are left empty, and groups are joined with no padding between them.
    const ListCase cases[] = {
        {ListCase::Closets, 0, "Rod|2|10|20|30", "Rod,2,10.0,20.0,30.0,,"},
        {ListCase::Closets, 0, "Long Rod|0|10", "Long_Rod,0,10.0,,,,"},
        {ListCase::Closets, 0, "A|1|5mm|6|B|4|1|2|3|4|5", "A,1,5.0,6.0,,,,B,4,1.0,2.0,3.0,4.0,5.0"},
        // A count that is not a number is 0; a text that ends inside a group keeps what it has.
        {ListCase::Closets, 0, "Rod|x|7", "Rod,x,7.0,,,,"},
        {ListCase::Closets, 0, "Rod|3|1", "Rod,3,1.0"},
        {ListCase::Closets, 0, "~ Shelf", "Shelf"},
        {ListCase::Closets, 0, "", ""},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(rewrite(c), QString::fromUtf8(c.expected)) << c.text;
}

TEST_F(ListRewritingTest, InchListsReadFractionsAndLengthsThatDoNotReadAreNamed) {
    // Inch mode reads 23 1/2 as 596.9 mm and 10 1/2 as 266.7 mm.
    EXPECT_EQ(rewrite({ListCase::Grouped, 2, "23_1/2=2", nullptr}, true), "596.9,2");
    EXPECT_EQ(rewrite({ListCase::Closets, 0, "Rod|0|10 1/2", nullptr}, true), "Rod,0,266.7,,,,");
    EXPECT_TRUE(bad.isEmpty());
    // bad keeps its items between calls, so after all three rewrites it holds only "abc".
    EXPECT_EQ(rewrite({ListCase::Flat, 2, "1|abc|2", nullptr}), "1.0,.0,2.0,");
    EXPECT_EQ(bad, QStringList{"abc"});
}

TEST(CornersPatternTest, SidesBacksAndPartitionsTakePatternZero) {
    // Types 0 to 38: the six listed types take pattern 0, every other type pattern 2.
    for (int type = 0; type < 39; ++type) {
        const bool zero = type == 6 || type == 7 || type == 10 || type == 31 || type == 35 || type == 37;
        EXPECT_EQ(CornersPattern(type), zero ? 0 : 2) << type;
    }
}

} // namespace
