#pragma once

namespace sonolux {

// What the mouse did over the tray icon.
enum class TrayGesture
{
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    RightDoubleClick,
    MiddleClick
};

// What the program does about it.
enum class TrayResponse
{
    None,
    // The "&Fichier" menu at the pointer, Restore as its default item while
    // the window is minimised.
    PopUpFileMenu,
    // The transport's "next", also while the main window is hidden.
    NextTrack
};

// The icon answers only while its receiver is enabled: a window that keeps
// the main window busy (a folder scan) turns it off.
TrayResponse ResponseToTrayGesture(TrayGesture gesture, bool receiverEnabled);

} // namespace sonolux
