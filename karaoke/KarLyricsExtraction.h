#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace sonolux::karaoke {

// Structured read of a Soft Karaoke file: the first track whose name starts
// with "words" or "paroles" (the file's first track never counts) has its text
// events interpreted into `box`. False when the file is not a Standard MIDI
// File, a chunk is damaged, a track is 32767 bytes or longer, or no such track
// exists; `box` is emptied first either way.
bool ParseSoftKaraoke(const QByteArray& file, QString& box);
bool ParseSoftKaraokeFile(const QString& path, QString& box);

struct KarExtraction
{
    QString text;
    // True when neither the structured read nor the Soft Karaoke track names
    // found the lyrics and every text-bearing event of the file was collected.
    bool unknownFormat = false;
};

// Lyrics of a MIDI karaoke file in three stages of falling strictness: the
// structured read, then a raw search between the Soft Karaoke track names,
// then (unknown format) every track name, marker, lyric, text, copyright and
// instrument event. `notice` receives the waiting text of the unknown-format
// scan before it starts; `yield` runs between events.
KarExtraction ExtractKarLyrics(const QByteArray& file,
                               const std::function<void(const QString&)>& notice = {},
                               const std::function<void()>& yield = {});
KarExtraction ExtractKarLyricsFile(const QString& path,
                                   const std::function<void(const QString&)>& notice = {},
                                   const std::function<void()>& yield = {});

} // namespace sonolux::karaoke
