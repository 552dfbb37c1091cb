// Reading delimited files record by record: quoted line breaks as RFC 4180 reads them, the single-line
// splitting kept, the encodings of whole-file decoding, and files read in pieces.
#include "data_test_support.h"

#include "data/delimited_reader.h"
#include "data/import_fields.h"

#include <QRandomGenerator>

namespace {

struct Record {
    int line;
    QStringList fields;
    bool blank;
    bool operator==(const Record&) const = default;
};

void PrintTo(const Record& r, std::ostream* os) {
    *os << r.line << (r.blank ? " blank" : "") << " [" << r.fields.join("|").toStdString() << "]";
}

std::vector<Record> ReadAll(DelimitedReader& reader) {
    std::vector<Record> records;
    DelimitedRecord record;
    while (reader.next(record))
        records.push_back({record.line, record.fields, record.blank});
    EXPECT_FALSE(reader.failed()) << reader.errorString().toStdString();
    return records;
}

std::vector<Record> ReadText(const QString& text, QChar delimiter = u',', int maxFields = 40) {
    DelimitedReader reader(delimiter, maxFields);
    reader.setText(text);
    return ReadAll(reader);
}

TEST(DelimitedReader, QuotedLineBreaksBelongToTheirFieldAndTheLinesCountOn) {
    struct Case {
        const char* text;
        std::vector<Record> records;
    };
    const Case cases[] = {
        // A spreadsheet's note over three lines, with a quote in it, then the next record.
        {"1,\"Glue first,\nthen \"\"clamp\"\"\r\nover night\",3\n2,x,4\n",
         {{1, {"1", "Glue first,\nthen \"clamp\"\nover night", "3"}, false}, {4, {"2", "x", "4"}, false}}},
        {"a,\"\r\r\n\",b\rc,d", {{1, {"a", "\n\n", "b"}, false}, {4, {"c", "d"}, false}}},
        // Text after a closing quote is kept; a quote inside a field is an ordinary character.
        {"\"ab\"c\"d,e\"f\n", {{1, {"abc\"d", "e\"f"}, false}}},
        // Blank lines, a delimiter at the end and a lone delimiter.
        {"\n  \na,\n,\n", {{1, {}, true}, {2, {"  "}, true}, {3, {"a", ""}, false}, {4, {"", ""}, false}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadText(QString::fromUtf8(c.text)), c.records);
    }
}

TEST(DelimitedReader, AQuoteNeverClosedEndsAtItsLineAndTheRestIsReadLineByLine) {
    DelimitedReader reader(u',', 40);
    // The quote of line 2 is never closed (a doubled quote does not close it).
    reader.setText("1,ok\n2,\"open\n3,x\n4,\"\"\n");
    const std::vector<Record> expected{
        {1, {"1", "ok"}, false}, {2, {"2", "open"}, false}, {3, {"3", "x"}, false}, {4, {"4", ""}, false}};
    EXPECT_EQ(ReadAll(reader), expected);
    EXPECT_EQ(reader.unclosedQuoteLine(), 2);
}

TEST(DelimitedReader, ALineWithoutQuotedLineBreaksSplitsAsTheLineSplitterDoes) {
    // Random lines of the characters that matter, each a record of its own.
    const QString alphabet = QStringLiteral("ab \",;\t");
    QRandomGenerator random(11);
    for (int n = 0; n < 3000; ++n) {
        QString line;
        const int length = random.bounded(12);
        for (int k = 0; k < length; ++k)
            line += alphabet[random.bounded(int(alphabet.size()))];
        const QChar delimiter = n % 2 ? u';' : u',';
        // No quote follows the line, so one it leaves open is never closed: the line is a record anyway.
        DelimitedReader reader(delimiter, 1000);
        reader.setText(line + u'\n' + QStringLiteral("z"));
        DelimitedRecord record;
        ASSERT_TRUE(reader.next(record));
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(record.fields, SplitDelimitedLine(line, delimiter));
        EXPECT_EQ(record.blank, line.trimmed().isEmpty());
    }
}

TEST(DelimitedReader, AtMostTheMaximumOfFieldsIsKept) {
    const std::vector<Record> records = ReadText("a,b,c,d,e\nf,g\n", u',', 3);
    const std::vector<Record> expected{{1, {"a", "b", "c"}, false}, {2, {"f", "g"}, false}};
    EXPECT_EQ(records, expected);
}

class DelimitedFileTest : public DataFolderTest {
protected:
    std::vector<Record> readFile(const QByteArray& bytes) {
        const QString file = QDir(tempPath()).filePath("list.csv");
        WriteFile(file, bytes);
        DelimitedReader reader(u',', 40);
        EXPECT_TRUE(reader.open(file)) << reader.errorString().toStdString();
        return ReadAll(reader);
    }
};

TEST_F(DelimitedFileTest, FilesAreDecodedAsTheWholeFileWouldBe) {
    // Long enough to be read in many pieces: multi-byte characters and "\r\n" fall across their edges.
    QString text;
    for (int n = 0; n < 30000; ++n)
        text += QStringLiteral("%1,\"Schrank Tür %1\nÄnderung €\",x\r\n").arg(n);
    const QByteArray utf8 = text.toUtf8();
    QByteArray utf16 = "\xFF\xFE";
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Windows-1252 for the same text: not valid UTF-8, so read byte by byte.
    QByteArray cp1252 = text.toLatin1();
    cp1252.replace("?", "\x80");

    for (const QByteArray& bytes : {utf8, QByteArray("\xEF\xBB\xBF") + utf8, utf16, cp1252}) {
        const std::vector<Record> records = readFile(bytes);
        ASSERT_EQ(records.size(), 30000u);
        EXPECT_EQ(records[29999], (Record{59999, {"29999", "Schrank Tür 29999\nÄnderung €", "x"}, false}));
        const std::vector<Record> whole = ReadText(DecodeImportText(bytes));
        EXPECT_TRUE(records == whole);
    }
}

TEST_F(DelimitedFileTest, AFileThatCannotBeOpenedSaysWhy) {
    DelimitedReader reader(u',', 40);
    EXPECT_FALSE(reader.open(QDir(tempPath()).filePath("none.csv")));
    EXPECT_FALSE(reader.errorString().isEmpty());
}

} // namespace
