#pragma once

class QWidget;

namespace sonolux {

// Centres a window on the screen's work area (the screen minus panels and
// docks) of the screen it is on, or the primary screen.
void CentreOnWorkArea(QWidget* window);

} // namespace sonolux
