#pragma once

#include <QString>

class QFile;

namespace sonolux {

// Where the MPEG audio of an open file begins (FindMpegAudioStart over the
// file, its ID3v2 tags passed over one by one so that large pictures in
// them are not read); -1 when the file holds none.
qint64 MpegAudioStartOf(QFile& file);

// True when the file at `path` holds MPEG audio.
bool HoldsMpegAudio(const QString& path);

} // namespace sonolux
