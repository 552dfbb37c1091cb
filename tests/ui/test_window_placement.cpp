// Where the main window opens: the saved placement kept on a screen and never below the minimum size.
#include "ui/window_placement.h"

#include <gtest/gtest.h>

namespace {

// Each case gives a saved rectangle and the screens present; the placed rectangle must match
// exactly, and every result is also held to the minimum size.
TEST(PlaceWindow, KeepsTheWindowOnAScreenAndNeverBelowTheMinimumSize) {
    // The expected rectangles show this minimum as 957 by 500, since a saved size of zero becomes
    // exactly that.
    const QSize minimum = kMainWindowMinimumSize;
    const QRect wide(0, 0, 1920, 1040);
    // Ends at x 3200, so a 1000-wide window at x 2800 is pulled back to 2200, and y 600 plus 700
    // passes 1000, giving y 300.
    const QRect right(1920, 0, 1280, 1000); // a second screen to the right
    // Smaller than the minimum, this screen leaves the width at 957 but cuts the height to its
    // 600.
    const QRect small(0, 0, 800, 600);
    struct Case {
        const char* what;
        QRect saved;
        QList<QRect> screens;
        QRect placed;
    };
    // A window moved back meets the screen's right and bottom edges: 1000 by 700 on the 1920 by
    // 1040 screen lands at 920, 340.
    const Case cases[] = {
        {"a fresh config.ini (230 x 700) grows to the minimum width",
         {0, 0, 230, 700},
         {wide},
         {0, 0, 957, 700}},
        {"no size at all takes the minimum", {100, 50, 0, 0}, {wide}, {100, 50, 957, 500}},
        {"a placement that fits stays", {200, 100, 1200, 800}, {wide, right}, {200, 100, 1200, 800}},
        {"on the second screen it stays there",
         {2000, 100, 1000, 700},
         {wide, right},
         {2000, 100, 1000, 700}},
        {"a screen that is gone: onto the first", {5000, 3000, 1000, 700}, {wide}, {920, 340, 1000, 700}},
        {"above and left of the screen: moved in", {-400, -300, 1000, 700}, {wide}, {0, 0, 1000, 700}},
        {"hanging over the right edge: moved back",
         {1500, 500, 1000, 700},
         {wide, QRect(0, 1040, 200, 200)},
         {920, 340, 1000, 700}},
        {"mostly on the second screen: kept inside it",
         {2800, 600, 1000, 700},
         {wide, right},
         {2200, 300, 1000, 700}},
        {"larger than the screen: the screen's size", {0, 0, 4000, 3000}, {wide}, {0, 0, 1920, 1040}},
        {"a screen smaller than the minimum: the minimum, at its corner",
         {300, 200, 1000, 700},
         {small},
         {0, 0, 957, 600}},
        {"no screens: the saved position at least the minimum size",
         {10, 20, 100, 100},
         {},
         {10, 20, 957, 500}},
    };
    for (const Case& c : cases) {
        const QRect placed = PlaceWindow(c.saved, minimum, c.screens);
        EXPECT_EQ(placed, c.placed) << c.what;
        EXPECT_GE(placed.width(), minimum.width()) << c.what;
        EXPECT_GE(placed.height(), minimum.height()) << c.what;
    }
}

} // namespace
