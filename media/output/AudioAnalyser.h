#pragma once

#include "media/output/FftPlan.h"
#include "media/output/SpscRing.h"

#include <atomic>
#include <complex>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sonolux {

// Level and spectrum of the output mix, for the VU meter.
//
// The audio callback calls feed(); it keeps the peak and RMS of the last
// block in atomics and copies the block into a ring. Readers on any thread
// call levels() and spectrum(); spectrum() drains the ring, keeps the most
// recent kWindow frames and runs a Hann-windowed FFT over them. The analyser
// costs nothing until the first reader asks (the first answer is silence).
//
// A reader that asks again before new sound arrived gets the last answer
// without a transform, and a window that holds only silence is answered
// without one too: the meter asks at the screen's rate, faster than most
// outputs deliver blocks, and keeps asking while nothing plays.
class AudioAnalyser
{
public:
    static constexpr int kWindow = 1024;
    // Samples this close to zero count as silence: below one step of 16-bit
    // sound, far below what any band of the meter can show.
    static constexpr float kSilence = 1.0f / 32768.0f;

    struct Levels
    {
        float peakLeft = 0, peakRight = 0; // 0..1
        float rmsLeft = 0, rmsRight = 0;   // 0..1
    };

    AudioAnalyser();

    // Audio callback only.
    void feed(const float* interleavedStereo, int frames);
    // Audio callback only: the mix is silent (nothing plays).
    void feedSilence();

    Levels levels() const;
    // `bands` magnitudes, 0..1 (1 = a full-scale sine), on a logarithmic
    // frequency scale from about 40 Hz to the Nyquist frequency of `sampleRate`.
    std::vector<float> spectrum(int bands, int sampleRate);
    // The same for each channel on its own, at the cost of one transform.
    struct StereoSpectrum
    {
        std::vector<float> left, right;
    };
    StereoSpectrum stereoSpectrum(int bands, int sampleRate);

    // When the last block of sound arrived (steady clock, nanoseconds; 0
    // before the first) and how many frames it held. A reader that shows
    // each block once can sleep until the next one is due instead of asking
    // at a pace of its own. Kept only while someone reads.
    std::int64_t lastBlockNs() const { return lastBlockNs_.load(std::memory_order_relaxed); }
    int lastBlockFrames() const { return lastBlockFrames_.load(std::memory_order_relaxed); }

    // Transforms run so far (for measuring what the meter costs).
    std::uint64_t transforms() const { return transforms_.load(std::memory_order_relaxed); }

private:
    // The transform bins [first, last] a band takes its peak from.
    struct BandRange
    {
        int first = 1, last = 1;
    };
    // What an answer was computed from: the same key gives the same answer.
    struct AnswerKey
    {
        int bands = -1, sampleRate = -1;
        std::uint64_t received = ~std::uint64_t(0);
        bool operator==(const AnswerKey&) const = default;
    };

    // Readers only, under readerMutex_: moves what arrived into history_.
    void drain();
    bool windowIsSilent() const { return quietRun_ >= kWindow; }
    // The band ranges for this band count and rate, worked out once.
    const std::vector<BandRange>& rangesFor(int bands, int sampleRate);
    // Each band's peak of `power` (|X[k]|^2 of a transform of kWindow), as a
    // magnitude 0..1 with `powerScale` bringing a full-scale sine to 1.
    void bandsOf(const std::vector<BandRange>& ranges, const float* power, float powerScale,
                 std::vector<float>& out) const;

    std::atomic<float> peakLeft_{0}, peakRight_{0}, rmsLeft_{0}, rmsRight_{0};
    mutable std::atomic<bool> wanted_{false};
    std::atomic<std::int64_t> lastBlockNs_{0};
    std::atomic<int> lastBlockFrames_{0};
    SpscRing<StereoFrame> ring_;

    std::mutex readerMutex_;           // everything below: readers only
    std::vector<StereoFrame> history_; // a ring: the oldest frame at historyAt_
    std::size_t historyAt_ = 0;
    std::uint64_t received_ = 0; // frames drained so far
    int quietRun_ = kWindow;     // frames since the last one above kSilence, up to kWindow
    std::vector<float> hann_;
    FftPlan halfPlan_, fullPlan_;
    std::vector<float> workRe_, workIm_;
    std::vector<std::complex<float>> realTwiddles_; // e^(-2 pi i k / kWindow), k < kWindow / 2
    std::vector<float> power_, powerRight_;
    int rangesBands_ = -1, rangesRate_ = -1;
    std::vector<BandRange> ranges_;
    AnswerKey monoKey_, stereoKey_;
    std::vector<float> monoAnswer_;
    StereoSpectrum stereoAnswer_;
    std::atomic<std::uint64_t> transforms_{0};
};

} // namespace sonolux
