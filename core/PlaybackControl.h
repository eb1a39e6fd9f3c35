#pragma once

namespace sonolux {

// The command numbers every window sends to the transport.
enum class TransportCommand
{
    Stop = 0,
    PauseResume = 1,
    Play = 2,
    Previous = 3,
    Next = 4
};

// What the playlist, the start-up and the main window ask of playback.
// Provided by playback's installer.
class PlaybackControl
{
public:
    virtual ~PlaybackControl() = default;
    // Opens the playlist's current entry and plays it.
    virtual void openCurrentAndPlay() = 0;
    // Stops and closes every device (before an entry goes, at the end of the run).
    virtual void closeAll() = 0;
    // True while a track plays (not when it is paused or closed).
    virtual bool isPlaying() const = 0;
    virtual void command(TransportCommand command) = 0;
};

} // namespace sonolux
