/*
 * Pure functions that pick the next 1-based playlist position. They keep no state of their own,
 * and the random draw r comes from the caller.
 */
#include "playback/PlayOrder.h"

#include <algorithm>

namespace sonolux {

PlayOrderStep NextEntry(int current, int count, bool loop, bool shuffle, double r)
{
    if (count <= 0)
        return {true, current};
    if (shuffle) {
        r = std::clamp(r, 0.0, 0.999999999);
        // r is clamped just below 1 so the draw stays within 1..count. For example, count 5 with r
        // 0.5 gives int(3.5) = 3, and r 1.0 gives 5.
        return {false, std::clamp(static_cast<int>(count * r + 1), 1, count)};
    }
    if (current < 0)
        current = 0;
    if (current <= count - 1)
        return {false, current + 1};
    if (loop)
        return {false, 1};
    return {true, current};
}

PlayOrderStep PreviousEntry(int current, int count, bool loop)
{
    if (count <= 0)
        return {true, 0};
    int index = current - 1;
    if (index > 0) {
        // For example, current 5 in a list of 3 gives index 4, which is brought back to 2.
        if (index > count - 1)
            index = std::max(1, count - 1);
        return {false, index};
    }
    if (loop)
        return {false, count};
    return {true, 0};
}

PlayOrderStep NextAfterFailure(int current, const std::vector<char>& failedInARow, bool loop,
                               bool shuffle, double r)
{
    const int count = static_cast<int>(failedInARow.size());
    const auto failed = [&](int position) {
        return position >= 1 && position <= count && failedInARow[position - 1] != 0;
    };
    if (shuffle) {
        std::vector<int> untried;
        for (int position = 1; position <= count; ++position) {
            if (!failed(position))
                untried.push_back(position);
        }
        if (untried.empty())
            return {true, current};
        r = std::clamp(r, 0.0, 0.999999999);
        // For example, untried {2, 4} with r 0.6 gives pick 1, so position 4.
        const auto pick = static_cast<std::size_t>(static_cast<double>(untried.size()) * r);
        return {false, untried[std::min(pick, untried.size() - 1)]};
    }
    const PlayOrderStep step = NextEntry(current, count, loop, false, 0.0);
    // A stop, or landing on an entry that already failed, ends the run and keeps current.
    if (step.stop || failed(step.position))
        return {true, current};
    return step;
}

} // namespace sonolux
