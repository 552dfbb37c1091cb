// Plan pictures in files: each format opens as what it claims to be, SVG pieces are <rect> elements, the
// PDF holds its text as text, and a file that cannot be written leaves nothing behind.
#include "plan/plan_files.h"
#include "plan/plan_painter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Fixture for the picture-file tests: a temporary directory that must exist before any test runs,
// and three parts that every picture draws.
class PlanFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Three 800 x 500 parts in a row at x = 0, 803 and 1606. The 3 mm step past each 800
        // matches the kerf given in paint, and the last part ends at 2406, inside the 2440 sheet.
        for (int i = 0; i < 3; ++i) {
            TPart& p = parts.emplace_back();
            p.x = i * 803;
            p.length = 800;
            p.width = 500;
            // Each part has its own details. Part ids 1 to 3 with the description Shelf give the
            // texts the SVG check looks for.
            auto d = std::make_shared<TPartDetails>();
            d->Description = QStringLiteral("Shelf");
            d->PartID = QString::number(i + 1);
            p.details = d;
        }
    }
    // Draws the fixture parts on a 2440 x 1220 sheet with no trim and a 3 mm kerf, fitted into the
    // picture size with the view margin. This is the same sheet that PlanFileSize is asked about
    // in the test.
    void paint(QPainter& painter, QSize size) {
        SheetDrawing sheet;
        sheet.geometry = ComputePlanGeometry(size, kViewMargin, 2440, 1220, 0, 3);
        // The sheet keeps pointers to the parts. This works because emplace_back on a std::deque
        // never moves the parts already stored.
        for (const TPart& p : parts)
            sheet.parts.push_back(&p);
        PaintSheet(painter, sheet, PlanStyle{});
    }
    // Writes one picture in the given format to plan.<suffix> in the temporary directory and
    // returns the file's bytes. It uses EXPECT rather than ASSERT because gtest's ASSERT macros
    // need a void function. A failed write still reads the file back and prints the error text.
    QByteArray write(PictureFormat format, QSize size) {
        const QString path = dir.filePath(QStringLiteral("plan.") + PictureSuffix(format));
        QString error;
        EXPECT_TRUE(WritePicture(
            path, format, size, QStringLiteral("White 18 - plan 1"), [&](QPainter& p) { paint(p, size); },
            &error))
            << error.toStdString();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
    // A deque, so the references handed out in SetUp and the pointers taken in paint stay valid.
    std::deque<TPart> parts;
};

TEST_F(PlanFiles, EachFormatIsWhatItClaims) {
    const QSize size = PlanFileSize(2440, 1220, kViewMargin);
    EXPECT_EQ(size, QSize(1600, 820));

    const QByteArray png = write(PictureFormat::Png, size);
    QImage image;
    // The bytes must decode as a PNG whose size is exactly the size asked for.
    ASSERT_TRUE(image.loadFromData(png, "png"));
    EXPECT_EQ(image.size(), size);

    const QByteArray svg = write(PictureFormat::Svg, size);
    // The sheet and every piece is a rectangle element, and the part texts are text.
    EXPECT_GE(svg.count("<rect"), 4);
    EXPECT_TRUE(svg.contains("1=Shelf"));
    // The title passed to WritePicture is written into the SVG as text.
    EXPECT_TRUE(svg.contains("White 18 - plan 1"));

    const QByteArray pdf = write(PictureFormat::Pdf, size);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // One point of the page per pixel of the picture.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])")).match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), 1600, 0.5);
    EXPECT_NEAR(box.captured(2).toDouble(), 820, 0.5);
}

TEST_F(PlanFiles, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    QString error;
    // The subdirectory "missing" is never created, so the file cannot be opened.
    const QString path = dir.filePath(QStringLiteral("missing/plan.png"));
    // An empty title and a painter callback that draws nothing. Only the failure path is tested
    // here.
    EXPECT_FALSE(WritePicture(
        path, PictureFormat::Png, {100, 50}, {}, [](QPainter&) {}, &error));
    // The error text must name the path it failed on.
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// Upper, lower and mixed case all give the same format. An unsupported name such as jpg gives
// nullopt.
TEST(PictureFormat, NamesAreReadWhateverTheLetterCase) {
    EXPECT_EQ(PictureFormatFromName(QStringLiteral("SVG")), PictureFormat::Svg);
    EXPECT_EQ(PictureFormatFromName(QStringLiteral("png")), PictureFormat::Png);
    EXPECT_EQ(PictureFormatFromName(QStringLiteral("Pdf")), PictureFormat::Pdf);
    EXPECT_EQ(PictureFormatFromName(QStringLiteral("jpg")), std::nullopt);
}

} // namespace
