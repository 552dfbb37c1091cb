// The parts grid's column widths file: which lines count, and a write that reads back.
#include "data/column_widths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The file is always named parts.txt. A failed open is only an expectation, so the path is
// returned and the read that follows fails the test as well.
QString WriteText(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("parts.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

struct WidthsCase {
    const char* name;
    QByteArray text;
    QList<ColumnWidth> expected;
};

// Googletest prints each case by its name instead of its bytes.
void PrintTo(const WidthsCase& c, std::ostream* os) {
    *os << c.name;
}

class ColumnWidthsFile : public ::testing::TestWithParam<WidthsCase> {};

TEST_P(ColumnWidthsFile, KeepsOnlyLinesOfOneNameAndOneWidth) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each case checks one rule of which lines are kept.
    EXPECT_EQ(ReadColumnWidths(WriteText(dir, GetParam().text)), GetParam().expected);
}

// "A=1=2" has three items, so it is dropped, and widths of 0 or below are dropped. The last
// argument names each instance after its case, so names must stay valid test-name characters.
INSTANTIATE_TEST_SUITE_P(
    Lines, ColumnWidthsFile,
    ::testing::Values(
        WidthsCase{"WindowsLineEnds", "Length=80\r\nWidth=75\r\n", {{"Length", 80}, {"Width", 75}}},
        WidthsCase{"SpacesAroundItems", " Qty = 40\n", {{"Qty", 40}}},
        WidthsCase{"ThreeItems", "A=1=2\nB=30\n", {{"B", 30}}},
        WidthsCase{"NoEqualsSign", "Length 80\nWidth=75", {{"Width", 75}}},
        WidthsCase{"WidthNotANumber", "Length=wide\nWidth=75", {{"Width", 75}}},
        WidthsCase{"NoWidthAboveZero", "Length=0\nWidth=-20\nQty=12", {{"Qty", 12}}},
        WidthsCase{"EmptyName", "=80\n\n", {}},
        WidthsCase{"Utf8Name", "L\xc3\xa4nge=90", {{QStringLiteral(u"L\u00e4nge"), 90}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnWidthsFileIo, AWrittenFileReadsBackAndAMissingOneGivesNone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("parts.txt"));
    // A missing file gives an empty list, not an error.
    EXPECT_TRUE(ReadColumnWidths(path).isEmpty());
    const QList<ColumnWidth> widths = {
        {"PartName", 120}, {"Length", 64}, {QStringLiteral(u"M\u00e4\u00df"), 7}};
    ASSERT_TRUE(WriteColumnWidths(path, widths));
    EXPECT_EQ(ReadColumnWidths(path), widths);

    QString error;
    // Writing into a folder that does not exist fails, and the error names the file.
    EXPECT_FALSE(WriteColumnWidths(dir.filePath(QStringLiteral("no/such/folder/parts.txt")), widths, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("parts.txt"))) << error.toStdString();
}

} // namespace
