// The companion cabinet lists of a parts file: finding them, reading their lines, storing rows and pictures.
#include "test_jobs_support.h"

#include "core/expr_eval.h"
#include "data/cabinet_lists.h"
#include "data/import_fields.h"

#include <QFileInfo>

namespace {

const QString kFixtures = QStringLiteral(VORANTA_DATA_FIXTURES "/cabinet_lists");

class CabinetListsTest : public JobsTest {
protected:
    void SetUp() override {
        JobsTest::SetUp();
        // Job 7 is the one whose ID appears as ProjectID in every expected row below.
        insertJob(7, "Kitchen");
        // Imports store their rows under the current job, so the job must be selected before any
        // test imports.
        ASSERT_TRUE(store().selectJob("Kitchen"));
        // Asserting here stops a test before it writes lists into a temporary folder that could
        // not be made.
        ASSERT_TRUE(m_lists.isValid());
    }
    // A folder of lists of our own.
    QString listFolder() const { return m_lists.path(); }
    QString listPath(const QString& name) const { return QDir(m_lists.path()).filePath(name); }
    // Lists are written as UTF-8 bytes, so any non-ASCII text in a test reaches the reader in that
    // encoding.
    void writeList(const QString& name, const QString& text) { WriteFile(listPath(name), text.toUtf8()); }
    // By default the import uses a comma delimiter and treats no line as a header. With inches
    // false, sizes are read as millimetres, as SizesAreReadInTheUnitsOfTheImport shows.
    CabinetListsResult import(const QString& partsFile, const QString& delimiter = ",", bool header = false,
                              bool inches = false) {
        return ImportCabinetLists(data(), partsFile, delimiter, header, inches);
    }
    // The rows of a table in the order they were added, with the columns asked for.
    QList<QVariantList> rows(const char* table, const QStringList& columns) const {
        QList<QVariantList> out;
        QSqlQuery q(db());
        // Each column name is bracket-quoted so that names such as Group work; for example
        // {"Group", "Note"} becomes "[Group], [Note]".
        const QString list = "[" + columns.join("], [") + "]";
        // A failed query is only an expectation, so the caller still gets the (empty) list and its
        // own comparison fails as well.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM [%2] ORDER BY [ID]").arg(list, table)))
            << q.lastError().text().toStdString();
        while (q.next()) {
            QVariantList row;
            // q.value(i) reads by position in the select list, so each row's values follow the
            // order of the columns passed in.
            for (int i = 0; i < columns.size(); ++i)
                row << q.value(i);
            out << row;
        }
        return out;
    }
    int rowCount(const char* table) const {
        return QueryValue(db(), QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt();
    }
    // These four tables are all the tables an import writes, so a sum of 0 shows that nothing was
    // added anywhere.
    int allRows() const {
        return rowCount("Cabinets") + rowCount("Doors") + rowCount("DrawerBox") + rowCount("Hardware");
    }

private:
    // The lists live apart from the data folder, and QTemporaryDir removes them with the fixture.
    QTemporaryDir m_lists;
};

// The order of these columns is the order of the values in each expected cabinet row.
const QStringList kCabinetColumns = {"ProjectID", "Quantity", "Cabinet", "Category", "Height",   "Width",
                                     "Depth",     "Doors",    "Drawers", "Shelves",  "Pullouts", "Dividers",
                                     "Note",      "Model",    "Price",   "Group",    "CabNum"};

TEST_F(CabinetListsTest, TheDesignProgramsListsAndPicturesAreStoredWithTheCurrentJob) {
    // The header flag is set, and sizes are read as millimetres.
    const CabinetListsResult r = import(kFixtures + "/Kitchen_part_list_2.csv", ",", true, false);
    ASSERT_EQ(r.status, CabinetListsResult::Imported) << r.error.toStdString();
    // code() is 0 for an import that stored rows; the NotCabinetLists test below expects -1.
    EXPECT_EQ(r.code(), 0);
    EXPECT_EQ(r.cabinets, 3);
    EXPECT_EQ(r.doors, 2);
    EXPECT_EQ(r.drawerBoxes, 1);
    EXPECT_EQ(r.hardware, 2);
    // There are 4 pictures: three for cabinet 7 (two small label pictures and one door picture)
    // and one for cabinet 12; cabinet A3 has none.
    EXPECT_EQ(r.pictures, 4);
    // The warning names the companion list and its line, not the parts file, and the bad value is
    // stored as 0.
    EXPECT_EQ(r.warnings,
              QStringList{"kitchen_cab_list_2.csv line 5: Doors \"x\" is not a number; stored as 0"});

    // Texts of the cabinet list stay as written, the cabinet aside; a short line leaves out what it lacks
    // rather than repeating the line before; the blank line adds nothing.
    const QList<QVariantList> expected = {
        {7, 2, "7", " Base ", 720, 600.5, 560, 2, 1, 1, 0, 0, "Sink, left", "B600", "1,234.00", "Kitchen", 7},
        {7, 1, "A3", "Wall", 760, 400, 320, 1, 0, 2, 1, 2, "O'Brien's \"best\"", "W400", "99.00", "Kitchen",
         0},
        {7, 1, "12", "Tall", 2100, 600, 580, 0, 0, 4, 0, 0, "", "", "", "", 12},
    };
    EXPECT_EQ(rows("Cabinets", kCabinetColumns), expected);

    // Pictures are the files' bytes, found whatever the letter case of folder and file on disk.
    const QList<QVariantList> pictures =
        rows("Cabinets", {"ImageLabels", "ImageNoDoorsLabels", "ImageDoors", "ImageNoDoors"});
    ASSERT_EQ(pictures.size(), 3);
    // The order matches the four picture columns. The small folder supplies both label pictures,
    // the job-named folder supplies the door picture, and there is no no-doors picture for cabinet
    // 7.
    const QList<QByteArray> cabinet7 = {ReadFile(kFixtures + "/kitchen_small/7_d.png"),
                                        ReadFile(kFixtures + "/kitchen_small/7_nd.png"),
                                        ReadFile(kFixtures + "/Kitchen/7_D.png"), QByteArray()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pictures[0][i].toByteArray(), cabinet7[i]) << i;
        // A missing picture must be stored as SQL NULL, not as an empty blob.
        EXPECT_EQ(pictures[0][i].isNull(), cabinet7[i].isEmpty()) << i;
        // The A3 row has no picture in any column.
        EXPECT_TRUE(pictures[1][i].isNull()) << i;
    }
    // This checks that the fixture holds real PNG bytes, so the byte comparisons above do not pass
    // on two empty values.
    EXPECT_TRUE(ReadFile(kFixtures + "/Kitchen/7_D.png").startsWith("\x89PNG"));
    // Cabinet 12's only picture is its no-doors picture from the job-named folder.
    EXPECT_EQ(pictures[2][3].toByteArray(), ReadFile(kFixtures + "/Kitchen/12_nd.png"));

    // The other lists have every field trimmed; doors without columns and rows get 1 of each.
    const QList<QVariantList> doors = {
        {7, 2, "7", "Door", "Shaker", "T1", 716, 297, 19, 1, "n1", "M1", "Left", 2, 3, 7},
        {7, 1, "A3", "Drawer Front", "Slab", "T2", 140, 396, 19, 1, "", "", "None", 1, 1, 0},
    };
    EXPECT_EQ(
        rows("Doors", {"ProjectID", "Quantity", "Cabinet", "Description", "Category", "Template", "Height",
                       "Width", "Depth", "Cabs", "Note", "Model", "Hinged", "Columns", "Rows", "CabNum"}),
        doors);
    // Width, depth, height in this list's order; Cabs is text.
    const QList<QVariantList> boxes = {{7, 1, "7", "Box", 550, 500, 120, "1", "", "M1", "Runner", "DB1", 7}};
    // The drawer box list gives width, depth and height in that order.
    EXPECT_EQ(rows("DrawerBox", {"ProjectID", "Quantity", "Cabinet", "Category", "Width", "Depth", "Height",
                                 "Cabs", "Note", "Model", "System", "Code", "CabNum"}),
              boxes);
    const QList<QVariantList> hardware = {{7, 4, "7", "Door", "Hinge", "110 degree", 7},
                                          {7, 2, "7", "Drawer", "Slide", "500 mm", 7}};
    EXPECT_EQ(
        rows("Hardware", {"ProjectID", "Quantity", "Cabinet", "Assembly", "Item", "Attribute", "CabNum"}),
        hardware);
}

TEST_F(CabinetListsTest, ImportingAgainAddsToTheRowsTheJobHas) {
    ASSERT_EQ(import(kFixtures + "/Kitchen_part_list_2.csv", ",", true).status, CabinetListsResult::Imported);
    // This name differs in letter case and extension but lowers to the same "kitchen" prefix, so
    // the same lists are read again and the counts double: 3 to 6 cabinets and 2 to 4 hardware
    // rows.
    ASSERT_EQ(import(kFixtures + "/KITCHEN_PART_LIST_2.txt", ",", true).status, CabinetListsResult::Imported);
    EXPECT_EQ(rowCount("Cabinets"), 6);
    EXPECT_EQ(rowCount("Hardware"), 4);
}

TEST_F(CabinetListsTest, OnlyAPartsFileOfTheDesignProgramHasCompanionLists) {
    // A list exists for the prefix "parts", but "parts.csv" has no "_part_list_2", so the list
    // must not be picked up.
    writeList("parts_cab_list_2.csv", ",1,7,Base\n");
    writeList("parts.csv", "");
    const CabinetListsResult r = import(listPath("parts.csv"));
    EXPECT_EQ(r.status, CabinetListsResult::NotCabinetLists);
    EXPECT_EQ(r.code(), -1);
    EXPECT_EQ(allRows(), 0);

    // The prefix ends at the first "_part_list_2" of the lower-cased name without its extension.
    struct Case {
        const char* file;
        const char* prefix;
    };
    // Take "A_PART_LIST_2_part_list_2.csv": lowered and without its extension it is
    // "a_part_list_2_part_list_2", whose first match starts at index 1, giving "a". Only the last
    // extension is dropped, so ".csv.bak" still leaves the match in place, and a dot inside the
    // prefix stays.
    const Case cases[] = {{"Kitchen_part_list_2.csv", "kitchen"},
                          {"A_PART_LIST_2_part_list_2.csv", "a"},
                          {"_part_list_2", ""},
                          {"job.v2_part_list_2.csv", "job.v2"},
                          {"kitchen_part_list_2.csv.bak", "kitchen"}};
    for (const Case& c : cases) {
        const std::optional<CabinetListNames> names = CabinetListNamesFor(listPath(c.file));
        ASSERT_TRUE(names) << c.file;
        EXPECT_EQ(names->prefix, c.prefix);
        EXPECT_EQ(names->cabinets, QString(c.prefix) + "_cab_list_2.csv");
        EXPECT_EQ(names->smallPictures, QString(c.prefix) + "_small");
    }
    // There is no underscore before "part", so the name does not match.
    EXPECT_FALSE(CabinetListNamesFor(listPath("kitchenpart_list_2.csv")));
    // Only the suffix "_2" matches.
    EXPECT_FALSE(CabinetListNamesFor(listPath("kitchen_part_list_3.csv")));
}

TEST_F(CabinetListsTest, WithoutACabinetListNoOtherListIsReadAndTheResultSaysWhy) {
    writeList("shop_door_list_2.csv", ",1,7,Door,Slab,T,700,300,19,1\n");
    writeList("shop_hardware_list_2.csv", ",4,7,Door,Hinge,110\n");
    const CabinetListsResult r = import(listPath("shop_part_list_2.csv"));
    // Missing the cabinet list is not a failure: the status stays Imported, and each skipped list
    // gets its own warning.
    EXPECT_EQ(r.status, CabinetListsResult::Imported);
    EXPECT_EQ(r.doors + r.hardware, 0);
    EXPECT_EQ(allRows(), 0);
    EXPECT_EQ(r.warnings,
              QStringList({"shop_door_list_2.csv was not imported: there is no shop_cab_list_2.csv",
                           "shop_hardware_list_2.csv was not imported: there is no shop_cab_list_2.csv"}));
}

TEST_F(CabinetListsTest, WithoutTheHeaderFlagAHeaderLineBecomesARow) {
    // The first line holds column titles and is read as data because the header flag is off.
    writeList("a_cab_list_2.csv",
              "Item,Qty,Cabinet,Category,Height,Width,Depth,Doors\n,1,7,Base,720,600,560,2\n");
    writeList("a_door_list_2.csv",
              "Item,Qty,Cabinet,Description,Category,Template,Height,Width,Depth,Cabs,Note,"
              "Model,Hinged,x,y,Columns,Rows\n");
    const CabinetListsResult r = import(listPath("a_part_list_2.csv"));
    ASSERT_EQ(r.status, CabinetListsResult::Imported) << r.error.toStdString();
    const QList<QVariantList> cabinets =
        rows("Cabinets", {"Quantity", "Cabinet", "Height", "Doors", "CabNum"});
    // The header line gives Qty, Height and Doors of 0. Its Cabinet text "Cabinet" is not a whole
    // number, so CabNum is 0.
    const QList<QVariantList> expected = {{0, "Cabinet", 0, 0, 0}, {1, "7", 720, 2, 7}};
    EXPECT_EQ(cabinets, expected);
    // Door Columns and Rows fall back to 1, not 0.
    EXPECT_EQ(rows("Doors", {"Quantity", "Height", "Columns", "Rows"}), QList<QVariantList>({{0, 0, 1, 1}}));
    // Each number column of a header line is told about.
    EXPECT_EQ(r.warnings.size(), 5 + 7);
    EXPECT_TRUE(
        r.warnings.contains("a_cab_list_2.csv line 1: Height \"Height\" is not a number; stored as 0"));
    EXPECT_TRUE(
        r.warnings.contains("a_door_list_2.csv line 1: Columns \"Columns\" is not a number; stored as 1"));
}

TEST_F(CabinetListsTest, SizesAreReadInTheUnitsOfTheImport) {
    struct Case {
        bool inches;
        const char* text;
        double mm;
        bool warned;
    };
    // Worked values: "600,5" takes a decimal comma, and " 12 + 6 " is evaluated to 18. In inches,
    // 34.5 × 25.4 = 876.3, "2' 6" is 30 in = 762, and 23.5 × 25.4 = 596.9. A fraction is an error
    // only in millimetres, and an empty size is 0 without a warning.
    const Case cases[] = {
        {false, "720mm", 720, false},   {false, "~600", 600, false},    {false, "600,5", 600.5, false},
        {false, " 12 + 6 ", 18, false}, {false, "", 0, false},          {false, "abc", 0, true},
        {false, "34 1/2", 0, true},     {true, "34 1/2", 876.3, false}, {true, "34 1/2\"", 876.3, false},
        {true, "2' 6", 762, false},     {true, "23,5", 596.9, false},   {true, "", 0, false},
        {true, "(1", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the table each round leaves exactly one row to check.
        Exec(db(), "DELETE FROM [Cabinets]");
        // ";" separates, so that "," stays inside a value.
        writeList("u_cab_list_2.csv", QStringLiteral(";1;7;Base;%1;%1;%1\n").arg(c.text));
        const CabinetListsResult r = import(listPath("u_part_list_2.csv"), ";", false, c.inches);
        ASSERT_EQ(r.status, CabinetListsResult::Imported) << r.error.toStdString();
        const QList<QVariantList> sizes = rows("Cabinets", {"Height", "Width", "Depth"});
        ASSERT_EQ(sizes.size(), 1);
        for (const QVariant& v : sizes[0])
            EXPECT_NEAR(v.toDouble(), c.mm, 1e-9);
        EXPECT_EQ(r.warnings.size(), c.warned ? 3 : 0);
    }
}

TEST_F(CabinetListsTest, CabinetNumbersAndPictureNamesComeFromTheTrimmedCabinetText) {
    QDir(listFolder()).mkpath("p_small");
    WriteFile(listPath("p_small/012_d.png"), "pic 012");
    // Both "012" and "12" pictures exist, so the match must come from the trimmed text "012", not
    // from its number 12.
    WriteFile(listPath("p_small/12_d.png"), "pic 12");
    // A cabinet text never reaches a file outside the picture folders.
    WriteFile(listPath("x_d.png"), "outside");
    // The lines hold a padded number, a non-number, a path-like text, a negative number and an
    // empty cabinet.
    writeList("p_cab_list_2.csv", ",1, 012 ,Base\n,1,A3,Wall\n,1,../x,Odd\n,1,-4,Odd\n,1,,Blank\n");
    const CabinetListsResult r = import(listPath("p_part_list_2.csv"));
    ASSERT_EQ(r.status, CabinetListsResult::Imported) << r.error.toStdString();
    const QList<QVariantList> expected = {{"012", 12, QByteArray("pic 012")},
                                          {"A3", 0, QByteArray()},
                                          {"../x", 0, QByteArray()},
                                          {"-4", -4, QByteArray()},
                                          {"", 0, QByteArray()}};
    const QList<QVariantList> got = rows("Cabinets", {"Cabinet", "CabNum", "ImageLabels"});
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i][0], expected[i][0]) << i;
        EXPECT_EQ(got[i][1], expected[i][1]) << i;
        EXPECT_EQ(got[i][2].toByteArray(), expected[i][2].toByteArray()) << i;
    }
    // Only the "012" cabinet found a picture.
    EXPECT_EQ(r.pictures, 1);
}

TEST_F(CabinetListsTest, ShortAndBlankLinesNeverRepeatAnEarlierLine) {
    // The empty and whitespace-only lines add no row, while ",," adds an all-empty row; that is
    // why 3 cabinets are expected.
    writeList("s_cab_list_2.csv", ",2,7,Base,720,600,560,2,1,1,1,1,Note,Model,10.00,G1\n\n   \n,1,8\n,,\n");
    writeList("s_door_list_2.csv", ",2,7,Door,Cat,T,700,300,19,1,N,M,Left,,,3,4\n,1,8\n");
    writeList("s_drawer_box_list_2.csv", ",1,7,Box,550,500,120,2,N,M,S,C\n,1\n");
    ASSERT_EQ(import(listPath("s_part_list_2.csv")).status, CabinetListsResult::Imported);
    const QList<QVariantList> cabinets = rows("Cabinets", kCabinetColumns);
    ASSERT_EQ(cabinets.size(), 3);
    // The short line takes 1 and "8" and defaults for the rest, with nothing copied from cabinet
    // 7. CabNum 8 comes from its cabinet text.
    const QVariantList eight = {7, 1, "8", "", 0, 0, 0, 0, 0, 0, 0, 0, "", "", "", "", 8};
    // The line ",," gives Quantity 0, not 1.
    const QVariantList empty = {7, 0, "", "", 0, 0, 0, 0, 0, 0, 0, 0, "", "", "", "", 0};
    EXPECT_EQ(cabinets[1], eight);
    EXPECT_EQ(cabinets[2], empty);
    EXPECT_EQ(rows("Doors", {"Quantity", "Cabinet", "Description", "Height", "Columns", "Rows"}),
              QList<QVariantList>({{2, "7", "Door", 700, 3, 4}, {1, "8", "", 0, 1, 1}}));
    // An empty Cabs in a drawer box row is stored as the text "0".
    EXPECT_EQ(rows("DrawerBox", {"Quantity", "Cabinet", "Width", "Cabs", "Code"}),
              QList<QVariantList>({{1, "7", 550, "2", "C"}, {1, "", 0, "0", ""}}));
}

TEST_F(CabinetListsTest, QuotesAndApostrophesAreStoredExactly) {
    // Doubled quotes inside a quoted field stand for one quote, an apostrophe never quotes a
    // field, and the empty field is Price.
    writeList("q_cab_list_2.csv",
              ",1,7,\"Base, \"\"deep\"\"\",720,600,560,0,0,0,0,0,O'Neil's,\"It's 5'6\"\"\",,'G'\n");
    ASSERT_EQ(import(listPath("q_part_list_2.csv")).status, CabinetListsResult::Imported);
    EXPECT_EQ(rows("Cabinets", {"Category", "Note", "Model", "Price", "Group"}),
              QList<QVariantList>({{"Base, \"deep\"", "O'Neil's", "It's 5'6\"", "", "'G'"}}));
}

TEST_F(CabinetListsTest, ATabDelimiterKeepsTheEmptyFirstField) {
    // If the leading empty field were dropped, Quantity would read "7" and Cabinet "Base".
    writeList("t_cab_list_2.csv", "\t1\t7\tBase\t720\t600\t560\t\t\t\t\t\t\n");
    ASSERT_EQ(import(listPath("t_part_list_2.csv"), "\t").status, CabinetListsResult::Imported);
    EXPECT_EQ(rows("Cabinets", {"Quantity", "Cabinet", "Category", "Height"}),
              QList<QVariantList>({{1, "7", "Base", 720}}));
}

TEST_F(CabinetListsTest, AListThatCannotBeReadAddsNothingAndSaysWhich) {
    writeList("r_cab_list_2.csv", ",1,7,Base,720,600,560\n");
    writeList("r_door_list_2.csv", ",1,7,Door,Slab,T,700,300,19,1\n");
    // A folder where the hardware list should be.
    ASSERT_TRUE(QDir(listFolder()).mkdir("r_hardware_list_2.csv"));
    const CabinetListsResult folder = import(listPath("r_part_list_2.csv"));
    EXPECT_EQ(folder.status, CabinetListsResult::Failed);
    EXPECT_TRUE(folder.error.contains("r_hardware_list_2.csv")) << folder.error.toStdString();
    // Even the cabinets that were readable are neither counted nor kept.
    EXPECT_EQ(folder.cabinets, 0);
    EXPECT_EQ(allRows(), 0);

    // A file its reader may not open.
    ASSERT_TRUE(QDir(listFolder()).rmdir("r_hardware_list_2.csv"));
    writeList("r_hardware_list_2.csv", ",4,7,Door,Hinge,110\n");
    // With only the owner-write bit set, no one but root can open the file for reading.
    QFile::setPermissions(listPath("r_hardware_list_2.csv"), QFile::WriteOwner);
    // The unprivileged user must be able to enter the list folder to reach the file.
    OpenToOthers(listFolder());
    CabinetListsResult locked;
    {
        Unprivileged user;
        // If the file still opens, rights were not dropped, and the test cannot show a read
        // failure.
        if (QFile(listPath("r_hardware_list_2.csv")).open(QIODevice::ReadOnly))
            GTEST_SKIP() << "cannot drop rights";
        // The import runs inside the block, so rights are restored before the checks below.
        locked = import(listPath("r_part_list_2.csv"));
    }
    EXPECT_EQ(locked.status, CabinetListsResult::Failed);
    EXPECT_TRUE(locked.error.startsWith("Cannot read ")) << locked.error.toStdString();
    EXPECT_TRUE(locked.error.contains("r_hardware_list_2.csv")) << locked.error.toStdString();
    EXPECT_EQ(allRows(), 0);
}

TEST_F(CabinetListsTest, ADatabaseFailureAddsNothing) {
    // Hardware inserts fail with an error whose text holds "disk trouble", as the check below
    // expects.
    breakTable("Hardware", "INSERT");
    const CabinetListsResult r = import(kFixtures + "/Kitchen_part_list_2.csv", ",", true);
    EXPECT_EQ(r.status, CabinetListsResult::Failed);
    EXPECT_TRUE(r.error.contains("disk trouble")) << r.error.toStdString();
    // Rows written to the other tables by the same import must not stay.
    EXPECT_EQ(allRows(), 0);
}

TEST_F(CabinetListsTest, AnImportNeedsADelimiterAndACurrentJob) {
    writeList("d_cab_list_2.csv", ",1,7,Base\n");
    // An empty delimiter fails the import.
    EXPECT_EQ(import(listPath("d_part_list_2.csv"), "").status, CabinetListsResult::Failed);
    // Job 0 is made current.
    data().setCurrentJob(0, {}, 0, 0);
    // With job 0 current, the import fails with a message and stores nothing.
    const CabinetListsResult r = import(listPath("d_part_list_2.csv"));
    EXPECT_EQ(r.status, CabinetListsResult::Failed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(allRows(), 0);
}

TEST(ImportFields, DelimitedLinesSplitStrictlyWithQuotedFields) {
    struct Case {
        const char* line;
        char delimiter;
        QStringList fields;
    };
    // Splitting is strict: fields are not trimmed, empty fields are kept, a trailing delimiter
    // adds an empty field, and an empty line has no fields. Text after a closing quote joins the
    // field, an unclosed quote takes the rest of the line, and apostrophes never quote.
    const Case cases[] = {
        {"", ',', {}},
        {"a", ',', {"a"}},
        {"a,b", ',', {"a", "b"}},
        {" a , b ", ',', {" a ", " b "}},
        {"a,,b", ',', {"a", "", "b"}},
        {"a,", ',', {"a", ""}},
        {",a", ',', {"", "a"}},
        {"\"a,b\",c", ',', {"a,b", "c"}},
        {"\"say \"\"hi\"\"\",x", ',', {"say \"hi\"", "x"}},
        {"\"ab\"cd,e", ',', {"abcd", "e"}},
        {"\"open", ',', {"open"}},
        {"O'Brien,5'6\"", ',', {"O'Brien", "5'6\""}},
        {"a b;c", ';', {"a b", "c"}},
        {"a,b;c", ';', {"a,b", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitDelimitedLine(QString::fromUtf8(c.line), QChar(c.delimiter)), c.fields) << c.line;
}

TEST(ImportFields, IntegersAreWholeNumbersWithinRange) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Surrounding spaces, a sign and leading zeros are accepted. Decimals, exponents, inner spaces
    // and anything above 2147483647 give no value.
    const Case cases[] = {{"7", 7},
                          {" 12 ", 12},
                          {"+3", 3},
                          {"-4", -4},
                          {"012", 12},
                          {"", std::nullopt},
                          {"-", std::nullopt},
                          {"1.0", std::nullopt},
                          {"1e3", std::nullopt},
                          {"x", std::nullopt},
                          {"2147483647", 2147483647},
                          {"2147483648", std::nullopt},
                          {"1 2", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadImportInteger(c.text), c.value) << c.text;
}

TEST(ImportFields, TextIsDecodedFromUnicodeOrTheWindowsCodePage) {
    EXPECT_EQ(DecodeImportText("caf\xc3\xa9"), QString::fromUtf8("café"));
    EXPECT_EQ(DecodeImportText("\xef\xbb\xbf"
                               "caf\xc3\xa9"),
              QString::fromUtf8("café"));
    // The length 6 is needed because the literal holds NUL bytes, which would otherwise end the
    // array at the first one.
    EXPECT_EQ(DecodeImportText(QByteArray("\xff\xfe"
                                          "a\0b\0",
                                          6)),
              "ab");
    // Not UTF-8: Windows-1252, where 0x80 is the euro sign and 0x93/0x94 curly quotes.
    EXPECT_EQ(DecodeImportText("caf\xe9 \x80 \x93x\x94"), QString::fromUtf8("café € “x”"));
}

} // namespace
