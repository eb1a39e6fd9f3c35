#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

namespace sonolux {

// Where a window's opening grows from and its closing shrinks to.
enum class TransitionOrigin
{
    UpperLeft = 0,
    TopMiddle = 1,
    UpperRight = 2,
    LeftMiddle = 3,
    Centre = 4,
    RightMiddle = 5,
    LowerLeft = 6,
    BottomMiddle = 7,
    LowerRight = 8,
    CentreToo = 9,
    TrayArea = 10,
    TrayAreaToo = 11,
    MousePointer = 12,
    ActiveWindow = 13
};

// What the origins are measured on.
struct TransitionScene
{
    QRect desktop;                 // the screen, in pixels
    QPoint pointer;                // the mouse pointer
    QRect activeWindow;            // null when no window of the program is active
    std::optional<QRect> trayArea; // the notification area, when there is one
};

// value / 2 rounded to the nearest integer, an exact half to the even one.
int HalfRoundedToEven(int value);

// The origin as a rectangle one pixel wide and high; the notification area's
// origins are a strip one pixel wide at the area's horizontal centre, as tall
// as the area. Without a notification area they are an empty rectangle at
// the screen's upper left corner; without an active window origin 13 is the
// screen's centre. A number outside the table counts as the centre.
QRect TransitionOriginRect(int origin, const TransitionScene& scene);

} // namespace sonolux
