/*
 * Plays one audio CD track through the shared MCI channel, with all times in milliseconds on the
 * whole disc's time line. open takes the track number from the file name, opens the CD device,
 * reads the track count, start and length, and fills the display from the CD database when a
 * provider exists. It also records whether the track can play. play, seek and follow send
 * positions on the disc's time line, while read and positionMs subtract the track start to give
 * the time within the track.
 */
#include "playback/CdAudioBackend.h"

#include "core/CdTrackDisplayName.h"
#include "core/CdTrackLookup.h"
#include "core/Seam.h"
#include "core/TextTable.h"
#include "platform/PathHelpers.h"
#include "playback/BackendHost.h"
#include "playback/DeviceNumber.h"
#include "playback/MciChannel.h"
#include "playback/PlaybackFormats.h"
#include "playback/TrackDisplay.h"
#include "playback/VideoWindowPort.h"

namespace sonolux {
namespace {

qint64 statusNumber(const QString& item)
{
    return MciChannel::queryNumber(QStringLiteral("status"), item);
}

} // namespace

OpenOutcome CdAudioBackend::open(BackendHost& host)
{
    const QString path = host.currentPath();
    info_.cdTrack = CdTrackNumberOf(FileNameOf(path));
    // The open's result is kept and judged only at the end, so the properties and title are filled
    // even when no disc answers.
    const long r = MciChannel::openCd();
    MciChannel::send(QStringLiteral("set"), QStringLiteral("time format milliseconds"));
    info_.cdTrackCount = static_cast<int>(statusNumber(QStringLiteral("number of tracks")));
    // The track's start on the disc becomes the timeline's start, so the slider runs from start to
    // start plus length.
    info_.cdTrackStart = statusNumber(QStringLiteral("position track %1").arg(info_.cdTrack));
    info_.cdTrackLength = statusNumber(QStringLiteral("length track %1").arg(info_.cdTrack));
    OpenOutcome outcome;
    outcome.timeline = true;
    outcome.start = info_.cdTrackStart;
    outcome.length = info_.cdTrackLength;
    outcome.totalMs = info_.cdTrackLength;

    info_.cdIdentity = MciChannel::query(QStringLiteral("info"), QStringLiteral("identity"));
    QString artist;
    QString album;
    QString trackName;
    CdTrackLookup* database = Seam<CdTrackLookup>::provider();
    if (database && !info_.cdIdentity.isEmpty()) {
        // The database key is the disc identity as an upper-case hex number; for example, an
        // identity of "255" becomes "FF".
        const QString hex = QString::number(DeviceNumber(info_.cdIdentity), 16).toUpper();
        // The database counts tracks from 0, while file names count them from 1.
        const CdTrackNames names = database->lookUp(hex, info_.cdTrack - 1);
        artist = names.artist;
        album = names.album;
        trackName = names.trackName;
    }
    TrackProperties p;
    p.captions[0] = artist;
    p.hints[0] = LoadText(Text::HintChangeArtist);
    p.captions[1] = album;
    p.hints[1] = LoadText(Text::HintChangeAlbum);
    p.captions[2] = trackName;
    p.hints[2] = LoadText(Text::HintChangeTrackName);
    p.captions[3] = QStringLiteral("<< Infos CD Audio >>");
    p.hints[3] = LoadText(Text::HintChangeCdInformation);
    TrackDisplay& display = host.display();
    display.setProperties(p);
    display.setTitle(CdTrackDisplayName(artist, album, trackName, host.entryTitle()));
    // No disc (or no such track) is a track that cannot be opened.
    failed_ = r != 0 || info_.cdTrack < 1 || info_.cdTrack > info_.cdTrackCount ||
              info_.cdTrackLength <= 0;
    outcome.failed = failed_;
    return outcome;
}

PlayStart CdAudioBackend::play(BackendHost& host)
{
    if (failed_)
        return refusePlay(host);
    if (VideoWindowPort* video = host.videoWindow())
        video->hideVideo();
    // From where the slider stands: the track's start, or where it was paused.
    MciChannel::send(QStringLiteral("play"),
                     QStringLiteral("from %1").arg(host.display().position().value));
    return {true, false};
}

void CdAudioBackend::pause(BackendHost& host)
{
    Q_UNUSED(host);
    MciChannel::send(QStringLiteral("pause"));
}

void CdAudioBackend::close(BackendHost& host)
{
    Q_UNUSED(host);
    MciChannel::send(QStringLiteral("stop"));
}

void CdAudioBackend::seek(BackendHost& host, qint64 value, bool playing)
{
    Q_UNUSED(host);
    // While playing, a seek restarts the play from the new point; while paused, it only moves the
    // position, so the next play starts there.
    if (playing)
        MciChannel::send(QStringLiteral("play"), QStringLiteral("from %1").arg(value));
    else
        MciChannel::send(QStringLiteral("seek"), QStringLiteral("to %1").arg(value));
}

void CdAudioBackend::follow(qint64 value, bool playing)
{
    // Only a paused disc moves with the dragged thumb; a playing one is left alone here and is
    // moved by seek.
    if (!playing)
        MciChannel::send(QStringLiteral("seek"), QStringLiteral("to %1").arg(value));
}

PositionReading CdAudioBackend::read(bool playing)
{
    PositionReading r;
    // When not playing, the reading is returned untouched.
    if (!playing)
        return r;
    const qint64 p = statusNumber(QStringLiteral("position"));
    // Example: a disc position of 185000 with a track start of 180000 gives 5000 ms elapsed, while
    // the slider keeps the disc position 185000.
    r.elapsedMs = p - info_.cdTrackStart;
    // A length answer of 0 leaves the slider, follow and mayEnd unset, so the reading moves
    // nothing.
    if (statusNumber(QStringLiteral("length")) != 0) {
        r.slider = p;
        r.follow = true;
        r.mayEnd = true;
    }
    return r;
}

qint64 CdAudioBackend::positionMs() const
{
    return statusNumber(QStringLiteral("position")) - info_.cdTrackStart;
}

qint64 CdAudioBackend::lengthMs() const
{
    // This is the length read at open; the device is not asked again.
    return info_.cdTrackLength;
}

long CdAudioBackend::send(const QString& command, const QString& parameters)
{
    return MciChannel::send(command, parameters);
}

QString CdAudioBackend::query(const QString& command, const QString& item)
{
    return MciChannel::query(command, item);
}

} // namespace sonolux
