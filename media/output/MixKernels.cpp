/*
 * Runs the per-sample loops of the mix: scaling a stream into the buffer by assignment, addition
 * or clipped assignment, testing whether samples already lie in -1..1, and scaling with clipping
 * in place. On x86-64, each public function first runs an AVX or SSE loop over whole vectors only,
 * chosen at run time by a CPU check made once. That loop returns how far it got, and scalar code
 * finishes the rest with the same results, NaN going to -1 when clipped. Elsewhere the scalar code
 * does everything. Counts are floats: a stereo block of n frames is 2n samples.
 */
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
    // Returns the samples done, always a multiple of 4. Unaligned loads and stores let mix and
    // source start at any address.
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
    // Same contract as MixSse in steps of 8. For 21 samples it returns 16, and MixTail does
    // 16..20.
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
    // Returns the multiple of 8 it did; the caller clips the rest. max against -1 returns -1 for a
    // NaN lane, and min keeps it.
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

// Each sample's magnitude against 1, "not less or equal" so that a NaN
// counts as out of range; the flags are gathered and tested once a loop.
__attribute__((target("avx"))) bool WithinUnitRangeAvx(const float* samples, std::size_t count,
                                                       std::size_t& done)
{
    // Clearing the sign bit gives each magnitude, so one compare covers both ends, and -1 passes
    // as 1.
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 one = _mm256_set1_ps(1.0f);
    __m256 outside = _mm256_setzero_ps();
    std::size_t i = 0;
    // Sixteen samples a round through two vectors. A lane stays set once any value fails, and the
    // leftovers, up to 15, go to the scalar loop.
    for (; i + 16 <= count; i += 16) {
        const __m256 a = _mm256_and_ps(_mm256_loadu_ps(samples + i), magnitude);
        const __m256 b = _mm256_and_ps(_mm256_loadu_ps(samples + i + 8), magnitude);
        outside = _mm256_or_ps(outside, _mm256_cmp_ps(a, one, _CMP_NLE_UQ));
        outside = _mm256_or_ps(outside, _mm256_cmp_ps(b, one, _CMP_NLE_UQ));
    }
    const bool within = _mm256_movemask_ps(outside) == 0;
    _mm256_zeroupper();
    done = i;
    return within;
}

bool WithinUnitRangeSse(const float* samples, std::size_t count, std::size_t& done)
{
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 outside = _mm_setzero_ps();
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        outside = _mm_or_ps(outside,
                            _mm_cmpnle_ps(_mm_and_ps(_mm_loadu_ps(samples + i), magnitude), one));
    done = i;
    return _mm_movemask_ps(outside) == 0;
}

bool HasAvx()
{
    // The static is initialised on the first call only, so the processor is asked once.
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

#endif

} // namespace

void MixSamples(float* mix, const float* source, std::size_t samples, float scale, MixMode mode)
{
    std::size_t done = 0;
#ifdef SONOLUX_MIX_X86
    // On other processors done stays 0, and the tail loop does every sample.
    done = HasAvx() ? MixAvx(mix, source, samples, scale, mode)
                    : MixSse(mix, source, samples, scale, mode);
#endif
    MixTail(mix, source, done, samples, scale, mode);
}

bool WithinUnitRange(const float* samples, std::size_t count)
{
    std::size_t i = 0;
#ifdef SONOLUX_MIX_X86
    const bool vectors =
        HasAvx() ? WithinUnitRangeAvx(samples, count, i) : WithinUnitRangeSse(samples, count, i);
    // Any failing lane settles the answer; otherwise only the samples from i on are still
    // unchecked.
    if (!vectors)
        return false;
#endif
    for (; i < count; ++i) {
        // Negated so that a NaN, which fails both comparisons, counts as out of range.
        if (!(samples[i] >= -1.0f && samples[i] <= 1.0f))
            return false;
    }
    return true;
}

void GainAndClip(float* mix, std::size_t samples, float gain)
{
    std::size_t i = 0;
#ifdef SONOLUX_MIX_X86
    i = HasAvx() ? GainAndClipAvx(mix, samples, gain) : GainAndClipSse(mix, samples, gain);
#endif
    // Finishes what the vector loop left, with Clip sending NaN to -1 as the vector min/max does.
    for (; i < samples; ++i)
        mix[i] = Clip(mix[i] * gain);
}

} // namespace sonolux
