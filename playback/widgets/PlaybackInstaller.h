#pragma once

namespace sonolux {

class Sono;

// Builds the playback of the run into the main window: the engine over the
// run's playlist, the transport and its timer, the display panel (placed
// with setDisplayPanel), the video window, the keys, and the menu items the
// transport serves (enabled and wired). Fills appHooks().openCurrentAndPlay,
// closeAll and transportCommand, initialises the MPEG audio library with
// the stored priorities and applies the stored loop, shuffle and MP3
// priority choices. Call once, after InstallPlaylist.
void InstallPlayback(Sono& sono);

} // namespace sonolux
