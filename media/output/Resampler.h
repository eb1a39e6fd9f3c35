#pragma once

#include <cstdint>
#include <vector>

struct SwrContext;

namespace sonolux {

// Converts interleaved stereo float audio to another rate and to one or two
// channels (mono = the mean of left and right), with libswresample. Every
// input frame comes out: after flush() the output holds in * outRate / inRate
// frames, give or take one.
class Resampler
{
public:
    Resampler(int inRate, int outRate, int outChannels = 2);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    bool valid() const { return context_ != nullptr; }
    // Appends the converted frames of `frames` input frames to `out`.
    void convert(const float* interleavedStereo, long frames, std::vector<float>& out);
    // Appends what the filter still holds; call once at the end of the input.
    void flush(std::vector<float>& out);
    // Forgets everything (after a seek).
    void reset();

private:
    void open();
    int run(const float* interleavedStereo, long frames, std::vector<float>& out);

    SwrContext* context_ = nullptr;
    int inRate_, outRate_, outChannels_;
};

} // namespace sonolux
