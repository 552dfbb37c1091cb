// The Defaults row: load rules, saving every saved column with bound values, and the palette.
#include "data_test_support.h"

#include "data/connection.h"
#include "data/palette.h"
#include "data/schema.h"
#include "data/settings.h"
#include "data/sql_savepoint.h"

namespace {

// The fixture supplies a freshly created database, and stored reads a raw Defaults column without
// applying any load rule.
class SettingsTest : public FreshDatabaseTest {
protected:
    QVariant stored(const char* column) const {
        return QueryValue(db(), QStringLiteral("SELECT [%1] FROM [Defaults]").arg(QLatin1String(column)));
    }
};

// A value of the column's type that differs from its factory value.
SettingValue OtherValue(int column) {
    // Values are made to differ from the factory values and from one another, so a value saved
    // into the wrong column shows up when it is read back.
    const SettingColumn& c = kDefaultsColumns[column];
    switch (c.type) {
    case SettingType::Real:
        // Adding the column index keeps real values unique. For example, a factory value of 2 in
        // column 4 becomes 2 + 1.25 + 4 = 7.25.
        return c.factory + 1.25 + column;
    case SettingType::Integer:
        // A LoadSave column with the UnitRange rule gets 1, because an out-of-range value would
        // come back changed. DisplayUnits stored as 7 loads as 0.
        return c.use == SettingUse::LoadSave && c.rule == LoadRule::UnitRange ? 1
                                                                              : int(c.factory) + 3 + column;
    case SettingType::Boolean:
        return c.factory == 0;
    case SettingType::Text:
        break;
    }
    // The text holds both kinds of quote, so it only survives the round trip if it is not spliced
    // into the SQL.
    return QStringLiteral("O'Brien's \"%1\"").arg(column);
}

TEST(SettingsTable, ColumnsAreUniqueAndSavedAliasesNameLoadedColumnsOfTheirType) {
    for (int i = 0; i < kDefaultsColumnCount; ++i) {
        const SettingColumn& c = kDefaultsColumns[i];
        // Mapping each column's name back to its own index proves that no name is used twice.
        EXPECT_EQ(DefaultsColumnIndex(c.name), i) << c.name;
        if (c.use != SettingUse::SaveOnly) continue;
        // A SaveOnly column writes the value of the LoadSave column named in savedFrom, so that
        // column must exist and have the same type.
        const int source = DefaultsColumnIndex(c.savedFrom);
        ASSERT_GE(source, 0) << c.name;
        EXPECT_EQ(kDefaultsColumns[source].type, c.type);
        EXPECT_EQ(kDefaultsColumns[source].use, SettingUse::LoadSave);
    }
}

TEST(SettingsTable, StoredValuesLoadByTheirColumnsRules) {
    struct Case {
        const char* column;
        QVariant stored;
        SettingValue expected;
    };
    // An unusable stored value falls back to the factory value: out-of-range units, empty text, a
    // zero font size, unparsable or null or infinite reals, and a fractional or huge integer.
    // Spaces around a number are trimmed, and any text other than a false spelling loads as true.
    const Case cases[] = {
        {"DisplayUnits", 7, 0},
        {"DisplayUnits", -1, 0},
        {"DisplayUnits", 2, 2},
        {"Language", "", QString("en")},
        {"Language", "de", QString("de")},
        {"FontName", "", QString("MS Sans Serif")},
        {"FontSize", 0, 8},
        {"FontSize", 11, 11},
        {"Kerf", "abc", 3.175},
        {"Kerf", QVariant(), 3.175},
        {"Kerf", " 2.5 ", 2.5},
        {"Kerf", "inf", 3.175},
        {"Kerf", 4, 4.0},
        {"View", 2.5, 40},
        {"View", 1e12, 40},
        {"View", "12", 12},
        {"PrintColor", 0, false},
        {"PrintColor", "False", false},
        {"PrintColor", "maybe", true},
        {"ShowImport", "TRUE", true},
        {"ShowImport", 2, true},
        {"ImportName", 5, QString("5")},
        {"ImportName", QVariant(), QString("Tessaly Part List")},
        {"DefaultProjectID", QVariant(), 0},
        {"ProjectName", "Kitchen", QString("Kitchen")},
    };
    for (const Case& test : cases) {
        const SettingValue loaded =
            LoadedValue(kDefaultsColumns[DefaultsColumnIndex(test.column)], test.stored);
        EXPECT_EQ(loaded, test.expected) << test.column << " from " << test.stored.toString().toStdString();
    }
}

TEST(SettingsTable, TypedAccessReadsAndWritesTheNamedColumn) {
    Settings s;
    EXPECT_EQ(s.get<"Kerf">(), 3.175);
    EXPECT_EQ(s.get<"FontName">(), "MS Sans Serif");
    s.set<"Slide">(4);
    EXPECT_EQ(std::get<int>(s.value(DefaultsColumnIndex("Slide"))), 4);
    // A value of the wrong type or an index past the end is refused, and the earlier value 4
    // stays.
    EXPECT_FALSE(s.setValue(DefaultsColumnIndex("Slide"), QString("4")));
    EXPECT_FALSE(s.setValue(kDefaultsColumnCount, 1));
    EXPECT_EQ(s.get<"Slide">(), 4);
}

TEST_F(SettingsTest, EverySavedColumnRoundTripsAndTheOthersAreLeftAlone) {
    // These columns are set before the save so that the test can show the save leaves them as they
    // were.
    Exec(db(), "UPDATE [Defaults] SET [ProjectName] = 'Kitchen', [DefaultProjectID] = 7, [TrimParts] = 9, "
               "[SmallArea] = 8");
    Settings written;
    // Every column, including the SaveOnly and Unused ones, gets a value that is not its factory
    // value.
    for (int i = 0; i < kDefaultsColumnCount; ++i)
        ASSERT_TRUE(written.setValue(i, OtherValue(i)));
    QString error;
    ASSERT_TRUE(SaveSettings(db(), written, {}, &error)) << error.toStdString();

    Settings read;
    bool hasRow = false;
    ASSERT_TRUE(LoadSettings(db(), read, hasRow, &error));
    ASSERT_TRUE(hasRow);
    for (int i = 0; i < kDefaultsColumnCount; ++i) {
        const SettingColumn& c = kDefaultsColumns[i];
        if (c.use == SettingUse::LoadSave) {
            EXPECT_EQ(read.value(i), written.value(i)) << c.name;
        } else if (c.use == SettingUse::SaveOnly || c.use == SettingUse::Unused) {
            // Columns that are not loaded come back at their factory values, whatever was written
            // into them.
            EXPECT_EQ(read.value(i), FactoryValue(c)) << c.name;
        }
    }
    // Strategy is stored with the DefaultPlan value, which shows the SaveOnly alias being written.
    EXPECT_EQ(stored("Strategy"), stored("DefaultPlan"));
    EXPECT_EQ(stored("Strategy").toInt(), std::get<int>(written.value(DefaultsColumnIndex("DefaultPlan"))));
    EXPECT_EQ(stored("ProjectName").toString(), "Kitchen");
    EXPECT_EQ(read.get<"ProjectName">(), "Kitchen");
    EXPECT_EQ(read.get<"DefaultProjectID">(), 7);
    EXPECT_EQ(stored("TrimParts").toInt(), 9);
    EXPECT_EQ(stored("SmallArea").toInt(), 8);
    EXPECT_EQ(stored("Version").toString(), kCurrentSchemaVersion);
    // A boolean is stored as the integer 1 or 0.
    EXPECT_EQ(stored("PrintColor").toInt(),
              std::get<bool>(written.value(DefaultsColumnIndex("PrintColor"))) ? 1 : 0);
}

TEST_F(SettingsTest, TextValuesAreStoredAsTypedWhateverTheyHold) {
    Settings s;
    // Quotes and a statement separator are stored literally, and Parts still exists afterwards, so
    // the value was bound and never became SQL.
    const QString hostile = "x'); DROP TABLE [Parts]; --";
    s.set<"ImportName">(hostile);
    s.set<"FontName">("");
    QString error;
    ASSERT_TRUE(SaveSettings(db(), s, {}, &error)) << error.toStdString();
    EXPECT_EQ(stored("ImportName").toString(), hostile);
    EXPECT_TRUE(QueryValue(db(), "SELECT COUNT(*) FROM [Parts]").isValid());
    // An empty text is stored as the empty text, not null.
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Defaults] WHERE [FontName] = ''").toInt(), 1);
}

TEST_F(SettingsTest, WithoutARowTheSaveInsertsExactlyOne) {
    Exec(db(), "DELETE FROM [Defaults]");
    Settings s;
    bool hasRow = true;
    QString error;
    ASSERT_TRUE(LoadSettings(db(), s, hasRow, &error));
    // With no row, the load reports hasRow as false.
    EXPECT_FALSE(hasRow);
    s.set<"Kerf">(4.5);
    ASSERT_TRUE(SaveSettings(db(), s, {}, &error)) << error.toStdString();
    // The first save inserts the row and the second only updates it, so there is still exactly one
    // row afterwards.
    ASSERT_TRUE(SaveSettings(db(), s, {}, &error)) << error.toStdString();
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Defaults]").toInt(), 1);
    EXPECT_EQ(stored("Kerf").toDouble(), 4.5);
}

TEST_F(SettingsTest, TheDebugFileReceivesTheStatementAndItsValues) {
    Settings s;
    s.set<"Kerf">(2.25);
    QString error;
    // Passing a path makes SaveSettings write the statement there with its values filled in.
    ASSERT_TRUE(SaveSettings(db(), s, path("Defaults_sql.txt"), &error));
    const QByteArray text = ReadFile(path("Defaults_sql.txt"));
    EXPECT_TRUE(text.startsWith("UPDATE [Defaults]")) << text.constData();
    EXPECT_TRUE(text.contains("[Kerf] = 2.25")) << text.constData();
}

TEST_F(SettingsTest, ThePaletteIsCompletedRowByRow) {
    Exec(db(), "DELETE FROM [Colors]");
    QString error;
    ASSERT_TRUE(EnsurePalette(db(), &error)) << error.toStdString();
    Palette p = InitialPalette();
    ASSERT_TRUE(LoadColors(db(), p, &error));
    EXPECT_EQ(p, FactoryPalette());

    // A table of 16 rows gains exactly the one missing ID.
    Exec(db(), "DELETE FROM [Colors] WHERE [ID] = 9");
    Exec(db(), "UPDATE [Colors] SET [Color] = 123");
    ASSERT_TRUE(EnsurePalette(db(), &error));
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Colors]").toInt(), 17);
    // Palette indices are zero-based and IDs start at 1, so ID 9 gets factory entry 8. The other
    // 16 rows keep 123, because existing rows are never overwritten.
    EXPECT_EQ(QueryValue(db(), "SELECT [Color] FROM [Colors] WHERE [ID] = 9").toInt(), FactoryPalette()[8]);
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Colors] WHERE [Color] = 123").toInt(), 16);

    // Without the table it is created and filled.
    Exec(db(), "DROP TABLE [Colors]");
    // Dropping the table shows that EnsurePalette also creates it, filling all 17 rows again.
    ASSERT_TRUE(EnsurePalette(db(), &error)) << error.toStdString();
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Colors]").toInt(), 17);
}

TEST_F(SettingsTest, LoadingTakesRowsByIdAndSavingUpdatesOrAppends) {
    Exec(db(), "DELETE FROM [Colors]");
    // IDs 2 and 17 land at indices 1 and 16. ID 40 has no slot and is ignored, so every other
    // entry keeps its initial value.
    Exec(db(), "INSERT INTO [Colors] ([ID], [Color]) VALUES (2, 22), (17, 1717), (40, 4040)");
    Palette p = InitialPalette();
    QString error;
    ASSERT_TRUE(LoadColors(db(), p, &error));
    Palette expected = InitialPalette();
    expected[1] = 22;
    expected[16] = 1717;
    EXPECT_EQ(p, expected);

    for (int i = 0; i < kPaletteSize; ++i)
        p[i] = 1000 + i;
    ASSERT_TRUE(SaveColors(db(), p, &error)) << error.toStdString();
    // Saving updates IDs 2 and 17 and inserts the other IDs from 1 to 17. The count is limited to
    // that range because the row with ID 40 is left in place.
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Colors] WHERE [ID] BETWEEN 1 AND 17").toInt(), 17);
    Palette back = InitialPalette();
    ASSERT_TRUE(LoadColors(db(), back, &error));
    EXPECT_EQ(back, p);
}

TEST_F(SettingsTest, SavingThePaletteIsAllOrNothing) {
    QString error;
    ASSERT_TRUE(EnsurePalette(db(), &error)) << error.toStdString();
    ASSERT_TRUE(Exec(db(), "DELETE FROM [Colors] WHERE [ID] > 12"));
    // The trigger refuses only the insert of ID 17, after IDs 1 to 12 have been updated and IDs 13
    // to 16 inserted, whatever order the save writes them in.
    ASSERT_TRUE(Exec(db(), "CREATE TRIGGER [refuse] BEFORE INSERT ON [Colors] WHEN NEW.[ID] = 17 "
                           "BEGIN SELECT RAISE(ABORT, 'no room'); END"));
    Palette before = InitialPalette();
    ASSERT_TRUE(LoadColors(db(), before, &error));
    Palette p = before;
    for (int i = 0; i < kPaletteSize; ++i)
        p[i] = 500 + i;
    EXPECT_FALSE(SaveColors(db(), p, &error));
    EXPECT_TRUE(error.contains("no room")) << error.toStdString();
    Palette after = InitialPalette();
    ASSERT_TRUE(LoadColors(db(), after, &error));
    // The palette is unchanged and only 12 rows remain, so the failed insert undid every write the
    // save made before it.
    EXPECT_EQ(after, before);
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Colors]").toInt(), 12);
}

TEST_F(SettingsTest, PaletteWritesNestInsideACallersTransaction) {
    QString error;
    ASSERT_TRUE(EnsurePalette(db(), &error)) << error.toStdString();
    Palette before = InitialPalette();
    ASSERT_TRUE(LoadColors(db(), before, &error));
    Palette p = before;
    p[3] = 4242;
    {
        // The savepoint wraps both palette calls. If either of them committed or released the
        // outer transaction, the rollback could no longer undo its writes.
        SqlSavepoint outer(db());
        ASSERT_TRUE(outer.isActive());
        ASSERT_TRUE(SaveColors(db(), p, &error)) << error.toStdString();
        ASSERT_TRUE(Exec(db(), "DELETE FROM [Colors] WHERE [ID] = 5"));
        ASSERT_TRUE(EnsurePalette(db(), &error)) << error.toStdString();
        // The caller changes its mind: neither write may have ended its transaction.
        outer.rollback();
    }
    Palette after = InitialPalette();
    ASSERT_TRUE(LoadColors(db(), after, &error));
    EXPECT_EQ(after, before);
    // ID 5, deleted inside the savepoint, is back, and so is the palette value changed there.
    EXPECT_EQ(QueryValue(db(), "SELECT COUNT(*) FROM [Colors]").toInt(), kPaletteSize);
}

} // namespace
