/*
 * Builds the gradient options for the meter's bar and background pictures from the chosen colour
 * and the display's colour depth.
 */
#include "playback/widgets/VuGradients.h"

namespace sonolux {

GradientOptions VuBarGradient(int colour, bool manyColours)
{
    if (!manyColours)
        return GradientOptions::white(false, true, false);
    GradientOptions o;
    // Colour 0 sets all three channels; colours 1, 2 and 3 set one each.
    o.red = colour == 0 || colour == 1;
    o.green = colour == 0 || colour == 2;
    o.blue = colour == 0 || colour == 3;
    o.horizontal = true;
    o.vertical = false;
    o.descending = true;
    return o;
}

GradientOptions VuBackgroundGradient()
{
    return GradientOptions::white(true, false, false);
}

} // namespace sonolux
