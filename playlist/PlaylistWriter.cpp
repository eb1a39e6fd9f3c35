/*
 * Writes a playlist's full paths as UTF-8 lines ending in CR LF through a SafeSaveFile, gathering
 * lines in a memory chunk that goes to the file in large writes. The SLX and M3U writers both run
 * WritePlaylistFile and then add the path to the recent list, whether or not the write succeeded.
 */
#include "playlist/PlaylistWriter.h"

#include "core/RecentPlaylists.h"
#include "platform/PathHelpers.h"
#include "playlist/Playlist.h"

#include "platform/SafeSaveFile.h"

namespace sonolux {

bool WritePlaylistFile(const QString& path, const Playlist& playlist,
                       const PlaylistEntryFilter& filter, ProgressSink* progress)
{
    const int n = playlist.count();
    if (progress) {
        progress->setRange(std::max(n, 1));
        progress->yield();
    }
    SafeSaveFile file(path);
    if (!file.open())
        return false;
    QByteArray chunk;
    constexpr qsizetype kChunk = 256 * 1024;
    // The 8 KiB over the flush size lets the line that crosses 256 KiB be appended without growing
    // the buffer.
    chunk.reserve(kChunk + 8192);
    YieldPacer pacer;
    const PlaylistModel& model = *playlist.model();
    // The list is read afresh at every row: timers run while the bar moves.
    for (int row = 0; row < playlist.count(); ++row) {
        const PlaylistItem& item = model.item(row);
        const QString full = item.fullPath();
        // A name holding a line break cannot be a line of its own.
        const bool representable =
            !full.contains(QLatin1Char('\n')) && !full.contains(QLatin1Char('\r'));
        if (representable && (!filter || filter(full))) {
            chunk += full.toUtf8();
            chunk += "\r\n";
            // Written once 256 KiB has gathered, not line by line.
            if (chunk.size() >= kChunk) {
                file.write(chunk);
                chunk.clear();
            }
        }
        if (progress && pacer.due()) {
            progress->setValue(row + 1);
            progress->yield();
        }
    }
    if (!chunk.isEmpty())
        file.write(chunk);
    if (progress)
        progress->setValue(std::max(n, 1));
    return file.commit();
}

bool WriteSlxFile(const QString& path, const Playlist& playlist, ProgressSink* progress)
{
    const bool written = WritePlaylistFile(path, playlist, PlaylistEntryFilter(), progress);
    AddRecentPlaylist(path);
    return written;
}

bool WriteM3uFile(const QString& path, const Playlist& playlist, ProgressSink* progress,
                  const PlaylistEntryFilter& filter)
{
    const bool written = WritePlaylistFile(path, playlist, filter, progress);
    AddRecentPlaylist(path);
    return written;
}

} // namespace sonolux
