#pragma once

#include "ui/TransitionOrigin.h"

#include <QRect>

#include <functional>
#include <optional>

class QWidget;

namespace sonolux {

// How long a window's outline flies between its origin and its place. The
// window itself is shown or hidden at once: nothing waits for the flight.
inline constexpr int kTransitionMilliseconds = 180;

// The notification area's rectangle, asked when a transition needs it (the
// tray icon answers; without one origins 10 and 11 fall back).
void SetTrayAreaLookup(std::function<std::optional<QRect>()> lookup);

// The screen, pointer, active window and notification area as they are now,
// on the screen of the given window (or the primary screen).
TransitionScene CurrentTransitionScene(const QWidget* window);

// A caption-like outline flying from one screen rectangle to another.
// Returns at once unless waitForIt is set, in which case it returns when the
// flight is over (for a program about to end).
void FlyTransition(const QRect& from, const QRect& to, bool waitForIt = false);

// AnimatedShow: shows the window at once while its outline grows out of the
// origin. With withMessage, the first-run message window "MsgForm" is placed
// centred across the screen just above the window and shown.
void AnimatedShow(QWidget* window, int origin, bool withMessage = false);

// AnimatedHide: a window that is not visible is left alone (and stays
// loaded). Otherwise its outline shrinks into the origin, the window hides
// and is closed. With alsoMessage, a visible "MsgForm" hides first.
void AnimatedHide(QWidget* window, int origin, bool alsoMessage = true);

} // namespace sonolux
