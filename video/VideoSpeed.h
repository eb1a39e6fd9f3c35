#pragma once

#include <QString>

#include <optional>

namespace sonolux {

// The video window's speeds, in thousandths of the normal speed. The device
// keeps the pitch of the sound at every speed. The steps go as far as the
// main window's do: down to 1, and up without a bound of their own (the
// device refuses what it cannot play).
inline constexpr int kVideoSpeedMinimum = 1;
inline constexpr int kVideoSpeedStep = 20;

// The five fixed speeds of "Vitesse", in menu order: "Image par image",
// "Ralentie", "Normal", "Accélérée", "A fond".
inline constexpr int kVideoSpeedItems = 5;
int VideoSpeedOfItem(int item);

// The "Vitesse" item showing `speed`, if one does.
std::optional<int> VideoSpeedItemOf(int speed);

// The main window's speed item matching a video speed item ("Ralentie",
// "Normal", "Accélérée" are its items 0 to 2); nothing for the two extremes.
std::optional<int> MainSpeedItemOf(int videoItem);

// "Moins vite" (direction -1) and "Plus vite" (+1): one step, never below
// kVideoSpeedMinimum.
int SteppedVideoSpeed(int speed, int direction);

// The MCI parameters that set a speed: "speed 1000".
QString VideoSpeedParameters(int speed);

} // namespace sonolux
