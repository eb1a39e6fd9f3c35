#pragma once

namespace sonolux {

// Gives the display's drawn controls their roles for screen readers: the
// transport and volume pictures are buttons that can be pressed, the time
// digits and the title box are text. Installed once; safe to call again.
void InstallDisplayAccessibility();

} // namespace sonolux
