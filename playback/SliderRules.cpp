/*
 * Moves the volume slider by clamped steps and turns the master-volume answer into a slider value.
 */
#include "playback/SliderRules.h"

#include <QStringList>

#include <cmath>

namespace sonolux {

int VolumeDown(int value)
{
    // At or below one step, down drops to 0: 1500 gives 0, and 5000 gives 2952.
    return value <= kVolumeStep ? kVolumeMinimum : value - kVolumeStep;
}

int VolumeUp(int value)
{
    // From 30464 upward, up lands exactly on 32512.
    return value >= kVolumeMaximum - kVolumeStep ? kVolumeMaximum : value + kVolumeStep;
}

std::optional<int> SliderValueFromMasterVolume(const QString& answer)
{
    const QStringList parts = answer.trimmed().split(QLatin1Char(','));
    if (parts.size() < 2)
        return std::nullopt;
    bool okLeft = false;
    bool okRight = false;
    const double left = parts[0].trimmed().toDouble(&okLeft);
    const double right = parts[1].trimmed().toDouble(&okRight);
    if (!okLeft || !okRight)
        return std::nullopt;
    // Each half is rounded before the mean, and the sum is then truncated: "1001,1004" gives 501
    // and 502, and (501 + 502) / 2 = 501.
    const long l = std::lround(left / 2);
    const long r = std::lround(right / 2);
    return static_cast<int>((l + r) / 2);
}

} // namespace sonolux
