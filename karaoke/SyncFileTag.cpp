#include "karaoke/SyncFileTag.h"

#include "karaoke/SyncFile.h"
#include "platform/SafeSaveFile.h"
#include "tags/TagBlock.h"

#include <QFile>

namespace sonolux::karaoke {

bool WriteSyncFileTag(const QString& path, const QByteArray& block)
{
    if (block.size() != kTagBlockSize)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A synchronisation file of our kind is at most its array and a tag; one
    // of the other kind is the karaoke MP3's, a few megabytes at most. The
    // bound keeps a mistaken huge file from being read whole.
    constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
    if (file.size() > kMaxBytes)
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    file.close();
    if (bytes.size() <= kTagBlockSize)
        return true;
    if (!TagTextOfBlock(bytes.right(kTagBlockSize)).isEmpty())
        bytes.chop(kTagBlockSize);
    return WriteFileAtomically(path, bytes + block);
}

} // namespace sonolux::karaoke
