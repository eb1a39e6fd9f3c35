/*
 * Reads a device's numeric answer: a whole number as is, otherwise a decimal rounded to the
 * nearest whole, otherwise 0.
 */
#include "playback/DeviceNumber.h"

#include <cmath>

namespace sonolux {

qint64 DeviceNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qint64 whole = trimmed.toLongLong(&ok);
    if (ok)
        return whole;
    const double decimal = trimmed.toDouble(&ok);
    // Beyond ±9e18 the value would not fit a qint64, so it gives 0.
    if (!ok || !std::isfinite(decimal) || std::fabs(decimal) > 9.0e18)
        return 0;
    return static_cast<qint64>(std::llround(decimal));
}

} // namespace sonolux
