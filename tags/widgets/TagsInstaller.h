#pragma once

namespace sonolux {

class LyricsTab;
class PropertiesPanel;
class Sono;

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
// the disc image. Gives the engine its tag reader and CD database. Call once,
// after InstallPlayback.
InstalledTags InstallTags(Sono& sono);

} // namespace sonolux
