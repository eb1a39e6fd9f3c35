#pragma once

namespace sonolux {

class Sono;

// Builds karaoke into the main window: the engine finds each track's
// synchronisation file, the menu item "<< Karaoke Player >>" opens the player,
// and while the player is open the playback timer's positions reach the
// display component and each new track restarts it. Call after InstallPlayback.
void InstallKaraoke(Sono& sono);

} // namespace sonolux
