/*
 * Round-trips the three packed record types, RuleSet, tDrawers and CncSwitches, through their
 * stored column text, and checks how particular columns pack and read back. A record packs each
 * table column into one comma-separated string with packedColumns or packedColumn. readRow or
 * readColumn parses those strings back into items that can be reached by name or by ItemPlace.
 * ValueMaker fills a record with values that depend on the seed, so a failing seed can be
 * replayed. The tests cover four-decimal rounding, null columns, lists stored with bars, commas
 * removed from free text, and flags that reading clears.
 */
#include "rules/cnc_switches.h"
#include "rules/drawer_system.h"
#include "rules/rule_set.h"
#include "rules_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds the row the store would hand back, pairing each column name from Record::table() with the
// packed text at the same index, so packedColumns must give one string per table column, in table
// order.
template <class Record> Record writtenAndRead(const Record& record) {
    Record back;
    back.readRow([&] {
        QHash<QString, QString> row;
        const QStringList packed = record.packedColumns();
        for (std::size_t c = 0; c < Record::table().columns.size(); ++c) {
            const std::string_view name = Record::table().columns[c].name;
            row.insert(QString::fromLatin1(name.data(), qsizetype(name.size())), packed[qsizetype(c)]);
        }
        return row;
    }());
    return back;
}

// Compares item by item, so a failure names the seed, the column and the position within it.
template <class Record> void expectSameValues(const Record& expected, const Record& actual, unsigned seed) {
    for (std::size_t c = 0; c < Record::table().columns.size(); ++c) {
        const ColumnValues& e = expected.columnValues(int(c));
        const ColumnValues& a = actual.columnValues(int(c));
        for (std::size_t p = 0; p < e.size(); ++p)
            EXPECT_EQ(a[p], e[p]) << "seed " << seed << ", " << Record::table().columns[c].name << " item "
                                  << p;
    }
}

// Every value of every column comes back from its stored text: numbers to four decimals, negative ones, zero,
// lists with and without entries, texts with blanks and quotes.
template <class Record> void expectEveryValueBack() {
    // Forty fixed seeds give the same values on every run.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        ValueMaker maker(seed);
        Record record;
        maker.fill(record);
        const Record back = writtenAndRead(record);
        expectSameValues(record, back, seed);
        // Packing the record that was read must give exactly the original text, not merely equal
        // values.
        EXPECT_EQ(back.packedColumns(), record.packedColumns());
    }
}

TEST(RoundTrip, RuleSetsGiveBackEveryValue) {
    expectEveryValueBack<RuleSet>();
}

TEST(RoundTrip, DrawerSystemsGiveBackEveryValue) {
    expectEveryValueBack<tDrawers>();
}

TEST(RoundTrip, CncSwitchesGiveBackEveryValue) {
    expectEveryValueBack<CncSwitches>();
}

// Numbers with more decimals are stored rounded; the stored value then stays as it is.
TEST(RoundTrip, NumbersAreKeptToFourDecimals) {
    // e.g. 1/3 must come back within 0.00005 of 0.3333; the extra 1e-9 allows for binary error in
    // the stored decimal.
    const double values[] = {1.0 / 3.0, -2.0 / 3.0, 0.00004, -0.00005, 2.00005, 123456.78915, 1e-9, 31.99999};
    for (const double value : values) {
        RuleSet rules;
        rules.setNumber("EditShelfSpacing", value);
        const RuleSet once = writtenAndRead(rules);
        const double stored = once.number("EditShelfSpacing");
        EXPECT_LE(std::fabs(stored - value), 0.00005 + 1e-9) << value;
        // A value that rounds to zero, such as 1e-9, or -0.00005 if it rounds to zero, must not
        // come back as negative zero.
        EXPECT_FALSE(stored == 0 && std::signbit(stored)) << value;
        // Rounding a value already rounded changes nothing, so a second round trip gives the same
        // number.
        EXPECT_EQ(writtenAndRead(once).number("EditShelfSpacing"), stored) << value;
    }
}

TEST(RuleSetReading, NullColumnReadsAsDefaults) {
    RuleSet rules;
    rules.setList("EditUpperShelfList", u"1,2"_qs);
    rules.setNumber("EditShelfDepth", 99);
    // A null column text resets every item of the Shelves column, undoing both changes made above.
    rules.readColumn(columnIndex(RuleSetTable, "Shelves"), QString());
    EXPECT_EQ(rules, RuleSet());
    // Both shelf lists take the default "37,-42" rather than becoming empty.
    EXPECT_EQ(rules.list("EditUpperShelfList"), u"37,-42");
    EXPECT_EQ(rules.list("EditBaseShelfList"), u"37,-42");
}

TEST(RuleSetReading, ShortLegsStringKeepsDefaultsBeyondIt) {
    RuleSet rules;
    rules.setNumber("EditLegCenterToCenter", 50);
    // Only eight positions are given, with the flag at the eighth; the value set to 50 beforehand
    // does not survive the read.
    rules.readColumn(columnIndex(RuleSetTable, "Legs"), u"12,15,,,,,,1"_qs);
    EXPECT_EQ(rules.number("EditLegDepth"), 12);
    EXPECT_EQ(rules.number("EditLegDiameter"), 15);
    EXPECT_TRUE(rules.flag("cbLegDepth"));
    EXPECT_EQ(rules.number("EditLegCenterToCenter"), 0);
    // Unused positions are written empty.
    EXPECT_EQ(rules.packedColumn(columnIndex(RuleSetTable, "Legs")), u"12,15,,,,,,1,,0");
}

TEST(RuleSetReading, ListsAreStoredWithBars) {
    const int minifix = columnIndex(RuleSetTable, "Minifix");
    RuleSet rules;
    rules.setList("EditMinifixList", u"32,-32,c1"_qs);
    rules.setList("EditMinifixSplitList", QString());
    // The last item of the column is a list too: an empty one must not fall back to its default.
    rules.setList("EditMinifixHangerListBot", QString());
    const QString stored = rules.packedColumn(minifix);
    // Inside the column a list's commas become bars, and an empty list is written as a single
    // blank, here at the fifth and the last position.
    EXPECT_EQ(stored, u"0,15,24,32|-32|c1, ,32|-32|c1,1,32|-32,32|-32,32|-32, "_qs);
    RuleSet back;
    back.readColumn(minifix, stored);
    EXPECT_EQ(back.list("EditMinifixList"), u"32,-32,c1");
    // The blank reads back as an empty list, not as the list's default.
    EXPECT_EQ(back.list("EditMinifixSplitList"), u"");
    EXPECT_EQ(back.list("EditMinifixHangerListBot"), u"");
    EXPECT_EQ(back, rules);
}

TEST(RuleSetReading, BackPilotTextLosesItsCommasOnly) {
    const int backPilot = columnIndex(RuleSetTable, "BackPilot");
    RuleSet rules;
    rules.setText("BackPilotItem6", u"a,b,c"_qs);
    // Commas in the free text are dropped ("a,b,c" becomes "abc"), so the text stays one item and
    // the items after it keep their positions.
    EXPECT_EQ(rules.packedColumn(backPilot), u"0,1,3,32,32,300,abc,1,0,0"_qs);
    rules.setText("BackPilotItem6", u"two words, here"_qs);
    RuleSet back;
    back.readColumn(backPilot, rules.packedColumn(backPilot));
    // Only the comma is removed; the blanks between words stay.
    EXPECT_EQ(back.text("BackPilotItem6"), u"two words here");
    EXPECT_TRUE(back.flag("cbBackPilotDepth")); // nothing shifted
    EXPECT_FALSE(back.flag("cbSkipBottom"));
}

// What a rule-set list can never hold: a bar in memory is a comma once stored.
TEST(RuleSetReading, BarsInListsReadBackAsCommas) {
    RuleSet rules;
    rules.setList("EditKickList", u"1|2"_qs);
    EXPECT_EQ(writtenAndRead(rules).list("EditKickList"), u"1,2");
}

TEST(DrawerReading, DefaultsOfTheJoineryColumnAreWrittenPositionByPosition) {
    const tDrawers drawers;
    const int dado = columnIndex(DrawerRulesTable, "DrawerDado");
    const QString stored = drawers.packedColumn(dado);
    // Each default is written at its own position, including the blank purpose text.
    EXPECT_EQ(stored, u"0,6,',',',5, ,1,8,',',5,1,1,3,0,3,0"_qs);
    tDrawers back;
    back.readColumn(dado, stored);
    EXPECT_EQ(back.number("EditDrawerBlindWidth"), 6);
    EXPECT_EQ(back.text("EditDrawerBlindPurpose"), u" ");
    EXPECT_EQ(back.number("EditDrawerBlindBackTopAdj"), 0);
    // Packing the record that was read reproduces the text exactly.
    EXPECT_EQ(back.packedColumn(dado), stored);
}

TEST(DrawerReading, EmptyHoleSetListIsOneBlank) {
    tDrawers drawers;
    drawers.setList("EditBackSpacingList2", QString());
    const int column = columnIndex(DrawerRulesTable, "BackHoles2");
    // The empty spacing list is written as a single blank.
    EXPECT_EQ(drawers.packedColumn(column), u"0,0, , , ,0,1,0"_qs);
    tDrawers back;
    back.readColumn(column, drawers.packedColumn(column));
    // That blank comes back as " ", not as an empty list.
    EXPECT_EQ(back.holeSet("BackHoles2").list("spacingList"), u" ");
}

TEST(DrawerReading, PilotSetsSkipBlanksOtherColumnsDoNot) {
    tDrawers drawers;
    drawers.readColumn(columnIndex(DrawerRulesTable, "FrontPilot"), u" 5,1,2"_qs);
    drawers.readColumn(columnIndex(DrawerRulesTable, "DrawerConstruction"), u" 5,1,2"_qs);
    EXPECT_EQ(drawers.pilotSet("FrontPilot").number("depth"), 5);
    EXPECT_EQ(drawers.pilotSet("FrontPilot").number("autoDepth"), 1);
    // Given the same text as the pilot set, the construction column reads its first item " 5" as
    // 0, while the second item, 1, reads the same in both.
    EXPECT_EQ(drawers.number("EditDrConstructDepth"), 0);
    EXPECT_EQ(drawers.number("EditDrConstructDiameter"), 1);
}

TEST(DrawerReading, SomeFlagsAreClearedAfterReading) {
    tDrawers drawers;
    drawers.readColumn(columnIndex(DrawerRulesTable, "FrontHoles1"), u"1,2,p,,,1,1,0"_qs);
    drawers.readColumn(columnIndex(DrawerRulesTable, "FrontHoles2"), u"1,2,p,,,1,1,0"_qs);
    drawers.readColumn(columnIndex(DrawerRulesTable, "FrontHoles3"), u"1,2,p,,,1,1,0"_qs);
    drawers.readColumn(columnIndex(DrawerRulesTable, "FrontPilot"), u"1,0,0,0,0,0,1"_qs);
    drawers.readColumn(columnIndex(DrawerRulesTable, "BackPilot"), u"1,0,0,0,0,0,1"_qs);
    // All three hole sets are given the same text, yet only FrontHoles2 keeps fromDrawerBox set;
    // likewise flag6 survives in BackPilot but not in FrontPilot.
    EXPECT_FALSE(drawers.holeSet("FrontHoles1").flag("fromDrawerBox"));
    EXPECT_TRUE(drawers.holeSet("FrontHoles2").flag("fromDrawerBox"));
    EXPECT_FALSE(drawers.holeSet("FrontHoles3").flag("fromDrawerBox"));
    EXPECT_FALSE(drawers.pilotSet("FrontPilot").flag("flag6"));
    EXPECT_TRUE(drawers.pilotSet("BackPilot").flag("flag6"));
}

// Free text in a pilot set, which splits like the rule sets, keeps the items after it in place.
TEST(DrawerReading, PurposeWithBlanksKeepsTheItemsAfterIt) {
    tDrawers drawers;
    drawers.setText("EditFrontPilotHolesPurpose", u"Clip holes, front"_qs);
    drawers.setFlag("cbClipDepth", true);
    drawers.setNumber("EditClipDepth", 12);
    const int column = columnIndex(DrawerRulesTable, "FrontPilot");
    tDrawers back;
    back.readColumn(column, drawers.packedColumn(column));
    // The comma is dropped from the purpose, and the flag and number stored after it are read from
    // their usual positions.
    EXPECT_EQ(back.text("EditFrontPilotHolesPurpose"), u"Clip holes front");
    EXPECT_TRUE(back.flag("cbClipDepth"));
    EXPECT_EQ(back.number("EditClipDepth"), 12);
}

TEST(RecordValues, SetValueRefusesAnotherKindAndPlacesOutside) {
    RuleSet rules;
    const ItemPlace depth = itemPlace(RuleSetTable, "EditShelfDepth");
    EXPECT_TRUE(rules.setValue(depth, 4.5));
    // A text cannot go into a number item, and places with an item index 99, a column 99 or a
    // default ItemPlace are refused; none of these refusals changes the stored 4.5.
    EXPECT_FALSE(rules.setValue(depth, u"4.5"_qs));
    EXPECT_FALSE(rules.setValue({depth.column, 99}, 1.0));
    EXPECT_FALSE(rules.setValue({99, 0}, 1.0));
    EXPECT_FALSE(rules.setValue(ItemPlace{}, 1.0));
    EXPECT_EQ(rules.number("EditShelfDepth"), 4.5);
}

} // namespace
