// The grid of the table editors, painted: the current row's fill, the row lines, the tinted titles and the
// sort marks, with the custom drawing on and off.
#include "ui/grid_view.h"
#include "ui/wheel_redirect.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Fixture for painting tests: a four-row, three-column model in a GridView whose three 120-pixel
// columns fit inside its 420-pixel width. Each test reads single pixels from a grab of the whole
// widget, so every point is converted to grid coordinates first.
class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setHorizontalHeaderLabels({"Material", "Edging", "Quantity"});
        for (int r = 0; r < 4; ++r)
            model.appendRow({new QStandardItem(QStringLiteral("Oak %1").arg(r)), new QStandardItem("W1---"),
                             new QStandardItem(QString::number(r + 1))});
        // The model has to be set before the widths, because the header sections that
        // setColumnWidth sizes exist only once the grid has a model.
        grid.setModel(&model);
        grid.resize(420, 220);
        grid.setColumnWidth(0, 120);
        grid.setColumnWidth(1, 120);
        grid.setColumnWidth(2, 120);
        // Each title name gets a number. The sort calls and the titleClicked signal use these
        // numbers rather than column positions: Quantity at column 2 has tag 3, so
        // setSortColumn(3) marks column 2 and a click on column 2 reports tag 3.
        grid.setFieldTags({{"Material", 1}, {"Edging", 2}, {"Quantity", 3}});
        // Lower case on purpose: the Edging title is still tinted, which shows that the list is
        // matched without regard to letter case.
        grid.setAltList({"edging"});
        // Showing the grid and processing events lays it out, so visualRect, the header positions
        // and grab all see the final geometry.
        grid.show();
        QApplication::processEvents();
    }
    // The grid as painted.
    QImage picture() { return grid.grab().toImage(); }
    // A point of a data cell, in the grid's coordinates: its right end, away from the text.
    QPoint cellPoint(int row, int column, int fromBottom) const {
        // visualRect is in viewport coordinates. Mapping through the viewport adds the header
        // height and frame, because the grab covers the whole widget.
        const QRect cell = grid.visualRect(model.index(row, column));
        // fromBottom 0 picks the cell's last pixel row, where the row line is drawn; 5 lands
        // inside the fill. Taking x four pixels from the right edge keeps the point off the
        // left-aligned text.
        return grid.viewport()->mapTo(&grid, QPoint(cell.right() - 4, cell.bottom() - fromBottom));
    }
    QRect titleRect(int column) const {
        const QHeaderView* header = grid.horizontalHeader();
        // sectionViewportPosition is relative to the header, so the point is mapped into the grid
        // like the cells are.
        const QPoint topLeft = header->mapTo(&grid, QPoint(header->sectionViewportPosition(column), 0));
        return {topLeft, QSize(header->sectionSize(column), header->height())};
    }
    // How many pixels of the title's left part (where the mark goes) are dark.
    int darkPixelsAtTitleStart(const QImage& image, int column) const {
        const QRect r = titleRect(column);
        int dark = 0;
        // Samples a 14 by 12 box starting 4 pixels right of and 2 pixels below the title's corner,
        // counting pixels whose gray level is below 100.
        for (int x = r.left() + 4; x < r.left() + 18; ++x)
            for (int y = r.top() + 2; y < r.top() + 14; ++y)
                if (qGray(image.pixel(x, y)) < 100) ++dark;
        return dark;
    }
    QColor at(const QImage& image, QPoint p) const { return image.pixelColor(p); }

    QStandardItemModel model;
    // Declared after the model, so the grid is destroyed first and never outlives the model it
    // shows.
    GridView grid;
};

TEST_F(GridViewTest, TheCurrentRowIsFilledAndEveryRowHasItsLine) {
    grid.setCurrentIndex(model.index(2, 0));
    // setCurrentIndex also selects the cell. Clearing the selection makes the pixels show the
    // current-row fill rather than the selection colour.
    grid.clearSelection();
    const QImage image = picture();
    EXPECT_EQ(at(image, cellPoint(2, 1, 5)), grid.activeColor());
    EXPECT_EQ(at(image, cellPoint(2, 2, 5)), grid.activeColor())
        << "the whole row, not only the current cell";
    EXPECT_NE(at(image, cellPoint(1, 1, 5)), grid.activeColor());
    // The line check runs on every row, including the current one, so the fill does not cover the
    // line.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(at(image, cellPoint(row, 1, 0)), grid.rowColor()) << "row line of row " << row;

    // The fill follows the current row, also when the selection shows elsewhere.
    grid.selectRow(3);
    // NoUpdate moves the current index to row 0 while row 3 stays selected. The fill must follow
    // the current index and show on neither the old current row nor the selected one.
    grid.selectionModel()->setCurrentIndex(model.index(0, 0), QItemSelectionModel::NoUpdate);
    const QImage moved = picture();
    EXPECT_EQ(at(moved, cellPoint(0, 1, 5)), grid.activeColor());
    EXPECT_NE(at(moved, cellPoint(2, 1, 5)), grid.activeColor());
    EXPECT_NE(at(moved, cellPoint(3, 1, 5)), grid.activeColor());
}

TEST_F(GridViewTest, WithoutTheCustomRowNoFillNoLineAndNoTintButTheSortMarkStays) {
    grid.setCurrentIndex(model.index(1, 0));
    grid.clearSelection();
    // Tag 2 is Edging, so the ascending mark goes at the start of column 1's title.
    grid.setSortColumn(2);
    const QImage custom = picture();
    const QColor tint = grid.palette().color(QPalette::ToolTipBase);
    const QColor plain = grid.palette().color(QPalette::Button);
    // Forty pixels right of a 120-pixel title's centre lies past the text, where only the
    // background shows.
    const QPoint edgingTitle = titleRect(1).center() + QPoint(40, 0);
    const QPoint quantityTitle = titleRect(2).center() + QPoint(40, 0);
    EXPECT_EQ(at(custom, edgingTitle), tint) << "Edging is in the tinted list (letter case aside)";
    EXPECT_EQ(at(custom, quantityTitle), plain);
    const int markWithCustomRow = darkPixelsAtTitleStart(custom, 1);
    EXPECT_GT(markWithCustomRow, 10);

    // With the custom row off, the fill, the row line and the title tint all go, but the sort mark
    // is still drawn.
    grid.setCustomRow(false);
    const QImage image = picture();
    EXPECT_NE(at(image, cellPoint(1, 1, 5)), grid.activeColor());
    EXPECT_NE(at(image, cellPoint(1, 1, 0)), grid.rowColor());
    EXPECT_EQ(at(image, edgingTitle), plain);
    EXPECT_GT(darkPixelsAtTitleStart(image, 1), 10) << "the mark still shows";
}

TEST_F(GridViewTest, TheSortMarkShowsOnTheSortedFieldAndTurnsWithTheDirection) {
    const QImage unsorted = picture();
    // The title text itself reaches into the sampled box, so even the unmarked title counts some
    // dark pixels; the mark is judged against that.
    const int textOnly = darkPixelsAtTitleStart(unsorted, 2);
    // "Quantity" starts right at the text position; the mark pushes it to the right.
    EXPECT_GT(textOnly, 0);

    grid.setSortColumn(3);
    const QImage ascending = picture();
    // A negative tag asks for the same field in descending order, which must draw a different
    // picture in the same box.
    grid.setSortColumn(-3);
    const QImage descending = picture();
    const QRect quantity = titleRect(2);
    const QImage upMark = ascending.copy(quantity.left() + 4, quantity.top() + 2, 14, 12);
    const QImage downMark = descending.copy(quantity.left() + 4, quantity.top() + 2, 14, 12);
    EXPECT_NE(upMark, downMark) << "image 1 for descending, image 0 for ascending";
    EXPECT_EQ(upMark, ascending.copy(quantity.left() + 4, quantity.top() + 2, 14, 12));
    // The other titles have no mark.
    EXPECT_EQ(darkPixelsAtTitleStart(descending, 0), darkPixelsAtTitleStart(unsorted, 0));

    // Fewer than two images: no mark, and the title text stays where it was.
    grid.setSortMarks({GridView::defaultSortMarks().first()});
    // With a single image, the whole Quantity title must match the unsorted picture pixel for
    // pixel, so neither a mark nor a text shift appears.
    EXPECT_EQ(picture().copy(titleRect(2)), unsorted.copy(titleRect(2)));
}

// NextSortColumn works on signed tags. A click on the sorted field flips its sign (11 gives -11,
// -11 gives 11). A click on any other field, or with nothing sorted (0), returns the clicked tag
// as positive, that is, ascending.
TEST(NextSortColumn, AClickTurnsTheSortedFieldAndSortsAnyOtherAscending) {
    struct Case {
        int sortColumn, clicked, next;
    };
    const Case cases[] = {
        {11, 11, -11}, // ascending turns descending
        {-11, 11, 11}, // and back
        {11, 4, 4},    // another field sorts ascending
        {-3, 4, 4},    {0, 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextSortColumn(c.sortColumn, c.clicked), c.next) << c.sortColumn << " " << c.clicked;
}

// The signal carries the column position and that title's tag from setFieldTags, so column 2 must
// report (2, 3).
TEST_F(GridViewTest, ATitleClickTellsTheOwnerTheFieldsTag) {
    std::vector<std::pair<int, int>> clicks;
    QObject::connect(&grid, &GridView::titleClicked,
                     [&](int column, int tag) { clicks.emplace_back(column, tag); });
    const QRect title = titleRect(2);
    // The click is delivered to the header's viewport, so the title centre is mapped back from
    // grid coordinates.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      grid.horizontalHeader()->viewport()->mapFrom(&grid, title.center()));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(2, 3));
}

TEST_F(GridViewTest, ColumnWidthsAreReadAndGivenByFieldNameWhateverTheLetterCase) {
    grid.setColumnWidth(1, 90);
    // Widths come back as name and width pairs in column order, picking up the 90 just set.
    const QList<ColumnWidth> widths = grid.columnWidths();
    EXPECT_EQ(widths, (QList<ColumnWidth>{{"Material", 120}, {"Edging", 90}, {"Quantity", 120}}));

    // Names are matched ignoring case. NoSuchField matches no column and is skipped, and Edging,
    // which is not in the list, keeps 90.
    grid.applyColumnWidths({{"quantity", 48}, {"NoSuchField", 300}, {"MATERIAL", 200}});
    EXPECT_EQ(grid.columnWidth(0), 200);
    EXPECT_EQ(grid.columnWidth(1), 90);
    EXPECT_EQ(grid.columnWidth(2), 48);
}

// A wheel turned at `over`, one notch down.
void TurnWheel(QWidget* over) {
    // The event is sent rather than posted, so the application-wide event filter handles it before
    // the scroll bar value is read.
    const QPointF inside(over->rect().center());
    // An angle delta of -120 is one standard wheel notch towards the user, which scrolls down; the
    // pixel delta is left empty.
    QWheelEvent wheel(inside, over->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
}

TEST(WheelToFocusedGrid, TheWheelScrollsTheFocusedGridFromAnywhereInItsWindowOnly) {
    // Three hundred rows in a 300-pixel window give the vertical scroll bar room to move.
    QStandardItemModel rows(300, 2);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Jobs"), &window);
    auto* grid = new GridView(&window);
    grid->setModel(&rows);
    layout->addWidget(label);
    layout->addWidget(grid);
    window.resize(300, 300);
    QLabel otherWindow(QStringLiteral("elsewhere"));
    WheelToFocusedGrid redirect;
    // The filter sits on the application, so it sees wheel events aimed at any widget of any
    // window.
    qApp->installEventFilter(&redirect);
    window.show();
    otherWindow.show();
    window.activateWindow();
    // Keyboard focus can only be given inside the active window, so the test waits until it is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), grid);

    QScrollBar* bar = grid->verticalScrollBar();
    // The wheel over the label reaches the focused grid, which scrolls from 0.
    TurnWheel(label);
    const int afterLabel = bar->value();
    EXPECT_GT(afterLabel, 0);
    TurnWheel(grid->viewport());
    EXPECT_GT(bar->value(), afterLabel);
    const int afterGrid = bar->value();
    // The other top-level window does not hold the grid, so its wheel leaves the scroll bar where
    // it was.
    TurnWheel(&otherWindow);
    EXPECT_EQ(bar->value(), afterGrid);

    // With the focus away from the grid the label keeps its wheel.
    label->setFocusPolicy(Qt::StrongFocus);
    label->setFocus();
    TurnWheel(label);
    EXPECT_EQ(bar->value(), afterGrid);
    // The filter is removed before redirect goes out of scope at the end of the test.
    qApp->removeEventFilter(&redirect);
}

} // namespace
