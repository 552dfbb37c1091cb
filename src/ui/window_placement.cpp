// Keeping the main window on a screen.
#include "ui/window_placement.h"

#include <algorithm>

namespace {

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// The start of a span of length inside [low, low + room), or low when it does not fit.
int clampInto(int start, int length, int low, int room) {
    return std::max(low, std::min(start, low + room - length));
}

} // namespace

QRect PlaceWindow(const QRect& saved, const QSize& minimum, const QList<QRect>& availableScreens) {
    QSize size = saved.size().expandedTo(minimum);
    if (availableScreens.isEmpty()) return {saved.topLeft(), size};

    const QRect wanted(saved.topLeft(), size);
    QRect screen = availableScreens.first();
    qint64 best = 0;
    for (const QRect& candidate : availableScreens) {
        const qint64 area = overlap(wanted, candidate);
        if (area > best) {
            best = area;
            screen = candidate;
        }
    }
    size = size.boundedTo(screen.size()).expandedTo(minimum);
    const int left = clampInto(saved.left(), size.width(), screen.left(), screen.width());
    const int top = clampInto(saved.top(), size.height(), screen.top(), screen.height());
    return {QPoint(left, top), size};
}
