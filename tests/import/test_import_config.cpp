// Import configurations: the stored lists, the table and the configuration of a fresh database.
#include "import_test_support.h"
#include "test_parts_fixture.h"

namespace {

TEST(ImportListsTest, StoredListsSplitFromTheLeftAndMissingChoicesReadMinusOne) {
    // Fields split at commas. Blanks around a number are ignored, "x" and an empty field read -1,
    // and slots past the last field read -1 too, so " 1,x,,3 ,-2" gives 1, -1, -1, 3, -2, -1.
    const auto maps = ParseImportMaps(" 1,x,,3 ,-2");
    EXPECT_EQ((std::vector<int>(maps.begin(), maps.begin() + 6)), (std::vector<int>{1, -1, -1, 3, -2, -1}));
    EXPECT_EQ(maps.back(), -1);
    // Defaults keep their blanks as they stand. An empty last field or a slot past the list reads
    // empty.
    const auto defaults = ParseImportDefaults(" a,b , ,");
    EXPECT_EQ(defaults[0], " a");
    EXPECT_EQ(defaults[1], "b ");
    EXPECT_EQ(defaults[2], " ");
    EXPECT_EQ(defaults[3], "");
    EXPECT_EQ(defaults[4], "");

    ImportConfig config = UnknownImportConfig("x");
    config.maps[0] = 7;
    // Joining the maps and parsing them again gives the same maps back.
    EXPECT_EQ(ParseImportMaps(JoinImportMaps(config.maps)), config.maps);
    // Blanks around the whole list go; the defaults are trimmed when used anyway.
    EXPECT_TRUE(JoinImportDefaults(config.defaults).startsWith(","));
    EXPECT_TRUE(UnstorableDefault(config).isEmpty());
    // A comma in a default would split the stored list, so the message names the slot that holds
    // one.
    config.defaults[SlotNote] = "a,b";
    EXPECT_EQ(UnstorableDefault(config), "The default of Note cannot hold a comma.");
}

class ImportStoreTest : public RecordsTest {};

TEST_F(ImportStoreTest, AFreshDatabaseHoldsTheConfigurationItsSettingsName) {
    ImportConfigStore store(db());
    // A fresh database holds exactly the configuration named by the ImportName setting: a header,
    // a comma delimiter, millimetres, the part id in column 1 and every slot mapped.
    const QString name = data().settings().get<"ImportName">();
    EXPECT_EQ(store.names(), QStringList{name});
    const std::optional<ImportConfig> config = store.read(name);
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->hasHeader);
    EXPECT_EQ(config->delimiter, ",");
    EXPECT_EQ(config->units, kImportUnitsMillimetres);
    EXPECT_EQ(config->maps[SlotPartId], 1);
    EXPECT_EQ(std::count(config->maps.begin(), config->maps.end(), -1), 0);
}

TEST_F(ImportStoreTest, ConfigurationsAreWrittenWithBoundValuesAndUnknownNamesReadEmpty) {
    ImportConfigStore store(db());
    ImportConfig config = MakeConfig({{SlotWidth, 3}}, true, kImportUnitsInches, "\t");
    // A name with quotes, semicolons and a comment marker, and a default with an apostrophe,
    // survive the round trip only if they are written as bound values.
    config.name = "Bob's ; DROP TABLE [Import]; --";
    config.defaults[SlotRule] = "it's";
    ASSERT_TRUE(store.write(config)) << store.errorString().toStdString();
    config.maps[SlotLength] = 4;
    // Writing again under the same name updates that row, so the store holds two names: the fresh
    // database's one and this one.
    ASSERT_TRUE(store.write(config)) << store.errorString().toStdString(); // updates the same row
    EXPECT_EQ(store.names()->size(), 2);
    EXPECT_EQ(store.read(config.name), config);
    EXPECT_EQ(store.exists(config.name), true);

    // Reading a name that is not stored still gives a configuration, the unknown one, with
    // defaults of one blank, units 0 and no delimiter.
    const std::optional<ImportConfig> unknown = store.read("nobody");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(*unknown, UnknownImportConfig("nobody"));
    EXPECT_EQ(unknown->defaults[0], " ");
    EXPECT_EQ(unknown->units, 0);
    EXPECT_TRUE(unknown->delimiter.isEmpty());
    ASSERT_TRUE(store.remove(config.name));
    EXPECT_EQ(store.exists(config.name), false);
}

} // namespace
