/*
 * Builds the candidate paths for a track's ".kok" and ".lrc" files and returns the first one that
 * exists. The lyrics folder is tried first, then the track's own folder. Both lookups share the
 * dot-ended base name from TrackBaseName.
 */
#include "karaoke/SyncFileLookup.h"

#include "karaoke/SyncFile.h"
#include "platform/PathHelpers.h"

namespace sonolux::karaoke {

QString TrackBaseName(const QString& trackPath)
{
    const QString name = FileNameOf(trackPath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "a.b.mp3" gives "a.b.", and "song" gives "song." so that an
    // extension can be appended directly.
    return dot < 0 ? name + QLatin1Char('.') : name.left(dot + 1);
}

SyncFileLocation FindSyncFile(const QString& trackPath, const QString& lyricsFolder,
                              const QString& baseName)
{
    const QString base = baseName.isEmpty() ? TrackBaseName(trackPath) : baseName;
    const QString candidates[] = {
        lyricsFolder.isEmpty() ? QString()
                               : AddBackslash(lyricsFolder) + base + QLatin1String("kok"),
        FolderOf(trackPath) + base + QLatin1String("kok"),
    };
    for (const QString& candidate : candidates) {
        // An empty lyrics folder gives an empty candidate, which is skipped.
        if (!candidate.isEmpty() && FileExists(candidate))
            return {candidate,
                    IsSyncFile(candidate) ? QStringLiteral("KDT") : QStringLiteral("MP3")};
    }
    // With no file found, the track path comes back with an empty kind. Callers tell the two cases
    // apart by the ".kok" ending.
    return {trackPath, QString()};
}

QString FindLrcFile(const QString& trackPath, const QString& lyricsFolder, const QString& baseName)
{
    const QString base = baseName.isEmpty() ? TrackBaseName(trackPath) : baseName;
    for (const QString& folder :
         {lyricsFolder.isEmpty() ? QString() : AddBackslash(lyricsFolder), FolderOf(trackPath)}) {
        const QString candidate = folder + base + QLatin1String("lrc");
        if (!folder.isEmpty() && FileExists(candidate))
            return candidate;
    }
    return {};
}

} // namespace sonolux::karaoke
