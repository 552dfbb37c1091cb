#pragma once
// Where the main window opens: the placement saved at the last close, kept on a screen and never smaller
// than the window's minimum size. Widget-free, so it is tested with screens made up.

#include <QList>
#include <QRect>
#include <QSize>

// The smallest client area of the main window.
inline constexpr QSize kMainWindowMinimumSize{957, 500};

// The saved left, top, width and height made usable: the size is at least minimum (a saved size below it,
// such as a fresh config.ini's, grows to it) and at most the screen's, unless the minimum is larger; the
// window goes onto the screen that holds most of it (the first one when none does) and is moved inside it.
// With no screens at all the saved position stays.
QRect PlaceWindow(const QRect& saved, const QSize& minimum, const QList<QRect>& availableScreens);
