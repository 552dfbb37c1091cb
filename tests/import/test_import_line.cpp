// Converting the lines of a parts file into part values, without a database.
#include "import_test_support.h"

#include "core/expr_eval.h"
#include "import/import_rows.h"

namespace {

// Runs ConvertImportText on CSV text held in memory and checks the ImportedFile it fills: slot
// values, line numbers, skipped and usable counts, warnings and, when the text is refused, the
// error. Each conversion uses a fresh TExprEval, the fixture's TableRules and a fixed file name.
// Each test builds its ImportConfig with MakeConfig from slot-to-column pairs, with an optional
// header flag, units and delimiter. A test may fill rules before converting. The helper only
// expects exactly one part and returns it, so one-line cases can be checked field by field.
class ImportLineTest : public ::testing::Test {
protected:
    // Converts the text; the error is kept.
    bool convert(const QString& text, const ImportConfig& config) {
        // The fixed name "parts.csv" is why every expected error and warning starts with
        // "parts.csv line N"; rules goes in as the test left it, while file and error are written.
        return ConvertImportText(text, QStringLiteral("parts.csv"), config, m_eval, rules, file, error);
    }
    // The single part of a one-line text.
    ImportedPart only(const QString& line, const ImportConfig& config) {
        // A failed conversion reports its error text but does not stop the test, so the count
        // check below still runs.
        EXPECT_TRUE(convert(line, config)) << error.toStdString();
        EXPECT_EQ(file.parts.size(), 1);
        // A default part comes back when nothing was converted, because first() on an empty list
        // is not allowed; the field checks then fail instead of the test crashing.
        return file.parts.isEmpty() ? ImportedPart() : file.parts.first();
    }

    // Empty unless a test fills it before converting, as the short-code and rotation tests do.
    TableRules rules;
    ImportedFile file;
    QString error;

private:
    // Evaluates the size fields, so a length such as "1000*1000" is computed before its limit is
    // checked.
    TExprEval m_eval;
};

TEST_F(ImportLineTest, NumbersSizesAndTextsAreConverted) {
    // Columns 1 to 10, no header, sizes in inches, so each expected length is the inch value times
    // 25.4.
    const ImportConfig config = MakeConfig({{SlotPartId, 1},
                                            {SlotCabinet, 2},
                                            {SlotQuantity, 3},
                                            {SlotWidth, 4},
                                            {SlotLength, 5},
                                            {SlotThickness, 6},
                                            {SlotBase, 7},
                                            {SlotModel, 8},
                                            {SlotPartType, 9},
                                            {SlotDescription, 10}},
                                           false, kImportUnitsInches);
    struct Case {
        const char* line;
        const char* partId;
        const char* cabinet;
        int cabNum, quantity;
        double width, length, thickness;
        bool base;
        const char* model;
    };
    // Traced for the first line: "7" is padded to "007", the non-numeric cabinet "A" gives "000"
    // and cabNum 0, "23 1/2" is 23.5 in = 596.9 mm, "3/4" gives 19.05, "y" is true and "|" in the
    // model becomes ";". The second line shows that blanks, "~", an inch mark and feet are read
    // ("1' 6" = 18 in = 457.2) and that a non-numeric quantity gives 0. The third shows that a
    // non-numeric part id gives "000" and a negative cabinet is padded to "-03".
    const Case cases[] = {
        {"7,A,2,23 1/2,30,3/4,y,Base|Sink,6", "007", "000", 0, 2, 596.9, 762, 19.05, true, "Base;Sink"},
        {"12, 12 ,x,~24\",1' 6,0.5,N,,6", "012", "012", 12, 0, 609.6, 457.2, 12.7, false, ""},
        {"B7,-3,4,10.125,20,5/8,Y,M,6", "000", "-03", -3, 4, 257.175, 508, 15.875, true, "M"},
    };
    for (const Case& c : cases) {
        const ImportedPart& part = only(QString::fromUtf8(c.line), config);
        EXPECT_EQ(part.values[SlotPartId].toString(), c.partId) << c.line;
        EXPECT_EQ(part.values[SlotCabinet].toString(), c.cabinet) << c.line;
        EXPECT_EQ(part.cabNum, c.cabNum) << c.line;
        EXPECT_EQ(part.values[SlotQuantity].toInt(), c.quantity) << c.line;
        EXPECT_DOUBLE_EQ(part.values[SlotWidth].toDouble(), c.width) << c.line;
        EXPECT_DOUBLE_EQ(part.values[SlotLength].toDouble(), c.length) << c.line;
        EXPECT_DOUBLE_EQ(part.values[SlotThickness].toDouble(), c.thickness) << c.line;
        EXPECT_EQ(part.values[SlotBase].toBool(), c.base) << c.line;
        EXPECT_EQ(part.values[SlotModel].toString(), c.model) << c.line;
    }
}

TEST_F(ImportLineTest, ALineKeepsFortyFieldsAndAChoiceBeyondTheLineIsEmpty) {
    QStringList fields;
    // Forty-five fields, f1 to f45, more than a line keeps.
    for (int k = 1; k <= 45; ++k)
        fields << QStringLiteral("f%1").arg(k);
    // Column 40 is still among the kept fields while column 42 is past them; column 0 selects the
    // configured default instead of a field.
    ImportConfig config = MakeConfig({{SlotDescription, 40}, {SlotNote, 42}, {SlotJob, 2}, {SlotRule, 0}});
    config.defaults[SlotRule] = QStringLiteral("  Kitchen  ");
    // A column of -1 maps the slot to nothing at all.
    config.maps[SlotModel] = -1;
    const ImportedPart& part = only(fields.join(u','), config);
    EXPECT_EQ(part.values[SlotDescription].toString(), "f40");
    EXPECT_EQ(part.values[SlotNote].toString(), "");
    EXPECT_EQ(part.values[SlotJob].toString(), "f2");
    // Choice 0 takes the default, trimmed; nothing chosen gives nothing.
    EXPECT_EQ(part.values[SlotRule].toString(), "Kitchen");
    EXPECT_EQ(part.values[SlotModel].toString(), "");
    // The split itself stops at kImportMaxFields, however many delimiters follow.
    EXPECT_EQ(SplitImportLine(fields.join(u','), u',').size(), kImportMaxFields);
}

TEST_F(ImportLineTest, DrawerPartsTakeDoorPulloutAndShortCodeFromTheirDoorsList) {
    // Part type to short code; type 25 below has no entry and so gets none.
    rules.codes = {{14, "DR"}, {20, "DBL"}, {24, "DBB"}, {36, "FFP"}};
    const ImportConfig config = MakeConfig({{SlotPartType, 1}, {SlotDoors, 2}});
    struct Case {
        const char* line;
        const char* shortCode;
        const char* door;
        const char* pullout;
    };
    // A doors list has groups at "|" and items at "=", and the third item picks the case. With 1,
    // the fifth item becomes the pullout and the code's first letter becomes "P" (DBL to PBL, FFP
    // to PFP). With 0 it becomes the door, and with 2 neither. In the multi-group line, X becomes
    // the pullout and Y is not taken as a door. An empty list leaves the code as the rules give
    // it.
    const Case cases[] = {
        {"20,0=176=1=500=DR1", "PBL", "", "DR1"},
        {"24,0=176=0=500=ID1", "DBB", "ID1", ""},
        {"36,10=20=1=30=X|40=50=0=60=Y", "PFP", "", "X"},
        {"20,0=176=2=500=DR1", "DBL", "", ""},
        {"20,", "DBL", "", ""},
        {"14,0=716=1=0=D1", "DR", "", ""}, // not a drawer part
        {"25,0=716=1=0=D1", "", "", ""},   // no short code
    };
    for (const Case& c : cases) {
        const ImportedPart& part = only(QString::fromUtf8(c.line), config);
        EXPECT_EQ(part.shortCode, c.shortCode) << c.line;
        EXPECT_EQ(part.door, c.door) << c.line;
        EXPECT_EQ(part.pullout, c.pullout) << c.line;
    }
}

TEST_F(ImportLineTest, RotationComesFromTheRotationSetOfTheUserFlag) {
    // The flag text names a set that maps part type to rotation; a flag with no set ("Other"), or
    // an empty one, gives rotation 0.
    rules.rotations = {{"Kitchen", {{6, 2}, {14, 1}}}};
    const ImportConfig config = MakeConfig({{SlotPartType, 1}, {SlotUserFlag, 2}});
    // Four lines and no header, so parts[i] comes from line i + 1.
    ASSERT_TRUE(convert("6,Kitchen\n14,Kitchen\n6,Other\n6,\n", config)) << error.toStdString();
    ASSERT_EQ(file.parts.size(), 4);
    EXPECT_EQ(file.parts[0].rotate, 2);
    EXPECT_EQ(file.parts[1].rotate, 1);
    EXPECT_EQ(file.parts[2].rotate, 0);
    EXPECT_EQ(file.parts[3].rotate, 0);
}

TEST_F(ImportLineTest, CornersTakeTheirPatternFromThePartTypeOfTheLine) {
    const ImportConfig config = MakeConfig({{SlotPartType, 1}, {SlotCorners, 2}});
    // The same corner list is typed by its part type's pattern: for type 6 the fourth item stays a
    // whole number ("4"), for type 1 it becomes a length ("4.0").
    ASSERT_TRUE(convert("6,1|2|3|4\n1,1|2|3|4\n", config)) << error.toStdString();
    EXPECT_EQ(file.parts[0].values[SlotCorners].toString(), "1.0,2.0,3.0,4,");
    EXPECT_EQ(file.parts[1].values[SlotCorners].toString(), "1.0,2.0,3.0,4.0,");
}

TEST_F(ImportLineTest, QuotedFieldsKeepTheirDelimitersAndQuotes) {
    const ImportConfig config = MakeConfig({{SlotDescription, 1}, {SlotNote, 2}, {SlotQuantity, 3}}, false,
                                           kImportUnitsMillimetres, ";");
    // With ";" as the delimiter, the first field keeps a ";" inside its quotes and the second
    // turns doubled quotes into single ones.
    const ImportedPart& part = only(QStringLiteral("\"Side; left\";\"Say \"\"hi\"\"\";3"), config);
    EXPECT_EQ(part.values[SlotDescription].toString(), "Side; left");
    EXPECT_EQ(part.values[SlotNote].toString(), "Say \"hi\"");
    EXPECT_EQ(part.values[SlotQuantity].toInt(), 3);
}

TEST_F(ImportLineTest, ShortLinesAreSkippedAndTheHeaderIsNotRead) {
    // True here marks the first line as a header, which is not converted.
    const ImportConfig config = MakeConfig({{SlotDescription, 1}, {SlotWidth, 2}}, true);
    ASSERT_TRUE(convert("Item,Width\r\nSide,500\r\n\r\nlonely\r\n  \r\nTop,300\r\n", config))
        << error.toStdString();
    ASSERT_EQ(file.parts.size(), 2);
    EXPECT_EQ(file.parts[0].line, 2);
    EXPECT_EQ(file.parts[1].line, 6);
    EXPECT_EQ(file.skippedLines, 1); // blank lines are not counted
}

TEST_F(ImportLineTest, AFileThatCannotBeReadIsRefusedNamingTheLine) {
    const ImportConfig config = MakeConfig({{SlotWidth, 1}, {SlotLength, 2}, {SlotThickness, 3}}, true);
    struct Case {
        const char* text;
        ImportConfig config;
        const char* error;
    };
    // counted maps column 4 to the quantity so the piece limit can be reached; noDelimiter empties
    // the delimiter so the configuration itself is refused, naming it rather than a line.
    ImportConfig noDelimiter = config;
    noDelimiter.delimiter.clear();
    ImportConfig counted = config;
    counted.maps[SlotQuantity] = 4;
    const Case cases[] = {
        // Beyond the limits: a typing error, refused before it can exhaust the packer.
        {"W,L,T,Q\n500,600,18,1\n500,600,18,1000000000\n", counted,
         "parts.csv line 3: Quantity \"1000000000\" is more than the 10000 pieces a line may ask for"},
        {"W,L,T,Q\n500,600,18,99999999999\n", counted,
         "parts.csv line 2: Quantity \"99999999999\" is more than the 10000 pieces a line may ask for"},
        {"W,L,T,Q\n500,1000*1000,18,1\n", counted,
         "parts.csv line 2: Length \"1000*1000\" is more than 100000 mm"},
        {"W,L,T,Q\n100001,600,18,1\n", counted, "parts.csv line 2: Width \"100001\" is more than 100000 mm"},
        {"W;L;T\n500;600;18\n", config,
         "parts.csv line 2: no line has two or more fields separated by \",\" (wrong delimiter?)"},
        {"W,L,T\n", config, "parts.csv holds no part lines"},
        {"500,600,18\n", noDelimiter, "The import configuration \"Test\" has no field delimiter"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(convert(QString::fromUtf8(c.text), c.config)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(file.parts.isEmpty()) << c.text;
    }
}

TEST_F(ImportLineTest, SizesThatDoNotEvaluateAreStoredAsZeroAndEachIsListed) {
    const ImportConfig config = MakeConfig(
        {{SlotWidth, 1}, {SlotLength, 2}, {SlotThickness, 3}, {SlotQuantity, 4}, {SlotMaterial, 5}}, true);
    ASSERT_TRUE(convert(
        "W,L,T,Q,M\n500,600,18,1,Oak\n500,abc,18,2,Oak\n1/0,600,x,1,Oak\n10000,600,18,10000,Oak\n", config))
        << error.toStdString();
    ASSERT_EQ(file.parts.size(), 4);
    EXPECT_EQ(file.parts[1].values[SlotLength].toDouble(), 0);
    EXPECT_EQ(file.parts[1].values[SlotWidth].toDouble(), 500);
    EXPECT_EQ(file.parts[2].values[SlotWidth].toDouble(), 0);
    EXPECT_EQ(file.parts[2].values[SlotThickness].toDouble(), 0);
    // No sheet of thickness 0 is looked for.
    EXPECT_EQ(file.parts[2].material(), "");
    EXPECT_EQ(file.parts[3].values[SlotQuantity].toInt(), 10000);
    // Only the first and last parts have a nonzero width, length and quantity, so 2 of the 4 are
    // usable.
    EXPECT_EQ(file.usableParts, 2);
    EXPECT_EQ(
        file.warnings,
        QStringList({"parts.csv line 3: Length \"abc\" is not a length; stored as 0",
                     "parts.csv line 4: Thickness \"x\" is not a length; stored as 0, the part without a "
                     "material",
                     "parts.csv line 4: Width \"1/0\" is not a length; stored as 0"}));
}

TEST_F(ImportLineTest, AQuotedFieldHoldsItsLineBreaksAndTheNextLineKeepsItsNumber) {
    const ImportConfig config =
        MakeConfig({{SlotPartId, 1}, {SlotDescription, 2}, {SlotQuantity, 3}, {SlotNote, 4}}, true);
    // A spreadsheet writes a note of two lines, with quotes in it, as one quoted field.
    ASSERT_TRUE(convert(
        "#,Item,Quantity,Note\r\n1,Side,2,\"Glue first,\r\nthen \"\"clamp\"\"\"\r\n2,Top,1,\r\n", config))
        << error.toStdString();
    ASSERT_EQ(file.parts.size(), 2);
    EXPECT_EQ(file.parts[0].values[SlotNote].toString(), "Glue first,\nthen \"clamp\"");
    EXPECT_EQ(file.parts[0].values[SlotQuantity].toInt(), 2);
    EXPECT_EQ(file.parts[1].line, 4);
    EXPECT_EQ(file.parts[1].values[SlotDescription].toString(), "Top");
    EXPECT_EQ(file.skippedLines, 0);
}

TEST_F(ImportLineTest, ListItemsThatAreNotLengthsAreStoredAsZeroWithAWarning) {
    const ImportConfig config = MakeConfig({{SlotShelves, 1}, {SlotMaterial, 2}});
    ASSERT_TRUE(convert("10=2|abc=3,Oak\n10=2,\n", config)) << error.toStdString();
    EXPECT_EQ(file.parts[0].values[SlotShelves].toString(), "10.0,2,.0,3");
    EXPECT_EQ(file.warnings,
              QStringList({"parts.csv line 1: Shelves item \"abc\" is not a length; stored as 0",
                           "parts.csv line 2: no material; the part was stored without one"}));
}

} // namespace
