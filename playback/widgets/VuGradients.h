#pragma once

#include "ui/Decoration.h"

namespace sonolux {

// The meter's bar picture: `colour` (0 white, 1 red, 2 green, 3 blue) at
// the top fading to black at the bottom. A display of 256 colours or fewer
// cannot show that smoothly and gets a white gradient from black at the
// left to white at the right instead.
GradientOptions VuBarGradient(int colour, bool manyColours);
// The meter's background: black at the top to white at the bottom.
GradientOptions VuBackgroundGradient();

} // namespace sonolux
