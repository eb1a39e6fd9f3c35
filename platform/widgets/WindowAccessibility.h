#pragma once

namespace sonolux {

// Qt tells screen readers that a window made from a plain QWidget (not a
// QDialog or QMainWindow) is a nameless filler, not a window, so a reader
// cannot say which window it is in. After this, such a window is a window,
// or a dialog when it is one. Call once the application exists; safe to
// call again.
void InstallWindowAccessibility();

} // namespace sonolux
