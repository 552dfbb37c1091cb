// The cut-plan painter: where a sheet and its parts land in pixels for each layout choice, the detail rule,
// the part texts, the edging sides, and what a painted sheet looks like.
#include "plan/plan_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

// One row of the geometry table. The inputs are the box, margin, sheet length and width, trim and
// kerf. The expected outputs are the scale in millimetres per pixel, the sheet origin and its size
// in pixels, gap, shrink and whether parts are drawn in detail.
struct GeometryCase {
    const char* name;
    QSize box;
    int margin;
    double length, width, trim, kerf;
    double scale;
    int originX, originY, sheetWidthPx, sheetHeightPx, gap, shrink;
    bool detailed;
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanGeometryTable : public ::testing::TestWithParam<GeometryCase> {};

// Each expected field is checked on its own, so a failure shows which one differs. Only the scale
// is compared with a tolerance.
TEST_P(PlanGeometryTable, ScaleOriginAndKerfGap) {
    const GeometryCase& c = GetParam();
    const PlanGeometry g = ComputePlanGeometry(c.box, c.margin, c.length, c.width, c.trim, c.kerf);
    EXPECT_NEAR(g.scale, c.scale, 1e-9);
    EXPECT_EQ(g.originX, c.originX);
    EXPECT_EQ(g.originY, c.originY);
    EXPECT_EQ(g.sheetWidthPx, c.sheetWidthPx);
    EXPECT_EQ(g.sheetHeightPx, c.sheetHeightPx);
    EXPECT_EQ(g.gap, c.gap);
    EXPECT_EQ(g.shrink, c.shrink);
    EXPECT_EQ(g.detailed(), c.detailed);
}

// Worked rows. Tall sheet: the scale is 2440 / 560 ≈ 4.357, so the width is 1220 / 4.357 = 280 and
// originX = 20 + (960 − 280) / 2 = 360. Trimmed sheet: 2460 x 1240 at 2460 / 960 = 2.5625 gives a
// height of 484 and originY = 20 + (560 − 484) / 2 = 58. Thumbnail: 190 x 90 available, and 1220 /
// 90 ≈ 13.56 is above 2440 / 190 ≈ 12.84, so the height decides. The width is 180 and originX = 5
// + 5 = 10. Plan picture: 2440 / (1220 / 355) = 710 and originX = 10 + (880 − 710) / 2 = 95.
INSTANTIATE_TEST_SUITE_P(
    Sheets, PlanGeometryTable,
    ::testing::Values(
        // Available 960 x 560; 2440 / 1220 = 2 > 1.714: fills the width, centred vertically.
        GeometryCase{"WideSheetFillsTheWidth",
                     {1000, 600},
                     20,
                     2440,
                     1220,
                     0,
                     3,
                     2440.0 / 960,
                     20,
                     60,
                     960,
                     480,
                     0,
                     1,
                     true},
        GeometryCase{"TallSheetFillsTheHeight",
                     {1000, 600},
                     20,
                     1220,
                     2440,
                     0,
                     3,
                     2440.0 / 560,
                     360,
                     20,
                     280,
                     560,
                     0,
                     1,
                     true},
        // The trim widens the sheet at both ends; a trimmed sheet moves its parts one pixel.
        GeometryCase{
            "TrimmedSheet", {1000, 600}, 20, 2440, 1220, 10, 3, 2460.0 / 960, 20, 58, 960, 484, 1, 1, true},
        GeometryCase{
            "NoKerfNoGap", {1000, 600}, 20, 2440, 1220, 10, 0.5, 2460.0 / 960, 20, 58, 960, 484, 0, 0, true},
        // A thumbnail: 90 pixels high for 1220 mm is above 8 mm per pixel, so plain rectangles, no gap.
        GeometryCase{
            "ThumbnailIsPlain", {200, 100}, 5, 2440, 1220, 0, 3, 1220.0 / 90, 10, 5, 180, 90, 0, 0, false},
        // The printed picture: 880 x 355 available; 2 < 2.48, so it fills the height.
        GeometryCase{
            "PlanPicture", {900, 375}, 10, 2440, 1220, 0, 3, 1220.0 / 355, 95, 10, 710, 355, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A layout number and the pixel rectangle one corner part must get in that layout.
struct LayoutCase {
    int layout;
    PixelRect rect;
};

class PartRectTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PartRectTable, EachLayoutMirrorsThePartWithinTheSheet) {
    // 2440 x 1220 in 1000 x 600: origin (20, 60), 960 x 480 pixels. A part of 480 x 240 at the corner
    // spans pixels 0..189 across and 0..94 down; the kerf gap takes one off its right and bottom.
    const PlanGeometry g = ComputePlanGeometry({1000, 600}, 20, 2440, 1220, 0, 3);
    // The part is the same in every row. Only the layout changes where it lands.
    EXPECT_EQ(PartPixelRect(g, GetParam().layout, 0, 0, 480, 240), GetParam().rect);
}

// Layout 0 keeps the part at the origin. Layout 1 mirrors it across, layout 2 across and down,
// layout 3 down only. The sheet's last pixels are 20 + 960 − 1 = 979 and 60 + 480 − 1 = 539. The
// part keeps its 189 x 94 pixels, so mirrored it starts at 979 − 188 = 791 and 539 − 93 = 446.
INSTANTIATE_TEST_SUITE_P(Layouts, PartRectTable,
                         ::testing::Values(LayoutCase{0, {20, 60, 208, 153}},
                                           LayoutCase{1, {791, 60, 979, 153}},
                                           LayoutCase{2, {791, 446, 979, 539}},
                                           LayoutCase{3, {20, 446, 208, 539}}));

TEST(PartRect, AMirroredPartEndsAtTheSheetsLastPixelLikeItsImage) {
    // No kerf, so there is no shrink and a part fills its whole pixel span.
    const PlanGeometry g = ComputePlanGeometry({1000, 600}, 20, 2440, 1220, 0, 0);
    // A part the size of the sheet covers the full rectangle from the origin. Mirroring it in any
    // layout must give back the same rectangle.
    const PixelRect asPacked = PartPixelRect(g, 0, 0, 0, 2440, 1220);
    EXPECT_EQ(asPacked, (PixelRect{20, 60, 980, 540}));
    for (int layout = 1; layout <= 3; ++layout)
        EXPECT_EQ(PartPixelRect(g, layout, 0, 0, 2440, 1220), asPacked);
    // A part at the far end of the packed sheet lands at the near end when mirrored.
    EXPECT_EQ(PartPixelRect(g, 1, 1220, 0, 1220, 610).left, 20);
    EXPECT_EQ(PartPixelRect(g, 3, 0, 610, 1220, 610).top, 60);
}

// One edging case: the colours stored for edges 1 to 4 (−1 meaning none), the part type and the
// turned flag. The expected colours are listed per drawn side in the order bottom, top, left,
// right.
struct EdgeCase {
    const char* name;
    std::array<double, 4> edges; // edge 1..4
    int partType;
    bool turned;
    std::array<double, 4> sides; // bottom, top, left, right
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class EdgeSides : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeSides, EdgesLandOnTheirSides) {
    EXPECT_EQ(EdgeSideColors(GetParam().edges, GetParam().partType, GetParam().turned), GetParam().sides);
}

// By these rows, turning puts edge 1 on the left, 2 on the right, 3 at the bottom and 4 at the
// top. Types 7, 21 and 31 swap left and right. Type 34 turned swaps bottom and top. Type 8 keeps
// the entered order.
INSTANTIATE_TEST_SUITE_P(
    Parts, EdgeSides,
    ::testing::Values(EdgeCase{"AsEntered", {1, 2, 3, 4}, 0, false, {1, 2, 3, 4}},
                      EdgeCase{"TurnedEdgeOneOnlyIsOnTheLeft", {255, -1, -1, -1}, 0, true, {-1, -1, 255, -1}},
                      EdgeCase{"Turned", {1, 2, 3, 4}, 0, true, {4, 3, 1, 2}},
                      EdgeCase{"TypeSevenSwapsLeftAndRight", {1, 2, 3, 4}, 7, false, {1, 2, 4, 3}},
                      EdgeCase{"TypeTwentyOneSwaps", {1, 2, 3, 4}, 21, false, {1, 2, 4, 3}},
                      EdgeCase{"TypeThirtyOneSwaps", {1, 2, 3, 4}, 31, false, {1, 2, 4, 3}},
                      EdgeCase{"TypeThirtyFourTurnedSwapsFirst", {1, 2, 3, 4}, 34, true, {3, 4, 1, 2}},
                      EdgeCase{"TypeEightKeepsThem", {1, 2, 3, 4}, 8, false, {1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds shared part details with the given cabinet, description and part id. Every other field is
// left at its default.
std::shared_ptr<TPartDetails> Details(const QString& cabinet, const QString& description, const QString& id) {
    auto d = std::make_shared<TPartDetails>();
    d->Cabinet = cabinet;
    d->Description = description;
    d->PartID = id;
    return d;
}

// printedId picks the identifier: 0 prints the cabinet, 1 the part id, 2 both around the
// description.
TEST(PartText, ThePrintedIdentifierAndTheShortCodes) {
    TPart part;
    part.details = Details("12", "Side", "3");
    PartTextRules rules;
    const struct {
        int printedId;
        const char* text;
    } cases[] = {{0, "12=Side"}, {1, "3=Side"}, {2, "12=Side=3"}};
    for (const auto& c : cases) {
        rules.printedId = c.printedId;
        EXPECT_EQ(PartText(part, rules), QString::fromLatin1(c.text)) << c.printedId;
    }
    // Texts that are no numbers count as 0.
    part.details = Details("A7", "Shelf", "");
    rules.printedId = 2;
    EXPECT_EQ(PartText(part, rules), QStringLiteral("0=Shelf=0"));

    // The short code, with P for a pull-out front whose third door number is 1.
    rules.useCode = true;
    // The code callback returns DF for type 20 and LS for every other type.
    rules.partCode = [](int type) { return type == 20 ? QStringLiteral("DF") : QStringLiteral("LS"); };
    rules.printedId = 0;
    auto front = Details("4", "Drawer front", "9");
    part.details = front;
    part.PartType = 20;
    EXPECT_EQ(PartText(part, rules), QStringLiteral("4=DF"));
    // front is the same object part.details points to, so this change shows in the next PartText
    // call without reassigning.
    front->Doors[2] = 1;
    EXPECT_EQ(PartText(part, rules), QStringLiteral("4=PF"));
    // The third door number is still 1, yet a type 1 part prints its plain code. The P applies to
    // the type 20 front here.
    part.PartType = 1;
    EXPECT_EQ(PartText(part, rules), QStringLiteral("4=LS"));
}

TEST(StoredColor, ReadsBlueGreenRedAndNoneBelowZero) {
    // 15780518 is 0xF0CAA6. The low byte 0xA6 = 166 is red, 0xCA = 202 is green and the high byte
    // 0xF0 = 240 is blue.
    EXPECT_EQ(StoredColor(15780518), QColor(166, 202, 240));
    EXPECT_EQ(StoredColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_FALSE(StoredColor(-1).isValid());
}

// Fixture that paints onto a 1000 x 600 RGB image. Parts live in a deque so the pointers handed to
// the sheet stay valid, and a selected part can be set between paints.
class PaintedSheet : public ::testing::Test {
protected:
    // Filled first, so any pixel the painter leaves untouched reads back as the background.
    PaintedSheet() : image(1000, 600, QImage::Format_RGB32) { image.fill(style.background); }
    // Adds a part on sheet 0 with Door details. The returned reference stays valid while more
    // parts are added.
    TPart& addPart(double x, double y, double length, double width, bool rotated = false) {
        TPart& p = parts.emplace_back();
        p.x = x;
        p.y = y;
        p.length = length;
        p.width = width;
        p.rotated = rotated;
        p.sheet = 0;
        p.details = Details("1", "Door", "1");
        return p;
    }
    // Paints all parts on a 2440 x 1220 sheet with a 3 mm kerf in the chosen layout and returns
    // what was drawn. The QPainter ends when it goes out of scope, before the pixels are read.
    std::vector<DrawnPart> paint(int layout = 0) {
        SheetDrawing sheet;
        sheet.geometry = ComputePlanGeometry(image.size(), kViewMargin, 2440, 1220, 0, 3);
        sheet.layout = layout;
        sheet.kerf = 3;
        sheet.selected = selected;
        for (const TPart& p : parts)
            sheet.parts.push_back(&p);
        QPainter painter(&image);
        return PaintSheet(painter, sheet, style);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }

    PlanStyle style;
    std::deque<TPart> parts;
    // Null means no part is drawn as selected.
    const TPart* selected = nullptr;
    QImage image;
};

TEST_F(PaintedSheet, PartsAreFilledNumberedAndFoundByTheirRectangles) {
    addPart(0, 0, 1200, 600);
    // The second part starts 3 mm after the first and is turned, so it takes the turned fill.
    addPart(1203, 0, 600, 1200, true);
    const std::vector<DrawnPart> drawn = paint();
    ASSERT_EQ(drawn.size(), 2u);
    // Numbers follow the order of the parts, starting at 1.
    EXPECT_EQ(drawn[0].number, 1);
    EXPECT_EQ(drawn[1].number, 2);
    // The rectangle reported for a drawn part is the one PartPixelRect gives for layout 0, so
    // clicks can be matched against it.
    EXPECT_EQ(drawn[0].rect,
              PartPixelRect(ComputePlanGeometry(image.size(), 20, 2440, 1220, 0, 3), 0, 0, 0, 1200, 600));
    // Inside the first part away from its text: the part fill; the turned one: the turned fill.
    EXPECT_EQ(at(drawn[0].rect.left + 30, drawn[0].rect.bottom - 30), style.partFill);
    EXPECT_EQ(at(drawn[1].rect.right - 30, drawn[1].rect.top + 30), style.rotatedFill);
    // The sheet beyond the parts is white, the frame black, outside the panel colour.
    EXPECT_EQ(at(960, 300), QColor(Qt::white));
    EXPECT_EQ(at(979, 300), QColor(Qt::black));
    EXPECT_EQ(at(990, 300), style.background);
}

TEST_F(PaintedSheet, TheSelectedPartTakesTheSelectedFill) {
    addPart(0, 0, 1200, 600);
    const std::vector<DrawnPart> first = paint();
    // The pointer returned by the first paint identifies the part. The second paint draws over the
    // same image.
    selected = first[0].part;
    style.selectedFill = QColor(0, 200, 0);
    paint();
    EXPECT_EQ(at(first[0].rect.left + 30, first[0].rect.bottom - 30), QColor(0, 200, 0));
}

TEST_F(PaintedSheet, EdgingIsDrawnOnItsSideInItsColour) {
    TPart& part = addPart(0, 0, 1200, 600);
    auto details = Details("1", "Door", "1");
    // Stored colours keep red in the low byte, so 0x0000FF on edge 1 is drawn red.
    details->edgeColor = {0x0000FF, -1, -1, -1}; // edge 1, red
    part.details = details;
    const PixelRect r = paint()[0].rect;
    const int midX = (r.left + r.right) / 2 - 80;
    // Edge 1 lands on the bottom side, two pixels inside. The top side has no edging and shows the
    // plain fill, and the left side is not red either.
    EXPECT_EQ(at(midX, r.bottom - 2), QColor(Qt::red));
    EXPECT_EQ(at(midX, r.top + 2), style.partFill);
    EXPECT_NE(at(r.left + 2, r.top + 40), QColor(Qt::red));
}

TEST(PlanDetail, AboveEightMillimetresPerPixelPartsHaveNoRectanglesToClick) {
    TPart part;
    part.length = 600;
    part.width = 300;
    part.details = Details("1", "Door", "1");
    SheetDrawing sheet;
    // At this size the sheet is drawn plainly, as the thumbnail row of the geometry table shows.
    sheet.geometry = ComputePlanGeometry({200, 100}, kThumbnailMargin, 2440, 1220, 0, 3);
    sheet.parts = {&part};
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    const std::vector<DrawnPart> drawn = PaintSheet(painter, sheet, PlanStyle{});
    ASSERT_EQ(drawn.size(), 1u);
    // The part is still listed but its rectangle is empty, so nothing can be clicked.
    EXPECT_EQ(drawn[0].rect, PixelRect{});
}

TEST(PartTextFit, TheTextNeedsItsWidthAndTwoLinesAcross) {
    const QFont font = CanvasFont(PlanStyle{});
    const QString text = QStringLiteral("12=Side=3");
    const int w = QFontMetrics(font).horizontalAdvance(text);
    const int h = QFontMetrics(font).height();
    const int across = w + 2 * h + 4; // plus the 2-pixel margin on both sides
    // Exactly the needed width fits, and one pixel less does not.
    EXPECT_TRUE(PartTextFits(text, {0, 0, across, 50}, false, font));
    EXPECT_FALSE(PartTextFits(text, {0, 0, across - 1, 50}, false, font));
    // A turned part measures down.
    EXPECT_TRUE(PartTextFits(text, {0, 0, 50, across}, true, font));
    // Turned, the same box is measured along its height, which is only 50 here.
    EXPECT_FALSE(PartTextFits(text, {0, 0, across, 50}, true, font));
}

TEST(Thumbnail, ASheetWithoutPartsIsYellow) {
    QImage image(180, 80, QImage::Format_RGB32);
    // Gray is painted over entirely: the given colour fills outside the sheet and yellow fills the
    // empty sheet.
    image.fill(Qt::gray);
    SheetDrawing sheet;
    sheet.geometry = ComputePlanGeometry(image.size(), kThumbnailMargin, 2440, 1220, 0, 0);
    QPainter painter(&image);
    PaintThumbnail(painter, image.size(), QColor(Qt::darkGray), sheet, PlanStyle{});
    painter.end();
    EXPECT_EQ(image.pixelColor(90, 40), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(0, 40), QColor(Qt::darkGray));
}

TEST(PlanPicture, PrintedInColourOrInGreysOnWhite) {
    TPart plain, turned;
    plain.length = turned.length = 1000;
    plain.width = turned.width = 500;
    turned.x = 1003;
    turned.rotated = true;
    SheetDrawing sheet;
    // The geometry for the fixed picture size used by kPlanPictureSize.
    sheet.geometry = PlanPictureGeometry(2440, 1220, 0, 3);
    sheet.parts = {&plain, &turned};
    PlanStyle style;
    style.background = QColor(200, 200, 200);
    const auto paint = [&](const PlanPictureOptions& options) {
        QImage image(kPlanPictureSize, QImage::Format_RGB32);
        // A black start makes any pixel the picture fails to paint stand out.
        image.fill(Qt::black);
        QPainter painter(&image);
        const std::vector<DrawnPart> drawn = PaintPlanPicture(painter, sheet, style, options);
        painter.end();
        // Samples 10 pixels into each part from its top-left corner.
        const QPoint inPlain = drawn[0].rect.toQRect().topLeft() + QPoint(10, 10);
        const QPoint inTurned = drawn[1].rect.toQRect().topLeft() + QPoint(10, 10);
        return std::array<QColor, 3>{image.pixelColor(2, 2), image.pixelColor(inPlain),
                                     image.pixelColor(inTurned)};
    };
    // By these rows, the first option keeps the part colours and the second paints white around
    // the sheet. With the first option false the parts become white and light grey. With the
    // second false the surround takes the style's background.
    EXPECT_EQ(paint({true, true}),
              (std::array<QColor, 3>{QColor(Qt::white), style.partFill, style.rotatedFill}));
    EXPECT_EQ(paint({false, true}),
              (std::array<QColor, 3>{QColor(Qt::white), QColor(Qt::white), QColor(224, 224, 224)}));
    EXPECT_EQ(paint({true, false})[0], style.background);
}

} // namespace
