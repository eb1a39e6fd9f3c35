#pragma once

namespace sonolux {

class Sono;
struct InstalledPlayback;
struct InstalledTags;

// Builds karaoke into the main window: provides the SyncFileFinder seam (each
// track's synchronisation file) and the KaraokeFollower seam (the playback
// timer's positions reach the display component while the player is open),
// and serves the items "<< Karaoke Player >>" and "<< Karaoke Maker >>". Each
// new track restarts the player. Call after InstallPlayback.
void InstallKaraoke(Sono& sono, const InstalledPlayback& playback, const InstalledTags& tags);

} // namespace sonolux
