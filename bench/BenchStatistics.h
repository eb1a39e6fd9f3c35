#pragma once

#include <algorithm>
#include <vector>

namespace sonolux::bench {

// The middle of a set of timings: one slow run on a busy machine does not
// move it, where it would move a mean.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace sonolux::bench
