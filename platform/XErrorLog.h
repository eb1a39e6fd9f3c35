#pragma once

namespace sonolux {

// Makes an X protocol error a line in the log instead of the end of the
// process. Xlib's own handler exits on the first error, for instance a
// property set on a window that is already gone. Libraries that set a
// handler of their own and later hand "no handler" back get this one
// instead of Xlib's.
void InstallXErrorLog();

// How many X errors were logged since the start (for tests).
int LoggedXErrorCount();

} // namespace sonolux
