#pragma once

#include "core/PlaybackControl.h"
#include "core/Seam.h"

#include <vector>

namespace sonolux::test {

// Provides the playback seam while it lives and records what was asked of it.
class RecordingPlayback : public PlaybackControl
{
public:
    void openCurrentAndPlay() override { ++openAndPlayCalls; }
    void closeAll() override
    {
        ++closeAllCalls;
        playing = false;
    }
    bool isPlaying() const override { return playing; }
    void command(TransportCommand which) override { commands.push_back(static_cast<int>(which)); }

    int openAndPlayCalls = 0;
    int closeAllCalls = 0;
    bool playing = false;      // what isPlaying answers, until closeAll
    std::vector<int> commands; // the command numbers, 0 stop ... 4 next

private:
    SeamProvision<PlaybackControl> provision_{this};
};

} // namespace sonolux::test
