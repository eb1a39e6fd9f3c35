#pragma once

namespace sonolux {

class DisplayPanel;
class PlaybackEngine;
class Sono;
class Transport;

// What the playback installer built, for the subsystems installed after it
// (the video window, karaoke, lyrics, track information) to wire to.
struct InstalledPlayback
{
    PlaybackEngine* engine = nullptr;
    Transport* transport = nullptr;
    DisplayPanel* panel = nullptr;
};

// Builds the playback of the run into the main window: the engine over the
// run's playlist, the transport and its timer, the display panel (placed
// with setDisplayPanel), the keys, and the menu items the transport serves
// (enabled and wired). Provides the PlaybackControl seam, initialises the
// MPEG audio library with the stored priorities and applies the stored loop,
// shuffle and MP3 priority choices; installs the VU meter and the player
// setup window. Call once, after InstallPlaylist.
InstalledPlayback InstallPlayback(Sono& sono);

} // namespace sonolux
