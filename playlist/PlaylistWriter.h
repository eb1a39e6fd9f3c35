#pragma once

#include "playlist/ProgressSink.h"

#include <QString>

#include <functional>

namespace sonolux {

class Playlist;

// Decides from an entry's full path whether a line is written.
using PlaylistEntryFilter = std::function<bool(const QString& fullPath)>;

// Writes the entries' full paths, one per line, each followed by CR LF, as
// UTF-8 (the file system's names), through a temporary file renamed over the
// target: a failed write leaves the old file as it was. An empty playlist
// gives a 0-byte file. filter (when set) picks the lines; the progress bar
// advances for every entry. Returns whether the file was written.
bool WritePlaylistFile(const QString& path, const Playlist& playlist,
                       const PlaylistEntryFilter& filter, ProgressSink* progress = nullptr);

// Every entry; then the file goes to the recent list (also when the write failed).
bool WriteSlxFile(const QString& path, const Playlist& playlist, ProgressSink* progress = nullptr);

// The same lines: an M3U holds any file. Players read a list without the
// "#EXTM3U" header as plain paths. filter (when set) picks the entries; then
// the recent list.
bool WriteM3uFile(const QString& path, const Playlist& playlist, ProgressSink* progress = nullptr,
                  const PlaylistEntryFilter& filter = {});

} // namespace sonolux
