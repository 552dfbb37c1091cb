/*
 * Tests the text file form of rule sets and drawer systems, from the in-memory text down to the
 * folders on disk. tableFileText writes comma-separated lines ending in CRLF and turns commas
 * inside a value into backquotes. tableFileLines and tableFileValues split that text back, and
 * encodeAnsiText and decodeAnsiText turn it into bytes and back, using Windows-1252 where every
 * character fits and UTF-8 with a byte-order mark otherwise. readRuleSetFile and
 * readDrawerSystemFiles parse exported text into ImportedRow lists and give each row the caller's
 * identifier. The folder functions write to the export folders and read from the import folders,
 * and safeFileName keeps a record's name from leading outside either one.
 */
#include "core/safe_name.h"
#include "rules/ansi_text.h"
#include "rules/drawer_system.h"
#include "rules/rule_set.h"
#include "rules/rules_files.h"
#include "rules/rules_folders.h"
#include "rules_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file fails on its content
// instead of stopping the test.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parent folders are made first, because the import folders copied into do not exist yet; a failed
// open returns only from this helper.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(RulesFiles, TableTextHasOneLinePerRowEndingInCrLf) {
    // The first list is the header line and the rest are data rows; a null QString stands for a
    // null value.
    const TableRows rows{
        {u"ID"_qs, u"Name"_qs, u"Note"_qs},
        {{u"1"_qs, u"a,b"_qs, QString()}, {u"2"_qs, u"(null)"_qs, u"two\r\nlines\nhere"_qs}}};
    // A comma inside a value becomes a backquote, a null writes nothing, and CRLF or LF inside a
    // value becomes one blank; Kept writes the literal "(null)" text, Emptied writes it as
    // nothing.
    EXPECT_EQ(tableFileText(rows, NullWord::Kept),
              u"ID,Name,Note\r\n1,a`b,\r\n2,(null),two lines here\r\n"_qs);
    EXPECT_EQ(tableFileText(rows, NullWord::Emptied), u"ID,Name,Note\r\n1,a`b,\r\n2,,two lines here\r\n"_qs);
    // A table with no rows still gives its header line with its line ending.
    EXPECT_EQ(tableFileText({{u"ID"_qs}, {}}, NullWord::Kept), u"ID\r\n"_qs);
}

TEST(RulesFiles, LinesAndValuesSplitAsWritten) {
    // CRLF, LF and CR each end a line; a single final line ending adds no line, but a blank line
    // before it is kept, and null text gives no lines.
    EXPECT_EQ(tableFileLines(u"a\r\nb\nc\rd"_qs), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}));
    EXPECT_EQ(tableFileLines(u"a\r\nb\r\n"_qs), (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_EQ(tableFileLines(u"a\r\n\r\n"_qs), (QStringList{u"a"_qs, u""_qs}));
    EXPECT_EQ(tableFileLines(QString()), QStringList());
    // Quotes are plain characters, so a value starting with one moves nothing.
    EXPECT_EQ(tableFileValues(u"1, x ,\"q,r`s\","_qs),
              (QStringList{u"1"_qs, u" x "_qs, u"\"q"_qs, u"r,s\""_qs, u""_qs}));
}

TEST(RulesFiles, AnsiTextKeepsEveryCharacter) {
    const QString ansi = u"Tiroir à 45° – €5 ‘x’"_qs;
    const QByteArray bytes = encodeAnsiText(ansi);
    // Every character here is in Windows-1252, so each becomes one byte, with € as 0x80.
    EXPECT_EQ(bytes.size(), ansi.size()); // one byte per character
    EXPECT_EQ(static_cast<unsigned char>(bytes[ansi.indexOf(u'€')]), 0x80);
    EXPECT_EQ(decodeAnsiText(bytes), ansi);

    const QString wide = u"Schublade ✓ 抽屉"_qs;
    // A character outside 1252 makes the whole text UTF-8 behind the EF BB BF byte-order mark.
    EXPECT_TRUE(encodeAnsiText(wide).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(decodeAnsiText(encodeAnsiText(wide)), wide);
    // This text's 1252 bytes equal the UTF-8 byte-order mark, and it must still not be read back
    // as a marked UTF-8 file.
    const QString byteOrderLike = u"ï»¿x"_qs;
    EXPECT_EQ(decodeAnsiText(encodeAnsiText(byteOrderLike)), byteOrderLike);

    // UTF-16 in both byte orders is built by hand from the code units behind its own byte-order
    // mark, and both decode to the same text.
    QByteArray utf16le("\xFF\xFE");
    QByteArray utf16be("\xFE\xFF");
    for (const QChar c : wide) {
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    EXPECT_EQ(decodeAnsiText(utf16le), wide);
    EXPECT_EQ(decodeAnsiText(utf16be), wide);
    // Half a surrogate pair reads as the replacement character, which writes and reads back.
    const QString lone = decodeAnsiText(QByteArray("\xFF\xFE\x00\xD8"
                                                   "A\x00",
                                                   6));
    EXPECT_EQ(lone, QString(QChar::ReplacementCharacter) + u'A');
    EXPECT_EQ(decodeAnsiText(encodeAnsiText(lone)), lone);
    // Only the first byte-order mark is taken off.
    const QString marks = decodeAnsiText(QByteArray("\xFE\xFF\xFE\xFF\x00x", 6));
    EXPECT_EQ(marks, QString(QChar(0xFEFF)) + u'x');
    EXPECT_EQ(decodeAnsiText(encodeAnsiText(marks)), marks);
    // Bytes that 1252 leaves open read as the control of the same number and write back unchanged.
    const QByteArray open("\x81\x8D\x8F\x90\x9D", 5);
    EXPECT_EQ(encodeAnsiText(decodeAnsiText(open)), open);
}

TEST(RulesFiles, RuleSetSurvivesExportAndImport) {
    // Each seed runs the full path: rows for identifier 12, file text, 1252 bytes and back, then
    // an import under identifier 40.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        ValueMaker maker(seed);
        RuleSet rules;
        maker.fill(rules);
        const QString text =
            decodeAnsiText(encodeAnsiText(tableFileText(ruleSetTableRows(rules, 12), NullWord::Kept)));
        // The file holds exactly the header line and one data row.
        ASSERT_EQ(tableFileLines(text).size(), 2);
        const RuleSetImport imported = readRuleSetFile(text, 40);
        ASSERT_EQ(imported.status, RuleSetImport::Imported) << imported.message.toStdString();
        const QHash<QString, QString> row = importedRowMap(imported.row);
        EXPECT_EQ(row.value(u"ID"_qs), u"40");
        // The ID column takes the identifier passed to the import, and the Rules column comes back
        // empty.
        EXPECT_EQ(row.value(u"Rules"_qs), u"");
        RuleSet back;
        back.readRow(row);
        EXPECT_EQ(back, rules) << seed;
        EXPECT_EQ(back.packedColumns(), rules.packedColumns());
    }
}

TEST(RulesFiles, PackedItemsAreSeparatedByBackquotesInTheFile) {
    RuleSet rules;
    rules.setList("EditUpperShelfList", u"37,-42,c1"_qs);
    const QString text = tableFileText(ruleSetTableRows(rules, 1), NullWord::Kept);
    // In the file a packed column's own commas become backquotes, while the bars inside its lists
    // stay as they are.
    EXPECT_TRUE(text.contains(u"8`5`32`128`128`37|-42|c1`128`128`37|-42`3`-1`2000`1`300"_qs));
    // Two line endings mean the header and the single row, with no line break added by any value.
    EXPECT_EQ(text.count(u'\n'), 2);
    const QHash<QString, QString> row = importedRowMap(readRuleSetFile(text, 1).row);
    // Import turns the backquotes back into commas, giving the column text the record expects.
    EXPECT_EQ(row.value(u"Shelves"_qs), u"8,5,32,128,128,37|-42|c1,128,128,37|-42,3,-1,2000,1,300");
}

// A backquote typed into a text would come back as a comma; it is quoted, so no later item moves.
TEST(RulesFiles, BackquoteInATextMovesNoItem) {
    RuleSet rules;
    rules.setText("BackPilotItem6", u"a`b"_qs);
    rules.setFlag("cbSkipTop", true);
    RuleSet back;
    back.readRow(
        importedRowMap(readRuleSetFile(tableFileText(ruleSetTableRows(rules, 1), NullWord::Kept), 1).row));
    // The backquote comes back as a comma, and the flags stored after the text are read from their
    // usual positions.
    EXPECT_EQ(back.text("BackPilotItem6"), u"a,b");
    EXPECT_TRUE(back.flag("cbSkipTop"));
    EXPECT_TRUE(back.flag("cbBackPilotDepth"));
}

TEST(RulesFiles, RuleSetFileIsIgnoredUnlessItHasTwoMatchingLines) {
    const struct {
        const char* text;
        RuleSetImport::Status status;
    } cases[] = {
        {"ID,Shelves\r\n1,8`5\r\n", RuleSetImport::Imported},
        {"ID,Shelves\r\n1,8`5", RuleSetImport::Imported},
        {"ID,Shelves\r\n", RuleSetImport::Ignored},
        {"ID,Shelves\r\n1,8`5\r\n2,9\r\n", RuleSetImport::Ignored},
        {"ID,Shelves\r\n1,8`5\r\n\r\n", RuleSetImport::Ignored},
        {"ID,Shelves\r\n1\r\n", RuleSetImport::Ignored},
        {"ID,Shelves\r\n1,8,5\r\n", RuleSetImport::Ignored},
        {"", RuleSetImport::Ignored},
        {"ID,Nonsense\r\n1,2\r\n", RuleSetImport::Failed},
    };
    // Only a header with exactly one matching data row imports, with or without a final CRLF; a
    // second row, a blank last line or a wrong number of values is ignored, while an unknown
    // column fails.
    for (const auto& c : cases)
        EXPECT_EQ(readRuleSetFile(QString::fromLatin1(c.text), 3).status, c.status) << c.text;
}

TEST(RulesFiles, KeyAlwaysTakesOurIdentifier) {
    // Header names match whatever their case and come back spelled as the table spells them; the
    // file's key 77 is replaced by 3, and the backquote turns back into a comma.
    const RuleSetImport imported = readRuleSetFile(u"id,SHELVES\r\n77,8`5\r\n"_qs, 3);
    ASSERT_EQ(imported.status, RuleSetImport::Imported);
    EXPECT_EQ(imported.row, (ImportedRow{{u"ID"_qs, u"3"_qs}, {u"Shelves"_qs, u"8,5"_qs}}));
}

struct DrawerSystem {
    tDrawers drawers;
    QList<SlideDetail> slides;
};

// The note and most layer names carry commas and quotes; every third slot, from slot 0, has an
// empty name, slide lengths such as 400.0625 use four decimals, record 1 is left out, and only
// record 0 has no drawer holes.
DrawerSystem randomDrawerSystem(unsigned seed) {
    ValueMaker maker(seed);
    DrawerSystem system;
    maker.fill(system.drawers);
    system.drawers.note = u"Soft close, \"full\" extension"_qs;
    system.drawers.moreLess = maker.below(8);
    for (int slot = 0; slot < LayerSlotCount; ++slot)
        system.drawers.layerNames[std::size_t(slot)] =
            slot % 3 ? u"Layer %1, drawer"_qs.arg(slot) : QString();
    for (int record = 0; record < 3; ++record)
        system.slides.append({record * 2, u"Tandem %1"_qs.arg(record), record != 1, 300 + record * 100.0625,
                              u"37,-32,c1"_qs, record ? u"32"_qs : QString()});
    return system;
}

// Each file passes through 1252 bytes and back, as it would on disk.
QHash<QString, QString> filesOf(const DrawerSystemTables& tables) {
    QHash<QString, QString> files;
    for (const auto& [name, text] : drawerSystemFileTexts(tables))
        files.insert(name, decodeAnsiText(encodeAnsiText(text)));
    return files;
}

TEST(RulesFiles, DrawerSystemSurvivesExportAndImport) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const DrawerSystem system = randomDrawerSystem(seed);
        // The system is exported under identifier 21 with the name "Blum" and imported from a
        // folder "BLUM" as 6; the case of the folder name does not stop the import.
        const DrawerSystemImport imported = readDrawerSystemFiles(
            filesOf(drawerSystemTableRows(system.drawers, 21, u"Blum"_qs, system.slides)), u"BLUM"_qs, 6);
        ASSERT_TRUE(imported.ok) << imported.message.toStdString();
        // The reads below take tables[0] as the Drawers header row, [1] as the rules row, [2] as
        // the layer names and [3] as the slides.
        ASSERT_EQ(imported.tables.size(), 4);
        EXPECT_EQ(imported.tables[0].table, u"Drawers");
        const QHash<QString, QString> header = importedRowMap(imported.tables[0].rows.value(0));
        EXPECT_EQ(header.value(u"ID"_qs), u"6");
        EXPECT_EQ(header.value(u"Name"_qs), u"Blum");

        tDrawers back;
        back.readRow(importedRowMap(imported.tables[1].rows.value(0)));
        // The note and MoreLess come from the header row rather than the rules row, so they are
        // copied in before the comparison.
        back.note = header.value(u"Note"_qs);
        back.moreLess = header.value(u"MoreLess"_qs).toInt();
        QList<LayerRow> layers;
        for (const ImportedRow& row : imported.tables[2].rows) {
            const QHash<QString, QString> values = importedRowMap(row);
            // Every layer row takes the new identifier as its DrawerID, just as the header does.
            EXPECT_EQ(values.value(u"DrawerID"_qs), u"6");
            layers.append({values.value(u"ID"_qs).toInt(), values.value(u"Name"_qs)});
        }
        back.layerNames = drawerLayerNamesFromRows(layers);
        EXPECT_EQ(back, system.drawers) << seed;
        EXPECT_EQ(importedSlides(imported.tables[3]), system.slides) << seed;
    }
}

// Every refusal names the file and what is wrong with it, and leaves no tables to write.
TEST(RulesFiles, DrawerImportChecksTheFolderAndEveryFile) {
    const DrawerSystem system = randomDrawerSystem(1);
    const QHash<QString, QString> files =
        filesOf(drawerSystemTableRows(system.drawers, 2, u"Blum"_qs, system.slides));
    const QString drawers = QString::fromLatin1(DrawersFileName);
    const QString layers = QString::fromLatin1(DrawerLayerNamesFileName);
    const QString slides = QString::fromLatin1(SlidesDetailFileName);
    const QString rules = QString::fromLatin1(DrawerRulesFileName);
    struct Case {
        const char* what;
        std::function<void(QHash<QString, QString>&)> change;
        QString folder;
        QString message;
    };
    const Case cases[] = {
        {"the folder names another system", [](QHash<QString, QString>&) {}, u"Hettich"_qs,
         drawerFolderMismatchMessage()},
        {"a file is missing", [&](QHash<QString, QString>& f) { f.remove(slides); }, u"Blum"_qs,
         u"SlidesDetail.csv: the file is missing"_qs},
        {"the drawers file has no row",
         [&](QHash<QString, QString>& f) { f.insert(drawers, u"ID,Name,Note,MoreLess\r\n"_qs); }, u"Blum"_qs,
         u"Drawers.csv: the file has no row"_qs},
        {"a line is short",
         [&](QHash<QString, QString>& f) { f.insert(slides, f.value(slides) + u"1,x\r\n"_qs); }, u"Blum"_qs,
         u"SlidesDetail.csv: line %1 has fewer values than the header"_qs.arg(system.slides.size() + 2)},
        {"an unknown column",
         [&](QHash<QString, QString>& f) { f.insert(layers, u"DrawerID,ID,Colour\r\n2,0,red\r\n"_qs); },
         u"Blum"_qs, u"DrawerLayerNames.csv: table DrawerLayerNames has no column 'Colour'"_qs},
        {"the key column is missing",
         [&](QHash<QString, QString>& f) { f.insert(layers, u"ID,Name\r\n0,first\r\n"_qs); }, u"Blum"_qs,
         u"DrawerLayerNames.csv: the key column DrawerID is missing"_qs},
        {"an empty rules file", [&](QHash<QString, QString>& f) { f.insert(rules, QString()); }, u"Blum"_qs,
         u"DrawerRules.csv: the file has no header line"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the full set of valid files, so only the one change it makes
        // can cause the refusal.
        QHash<QString, QString> changed = files;
        c.change(changed);
        const DrawerSystemImport refused = readDrawerSystemFiles(changed, c.folder, 3);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.message, c.message);
        EXPECT_TRUE(refused.tables.isEmpty());
    }

    QHash<QString, QString> headerOnly = files;
    // A slides file with only its header is accepted and gives no slide rows, unlike a drawers
    // file with only its header.
    headerOnly.insert(slides, u"Record,Name,Include,Length,Holes,DrawerHoles,DetailID\r\n"_qs);
    const DrawerSystemImport noSlides = readDrawerSystemFiles(headerOnly, u"Blum"_qs, 3);
    ASSERT_TRUE(noSlides.ok) << noSlides.message.toStdString();
    EXPECT_TRUE(noSlides.tables[3].rows.isEmpty());
}

TEST(RulesFiles, RepeatedLayerSlotsImportOnce) {
    const DrawerSystem system = randomDrawerSystem(2);
    QHash<QString, QString> files =
        filesOf(drawerSystemTableRows(system.drawers, 2, u"Blum"_qs, system.slides));
    files.insert(QString::fromLatin1(DrawerLayerNamesFileName),
                 u"DrawerID,ID,Name\r\n2,4,first\r\n2, 5,five\r\n2,5 ,again\r\n2,6,six\r\n2,5,later\r\n"_qs);
    const DrawerSystemImport imported = readDrawerSystemFiles(files, u"Blum"_qs, 9);
    ASSERT_TRUE(imported.ok);
    QStringList names;
    for (const ImportedRow& row : imported.tables[2].rows)
        names.append(importedRowMap(row).value(u"Name"_qs));
    // Blanks around a slot are ignored; of the two slot 5 lines in a row only the first is kept,
    // while the slot 5 line after slot 6 is still imported.
    EXPECT_EQ(names, (QStringList{u"first"_qs, u"five"_qs, u"six"_qs, u"later"_qs}));
}

TEST(SafeFileName, KeepsEveryNameInsideItsFolder) {
    const struct {
        const char16_t* name;
        const char16_t* safe;
    } cases[] = {
        {u"Blum Tandem", u"Blum Tandem"},
        {u"a/b\\c", u"a_b_c"},
        {u"..", u"__"},
        {u".", u"_"},
        {u"", u"_"},
        {u"a..b", u"a..b"},
        {u"tab\there", u"tab_here"},
        {u"..\\..\\x", u".._.._x"},
        {u"line\nbreak\x7f", u"line_break_"},
    };
    // Separators, controls such as tab, newline and DEL, and names made only of dots become
    // underscores; dots inside a longer name stay, so "..\\..\\x" becomes ".._.._x".
    for (const auto& c : cases)
        EXPECT_EQ(safeFileName(QString::fromUtf16(c.name)), QString::fromUtf16(c.safe));
}

// Each test gets its own temporary folder, and data() returns it as the root of every folder the
// tests use.
class RulesFolders : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString data() const { return m_dir.path(); }
    QTemporaryDir m_dir;
};

TEST_F(RulesFolders, ExportWritesTheSetFolderAndReplacesOlderFiles) {
    RuleSet rules;
    rules.setNumber("EditShelfDepth", 10);
    // The second export writes to the same folder and replaces the file of the first.
    const FolderWrite first = writeRuleSetExport(data(), u"Kitchen €"_qs, ruleSetTableRows(RuleSet(), 4));
    ASSERT_EQ(first.status, FolderWrite::Written) << first.message.toStdString();
    const FolderWrite second = writeRuleSetExport(data(), u"Kitchen €"_qs, ruleSetTableRows(rules, 4));
    ASSERT_EQ(second.status, FolderWrite::Written);
    const QString file = QDir(data()).filePath(u"Export_Rules/Kitchen €/DxfGroup.csv"_qs);
    EXPECT_EQ(second.folder, QFileInfo(file).path());
    const QByteArray bytes = readBytes(file);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Every character of the set name and the rows fits in 1252, so no UTF-8 byte-order mark is
    // written.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(decodeAnsiText(bytes), tableFileText(ruleSetTableRows(rules, 4), NullWord::Kept));

    // The name "default" is refused, and no folder is created for it.
    EXPECT_EQ(writeRuleSetExport(data(), u"default"_qs, ruleSetTableRows(rules, 1)).status,
              FolderWrite::Refused);
    EXPECT_FALSE(QFileInfo::exists(QDir(data()).filePath(u"Export_Rules/default"_qs)));
    // A name cannot lead outside the export folder.
    ASSERT_EQ(writeRuleSetExport(data(), u"../evil"_qs, ruleSetTableRows(rules, 1)).status,
              FolderWrite::Written);
    // The separator in the name is replaced, so the export stays inside Export_Rules under
    // ".._evil".
    EXPECT_TRUE(QFileInfo::exists(QDir(data()).filePath(u"Export_Rules/.._evil/DxfGroup.csv"_qs)));
    EXPECT_FALSE(QFileInfo::exists(QDir(data()).filePath(u"evil"_qs)));
}

TEST_F(RulesFolders, ExportedFoldersImportFromTheImportFolders) {
    RuleSet rules;
    rules.setList("EditHangerList", u"-40,-80"_qs);
    ASSERT_EQ(writeRuleSetExport(data(), u"Shop"_qs, ruleSetTableRows(rules, 4)).status,
              FolderWrite::Written);
    const DrawerSystem system = randomDrawerSystem(3);
    ASSERT_EQ(writeDrawerSystemExport(data(), u"Blum"_qs,
                                      drawerSystemTableRows(system.drawers, 2, u"Blum"_qs, system.slides))
                  .status,
              FolderWrite::Written);
    // The drawer export refuses "default" too, even when there are no tables to write.
    EXPECT_EQ(writeDrawerSystemExport(data(), u"default"_qs, {}).status, FolderWrite::Refused);

    // Copying an exported folder into the import folder makes it ready for import.
    const QDir root(data());
    // Listing the import folder creates it when it is missing and then finds nothing inside.
    EXPECT_TRUE(importFolderNames(data(), RulesFolder::ImportRules).isEmpty());
    EXPECT_TRUE(root.exists(u"Import_Rules"_qs));
    // Rule sets are read from Import_Rules and drawer systems from Import, just as they are
    // written to Export_Rules and Export.
    writeBytes(root.filePath(u"Import_Rules/Shop/DxfGroup.csv"_qs),
               readBytes(root.filePath(u"Export_Rules/Shop/DxfGroup.csv"_qs)));
    for (const char* name :
         {DrawersFileName, DrawerRulesFileName, DrawerLayerNamesFileName, SlidesDetailFileName})
        writeBytes(root.filePath(u"Import/Blum/"_qs + QString::fromLatin1(name)),
                   readBytes(root.filePath(u"Export/Blum/"_qs + QString::fromLatin1(name))));
    writeBytes(root.filePath(u"Import_Rules/a file.csv"_qs), "x");
    QDir().mkpath(root.filePath(u"Import_Rules/.hidden"_qs));

    EXPECT_EQ(importFolderNames(data(), RulesFolder::ImportRules), QStringList{u"Shop"_qs});
    EXPECT_EQ(importFolderNames(data(), RulesFolder::ImportDrawers), QStringList{u"Blum"_qs});

    const std::optional<QString> text = readRuleSetImportFile(data(), u"Shop"_qs);
    ASSERT_TRUE(text.has_value());
    RuleSet back;
    back.readRow(importedRowMap(readRuleSetFile(*text, 9).row));
    EXPECT_EQ(back, rules);
    // A name that leads out of the import folder, or a folder that does not exist, gives no text.
    EXPECT_FALSE(readRuleSetImportFile(data(), u"../Export_Rules/Shop"_qs).has_value());
    EXPECT_FALSE(readRuleSetImportFile(data(), u"Missing"_qs).has_value());

    const DrawerSystemImport imported =
        readDrawerSystemFiles(readDrawerSystemImportFiles(data(), u"Blum"_qs), u"Blum"_qs, 5);
    ASSERT_TRUE(imported.ok) << imported.message.toStdString();
    tDrawers drawers;
    drawers.readRow(importedRowMap(imported.tables[1].rows.value(0)));
    EXPECT_EQ(drawers.packedColumns(), system.drawers.packedColumns());
    // For ".." no files are read, so the map stays empty.
    EXPECT_TRUE(readDrawerSystemImportFiles(data(), u".."_qs).isEmpty());
}

} // namespace
