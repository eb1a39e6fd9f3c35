#pragma once

namespace sonolux {

// Gives the display's drawn controls their roles for screen readers: the
// transport and volume pictures are buttons that can be pressed, the time
// digits, the title box and the state sign are text that tells what they
// show. Installed once; safe to call again.
void InstallDisplayAccessibility();

} // namespace sonolux
