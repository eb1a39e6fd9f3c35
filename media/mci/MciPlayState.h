#pragma once

#include <QString>

namespace sonolux {

// Where a playing device's transport stands, and the word "status ... mode"
// answers for it.
enum class MciPlayState
{
    Stopped,
    Playing,
    Paused
};

inline QString MciModeName(MciPlayState state)
{
    switch (state) {
    case MciPlayState::Playing:
        return QStringLiteral("playing");
    case MciPlayState::Paused:
        return QStringLiteral("paused");
    case MciPlayState::Stopped:
        break;
    }
    return QStringLiteral("stopped");
}

} // namespace sonolux
