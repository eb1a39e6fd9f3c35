/*
 * Splits a millisecond time into the four digits of an mm:ss display.
 */
#include "playback/TimeDigits.h"

#include <QString>

namespace sonolux {

std::array<int, 4> TimeDigits(qint64 ms)
{
    if (ms < 0)
        ms = 0;
    // Time is truncated to whole seconds: 59999 ms shows 00:59, and 600000 ms shows 10 minutes, so
    // 1 and 0.
    const qint64 seconds = ms / 1000;
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds - 60 * minutes;
    std::array<int, 4> digits{};
    if (minutes >= 10) {
        const QString text = QString::number(minutes);
        // At ten minutes and above, the digits come from the decimal text of the minutes.
        digits[0] = text.front().digitValue();
        digits[1] = text.back().digitValue();
    } else {
        digits[0] = 0;
        digits[1] = static_cast<int>(minutes);
    }
    digits[2] = static_cast<int>(rest / 10);
    digits[3] = static_cast<int>(rest % 10);
    return digits;
}

} // namespace sonolux
