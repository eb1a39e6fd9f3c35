/*
 * Precomputes and runs a fixed-size radix-2 transform. The constructor records the bit-reversal
 * exchanges and fills one twiddle run per pass. forward() applies the exchanges, then two passes
 * whose twiddles are constants, then the table-driven passes four butterflies at a time. Nothing
 * changes after construction, so one plan serves every buffer of its size.
 */
#include "media/output/FftPlan.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace sonolux {
namespace {

// Four floats at once where the processor can (GCC and Clang vector
// extensions; plain code elsewhere, compiled from the same source).
typedef float Four __attribute__((vector_size(16)));

// memcpy lets the caller's floats sit at any address, with no alignment or aliasing demands.
Four Load(const float* p)
{
    Four v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(float* p, Four v)
{
    std::memcpy(p, &v, sizeof v);
}

} // namespace

FftPlan::FftPlan(int size)
    : size_(size), twiddleRe_(std::size_t(size)), twiddleIm_(std::size_t(size))
{
    const auto n = std::uint32_t(size);
    // j is the bit reversal of i, advanced by adding one from the top bit down. Each pair is
    // stored once, when i < j, so for size 8 the list is (1,4), (3,6).
    for (std::uint32_t i = 1, j = 0; i < n; ++i) {
        std::uint32_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) {
            swaps_.push_back(i);
            swaps_.push_back(j);
        }
    }
    // Each run sits at index half..2*half-1, so passes never share entries. Size 8 fills only
    // 4..7, and sizes 2 and 4 fill nothing.
    for (int half = 4; half < size; half <<= 1) {
        for (int k = 0; k < half; ++k) {
            // In double, so the table is as exact as float can hold.
            const double angle = -std::numbers::pi * double(k) / double(half);
            twiddleRe_[std::size_t(half + k)] = float(std::cos(angle));
            twiddleIm_[std::size_t(half + k)] = float(std::sin(angle));
        }
    }
}

void FftPlan::forward(float* re, float* im) const
{
    for (std::size_t s = 0; s < swaps_.size(); s += 2) {
        std::swap(re[swaps_[s]], re[swaps_[s + 1]]);
        std::swap(im[swaps_[s]], im[swaps_[s + 1]]);
    }
    const std::size_t n = std::size_t(size_);
    // Halves of one point: the twiddle is 1.
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        const float ar = re[i], ai = im[i], br = re[i + 1], bi = im[i + 1];
        re[i] = ar + br;
        im[i] = ai + bi;
        re[i + 1] = ar - br;
        im[i + 1] = ai - bi;
    }
    // Halves of two points: the twiddles are 1 and -i.
    for (std::size_t i = 0; i + 3 < n; i += 4) {
        const float ar = re[i], ai = im[i], br = re[i + 2], bi = im[i + 2];
        re[i] = ar + br;
        im[i] = ai + bi;
        re[i + 2] = ar - br;
        im[i + 2] = ai - bi;
        // Multiplying by -i swaps the parts and negates the new imaginary one: (r + i m)(-i) = m -
        // i r.
        const float cr = re[i + 1], ci = im[i + 1], dr = im[i + 3], di = -re[i + 3];
        re[i + 1] = cr + dr;
        im[i + 1] = ci + di;
        re[i + 3] = cr - dr;
        im[i + 3] = ci - di;
    }
    for (std::size_t half = 4; half < n; half <<= 1) {
        const float* wr = twiddleRe_.data() + half;
        const float* wi = twiddleIm_.data() + half;
        for (std::size_t i = 0; i < n; i += 2 * half) {
            float* loR = re + i;
            float* loI = im + i;
            float* hiR = loR + half;
            float* hiI = loI + half;
            // half is a multiple of 4 here, so the vectors cover each run exactly. u + v replaces
            // the lower value and u - v the upper one.
            for (std::size_t k = 0; k < half; k += 4) {
                const Four xr = Load(hiR + k), xi = Load(hiI + k);
                const Four cr = Load(wr + k), ci = Load(wi + k);
                const Four vr = xr * cr - xi * ci;
                const Four vi = xr * ci + xi * cr;
                const Four ur = Load(loR + k), ui = Load(loI + k);
                Store(loR + k, ur + vr);
                Store(loI + k, ui + vi);
                Store(hiR + k, ur - vr);
                Store(hiI + k, ui - vi);
            }
        }
    }
}

} // namespace sonolux
