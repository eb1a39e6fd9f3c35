/*
 * These tests check AudioAnalyser against a slow reference. A two-channel synthetic sound is fed
 * in uneven blocks. The mono and per-channel band magnitudes are then compared with a plain
 * double-precision DFT of the newest kWindow frames. The second test reads transforms() to check
 * that repeated requests reuse the last answer, that a new band count or new sound transforms
 * again, and that a window whose every sample is under kSilence gives zeros without a transform.
 */
#include "media/output/AudioAnalyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

using namespace sonolux;

namespace {

// kN sets both the reference DFT length and how many of the newest frames Newest() takes.
constexpr int kN = AudioAnalyser::kWindow;

// The band magnitudes worked out the slow, obvious way: a plain DFT in
// double over the newest window, the peak bin of each logarithmic band.
std::vector<float> ReferenceBands(const std::vector<float>& window, int bands, int rate)
{
    // The exponent is periodic in kN, so the loop below looks up k*n % kN here instead of calling
    // polar per term.
    std::vector<std::complex<double>> turns(kN);
    std::vector<double> windowed(kN);
    for (int n = 0; n < kN; ++n) {
        turns[std::size_t(n)] = std::polar(1.0, -2 * std::numbers::pi * n / kN);
        // The kN - 1 denominator gives the symmetric Hann form, which weights the first and last
        // samples zero.
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / (kN - 1));
        windowed[std::size_t(n)] = double(window[std::size_t(n)]) * hann;
    }
    std::vector<double> magnitude(kN / 2);
    // Bin 0 (DC) is skipped; magnitude[0] stays zero and is never read, because every band starts
    // at bin 1 or above.
    for (int k = 1; k < kN / 2; ++k) {
        std::complex<double> sum;
        for (int n = 0; n < kN; ++n)
            sum += windowed[std::size_t(n)] * turns[std::size_t(k * n % kN)];
        // An unwindowed sine of amplitude A on a bin sums to A*kN/2, and Hann halves that to
        // A*kN/4, so scaling by 4/kN gives back about A.
        magnitude[std::size_t(k)] = std::abs(sum) * 4.0 / kN;
    }
    std::vector<float> out(static_cast<std::size_t>(bands));
    // Bands are spaced logarithmically from 40 Hz to Nyquist: with 16 bands at 44100 Hz, band 0
    // runs from 40 to about 59.3 Hz, since 551.25^(1/16) ≈ 1.484.
    const double low = 40.0, high = rate / 2.0, bin = double(rate) / kN;
    for (int b = 0; b < bands; ++b) {
        const double from = low * std::pow(high / low, double(b) / bands);
        const double to = low * std::pow(high / low, double(b + 1) / bands);
        const int first = std::max(1, int(std::floor(from / bin)));
        // last is never below first, so a band narrower than a bin still reads one bin; it is
        // capped at the top bin.
        const int last = std::min(kN / 2 - 1, std::max(first, int(std::ceil(to / bin)) - 1));
        double peak = 0;
        for (int k = first; k <= last; ++k)
            peak = std::max(peak, magnitude[std::size_t(k)]);
        // Peaks above full scale are clamped to 1.
        out[std::size_t(b)] = float(std::min(peak, 1.0));
    }
    return out;
}

struct Sound
{
    std::vector<float> interleaved;
    std::vector<float> left, right;
};

// Two voices, one per channel, each a tone with a slow sweep so that more
// than one bin carries energy, plus a little noise.
Sound MakeSound(int frames, double leftHz, double rightHz, float amplitude)
{
    Sound s;
    // A fixed seed makes the linear congruential noise repeat on every run; it stays within ±0.01.
    unsigned seed = 12345;
    for (int i = 0; i < frames; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float noise = float(int(seed >> 16 & 0x7fff) - 16384) / 16384.0f * 0.01f;
        const double t = double(i) / 44100.0;
        // The phase 2πf·t(1+t) sweeps the left tone upward, while the right is a steady tone at
        // half amplitude.
        const auto l = float(amplitude * std::sin(2 * std::numbers::pi * leftHz * t * (1 + t)));
        const auto r = float(0.5 * amplitude * std::sin(2 * std::numbers::pi * rightHz * t));
        s.left.push_back(l + noise);
        // Noise is added on the left and subtracted on the right, so the mono average 0.5*(l+n +
        // r-n) has none.
        s.right.push_back(r - noise);
        s.interleaved.push_back(l + noise);
        s.interleaved.push_back(r - noise);
    }
    return s;
}

// Feeds the whole sound in uneven blocks, as an output's callbacks would.
void FeedInBlocks(AudioAnalyser& analyser, const std::vector<float>& interleaved)
{
    // The sizes include single frames and a block of 1024; the last block is cut to the frames
    // left.
    static const int kBlocks[] = {37, 512, 300, 1, 1024, 211};
    const int frames = int(interleaved.size() / 2);
    for (int at = 0, i = 0; at < frames; ++i) {
        const int n = std::min(kBlocks[i % 6], frames - at);
        // feed() counts frames, so the interleaved pointer advances two floats per frame.
        analyser.feed(interleaved.data() + 2 * at, n);
        at += n;
    }
}

std::vector<float> Newest(const std::vector<float>& channel)
{
    // The channel must hold at least kN samples.
    return {channel.end() - kN, channel.end()};
}

TEST(AudioAnalyser, BandsMatchAPlainTransformOfTheNewestWindow)
{
    struct Case
    {
        int bands, rate;
        double leftHz, rightHz;
        float amplitude;
    };
    const Case cases[] = {
        {16, 44100, 1000, 250, 0.5f}, {1, 44100, 440, 6000, 0.9f},   {31, 48000, 90, 3000, 0.3f},
        {64, 22050, 2500, 700, 1.0f}, {256, 44100, 15000, 60, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bands << " bands at " << c.rate << " Hz");
        AudioAnalyser analyser;
        analyser.spectrum(c.bands, c.rate); // the first reader switches the feed on
        // Over three windows, plus 123 frames, so the newest window does not line up with the
        // start of the feed.
        const Sound sound = MakeSound(3 * kN + 123, c.leftHz, c.rightHz, c.amplitude);
        FeedInBlocks(analyser, sound.interleaved);

        // The expected mono signal is the average of the two channels.
        std::vector<float> mix(sound.left.size());
        for (std::size_t i = 0; i < mix.size(); ++i)
            mix[i] = 0.5f * (sound.left[i] + sound.right[i]);
        const auto mono = analyser.spectrum(c.bands, c.rate);
        const auto stereo = analyser.stereoSpectrum(c.bands, c.rate);
        const auto wantMono = ReferenceBands(Newest(mix), c.bands, c.rate);
        const auto wantLeft = ReferenceBands(Newest(sound.left), c.bands, c.rate);
        const auto wantRight = ReferenceBands(Newest(sound.right), c.bands, c.rate);
        ASSERT_EQ(mono.size(), std::size_t(c.bands));
        ASSERT_EQ(stereo.left.size(), std::size_t(c.bands));
        ASSERT_EQ(stereo.right.size(), std::size_t(c.bands));
        for (std::size_t b = 0; b < std::size_t(c.bands); ++b) {
            EXPECT_NEAR(mono[b], wantMono[b], 1e-3) << "band " << b;
            EXPECT_NEAR(stereo.left[b], wantLeft[b], 1e-3) << "band " << b;
            EXPECT_NEAR(stereo.right[b], wantRight[b], 1e-3) << "band " << b;
        }
    }
}

TEST(AudioAnalyser, TransformsOnlyWhenNewSoundCanChangeTheAnswer)
{
    AudioAnalyser analyser;
    analyser.spectrum(16, 44100);
    const Sound sound = MakeSound(2 * kN, 1000, 250, 0.5f);
    FeedInBlocks(analyser, sound.interleaved);

    const auto first = analyser.spectrum(16, 44100);
    const auto count = analyser.transforms();
    EXPECT_EQ(analyser.spectrum(16, 44100), first) << "asked again with nothing new";
    EXPECT_EQ(analyser.transforms(), count);
    // Another band count is another answer, even from the same sound.
    EXPECT_EQ(analyser.spectrum(8, 44100).size(), 8u);
    EXPECT_EQ(analyser.transforms(), count + 1);

    // Silence for part of the window: what is still in it shows.
    const std::vector<float> quiet(2 * (kN / 2), 0.0f);
    analyser.feed(quiet.data(), kN / 2);
    const auto fading = analyser.stereoSpectrum(16, 44100);
    EXPECT_GT(*std::max_element(fading.left.begin(), fading.left.end()), 0.05f);
    const auto before = analyser.transforms();
    // The stereo request after new sound must have transformed again.
    EXPECT_GT(before, count + 1);

    // A whole window below one 16-bit step: nothing shows, nothing is transformed.
    std::vector<float> hiss(2 * kN);
    for (std::size_t i = 0; i < hiss.size(); ++i)
        hiss[i] = (i % 3 == 0 ? 0.9f : -0.6f) * AudioAnalyser::kSilence;
    analyser.feed(hiss.data(), kN);
    EXPECT_EQ(analyser.spectrum(16, 44100), std::vector<float>(16, 0.0f));
    const auto silent = analyser.stereoSpectrum(16, 44100);
    EXPECT_EQ(silent.left, std::vector<float>(16, 0.0f));
    EXPECT_EQ(silent.right, std::vector<float>(16, 0.0f));
    EXPECT_EQ(analyser.transforms(), before);

    // One audible frame brings the transform back.
    const float click[2] = {0.25f, 0.0f};
    analyser.feed(click, 1);
    analyser.spectrum(16, 44100);
    EXPECT_EQ(analyser.transforms(), before + 1);
}

} // namespace
