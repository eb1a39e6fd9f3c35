/*
 * Finds where MPEG audio begins by stepping over stacked ID3v2 tags ten header bytes at a time,
 * then searching at most the next mebibyte for agreeing frames.
 */
#include "media/mp3/MpegAudioFile.h"

#include "media/mp3/MpegFrameSync.h"

#include <QFile>

namespace sonolux {

qint64 MpegAudioStartOf(QFile& file)
{
    qint64 tags = 0;
    for (;;) {
        if (!file.seek(tags))
            return -1;
        const QByteArray header = file.read(10);
        const qint64 size = Id3v2TagsSize(header);
        if (size <= 0)
            break;
        tags += size;
    }
    constexpr qint64 kSearched = 1024 * 1024;
    if (!file.seek(tags))
        return -1;
    const QByteArray head = file.read(kSearched);
    // The search counts as whole-file, so trailing tags are excluded, only when that read reached
    // the file's end.
    const qint64 start = FindMpegAudioStart(head, tags + head.size() >= file.size());
    return start < 0 ? -1 : tags + start;
}

bool HoldsMpegAudio(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && MpegAudioStartOf(file) >= 0;
}

} // namespace sonolux
