#pragma once

#include <QString>

namespace sonolux {

// The kinds of playlist file Sonolux reads, told by the file's name.
enum class PlaylistKind
{
    None, // not a playlist
    Slx,  // ours: one path a line
    M3u,  // other players' ".m3u" and ".m3u8": paths, '#' lines are comments
    Pls,  // ".pls": an INI text of FileN entries; read, never written
};

// By the extension, without regard to case.
PlaylistKind PlaylistKindOfName(const QString& path);

inline bool IsPlaylistFileName(const QString& path)
{
    return PlaylistKindOfName(path) != PlaylistKind::None;
}

} // namespace sonolux
