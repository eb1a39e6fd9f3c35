#include "media/output/FftPlan.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace sonolux {

FftPlan::FftPlan(int size) : twiddles_(std::size_t(size / 2))
{
    const auto n = std::uint32_t(size);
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
    for (std::size_t k = 0; k < twiddles_.size(); ++k) {
        // In double, so the table is as exact as float can hold.
        const double angle = -2.0 * std::numbers::pi * double(k) / double(size);
        twiddles_[k] = {float(std::cos(angle)), float(std::sin(angle))};
    }
}

void FftPlan::forward(std::complex<float>* a) const
{
    for (std::size_t s = 0; s < swaps_.size(); s += 2)
        std::swap(a[swaps_[s]], a[swaps_[s + 1]]);
    const std::size_t n = twiddles_.size() * 2;
    for (std::size_t half = 1, stride = n / 2; half < n; half <<= 1, stride >>= 1) {
        for (std::size_t i = 0; i < n; i += 2 * half) {
            std::complex<float>* lo = a + i;
            std::complex<float>* hi = lo + half;
            for (std::size_t k = 0; k < half; ++k) {
                const std::complex<float> w = twiddles_[k * stride];
                // Written out: the library's operator* guards against
                // infinities, which finite samples never produce.
                const float vr = hi[k].real() * w.real() - hi[k].imag() * w.imag();
                const float vi = hi[k].real() * w.imag() + hi[k].imag() * w.real();
                const std::complex<float> u = lo[k];
                lo[k] = {u.real() + vr, u.imag() + vi};
                hi[k] = {u.real() - vr, u.imag() - vi};
            }
        }
    }
}

} // namespace sonolux
