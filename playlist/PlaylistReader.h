#pragma once

#include "playlist/ProgressSink.h"

#include <QString>

namespace sonolux {

class Playlist;

// What reading a playlist file found.
struct ReadOutcome
{
    bool opened = false; // the file could be opened for reading
    int lines = 0;       // lines read
    int added = 0;       // entries added to the playlist
    // A line named a file that does not exist (message 300). Missing
    // folder-rooted lines are skipped without setting it.
    bool missing = false;
};

// Lines longer than this name no file (no path here is that long); they are
// counted as missing without being decoded.
inline constexpr int kLongestPlaylistLine = 64 * 1024;

// Reads a playlist file and appends an entry for every line naming an
// existing, non-empty file. Lines end at CR, LF or CR LF; each is UTF-8, or
// Windows-1252 when it is not valid UTF-8. Relative and folder-rooted lines
// are resolved against the folder of playlistPath (made absolute first).
// The kind is told by the name (PlaylistKindOfName): in an M3U (or a file
// beginning with "#EXTM3U") '#' lines and blank lines are no entries; a PLS
// gives its File<n> entries (PlsReader); in both, a file: URL names its file
// and another URL (a stream) counts as missing. Anything else is read as SLX.
// One stat() per line, made on a worker thread while this one reads on and
// makes the rows. Rows reach the model in batches, each time progress
// yields, so the list repaints while a long file loads. The file is only
// read, never changed.
ReadOutcome ReadPlaylistLines(const QString& playlistPath, Playlist& playlist,
                              ProgressSink* progress = nullptr);

} // namespace sonolux
