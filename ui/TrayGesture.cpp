/*
 * Maps a tray-icon gesture to what the program does about it. Nothing happens while the receiver
 * is disabled. A right press pops up the file menu, a left double click gives the next track, and
 * every other gesture does nothing.
 */
#include "ui/TrayGesture.h"

namespace sonolux {

TrayResponse ResponseToTrayGesture(TrayGesture gesture, bool receiverEnabled)
{
    if (!receiverEnabled)
        return TrayResponse::None;
    switch (gesture) {
    case TrayGesture::RightDown:
        return TrayResponse::PopUpFileMenu;
    case TrayGesture::LeftDoubleClick:
        return TrayResponse::NextTrack;
    case TrayGesture::LeftDown:
    case TrayGesture::LeftUp:
    case TrayGesture::RightUp:
    case TrayGesture::RightDoubleClick:
    case TrayGesture::MiddleClick:
        break;
    }
    return TrayResponse::None;
}

} // namespace sonolux
