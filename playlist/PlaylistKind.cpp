/*
 * Maps a path to its playlist kind by the lowercased extension of its file name: "slx", "m3u" or
 * "m3u8", "pls", and None for anything else.
 */
#include "playlist/PlaylistKind.h"

#include "platform/PathHelpers.h"

namespace sonolux {

PlaylistKind PlaylistKindOfName(const QString& path)
{
    const QString extension = ExtensionOf(FileNameOf(path)).toLower();
    if (extension == QLatin1String("slx"))
        return PlaylistKind::Slx;
    if (extension == QLatin1String("m3u") || extension == QLatin1String("m3u8"))
        return PlaylistKind::M3u;
    if (extension == QLatin1String("pls"))
        return PlaylistKind::Pls;
    return PlaylistKind::None;
}

} // namespace sonolux
