#pragma once

#include <QByteArray>
#include <QString>

namespace sonolux {

// Writes bytes over the end of a file in place, at (file length - bytesFromEnd),
// as tags at the end of a media file are written. The file is never
// shortened; a file of 128 bytes or less, a file whose permissions allow
// nobody to write it, and a distance larger than the file are left alone.
// When any step fails (full disk, file-size limit, read error) the bytes that
// were overwritten are put back and a grown file is cut back to its old
// length, so a failure never leaves half a block behind.
// Returns true when every byte was written.
bool WriteNearEndOfFile(const QString& path, qint64 bytesFromEnd, const QByteArray& bytes);

// The smallest file the end-of-file blocks are ever read from or written to.
constexpr qint64 kSmallestTaggableFile = 129;

} // namespace sonolux
