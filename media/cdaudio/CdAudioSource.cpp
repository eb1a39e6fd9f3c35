/*
 * Streams a disc's audio as interleaved float stereo, one 588-frame sector at a time. open picks
 * an image or a device from the table of contents, then puts cdparanoia on top when the drive
 * layer opens; without it, sectors come straight from libcdio. render drains the buffer sector_ at
 * sectorPos_ and calls readSector to refill it from nextSector_. seek stores a sector and a frame
 * offset that readSector applies once after the next load.
 */
#include "media/cdaudio/CdAudioSource.h"

#include <QFile>
#include <QtEndian>

#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <cstring>

namespace sonolux {

std::unique_ptr<CdAudioSource> CdAudioSource::open(const CdToc& toc)
{
    std::unique_ptr<CdAudioSource> s(new CdAudioSource);
    s->toc_ = toc;
    // Anything not under /dev/ counts as an image, as does any name ending in ".cue":
    // "/home/a/disc.bin" is an image, "/dev/sr0" is a device.
    const bool image = toc.source.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive) ||
                       !toc.source.startsWith(QLatin1String("/dev/"));
    s->cdio_ = image ? OpenCdImage(toc.source)
                     : cdio_open(QFile::encodeName(toc.source).constData(), DRIVER_DEVICE);
    if (!s->cdio_)
        return nullptr;
    s->drive_ = cdio_cddap_identify_cdio(s->cdio_, CDDA_MESSAGE_FORGETIT, nullptr);
    // When identification or opening fails, paranoia_ stays null and readSector falls back to
    // cdio_read_audio_sectors.
    if (s->drive_ && cdio_cddap_open(s->drive_) == 0) {
        // An image holds little-endian samples; paranoia's guess from the
        // data itself is for drives of unknown habits.
        if (image)
            s->drive_->bigendianp = 0;
        s->paranoia_ = cdio_paranoia_init(s->drive_);
        if (s->paranoia_)
            cdio_paranoia_modeset(s->paranoia_, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    }
    // Sets the cursor to sector 0 and, with paranoia, moves paranoia's own read position to match.
    s->seek(0);
    return s;
}

// Freed in reverse order of creation; the drive is closed without freeing cdio_, which this object
// destroys itself.
CdAudioSource::~CdAudioSource()
{
    if (paranoia_)
        cdio_paranoia_free(paranoia_);
    if (drive_)
        cdio_cddap_close_no_free_cdio(drive_);
    if (cdio_)
        cdio_destroy(cdio_);
}

std::int64_t CdAudioSource::lengthFrames() const
{
    // With the lead-out at sector 200000, this gives 117,600,000 frames.
    return std::int64_t(toc_.leadoutSector) * kCdFramesPerSector;
}

bool CdAudioSource::seek(std::int64_t frame)
{
    // A frame at or past the end puts nextSector_ at the lead-out, so the next render writes
    // nothing.
    frame = std::clamp<std::int64_t>(frame, 0, lengthFrames());
    // For frame 1000, the sector is 1 and the skip is 412 frames.
    nextSector_ = int(frame / kCdFramesPerSector);
    skipFrames_ = int(frame % kCdFramesPerSector);
    // An empty buffer makes render call readSector on its next pass.
    sector_.clear();
    sectorPos_ = 0;
    if (paranoia_)
        cdio_paranoia_seek(paranoia_, nextSector_, SEEK_SET);
    return true;
}

bool CdAudioSource::readSector()
{
    if (nextSector_ >= toc_.leadoutSector)
        return false;
    // 1176 zeroed floats, so a failed read or a data sector yields silence.
    sector_.assign(std::size_t(kCdFramesPerSector) * 2, 0.0f);
    sectorPos_ = 0;
    const int sector = nextSector_++;
    bool audio = false;
    // A sector outside every track stays non-audio; when tracks overlap, the last match wins.
    for (const CdTrack& t : toc_.tracks)
        if (sector >= t.startSector && sector < t.startSector + t.sectors)
            audio = t.audio;
    if (!audio) {
        // Paranoia reads at its own cursor, so a sector skipped here must also be skipped there.
        if (paranoia_)
            cdio_paranoia_seek(paranoia_, nextSector_, SEEK_SET);
        return true;
    }
    int16_t raw[kCdFramesPerSector * 2];
    const int16_t* samples = nullptr;
    if (paranoia_) {
        // Up to 3 retries on the sector at paranoia's position, which seek and the data-sector
        // path keep equal to sector.
        samples = cdio_paranoia_read_limited(paranoia_, nullptr, 3);
    } else if (cdio_read_audio_sectors(cdio_, raw, sector, 1) == DRIVER_OP_SUCCESS) {
        for (int16_t& v : raw)
            v = qFromLittleEndian<int16_t>(v);
        samples = raw;
    }
    // Scaling by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
    if (samples)
        for (std::size_t i = 0; i < sector_.size(); ++i)
            sector_[i] = float(samples[i]) / 32768.0f;
    if (skipFrames_ > 0) {
        // A skip of 412 starts at float 824, leaving 176 frames of this sector.
        sectorPos_ = std::size_t(skipFrames_) * 2;
        skipFrames_ = 0;
    }
    return true;
}

long CdAudioSource::render(float* out, long maxFrames)
{
    long written = 0;
    while (written < maxFrames) {
        // readSector returns false at the lead-out, so fewer than maxFrames come back there.
        if (sectorPos_ >= sector_.size() && !readSector())
            break;
        // This is the lesser of the frames left in the buffer and the frames still wanted.
        const long n = std::min<long>(long((sector_.size() - sectorPos_) / 2), maxFrames - written);
        std::memcpy(out + written * 2, sector_.data() + sectorPos_,
                    std::size_t(n) * 2 * sizeof(float));
        sectorPos_ += std::size_t(n) * 2;
        written += n;
    }
    return written;
}

} // namespace sonolux
