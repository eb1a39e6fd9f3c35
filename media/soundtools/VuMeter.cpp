/*
 * Turns the analyser's spectrum into bar heights in pixels, under a three-state machine that
 * decides what bars() and stereoBars() return: fresh readings, the frozen heights, or zeros.
 * start() and change() check the settings and resize every bar array through resetBars(), so the
 * arrays stay empty until the first successful start(). Peaks are kept only while the effect field
 * is non-zero, and each running bars() call lets them fall.
 */
#include "media/soundtools/VuMeter.h"

#include "media/output/AudioAnalyser.h"

#include <algorithm>
#include <cmath>

namespace sonolux {

VuMeter::VuMeter(AudioAnalyser& analyser, int sampleRate) : analyser_(analyser), rate_(sampleRate)
{}

bool VuMeter::valid(const VuSettings& s)
{
    // A record with 0 or 300 bands is refused, and start() and change() then return 0.
    return s.width > 0 && s.height > 0 && s.bands > 0 && s.bands <= 256;
}

qint16 VuMeter::start(const VuSettings& settings)
{
    if (!valid(settings))
        return 0;
    // start() accepts any state, so starting a running or paused meter replaces its settings and
    // clears its bars.
    settings_ = settings;
    resetBars();
    state_ = Running;
    return 1;
}

qint16 VuMeter::change(const VuSettings& settings)
{
    // A stopped meter must be started again; change() never leaves Stopped.
    if (state_ == Stopped || !valid(settings))
        return 0;
    settings_ = settings;
    resetBars();
    return 1;
}

void VuMeter::pause()
{
    if (state_ == Running)
        state_ = Paused;
}

void VuMeter::resume()
{
    if (state_ == Paused)
        state_ = Running;
}

void VuMeter::stop()
{
    state_ = Stopped;
    // fill rather than clear keeps the sizes, so a stopped bars() still returns one zero per band.
    std::fill(bars_.begin(), bars_.end(), 0);
    std::fill(peaks_.begin(), peaks_.end(), 0);
    std::fill(stereo_.left.begin(), stereo_.left.end(), 0);
    std::fill(stereo_.right.begin(), stereo_.right.end(), 0);
}

void VuMeter::resetBars()
{
    const auto bands = std::size_t(settings_.bands);
    bars_.assign(bands, 0);
    // With effect 0 peaks_ is empty, and bars() tests exactly that to skip peak tracking.
    peaks_.assign(settings_.effect ? bands : 0, 0);
    stereo_.left.assign(bands, 0);
    stereo_.right.assign(bands, 0);
}

std::int64_t VuMeter::nextSoundDueNs() const
{
    const std::int64_t last = analyser_.lastBlockNs();
    const int frames = analyser_.lastBlockFrames();
    if (last == 0 || frames <= 0 || rate_ <= 0)
        return 0;
    // Multiplying before dividing keeps precision: 1024 frames at 44100 Hz put the next block
    // 1024000000000 / 44100 = 23219954 ns after the last.
    return last + std::int64_t(frames) * 1000000000 / rate_;
}

int VuMeter::HeightOf(float magnitude, float gain, int height)
{
    const float amplified = magnitude * gain;
    // The negated test also catches NaN; zero or negative values would have no logarithm.
    if (!(amplified > 0.0f) || height <= 0)
        return 0;
    const float db = 20.0f * std::log10(amplified);
    // Magnitude 0.5, gain 1, height 100: 20·log10(0.5) ≈ −6.02 dB, level (−6.02 + 48) / 48 ≈
    // 0.875, lround gives 87 pixels.
    const float level = std::clamp((db + kRangeDb) / kRangeDb, 0.0f, 1.0f);
    return int(std::lround(level * float(height)));
}

// Amplification 55 gives 5.5; 0 or negative counts as 1, a gain of 0.1.
float VuMeter::gain() const
{
    // Amplification 10 is unity; a band at full scale fills the picture.
    return float(std::max<qint16>(settings_.amplification, 1)) / 10.0f;
}

std::vector<int> VuMeter::bars()
{
    if (state_ == Stopped)
        return std::vector<int>(bars_.size(), 0);
    if (state_ == Paused)
        return bars_;
    const auto bands = analyser_.spectrum(settings_.bands, rate_);
    const float gain = this->gain();
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        bars_[i] = HeightOf(bands[i], gain, settings_.height);
        if (!peaks_.empty())
            peaks_[i] = std::max(bars_[i], peaks_[i] - std::max(1, settings_.height / 30));
    }
    return bars_;
}

VuMeter::StereoBars VuMeter::stereoBars()
{
    if (state_ == Stopped)
        return {std::vector<int>(stereo_.left.size(), 0),
                std::vector<int>(stereo_.right.size(), 0)};
    if (state_ == Paused)
        return stereo_;
    const auto spectrum = analyser_.stereoSpectrum(settings_.bands, rate_);
    const float gain = this->gain();
    // Integer halving: a height of 101 gives each channel 50 pixels.
    const int half = settings_.height / 2;
    for (std::size_t i = 0; i < stereo_.left.size(); ++i) {
        stereo_.left[i] = HeightOf(spectrum.left[i], gain, half);
        stereo_.right[i] = HeightOf(spectrum.right[i], gain, half);
    }
    return stereo_;
}

} // namespace sonolux
