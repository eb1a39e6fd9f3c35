#pragma once

namespace sonolux {

class JList;
class Sono;

// Builds the playlist view JList over the run's playlist, puts it in the
// main window's right pane, wires the menu items the playlist serves (and
// enables them), applies the start-up sorting preference SonoNoSort, and
// provides the PlaylistFiles seam. Call once. Returns the list view, for the
// installers that take drops on it.
JList& InstallPlaylist(Sono& sono);

} // namespace sonolux
