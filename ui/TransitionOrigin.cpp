/*
 * Gives each origin number a one-pixel rectangle on the scene's desktop, with its centre and edges
 * derived from the desktop rectangle. The notification area's origins are a one-pixel-wide strip
 * instead. A number outside the table, a centre number, or origin 13 with no active window all end
 * at the desktop centre.
 */
#include "ui/TransitionOrigin.h"

namespace sonolux {

// Example: 7 gives half 3, which is odd, so 4; 5 gives 2, which is even, so 2; -3 gives half -1,
// which is odd, so -2.
int HalfRoundedToEven(int value)
{
    const int half = value / 2; // truncated toward zero
    if (value % 2 == 0)
        return half;
    // An exact half: of the two neighbours, the even one.
    const int other = value > 0 ? half + 1 : half - 1;
    return half % 2 == 0 ? half : other;
}

QRect TransitionOriginRect(int origin, const TransitionScene& scene)
{
    const QRect& d = scene.desktop;
    const int w = d.width();
    const int h = d.height();
    const int left = d.x();
    const int top = d.y();
    // Example: x 0 and width 1365 give 682, since 682.5 goes to the even neighbour.
    const int midX = left + HalfRoundedToEven(w);
    const int midY = top + HalfRoundedToEven(h);
    // The last pixel inside the desktop, not one past it.
    const int right = left + w - 1;
    const int bottom = top + h - 1;
    const auto point = [](int x, int y) { return QRect(x, y, 1, 1); };

    switch (origin) {
    case 0:
        return point(left, top);
    case 1:
        return point(midX, top);
    case 2:
        return point(right, top);
    case 3:
        return point(left, midY);
    case 5:
        return point(right, midY);
    case 6:
        return point(left, bottom);
    case 7:
        return point(midX, bottom);
    case 8:
        return point(right, bottom);
    case 10:
    case 11:
        // No tray area, or an empty one: an empty rectangle at the upper left, not a point.
        if (!scene.trayArea || scene.trayArea->isEmpty())
            return QRect(left, top, 0, 0);
        return QRect(scene.trayArea->x() + HalfRoundedToEven(scene.trayArea->width()),
                     scene.trayArea->y(), 1, scene.trayArea->height());
    case 12:
        return point(scene.pointer.x(), scene.pointer.y());
    case 13:
        // A null active window falls out of the switch to the centre.
        if (!scene.activeWindow.isNull())
            return point(scene.activeWindow.x(), scene.activeWindow.y());
        break;
    default:
        break;
    }
    return point(midX, midY);
}

} // namespace sonolux
