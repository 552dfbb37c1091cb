// The edging text of a part, the edging list and the strip totals of the edging summary.
#include "test_parts_fixture.h"

#include "core/units.h"
#include "data/edging_list.h"
#include "data/edging_text.h"

namespace {

// SplitEdging splits at the dashes and trims each item. It pads with empty codes up to four and
// drops items after the fourth. In " W - W " only two items exist, so edges 3 and 4 stay empty.
TEST(EdgingText, ReadersSplitIntoFourCodesAtMost) {
    struct Case {
        QString text;
        EdgeCodes codes;
    };
    const Case cases[] = {
        {"", {"", "", "", ""}},
        {"A", {"A", "", "", ""}},
        {"W--W-", {"W", "", "W", ""}},
        {"A-A--", {"A", "A", "", ""}},
        {"A-B-C-D", {"A", "B", "C", "D"}},
        {"A-B-C-D-E-F", {"A", "B", "C", "D"}},
        {"---B", {"", "", "", "B"}},
        {" W - W ", {"W", "W", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitEdging(c.text), c.codes) << c.text.toStdString();
}

// JoinEdging keeps empty edges as empty items between dashes, so even four empty codes give "---".
TEST(EdgingText, WritersAlwaysWriteThreeDashes) {
    EXPECT_EQ(JoinEdging({"A", "A", "", ""}), "A-A--");
    EXPECT_EQ(JoinEdging({"", "", "", ""}), "---");
    struct Case {
        QString text;
        int edge;
        QString code;
        QString result;
    };
    // Edges are numbered 1 to 4. An edge of 5 changes no code, yet the text is still rewritten to
    // four items ("A" becomes "A---"), and items after the fourth are dropped.
    const Case cases[] = {
        {"A", 4, "B", "A---B"},           {"A-B-C-D", 2, "", "A--C-D"}, {"", 1, "W", "W---"},
        {"A-B-C-D-E", 3, "X", "A-B-X-D"}, {"A", 5, "B", "A---"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetEdgeCode(c.text, c.edge, c.code), c.result) << c.text.toStdString() << " " << c.edge;
}

// FullEdgeCodes reads codes only when the text has at least four dash-separated items. "W-W-N" has
// three and gives four empty codes, while the trailing dash of "W-W-N-" makes a fourth, empty
// item.
TEST(EdgingText, FullCodesOnlyForMoreThanThreeItems) {
    EXPECT_EQ(FullEdgeCodes("W-W-N"), (EdgeCodes{"", "", "", ""}));
    EXPECT_EQ(FullEdgeCodes("W-W-N-"), (EdgeCodes{"W", "W", "N", ""}));
    EXPECT_EQ(FullEdgeCodes("a-b-c-d-e"), (EdgeCodes{"a", "b", "c", "d"}));
}

using EdgingListTest = RecordsTest;

TEST_F(EdgingListTest, TheListIsSortedByCodeAndLooksUpWithoutRegardToCase) {
    addEdging("pvc", 0.5, {{"Color", 11}, {"SymbolID", 2}, {"FullName", "PVC white"}});
    addEdging("ABS", 2, {{"Color", 22}, {"SymbolID", 3}});
    addEdging("", 9);
    addEdging("Mel", 0.4);
    EdgingList list;
    ASSERT_TRUE(list.RebuildEdgingList(db()));
    QStringList codes;
    for (const TEdgeDet& e : list.entries())
        codes << e.code;
    // The order ignores letter case ("Mel" before "pvc"), and the edging without a code comes
    // first.
    EXPECT_EQ(codes, QStringList({"", "ABS", "Mel", "pvc"}));
    ASSERT_NE(list.find("PVC"), nullptr);
    EXPECT_EQ(list.find("PVC")->colour, 11);
    EXPECT_EQ(list.find("abs")->thickness, 2);
    // find ignores case but needs the whole code: "PV" does not find "pvc".
    EXPECT_EQ(list.find("PV"), nullptr);
    // An empty code is no banding, even though an edging without a code exists.
    EXPECT_EQ(list.find(""), nullptr);

    // Each edge gets a colour, a thickness, a symbol and a name. The empty edge 2 and the unknown
    // code "Gone" get the default detail, whose colour is -1. ABS was added without a FullName and
    // reads "ABS band".
    const auto details = list.EdgeDetails("PVC--abs-Gone");
    EXPECT_EQ(details[0], (EdgeDetail{11, 0.5, 2, "PVC white"}));
    EXPECT_EQ(details[1], EdgeDetail{});
    EXPECT_EQ(details[2], (EdgeDetail{22, 2, 3, "ABS band"}));
    EXPECT_EQ(details[3], EdgeDetail{});
    EXPECT_EQ(details[1].colour, -1);
}

// Rebuilding replaces the entries rather than adding to them, so a deleted edging disappears from
// the list.
TEST_F(EdgingListTest, RebuildingReplacesTheList) {
    const int id = addEdging("W", 1);
    EdgingList list;
    ASSERT_TRUE(list.RebuildEdgingList(db()));
    ASSERT_NE(list.find("W"), nullptr);
    Exec(db(), QStringLiteral("DELETE FROM [Edging] WHERE [ID] = %1").arg(id));
    ASSERT_TRUE(list.RebuildEdgingList(db()));
    EXPECT_EQ(list.find("W"), nullptr);
    EXPECT_TRUE(list.entries().empty());
}

// Edges 1 and 2 run along the part's length (600) and edges 3 and 4 along its width (300). Each
// banded edge adds one strip and the edge's length plus the edging's LEN. So W: 2 parts × 2 edges
// = 4 strips of 600 + 20, and N: 600 + 300 with no extra.
TEST_F(EdgingListTest, StripsCountBandedEdgesWithTheirExtraLength) {
    addEdging("W", 1, {{"LEN", 20.0}, {"Cost", 150}});
    addEdging("N", 2, {{"LEN", 0.0}});
    addEdging("U", 2);
    EdgingList list;
    ASSERT_TRUE(list.RebuildEdgingList(db()));
    // Two pieces of a 600 x 300 part banded W on edges 1 and 2, and one banded on edges 1 and 3 only.
    list.AddPartEdging("W-W--", 600, 300);
    list.AddPartEdging("W-W--", 600, 300);
    list.AddPartEdging("N--N-", 600, 300);
    // Codes missing from the list count nowhere.
    list.AddPartEdging("Gone-Gone-Gone-Gone", 600, 300);
    EXPECT_EQ(list.find("W")->strips, 4);
    EXPECT_DOUBLE_EQ(list.find("W")->totalLength, 4 * (600 + 20));
    EXPECT_EQ(list.find("N")->strips, 2);
    EXPECT_DOUBLE_EQ(list.find("N")->totalLength, 600 + 300);

    // Only edgings with strips are summed, in code order, so U does not appear. Metric: 2480 mm
    // gives 2.48 m, and the cost 150 × 2480 × 1e-5 = 3.72.
    const auto metric = list.FillEdgingSummary(false, Millimetres);
    ASSERT_EQ(metric.size(), 2u);
    EXPECT_EQ(metric[0].Code, "N");
    EXPECT_EQ(metric[1].Code, "W");
    EXPECT_EQ(metric[1].FullName, "W band");
    EXPECT_EQ(metric[1].Thickness, "1");
    EXPECT_EQ(metric[1].Strips, 4);
    EXPECT_DOUBLE_EQ(metric[1].TotalLength, 2.48);
    EXPECT_DOUBLE_EQ(metric[1].TotalCost, 150 * 2480 * 1e-5);

    // After the reset every total is zero, so the summary has no rows.
    list.ResetEdgingTotals();
    EXPECT_TRUE(list.FillEdgingSummary(false, Millimetres).empty());
    EXPECT_EQ(list.find("W")->totalLength, 0);
}

// One 3048 mm strip on edge 4 (the width) is 10 ft. The cost is 250 × 10 / 100 = 25. The thickness
// 1.5875 mm shows in fractional inches as 1/16.
TEST_F(EdgingListTest, SquareFeetTotalsAreInFeet) {
    addEdging("W", 1.5875, {{"Cost", 250}});
    EdgingList list;
    ASSERT_TRUE(list.RebuildEdgingList(db()));
    list.AddPartEdging("---W", 0, 3048);
    const auto feet = list.FillEdgingSummary(true, FractionalInches);
    ASSERT_EQ(feet.size(), 1u);
    EXPECT_DOUBLE_EQ(feet[0].TotalLength, 10);
    EXPECT_DOUBLE_EQ(feet[0].TotalCost, 10 * 250 / 100.0);
    EXPECT_EQ(feet[0].Thickness, "1/16");
}

} // namespace
