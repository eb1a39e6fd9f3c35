#pragma once

#include <cstddef>

namespace sonolux {

// The loops the audio callback runs over every sample, written so that they
// use the processor's vector unit at the build's normal optimisation level.

// How a stream's frames reach the mix.
enum class MixMode
{
    Assign,     // mix = source × scale (the first stream of a callback)
    Add,        // mix += source × scale
    AssignClip, // mix = clip(source × scale) (the only stream: one pass in all)
};

// `samples` floats from `source` into `mix` as `mode` says. Source and mix
// must not overlap.
void MixSamples(float* mix, const float* source, std::size_t samples, float scale, MixMode mode);

// Whether every one of `samples` floats lies in -1..1 (a NaN does not): then
// clipping at unity gain leaves them as they are.
bool WithinUnitRange(const float* samples, std::size_t count);

// mix = clip(mix × gain) in place; clipping keeps -1..1 (a NaN becomes -1).
void GainAndClip(float* mix, std::size_t samples, float gain);

} // namespace sonolux
