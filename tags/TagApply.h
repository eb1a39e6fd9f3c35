#pragma once

#include "tags/TagWriteResult.h"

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

// The plan for a file, from its last kLyricsTail bytes (the whole file when
// it is shorter).
TagWritePlan PlanTagWrite(const QByteArray& tail, bool lyricsBoxHasText);
TagWritePlan PlanTagWrite(const QString& path, bool lyricsBoxHasText);

// Writes the tag block, and the lyrics when the plan says so, into the file:
// planned and written on one open file, refused when its end changed in
// between. What failed, or None; a failure leaves the file as it was.
TagWriteResult ApplyTagEdit(const QString& path, const QByteArray& tagBlock, const QString& lyrics);

} // namespace sonolux
