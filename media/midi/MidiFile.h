#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

namespace sonolux::midi {

// One event of a track, with its absolute time in ticks. Channel events keep
// their status byte (running status resolved) and one or two data bytes;
// meta events (status 0xFF) keep their type and data; system-exclusive
// events (0xF0/0xF7) keep their data.
struct MidiEvent
{
    quint32 tick = 0;
    quint8 status = 0;
    quint8 data1 = 0;
    quint8 data2 = 0;
    quint8 metaType = 0;
    QByteArray data; // meta and sysex payload

    bool isMeta() const { return status == 0xFF; }
};

struct MidiTrack
{
    QVector<MidiEvent> events; // in file order, ticks non-decreasing
    QString name;              // first track-name event, Windows-1252 decoded
};

// Meta event types that carry text.
enum MetaType : quint8
{
    MetaText = 0x01,
    MetaCopyright = 0x02,
    MetaTrackName = 0x03,
    MetaInstrument = 0x04,
    MetaLyric = 0x05,
    MetaMarker = 0x06,
    MetaEndOfTrack = 0x2F,
    MetaTempo = 0x51,
};

// A Standard MIDI File (format 0, 1 or 2; KAR files are MIDI files) read
// strictly: a chunk or event running past the end of its chunk, a variable
// length number longer than four bytes, a missing header or a header that
// announces more tracks than the file holds make the read fail with a
// message; nothing is guessed. Chunks of unknown type are skipped.
class MidiFile
{
public:
    static std::optional<MidiFile> parse(const QByteArray& bytes, QString* error = nullptr);
    static std::optional<MidiFile> read(const QString& path, QString* error = nullptr);

    int format() const { return format_; }
    // Ticks per quarter note; 0 when the division is SMPTE based.
    int ticksPerQuarter() const { return ticksPerQuarter_; }
    // SMPTE division: frames per second (24, 25, 29 for 29.97, 30) and ticks per frame.
    int smpteFramesPerSecond() const { return smpteFps_; }
    int smpteTicksPerFrame() const { return smpteTicksPerFrame_; }

    const QVector<MidiTrack>& tracks() const { return tracks_; }

    // Tick of the last event of any track (the end-of-track events included).
    quint32 lastTick() const;

    // The sequence name: the track-name event of the first track (format 0/1).
    QString sequenceName() const;
    // The first copyright event of the file.
    QString copyright() const;

    // Format 2 holds independent sequences, meant to play one after the
    // other: the same file as format 1, each track moved to start where the
    // tracks before it end, each sequence starting at the default tempo
    // unless it sets its own. Other formats come back unchanged.
    MidiFile inSequence() const;

    // The file as Standard MIDI File bytes (no running status), for players
    // that read files rather than events.
    QByteArray toBytes() const;

    // Text, as the file's code page gives it: a trailing NUL, which some
    // writers add, is dropped.
    static QString metaText(const MidiEvent& event);

private:
    int format_ = 0;
    int ticksPerQuarter_ = 0;
    int smpteFps_ = 0;
    int smpteTicksPerFrame_ = 0;
    QVector<MidiTrack> tracks_;
};

} // namespace sonolux::midi
