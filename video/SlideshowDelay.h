#pragma once

#include <QString>

#include <optional>

namespace sonolux {

// The slideshow's step when nobody changed it.
inline constexpr int kSlideshowDefaultMs = 5000;

// The answer to "how many seconds per picture": the timer's new interval in
// milliseconds, 0 to stop the slideshow, nothing to leave it as it is (an
// empty answer, a cancelled box, or something that is not a number of
// seconds). Decimals are accepted with either separator; a delay is capped
// at one day.
std::optional<int> SlideshowIntervalFromAnswer(const QString& answer);

} // namespace sonolux
