#pragma once

namespace sonolux {

class LyricsTab;
class PropertiesPanel;
class Sono;
struct InstalledPlayback;

// What the tags installer built, for the installers after it.
struct InstalledTags
{
    PropertiesPanel* properties = nullptr;
    LyricsTab* lyrics = nullptr;
};

// Builds track information into the main window: the "Propriétés" tab fed
// by the engine's track display, the "Paroles" tab that follows the open
// track, the tag editor and the CD information window they open, the lyrics
// pop-up menu's items, and the CD track files kept in step with the drive or
// the disc image. Provides the TagReader and CdTrackLookup seams. Call once,
// after InstallPlayback.
InstalledTags InstallTags(Sono& sono, const InstalledPlayback& playback);

} // namespace sonolux
