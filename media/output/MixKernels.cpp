#include "media/output/MixKernels.h"

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define SONOLUX_MIX_SSE 1
#endif

namespace sonolux {

namespace {

inline float Clip(float x)
{
    // A NaN fails the first test and gives -1, as the vector instructions do.
    x = x > -1.0f ? x : -1.0f;
    return x < 1.0f ? x : 1.0f;
}

} // namespace

void MixSamples(float* mix, const float* source, std::size_t samples, float scale, MixMode mode)
{
    std::size_t i = 0;
#ifdef SONOLUX_MIX_SSE
    const __m128 s = _mm_set1_ps(scale);
    const __m128 lo = _mm_set1_ps(-1.0f);
    const __m128 hi = _mm_set1_ps(1.0f);
    switch (mode) {
    case MixMode::Assign:
        for (; i + 4 <= samples; i += 4)
            _mm_storeu_ps(mix + i, _mm_mul_ps(_mm_loadu_ps(source + i), s));
        break;
    case MixMode::Add:
        for (; i + 4 <= samples; i += 4)
            _mm_storeu_ps(mix + i, _mm_add_ps(_mm_loadu_ps(mix + i),
                                              _mm_mul_ps(_mm_loadu_ps(source + i), s)));
        break;
    case MixMode::AssignClip:
        for (; i + 4 <= samples; i += 4)
            _mm_storeu_ps(mix + i,
                          _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(source + i), s), lo), hi));
        break;
    }
#endif
    for (; i < samples; ++i) {
        switch (mode) {
        case MixMode::Assign:
            mix[i] = source[i] * scale;
            break;
        case MixMode::Add:
            mix[i] += source[i] * scale;
            break;
        case MixMode::AssignClip:
            mix[i] = Clip(source[i] * scale);
            break;
        }
    }
}

void GainAndClip(float* mix, std::size_t samples, float gain)
{
    std::size_t i = 0;
#ifdef SONOLUX_MIX_SSE
    const __m128 g = _mm_set1_ps(gain);
    const __m128 lo = _mm_set1_ps(-1.0f);
    const __m128 hi = _mm_set1_ps(1.0f);
    for (; i + 4 <= samples; i += 4)
        _mm_storeu_ps(mix + i,
                      _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(mix + i), g), lo), hi));
#endif
    for (; i < samples; ++i)
        mix[i] = Clip(mix[i] * gain);
}

} // namespace sonolux
