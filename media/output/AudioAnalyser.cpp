#include "media/output/AudioAnalyser.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace sonolux {

namespace {

void fft(std::vector<std::complex<float>>& a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const float angle = -2.0f * std::numbers::pi_v<float> / static_cast<float>(len);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.0f, 0.0f);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

} // namespace

AudioAnalyser::AudioAnalyser() : ring_(8192), history_(kWindow), hann_(kWindow)
{
    for (int i = 0; i < kWindow; ++i)
        hann_[std::size_t(i)] =
            0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * i / (kWindow - 1));
}

void AudioAnalyser::feed(const float* in, int frames)
{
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
    rmsLeft_.store(frames > 0 ? float(std::sqrt(sumL / frames)) : 0.0f, std::memory_order_relaxed);
    rmsRight_.store(frames > 0 ? float(std::sqrt(sumR / frames)) : 0.0f, std::memory_order_relaxed);
    ring_.write(reinterpret_cast<const StereoFrame*>(in), static_cast<std::size_t>(frames));
}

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

void AudioAnalyser::drain()
{
    // Keep the newest kWindow frames of whatever arrived.
    StereoFrame chunk[512];
    for (std::size_t got; (got = ring_.read(chunk, 512)) > 0;) {
        if (got >= history_.size()) {
            std::copy(chunk + got - history_.size(), chunk + got, history_.begin());
        } else {
            std::move(history_.begin() + static_cast<std::ptrdiff_t>(got), history_.end(),
                      history_.begin());
            std::copy(chunk, chunk + got, history_.end() - static_cast<std::ptrdiff_t>(got));
        }
    }
}

template <class Magnitude>
std::vector<float> AudioAnalyser::bandsOf(int bands, int sampleRate, Magnitude magnitude)
{
    std::vector<float> out(static_cast<std::size_t>(bands), 0.0f);
    // A full-scale sine gives |X| = N/4 with the Hann window.
    const float scale = 4.0f / kWindow;
    const double lowHz = 40.0, highHz = sampleRate / 2.0;
    const double binHz = double(sampleRate) / kWindow;
    for (int b = 0; b < bands; ++b) {
        const double from = lowHz * std::pow(highHz / lowHz, double(b) / bands);
        const double to = lowHz * std::pow(highHz / lowHz, double(b + 1) / bands);
        int first = std::max(1, int(std::floor(from / binHz)));
        int last = std::min(kWindow / 2 - 1, std::max(first, int(std::ceil(to / binHz)) - 1));
        float peak = 0;
        for (int k = first; k <= last; ++k)
            peak = std::max(peak, magnitude(k) * scale);
        out[static_cast<std::size_t>(b)] = std::min(peak, 1.0f);
    }
    return out;
}

std::vector<float> AudioAnalyser::spectrum(int bands, int sampleRate)
{
    wanted_.store(true, std::memory_order_relaxed);
    if (bands <= 0 || sampleRate <= 0)
        return std::vector<float>(static_cast<std::size_t>(std::max(bands, 0)), 0.0f);
    std::lock_guard lock(readerMutex_);
    drain();
    std::vector<std::complex<float>> data(kWindow);
    for (std::size_t i = 0; i < std::size_t(kWindow); ++i) {
        const auto& f = history_[i];
        data[i] = {0.5f * (f.left + f.right) * hann_[i], 0.0f};
    }
    fft(data);
    return bandsOf(bands, sampleRate, [&](int k) { return std::abs(data[std::size_t(k)]); });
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
    // Two real transforms in one complex one: left as the real part, right
    // as the imaginary part, taken apart by the symmetry of real signals.
    std::vector<std::complex<float>> data(kWindow);
    for (std::size_t i = 0; i < std::size_t(kWindow); ++i) {
        const auto& f = history_[i];
        data[i] = {f.left * hann_[i], f.right * hann_[i]};
    }
    fft(data);
    auto mirror = [&](int k) { return std::conj(data[std::size_t((kWindow - k) % kWindow)]); };
    StereoSpectrum out;
    out.left = bandsOf(bands, sampleRate,
                       [&](int k) { return 0.5f * std::abs(data[std::size_t(k)] + mirror(k)); });
    out.right = bandsOf(bands, sampleRate,
                        [&](int k) { return 0.5f * std::abs(data[std::size_t(k)] - mirror(k)); });
    return out;
}

} // namespace sonolux
