#pragma once

#include <QByteArray>
#include <QString>

namespace sonolux {

// How the tag editor's Apply writes a file: with the lyrics when the lyrics
// box holds text or the file already has a Lyrics3 block, else the tag alone.
struct TagWritePlan
{
    bool withLyrics = false;
    // Where the write starts, counted from the end of the file: the old
    // lyrics region (n + 148), the old tag (128), or nothing (0, appended).
    qint64 bytesFromEnd = 0;
};

TagWritePlan PlanTagWrite(const QString& path, bool lyricsBoxHasText);

// Writes the tag block, and the lyrics when the plan says so, into the file.
// False when the file was left as it was.
bool ApplyTagEdit(const QString& path, const QByteArray& tagBlock, const QString& lyrics);

} // namespace sonolux
