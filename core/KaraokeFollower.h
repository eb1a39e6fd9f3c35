#pragma once

#include <QtGlobal>

namespace sonolux {

// The karaoke component's position call: the transport sends the playing
// position on every tick while the karaoke player or maker is open.
// Provided by the karaoke subsystem.
class KaraokeFollower
{
public:
    virtual ~KaraokeFollower() = default;
    virtual void SendPos(qint64 position) = 0;
};

} // namespace sonolux
