/*
 * Checks through the RulesStoreTest fixture how rotation sets, label choices and per-part-type
 * flags are kept in the [UserFlags], [Labels] and [Flags] tables. data() is the store under test.
 * count(), Exec() and QueryValue() reach the fixture's database directly, either to check the
 * stored rows or to plant rows the store did not write. A rotation set must be selected, or read
 * with readRotationValues, before rotationValues() and rotationNote() hold its values, and
 * writeRotationSet saves whatever those buffers hold at the time.
 */
#include "rules_store_support.h"

#include <gtest/gtest.h>

namespace {

TEST_F(RulesStoreTest, ANewRotationSetReadsZeroAndSavingInsertsEveryPartType) {
    const std::optional<int> id = data().newIdentifierForName(SetTable::FlagNames, "Shop");
    ASSERT_EQ(id, 2);
    ASSERT_TRUE(data().createRotationSet("Shop", *id));
    EXPECT_EQ(data().rotationSetNames(), (QList<NamedSet>{{"default", 1}, {"Shop", 2}}));
    ASSERT_TRUE(data().selectRotationSet(2));
    // A freshly created set has no stored values yet, so every part type reads as 0.
    EXPECT_EQ(data().rotationValues(), (std::array<int, PartTypeCount>{}));

    // Pass 0 inserts the rows and pass 1 overwrites them; (type + pass) % 4 keeps values in 0..3
    // and changes every type between passes, e.g. type 3 gives 3 and then 0.
    for (int pass = 0; pass < 2; ++pass) {
        for (int type = 0; type < PartTypeCount; ++type)
            data().rotationValues()[std::size_t(type)] = (type + pass) % 4;
        // The apostrophe checks that a quote inside the note is stored and read back intact.
        data().rotationNote() = QStringLiteral("it's pass %1").arg(pass);
        ASSERT_TRUE(data().writeRotationSet(2)) << data().errorString().toStdString();
        // Saving again updates the rows and never doubles them.
        EXPECT_EQ(count("SELECT COUNT(*) FROM [UserFlags] WHERE [UserFlag] = 2"), PartTypeCount);
        const std::array<int, PartTypeCount> written = data().rotationValues();
        // Filling with 9 means the read below must overwrite every entry, so a value it failed to
        // read cannot pass as correct.
        data().rotationValues().fill(9);
        ASSERT_TRUE(data().selectRotationSet(2));
        EXPECT_EQ(data().rotationValues(), written);
        EXPECT_EQ(data().rotationNote(), QStringLiteral("it's pass %1").arg(pass));
    }
}

TEST_F(RulesStoreTest, RotationCopiesAndLookupsByName) {
    ASSERT_TRUE(data().selectRotationSet(1));
    // Index 38 is the highest part type the lookups below treat as valid; -1 and 39 read as 0.
    data().rotationValues()[5] = 2;
    data().rotationValues()[38] = 3;
    ASSERT_TRUE(data().writeRotationSet(1));
    ASSERT_TRUE(data().createRotationSet("Copy", 2));
    ASSERT_TRUE(data().copyRotationValues(2, 1));

    const struct {
        int partType;
        const char* set;
        int rotation;
    } cases[] = {{5, "Copy", 2},    {38, "Copy", 3},   {4, "Copy", 0},     {5, "", 0},        {5, "copy", 0},
                 {5, "missing", 0}, {5, "default", 2}, {-1, "default", 0}, {39, "default", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(data().rotationForPart(c.partType, c.set), c.rotation) << c.set << " " << c.partType;

    ASSERT_TRUE(data().deleteRotationSet(2));
    EXPECT_EQ(count("SELECT COUNT(*) FROM [UserFlags] WHERE [UserFlag] = 2"), 0);
    EXPECT_EQ(data().rotationForPart(5, "Copy"), 0);
    // Reading the deleted identifier -1 still succeeds and leaves every value at zero.
    EXPECT_EQ(data().readRotationValues(-1), true);
    EXPECT_EQ(data().rotationValues(), (std::array<int, PartTypeCount>{}));
}

TEST_F(RulesStoreTest, LabelChoicesReadBackWithNegativeOffsetsAsZero) {
    Exec(db(), "UPDATE [Labels] SET [X] = 'abc', [Y] = '-3', [Label] = 2, [Code] = 'TP' WHERE [ID] = 1");
    Exec(db(), "DELETE FROM [Labels] WHERE [ID] = 38");
    ASSERT_TRUE(data().readLabelChoices());
    EXPECT_EQ(data().labelChoices()[1], (LabelChoice{2, 0, 0, "TP"}));

    data().labelChoices()[38] = {9, 1.25, -3, "DF"};
    data().labelChoices()[2] = {1, 0.1, 20, ""};
    ASSERT_TRUE(data().writeLabelChoices());
    EXPECT_EQ(QueryValue(db(), "SELECT [Y] FROM [Labels] WHERE [ID] = 38").toString(), "0");
    data().labelChoices().fill({});
    ASSERT_TRUE(data().readLabelChoices());
    EXPECT_EQ(data().labelChoices()[38], (LabelChoice{9, 1.25, 0, "DF"}));
    EXPECT_EQ(data().labelChoices()[2], (LabelChoice{1, 0.1, 20, ""}));
}

TEST_F(RulesStoreTest, FlagsReadBackPerPartType) {
    for (int type = 0; type < PartTypeCount; ++type)
        data().partTypeFlags()[std::size_t(type)] = type % 3 == 0;
    const std::array<bool, PartTypeCount> written = data().partTypeFlags();
    ASSERT_TRUE(data().writeFlags());
    data().partTypeFlags().fill(false);
    ASSERT_TRUE(data().readFlags());
    EXPECT_EQ(data().partTypeFlags(), written);
}

TEST_F(RulesStoreTest, RowsOfStoredPartTypesThatAreNoneAreLeftOut) {
    ASSERT_TRUE(data().selectRotationSet(1));
    data().rotationValues().fill(0);
    ASSERT_TRUE(data().writeRotationSet(1));
    ASSERT_TRUE(data().writeFlags());
    // Codes beyond the table, below it, and one that a cut to 32 bits would make part type 5.
    for (const char* code : {"39", "-1", "4294967301"}) {
        ASSERT_TRUE(
            Exec(db(),
                 QStringLiteral("INSERT INTO [UserFlags] ([UserFlag], [PartType], [Value]) VALUES (1, %1, 3)")
                     .arg(QLatin1String(code))));
        ASSERT_TRUE(Exec(
            db(),
            QStringLiteral("INSERT INTO [Flags] ([ID], [Flag]) VALUES (%1, 1)").arg(QLatin1String(code))));
        ASSERT_TRUE(Exec(
            db(), QStringLiteral("INSERT INTO [Labels] ([ID], [Label], [X], [Y], [Code]) VALUES (%1, 4, '1', "
                                 "'1', 'XX')")
                      .arg(QLatin1String(code))));
    }
    // Clearing first means any "XX" found afterwards could only have come from the planted rows.
    data().labelChoices().fill({});
    ASSERT_TRUE(data().selectRotationSet(1));
    ASSERT_TRUE(data().readFlags());
    ASSERT_TRUE(data().readLabelChoices());
    EXPECT_EQ(data().rotationValues(), (std::array<int, PartTypeCount>{}));
    EXPECT_EQ(data().partTypeFlags(), (std::array<bool, PartTypeCount>{}));
    for (const LabelChoice& choice : data().labelChoices())
        EXPECT_NE(choice.code, "XX");
}

} // namespace
