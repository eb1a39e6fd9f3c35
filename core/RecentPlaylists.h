#pragma once

#include <QString>
#include <QStringList>

namespace sonolux {

// The five most recently opened or saved playlists, stored as "Recent0" (the
// most recent) to "Recent4". Empty entries stay behind the real ones.
class RecentPlaylists
{
public:
    static constexpr int kSize = 5;

    // The five stored values in index order, empty ones included.
    static QStringList load();
    // Puts path at index 0, removes other entries equal to it and stores the five.
    static void add(const QString& path);
};

// The program's name for RecentPlaylists::add.
inline void AddRecentPlaylist(const QString& path)
{
    RecentPlaylists::add(path);
}

} // namespace sonolux
