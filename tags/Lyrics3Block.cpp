#include "tags/Lyrics3Block.h"

#include "platform/TextCodec.h"
#include "tags/EndOfFileWriter.h"
#include "tags/TagBlock.h"

#include <QFile>
#include <QRegularExpression>

namespace sonolux {
namespace {

const QByteArray kBegin = "LYRICSBEGIN";
const QByteArray kEnd = "LYRICSEND";

} // namespace

std::optional<QByteArray> FindLyricsBlock(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    const qint64 endMarker = size - kTagBlockSize - kEnd.size();
    if (size <= kTagBlockSize || endMarker < 0)
        return std::nullopt;
    if (!file.seek(endMarker) || file.read(kEnd.size()) != kEnd)
        return std::nullopt;
    // A file shorter than a whole window is searched from its first byte.
    const qint64 windowStart = std::max<qint64>(0, endMarker - kLyricsWindow);
    if (!file.seek(windowStart))
        return std::nullopt;
    const QByteArray window = file.read(endMarker - windowStart);
    if (window.size() != endMarker - windowStart)
        return std::nullopt;
    // The last start marker: whatever lies in the window before it (audio,
    // or an older block another program left in front) is not lyrics.
    const qsizetype begin = window.lastIndexOf(kBegin);
    if (begin < 0)
        return std::nullopt;
    return window.mid(begin + kBegin.size());
}

QString ReadLyricsBlock(const QString& path)
{
    const std::optional<QByteArray> bytes = FindLyricsBlock(path);
    return bytes ? DecodeWindows1252(*bytes) : QString();
}

QByteArray EncodeLyrics(const QString& lyrics)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
    QString text = lyrics;
    text.replace(lineEnd, QStringLiteral("\r\n"));
    // The reader takes the last start marker as the block's start.
    text.replace(QStringLiteral("LYRICSBEGIN"), QStringLiteral("lyricsbegin"));
    return EncodeWindows1252(text).left(kLyricsMaxBytes);
}

bool WriteLyricsAndTag(const QString& path, const QString& lyrics, qint64 bytesFromEnd,
                       const QByteArray& tagBlock)
{
    if (tagBlock.size() != kTagBlockSize || bytesFromEnd > kLyricsMaxBytes + kLyricsOverhead)
        return false;
    QByteArray text = EncodeLyrics(lyrics);
    const qint64 covered = bytesFromEnd - kLyricsOverhead;
    if (text.size() < covered)
        text.append(covered - text.size(), ' ');
    return WriteNearEndOfFile(path, bytesFromEnd, kBegin + text + kEnd + tagBlock);
}

} // namespace sonolux
