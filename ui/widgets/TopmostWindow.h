#pragma once

class QWidget;

namespace sonolux {

// SetTopmost: puts a window in or out of the layer above every ordinary
// window, without moving or sizing it. True when the window now is where it
// was asked to be.
bool SetTopmost(QWidget* window, bool on);

} // namespace sonolux
