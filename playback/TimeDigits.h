#pragma once

#include <QtGlobal>

#include <array>

namespace sonolux {

// The four digits mm:ss of a time in milliseconds: minutes tens, minutes
// units, seconds tens, seconds units, each 0-9. Minutes past 99 keep the
// first and the last digit of their number (125 minutes show 1 and 5), so
// the display never needs a fifth digit. Negative times show 00:00.
std::array<int, 4> TimeDigits(qint64 ms);

} // namespace sonolux
