#include "media/output/MixKernels.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define SONOLUX_MIX_X86 1
#endif

namespace sonolux {

namespace {

inline float Clip(float x)
{
    // A NaN fails the first test and gives -1, as the vector instructions do.
    x = x > -1.0f ? x : -1.0f;
    return x < 1.0f ? x : 1.0f;
}

// Whatever the vector loops left: at most a few samples.
void MixTail(float* mix, const float* source, std::size_t from, std::size_t samples, float scale,
             MixMode mode)
{
    for (std::size_t i = from; i < samples; ++i) {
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

#ifdef SONOLUX_MIX_X86

// Four samples an instruction: every x86-64 processor has SSE.
std::size_t MixSse(float* mix, const float* source, std::size_t samples, float scale, MixMode mode)
{
    std::size_t i = 0;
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
    return i;
}

// Eight samples an instruction where the processor has AVX: the mix of a
// fast render is a tenth of a WAVE file's decoding, worth halving.
__attribute__((target("avx"))) std::size_t MixAvx(float* mix, const float* source,
                                                  std::size_t samples, float scale, MixMode mode)
{
    std::size_t i = 0;
    const __m256 s = _mm256_set1_ps(scale);
    const __m256 lo = _mm256_set1_ps(-1.0f);
    const __m256 hi = _mm256_set1_ps(1.0f);
    switch (mode) {
    case MixMode::Assign:
        for (; i + 8 <= samples; i += 8)
            _mm256_storeu_ps(mix + i, _mm256_mul_ps(_mm256_loadu_ps(source + i), s));
        break;
    case MixMode::Add:
        for (; i + 8 <= samples; i += 8)
            _mm256_storeu_ps(mix + i, _mm256_add_ps(_mm256_loadu_ps(mix + i),
                                                    _mm256_mul_ps(_mm256_loadu_ps(source + i), s)));
        break;
    case MixMode::AssignClip:
        for (; i + 8 <= samples; i += 8)
            _mm256_storeu_ps(
                mix + i, _mm256_min_ps(
                             _mm256_max_ps(_mm256_mul_ps(_mm256_loadu_ps(source + i), s), lo), hi));
        break;
    }
    // Leaving AVX code without this slows the SSE code that follows.
    _mm256_zeroupper();
    return i;
}

__attribute__((target("avx"))) std::size_t GainAndClipAvx(float* mix, std::size_t samples,
                                                          float gain)
{
    std::size_t i = 0;
    const __m256 g = _mm256_set1_ps(gain);
    const __m256 lo = _mm256_set1_ps(-1.0f);
    const __m256 hi = _mm256_set1_ps(1.0f);
    for (; i + 8 <= samples; i += 8)
        _mm256_storeu_ps(
            mix + i,
            _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(_mm256_loadu_ps(mix + i), g), lo), hi));
    _mm256_zeroupper();
    return i;
}

std::size_t GainAndClipSse(float* mix, std::size_t samples, float gain)
{
    std::size_t i = 0;
    const __m128 g = _mm_set1_ps(gain);
    const __m128 lo = _mm_set1_ps(-1.0f);
    const __m128 hi = _mm_set1_ps(1.0f);
    for (; i + 4 <= samples; i += 4)
        _mm_storeu_ps(mix + i,
                      _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(mix + i), g), lo), hi));
    return i;
}

bool HasAvx()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

#endif

} // namespace

void MixSamples(float* mix, const float* source, std::size_t samples, float scale, MixMode mode)
{
    std::size_t done = 0;
#ifdef SONOLUX_MIX_X86
    done = HasAvx() ? MixAvx(mix, source, samples, scale, mode)
                    : MixSse(mix, source, samples, scale, mode);
#endif
    MixTail(mix, source, done, samples, scale, mode);
}

void GainAndClip(float* mix, std::size_t samples, float gain)
{
    std::size_t i = 0;
#ifdef SONOLUX_MIX_X86
    i = HasAvx() ? GainAndClipAvx(mix, samples, gain) : GainAndClipSse(mix, samples, gain);
#endif
    for (; i < samples; ++i)
        mix[i] = Clip(mix[i] * gain);
}

} // namespace sonolux
