#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace sonolux {

// An in-place radix-2 transform of one fixed size, its bit-reversal order and
// twiddle factors worked out once: the analyser transforms the same window
// size dozens of times a second, and working out sines and cosines in every
// pass cost as much as the butterflies themselves.
class FftPlan
{
public:
    // `size` must be a power of two, at least 2.
    explicit FftPlan(int size);

    int size() const { return int(twiddles_.size() * 2); }
    // Forward transform, X[k] = sum x[n] e^(-2 pi i k n / size).
    void forward(std::complex<float>* data) const;

private:
    std::vector<std::uint32_t> swaps_;          // pairs (i, j), i < j, to exchange
    std::vector<std::complex<float>> twiddles_; // e^(-2 pi i k / size), k < size / 2
};

} // namespace sonolux
