/*
 * Turns the typed seconds per picture into a timer interval, refusing blanks, non-numbers,
 * infinities and negatives.
 */
#include "video/SlideshowDelay.h"

#include <cmath>

namespace sonolux {

std::optional<int> SlideshowIntervalFromAnswer(const QString& answer)
{
    QString text = answer.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // "1,5" becomes "1.5", giving 1500 ms.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    // The 86400 s cap keeps 86400000 ms inside an int.
    constexpr double kDay = 24 * 3600;
    return int(std::lround(std::min(seconds, kDay) * 1000));
}

} // namespace sonolux
