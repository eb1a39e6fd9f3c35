#pragma once

#include <QString>
#include <QtGlobal>

namespace sonolux {

// The video window as the engine and the transport drive it. The window
// lives in video/, which implements this port; playback never includes it.
class VideoWindowPort
{
public:
    virtual ~VideoWindowPort() = default;
    virtual bool isVideoWindowVisible() const = 0;
    virtual void setVideoCaption(const QString& caption) = 0;
    // Places the open MCI device's picture; false: no picture to show.
    virtual bool placeVideo() = 0;
    // The window goes without closing the device (audio replaced the video).
    virtual void hideVideo() = 0;
    // Unloads the window (the end of the list, Previous past the first entry).
    virtual void unloadVideo() = 0;
    virtual void setSlideshow(bool on) = 0;
    // 0 plays in the window, 1 plays full screen.
    virtual int fullScreenFlag() const = 0;
    // The window's own slider follows the main one.
    virtual void setVideoSliderValue(qint64 value) = 0;
    // The main window's speed menu chose its item `mainItem` (0 slow,
    // 1 normal, 2 fast) or stepped the speed (-1): the window's own speed
    // items show the same choice.
    virtual void followMainSpeedItem(int mainItem) { Q_UNUSED(mainItem); }
    // The user left a full screen play on the device itself (Escape, a
    // double click...): the window takes its size from before full screen
    // back and clears its full-screen flag; the engine then plays on in it
    // from where full screen was left, or stays paused there when the play
    // was paused.
    virtual void fullScreenLeft() {}
};

} // namespace sonolux
