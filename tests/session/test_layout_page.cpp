// The layout page's state: the parts of the shown sheet in drawing order, selection by presses with and
// without Ctrl, and the marks a press or a sheet's Ctrl+click writes into the database.
#include "data_test_support.h"

#include "optimizer/material.h"
#include "session/layout_page.h"
#include "session/nest_reference.h"

#include <QSqlQuery>

namespace {

// The material is built in memory: two 2440 by 1220 stock sheets and four parts, each part tied to
// a Parts row of its own so its mark can be read from the database.
class LayoutPageTest : public FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        material = std::make_unique<TMaterial>(1, QStringLiteral("White"), 18);
        // Sheets and parts go into the material's run; shownSheets then lists the sheets in stock
        // order, and the page's rows follow that list.
        tPack& run = *material->run;
        for (int sheet = 0; sheet < 2; ++sheet) {
            tFreeRect& s = run.stock.emplace_back();
            s.sheet = sheet;
            s.isStock = true;
            s.length = 2440;
            s.width = 1220;
            s.cutPlanRun = sheet == 0 ? 3 : 1;
        }
        // Sheet 0 holds three parts entered out of order, sheet 1 one.
        for (const auto& [sheet, sequence] : {std::pair{0, 2}, {0, 0}, {1, 0}, {0, 1}}) {
            TPart& p = run.partStore.emplace_back();
            p.sheet = sheet;
            p.sequence = sequence;
            // partId holds the key of the part's own Parts row, and marked() reads through that
            // key.
            p.partId = addRow();
            run.parts.push_back(&p);
        }
        for (tFreeRect& s : run.stock)
            material->shownSheets.push_back(&s);
    }
    int addRow() {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(
            "INSERT INTO [Parts] ([ProjectID], [PartID], [Quantity], [Option]) VALUES (1, '1', 1, 0)"));
        return q.lastInsertId().toInt();
    }
    bool marked(const TPart* part) const {
        return QueryValue(db(),
                          QStringLiteral("SELECT [Option] FROM [Parts] WHERE [ID] = %1").arg(part->partId))
                   .toInt() != 0;
    }

    // The fixture owns the material, so the pointers the page keeps to its sheets and parts stay
    // valid for the whole test.
    std::unique_ptr<TMaterial> material;
};

// The wanted row 2 lies past the two shown sheets and comes back as row 1, the last one, which
// holds one part; row 0's parts, entered with sequences 2, 0, 1, come out as 0, 1, 2.
TEST_F(LayoutPageTest, TheRowsPartsComeInDrawingOrderAndTheWantedRowIsKeptInRange) {
    LayoutPage page(db());
    page.setMaterial(material.get(), 2, 7);
    EXPECT_EQ(page.currentRow(), 1);
    ASSERT_EQ(page.currentParts().size(), 1u);
    page.setCurrentRow(0);
    ASSERT_EQ(page.currentParts().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page.currentParts()[std::size_t(i)]->sequence, i);
    EXPECT_EQ(page.seriesLength(0), 1);
    page.setMaterial(material.get(), 0);
    EXPECT_EQ(page.seriesLength(0), 3);
    // A null material leaves no row, -1, and no parts.
    page.setMaterial(nullptr, 2);
    EXPECT_EQ(page.currentRow(), -1);
    EXPECT_TRUE(page.currentParts().empty());
}

// A plain press selects the part and a second plain press on the same part deselects it; neither
// writes a mark or emits partsMarked.
TEST_F(LayoutPageTest, PressesSelectAndDeselectAndCtrlTurnsTheRowsMarkOver) {
    LayoutPage page(db());
    page.setMaterial(material.get(), 2);
    int marks = 0;
    QObject::connect(&page, &LayoutPage::partsMarked, [&marks] { ++marks; });
    const TPart* first = page.currentParts()[0];
    ASSERT_TRUE(page.pressPart(0, false, false));
    EXPECT_EQ(page.selected(), first);
    ASSERT_TRUE(page.pressPart(0, false, false));
    EXPECT_EQ(page.selected(), nullptr);
    EXPECT_FALSE(marked(first));
    EXPECT_EQ(marks, 0);

    // Ctrl on a part not selected: selected and marked in one step; again: still selected, mark cleared.
    ASSERT_TRUE(page.pressPart(0, true, false));
    EXPECT_EQ(page.selected(), first);
    EXPECT_TRUE(marked(first));
    EXPECT_TRUE(page.markedParts().count(first));
    ASSERT_TRUE(page.pressPart(0, true, false));
    EXPECT_EQ(page.selected(), first);
    EXPECT_FALSE(marked(first));
    EXPECT_FALSE(page.markedParts().count(first));
    // Ctrl with Shift selects without marking.
    ASSERT_TRUE(page.pressPart(1, true, true));
    EXPECT_EQ(page.selected(), page.currentParts()[1]);
    EXPECT_FALSE(marked(page.currentParts()[1]));
    // partsMarked was emitted once for each of the two Ctrl presses and not for the Ctrl+Shift
    // press.
    EXPECT_EQ(marks, 2);
}

// A sheet's Ctrl+click marks every part of the row both in the database and in markedParts and
// drops the selection; a second toggle clears them all, and a row that does not exist gives false.
TEST_F(LayoutPageTest, ASheetsCtrlClickMarksAllItsPartsAndClearsThemAgain) {
    LayoutPage page(db());
    page.setMaterial(material.get(), 2);
    page.pressPart(0, false, false);
    ASSERT_TRUE(page.toggleSheetMark(0));
    EXPECT_TRUE(page.sheetMarked(0));
    EXPECT_EQ(page.selected(), nullptr);
    for (const TPart* part : page.currentParts()) {
        EXPECT_TRUE(marked(part));
        EXPECT_TRUE(page.markedParts().count(part));
    }
    EXPECT_FALSE(marked(page.partsOfRow(1)[0]));
    ASSERT_TRUE(page.toggleSheetMark(0));
    EXPECT_FALSE(page.sheetMarked(0));
    for (const TPart* part : page.currentParts())
        EXPECT_FALSE(marked(part));
    EXPECT_FALSE(page.toggleSheetMark(5));
}

// BuildNestReference takes each sheet's cabinet numbers, sheets counted from 1; a cabinet listed
// twice on a sheet appears once, and the lists are sorted as numbers, so 999 comes before 1000.
TEST(NestReference, SheetsAndCabinetsCrossReferencedAsNumbers) {
    // Sheet 1 holds cabinets 999 and 7 (twice), sheet 2 cabinets 1000 and 10, sheet 3 nothing.
    const NestReference r = BuildNestReference({{999, 7, 7}, {1000, 10}, {}});
    // Sheet 3, with no cabinets, still gets a row of its own.
    EXPECT_EQ(r.bySheet, (std::vector<NestRow>{{1, {7, 999}}, {2, {10, 1000}}, {3, {}}}));
    EXPECT_EQ(r.byCabinet, (std::vector<NestRow>{{7, {1}}, {10, {2}}, {999, {1}}, {1000, {2}}}));
    // The numbers are joined with a comma and a space; an empty list gives an empty text.
    EXPECT_EQ(NestListText(r.bySheet[0].others), "7, 999");
    EXPECT_EQ(NestListText({}), "");
}

} // namespace
