// Filtering a job's parts: the number lists, each filter checked in the database, the lists that are
// refused, and the marks kept for undo.
#include "data_test_support.h"

#include "core/prompter.h"
#include "data/filter_selections.h"
#include "data/part_filter.h"

#include <QSqlQuery>

namespace {

// A list text and the stored part-number texts it should give.
struct ListCase {
    const char* name;
    const char* text;
    QStringList expected;
};

// gtest prints the case's name instead of the bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberLists : public ::testing::TestWithParam<ListCase> {};

// Numbers come out as stored texts padded to three digits. A reversed range is put in order, and
// 1000 keeps all four of its digits.
TEST_P(NumberLists, AreTheStoredTextsOfEveryNumberNamed) {
    QString error;
    const std::optional<QStringList> list = ParseNumberList(QString::fromLatin1(GetParam().text), &error);
    ASSERT_TRUE(list.has_value()) << error.toStdString();
    EXPECT_EQ(*list, GetParam().expected);
}

// The lambda names each instance after its case, for example NumberLists/RangesAndSingles.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberLists,
    ::testing::Values(ListCase{"RangesAndSingles", "4-7,12,14", {"004", "005", "006", "007", "012", "014"}},
                      ListCase{"ReversedRange", "7-4", {"004", "005", "006", "007"}},
                      ListCase{"Spaces", " 3 - 5 , 9 ", {"003", "004", "005", "009"}},
                      ListCase{"MissingEndCountsAsZero", "-2", {"002"}}, ListCase{"OpenEnd", "2-", {"002"}},
                      ListCase{"NotANumberIsZero", "A7", {"000"}},
                      ListCase{"EmptyItemsSkipped", "1,,2,", {"001", "002"}},
                      ListCase{"FourDigits", "999-1000", {"999", "1000"}}, ListCase{"Nothing", "  ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit counts across all items: eleven ranges of 10000 make 110000 numbers and are refused,
// while 1-99999 (99999 numbers) is accepted.
TEST(NumberListsRefused, ARangeTooLongIsRefusedWithoutListingIt) {
    QString error;
    EXPECT_EQ(ParseNumberList(QStringLiteral("1-2000000000"), &error), std::nullopt);
    EXPECT_TRUE(error.contains(QString::number(kMaxListedNumbers))) << error.toStdString();
    // Many short ranges add up too.
    QStringList items;
    for (int i = 0; i < 11; ++i)
        items << QStringLiteral("%1-%2").arg(i * 10000).arg(i * 10000 + 9999);
    EXPECT_EQ(ParseNumberList(items.join(','), &error), std::nullopt);
    EXPECT_TRUE(ParseNumberList(QStringLiteral("1-99999")).has_value());
}

class PartFilterTest : public FreshDatabaseTest {
protected:
    // A part row: job, cabinet, part number, type, material, selected.
    int add(int job, const char* cabinet, const char* part, int type, int material, bool selected = false) {
        QSqlQuery q(db());
        q.prepare(
            "INSERT INTO [Parts] ([ProjectID], [Cabinet], [PartID], [PartType], [MaterialID], [Option], "
            "[Flag], [Quantity]) VALUES (?, ?, ?, ?, ?, ?, 0, 1)");
        for (const QVariant& v : QVariantList{job, cabinet, part, type, material, selected ? 1 : 0})
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.lastInsertId().toInt();
    }
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        // Job 1 has five parts (cabinet/part/type/material: 004/001/6/10 selected, 005/002/7/10,
        // 005/003/14/20, 012/012/3/10, 020/013/6/20). Job 2 has one selected part, which must
        // never be flagged.
        rows = {add(1, "004", "001", 6, 10, true), add(1, "005", "002", 7, 10),
                add(1, "005", "003", 14, 20),      add(1, "012", "012", 3, 10),
                add(1, "020", "013", 6, 20),       add(2, "004", "001", 6, 10, true)};
    }
    // The filtered rows of job 1 in row order, and whether job 2's row is filtered.
    QString flags() const {
        // One character per row in insertion order: F for a flagged row, '.' otherwise.
        QString out;
        for (const int key : rows)
            out += QueryValue(db(), QStringLiteral("SELECT [Flag] FROM [Parts] WHERE [ID] = %1").arg(key))
                           .toInt()
                       ? QLatin1Char('F')
                       : QLatin1Char('.');
        return out;
    }
    std::vector<int> rows;
};

// A flag marks a part the filter removes. Cabinets 4-7 keep rows 0 to 2, so rows 3 and 4 are
// flagged. Each call replaces the earlier flags: material 10 also flags row 2 (material 20), and
// types {6,14} flag row 1 (type 7) instead.
TEST_F(PartFilterTest, EachFilterKeepsWhatItNamesInThisJobOnly) {
    PartFilter filter(db(), 1);
    ASSERT_TRUE(filter.filterCabinets(QStringLiteral("4-7"))) << filter.errorString().toStdString();
    EXPECT_EQ(flags(), "...FF.");
    EXPECT_EQ(filter.appliedList(), "004,005,006,007");
    EXPECT_EQ(filter.filteredCount(), 2);
    // The current material only, and the types of the type filter.
    ASSERT_TRUE(filter.filterCabinets(QStringLiteral("7-4"), 10));
    EXPECT_EQ(flags(), "..FFF.");
    ASSERT_TRUE(filter.filterCabinets(QStringLiteral("4-7"), std::nullopt, {6, 14}));
    EXPECT_EQ(flags(), ".F.FF.");
    ASSERT_TRUE(filter.filterCabinets(QStringLiteral("4-20"), 20, {6, 14}));
    EXPECT_EQ(flags(), "FF.F..");
    // Part numbers: 12 keeps only part 012.
    ASSERT_TRUE(filter.filterParts(QStringLiteral("12")));
    EXPECT_EQ(flags(), "FFF.F.");
    ASSERT_TRUE(filter.filterTypes({6}));
    EXPECT_EQ(flags(), ".FFF..");
    EXPECT_EQ(filter.appliedList(), "6");
    ASSERT_TRUE(filter.keepSelected());
    EXPECT_EQ(flags(), ".FFFF.");
    ASSERT_TRUE(filter.clear());
    EXPECT_EQ(flags(), "......");
}

// A blank list, a list that is too long and an empty type set each return false and leave the
// earlier flags as they were.
TEST_F(PartFilterTest, AListNamingNothingOrTooMuchIsRefusedAndTheOldFilterStays) {
    PartFilter filter(db(), 1);
    ASSERT_TRUE(filter.filterParts(QStringLiteral("1-2")));
    const QString before = flags();
    EXPECT_FALSE(filter.filterCabinets(QStringLiteral(" ")));
    EXPECT_FALSE(filter.errorString().isEmpty());
    EXPECT_FALSE(filter.filterParts(QStringLiteral("1-2000000000")));
    EXPECT_FALSE(filter.filterTypes({}));
    EXPECT_EQ(flags(), before);
}

// previous() lists only the rows whose mark the last command changed, each with its old value.
// Going from part 1 to parts 1-2 unflags only row 1, which was flagged.
TEST_F(PartFilterTest, TheMarksBeforeACommandAreKeptForUndo) {
    PartFilter filter(db(), 1);
    ASSERT_TRUE(filter.filterParts(QStringLiteral("1")));
    // Four rows became filtered; each was not.
    EXPECT_EQ(filter.previous(),
              (std::vector<std::pair<int, bool>>{
                  {rows[1], false}, {rows[2], false}, {rows[3], false}, {rows[4], false}}));
    ASSERT_TRUE(filter.filterParts(QStringLiteral("1-2")));
    EXPECT_EQ(filter.previous(), (std::vector<std::pair<int, bool>>{{rows[1], true}}));
    // unselectAll records the selection mark that it clears: row 0 was selected.
    ASSERT_TRUE(filter.unselectAll());
    EXPECT_EQ(filter.previous(), (std::vector<std::pair<int, bool>>{{rows[0], true}}));
    // Another job's selection stays.
    EXPECT_EQ(
        QueryValue(db(), QStringLiteral("SELECT [Option] FROM [Parts] WHERE [ID] = %1").arg(rows[5])).toInt(),
        1);
}

class FilterSelectionsTest : public FreshDatabaseTest {
protected:
    // Each call reads the list through a fresh FilterSelections, so names() shows what is stored,
    // not what one object holds in memory.
    QStringList names() {
        QStringList out;
        FilterSelections selections(db(), prompter);
        const std::optional<QList<FilterSelection>> list = selections.list();
        EXPECT_TRUE(list.has_value());
        for (const FilterSelection& s : list.value_or(QList<FilterSelection>{}))
            out << s.name;
        return out;
    }
    ScriptedPrompter prompter;
};

TEST_F(FilterSelectionsTest, SavedUnderANewNameAndRefusedUnderAUsedOrShortOne) {
    FilterSelections selections(db(), prompter);
    const QStringList before = names();
    // One answer is queued per add: a name that is trimmed and saved, a name already used apart
    // from letter case, a three-character name, and a cancel.
    prompter.texts = {QStringLiteral("  Carcass parts  "), QStringLiteral("CARCASS PARTS"),
                      QStringLiteral("Top"), std::nullopt};
    const std::optional<FilterSelection> added = selections.add({6, 7, 1});
    ASSERT_TRUE(added.has_value()) << selections.errorString().toStdString();
    EXPECT_EQ(added->name, "Carcass parts");
    // The types come back in ascending order, not in the order they were given.
    EXPECT_EQ(selections.types(added->id), (QList<int>{1, 6, 7}));
    EXPECT_EQ(prompter.asked.back().caption, "Parts Filter");
    // A name used already, letter case aside, and a name under four characters: told, nothing saved.
    EXPECT_EQ(selections.add({3}), std::nullopt);
    EXPECT_EQ(selections.add({3}), std::nullopt);
    EXPECT_EQ(
        prompter.textsOf(ScriptedPrompter::Kind::Inform),
        (QStringList{"Filter name already used. 'CARCASS PARTS' has already been used. Please try again and "
                     "pick a different name",
                     "The Filter name must be at least 4 characters in length. 'Top'"}));
    // A cancelled question saves nothing and says nothing.
    EXPECT_EQ(selections.add({3}), std::nullopt);
    EXPECT_EQ(names(), before + QStringList{"Carcass parts"});
}

TEST_F(FilterSelectionsTest, UpdateReplacesTheTypesAndRemoveTakesTheSelectionWithThem) {
    FilterSelections selections(db(), prompter);
    prompter.texts = {QStringLiteral("Doors only"), QStringLiteral("Drawers")};
    const std::optional<FilterSelection> doors = selections.add({14, 33, 34});
    const std::optional<FilterSelection> drawers = selections.add({15, 20});
    ASSERT_TRUE(doors && drawers);
    // The two selections get consecutive IDs. update replaces the whole type set, and remove also
    // deletes the selection's rows in FilterItems.
    EXPECT_EQ(drawers->id, doors->id + 1);
    ASSERT_TRUE(selections.update(doors->id, {14}));
    EXPECT_EQ(selections.types(doors->id), QList<int>{14});
    EXPECT_EQ(selections.types(drawers->id), (QList<int>{15, 20}));
    ASSERT_TRUE(selections.remove(doors->id));
    EXPECT_FALSE(names().contains("Doors only"));
    EXPECT_EQ(selections.types(doors->id), QList<int>{});
    EXPECT_EQ(
        QueryValue(db(), QStringLiteral("SELECT COUNT(*) FROM [FilterItems] WHERE [ID] = %1").arg(doors->id))
            .toInt(),
        0);
}

} // namespace
