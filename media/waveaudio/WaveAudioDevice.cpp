/*
 * Implements the MCI "waveaudio" device on top of a probe and a StreamTransport. Open probes the
 * file, opens an FfmpegAudioSource, works out a positive length in milliseconds, and only then
 * stores the path and builds the transport. Play, pause, resume, stop and seek check their
 * millisecond arguments and forward to the transport. Info and status answers come from the
 * probe's MediaInfo or the output stage. Every method except isPlaying dereferences transport_
 * unchecked, so it relies on a successful open.
 */
#include "media/waveaudio/WaveAudioDevice.h"

#include "media/output/OutputStage.h"
#include "media/waveaudio/FfmpegAudioSource.h"

namespace sonolux {

WaveAudioDevice::WaveAudioDevice() = default;
WaveAudioDevice::~WaveAudioDevice() = default;

long WaveAudioDevice::open(const QString& element, bool)
{
    if (element.isEmpty())
        return MCIERR_FILENAME_REQUIRED;
    // Any nonzero probe error is returned as it is.
    if (const long e = ProbeMedia(element, &info_))
        return e;
    if (!info_.hasAudio)
        return MCIERR_INVALID_FILE;
    long error = MCI_NO_ERROR;
    std::unique_ptr<FfmpegAudioSource> source = FfmpegAudioSource::open(element, &error);
    if (!source)
        return error;
    const std::int64_t frames = source->lengthFrames();
    // The source's own frame count is preferred: 441000 frames at 44100 Hz give 10000 ms.
    // Otherwise the probe's duration is used.
    const qint64 length =
        frames > 0 ? qint64(frames * 1000 / source->sampleRate()) : info_.durationMs;
    if (length <= 0)
        return MCIERR_INVALID_FILE;
    // The path and transport are set only after every check has passed, so a failed open leaves
    // them as they were.
    path_ = element;
    transport_ = std::make_unique<StreamTransport>(std::move(source), length);
    return MCI_NO_ERROR;
}

long WaveAudioDevice::play(const MciPlayRequest& r)
{
    if (r.fullscreen || r.window)
        return MCIERR_UNRECOGNIZED_KEYWORD;
    // A start or end beyond the length, or an end before the start, is out of range; from equal to
    // to is accepted.
    if ((r.from && *r.from > lengthMs()) || (r.to && *r.to > lengthMs()) ||
        (r.from && r.to && *r.to < *r.from))
        return MCIERR_OUTOFRANGE;
    transport_->play(r.from, r.to);
    return MCI_NO_ERROR;
}

long WaveAudioDevice::pause()
{
    transport_->pause();
    return MCI_NO_ERROR;
}

long WaveAudioDevice::resume()
{
    transport_->resume();
    return MCI_NO_ERROR;
}

long WaveAudioDevice::stop()
{
    transport_->stop();
    return MCI_NO_ERROR;
}

long WaveAudioDevice::seek(MciSeekKind kind, qint64 ms)
{
    // Only an explicit position is range-checked; Start and End map to 0 and the length.
    if (kind == MciSeekKind::Position && ms > lengthMs())
        return MCIERR_OUTOFRANGE;
    transport_->seek(kind == MciSeekKind::Start ? 0 : kind == MciSeekKind::End ? lengthMs() : ms);
    return MCI_NO_ERROR;
}

long WaveAudioDevice::info(MciInfoItem item, QString* answer)
{
    switch (item) {
    case MciInfoItem::Product:
        *answer = QStringLiteral("Sonolux Wave Audio (FFmpeg)");
        return MCI_NO_ERROR;
    case MciInfoItem::File:
        *answer = path_;
        return MCI_NO_ERROR;
    case MciInfoItem::Name:
        *answer = info_.title;
        return MCI_NO_ERROR;
    case MciInfoItem::Copyright:
        *answer = info_.copyright;
        return MCI_NO_ERROR;
    case MciInfoItem::Input:
        *answer = info_.audioCodecName;
        return MCI_NO_ERROR;
    case MciInfoItem::Output:
        *answer = OutputStage::instance().sinkName();
        return MCI_NO_ERROR;
    default:
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
}

bool WaveAudioDevice::isPlaying() const
{
    // The only query that tolerates a device that was never opened.
    return transport_ && transport_->isPlaying();
}

qint64 WaveAudioDevice::positionMs() const
{
    return transport_->positionMs();
}

qint64 WaveAudioDevice::lengthMs() const
{
    return transport_->lengthMs();
}

QString WaveAudioDevice::mode() const
{
    return transport_->mode();
}

long WaveAudioDevice::statusItem(MciStatusItem item, std::optional<int>, QString* answer)
{
    switch (item) {
    case MciStatusItem::SamplesPerSec:
        *answer = QString::number(info_.sampleRate);
        return MCI_NO_ERROR;
    // Compressed audio reports 0 here, since the probe fills bits only for lossless codecs.
    case MciStatusItem::BitsPerSample:
        *answer = QString::number(info_.bitsPerSample);
        return MCI_NO_ERROR;
    case MciStatusItem::Channels:
        *answer = QString::number(info_.channels);
        return MCI_NO_ERROR;
    default:
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
}

} // namespace sonolux
