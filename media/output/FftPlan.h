#pragma once

#include <cstdint>
#include <vector>

namespace sonolux {

// An in-place radix-2 transform of one fixed size, its bit-reversal order and
// twiddle factors worked out once: the analyser transforms the same window
// size dozens of times a second, and working out sines and cosines in every
// pass cost as much as the butterflies themselves.
//
// Real and imaginary parts live in two arrays, and each pass keeps its own
// run of twiddle factors: the butterflies then read both one after the
// other and run four at a time.
class FftPlan
{
public:
    // `size` must be a power of two, at least 2.
    explicit FftPlan(int size);

    int size() const { return size_; }
    // Forward transform, X[k] = sum x[n] e^(-2 pi i k n / size), of the
    // `size` values re[n] + i im[n], in place.
    void forward(float* re, float* im) const;

private:
    int size_;
    std::vector<std::uint32_t> swaps_; // pairs (i, j), i < j, to exchange
    // The pass joining halves of h points takes e^(-i pi k / h), k < h, from
    // index h on (h = 4, 8, ... size / 2; the first two passes need none).
    std::vector<float> twiddleRe_, twiddleIm_;
};

} // namespace sonolux
