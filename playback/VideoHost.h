#pragma once

#include "core/PlaybackControl.h"
#include "playback/TrackDisplay.h"

#include <QString>

namespace sonolux {

// What the video window asks of playback: the transport's commands and
// position slider, and the open MCI device (its picture size, the surface
// it draws into). The transport provides it; video/ reaches playback only
// through this interface.
class VideoHost
{
public:
    virtual ~VideoHost() = default;
    virtual void command(TransportCommand command) = 0;
    virtual void sliderPressed() = 0;
    virtual void sliderMoved(qint64 value, bool leftButton) = 0;
    virtual void sliderReleased(qint64 value) = 0;
    // The position slider's range and value.
    virtual PositionRange position() const = 0;
    // "<command> GoMci <item>" on the open device; empty on failure.
    virtual QString queryDevice(const QString& command, const QString& item) = 0;
    // "<command> GoMci <parameters>" on the open device: 0 or the MCI error.
    virtual long sendDevice(const QString& command, const QString& parameters) = 0;
    // The video window chose a speed (thousandths): the engine keeps it for
    // the next files, the device takes it now, and the main window's speed
    // items show `mainItem` (-1: none checked).
    virtual void setVideoSpeed(int speed, int mainItem) = 0;
    // The engine's speed now (the main window may have changed it).
    virtual int videoSpeed() const = 0;
    // Closes every device (the video window was closed).
    virtual void closeAll() = 0;
};

} // namespace sonolux
