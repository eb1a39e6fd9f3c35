/*
 * Plays an audio CD, from a drive or an image, behind an MCI-style command set that answers with
 * MCI error codes. open reads the table of contents and builds a stream transport over the disc's
 * audio. Positions are exchanged in disc-timeline milliseconds, while the transport counts from
 * kGapMs earlier, so each call subtracts kGapMs on the way in and adds it back on the way out.
 * Every playing command needs a table of contents from open; without one, most answers are
 * MCIERR_DEVICE_NOT_READY.
 */
#include "media/cdaudio/CdAudioDevice.h"

#include "media/cdaudio/CdAudioSource.h"
#include "media/cdaudio/CdTrackFile.h"
#include "media/waveaudio/StreamTransport.h"

#include <QFileInfo>

namespace sonolux {

namespace {
// Stream milliseconds count from logical sector 0, which lies two seconds
// into the disc's time line.
constexpr qint64 kGapMs = qint64(kCdPregapSectors) * 1000 / kCdSectorsPerSecond;
} // namespace

CdAudioDevice::CdAudioDevice() = default;
CdAudioDevice::~CdAudioDevice() = default;

long CdAudioDevice::open(const QString& element, bool)
{
    std::optional<CdTrackFileInfo> trackFile;
    if (!element.isEmpty()) {
        trackFile = ReadCdTrackFile(element);
        // An element that exists but is not a track file is reported as invalid, and a missing one
        // as not found.
        if (!trackFile)
            return QFileInfo::exists(element) ? MCIERR_INVALID_FILE : MCIERR_FILE_NOT_FOUND;
    }
    if (CdImagePath().isEmpty() && CdDrivePath().isEmpty())
        return MCIERR_HARDWARE;
    toc_ = ReadCdToc();
    if (toc_) {
        std::unique_ptr<CdAudioSource> source = CdAudioSource::open(*toc_);
        if (!source)
            toc_.reset();
        else
            transport_ = std::make_unique<StreamTransport>(
                std::move(source), CdToc::sectorToMs(toc_->leadoutSector) - kGapMs);
    }
    if (trackFile) {
        if (!toc_)
            return MCIERR_DEVICE_NOT_READY;
        const CdTrack* t = toc_->track(trackFile->track);
        if (!t || !t->audio)
            return MCIERR_OUTOFRANGE;
        // The chosen track is remembered so that a play with no bounds stays within it.
        elementTrack_ = t->number;
        transport_->seek(CdToc::sectorToMs(t->startSector) - kGapMs);
    }
    return MCI_NO_ERROR;
}

qint64 CdAudioDevice::discEndMs() const
{
    // Requires toc_; each caller checks it first.
    return CdToc::sectorToMs(toc_->leadoutSector);
}

long CdAudioDevice::play(const MciPlayRequest& r)
{
    if (!toc_)
        return MCIERR_DEVICE_NOT_READY;
    if (r.fullscreen || r.window || r.slow || r.fast)
        return MCIERR_UNRECOGNIZED_KEYWORD;
    const qint64 start = startPositionMs();
    std::optional<qint64> from = r.from;
    std::optional<qint64> to = r.to;
    // When a track was opened and no range is given, playback ends at the end of the track. It
    // restarts from the track's start only when the current position lies outside the track. For
    // example, with a track from 300000 to 540000 ms, a position of 400000 resumes there, while
    // 100000 jumps to 300000.
    if (!from && !to && elementTrack_) {
        const CdTrack* t = toc_->track(*elementTrack_);
        to = CdToc::sectorToMs(t->startSector + t->sectors);
        const qint64 here = positionMs();
        if (here < CdToc::sectorToMs(t->startSector) || here >= *to)
            from = CdToc::sectorToMs(t->startSector);
    }
    // Both bounds must lie between the first track's start and the disc's end, and the end bound
    // may not come before the start bound.
    if ((from && (*from < start || *from > discEndMs())) ||
        (to && (*to < start || *to > discEndMs())) || (from && to && *to < *from))
        return MCIERR_OUTOFRANGE;
    transport_->play(from ? std::optional<qint64>(*from - kGapMs) : std::nullopt,
                     to ? std::optional<qint64>(*to - kGapMs) : std::nullopt);
    return MCI_NO_ERROR;
}

long CdAudioDevice::pause()
{
    if (!toc_)
        return MCIERR_DEVICE_NOT_READY;
    transport_->pause();
    return MCI_NO_ERROR;
}

long CdAudioDevice::resume()
{
    if (!toc_)
        return MCIERR_DEVICE_NOT_READY;
    transport_->resume();
    return MCI_NO_ERROR;
}

long CdAudioDevice::stop()
{
    if (transport_)
        transport_->stop();
    return toc_ ? MCI_NO_ERROR : MCIERR_DEVICE_NOT_READY;
}

long CdAudioDevice::seek(MciSeekKind kind, qint64 ms)
{
    if (!toc_)
        return MCIERR_DEVICE_NOT_READY;
    qint64 target = kind == MciSeekKind::Start ? startPositionMs()
                    : kind == MciSeekKind::End ? discEndMs()
                                               : ms;
    if (target < startPositionMs() || target > discEndMs())
        return MCIERR_OUTOFRANGE;
    transport_->seek(target - kGapMs);
    return MCI_NO_ERROR;
}

long CdAudioDevice::status(MciStatusItem item, std::optional<int> track, QString* answer)
{
    // These four items are answered even without a disc; every other item needs the table of
    // contents.
    switch (item) {
    case MciStatusItem::Ready:
    case MciStatusItem::Mode:
    case MciStatusItem::MediaPresent:
    case MciStatusItem::TimeFormat:
        break;
    default:
        if (!toc_)
            return MCIERR_DEVICE_NOT_READY;
    }
    if (track) {
        // With a track number, only Position and Length are allowed. Position is the track's start
        // on the disc timeline, and Length is its sector count converted to milliseconds,
        // truncated.
        if (item != MciStatusItem::Position && item != MciStatusItem::Length)
            return MCIERR_UNRECOGNIZED_KEYWORD;
        const CdTrack* t = toc_->track(*track);
        if (!t)
            return MCIERR_OUTOFRANGE;
        *answer = QString::number(item == MciStatusItem::Position
                                      ? CdToc::sectorToMs(t->startSector)
                                      : qint64(t->sectors) * 1000 / kCdSectorsPerSecond);
        return MCI_NO_ERROR;
    }
    return MciDevice::status(item, track, answer);
}

long CdAudioDevice::statusItem(MciStatusItem item, std::optional<int>, QString* answer)
{
    switch (item) {
    case MciStatusItem::NumberOfTracks:
        *answer = QString::number(toc_->tracks.size());
        return MCI_NO_ERROR;
    case MciStatusItem::MediaPresent:
        *answer = boolText(toc_.has_value());
        return MCI_NO_ERROR;
    case MciStatusItem::CurrentTrack: {
        const qint64 here = positionMs();
        // The last track whose start is at or before the position wins, so a position before the
        // first track reports the first track.
        int current = toc_->tracks.front().number;
        for (const CdTrack& t : toc_->tracks)
            if (here >= CdToc::sectorToMs(t.startSector))
                current = t.number;
        *answer = QString::number(current);
        return MCI_NO_ERROR;
    }
    default:
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
}

long CdAudioDevice::capability(MciCapabilityItem item, QString* answer)
{
    switch (item) {
    case MciCapabilityItem::UsesFiles:
    case MciCapabilityItem::CompoundDevice:
        *answer = boolText(false);
        return MCI_NO_ERROR;
    case MciCapabilityItem::CanEject:
        *answer = boolText(CdImagePath().isEmpty());
        return MCI_NO_ERROR;
    default:
        return MciDevice::capability(item, answer);
    }
}

long CdAudioDevice::info(MciInfoItem item, QString* answer)
{
    switch (item) {
    case MciInfoItem::Product:
        *answer = QStringLiteral("CD Audio (libcdio)");
        return MCI_NO_ERROR;
    case MciInfoItem::Identity:
        if (!toc_)
            return MCIERR_DEVICE_NOT_READY;
        *answer = QString::number(toc_->discId);
        return MCI_NO_ERROR;
    default:
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
}

bool CdAudioDevice::isPlaying() const
{
    return transport_ && transport_->isPlaying();
}

qint64 CdAudioDevice::positionMs() const
{
    // The gap is added back to give a disc-timeline position, so this matches what seek and play
    // accept.
    return transport_ ? transport_->positionMs() + kGapMs : 0;
}

qint64 CdAudioDevice::lengthMs() const
{
    // The length runs from the first track's start, not from the disc's zero.
    return toc_ ? discEndMs() - startPositionMs() : 0;
}

qint64 CdAudioDevice::startPositionMs() const
{
    return toc_ ? CdToc::sectorToMs(toc_->tracks.front().startSector) : 0;
}

QString CdAudioDevice::mode() const
{
    return transport_ ? transport_->mode() : QStringLiteral("not ready");
}

} // namespace sonolux
