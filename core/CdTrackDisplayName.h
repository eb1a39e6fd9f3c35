#pragma once

#include <QString>

namespace sonolux {

// A CD-Audio track's display name: "[artist] - track title" once the CD
// information knows the artist or the album, else the playlist entry's text.
// A CD track's lyrics and synchronisation files are named after it, so the
// name a track opens with and the name its files are saved under must come
// from this one rule, or a file saved for a disc known only in part is never
// found again.
inline QString CdTrackDisplayName(const QString& artist, const QString& album,
                                  const QString& trackName, const QString& entryText)
{
    if (artist.isEmpty() && album.isEmpty())
        return entryText;
    return QStringLiteral("[") + artist + QStringLiteral("] - ") + trackName;
}

} // namespace sonolux
