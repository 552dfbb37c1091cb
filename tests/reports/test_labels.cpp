// Label sheets: the geometry of every template, the skip count, the edge bars' colours and sides, labels
// found where the template puts them on a rendered page, and bar codes read back by zbarimg.
#include "report_test_tools.h"

#include "reports/labels.h"

#include <QImage>
#include <QTemporaryDir>

#include <set>

namespace {

// Each row gives a template's paper, labels per page and the rectangles in millimetres of labels
// 0, 2 and the last one. Labels fill rows of three, so label 2 ends the first row and the last one
// ends row perPage / 3 − 1.
TEST(LabelTemplates, GeometryInMillimetresOnThePage) {
    const struct {
        const char* name;
        ReportPaper paper;
        int perPage;
        QRectF first, third, last;
    } cases[] = {
        {"letter30",
         ReportPaper::Letter,
         30,
         {6, 13, 66.7, 25.4},
         {146, 13, 66.7, 25.4},
         {146, 13 + 9 * 25.4, 66.7, 25.4}},
        {"a4-30", ReportPaper::A4, 30, {0, 0, 70, 29.7}, {140, 0, 70, 29.7}, {140, 9 * 29.7, 70, 29.7}},
        {"a4-24", ReportPaper::A4, 24, {0, 5, 70, 36}, {140, 5, 70, 36}, {140, 5 + 7 * 36, 70, 36}},
        {"l7159",
         ReportPaper::A4,
         24,
         {7, 7, 63.5, 33.8},
         {139, 7, 63.5, 33.8},
         {139, 7 + 7 * 33.8, 63.5, 33.8}},
        {"alternative", ReportPaper::A4, 24, {0, 5, 70, 36}, {140, 5, 70, 36}, {140, 5 + 7 * 36, 70, 36}},
    };
    for (const auto& c : cases) {
        // Names are passed upper-cased. The lower-case "a5" below must find nothing.
        const LabelTemplate* t = FindLabelTemplate(QString::fromLatin1(c.name).toUpper());
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->paper, c.paper) << c.name;
        EXPECT_EQ(t->perPage, c.perPage) << c.name;
        // The tolerance covers sums such as 13 + 9 * 25.4 that are not exact in floating point.
        const auto near = [&](const QRectF& a, const QRectF& b) {
            EXPECT_NEAR(a.x(), b.x(), 1e-9) << c.name;
            EXPECT_NEAR(a.y(), b.y(), 1e-9) << c.name;
            EXPECT_NEAR(a.width(), b.width(), 1e-9) << c.name;
            EXPECT_NEAR(a.height(), b.height(), 1e-9) << c.name;
        };
        near(LabelRect(*t, 0), c.first);
        near(LabelRect(*t, 2), c.third);
        near(LabelRect(*t, c.perPage - 1), c.last);
        // Every label lies on the page.
        const QSizeF page = ReportPageSize(t->paper).size(QPageSize::Millimeter);
        EXPECT_LE(LabelRect(*t, c.perPage - 1).bottom(), page.height() + 1e-9) << c.name;
        EXPECT_LE(LabelRect(*t, c.perPage - 1).right(), page.width() + 1e-9) << c.name;
    }
    EXPECT_FALSE(FindLabelTemplate(QStringLiteral("a5")));
}

// By these rows, the first setting picks letter or A4. On A4 the second setting picks 24, 30 or
// L7159 labels. The third setting gives the Alternative template, and a template chosen with it
// carries no bar code.
TEST(LabelTemplates, TheSettingsChooseTheTemplate) {
    EXPECT_EQ(ChooseLabelTemplate(0, 1, false).id, LabelTemplateId::Letter30);
    EXPECT_EQ(ChooseLabelTemplate(1, 1, false).id, LabelTemplateId::A4_30);
    EXPECT_EQ(ChooseLabelTemplate(1, 0, false).id, LabelTemplateId::A4_24);
    EXPECT_EQ(ChooseLabelTemplate(1, 2, false).id, LabelTemplateId::L7159);
    EXPECT_EQ(ChooseLabelTemplate(0, 2, true).id, LabelTemplateId::Alternative);
    EXPECT_FALSE(ChooseLabelTemplate(1, 0, true).barCode);
}

// The typed text is read as a trimmed integer. Negatives and non-numbers give 0, and the result is
// capped at perPage − 1, which is 29 on thirty labels and 23 on twenty-four.
TEST(LabelSkip, ClampedToTheLabelsOfOnePage) {
    const LabelTemplate& thirty = LabelTemplateOf(LabelTemplateId::Letter30);
    const LabelTemplate& twentyFour = LabelTemplateOf(LabelTemplateId::A4_24);
    const struct {
        const char* typed;
        int on30, on24;
    } cases[] = {{"5", 5, 5},      {"0", 0, 0},    {"-3", 0, 0},   {"abc", 0, 0},   {"", 0, 0},
                 {" 12 ", 12, 12}, {"29", 29, 23}, {"25", 25, 23}, {"1000", 29, 23}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClampLabelSkip(QString::fromLatin1(c.typed), thirty), c.on30) << c.typed;
        EXPECT_EQ(ClampLabelSkip(QString::fromLatin1(c.typed), twentyFour), c.on24) << c.typed;
    }
}

// Non-negative colours pass through. −2 gives white and every other negative gives light grey
// 0xF5F5F5. Type 6 keeps the edge order, while types 7 and 34 swap the last two.
TEST(EdgeBars, ColoursAndSides) {
    EXPECT_EQ(EdgeBarColour(255), 255);
    EXPECT_EQ(EdgeBarColour(0), 0);
    EXPECT_EQ(EdgeBarColour(-2), 0xFFFFFF);
    EXPECT_EQ(EdgeBarColour(-1), 0xF5F5F5);
    EXPECT_EQ(EdgeBarColour(-7), 0xF5F5F5);
    EXPECT_EQ(EdgeBarEdges(6), (std::array<int, 4>{0, 1, 2, 3}));
    EXPECT_EQ(EdgeBarEdges(7), (std::array<int, 4>{0, 1, 3, 2}));
    EXPECT_EQ(EdgeBarEdges(34), (std::array<int, 4>{0, 1, 3, 2}));
}

// A full label row whose bar code is "<part id>-<type>". The size is fixed at 720.0 x 560.0, the
// text the PDF checks look for.
PieceRow Piece(const QString& partId, int type, std::array<double, 4> edges) {
    PieceRow r;
    r.partId = partId;
    r.partType = type;
    r.barCode = partId + QStringLiteral("-") + QString::number(type);
    r.description = QStringLiteral("Side ") + partId;
    r.material = QStringLiteral("White Melamine");
    r.length_ = QStringLiteral("720.0");
    r.width_ = QStringLiteral("560.0");
    r.edge = edges;
    r.partNumber = partId;
    r.item = 1;
    r.sheetId = 1;
    return r;
}

// Converts millimetres to pixels at the given dpi and drops the alpha byte. At 100 dpi, 25.4 mm is
// pixel 100.
QRgb PixelAt(const QImage& image, double xMm, double yMm, int dpi) {
    const double k = dpi / 25.4;
    return image.pixel(int(xMm * k), int(yMm * k)) & 0xFFFFFF;
}

TEST(PartLabelsPage, SkippedLabelsStayBlankAndBarsSitOnTheirSides) {
    const LabelTemplate& t = LabelTemplateOf(LabelTemplateId::Letter30);
    std::vector<PieceRow> rows;
    // Five blank rows fill labels 0 to 4, so the first real part prints on label 5.
    const int skip = ClampLabelSkip(QStringLiteral("5"), t);
    for (int i = 0; i < skip; ++i)
        rows.push_back(BlankPiece());
    // Banded on edges 1 and 3 only (red and blue, stored 0x00BBGGRR); the same part as a right side.
    rows.push_back(Piece(QStringLiteral("11"), 6, {0x0000FF, -1, 0xFF0000, -1}));
    // Same edges as part 11, but type 7, which EdgeBarEdges maps with the last two edges swapped.
    rows.push_back(Piece(QStringLiteral("12"), 7, {0x0000FF, -1, 0xFF0000, -1}));
    QTemporaryDir dir;
    const PartLabels labels(t, rows, QStringLiteral("Arial"));
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    QString error;
    ASSERT_TRUE(labels.writePdf(pdf, &error)) << error.toStdString();
    const QSizeF size = PdfPageSize(pdf);
    // 612 points is the 8.5 inch width of a letter page.
    EXPECT_NEAR(size.width(), 612, 0.5);
    const int dpi = 100;
    const QStringList pages = PdfPages(pdf, dir.path(), dpi);
    ASSERT_EQ(pages.size(), 1);
    const QImage image(pages[0]);
    // Read back as 0xRRGGBB, so the stored red 0x0000FF shows as 0xFF0000.
    const QRgb red = 0xFF0000, blue = 0x0000FF, grey = 0xF5F5F5, white = 0xFFFFFF;
    // Label 5 (row 1, column 2) is the first printed: bottom red, left blue, top and right grey.
    const QRectF a = LabelRect(t, 5);
    // 0.6 mm in from a label's edge falls inside its bar.
    EXPECT_EQ(PixelAt(image, a.center().x(), a.bottom() - 0.6, dpi), red);
    EXPECT_EQ(PixelAt(image, a.left() + 0.6, a.center().y(), dpi), blue);
    EXPECT_EQ(PixelAt(image, a.center().x(), a.top() + 0.6, dpi), grey);
    EXPECT_EQ(PixelAt(image, a.right() - 0.6, a.center().y(), dpi), grey);
    // Label 6, a right side: its edge 3 colour goes to the right bar.
    const QRectF b = LabelRect(t, 6);
    EXPECT_EQ(PixelAt(image, b.right() - 0.6, b.center().y(), dpi), blue);
    EXPECT_EQ(PixelAt(image, b.left() + 0.6, b.center().y(), dpi), grey);
    // The skipped labels are white all over, bars included.
    for (int i = 0; i < skip; ++i) {
        const QRectF s = LabelRect(t, i);
        for (const QPointF at :
             {s.center(), QPointF(s.center().x(), s.bottom() - 0.6), QPointF(s.left() + 0.6, s.center().y())})
            EXPECT_EQ(PixelAt(image, at.x(), at.y(), dpi), white) << i;
    }
    // Past the last label nothing is drawn.
    EXPECT_EQ(PixelAt(image, LabelRect(t, 7).center().x(), LabelRect(t, 7).bottom() - 0.6, dpi), white);
}

// Every printed bar code must read back, once per label, on both pages.
TEST(PartLabelsPage, BarCodesReadBackAsThePartsCodes) {
    QTemporaryDir dir;
    for (const LabelTemplateId id : {LabelTemplateId::Letter30, LabelTemplateId::L7159}) {
        const LabelTemplate& t = LabelTemplateOf(id);
        std::vector<PieceRow> rows;
        std::multiset<QString> expected;
        // More than a page, codes of different lengths.
        for (int i = 0; i < t.perPage + 4; ++i) {
            rows.push_back(Piece(QString::number(1 + i * 37).rightJustified(3, QLatin1Char('0')), i % 40,
                                 {-1, -1, -1, -1}));
            expected.insert(rows.back().barCode);
        }
        const PartLabels labels(t, rows, QStringLiteral("Arial"));
        EXPECT_EQ(labels.pageCount(), 2);
        // Each template gets its own folder, so PdfPages lists only that template's page files and
        // the crops do not mix.
        const QString sub = dir.filePath(QString::fromLatin1(t.name));
        QDir().mkpath(sub);
        const QString pdf = QDir(sub).filePath(QStringLiteral("labels.pdf"));
        ASSERT_TRUE(labels.writePdf(pdf));
        const QStringList codes = DecodedLabelCodes(PdfPages(pdf, sub, 300), t, 300, sub);
        // A multiset keeps duplicates, so a missing or extra label shows as a count difference.
        EXPECT_EQ(std::multiset<QString>(codes.begin(), codes.end()), expected) << t.name;
    }
}

TEST(PartLabelsPage, TheAlternativeTemplateAndBlankCodesCarryNoBarCode) {
    QTemporaryDir dir;
    std::vector<PieceRow> rows = {Piece(QStringLiteral("5"), 2, {-1, -1, -1, -1})};
    PieceRow noCode = Piece(QStringLiteral("6"), 2, {-1, -1, -1, -1});
    // A single blank bar code must print no symbol.
    noCode.barCode = QStringLiteral(" "); // the BarCode setting off
    const PartLabels alternative(LabelTemplateOf(LabelTemplateId::Alternative), rows,
                                 QStringLiteral("Arial"));
    const PartLabels off(LabelTemplateOf(LabelTemplateId::A4_24), {noCode}, QStringLiteral("Arial"));
    for (const auto& [name, labels] : {std::pair{"alt", &alternative}, std::pair{"off", &off}}) {
        const QString sub = dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(sub);
        const QString pdf = QDir(sub).filePath(QStringLiteral("l.pdf"));
        ASSERT_TRUE(labels->writePdf(pdf));
        EXPECT_TRUE(DecodedBarCodes(PdfPages(pdf, sub, 300)).isEmpty()) << name;
        // Both labels still print their size text.
        EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("720.0 x 560.0"))) << name;
    }
}

TEST(CabinetLabelsSheet, ModelStringsAndGeometry) {
    // Counts are written with the suffixes DO, DR, PU and SH, joined by underscores. Zero counts
    // are left out, and all zeros give an empty string.
    EXPECT_EQ(CabinetModelString(2, 0, 0, 1), QStringLiteral("2DO_1SH"));
    EXPECT_EQ(CabinetModelString(0, 3, 0, 0), QStringLiteral("3DR"));
    EXPECT_EQ(CabinetModelString(1, 2, 3, 4), QStringLiteral("1DO_2DR_3PU_4SH"));
    EXPECT_EQ(CabinetModelString(0, 0, 0, 0), QString());
    const CabinetLabelTemplate& letter = CabinetLabelTemplateOf(ReportPaper::Letter);
    // Letter cabinet labels are 102.6 x 50.8 in two columns, so label 3 is the second column of
    // the second row.
    EXPECT_EQ(CabinetLabelRect(letter, 0), QRectF(4.6, 12.7, 102.6, 50.8));
    EXPECT_EQ(CabinetLabelRect(letter, 3), QRectF(4.6 + 102.6, 12.7 + 50.8, 102.6, 50.8));
    const CabinetLabelTemplate& a4 = CabinetLabelTemplateOf(ReportPaper::A4);
    EXPECT_EQ(CabinetLabelRect(a4, 1), QRectF(105, 10, 95, 50.8));
    for (const CabinetLabelTemplate* t : {&letter, &a4}) {
        const QSizeF page = ReportPageSize(t->paper).size(QPageSize::Millimeter);
        // The last label must stay at least 10 mm above the bottom of the page.
        EXPECT_LE(CabinetLabelRect(*t, t->perPage - 1).bottom(), page.height() - 10 + 1e-9);
        EXPECT_LE(CabinetLabelRect(*t, t->perPage - 1).right(), page.width() + 1e-9);
    }
}

} // namespace
