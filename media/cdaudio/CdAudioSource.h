#pragma once

#include "media/cdaudio/CdDisc.h"
#include "media/output/AudioSource.h"

#include <memory>
#include <vector>

typedef struct cdrom_drive_s cdrom_drive_t;
typedef struct cdrom_paranoia_s cdrom_paranoia_t;

namespace sonolux {

// The disc's audio from logical sector 0 to the lead-out, 44.1 kHz stereo,
// read through cdparanoia (error correction on a real drive; on an image it
// reads the BIN file's sectors). Frame f lies in sector f / 588. Data
// tracks play as silence.
class CdAudioSource : public AudioSource
{
public:
    static std::unique_ptr<CdAudioSource> open(const CdToc& toc);
    ~CdAudioSource() override;

    int sampleRate() const override { return 44100; }
    long render(float* interleavedStereo, long maxFrames) override;
    bool seek(std::int64_t frame) override;
    std::int64_t lengthFrames() const override;

private:
    CdAudioSource() = default;
    bool readSector();

    CdToc toc_;
    CdIo_t* cdio_ = nullptr;
    cdrom_drive_t* drive_ = nullptr;
    cdrom_paranoia_t* paranoia_ = nullptr;
    int nextSector_ = 0;
    std::vector<float> sector_;
    std::size_t sectorPos_ = 0; // in floats
    int skipFrames_ = 0;
};

} // namespace sonolux
