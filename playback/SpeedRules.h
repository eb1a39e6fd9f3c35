#pragma once

#include <QString>

namespace sonolux {

// The speed commands of the main window's "Vitesse" menu and keys.
enum class SpeedCommand
{
    Slow,   // "Ralentie", Ctrl+F5
    Normal, // "Normale", Ctrl+F6
    Fast,   // "Accélérée", Ctrl+F7
    Slower, // "Moins vite", Ctrl + keypad minus
    Faster  // "Plus vite", Ctrl + keypad plus
};

// What a speed command does: the new speed (thousandths) and the MCI
// command word and parameters to send to the open device. An animation
// device takes its fixed speeds with each play: they become "play slow",
// "play" and "play fast" there (the steps still "set" the speed of the play
// under way). `checkedItem` is the mnuSpeed2 item to check (0-2), or -1 when
// every speed item is unchecked.
struct SpeedAction
{
    int speed = 1000;
    QString command;    // "set" or "play"
    QString parameters; // "speed 500", "slow", "" ...
    int checkedItem = -1;
};

inline constexpr int kSpeedStep = 20;
inline constexpr int kMinimumSpeed = 1;

// `speed` is the engine's current speed; `deviceType` the answer to
// "capability device type".
SpeedAction ApplySpeedCommand(SpeedCommand command, int speed, const QString& deviceType);

// How the animation device plays at a speed: "" (plain play), "slow",
// "fast", or nothing at all (false) for a speed it cannot show.
bool AnimationPlayParameters(int speed, QString* parameters);

} // namespace sonolux
