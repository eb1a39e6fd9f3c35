#pragma once

#include "media/output/SpscRing.h"

#include <atomic>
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
class AudioAnalyser
{
public:
    static constexpr int kWindow = 1024;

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

private:
    // Readers only, under readerMutex_: moves what arrived into history_.
    void drain();
    // The band magnitudes of one channel's transform, |X[k]| given by `magnitude`.
    template <class Magnitude>
    static std::vector<float> bandsOf(int bands, int sampleRate, Magnitude magnitude);

    std::atomic<float> peakLeft_{0}, peakRight_{0}, rmsLeft_{0}, rmsRight_{0};
    mutable std::atomic<bool> wanted_{false};
    SpscRing<StereoFrame> ring_;
    std::mutex readerMutex_; // readers only
    std::vector<StereoFrame> history_;
    std::vector<float> hann_;
};

} // namespace sonolux
