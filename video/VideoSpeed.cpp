/*
 * Maps the five "Vitesse" items to speeds in thousandths of normal and back, relates them to the
 * main window's three speed items, and steps a speed up or down.
 */
#include "video/VideoSpeed.h"

#include <algorithm>
#include <array>

namespace sonolux {

namespace {
// The index is the menu item; item 2 is 1000, normal speed.
constexpr std::array<int, kVideoSpeedItems> kSpeeds{50, 500, 1000, 2000, 4000};
}

int VideoSpeedOfItem(int item)
{
    // Out-of-range items clamp: -3 gives 50, 9 gives 4000.
    return kSpeeds[std::clamp(item, 0, kVideoSpeedItems - 1)];
}

std::optional<int> VideoSpeedItemOf(int speed)
{
    // Only exact values match: 1020 gives nothing.
    for (int i = 0; i < kVideoSpeedItems; ++i)
        if (kSpeeds[i] == speed)
            return i;
    return std::nullopt;
}

std::optional<int> MainSpeedItemOf(int videoItem)
{
    if (videoItem < 1 || videoItem > 3)
        return std::nullopt;
    // Video items 1 to 3 become main items 0 to 2.
    return videoItem - 1;
}

int SteppedVideoSpeed(int speed, int direction)
{
    // A speed of 10 stepped down gives max(1, -10) = 1.
    if (direction < 0)
        return std::max(kVideoSpeedMinimum, speed - kVideoSpeedStep);
    return speed + kVideoSpeedStep;
}

QString VideoSpeedParameters(int speed)
{
    return QStringLiteral("speed %1").arg(speed);
}

} // namespace sonolux
