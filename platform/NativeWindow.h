#pragma once

#include <QtGlobal>

namespace sonolux {

// The program's own top-level windows known only by their native id (an X11
// window id here), such as the window a video device opens for itself when
// it is given none.

// Gives the window of `handle` a dialog's frame (a title bar without
// buttons) with a border the user can drag to resize it, keeps it above the
// other windows and shows it at its normal size, active. False when no
// window of this program has that id (or there is no display). Best done
// before the window is first shown: that is when a window manager reads
// what it looks like.
bool ShowFramedOnTop(quint64 handle);

} // namespace sonolux
