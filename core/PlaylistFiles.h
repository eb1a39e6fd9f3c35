#pragma once

#include <QString>

namespace sonolux {

// What start-up and other windows ask of the playlist: read a playlist file
// into the list, append one file, how many entries it holds. Provided by the playlist's installer.
class PlaylistFiles
{
public:
    virtual ~PlaylistFiles() = default;
    virtual void openPlaylistFile(const QString& path) = 0;
    virtual void addPlaylistItem(const QString& path) = 0;
    // Appends one file and plays it, whatever was playing.
    virtual void addPlaylistItemAndPlay(const QString& path) = 0;
    virtual int entryCount() const = 0;
};

} // namespace sonolux
