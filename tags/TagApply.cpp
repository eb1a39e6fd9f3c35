/*
 * Works out where a tag edit's write starts at the end of a file, then carries it out.
 * PlanTagWrite reads the file's tail. A Lyrics3 block found there makes the write start at that
 * block and carry lyrics. Otherwise lyrics go in only when the box has text, and the write goes
 * over a trailing "TAG" block or is appended. ApplyTagEdit first undoes interrupted writes, then
 * plans and writes through one EndOfFileWriter, so the plan and the write rest on the same tail.
 */
#include "tags/TagApply.h"

#include "tags/EndOfFileWriter.h"
#include "tags/Lyrics3Block.h"
#include "tags/TagBlock.h"
#include "tags/TagWriteJournal.h"

#include <QFile>

namespace sonolux {

TagWritePlan PlanTagWrite(const QByteArray& tail, bool lyricsBoxHasText)
{
    TagWritePlan plan;
    const std::optional<QByteArray> lyrics = FindLyricsInTail(tail);
    if (lyrics) {
        plan.withLyrics = true;
        plan.bytesFromEnd = lyrics->size() + kLyricsOverhead;
        return plan;
    }
    plan.withLyrics = lyricsBoxHasText;
    // The tail must be longer than 128 bytes, so a file of exactly 128 bytes that starts with
    // "TAG" plans an append (0), as ReadTagBlock also treats it as untagged.
    const bool tagged = tail.size() > kTagBlockSize && tail.right(kTagBlockSize).startsWith("TAG");
    plan.bytesFromEnd = tagged ? kTagBlockSize : 0;
    return plan;
}

TagWritePlan PlanTagWrite(const QString& path, bool lyricsBoxHasText)
{
    QFile file(path);
    QByteArray tail;
    if (file.open(QIODevice::ReadOnly)) {
        // Clamped to 0 so that a file shorter than kLyricsTail is read whole from its first byte.
        const qint64 start = std::max<qint64>(0, file.size() - kLyricsTail);
        if (file.seek(start))
            tail = file.readAll();
    }
    // A file that cannot be opened gives an empty tail: no Lyrics3 block and no tag, so the plan
    // appends.
    return PlanTagWrite(tail, lyricsBoxHasText);
}

TagWriteResult ApplyTagEdit(const QString& path, const QByteArray& tagBlock, const QString& lyrics)
{
    if (tagBlock.size() != kTagBlockSize)
        return {TagWriteError::BadRequest, 0};
    // Done before the file is opened, so a half-finished earlier write is put back before its tail
    // is read and planned on.
    UndoUnfinishedTagWrites();
    EndOfFileWriter file(path);
    const QByteArray tail = file.tail(kLyricsTail);
    if (!file.status().ok())
        return file.status();
    const TagWritePlan plan = PlanTagWrite(tail, !lyrics.isEmpty());
    const QByteArray region =
        plan.withLyrics ? LyricsRegion(lyrics, plan.bytesFromEnd, tagBlock) : tagBlock;
    // Gets the tail the plan came from, which lets the writer refuse when the file's end is no
    // longer that tail.
    return file.replaceEnd(tail, plan.bytesFromEnd, region);
}

} // namespace sonolux
