/*
 * Drives a libswresample context that always converts stereo float to stereo float, changing only
 * the rate. run() writes into the tail of the caller's vector and, for mono output, folds each
 * pair into its mean in place. A failed open leaves context_ null, which convert() and flush()
 * treat as nothing to do.
 */
#include "media/output/Resampler.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace sonolux {

Resampler::Resampler(int inRate, int outRate, int outChannels)
    : inRate_(inRate), outRate_(outRate), outChannels_(outChannels)
{
    open();
}

Resampler::~Resampler()
{
    swr_free(&context_);
}

void Resampler::open()
{
    // Freeing first is what lets reset() throw away the samples the filter still holds.
    swr_free(&context_);
    // Stereo to stereo; mono is mixed here as the plain mean (libswresample
    // would mix at -3 dB per channel and clip a centred full-scale signal).
    AVChannelLayout stereo{};
    av_channel_layout_default(&stereo, 2);
    if (swr_alloc_set_opts2(&context_, &stereo, AV_SAMPLE_FMT_FLT, outRate_, &stereo,
                            AV_SAMPLE_FMT_FLT, inRate_, 0, nullptr) < 0 ||
        swr_init(context_) < 0)
        swr_free(&context_);
}

int Resampler::run(const float* in, long frames, std::vector<float>& out)
{
    // With no input (flush), 256 extra frames of room let the filter's held samples drain.
    const int room = std::max(swr_get_out_samples(context_, int(frames)), 0) + (in ? 0 : 256);
    if (room <= 0)
        return 0;
    const std::size_t old = out.size();
    // Two floats per frame because the context always outputs stereo; the tail is trimmed below.
    out.resize(old + std::size_t(room) * 2);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data() + old);
    const auto* source = reinterpret_cast<const std::uint8_t*>(in);
    const int got =
        swr_convert(context_, &target, room, in ? &source : nullptr, in ? int(frames) : 0);
    const std::size_t frameCount = std::size_t(std::max(got, 0));
    if (outChannels_ == 1) {
        float* base = out.data() + old;
        // Working in place is sound: frame i is written only after floats 2i and 2i+1 are read,
        // and those never lie before i. For example, i=1 reads 2 and 3, then writes 1.
        for (std::size_t i = 0; i < frameCount; ++i)
            base[i] = 0.5f * (base[2 * i] + base[2 * i + 1]);
    }
    out.resize(old + frameCount * std::size_t(outChannels_));
    return int(frameCount);
}

void Resampler::convert(const float* in, long frames, std::vector<float>& out)
{
    if (context_ && frames > 0)
        run(in, frames, out);
}

void Resampler::flush(std::vector<float>& out)
{
    if (!context_)
        return;
    while (run(nullptr, 0, out) > 0) {
    }
}

void Resampler::reset()
{
    open();
}

} // namespace sonolux
