/*
 * Tests that rule sets and drawer systems exported to a folder can be imported again, into the
 * same database or into a second one, with the same values. Each test stores a set through the
 * fixture's helpers and exports it under Export_Rules or Export. It copies the written files into
 * an Import_Rules or Import subfolder, as a user would, and then imports them by folder name. The
 * tests then check the outcome, the prompts the scripted prompter was asked or answered, and the
 * rows left in the tables. Several tests restart a database to prove the values came from storage
 * rather than memory.
 */
#include "rules_store_support.h"

#include "rules/rules_folders.h"
#include "rules/rules_import_export.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompter::Kind;

// Copies an exported set's folder into an import folder, as the user would.
void CopyFolder(const QString& from, const QString& to) {
    // mkpath also succeeds when the folder already exists, so a folder reused between cases is
    // fine.
    ASSERT_TRUE(QDir().mkpath(to));
    // Only plain files are copied; subfolders of an export folder are not carried over.
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        // QFile::copy does not overwrite an existing file, so a file of the same name is removed
        // first; its result is ignored because usually there is nothing to remove.
        QFile::remove(QDir(to).filePath(name));
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
    }
}

// Adds helpers that store a named rule set or drawer system in the main database and give the
// folders its exports are written to.
class RulesImportExportTest : public RulesStoreTest {
protected:
    // A rule set "Kitchen" with values of its own, stored in the main database.
    RuleSet makeRuleSet(unsigned seed) {
        // The clone becomes the current set; with only "default" (ID 1) stored, "Kitchen" gets ID
        // 2, the ID the tests pass to export.
        EXPECT_TRUE(data().cloneRuleSet("Kitchen"));
        RuleSet values;
        // The seed decides the values, and the returned copy is what tests compare an imported set
        // against.
        ValueMaker(seed).fill(values);
        data().ruleSet() = values;
        // Writes the filled values to the clone's rows, so the export reads them from the
        // database.
        EXPECT_TRUE(data().writeRuleSet(data().ruleSetId()));
        return values;
    }
    tDrawers makeDrawerSystem(unsigned seed) {
        EXPECT_TRUE(data().cloneDrawerSystem("Blum"));
        tDrawers values;
        ValueMaker(seed).fill(values);
        // The note and MoreLess are set by hand because the import test checks them apart from the
        // filled items.
        values.note = "drawer note";
        values.moreLess = 6;
        // Every layer name but slot 4 carries a comma, which the export must escape; slot 4 stays
        // empty to check that empty names round-trip.
        for (int slot = 0; slot < LayerSlotCount; ++slot)
            values.layerNames[std::size_t(slot)] =
                slot == 4 ? QString() : QStringLiteral("Layer,%1").arg(slot);
        data().drawers() = values;
        EXPECT_TRUE(data().writeDrawerSystem(data().drawerSystemId()));
        // Two slide rows: the first has a comma inside its Holes text, the second an empty Holes
        // text and a fractional length.
        EXPECT_TRUE(data().writeSlideDetails(data().drawerSystemId(), {{0, "Short", true, 300, "37,261", "7"},
                                                                       {2, "Long", false, 450.5, "", "c1"}}));
        return values;
    }
    // Exported rule sets land in Export_Rules/<name> below the fixture's folder.
    QString exportedRules(const QString& name) const {
        return QDir(folder().path()).filePath("Export_Rules/" + name);
    }
    // Exported drawer systems land in Export/<name>, a different folder from the rule sets.
    QString exportedDrawers(const QString& name) const {
        return QDir(folder().path()).filePath("Export/" + name);
    }
};

TEST_F(RulesImportExportTest, ARuleSetFolderImportsIntoAnotherDatabaseWithTheSameValues) {
    const RuleSet values = makeRuleSet(11);
    const ExportResult exported = exportRuleSet(data(), folder().path(), {"Kitchen", 2}, prompter());
    ASSERT_EQ(exported.outcome, ExportResult::Written);
    // A rule set export writes without telling the user anything, unlike the drawer system export
    // below.
    EXPECT_TRUE(informed().isEmpty());

    RulesDatabase& second = other();
    // The other database has a set of its own, so the identifiers differ.
    ASSERT_TRUE(second.data().cloneRuleSet("Bath"));
    CopyFolder(exported.folder, QDir(second.folder()).filePath("Import_Rules/Kitchen"));
    // The import folder list is built from the subfolders of Import_Rules, so the copy just made
    // is the only entry.
    EXPECT_EQ(ruleSetImportFolders(second.folder()), QStringList{"Kitchen"});
    const ImportResult imported = importRuleSet(second.data(), second.folder(), "Kitchen", second.prompter);
    ASSERT_EQ(imported.outcome, ImportResult::Imported) << imported.error.toStdString();
    EXPECT_EQ(imported.id, 3);
    EXPECT_FALSE(imported.replaced);
    EXPECT_EQ(second.data().ruleSetName(), "Kitchen");
    // Restarting before the select proves the values were stored, not just left in memory.
    ASSERT_TRUE(second.restart());
    ASSERT_EQ(second.data().selectRuleSet(3), ReadStatus::Read);
    ExpectSameItems(values, second.data().ruleSet());
    // No question is asked because no set of that name existed in the second database.
    EXPECT_TRUE(second.prompter.asked.empty());
}

TEST_F(RulesImportExportTest, ADrawerSystemFolderImportsIntoAnotherDatabaseWithTheSameValues) {
    const tDrawers values = makeDrawerSystem(7);
    const ExportResult exported = exportDrawerSystem(data(), folder().path(), {"Blum", 2}, prompter());
    ASSERT_EQ(exported.outcome, ExportResult::Written);
    // The message shows the export folder with the platform's native separators.
    EXPECT_EQ(informed(), QStringList{QStringLiteral("Drawer System - Blum Exported\nfolder\n%1")
                                          .arg(QDir::toNativeSeparators(exported.folder))});
    const QByteArray layers = ReadFile(QDir(exported.folder).filePath("DrawerLayerNames.csv"));
    // The comma in "Layer,0" is written as a backquote, so the CSV row reads 2,0,Layer`0 with the
    // drawer ID first.
    EXPECT_TRUE(layers.startsWith("DrawerID,ID,Name\r\n2,0,Layer`0\r\n")) << layers.left(60).toStdString();

    RulesDatabase& second = other();
    const QString target = QDir(second.folder()).filePath("Import/Blum");
    CopyFolder(exported.folder, target);
    const ImportResult imported = importDrawerSystem(second.data(), second.folder(), "Blum", second.prompter);
    ASSERT_EQ(imported.outcome, ImportResult::Imported) << imported.error.toStdString();
    // The second database holds only "default", so "Blum" takes ID 2 there.
    EXPECT_EQ(imported.id, 2);
    EXPECT_EQ(second.prompter.textsOf(Kind::Inform),
              QStringList{QStringLiteral("Drawer System - Blum - Imported\nfolder\n%1")
                              .arg(QDir::toNativeSeparators(target))});
    ASSERT_TRUE(second.restart());
    ASSERT_EQ(second.data().readDrawerSystem(2), ReadStatus::Read);
    ExpectSameItems(values, second.data().drawers());
    EXPECT_EQ(second.data().drawers().note, "drawer note");
    EXPECT_EQ(second.data().drawers().moreLess, 6);
    // Comparing the whole array checks that the backquote turns back into a comma and that the
    // empty slot 4 stays empty.
    EXPECT_EQ(second.data().drawers().layerNames, values.layerNames);
    EXPECT_EQ(second.data().readSlideDetails(2), (QList<SlideDetail>{{0, "Short", true, 300, "37,261", "7"},
                                                                     {2, "Long", false, 450.5, "", "c1"}}));
    // The imported system can be found again by its name.
    EXPECT_NE(second.data().drawerSystemNamed("Blum"), nullptr);
}

TEST_F(RulesImportExportTest, DefaultIsNeverExportedAndExportAllCountsWhatItWrote) {
    // "default" is refused by name alone, so nothing is written and each refusal is reported.
    EXPECT_EQ(exportRuleSet(data(), folder().path(), {"default", 1}, prompter()).outcome,
              ExportResult::Refused);
    EXPECT_EQ(exportDrawerSystem(data(), folder().path(), {"default", 1}, prompter()).outcome,
              ExportResult::Refused);
    // With only "default" stored, exporting all writes nothing but still reports the count of 0.
    EXPECT_EQ(exportAllRuleSets(data(), folder().path(), prompter()).written, 0);
    EXPECT_EQ(exportAllDrawerSystems(data(), folder().path(), prompter()).written, 0);
    EXPECT_EQ(informed(), (QStringList{"Cannot Export Rules named - 'default'",
                                       "Cannot Export Drawer System named - 'default'",
                                       "Exported 0 Rules Sets", "Exported 0 Drawer Systems"}));
    EXPECT_FALSE(QDir(exportedRules("default")).exists());
    EXPECT_FALSE(QDir(exportedDrawers("default")).exists());

    makeRuleSet(1);
    ASSERT_TRUE(data().cloneRuleSet("Bath"));
    // "Bath" keeps its Rules row but loses its values row, so exporting all must skip it rather
    // than write an empty folder.
    Exec(db(), "DELETE FROM [DxfGroup] WHERE [ID] = 3"); // nothing to export for "Bath"
    ASSERT_EQ(data().selectRuleSet(2), ReadStatus::Read);
    const RuleSet shown = data().ruleSet();
    // Earlier messages are cleared so that only the export-all report is compared.
    prompter().asked.clear();
    EXPECT_EQ(exportAllRuleSets(data(), folder().path(), prompter()).written, 1);
    EXPECT_EQ(informed(), QStringList{"Exported 1 Rules Sets"});
    EXPECT_TRUE(QFile::exists(exportedRules("Kitchen") + "/DxfGroup.csv"));
    EXPECT_FALSE(QDir(exportedRules("Bath")).exists());
    // The set shown before stays current with its values.
    EXPECT_EQ(data().ruleSetId(), 2);
    EXPECT_EQ(data().ruleSet(), shown);
}

TEST_F(RulesImportExportTest, ExportingTwiceReplacesTheFiles) {
    makeRuleSet(1);
    ASSERT_EQ(exportRuleSet(data(), folder().path(), {"Kitchen", 2}, prompter()).outcome,
              ExportResult::Written);
    // A changed value is written between the exports to show the second export's file replaces the
    // first's content.
    data().ruleSet().setNumber("EditShelfDepth", 42.125);
    ASSERT_TRUE(data().writeRuleSet(2));
    ASSERT_EQ(exportRuleSet(data(), folder().path(), {"Kitchen", 2}, prompter()).outcome,
              ExportResult::Written);
    // The existing export folder is overwritten without asking.
    EXPECT_TRUE(prompter().asked.empty());
    const QStringList lines =
        QString::fromLatin1(ReadFile(exportedRules("Kitchen") + "/DxfGroup.csv")).split("\r\n");
    // A header, one data row and the empty text after the last CRLF give three parts.
    ASSERT_EQ(lines.size(), 3);
    // The row starts with the ID 2, then the Shelves items joined by backquotes, of which the
    // changed shelf depth 42.125 comes first.
    EXPECT_TRUE(lines[1].startsWith("2,42.125`")) << lines[1].toStdString();
}

TEST_F(RulesImportExportTest, ImportingOverASetOfAnotherLetterCaseAsksAndKeepsItsName) {
    const RuleSet values = makeRuleSet(3);
    ASSERT_EQ(exportRuleSet(data(), folder().path(), {"Kitchen", 2}, prompter()).outcome,
              ExportResult::Written);
    CopyFolder(exportedRules("Kitchen"), folder().path() + "/Import_Rules/KITCHEN");
    // The stored set is emptied so that a declined import can be told apart from one that wrote.
    data().ruleSet() = RuleSet();
    ASSERT_TRUE(data().writeRuleSet(2));

    // The folder name matches "Kitchen" without letter case, so the import asks first; with no
    // confirmation scripted the answer is no.
    EXPECT_EQ(importRuleSet(data(), folder().path(), "KITCHEN", prompter()).outcome, ImportResult::Declined);
    EXPECT_EQ(prompter().textsOf(Kind::Confirm),
              QStringList{"Rule - KITCHEN - exists. Do you want to over write it?"});
    ASSERT_EQ(data().selectRuleSet(2), ReadStatus::Read);
    EXPECT_EQ(data().ruleSet(), RuleSet());

    // The next confirmation returns yes, so the same import now replaces the set.
    prompter().confirmations = {true};
    const ImportResult imported = importRuleSet(data(), folder().path(), "KITCHEN", prompter());
    ASSERT_EQ(imported.outcome, ImportResult::Imported);
    EXPECT_TRUE(imported.replaced);
    EXPECT_EQ(imported.id, 2);
    ExpectSameItems(values, data().ruleSet());
    // The replaced row keeps its stored name "Kitchen", not the folder's "KITCHEN", and no third
    // row is added.
    EXPECT_EQ(QueryColumn(db(), "SELECT [Name] FROM [Rules] ORDER BY [ID]"),
              (QStringList{"default", "Kitchen"}));
}

TEST_F(RulesImportExportTest, AnExistingSetWithoutItsRowGetsOneAppended) {
    makeRuleSet(5);
    ASSERT_EQ(exportRuleSet(data(), folder().path(), {"Kitchen", 2}, prompter()).outcome,
              ExportResult::Written);
    CopyFolder(exportedRules("Kitchen"), folder().path() + "/Import_Rules/Kitchen");
    // The Rules row stays but its values row is removed, so the import must insert a DxfGroup row
    // rather than update one.
    Exec(db(), "DELETE FROM [DxfGroup] WHERE [ID] = 2");
    Exec(db(), "UPDATE [Rules] SET [Note] = 'kept' WHERE [ID] = 2");
    prompter().confirmations = {true};
    ASSERT_EQ(importRuleSet(data(), folder().path(), "Kitchen", prompter()).outcome, ImportResult::Imported);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [DxfGroup] WHERE [ID] = 2"), 1);
    // The import does not overwrite the existing Rules row's note.
    EXPECT_EQ(QueryValue(db(), "SELECT [Note] FROM [Rules] WHERE [ID] = 2").toString(), "kept");
}

TEST_F(RulesImportExportTest, ARulesFileThatIsNotOneRowChangesNothing) {
    const QString dir = folder().path() + "/Import_Rules/Odd";
    ASSERT_TRUE(QDir().mkpath(dir));
    // Three faulty files: two data rows, a row with no Shelves value, and a header alone.
    const QByteArray files[] = {"ID,Shelves\r\n1,8`5\r\n2,9\r\n", "ID,Shelves\r\n1\r\n", "ID,Shelves\r\n"};
    for (const QByteArray& file : files) {
        WriteFile(dir + "/DxfGroup.csv", file);
        EXPECT_EQ(importRuleSet(data(), folder().path(), "Odd", prompter()).outcome, ImportResult::Ignored);
    }
    // Each faulty file is ignored before any question is asked, and the tables keep their single
    // "default" rows.
    EXPECT_TRUE(prompter().asked.empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Rules]"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [DxfGroup]"), 1);
}

TEST_F(RulesImportExportTest, BackquotedItemsAreStoredWithCommasAndBarsPassThrough) {
    const QString dir = folder().path() + "/Import_Rules/Bars";
    ASSERT_TRUE(QDir().mkpath(dir));
    // A hand-written file: items inside Shelves are joined by backquotes, and the item 1|-2
    // contains a bar.
    WriteFile(dir + "/DxfGroup.csv", "ID,Shelves\r\n9,8`5`32`128`128`1|-2`128\r\n");
    ASSERT_EQ(importRuleSet(data(), folder().path(), "Bars", prompter()).outcome, ImportResult::Imported);
    // The set is stored under the next free ID 2, not the 9 written in the file, with every
    // backquote turned into a comma and the bar kept.
    EXPECT_EQ(QueryValue(db(), "SELECT [Shelves] FROM [DxfGroup] WHERE [ID] = 2").toString(),
              "8,5,32,128,128,1|-2,128");
    // The stored bar separates list entries, so the upper shelf list reads back as "1,-2".
    EXPECT_EQ(data().ruleSet().list("EditUpperShelfList"), "1,-2");
}

TEST_F(RulesImportExportTest, ADrawerFolderMustCarryTheSystemsName) {
    makeDrawerSystem(2);
    ASSERT_EQ(exportDrawerSystem(data(), folder().path(), {"Blum", 2}, prompter()).outcome,
              ExportResult::Written);
    // The folder is named "Hettich" while its Drawers.csv names "Blum".
    CopyFolder(exportedDrawers("Blum"), folder().path() + "/Import/Hettich");
    prompter().asked.clear();
    EXPECT_EQ(importDrawerSystem(data(), folder().path(), "Hettich", prompter()).outcome,
              ImportResult::Refused);
    EXPECT_EQ(informed(), QStringList{"The Import folder and the Drawer System name must match."});
    // Both drawer rows ("default" and "Blum") are still the only ones.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Drawers]"), 2);
}

// A folder whose files cannot be imported is reported with the file and the fault, before anything is
// written; only a folder that names another system is a refusal rather than a failure.
TEST_F(RulesImportExportTest, AFaultyDrawerFolderIsReportedByFileAndWritesNothing) {
    makeDrawerSystem(6);
    ASSERT_EQ(exportDrawerSystem(data(), folder().path(), {"Blum", 2}, prompter()).outcome,
              ExportResult::Written);
    struct Case {
        const char* what;
        const char* file;
        // Only the missing-file case has empty text, so the check below uses emptiness to pick
        // removal over rewriting.
        QByteArray text; // empty: the file is removed
        ImportResult::Outcome outcome;
        QString message;
    };
    const Case cases[] = {
        {"a missing file",
         "SlidesDetail.csv",
         {},
         ImportResult::Failed,
         "SlidesDetail.csv: the file is missing"},
        {"no drawer row", "Drawers.csv", "ID,Name,Note,MoreLess\r\n", ImportResult::Failed,
         "Drawers.csv: the file has no row"},
        {"another system's name", "Drawers.csv", "ID,Name,Note,MoreLess\r\n2,Hettich,,0\r\n",
         ImportResult::Refused, "The Import folder and the Drawer System name must match."},
        {"an unknown column", "DrawerLayerNames.csv", "DrawerID,ID,Colour\r\n2,0,red\r\n",
         ImportResult::Failed, "DrawerLayerNames.csv: table DrawerLayerNames has no column 'Colour'"},
        {"a short line", "SlidesDetail.csv",
         "Record,Name,Include,Length,Holes,DrawerHoles,DetailID\r\n1,x\r\n", ImportResult::Failed,
         "SlidesDetail.csv: line 2 has fewer values than the header"},
    };
    const QString dir = folder().path() + "/Import/Blum";
    // Row counts taken once before the loop; every case must leave them the same.
    const int drawerRows = count("SELECT COUNT(*) FROM [Drawers]");
    const int ruleRows = count("SELECT COUNT(*) FROM [DrawerRules]");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy so one case's damage does not carry into the next.
        QDir(dir).removeRecursively();
        CopyFolder(exportedDrawers("Blum"), dir);
        if (c.text.isEmpty())
            ASSERT_TRUE(QFile::remove(dir + "/" + c.file));
        else
            WriteFile(dir + "/" + c.file, c.text);
        prompter().asked.clear();
        // A yes is scripted so that, if the overwrite question were asked before the files were
        // checked, the import would go ahead; the check below makes sure it is never asked.
        prompter().confirmations = {true};
        const ImportResult result = importDrawerSystem(data(), folder().path(), "Blum", prompter());
        EXPECT_EQ(result.outcome, c.outcome);
        // Only a failure fills the error; a refusal reports its message to the user alone.
        EXPECT_EQ(result.error, c.outcome == ImportResult::Failed ? c.message : QString());
        EXPECT_EQ(informed(), QStringList{c.message});
        EXPECT_TRUE(prompter().textsOf(Kind::Confirm).isEmpty()) << "asked before the files were checked";
        EXPECT_EQ(count("SELECT COUNT(*) FROM [Drawers]"), drawerRows);
        EXPECT_EQ(count("SELECT COUNT(*) FROM [DrawerRules]"), ruleRows);
    }
}

// A replacement that fails half-way leaves the replaced system exactly as it was.
TEST_F(RulesImportExportTest, AFailingDrawerImportLeavesTheDatabaseAsItWas) {
    const tDrawers values = makeDrawerSystem(4);
    ASSERT_EQ(exportDrawerSystem(data(), folder().path(), {"Blum", 2}, prompter()).outcome,
              ExportResult::Written);
    const QString dir = folder().path() + "/Import/Blum";
    CopyFolder(exportedDrawers("Blum"), dir);
    // A second rules row under the same key fails on the table's primary key, after the old rows are gone.
    QByteArray rules = ReadFile(dir + "/DrawerRules.csv");
    // Appends every data row after the header again, so each rules row appears twice under the
    // same ID.
    rules += rules.mid(rules.indexOf("\r\n") + 2);
    WriteFile(dir + "/DrawerRules.csv", rules);
    // Captures every row of the four drawer tables as text, so "before" and "after" can be
    // compared whole.
    const auto snapshot = [&] {
        QStringList rows;
        for (const char* table : {"Drawers", "DrawerRules", "DrawerLayerNames", "SlidesDetail"}) {
            QSqlQuery query(db());
            query.exec(QStringLiteral("SELECT * FROM [%1]").arg(table));
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values << query.value(i).toString();
                rows << QString::fromLatin1(table) + ":" + values.join('|');
            }
        }
        return rows;
    };
    // Taken before the import, while the existing "Blum" rows are still in place.
    const QStringList before = snapshot();
    prompter().asked.clear();
    // The overwrite is confirmed, so the import really deletes the old rows before the duplicate
    // insert fails.
    prompter().confirmations = {true};
    const ImportResult result = importDrawerSystem(data(), folder().path(), "Blum", prompter());
    EXPECT_EQ(result.outcome, ImportResult::Failed);
    // The error text comes from SQLite's unique key on DrawerRules.ID.
    EXPECT_TRUE(result.error.startsWith("UNIQUE constraint failed: DrawerRules.ID"))
        << result.error.toStdString();
    EXPECT_EQ(informed(), QStringList{result.error});
    // All four tables match the snapshot, so the deletion done before the failing insert did not
    // persist.
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(data().readDrawerSystem(2), ReadStatus::Read);
    ExpectSameItems(values, data().drawers());
}

TEST_F(RulesImportExportTest, RepeatedLayerSlotsAndEmptySlideFilesImportAsExpected) {
    makeDrawerSystem(3);
    ASSERT_EQ(exportDrawerSystem(data(), folder().path(), {"Blum", 2}, prompter()).outcome,
              ExportResult::Written);
    // The folder is named "blum", matching "Blum" only without letter case.
    const QString dir = folder().path() + "/Import/blum";
    CopyFolder(exportedDrawers("Blum"), dir);
    // Slot 4 once, then slot 5 twice, the first time with spaces around the number.
    WriteFile(dir + "/DrawerLayerNames.csv",
              "DrawerID,ID,Name\r\n2,4,first\r\n2, 5 ,five\r\n2,5,second five\r\n");
    // A slides file with a header and no rows.
    WriteFile(dir + "/SlidesDetail.csv", "Record,Name,Include,Length,Holes,DrawerHoles,DetailID\r\n");
    prompter().confirmations = {true};
    const ImportResult result = importDrawerSystem(data(), folder().path(), "blum", prompter());
    ASSERT_EQ(result.outcome, ImportResult::Imported) << result.error.toStdString();
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(prompter().textsOf(Kind::Confirm),
              QStringList{"Drawer - blum - exists. Do you want to over write it?"});
    EXPECT_EQ(QueryColumn(db(), "SELECT [Name] FROM [DrawerLayerNames] WHERE [DrawerID] = 2 ORDER BY [ID]"),
              (QStringList{"first", "five"}));
    // An empty slides file leaves the system with no slide rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [SlidesDetail] WHERE [DetailID] = 2"), 0);
    // The replaced system keeps its stored name rather than the folder's lower-case one.
    EXPECT_EQ(QueryValue(db(), "SELECT [Name] FROM [Drawers] WHERE [ID] = 2").toString(), "Blum");
}

} // namespace
