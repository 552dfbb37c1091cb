// The sheet view of the layout page: parts found under the pointer, the wheel zooming around the pointer,
// panning by dragging, and fit.
#include "ui/layout_view.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace {

// Fixture with one sheet of 2440 by 1220 and a kerf of 3, holding two parts. The first is 1200 by
// 600 at the corner. The second is 600 by 600 at x 1203, one kerf past the first part's end, so
// the cut between them runs from 1200 to 1203.
class LayoutViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each array is x, y, length and width in millimetres, and both parts lie on sheet 0.
        for (const auto& [x, y, l, w] : {std::array<double, 4>{0, 0, 1200, 600}, {1203, 0, 600, 600}}) {
            TPart& p = parts.emplace_back();
            p.x = x;
            p.y = y;
            p.length = l;
            p.width = w;
            p.sheet = 0;
            auto d = std::make_shared<TPartDetails>();
            d->Description = QStringLiteral("Door");
            p.details = d;
        }
        LayoutView::Sheet sheet;
        sheet.length = 2440;
        sheet.width = 1220;
        sheet.kerf = 3;
        // The sheet keeps only the addresses of the parts, so they must outlive the view's use of
        // them.
        for (const TPart& p : parts)
            sheet.parts.push_back(&p);
        // The size is set before the sheet and the show. The starting geometry the tests read is
        // the same one fit() gives back later.
        view.resize(1000, 600);
        view.setSheet(sheet);
        view.show();
    }
    // Pixel centre of a part's drawn rectangle in the view. The index follows the order of
    // sheet.parts.
    QPoint centreOf(int part) const { return view.drawnParts()[std::size_t(part)].rect.toQRect().center(); }
    void wheel(QPoint at, int notches) {
        // A vertical wheel event of 120 angle units per notch, with positive values rolling up. It
        // is sent straight to the view, so the new geometry can be read at once.
        QWheelEvent event(QPointF(at), QPointF(view.mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    }

    // A deque, because emplace_back on it never moves the parts already stored, so the pointers
    // pushed into sheet.parts stay valid.
    std::deque<TPart> parts;
    LayoutView view;
};

TEST_F(LayoutViewTest, APressOnAPartNamesItAndItsKeysAndAPressBesideNamesNone) {
    QSignalSpy pressed(&view, &LayoutView::partPressed);
    QSignalSpy released(&view, &LayoutView::partReleased);
    // Ctrl-click on the second part: the pressed signal carries the part index and the held
    // modifiers, and the release names the same part.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, centreOf(1));
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed[0][0].toInt(), 1);
    EXPECT_EQ(pressed[0][1].value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(released[0][0].toInt(), 1);
    // The sheet beyond the parts.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(950, 300));
    EXPECT_EQ(pressed.size(), 1);
    EXPECT_EQ(view.partAt(QPoint(950, 300)), -1);
}

TEST_F(LayoutViewTest, TheWheelZoomsAroundThePointerAndFitShowsTheWholeSheet) {
    const PlanGeometry before = view.geometry();
    const QPoint anchor = centreOf(0);
    // The sheet point under the pointer, in millimetres.
    const auto sheetPoint = [&](const PlanGeometry& g) {
        // Scale is millimetres per pixel, so the pixel offset from the sheet origin times the
        // scale gives the sheet position under the pointer.
        return QPointF((anchor.x() - g.originX) * g.scale, (anchor.y() - g.originY) * g.scale);
    };
    const QPointF under = sheetPoint(before);
    wheel(anchor, 3);
    const PlanGeometry zoomed = view.geometry();
    // Three notches up make each pixel 1.25 cubed, about 1.95, times fewer millimetres. The
    // tolerance is 2% of the old scale.
    EXPECT_NEAR(zoomed.scale, before.scale / std::pow(1.25, 3), before.scale * 0.02);
    EXPECT_NEAR(sheetPoint(zoomed).x(), under.x(), 2 * zoomed.scale + 1);
    EXPECT_NEAR(sheetPoint(zoomed).y(), under.y(), 2 * zoomed.scale + 1);
    EXPECT_EQ(view.partAt(anchor), 0);
    // Zooming out past the whole sheet stops at it.
    wheel(anchor, -10);
    EXPECT_EQ(view.geometry(), before);
    wheel(anchor, 2);
    view.fit();
    EXPECT_EQ(view.geometry(), before);
}

TEST_F(LayoutViewTest, DraggingBesideThePartsPansTheSheet) {
    const PlanGeometry before = view.geometry();
    // A middle-button drag from 500,300 to 560,270 moves by +60 and -30 pixels. The origin moves
    // by exactly that, and the scale stays the same.
    QTest::mousePress(&view, Qt::MiddleButton, Qt::NoModifier, QPoint(500, 300));
    QMouseEvent move(QEvent::MouseMove, QPointF(560, 270), QPointF(view.mapToGlobal(QPoint(560, 270))),
                     Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::MiddleButton, Qt::NoModifier, QPoint(560, 270));
    EXPECT_EQ(view.geometry().originX, before.originX + 60);
    EXPECT_EQ(view.geometry().originY, before.originY - 30);
    EXPECT_EQ(view.geometry().scale, before.scale);
}

TEST_F(LayoutViewTest, TheSawsCutsAreDrawnNumberedAcrossTheSheetAndMirroredWithIt) {
    // The cut between the two parts: kerf band from 1200 to 1203, across the whole sheet width.
    view.setCuts({{1, CutAxis::X, 1200, 0, 1220}});
    // Counts the strongly red pixels in a 13 by 13 box around a point of the grabbed image.
    const auto redAround = [&](QPoint centre) {
        const QImage image = view.grab().toImage();
        int red = 0;
        for (int dx = -6; dx <= 6; ++dx)
            for (int dy = -6; dy <= 6; ++dy) {
                const QColor c = image.pixelColor(centre + QPoint(dx, dy));
                if (c.red() > 180 && c.green() < 60 && c.blue() < 60) ++red;
            }
        return red;
    };
    const PlanGeometry g = view.geometry();
    // 1201.5 is the middle of the 3 mm kerf band, turned into pixels by dividing by the scale.
    const int x = g.originX + int(std::lround(1201.5 / g.scale));
    const int y = g.originY + g.sheetHeightPx / 2;
    EXPECT_GT(redAround({x, y}), 5) << "the number's box at the middle of the cut";
    EXPECT_GT(redAround({x, g.originY + 20}), 0) << "the line along the cut";
    // Mirrored left-right, the cut lies as far from the right edge.
    LayoutView::Sheet sheet = *view.sheet();
    // Layout 1 mirrors the sheet left to right. The cut is then drawn at the same distance from
    // the right edge, and nothing red is left at the old place.
    sheet.layout = 1;
    view.setSheet(sheet);
    EXPECT_GT(redAround({g.originX + g.sheetWidthPx - (x - g.originX), y}), 5);
    EXPECT_EQ(redAround({x, y}), 0);
    view.setCuts({});
    EXPECT_EQ(redAround({g.originX + g.sheetWidthPx - (x - g.originX), y}), 0);
}

} // namespace
