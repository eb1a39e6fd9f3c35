#pragma once

#include "media/output/AudioSource.h"
#include "media/output/OutputTap.h"
#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sonolux::test {

// A source whose every frame says where it is: left = (n % 4096) / 4096,
// right = -left, so a recording shows which frames were played in which order.
class CountingSource : public AudioSource
{
public:
    // `decoded`, when given, counts the frames the decoder took from the
    // source, so a test can wait until the stream has buffered some.
    CountingSource(std::int64_t length, int rate = 44100, long failAt = -1,
                   std::atomic<std::int64_t>* decoded = nullptr)
        : length_(length), rate_(rate), failAt_(failAt), decoded_(decoded)
    {}
    static float valueOf(std::int64_t n) { return float(n % 4096) / 4096.0f; }

    int sampleRate() const override { return rate_; }
    long render(float* out, long maxFrames) override
    {
        if (failAt_ >= 0 && at_ >= failAt_)
            return -1;
        const long n = long(std::min<std::int64_t>(maxFrames, length_ - at_));
        for (long i = 0; i < n; ++i) {
            out[2 * i] = valueOf(at_ + i);
            out[2 * i + 1] = -valueOf(at_ + i);
        }
        at_ += std::max(n, 0L);
        if (decoded_)
            decoded_->fetch_add(std::max(n, 0L));
        return std::max(n, 0L);
    }
    bool seek(std::int64_t frame) override
    {
        at_ = std::clamp<std::int64_t>(frame, 0, length_);
        return true;
    }
    std::int64_t lengthFrames() const override { return length_; }
    const char* errorText() const override { return "broken on purpose"; }

private:
    std::int64_t length_;
    int rate_;
    long failAt_;
    std::atomic<std::int64_t>* decoded_;
    std::int64_t at_ = 0;
};

// A sine at `hz` with amplitude `amplitude`, endless.
class SineSource : public AudioSource
{
public:
    SineSource(double hz, float amplitude, int rate = 44100, std::int64_t length = -1)
        : hz_(hz), amp_(amplitude), rate_(rate), length_(length)
    {}
    int sampleRate() const override { return rate_; }
    long render(float* out, long maxFrames) override
    {
        if (length_ >= 0)
            maxFrames = long(std::min<std::int64_t>(maxFrames, length_ - at_));
        for (long i = 0; i < maxFrames; ++i, ++at_) {
            const float v = amp_ * float(std::sin(2 * M_PI * hz_ * double(at_) / rate_));
            out[2 * i] = v;
            out[2 * i + 1] = v;
        }
        return maxFrames;
    }
    bool seek(std::int64_t frame) override
    {
        at_ = frame;
        return true;
    }

    std::int64_t lengthFrames() const override { return length_; }

private:
    double hz_;
    float amp_;
    int rate_;
    std::int64_t length_;
    std::int64_t at_ = 0;
};

// The same frame for ever: `left`, `right`.
class ConstantSource : public AudioSource
{
public:
    ConstantSource(float left, float right, int rate = 44100)
        : left_(left), right_(right), rate_(rate)
    {}
    int sampleRate() const override { return rate_; }
    long render(float* out, long maxFrames) override
    {
        for (long i = 0; i < maxFrames; ++i) {
            out[2 * i] = left_;
            out[2 * i + 1] = right_;
        }
        return maxFrames;
    }
    bool seek(std::int64_t) override { return true; }
    std::int64_t lengthFrames() const override { return -1; }

private:
    float left_;
    float right_;
    int rate_;
};

// The samples without their trailing silence.
inline std::vector<float> TrimSilence(std::vector<float> samples)
{
    while (!samples.empty() && samples.back() == 0.0f)
        samples.pop_back();
    return samples;
}

// Keeps everything the stage mixed (the test side may lock; the stage's own
// taps may not).
class RecordingTap : public OutputTap
{
public:
    void consume(const float* in, int frames, int) override
    {
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), in, in + 2 * frames);
    }
    std::vector<float> samples() const
    {
        std::lock_guard lock(mutex_);
        return samples_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<float> samples_;
};

// The highest and lowest sample the stage mixed, kept without a lock.
class ExtremesTap : public OutputTap
{
public:
    void consume(const float* in, int frames, int) override
    {
        float high = high_.load(std::memory_order_relaxed);
        float low = low_.load(std::memory_order_relaxed);
        for (int i = 0; i < 2 * frames; ++i) {
            high = std::max(high, in[i]);
            low = std::min(low, in[i]);
        }
        high_.store(high, std::memory_order_relaxed);
        low_.store(low, std::memory_order_relaxed);
    }
    float highest() const { return high_.load(std::memory_order_relaxed); }
    float lowest() const { return low_.load(std::memory_order_relaxed); }

private:
    std::atomic<float> high_{0.0f};
    std::atomic<float> low_{0.0f};
};

} // namespace sonolux::test
