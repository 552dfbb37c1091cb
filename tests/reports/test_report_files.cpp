// Reports as HTML, CSV and RTF files, read back with real readers: Python's csv module and html.parser, and
// unrtf for RTF. Texts with markup characters, quotes, commas, braces, backslashes, line breaks and
// characters outside ASCII come back as they were; a row printed red stays red; pictures are real PNGs.
#include "report_test_tools.h"

#include "reports/report_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// The ampersand and angle brackets must come back as text from the HTML reader. The "ü" is outside
// ASCII, so the RTF writer must escape it.
const QString kTitle = QString::fromUtf8("Müller & Sons <Kitchen>");
// Braces and the backslash are RTF control characters, and the double quote needs CSV quoting.
// "</p>" would end a paragraph early if the HTML writer left it raw.
const QString kLine = QString::fromUtf8("{braces} \\ back \"quoted\" </p>");
const QStringList kCaptions = {QStringLiteral("Part"), QStringLiteral("Note")};
// The comma and quotes inside the second field make the CSV writer quote it. The reader runs with
// strict=True, so bad quoting fails the read instead of being guessed.
const QStringList kRow1 = {QStringLiteral("1"), QStringLiteral("a, \"b\"")};
// Looks like bold markup but must stay literal text; "Ω" is beyond Latin-1 as well as ASCII.
const QStringList kRow2 = {QStringLiteral("2"), QString::fromUtf8("<b>not bold</b> & Ω")};
// The totals row starts with an empty cell, so the CSV row must keep an empty leading field to
// stay two fields wide.
const QStringList kTotals = {QString(), QString::fromUtf8("Σ 3 €")};

// The order of texts here is the order the CSV test expects back: header, bold line, column
// captions, two rows, totals. The band and the picture add no CSV rows.
ReportLayout SampleLayout() {
    ReportLayout layout(ReportPaper::A4, QStringLiteral("Arial"));
    ReportHeaderValues header;
    header.title = kTitle;
    header.reportName = QStringLiteral("Parts List");
    header.currentTime = QStringLiteral("Dec 13, 2026 18:05");
    layout.setHeader(header);
    // The empty band leaves no trace in the CSV: the expected rows go straight from the time to
    // kLine.
    layout.addBand(5, {});
    layout.addText({.cells = {kLine}, .bold = true});
    ReportTable table(layout, {{kCaptions[0], 20}, {kCaptions[1], -1}});
    table.addHeader();
    table.addRow(kRow1);
    // Only this row gets a colour. The HTML test expects exactly its two cells in a styled row,
    // and the RTF test looks for a red colour table entry.
    table.addRow(kRow2, Qt::red);
    table.addTotals(kTotals);
    // The source size is 200 x 100, but only the left 100 x 100 square is painted red. The RTF
    // test samples pixel (50, 50) inside that square, and the HTML test reads width 200 and height
    // 100 from the img tag.
    layout.addText({.kind = ReportText::Kind::Picture, .source = QSizeF(200, 100), .paint = [](QPainter& p) {
                        p.fillRect(QRectF(0, 0, 100, 100), Qt::red);
                    }});
    return layout;
}

// Runs the script with the report's path as sys.argv[1] and returns what it printed. A nonzero
// exit only records a failure with the script's stderr. The test goes on, and the JSON parse of
// empty output then gives an empty array or object for later checks to catch.
QString Python(const char* script, const QString& path) {
    const ToolRun r = RunTool(QStringLiteral("python3"), {QStringLiteral("-c"), QLatin1String(script), path});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out;
}

class ReportFilesTest : public ::testing::Test {
protected:
    QString write(ReportFileKind kind) {
        // The job's folder does not exist yet: the writer makes it.
        const QString path = dir.filePath(QStringLiteral("job/Parts.") + ReportFileSuffix(kind));
        QString error;
        // EXPECT rather than ASSERT: the path is returned even when writing fails, so the
        // read-back that follows fails too.
        EXPECT_TRUE(WriteReportFile(layout, kind, path, &error)) << error.toStdString();
        return path;
    }
    // gtest builds a new fixture for each test, so every test writes into a fresh temporary folder
    // that is removed afterwards.
    QTemporaryDir dir;
    ReportLayout layout = SampleLayout();
};

TEST(ReportFileKinds, SuffixesNameTheirKind) {
    for (const ReportFileKind kind :
         {ReportFileKind::Pdf, ReportFileKind::Html, ReportFileKind::Csv, ReportFileKind::Rtf}) {
        // Each suffix maps back to its kind, in upper case as well as lower case.
        EXPECT_EQ(ReportFileKindOf(ReportFileSuffix(kind)), kind);
        EXPECT_EQ(ReportFileKindOf(ReportFileSuffix(kind).toUpper()), kind);
    }
    // An unknown suffix and an empty string both give no kind.
    EXPECT_FALSE(ReportFileKindOf(QStringLiteral("doc")));
    EXPECT_FALSE(ReportFileKindOf(QString()));
}

TEST_F(ReportFilesTest, CsvReadsBackFieldForField) {
    const QString path = write(ReportFileKind::Csv);
    const QJsonArray rows = QJsonDocument::fromJson(Python(R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    print(json.dumps(list(csv.reader(f, strict=True))))
)",
                                                           path)
                                                        .toUtf8())
                                .array();
    // The page header yields three one-field rows: title, report name and time. The bold line
    // follows, then the table's caption row, its two rows and the totals.
    const QList<QStringList> expected = {{kTitle},
                                         {QStringLiteral("Parts List")},
                                         {QStringLiteral("Dec 13, 2026 18:05")},
                                         {kLine},
                                         kCaptions,
                                         kRow1,
                                         kRow2,
                                         kTotals};
    // Stops on a row count mismatch and prints everything the reader returned.
    ASSERT_EQ(rows.size(), expected.size()) << QJsonDocument(rows).toJson().toStdString();
    for (int i = 0; i < rows.size(); ++i) {
        QStringList got;
        for (const QJsonValue& v : rows[i].toArray())
            got << v.toString();
        EXPECT_EQ(got, expected[i]) << i;
    }
}

// The script decodes character references into plain data (convert_charrefs), so texts compare
// directly with the constants. A row counts as red when its tr carries any style attribute. Each
// image's src is base64-decoded after the first comma, and checked for the PNG signature.
TEST_F(ReportFilesTest, HtmlParsesToTheSameTextsWithNoMarkupFromTheData) {
    const QString path = write(ReportFileKind::Html);
    const QJsonObject read = QJsonDocument::fromJson(Python(R"(
import base64, json, sys
from html.parser import HTMLParser
class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags, self.cells, self.paragraphs, self.images, self.red = [], [], [], [], []
        self.stack, self.text, self.row_style = [], '', None
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        self.tags.append(tag)
        if tag == 'tr': self.row_style = a.get('style')
        if tag in ('td', 'th', 'p', 'h1', 'h2', 'title'): self.stack.append(tag); self.text = ''
        if tag == 'img':
            data = a['src'].split(',', 1)[1]
            png = base64.b64decode(data, validate=True)
            self.images.append([png[:8] == b'\x89PNG\r\n\x1a\n', int(a['width']), int(a['height'])])
    def handle_endtag(self, tag):
        if self.stack and self.stack[-1] == tag:
            self.stack.pop()
            if tag in ('td', 'th'):
                self.cells.append(self.text)
                if self.row_style: self.red.append(self.text)
            else:
                self.paragraphs.append(self.text)
    def handle_data(self, data):
        if self.stack: self.text += data
r = Reader()
r.feed(open(sys.argv[1], encoding='utf-8').read())
r.close()
print(json.dumps({'tags': sorted(set(r.tags)), 'cells': r.cells, 'paragraphs': r.paragraphs,
                  'images': r.images, 'red': r.red}))
)",
                                                            path)
                                                         .toUtf8())
                                 .object();
    // Turns a JSON array of strings into a list; a missing key gives an empty list.
    const auto strings = [](const QJsonValue& v) {
        QStringList out;
        for (const QJsonValue& x : v.toArray())
            out << x.toString();
        return out;
    };
    // Only the writer's own tags: "<Kitchen>", "</p>" and "<b>" of the data stay text.
    EXPECT_EQ(strings(read["tags"]), QStringList({"b", "body", "h1", "h2", "head", "html", "img", "meta", "p",
                                                  "style", "table", "td", "th", "title", "tr"}));
    const QStringList paragraphs = strings(read["paragraphs"]);
    // Uses contains rather than an exact list, because the paragraphs also hold the report name,
    // the time and the title element's text.
    EXPECT_TRUE(paragraphs.contains(kTitle)) << paragraphs.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(paragraphs.contains(kLine)) << paragraphs.join(QLatin1Char('|')).toStdString();
    // Cells come in document order: the th captions first, then both rows, then the totals.
    EXPECT_EQ(strings(read["cells"]), kCaptions + kRow1 + kRow2 + kTotals);
    // Only the red row may carry a style attribute on its tr.
    EXPECT_EQ(strings(read["red"]), kRow2);
    const QJsonArray images = read["images"].toArray();
    ASSERT_EQ(images.size(), 1);
    // The first entry records whether the decoded bytes begin with the PNG signature.
    EXPECT_TRUE(images[0].toArray()[0].toBool());
    EXPECT_EQ(images[0].toArray()[1].toInt(), 200);
    EXPECT_EQ(images[0].toArray()[2].toInt(), 100);
}

TEST_F(ReportFilesTest, RtfReadsBackWithUnrtf) {
    const QString path = write(ReportFileKind::Rtf);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    // ASCII only: everything else is escaped.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));
    // The picture is a PNG of its size.
    const qsizetype blip = rtf.indexOf("\\pngblip");
    ASSERT_GE(blip, 0);
    // The hex data is taken to start on the line after the \pngblip control word and to run up to
    // the next closing brace.
    const qsizetype hexStart = rtf.indexOf('\n', blip) + 1;
    const QByteArray hex = rtf.mid(hexStart, rtf.indexOf('}', hexStart) - hexStart);
    const QImage picture = QImage::fromData(QByteArray::fromHex(hex), "PNG");
    // The decoded PNG keeps the 200 x 100 source size. (50, 50) lies inside the red square painted
    // from 0 to 100.
    EXPECT_EQ(picture.size(), QSize(200, 100));
    EXPECT_EQ(picture.pixelColor(50, 50), QColor(Qt::red));

    // unrtf's HTML keeps every character (its text output shows "?" for those outside ASCII); the text
    // of that page is what the document says.
    const QString text = Python(R"(
import html, re, subprocess, sys
out = subprocess.run(['unrtf', '--html', '--nopict', sys.argv[1]], capture_output=True, text=True, check=True)
body = out.stdout.split('<body>', 1)[1]
print(html.unescape(re.sub(r'<[^>]*>', '\n', body)))
)",
                                path);
    // Each expected string must appear unbroken somewhere in the page text.
    for (const QString& expected : QStringList{kTitle, kLine} + kRow1 + kRow2 + kTotals)
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The red row is coloured in the document.
    EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0;"));
    // \cf2 switches the foreground to entry 2 of the colour table.
    EXPECT_TRUE(rtf.contains("\\cf2"));
}

TEST(RtfText, SpecialCharactersAreEscaped) {
    const struct {
        const char* text;
        const char* rtf;
    } cases[] = {
        {"plain", "plain"},
        {"a{b}c", "a\\{b\\}c"},
        {"back\\slash", "back\\\\slash"},
        {"two\nlines", "two\\line lines"},
        {"tab\there", "tab\\tab here"},
        {"bell\a", "bell"},
        {"M\xc3\xbcller", "M\\u252\\'3fller"},
        {"\xe2\x82\xac", "\\u8364\\'3f"},
        {"\xef\xbf\xbd", "\\u-3\\'3f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RtfEscaped(QString::fromUtf8(c.text)), QByteArray(c.rtf)) << c.text;
}

} // namespace
