/*
 * Reads Standard MIDI Files, optionally inside RIFF MIDI wrappers, into a MidiFile made of tracks
 * of timed events, and writes one back out as bytes. parse unwraps any RIFF layers down to a byte
 * range, checks the header and its division, then hands each MTrk chunk to parseTrack, which turns
 * delta times into absolute ticks and resolves running status. read puts a file-size limit in
 * front of parse. inSequence lays the independent sequences of a format 2 file end to end as a
 * format 1 file, and toBytes turns absolute ticks back into delta times, splitting pauses that are
 * too long for a single delta.
 */
#include "media/midi/MidiFile.h"

#include "platform/TextCodec.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace sonolux::midi {
namespace {

// Most significant byte first, the order in which SMF chunk lengths are stored; the caller must
// make sure four bytes are there.
quint32 be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | u[3];
}

// Least significant byte first, the order in which RIFF chunk lengths are stored.
quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[3]) << 24) | (quint32(u[2]) << 16) | (quint32(u[1]) << 8) | u[0];
}

quint16 be16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16((u[0] << 8) | u[1]);
}

// Stores the text only when the caller asked for it (error may be null) and returns false, so that
// parsers can write return fail(...).
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Reads a variable-length quantity of at most four bytes inside [pos, end).
bool readVarLen(const QByteArray& b, qsizetype& pos, qsizetype end, quint32& value)
{
    // Each byte adds seven bits, and a clear top bit ends the number. For example, 0x81 0x00 gives
    // (1 << 7) | 0 = 128.
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= end)
            return false;
        const quint8 c = quint8(b[pos++]);
        value = (value << 7) | (c & 0x7F);
        if (!(c & 0x80))
            return true;
    }
    // A fourth byte with its top bit set would call for a fifth, which is refused, so a value
    // never exceeds 28 bits.
    return false;
}

// Program change (0xC_) and channel pressure (0xD_) take one data byte, and every other channel
// message takes two.
int channelDataBytes(quint8 status)
{
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    default:
        return 2;
    }
}

// Parses the events in [pos, end) into track, counting ticks from the start of the track. running
// holds the last channel status for running status and is zero when none applies.
bool parseTrack(const QByteArray& b, qsizetype pos, qsizetype end, MidiTrack& track, QString* error)
{
    quint32 tick = 0;
    quint8 running = 0;
    while (pos < end) {
        quint32 delta = 0;
        if (!readVarLen(b, pos, end, delta))
            return fail(error, QStringLiteral("bad delta time"));
        // Ticks saturate rather than wrap: a damaged file must not send
        // its events back in time.
        tick = quint32(std::min<quint64>(quint64(tick) + delta, UINT32_MAX));
        if (pos >= end)
            return fail(error, QStringLiteral("event cut short"));
        MidiEvent ev;
        ev.tick = tick;
        quint8 c = quint8(b[pos]);
        // A meta event is a type byte, a length, then that many data bytes. The first track-name
        // event names the track, and an end-of-track event stops the parse, so any bytes after it
        // are ignored.
        if (c == 0xFF) {
            ++pos;
            if (pos >= end)
                return fail(error, QStringLiteral("meta event cut short"));
            ev.status = 0xFF;
            ev.metaType = quint8(b[pos++]);
            quint32 len = 0;
            // The length is checked against the bytes left in the track before anything is copied.
            if (!readVarLen(b, pos, end, len) || len > quint32(end - pos))
                return fail(error, QStringLiteral("meta event runs past its track"));
            ev.data = QByteArray(b.constData() + pos, qsizetype(len));
            pos += len;
            if (ev.metaType == MetaTrackName && track.name.isEmpty())
                track.name = MidiFile::metaText(ev);
            track.events.push_back(ev);
            if (ev.metaType == MetaEndOfTrack)
                break;
            continue;
        }
        // System exclusive data is kept as it is, but running status does not survive it, so a
        // data byte right after one is an error.
        if (c == 0xF0 || c == 0xF7) {
            ++pos;
            ev.status = c;
            quint32 len = 0;
            if (!readVarLen(b, pos, end, len) || len > quint32(end - pos))
                return fail(error, QStringLiteral("system exclusive event runs past its track"));
            ev.data = QByteArray(b.constData() + pos, qsizetype(len));
            pos += len;
            running = 0;
            track.events.push_back(ev);
            continue;
        }
        if (c & 0x80) {
            // F0, F7 and FF are handled above, so any other system status byte that reaches this
            // point is refused.
            if (c > 0xF0)
                return fail(error, QStringLiteral("system message inside a track"));
            running = c;
            ++pos;
        } else if (!running) {
            return fail(error, QStringLiteral("data byte without a status"));
        }
        ev.status = running;
        const int n = channelDataBytes(running);
        if (end - pos < n)
            return fail(error, QStringLiteral("channel event cut short"));
        // Data bytes are masked to seven bits.
        ev.data1 = quint8(b[pos++]) & 0x7F;
        if (n == 2)
            ev.data2 = quint8(b[pos++]) & 0x7F;
        track.events.push_back(ev);
    }
    return true;
}

} // namespace

std::optional<MidiFile> MidiFile::parse(const QByteArray& whole, QString* error)
{
    // RIFF MIDI (.rmi) wraps a Standard MIDI File in a "data" chunk. Real
    // files wrap once; a few levels are accepted, and the inner file is read
    // in place rather than copied out at each level.
    constexpr int kMaxRiffDepth = 4;
    qsizetype from = 0;
    qsizetype to = whole.size();
    // Each pass peels one RIFF layer by narrowing [from, to) to its data chunk. A range that does
    // not start with RIFF ends the loop and is read as a plain SMF.
    for (int depth = 0;; ++depth) {
        const char* base = whole.constData() + from;
        const qsizetype size = to - from;
        if (size < 4 || std::memcmp(base, "RIFF", 4) != 0)
            break;
        if (size < 20 || std::memcmp(base + 8, "RMID", 4) != 0) {
            fail(error, QStringLiteral("not a Standard MIDI File"));
            return std::nullopt;
        }
        // depth counts the layers already peeled, so with a limit of 4 a fifth nested wrapper is
        // refused.
        if (depth == kMaxRiffDepth) {
            fail(error, QStringLiteral("RIFF MIDI wrappers nested too deeply"));
            return std::nullopt;
        }
        // Chunks begin after the 12-byte RIFF header and form type. An odd-length chunk is padded
        // by one byte, and the next offset includes that byte.
        qsizetype pos = 12;
        bool found = false;
        while (size - pos >= 8) {
            const quint32 len = le32(base + pos + 4);
            if (std::memcmp(base + pos, "data", 4) == 0) {
                if (len > quint64(size - pos - 8)) {
                    fail(error, QStringLiteral("RIFF data chunk runs past the file"));
                    return std::nullopt;
                }
                from += pos + 8;
                to = from + qsizetype(len);
                found = true;
                break;
            }
            const quint64 next = quint64(pos) + 8 + len + (len & 1);
            // A chunk that claims to run past the range ends the search, which then reports that
            // no data chunk was found.
            if (next > quint64(size))
                break;
            pos = qsizetype(next);
        }
        if (!found) {
            fail(error, QStringLiteral("RIFF MIDI without data chunk"));
            return std::nullopt;
        }
    }
    // A view of the inner file, sharing the caller's bytes.
    const QByteArray b = QByteArray::fromRawData(whole.constData() + from, to - from);

    // The 14 bytes cover the MThd chunk header plus the six bytes of format, track count and
    // division.
    if (b.size() < 14 || !b.startsWith("MThd")) {
        fail(error, QStringLiteral("not a Standard MIDI File"));
        return std::nullopt;
    }
    const quint32 headerLen = be32(b.constData() + 4);
    // Longer headers are accepted; their extra bytes are skipped, since the first chunk is sought
    // at 8 + headerLen.
    if (headerLen < 6 || headerLen > quint32(b.size() - 8)) {
        fail(error, QStringLiteral("bad header length"));
        return std::nullopt;
    }
    MidiFile file;
    file.format_ = be16(b.constData() + 8);
    const int trackCount = be16(b.constData() + 10);
    const quint16 division = be16(b.constData() + 12);
    if (file.format_ > 2) {
        fail(error, QStringLiteral("unknown format %1").arg(file.format_));
        return std::nullopt;
    }
    // A set top bit means SMPTE timing: the high byte is the negated frame rate and the low byte
    // is ticks per frame. For 0xE728, qint8(0xE7) is -25, so fps is 25 with 40 ticks per frame.
    if (division & 0x8000) {
        const int fps = -qint8(division >> 8);
        file.smpteFps_ = fps;
        file.smpteTicksPerFrame_ = division & 0xFF;
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || file.smpteTicksPerFrame_ == 0) {
            fail(error, QStringLiteral("bad SMPTE division"));
            return std::nullopt;
        }
    } else {
        file.ticksPerQuarter_ = division;
        if (division == 0) {
            fail(error, QStringLiteral("division of zero ticks"));
            return std::nullopt;
        }
    }

    qsizetype pos = 8 + qsizetype(headerLen);
    // Only MTrk chunks count toward the header's track count, and other chunks are skipped whole.
    // A count of zero yields a file with no tracks.
    while (file.tracks_.size() < trackCount) {
        if (b.size() - pos < 8) {
            fail(error, QStringLiteral("the file holds %1 of %2 tracks")
                            .arg(file.tracks_.size())
                            .arg(trackCount));
            return std::nullopt;
        }
        const quint32 len = be32(b.constData() + pos + 4);
        if (len > quint32(b.size() - pos - 8)) {
            fail(error, QStringLiteral("chunk length runs past the end of the file"));
            return std::nullopt;
        }
        const qsizetype body = pos + 8;
        if (b.mid(pos, 4) == "MTrk") {
            MidiTrack track;
            QString why;
            if (!parseTrack(b, body, body + len, track, &why)) {
                // Tracks are numbered from one in the message.
                fail(error, QStringLiteral("track %1: %2").arg(file.tracks_.size() + 1).arg(why));
                return std::nullopt;
            }
            file.tracks_.push_back(std::move(track));
        }
        pos = body + qsizetype(len);
    }
    return file;
}

std::optional<MidiFile> MidiFile::read(const QString& path, QString* error)
{
    QFile f(path);
    // When the file cannot be opened, QFile's own error text is passed on.
    if (!f.open(QIODevice::ReadOnly)) {
        fail(error, f.errorString());
        return std::nullopt;
    }
    // Nothing sane is this large; refuse rather than read gigabytes.
    if (f.size() > 64 * 1024 * 1024) {
        fail(error, QStringLiteral("file too large for a MIDI file"));
        return std::nullopt;
    }
    return parse(f.readAll(), error);
}

// Relies on each track's events being in tick order, as parseTrack produces them; with no events
// at all the result is 0.
quint32 MidiFile::lastTick() const
{
    quint32 last = 0;
    for (const MidiTrack& t : tracks_)
        if (!t.events.isEmpty())
            last = std::max(last, t.events.back().tick);
    return last;
}

// Returns the name parseTrack took from the first track's first track-name event, or empty.
QString MidiFile::sequenceName() const
{
    if (tracks_.isEmpty())
        return QString();
    return tracks_.front().name;
}

QString MidiFile::copyright() const
{
    for (const MidiTrack& t : tracks_)
        for (const MidiEvent& e : t.events)
            if (e.isMeta() && e.metaType == MetaCopyright)
                return metaText(e);
    return QString();
}

MidiFile MidiFile::inSequence() const
{
    // Files in any other format are returned unchanged.
    if (format_ != 2)
        return *this;
    MidiFile out = *this;
    out.format_ = 1;
    // offset sums the lengths of the earlier tracks, each taken before shifting. With lengths of
    // 100 and 50, the second track starts at tick 100 and the third at tick 150.
    quint64 offset = 0;
    const auto shifted = [&offset](quint32 tick) {
        return quint32(std::min<quint64>(offset + tick, UINT32_MAX));
    };
    for (MidiTrack& track : out.tracks_) {
        const bool setsTempoAtStart =
            std::any_of(track.events.cbegin(), track.events.cend(), [](const MidiEvent& e) {
                return e.tick == 0 && e.isMeta() && e.metaType == MetaTempo;
            });
        const quint32 length = track.events.isEmpty() ? 0 : track.events.back().tick;
        for (MidiEvent& e : track.events)
            e.tick = shifted(e.tick);
        // The tempo a sequence ended with must not carry into the next one.
        if (!setsTempoAtStart && ticksPerQuarter_ > 0) {
            // The inserted tempo sits at the track's shifted start, ahead of its first event, and
            // is added only under ticks-per-quarter timing.
            MidiEvent tempo;
            tempo.tick = shifted(0);
            tempo.status = 0xFF;
            tempo.metaType = MetaTempo;
            tempo.data = QByteArray("\x07\xA1\x20", 3); // 500000 us: 120 beats per minute
            track.events.prepend(tempo);
        }
        offset += length;
    }
    return out;
}

namespace {

// The largest value a four-byte variable-length quantity can hold, the same limit readVarLen
// enforces.
constexpr quint32 kLongestDelta = 0x0FFFFFFF;

// Collects seven-bit groups starting with the least significant, then writes them in reverse with
// the top bit set on every group but the last. For 128, bytes[0] is 0x00, then value 1 gives 0x81,
// so the output is 0x81 0x00.
void putVarLen(QByteArray& out, quint32 value)
{
    char bytes[5];
    int n = 0;
    bytes[n++] = char(value & 0x7F);
    while (value >>= 7)
        bytes[n++] = char((value & 0x7F) | 0x80);
    while (n > 0)
        out.append(bytes[--n]);
}

void putBe32(QByteArray& out, quint32 value)
{
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8));
    out.append(char(value));
}

} // namespace

QByteArray MidiFile::toBytes() const
{
    QByteArray out("MThd");
    putBe32(out, 6);
    // SMPTE division is rebuilt by negating the frame rate into the high byte: 25 becomes 0xE7, so
    // 25 fps at 40 ticks per frame gives 0xE728.
    const quint16 division = ticksPerQuarter_ > 0
                                 ? quint16(ticksPerQuarter_)
                                 : quint16((quint8(-qint8(smpteFps_)) << 8) | smpteTicksPerFrame_);
    out.append(char(format_ >> 8)).append(char(format_));
    out.append(char(tracks_.size() >> 8)).append(char(tracks_.size()));
    out.append(char(division >> 8)).append(char(division));
    for (const MidiTrack& track : tracks_) {
        QByteArray body;
        quint32 tick = 0;
        bool ended = false;
        for (const MidiEvent& e : track.events) {
            // An event earlier than the one before it is written with a delta of zero instead of a
            // wrapped value, and tick only ever moves forward.
            quint32 delta = e.tick - std::min(tick, e.tick);
            // A delta time has at most four bytes; longer pauses (sequences
            // laid end to end) are bridged with empty text events.
            while (delta > kLongestDelta) {
                putVarLen(body, kLongestDelta);
                body.append(QByteArray("\xFF\x01\x00", 3));
                delta -= kLongestDelta;
            }
            putVarLen(body, delta);
            tick = std::max(tick, e.tick);
            body.append(char(e.status));
            if (e.isMeta()) {
                body.append(char(e.metaType));
                putVarLen(body, quint32(e.data.size()));
                body.append(e.data);
                // ended follows the last meta event written, so a track that already ends itself
                // gets no second closing event.
                ended = e.metaType == MetaEndOfTrack;
            } else if (e.status == 0xF0 || e.status == 0xF7) {
                putVarLen(body, quint32(e.data.size()));
                body.append(e.data);
            } else {
                body.append(char(e.data1));
                if (channelDataBytes(e.status) == 2)
                    body.append(char(e.data2));
            }
        }
        // A track whose last meta event was not end-of-track gets the fixed four closing bytes
        // appended.
        if (!ended)
            body.append(QByteArray("\x00\xFF\x2F\x00", 4));
        out.append("MTrk");
        putBe32(out, quint32(body.size()));
        out.append(body);
    }
    return out;
}

// Trailing NUL bytes are dropped before the text is decoded with DecodeWindows1252.
QString MidiFile::metaText(const MidiEvent& event)
{
    QByteArray bytes = event.data;
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return DecodeWindows1252(bytes);
}

} // namespace sonolux::midi
