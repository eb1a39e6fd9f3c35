/*
 * Measures what is playing for level meters and spectra. feed stores per-block peaks and RMS in
 * relaxed atomics and pushes frames into a ring, once a reader has set wanted_. The spectrum
 * calls, serialised by readerMutex_, drain the ring into a circular history of kWindow frames,
 * apply a Hann window and run one FFT. They then fold the bins into logarithmic bands from 40 Hz
 * to half the rate, caching each answer under band count, rate and frames received.
 */
#include "media/output/AudioAnalyser.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace sonolux {

AudioAnalyser::AudioAnalyser()
    : ring_(8192), history_(kWindow), hann_(kWindow), halfPlan_(kWindow / 2), fullPlan_(kWindow),
      workRe_(kWindow), workIm_(kWindow), realTwiddles_(kWindow / 2), power_(kWindow / 2),
      powerRight_(kWindow / 2)
{
    // Symmetric Hann window, 0 at both ends; realTwiddles_ holds e^(-2πik/kWindow) for the first
    // half of the bins, used to join the half-size transform in spectrum.
    for (int i = 0; i < kWindow; ++i)
        hann_[std::size_t(i)] =
            0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * i / (kWindow - 1));
    for (std::size_t k = 0; k < realTwiddles_.size(); ++k) {
        const double angle = -2.0 * std::numbers::pi * double(k) / kWindow;
        realTwiddles_[k] = {float(std::cos(angle)), float(std::sin(angle))};
    }
}

void AudioAnalyser::feed(const float* in, int frames)
{
    // Until a reader has asked once, feed skips both the levels and the ring.
    if (!wanted_.load(std::memory_order_relaxed))
        return;
    float peakL = 0, peakR = 0;
    double sumL = 0, sumR = 0;
    for (int i = 0; i < frames; ++i) {
        const float l = in[2 * i], r = in[2 * i + 1];
        peakL = std::max(peakL, std::fabs(l));
        peakR = std::max(peakR, std::fabs(r));
        sumL += double(l) * l;
        sumR += double(r) * r;
    }
    peakLeft_.store(peakL, std::memory_order_relaxed);
    peakRight_.store(peakR, std::memory_order_relaxed);
    // An empty block reports RMS 0 instead of dividing by zero.
    rmsLeft_.store(frames > 0 ? float(std::sqrt(sumL / frames)) : 0.0f, std::memory_order_relaxed);
    rmsRight_.store(frames > 0 ? float(std::sqrt(sumR / frames)) : 0.0f, std::memory_order_relaxed);
    ring_.write(reinterpret_cast<const StereoFrame*>(in), static_cast<std::size_t>(frames));
    lastBlockFrames_.store(frames, std::memory_order_relaxed);
    lastBlockNs_.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count(),
                       std::memory_order_relaxed);
}

// When nothing plays, the levels are zeroed and up to 256 zero frames, no more than the ring has
// room for, are queued so drain fills the history with silence.
void AudioAnalyser::feedSilence()
{
    peakLeft_.store(0, std::memory_order_relaxed);
    peakRight_.store(0, std::memory_order_relaxed);
    rmsLeft_.store(0, std::memory_order_relaxed);
    rmsRight_.store(0, std::memory_order_relaxed);
    static const StereoFrame silence[256] = {};
    ring_.write(silence, std::min<std::size_t>(256, ring_.writeAvailable()));
}

AudioAnalyser::Levels AudioAnalyser::levels() const
{
    wanted_.store(true, std::memory_order_relaxed);
    Levels l;
    l.peakLeft = peakLeft_.load(std::memory_order_relaxed);
    l.peakRight = peakRight_.load(std::memory_order_relaxed);
    l.rmsLeft = rmsLeft_.load(std::memory_order_relaxed);
    l.rmsRight = rmsRight_.load(std::memory_order_relaxed);
    return l;
}

// historyAt_ always points at the oldest frame, the next to be overwritten, so reading forward
// from it gives the window in time order. received_ counts every frame drained and changes the
// cache key; quietRun_ counts the latest run of frames below kSilence, capped at kWindow.
void AudioAnalyser::drain()
{
    StereoFrame chunk[512];
    for (std::size_t got; (got = ring_.read(chunk, 512)) > 0;) {
        received_ += got;
        for (std::size_t i = 0; i < got; ++i) {
            const StereoFrame f = chunk[i];
            history_[historyAt_] = f;
            historyAt_ = historyAt_ + 1 == history_.size() ? 0 : historyAt_ + 1;
            if (std::fabs(f.left) > kSilence || std::fabs(f.right) > kSilence)
                quietRun_ = 0;
            else if (quietRun_ < kWindow)
                ++quietRun_;
        }
    }
}

// Band edges are spaced logarithmically: with 2 bands at 44100 Hz, band 0 runs from 40 Hz to 40 ×
// √(22050/40) ≈ 939 Hz and band 1 from there to 22050 Hz. Bin 0 is never used, the last usable bin
// is kWindow/2 - 1, and every band gets at least one bin even when narrower than a bin.
const std::vector<AudioAnalyser::BandRange>& AudioAnalyser::rangesFor(int bands, int sampleRate)
{
    if (bands == rangesBands_ && sampleRate == rangesRate_)
        return ranges_;
    ranges_.assign(std::size_t(bands), BandRange{});
    const double lowHz = 40.0, highHz = sampleRate / 2.0;
    const double binHz = double(sampleRate) / kWindow;
    for (int b = 0; b < bands; ++b) {
        const double from = lowHz * std::pow(highHz / lowHz, double(b) / bands);
        const double to = lowHz * std::pow(highHz / lowHz, double(b + 1) / bands);
        BandRange& r = ranges_[std::size_t(b)];
        r.first = std::max(1, int(std::floor(from / binHz)));
        r.last = std::min(kWindow / 2 - 1, std::max(r.first, int(std::ceil(to / binHz)) - 1));
    }
    rangesBands_ = bands;
    rangesRate_ = sampleRate;
    return ranges_;
}

// Each band takes its strongest bin rather than a sum, turns power into magnitude, scales it so a
// full-scale sine reads 1 and caps the result at 1.
void AudioAnalyser::bandsOf(const std::vector<BandRange>& ranges, const float* power,
                            float magnitudeScale, std::vector<float>& out) const
{
    out.resize(ranges.size());
    for (std::size_t b = 0; b < ranges.size(); ++b) {
        float peak = 0;
        for (int k = ranges[b].first; k <= ranges[b].last; ++k)
            peak = std::max(peak, power[k]);
        out[b] = std::min(std::sqrt(peak) * magnitudeScale, 1.0f);
    }
}

std::vector<float> AudioAnalyser::spectrum(int bands, int sampleRate)
{
    wanted_.store(true, std::memory_order_relaxed);
    // Bad arguments give zeros, or an empty vector for a negative band count, without touching the
    // history.
    if (bands <= 0 || sampleRate <= 0)
        return std::vector<float>(static_cast<std::size_t>(std::max(bands, 0)), 0.0f);
    std::lock_guard lock(readerMutex_);
    drain();
    const AnswerKey key{bands, sampleRate, received_};
    // With the same band count and rate and no new frames since the last answer, the cached answer
    // is returned without a transform.
    if (key == monoKey_)
        return monoAnswer_;
    monoKey_ = key;
    if (windowIsSilent()) {
        monoAnswer_.assign(std::size_t(bands), 0.0f);
        return monoAnswer_;
    }
    transforms_.fetch_add(1, std::memory_order_relaxed);

    // The mix of both channels is real: its transform of kWindow points is
    // one complex transform of half that, even samples as the real part and
    // odd ones as the imaginary part, taken apart afterwards.
    constexpr std::size_t half = kWindow / 2;
    // Index i counts from the oldest frame, so each Hann weight matches the frame's place in the
    // window.
    auto sample = [&](std::size_t i) {
        const StereoFrame& f = history_[(historyAt_ + i) % kWindow];
        return 0.5f * (f.left + f.right) * hann_[i];
    };
    for (std::size_t n = 0; n < half; ++n) {
        workRe_[n] = sample(2 * n);
        workIm_[n] = sample(2 * n + 1);
    }
    halfPlan_.forward(workRe_.data(), workIm_.data());
    // m is the mirror bin, and k = 0 maps to 0. even = (Z[k] + conj Z[m]) / 2 is the transform of
    // the even samples and d / i that of the odd ones. X[k] = E + W^k · O joins them, and only the
    // power of X is kept.
    for (std::size_t k = 0; k < half; ++k) {
        const std::size_t m = (half - k) % half;
        const std::complex<float> z(workRe_[k], workIm_[k]);
        const std::complex<float> c(workRe_[m], -workIm_[m]);
        const std::complex<float> even = 0.5f * (z + c);
        const std::complex<float> d = 0.5f * (z - c);
        const std::complex<float> odd(d.imag(), -d.real()); // d / i
        const std::complex<float> w = realTwiddles_[k];
        const float re = even.real() + w.real() * odd.real() - w.imag() * odd.imag();
        const float im = even.imag() + w.real() * odd.imag() + w.imag() * odd.real();
        power_[k] = re * re + im * im;
    }
    // A full-scale sine gives |X| = N/4 with the Hann window.
    bandsOf(rangesFor(bands, sampleRate), power_.data(), 4.0f / kWindow, monoAnswer_);
    return monoAnswer_;
}

AudioAnalyser::StereoSpectrum AudioAnalyser::stereoSpectrum(int bands, int sampleRate)
{
    wanted_.store(true, std::memory_order_relaxed);
    if (bands <= 0 || sampleRate <= 0) {
        std::vector<float> none(static_cast<std::size_t>(std::max(bands, 0)), 0.0f);
        return {none, none};
    }
    std::lock_guard lock(readerMutex_);
    drain();
    const AnswerKey key{bands, sampleRate, received_};
    if (key == stereoKey_)
        return stereoAnswer_;
    stereoKey_ = key;
    if (windowIsSilent()) {
        stereoAnswer_.left.assign(std::size_t(bands), 0.0f);
        stereoAnswer_.right.assign(std::size_t(bands), 0.0f);
        return stereoAnswer_;
    }
    transforms_.fetch_add(1, std::memory_order_relaxed);

    // Two real transforms in one complex one: left as the real part, right
    // as the imaginary part, taken apart by the symmetry of real signals.
    for (std::size_t i = 0; i < std::size_t(kWindow); ++i) {
        const StereoFrame& f = history_[(historyAt_ + i) % kWindow];
        workRe_[i] = f.left * hann_[i];
        workIm_[i] = f.right * hann_[i];
    }
    fullPlan_.forward(workRe_.data(), workIm_.data());
    // left = Z[k] + conj Z[N-k] is twice the left transform, and right = Z[k] - conj Z[N-k] is 2i
    // times the right. Dividing by i leaves the magnitude unchanged, so the 0.25 alone undoes the
    // factor 2 in power.
    for (std::size_t k = 0; k < std::size_t(kWindow / 2); ++k) {
        const std::size_t m = (kWindow - k) % kWindow;
        const std::complex<float> z(workRe_[k], workIm_[k]);
        const std::complex<float> mirror(workRe_[m], -workIm_[m]);
        const std::complex<float> left = z + mirror, right = z - mirror;
        power_[k] = 0.25f * (left.real() * left.real() + left.imag() * left.imag());
        powerRight_[k] = 0.25f * (right.real() * right.real() + right.imag() * right.imag());
    }
    const auto& ranges = rangesFor(bands, sampleRate);
    bandsOf(ranges, power_.data(), 4.0f / kWindow, stereoAnswer_.left);
    bandsOf(ranges, powerRight_.data(), 4.0f / kWindow, stereoAnswer_.right);
    return stereoAnswer_;
}

} // namespace sonolux
