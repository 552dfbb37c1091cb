// Part numbers, mark counts, material look-ups and the values worked out from a part row.
#include "test_parts_fixture.h"

#include "core/units.h"
#include "data/part_types.h"
#include "data/part_values.h"
#include "data/parts_records.h"
#include "data/record_fields.h"

#include <QDateTime>

#include <cmath>

namespace {

using PartsRecordsTest = RecordsTest;

// Each case starts from an empty Parts table, adds job 1's listed ids and expects the highest
// numeric id plus one, padded with zeros to at least three digits. For example, {"009"} reads as 9
// and gives "010", while {"999"} gives "1000" because padding never shortens a number. Ids that do
// not read as a number ("abc", "") are skipped. " 12 " reads as 12, so the next id is "013". An
// empty job gives "001".
TEST_F(PartsRecordsTest, NextPartIdFollowsTheHighestNumberOfTheJob) {
    struct Case {
        QStringList partIds;
        QString next;
    };
    const Case cases[] = {
        {{}, "001"},
        {{"001", "002"}, "003"},
        {{"009"}, "010"},
        {{"999"}, "1000"},
        // Numbers, not texts, are compared: "999" is the higher text but 1000 the higher number.
        {{"1000", "999"}, "1001"},
        {{"abc", "007", ""}, "008"},
        {{" 12 "}, "013"},
    };
    for (const Case& c : cases) {
        // Emptying the table per case keeps earlier cases' ids out of the maximum.
        Exec(db(), "DELETE FROM [Parts]");
        for (const QString& id : c.partIds)
            addPart(id);
        // Parts of another job never count.
        addPart("5000", {{"ProjectID", 2}});
        EXPECT_EQ(NextPartID(db(), 1), c.next) << c.partIds.join(',').toStdString();
    }
}

// Part 004 belongs to job 7, so job 1 has two flags (001, 002) and one option (002). Job 8 has no
// parts at all and counts zero.
TEST_F(PartsRecordsTest, MarkedPartsAreCountedPerJob) {
    addPart("001", {{"Flag", 1}});
    addPart("002", {{"Flag", 1}, {"Option", 1}});
    addPart("003");
    addPart("004", {{"ProjectID", 7}, {"Flag", 1}, {"Option", 1}});
    EXPECT_EQ(CountMarkedParts(db(), 1, PartMark::Flag), 2);
    EXPECT_EQ(CountMarkedParts(db(), 1, PartMark::Option), 1);
    EXPECT_EQ(CountMarkedParts(db(), 7, PartMark::Option), 1);
    EXPECT_EQ(CountMarkedParts(db(), 8, PartMark::Flag), 0);
}

TEST_F(PartsRecordsTest, ClearingAMarkClearsItOnEveryPartOfTheJobAndNothingElse) {
    // Both marks run over a fresh set of rows, so each mark is checked once as the cleared one and
    // once as the one left alone. Job 1 starts with two parts of each mark.
    for (const PartMark mark : {PartMark::Flag, PartMark::Option}) {
        Exec(db(), "DELETE FROM [Parts]");
        addPart("001", {{"Flag", 1}, {"Option", 1}});
        addPart("002", {{"Flag", 1}});
        addPart("003", {{"Option", 1}});
        addPart("004", {{"ProjectID", 7}, {"Flag", 1}, {"Option", 1}});
        // The mark not being cleared must keep its count of 2 in job 1.
        const PartMark other = mark == PartMark::Flag ? PartMark::Option : PartMark::Flag;
        QString error;
        ASSERT_TRUE(ClearPartMarks(db(), 1, mark, &error)) << error.toStdString();
        EXPECT_EQ(CountMarkedParts(db(), 1, mark), 0);
        EXPECT_EQ(CountMarkedParts(db(), 1, other), 2) << "the other mark stays";
        EXPECT_EQ(CountMarkedParts(db(), 7, mark), 1) << "another job keeps its marks";
    }

    // A write the database refuses is reported and changes nothing.
    ASSERT_EQ(CountMarkedParts(db(), 1, PartMark::Flag), 2);
    // The trigger aborts any update of Flag on part 002, and its message "locked" must reach the
    // error text. The count staying at 2 shows that part 001, which precedes 002, is not left
    // cleared.
    Exec(db(), "CREATE TRIGGER [locked] BEFORE UPDATE OF [Flag] ON [Parts] WHEN OLD.[PartID] = '002' "
               "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    QString error;
    EXPECT_FALSE(ClearPartMarks(db(), 1, PartMark::Flag, &error));
    EXPECT_TRUE(error.contains("locked")) << error.toStdString();
    EXPECT_EQ(CountMarkedParts(db(), 1, PartMark::Flag), 2)
        << "the part before the refused one keeps its flag";
}

// "18.5" reads as 18.5. A thickness text that is not a number and a material id with no row both
// read as 0. ReadMaterialRow gives an empty result for the missing id.
TEST_F(PartsRecordsTest, MaterialThicknessReadsTheThicknessTextAndZeroWhenMissing) {
    const int oak = addMaterial("Oak", "18.5");
    const int junk = addMaterial("Junk", "eighteen");
    EXPECT_DOUBLE_EQ(MaterialThickness(db(), oak), 18.5);
    EXPECT_DOUBLE_EQ(MaterialThickness(db(), junk), 0);
    EXPECT_DOUBLE_EQ(MaterialThickness(db(), 999), 0);
    ASSERT_TRUE(ReadMaterialRow(db(), oak));
    EXPECT_EQ(ReadMaterialRow(db(), oak)->name, "Oak");
    EXPECT_FALSE(ReadMaterialRow(db(), 999));
}

// Part 002 uses oak but belongs to job 3, so job 1 counts only part 001. Job 4 has no parts.
TEST_F(PartsRecordsTest, PartsOfAMaterialAreCountedForOneJobOnly) {
    const int oak = addMaterial("Oak", "18.0");
    addPart("001", {{"MaterialID", oak}});
    addPart("002", {{"MaterialID", oak}, {"ProjectID", 3}});
    EXPECT_EQ(CountJobPartsOfMaterial(db(), 1, oak), 1);
    EXPECT_EQ(CountJobPartsOfMaterial(db(), 4, oak), 0);
}

TEST_F(PartsRecordsTest, TouchingAJobSetsItsModificationDateToNow) {
    const int job = addJob("Kitchen");
    // The same fixed-width, most-significant-first layout makes a text comparison a time
    // comparison. Cutting to whole seconds keeps EXPECT_GE true when the touch lands in the same
    // second.
    const QString before = QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss");
    ASSERT_TRUE(TouchJob(db(), job));
    const QString date = stored("Project", "Modified_Date", "ProjectID", job).toString();
    EXPECT_GE(date.left(19), before);
    // The stored text must be exactly 23 characters, four more than the 19 compared above.
    EXPECT_EQ(date.size(), 23) << date.toStdString();
}

// t gives the banding thickness of edges 1 to 4. A plain part loses edges 1 and 2 from its width
// and edges 3 and 4 from its length: {1,1,2,2} turns 300x600 into 298x596. adjusted is 2 when only
// the width changed, 1 when only the length changed, 3 for both and 0 for neither. Tops and
// bottoms of the listed cabinet types are not reduced. A type 3 shelf loses only edge 4, from its
// length. In the corner cases edge 1 counts √2 times its thickness against the width, and edge 3
// is taken from the length as well.
TEST(PartValues, EdgeBandingIsDeductedAsTheCabinetAndPartTypeSay) {
    const double r2 = std::sqrt(2.0);
    struct Case {
        const char* what;
        int partType, cabType;
        std::array<double, 4> t;
        bool show;
        AdjustedSize expected;
    };
    const Case cases[] = {
        {"display off", 0, 0, {1, 1, 2, 2}, false, {300, 600, 0}},
        {"plain part, all edges", 0, 0, {1, 1, 2, 2}, true, {298, 596, 3}},
        {"width only", 5, 0, {1, 0.5, 0, 0}, true, {298.5, 600, 2}},
        {"length only", 5, 0, {0, 0, 0, 2}, true, {300, 598, 1}},
        {"no banding", 5, 0, {0, 0, 0, 0}, true, {300, 600, 0}},
        {"top of cabinet type 2", 1, 2, {1, 1, 2, 2}, true, {300, 600, 0}},
        {"bottom of cabinet type 6", 2, 6, {1, 1, 2, 2}, true, {300, 600, 0}},
        {"shelf of type 2 banded on edge 4", 3, 2, {0, 0, 0, 2}, true, {300, 600, 0}},
        {"shelf of type 3 banded on edge 4", 3, 3, {0, 0, 0, 2}, true, {300, 598, 1}},
        {"shelf of type 3 without edge 4", 3, 3, {1, 0, 0, 0}, true, {300, 600, 0}},
        {"side of type 2", 6, 2, {1, 0, 0, 0}, true, {299, 600, 2}},
        {"corner top", 1, 8, {1, 1, 2, 0}, true, {300 - r2, 598, 3}},
        {"corner shelf", 3, 9, {1, 0.5, 2, 0}, true, {300 - (0.5 + 2 + r2), 598, 3}},
        {"corner side is a plain part", 6, 9, {1, 1, 0, 0}, true, {298, 600, 2}},
    };
    for (const Case& c : cases) {
        // Every case starts from width 300 and length 600, so the expected sizes show the
        // deduction directly.
        const AdjustedSize got = AdjustPartSize(300, 600, c.partType, c.cabType, c.t, c.show);
        EXPECT_DOUBLE_EQ(got.width, c.expected.width) << c.what;
        EXPECT_DOUBLE_EQ(got.length, c.expected.length) << c.what;
        EXPECT_EQ(got.adjusted, c.expected.adjusted) << c.what;
    }
}

TEST(PartValues, BarCodeAndDadoColour) {
    // The bar code is the part id, a hyphen and the number, so an empty id still gives "-0".
    EXPECT_EQ(PartBarCode("012", 6), "012-6");
    EXPECT_EQ(PartBarCode("", 0), "-0");
    // Across codes 0 to 38, the six listed types get 255 and all the others get 0xFFFFFF.
    for (int type = 0; type < 39; ++type) {
        const bool red = type == 1 || type == 2 || type == 6 || type == 7 || type == 20 || type == 21;
        EXPECT_EQ(PartDadoColour(type), red ? 255 : 0xFFFFFF) << type;
    }
}

TEST(PartValues, AStoredPartTypeThatIsNoneReadsAsAPlainPanelWithoutAName) {
    struct Case {
        long long stored;
        const char* name; // empty: no part type
    };
    // Codes 0 to 38 have names. 39, negatives, 1000 and a value beyond 32 bits have none.
    // (1<<32)+1 keeps only 1 in its low 32 bits, which is the top's code.
    const Case cases[] = {
        {0, "Split"}, {3, "Shelf"},          {38, "Doors / Drawer Fronts - Combined"}, {39, ""}, {-1, ""},
        {1000, ""},   {(1LL << 32) + 1, ""}, // would be a top if cut to 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(PartTypeName(c.stored), QString::fromLatin1(c.name));
        // *c.name != 0 means the expected name is non-empty, and only then may the code convert.
        EXPECT_EQ(CodeFromStored<PartType>(c.stored).has_value(), *c.name != 0);
    }
    // A bad code in a part row is neither a top, bottom nor shelf: it is banded and coloured as a plain part.
    for (const int bad : {39, -1, 99}) {
        // With cabinet type 2 a real top or shelf would keep 300x600. A bad code instead gets the
        // plain part's full deduction and the white colour.
        EXPECT_EQ(AdjustPartSize(300, 600, bad, 2, {1, 1, 2, 2}, true), (AdjustedSize{298, 596, 3})) << bad;
        EXPECT_EQ(PartDadoColour(bad), 0xFFFFFF) << bad;
    }
}

TEST(StoredValues, AnythingAnImportLeftReadsAsANumberOrZero) {
    struct Case {
        QVariant stored;
        int integer;
        double real;
        bool boolean;
    };
    // ReadInteger cuts reals toward zero (7.9 gives 7, -2.5 gives -2) and gives 0 for 1e12 and for
    // the text "12.5", which ReadReal still reads as 12.5. Surrounding spaces are ignored.
    // ReadBoolean is true for non-zero numbers and for "True" and "y", and false for "false", "0",
    // "abc" and an empty text.
    const Case cases[] = {
        {QVariant(), 0, 0, false}, {qlonglong(12), 12, 12, true},
        {0, 0, 0, false},          {7.9, 7, 7.9, true},
        {-2.5, -2, -2.5, true},    {1e12, 0, 1e12, true},
        {true, 1, 1, true},        {"12", 12, 12, true},
        {" 7 ", 7, 7, true},       {"12.5", 0, 12.5, true},
        {"abc", 0, 0, false},      {"", 0, 0, false},
        {"True", 0, 0, true},      {"y", 0, 0, true},
        {"false", 0, 0, false},    {"0", 0, 0, false},
    };
    for (const Case& c : cases) {
        const std::string what = c.stored.toString().toStdString();
        EXPECT_EQ(ReadInteger(c.stored), c.integer) << what;
        EXPECT_DOUBLE_EQ(ReadReal(c.stored), c.real) << what;
        EXPECT_EQ(ReadBoolean(c.stored), c.boolean) << what;
    }
    EXPECT_EQ(StoredText(QVariant()), "");
    // A null stored value becomes an empty string that is not a null QString.
    EXPECT_FALSE(StoredText(QVariant()).isNull());
}

} // namespace
