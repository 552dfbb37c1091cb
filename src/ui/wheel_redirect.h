#pragma once
// The mouse wheel scrolls the grid that holds the keyboard focus, wherever the pointer is in its window.

#include <QObject>

class GridView;
class QWidget;

// Installed on the application: a wheel turned over another widget of the window whose focus is in a grid
// scrolls that grid instead. Wheels over the grid itself, and in windows without a focused grid, are left
// alone.
class WheelToFocusedGrid : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The grid the focus widget is, or lies in; null when none.
    static GridView* focusedGrid(QWidget* focus);
};
