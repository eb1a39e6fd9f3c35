#pragma once

#include <QString>

#include <functional>

namespace sonolux {

// The seams through which start-up and the windows reach subsystems that are
// assembled later (playlist files, scanning, the playback engine, transport).
// Each subsystem fills its hooks when it is installed; an empty hook means the
// feature is not part of this build and the call does nothing.
struct AppHooks
{
    std::function<void(const QString& path)> openPlaylistFile; // read a playlist into the list
    std::function<void(const QString& path)> addPlaylistItem;  // append one file to the list
    std::function<void(const QString& folder)> scanFolder;     // scan window over a folder tree
    std::function<void()> openCurrentAndPlay;                  // engine: open current entry, play
    std::function<void()> closeAll;                    // engine: stop and close every device
    std::function<void(int command)> transportCommand; // 0 stop, 1 pause, 2 play, 3 prev, 4 next
};

AppHooks& appHooks();

} // namespace sonolux
