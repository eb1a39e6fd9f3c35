#pragma once

#include "media/output/AudioSource.h"

#include <QString>

#include <cstdint>
#include <memory>

struct mpg123_handle_struct;

namespace sonolux {

// What the decoder found out about an MPEG audio file when it opened it.
struct MpegStreamInfo
{
    QString channelMode; // "Stereo", "Joint Stereo", "Dual Channel", "Mono"
    int sampleRate = 0;  // Hz
    int version = 0;     // 1 or 2 (MPEG 2.5, an extension of MPEG 2, reads 2)
    int layer = 0;       // 1, 2, 3
    int bitRate = 0;     // kbit/s; the average for VBR/ABR files
    bool variableBitRate = false;
    std::int64_t totalSamples = 0; // per channel, exact (the whole file is scanned)
};

// An MP1/MP2/MP3 file decoded by libmpg123 into stereo float at the file's
// own rate (mono is doubled). Gapless (encoder delay and padding removed),
// exact length from a full scan, and sample-exact seeks also in VBR files.
class Mp3Source : public AudioSource
{
public:
    // Opens and scans the file; nullptr with errorText when it is missing,
    // empty or holds no MPEG audio.
    static std::unique_ptr<Mp3Source> open(const QString& path, QString* errorText);
    ~Mp3Source() override;

    const MpegStreamInfo& info() const { return info_; }

    int sampleRate() const override { return info_.sampleRate; }
    long render(float* interleavedStereo, long maxFrames) override;
    bool seek(std::int64_t frame) override;
    std::int64_t lengthFrames() const override { return info_.totalSamples; }
    const char* errorText() const override { return error_.constData(); }

private:
    Mp3Source() = default;

    mpg123_handle_struct* handle_ = nullptr;
    MpegStreamInfo info_;
    QByteArray error_;
};

} // namespace sonolux
