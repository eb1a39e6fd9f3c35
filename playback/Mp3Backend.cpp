#include "playback/Mp3Backend.h"

#include "media/mp3/Mp3Library.h"
#include "platform/PathHelpers.h"
#include "playback/BackendHost.h"
#include "playback/DeviceNumber.h"
#include "playback/MciBackend.h"
#include "playback/TagProperties.h"
#include "playback/TrackDisplay.h"
#include "playback/VideoWindowPort.h"

#include <QStringList>

#include <cmath>

namespace sonolux {
namespace {

Mp3Library& library()
{
    return Mp3Library::instance();
}

} // namespace

Mp3Backend::~Mp3Backend()
{
    // A stream left playing would outlive the window that shows it.
    if (open_)
        library().closemp3(streamWord_);
}

void Mp3Backend::reportError(BackendHost& host) const
{
    QString text;
    library().erreurmp3(text);
    host.reportLibraryError(text.trimmed());
}

OpenOutcome Mp3Backend::open(BackendHost& host)
{
    host.unloadCdInformation();
    host.display().setTitle(host.entryTitle());
    const bool ok = library().openmp3(host.currentPath()) != 0;
    open_ = ok;
    OpenOutcome outcome;
    if (!ok) {
        // A file the MPEG library makes no sense of (no run of agreeing
        // frames) may still play through the wave device's decoder.
        auto wave = std::make_unique<MciBackend>(MciBackend::ShowTag);
        OpenOutcome waveOutcome = wave->openDevice(host);
        if (!waveOutcome.failed) {
            waveOutcome.replacement = std::move(wave);
            return waveOutcome;
        }
        reportError(host);
        outcome.failed = true;
    }
    MpegInfo& mpeg = info_.mpeg;
    mpeg = MpegInfo();
    if (ok) {
        QString text;
        library().infomp3(text);
        const QStringList f = text.split(QLatin1Char(','));
        if (f.size() >= 6) {
            mpeg.ChannelMode = f[0].trimmed();
            mpeg.SampleRate = static_cast<qint32>(DeviceNumber(f[1]));
            mpeg.Version = static_cast<int>(DeviceNumber(f[2]));
            mpeg.Layer = static_cast<int>(DeviceNumber(f[3]));
            mpeg.BitRate = static_cast<qint32>(DeviceNumber(f[4]));
            mpeg.TotalSamples = DeviceNumber(f[5]);
        }
    }
    const std::optional<TagFields> tag = ReadTrackTag(host.currentPath());
    info_.tagText = tag ? tag->rawText : QString();

    // A stream that could not be read has no rate: its length is 0. The
    // total time shows whole seconds.
    outcome.timeline = true;
    outcome.length = lengthMs();
    outcome.totalMs = mpeg.SampleRate > 0 ? (mpeg.TotalSamples / mpeg.SampleRate) * 1000 : 0;
    TrackProperties properties = MpegTrackProperties(host.currentPath(), mpeg, tag);
    if (!ok) {
        // No MPEG audio in it: no tag to edit either.
        properties.captions[8].clear();
        properties.hints[8].clear();
    }
    host.display().setProperties(properties);
    return outcome;
}

PlayStart Mp3Backend::play(BackendHost& host)
{
    if (VideoWindowPort* video = host.videoWindow())
        video->hideVideo();
    // A stream that failed to open is asked anyway: the library says why.
    PlayStart start{true, false};
    if (library().playmp3(streamWord_) == 0) {
        start.failed = true;
        reportError(host);
    }
    return start;
}

void Mp3Backend::pause(BackendHost& host)
{
    // The library's play pauses a playing stream.
    if (library().playmp3(streamWord_) == 0)
        reportError(host);
}

void Mp3Backend::close(BackendHost& host)
{
    open_ = false;
    if (library().closemp3(streamWord_) == 0)
        reportError(host);
    streamWord_ = 0;
}

qint64 Mp3Backend::SeekSample(qint64 sliderValue, int sampleRate)
{
    return (sliderValue / 1000) * static_cast<qint64>(sampleRate);
}

void Mp3Backend::seek(BackendHost& host, qint64 value, bool playing)
{
    Q_UNUSED(playing);
    const qint64 sample = SeekSample(value, info_.mpeg.SampleRate);
    if (library().seekmp3(static_cast<qint32>(sample), 0) == 0)
        reportError(host);
}

qint64 Mp3Backend::samplesHeard() const
{
    QString text;
    qint32 word = streamWord_;
    library().positionmp3(word, text);
    const QStringList parts = text.split(QLatin1Char(','));
    return parts.size() >= 2 ? DeviceNumber(parts[1]) : 0;
}

qint64 Mp3Backend::toMs(qint64 samples) const
{
    const qint32 rate = info_.mpeg.SampleRate;
    return rate > 0 ? std::llround(static_cast<double>(samples) / rate * 1000.0) : 0;
}

PositionReading Mp3Backend::read(bool playing)
{
    Q_UNUSED(playing);
    PositionReading r;
    const qint64 samples = samplesHeard();
    r.elapsedMs = toMs(samples);
    r.slider = r.elapsedMs;
    r.atEnd = library().finished();
    r.follow = true;
    r.samples = samples;
    r.mayEnd = true;
    return r;
}

qint64 Mp3Backend::positionMs() const
{
    return toMs(samplesHeard());
}

qint64 Mp3Backend::lengthMs() const
{
    return toMs(info_.mpeg.TotalSamples);
}

} // namespace sonolux
