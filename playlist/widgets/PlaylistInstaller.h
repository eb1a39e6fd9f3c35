#pragma once

namespace sonolux {

class Sono;

// Builds the playlist view JList over the run's playlist, puts it in the
// main window's right pane, wires the menu items the playlist serves (and
// enables them), applies the start-up sorting preference SonoNoSort, and
// provides the PlaylistFiles seam. Call once.
void InstallPlaylist(Sono& sono);

} // namespace sonolux
