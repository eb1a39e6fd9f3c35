/*
 * Turns a speed menu command into the new speed, the MCI command and its parameters, and picks the
 * play parameters an animation device uses at a given speed.
 */
#include "playback/SpeedRules.h"

#include <algorithm>

namespace sonolux {

SpeedAction ApplySpeedCommand(SpeedCommand command, int speed, const QString& deviceType)
{
    // The device type is compared without regard to case, and only "animation" gets play words
    // instead of "set speed".
    const bool animation = deviceType.compare(QLatin1String("animation"), Qt::CaseInsensitive) == 0;
    SpeedAction action;
    switch (command) {
    case SpeedCommand::Slow:
    case SpeedCommand::Normal:
    case SpeedCommand::Fast: {
        static const int speeds[] = {500, 1000, 2000};
        static const char* playWords[] = {"slow", "", "fast"};
        // Slow, Normal and Fast must stay the enum values 0, 1 and 2, in that order. The value
        // indexes both tables and is also the checked menu item.
        const int item = static_cast<int>(command);
        action.speed = speeds[item];
        action.checkedItem = item;
        if (animation) {
            action.command = QStringLiteral("play");
            action.parameters = QLatin1String(playWords[item]);
        } else {
            action.command = QStringLiteral("set");
            action.parameters = QStringLiteral("speed %1").arg(action.speed);
        }
        return action;
    }
    case SpeedCommand::Slower:
        // Slower stops at 1: a speed of 15 becomes 1. Faster has no ceiling.
        action.speed = std::max(kMinimumSpeed, speed - kSpeedStep);
        break;
    case SpeedCommand::Faster:
        action.speed = speed + kSpeedStep;
        break;
    }
    action.command = QStringLiteral("set");
    action.parameters = QStringLiteral("speed %1").arg(action.speed);
    action.checkedItem = -1;
    return action;
}

bool AnimationPlayParameters(int speed, QString* parameters)
{
    // A speed of 0 plays like 1000. A speed between the fixed ones, such as 750, returns false and
    // leaves parameters untouched.
    if (speed == 0 || speed == 1000)
        *parameters = QString();
    else if (speed <= 500)
        *parameters = QStringLiteral("slow");
    else if (speed >= 2000)
        *parameters = QStringLiteral("fast");
    else
        return false;
    return true;
}

} // namespace sonolux
