/*
 * Finds, encodes and rewrites the Lyrics3 block that sits before a file's ID3v1 tag. Reading takes
 * the file's last kLyricsTail bytes and searches them with FindLyricsInTail. Writing opens an
 * EndOfFileWriter and reads the same tail. PlanTagWrite must then agree on bytesFromEnd before
 * that region is replaced with LyricsRegion's markers, lyrics and tag.
 */
#include "tags/Lyrics3Block.h"

#include "platform/TextCodec.h"
#include "tags/EndOfFileWriter.h"
#include "tags/TagApply.h"
#include "tags/TagBlock.h"

#include <QFile>
#include <QRegularExpression>

namespace sonolux {
namespace {

const QByteArray kBegin = "LYRICSBEGIN";
const QByteArray kEnd = "LYRICSEND";

} // namespace

std::optional<QByteArray> FindLyricsInTail(const QByteArray& tail)
{
    // endMarker is where "LYRICSEND" must start: directly before the tag block at the very end.
    const qsizetype endMarker = tail.size() - kTagBlockSize - kEnd.size();
    if (tail.size() <= kTagBlockSize || endMarker < 0)
        return std::nullopt;
    if (!tail.right(kTagBlockSize).startsWith("TAG") || tail.mid(endMarker, kEnd.size()) != kEnd)
        return std::nullopt;
    // A file shorter than a whole window is searched from its first byte.
    const qsizetype windowStart = std::max<qsizetype>(0, endMarker - kLyricsWindow);
    const QByteArray window = tail.mid(windowStart, endMarker - windowStart);
    // The last start marker: whatever lies in the window before it (audio,
    // or an older block another program left in front) is not lyrics.
    const qsizetype begin = window.lastIndexOf(kBegin);
    if (begin < 0)
        return std::nullopt;
    return window.mid(begin + kBegin.size());
}

std::optional<QByteArray> FindLyricsBlock(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    const qint64 start = std::max<qint64>(0, size - kLyricsTail);
    if (!file.seek(start))
        return std::nullopt;
    // A short read counts as no block; a partial tail is not searched.
    const QByteArray tail = file.read(size - start);
    if (tail.size() != size - start)
        return std::nullopt;
    return FindLyricsInTail(tail);
}

QString ReadLyricsBlock(const QString& path)
{
    const std::optional<QByteArray> bytes = FindLyricsBlock(path);
    return bytes ? DecodeWindows1252(*bytes) : QString();
}

QByteArray EncodeLyrics(const QString& lyrics)
{
    // Every line-end form, Unicode line and paragraph separators included, becomes CR LF.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
    QString text = lyrics;
    text.replace(lineEnd, QStringLiteral("\r\n"));
    // The reader takes the last start marker as the block's start.
    text.replace(QStringLiteral("LYRICSBEGIN"), QStringLiteral("lyricsbegin"));
    // The cut is made after encoding, so the limit counts bytes, not characters.
    return EncodeWindows1252(text).left(kLyricsMaxBytes);
}

QByteArray LyricsRegion(const QString& lyrics, qint64 bytesFromEnd, const QByteArray& tagBlock)
{
    QByteArray text = EncodeLyrics(lyrics);
    // covered is the room the old region leaves for lyrics. For example, bytesFromEnd 1148 leaves
    // 1000, so 600 lyrics bytes get 400 spaces and the region stays 1148 bytes.
    const qint64 covered = bytesFromEnd - kLyricsOverhead;
    if (text.size() < covered)
        text.append(covered - text.size(), ' ');
    return kBegin + text + kEnd + tagBlock;
}

bool WriteLyricsAndTag(const QString& path, const QString& lyrics, qint64 bytesFromEnd,
                       const QByteArray& tagBlock)
{
    // Refused when the tag block is the wrong size or the region is larger than the longest block
    // with its tag.
    if (tagBlock.size() != kTagBlockSize || bytesFromEnd > kLyricsMaxBytes + kLyricsOverhead)
        return false;
    EndOfFileWriter file(path);
    const QByteArray tail = file.tail(kLyricsTail);
    if (!file.status().ok() || PlanTagWrite(tail, true).bytesFromEnd != bytesFromEnd)
        return false;
    return file.replaceEnd(tail, bytesFromEnd, LyricsRegion(lyrics, bytesFromEnd, tagBlock)).ok();
}

} // namespace sonolux
