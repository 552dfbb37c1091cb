/*
 * When a wheel turns over a widget of the window that holds a focused grid, the event is
 * redirected to that grid's viewport, centred on it, and the original event is consumed.
 * focusedGrid finds the grid by walking up from the focus widget. Wheel events over the grid
 * itself, or in other windows, are left alone.
 */
#include "ui/wheel_redirect.h"

#include "ui/grid_view.h"

#include <QApplication>
#include <QWheelEvent>

// The walk stops at the top-level window, so a grid in a parent window is never found.
GridView* WheelToFocusedGrid::focusedGrid(QWidget* focus) {
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<GridView*>(w)) return grid;
        if (w->isWindow()) break;
    }
    return nullptr;
}

bool WheelToFocusedGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    GridView* grid = focusedGrid(QApplication::focusWidget());
    if (!grid || !grid->isVisible() || grid->window() != target->window()) return false;
    // Wheel events over the grid or its children already scroll it through normal handling.
    if (grid == target || grid->isAncestorOf(target)) return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    QWidget* viewport = grid->viewport();
    QWheelEvent moved(QPointF(viewport->rect().center()), wheel->globalPosition(), wheel->pixelDelta(),
                      wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                      wheel->inverted(), wheel->source(), wheel->pointingDevice());
    QCoreApplication::sendEvent(viewport, &moved);
    return true;
}
