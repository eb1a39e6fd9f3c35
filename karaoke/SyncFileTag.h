#pragma once

#include <QByteArray>
#include <QString>

namespace sonolux::karaoke {

// Puts an ID3v1 block at the end of a synchronisation file: over the tag it
// has, or appended. The file is replaced whole in one atomic write (a
// symbolic link stays and its target is replaced), so an interruption leaves
// the old file. A file of 128 bytes or less is left alone, which counts as
// done. False when the file cannot be read or written.
bool WriteSyncFileTag(const QString& path, const QByteArray& block);

} // namespace sonolux::karaoke
