/*
 * Chooses the lyrics' font height from the drawing area. Because height / (22 r) equals width /
 * 22, an area of 1280 by 720 gives 58 pixels.
 */
#include "karaoke/KaraokeFontHeight.h"

#include <cmath>

namespace sonolux::karaoke {

int KaraokeFontHeight(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1;
    const double r = double(height) / double(width);
    const long a = std::lround(double(height) / (22.0 * r));
    if (double(a) > double(height) / 5.0)
        return int(std::lround(double(height) / 7.0));
    return int(a);
}

} // namespace sonolux::karaoke
