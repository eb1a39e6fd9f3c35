#pragma once

#include <QString>

namespace sonolux::test {

// Keys and clicks sent to a window of the X server the test runs on, as a
// user would give them, through the xdotool program (for windows that are
// not Qt's, such as a player's own full screen window).
bool HaveXdotool();

// The id of a visible top-level window of this process whose class is
// `windowClass` ("mpv"); empty when there is none. Windows of other tests on
// the same display are left out.
QString FindOwnWindow(const QString& windowClass);

// Gives `window` the keyboard focus and presses `key` (an X key name:
// "Escape", "F12").
bool PressKey(const QString& window, const QString& key);

// Double-clicks the left button in the middle of `window`.
bool DoubleClick(const QString& window);

// Clicks the right button once in the middle of `window`.
bool RightClick(const QString& window);

// The value of an X property of `window` as the xprop program prints it
// ("_NET_WM_STATE(ATOM) = _NET_WM_STATE_ABOVE, ..."); empty when xprop is
// missing or the window has no such property.
QString WindowProperty(quint64 window, const QString& property);

} // namespace sonolux::test
