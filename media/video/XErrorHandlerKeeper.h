#pragma once

namespace sonolux {

// Xlib's error handler is one for the whole process, and libmpv's X11
// output puts Xlib's own back when it closes: that one ends the process at
// the next error of any display. The device notes the handler before a
// player starts and puts it back once the player has gone. Without X11
// these do nothing (nullptr).
void* CurrentXErrorHandler();
void RestoreXErrorHandler(void* handler);

} // namespace sonolux
