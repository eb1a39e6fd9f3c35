#pragma once

#include <QString>
#include <QtGlobal>

namespace sonolux {

// A number in a device's answer ("status ... length", a field of the MPEG
// library's info or position text): a whole number, or a decimal rounded to
// the nearest whole; 0 when the text holds no number.
qint64 DeviceNumber(const QString& text);

} // namespace sonolux
