#pragma once

#include "media/modplug/ModSettings.h"
#include "media/output/AudioSource.h"

#include <QString>

#include <memory>
#include <string>

namespace openmpt {
class module;
}

namespace sonolux {

// A tracker module rendered by libopenmpt at the plug-in's mixing rate with
// the plug-in's quality options:
//   Stereo off        → mono (both channels the same)
//   16 bits off       → output reduced to 8-bit steps, as an 8-bit mixer gives
//   Surround          → stereo separation widened to 200 %
//   Oversampling Off  → no interpolation between sample points
//   Loudness          → +6 dB master gain
// The song plays once; libopenmpt may render about 0.1 s past its duration.
class ModuleSource : public AudioSource
{
public:
    // From the file's bytes (ZIP-packed modules are unpacked first).
    static std::unique_ptr<ModuleSource>
    load(const QString& path, const ModRenderSettings& settings, QString* errorText);
    ~ModuleSource() override;

    int sampleRate() const override { return settings_.mixingRate; }
    long render(float* interleavedStereo, long maxFrames) override;
    bool seek(std::int64_t frame) override;
    std::int64_t lengthFrames() const override;
    const char* errorText() const override { return error_.c_str(); }

    double durationSeconds() const;
    // The song message, or libopenmpt's stand-in (sample and instrument names).
    QString message() const;
    QString title() const;
    QString typeName() const;

private:
    ModuleSource() = default;

    std::unique_ptr<openmpt::module> module_;
    ModRenderSettings settings_;
    std::string error_;
};

} // namespace sonolux
