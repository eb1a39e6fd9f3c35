#pragma once

#include "playlist/ProgressSink.h"

#include <QString>

#include <functional>

namespace sonolux {

class Playlist;

// Decides from an entry's full path whether a line is written.
using PlaylistEntryFilter = std::function<bool(const QString& fullPath)>;

// The M3U rule: the first three characters of the lower-cased text after the
// last dot of the full path are "mp3" or "mp2" (a file without extension is
// judged by whatever follows the last dot of its path).
bool IsM3uEntry(const QString& fullPath);

// Writes the entries' full paths, one per line, each followed by CR LF, as
// UTF-8 (the file system's names), through a temporary file renamed over the
// target: a failed write leaves the old file as it was. An empty playlist
// gives a 0-byte file. filter (when set) picks the lines; the progress bar
// advances for every entry. Returns whether the file was written.
bool WritePlaylistFile(const QString& path, const Playlist& playlist,
                       const PlaylistEntryFilter& filter, ProgressSink* progress = nullptr);

// Every entry; then the file goes to the recent list (also when the write failed).
bool WriteSlxFile(const QString& path, const Playlist& playlist, ProgressSink* progress = nullptr);

// The entries the filter accepts (by default IsM3uEntry); then the recent list.
bool WriteM3uFile(const QString& path, const Playlist& playlist, ProgressSink* progress = nullptr,
                  const PlaylistEntryFilter& filter = IsM3uEntry);

} // namespace sonolux
