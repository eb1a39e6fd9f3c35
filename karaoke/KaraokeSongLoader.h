#pragma once

#include "karaoke/KaraokeSong.h"
#include "karaoke/SyncFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sonolux::karaoke {

// The timed lyrics of a synchronisation table: a syllable ending in "/" ends
// its line, "/" alone leaves an empty line (a paragraph break).
KaraokeSong SongFromSyncFile(const SyncFile& table);

// The timed lyrics of a MIDI karaoke file, timed through its tempo map: the
// text events of a track named "Words" or "Paroles" when there is one, else
// the lyric events of the file. Information lines ("@T" title and artist...)
// come from the text events of every track; the sequence name stands in for a
// missing title. Nothing when the file cannot be read or carries no lyrics.
std::optional<KaraokeSong> SongFromMidi(const QByteArray& bytes);

// Reads a ".kok" of kind "KDT" (title and artist from its ID3v1 block when it
// has one), a MIDI or KAR file, or an ".lrc" file. Nothing for a file of
// another kind, a damaged file or one without lyrics.
std::optional<KaraokeSong> LoadKaraokeSong(const QString& path);

} // namespace sonolux::karaoke
