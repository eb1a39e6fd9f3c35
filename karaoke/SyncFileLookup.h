#pragma once

#include <QString>

namespace sonolux::karaoke {

struct SyncFileLocation
{
    QString Path; // the synchronisation file, or the track itself when none
    QString Kind; // "KDT", "MP3" (a ".kok" of the other kind) or empty
};

// The track's base name for lyrics and synchronisation files: its file name
// without the extension, keeping the dot ("song.mp3" gives "song.").
QString TrackBaseName(const QString& trackPath);

// Looks for `lyricsFolder` + baseName + "kok", then the track's own folder +
// baseName + "kok"; the first non-empty file wins. An empty baseName is taken
// from the track's path.
SyncFileLocation FindSyncFile(const QString& trackPath, const QString& lyricsFolder,
                              const QString& baseName = {});

// The track's LRC lyrics: `lyricsFolder` + baseName + "lrc", then the
// track's folder + baseName + "lrc"; empty when neither exists.
QString FindLrcFile(const QString& trackPath, const QString& lyricsFolder,
                    const QString& baseName = {});

} // namespace sonolux::karaoke
