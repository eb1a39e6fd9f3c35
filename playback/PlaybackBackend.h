#pragma once

#include "playback/DeviceKind.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace sonolux {

class BackendHost;

// The description of the open MP2/MP3 stream (infomp3).
struct MpegInfo
{
    QString ChannelMode;
    qint32 SampleRate = 0;
    int Version = 0;
    int Layer = 0;
    qint32 BitRate = 0;
    qint64 TotalSamples = 0;
};

// What a backend knows about its track besides the position: the MPEG
// stream, the CD track on its disc, the raw ID3 tag text.
struct TrackInfo
{
    MpegInfo mpeg;
    int cdTrack = 0;
    int cdTrackCount = 0;
    qint64 cdTrackStart = 0;
    qint64 cdTrackLength = 0;
    QString cdIdentity;
    QString tagText;
};

class PlaybackBackend;

// What opening found. A track with a timeline gets the position slider's
// range [start, start + length], its steps and the playback timer; its
// total time shows totalMs (which may round differently from the slider).
struct OpenOutcome
{
    bool failed = false;
    bool timeline = false;
    qint64 start = 0;
    qint64 length = 0;
    qint64 totalMs = 0;
    // Another backend took the file this one refused; it plays from now on.
    std::unique_ptr<PlaybackBackend> replacement;
};

// What a start (or resume) did. `playing`: the track is going, or will as
// soon as its device is ready (it then calls BackendHost::playSettled).
// `failed`: the track cannot be played.
struct PlayStart
{
    bool playing = false;
    bool failed = false;
};

// One look at the playing track for the playback timer. Fields left empty
// change nothing on the display.
struct PositionReading
{
    std::optional<qint64> elapsedMs;
    std::optional<qint64> slider; // in the slider's units
    // The track ended: the slider goes to its maximum.
    bool atEnd = false;
    // Karaoke and the video window's slider follow the position.
    bool follow = false;
    // Where karaoke is told the track is; empty: the slider's value.
    std::optional<qint64> karaokePosition;
    // The position in samples, for synchronisation files that count them.
    std::optional<qint64> samples;
    // The timer may decide the track is over.
    bool mayEnd = false;
    // The device learned while playing that the track is this long
    // (milliseconds; a stream without a length of its own): the timeline
    // takes it.
    std::optional<qint64> learnedLengthMs;
};

// One way of playing a track: an MCI device, the MPEG audio library, the
// MOD plug-in or the CD-Audio device. The engine creates one for every
// track it opens (BackendFactory) and talks to it only through this
// interface. Positions are in the units of the position slider the open
// filled; positionMs is milliseconds into the track, as it is heard.
class PlaybackBackend
{
public:
    virtual ~PlaybackBackend() = default;

    // The value the display and the properties show (DeviceKind.h).
    virtual QString kind() const = 0;

    virtual OpenOutcome open(BackendHost& host) = 0;
    // Start, or go on after pause.
    virtual PlayStart play(BackendHost& host) = 0;
    virtual void pause(BackendHost& host) = 0;
    // Stop and let go of the file; the backend stays to answer kind().
    virtual void close(BackendHost& host) = 0;
    // False while a play waits for its device to report "ready".
    virtual bool ready() const { return true; }

    // The slider was released at `value`.
    virtual void seek(BackendHost& host, qint64 value, bool playing) = 0;
    // The slider is dragged with the left button to `value`; most devices
    // wait for the release.
    virtual void follow(qint64 value, bool playing)
    {
        Q_UNUSED(value);
        Q_UNUSED(playing);
    }
    virtual PositionReading read(bool playing) = 0;
    virtual qint64 positionMs() const = 0;
    virtual qint64 lengthMs() const = 0;
    // The speed for the track (thousandths), at open.
    virtual void setSpeed(int speed);

    // The device's own commands ("<command> GoMci <parameters>") for the
    // windows that speak to it; a backend without such a device answers
    // with an error and an empty text.
    virtual long send(const QString& command, const QString& parameters);
    virtual QString query(const QString& command, const QString& item);

    virtual const TrackInfo& info() const { return info_; }
    // The menu items that follow the open track.
    virtual bool offersTagEditing() const { return false; }
    virtual bool offersCdInformation() const { return false; }

protected:
    // A track that failed to open is not started; a picture shown before
    // would otherwise stay, captioned as opening.
    static PlayStart refusePlay(BackendHost& host);

    TrackInfo info_;
};

} // namespace sonolux
