#include "playback/PlayOrder.h"

#include <algorithm>

namespace sonolux {

PlayOrderStep NextEntry(int current, int count, bool loop, bool shuffle, double r)
{
    if (count <= 0)
        return {true, current};
    if (shuffle) {
        r = std::clamp(r, 0.0, 0.999999999);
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
        if (index > count - 1)
            index = std::max(1, count - 1);
        return {false, index};
    }
    if (loop)
        return {false, count};
    return {true, 0};
}

} // namespace sonolux
