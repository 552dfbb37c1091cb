// The preview: fitting a sheet into a view, and drawing the shapes the writer copied, the sheet first.
#include "dxf/preview_geometry.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QColor Colour(PreviewColour stored) {
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

QImage Render(TPreview& preview, int& drawn, QSize size = QSize(240, 140)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    drawn =
        preview.RenderPreview(painter, size.width(), size.height(), preview_colour::Black, PreviewStyle{});
    return image;
}

std::unique_ptr<TPolyGon> Rectangle(double x0, double y0, double x1, double y1, PreviewColour colour) {
    auto shape = std::make_unique<TPolyGon>();
    shape->colour = colour;
    shape->AddPoint(x0, y0);
    shape->AddPoint(x1, y0);
    shape->AddPoint(x1, y1);
    shape->AddPoint(x0, y1);
    return shape;
}

TEST(PreviewFitting, AWideSheetFillsTheWidthAndIsCentredVertically) {
    EXPECT_EQ(FitScale(2440, 1220, 840, 640, 20), (PreviewFit{3.05, 20, 120}));
}

TEST(PreviewFitting, ATallSheetFillsTheHeightAndIsCentredHorizontally) {
    const PreviewFit fit = FitScale(1000, 2000, 840, 640, 20);
    EXPECT_DOUBLE_EQ(fit.scale, 2000.0 / 600);
    EXPECT_EQ(fit.offsetX, 270);
    EXPECT_EQ(fit.offsetY, 20);
}

TEST(PreviewFitting, NothingToFitKeepsTheMargin) {
    EXPECT_EQ(FitScale(0, 1220, 840, 640, 20), (PreviewFit{1, 20, 20}));
    EXPECT_EQ(FitScale(2440, 1220, 30, 640, 20), (PreviewFit{1, 20, 20}));
}

TEST(PreviewDrawing, AnEmptyPreviewDrawsNothing) {
    TPreview preview;
    int drawn = -1;
    const QImage image = Render(preview, drawn);
    EXPECT_EQ(drawn, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
}

TEST(PreviewDrawing, TheSheetIsDrawnFirstAndFilled) {
    // 2000 x 1000 in 240 x 140 with margin 20: 10 mm per pixel, the sheet from (20, 20) to (220, 120).
    TPreview preview;
    preview.sheetLength = 2000;
    preview.sheetWidth = 1000;
    preview.shapes.push_back(Rectangle(0, 0, 2000, 1000, preview_colour::White)); // closed flag clear
    // An open cut listed before a closed outline is drawn after it.
    auto cut = std::make_unique<TPolyLine>();
    cut->colour = preview_colour::Blue;
    cut->AddPoint(500, 500);
    cut->AddPoint(1500, 500);
    preview.shapes.push_back(std::move(cut));
    auto part = Rectangle(400, 300, 1600, 700, preview_colour::Red);
    part->closed = true;
    part->filled = true; // only the sheet is filled: the part takes the canvas brush
    preview.shapes.push_back(std::move(part));

    int drawn = 0;
    const QImage image = Render(preview, drawn);
    EXPECT_EQ(drawn, 3);
    const PreviewStyle style;
    EXPECT_EQ(image.pixelColor(30, 30), Colour(style.fill));            // sheet inside
    EXPECT_EQ(image.pixelColor(20, 20), Colour(preview_colour::White)); // sheet outline
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));             // background
    EXPECT_EQ(image.pixelColor(100, 50), Colour(preview_colour::Red));  // part outline at y 300
    EXPECT_EQ(image.pixelColor(100, 60), Colour(style.brush));          // part inside
    EXPECT_EQ(image.pixelColor(100, 70), Colour(preview_colour::Blue)); // the cut over the part
    EXPECT_TRUE(preview.shapes[0]->filled);
    EXPECT_FALSE(preview.shapes[2]->filled);
}

TEST(PreviewDrawing, ACircleBelowOnePixelIsDrawnWithOnePixel) {
    const auto render = [](double radius) {
        TPreview preview;
        preview.sheetLength = 2000;
        preview.sheetWidth = 1000;
        preview.shapes.push_back(Rectangle(0, 0, 2000, 1000, preview_colour::White));
        auto hole = std::make_unique<TCircle>();
        hole->colour = preview_colour::Red;
        hole->x = 1000;
        hole->y = 500;
        hole->radius = radius;
        preview.shapes.push_back(std::move(hole));
        int drawn = 0;
        return Render(preview, drawn);
    };
    const QImage tiny = render(0.01);
    EXPECT_EQ(tiny, render(10)); // one pixel at 10 mm per pixel
    EXPECT_NE(tiny, render(30));
    // Drawn in the square of one pixel around the centre (120, 70).
    int red = 0;
    for (int y = 65; y <= 75; ++y)
        for (int x = 115; x <= 125; ++x)
            if (tiny.pixelColor(x, y) == Colour(preview_colour::Red)) {
                ++red;
                EXPECT_LE(std::abs(x - 120), 1) << x << "," << y;
                EXPECT_LE(std::abs(y - 70), 1) << x << "," << y;
            }
    EXPECT_GT(red, 0);
}

} // namespace
