/*
 * Turns the MCI notification events posted to this object into calls of the stored function with
 * their flags; any other event gets QObject's usual handling.
 */
#include "playback/MciNotifyReceiver.h"

#include "media/mci/MciDeviceTable.h"

namespace sonolux {

MciNotifyReceiver::MciNotifyReceiver(std::function<void(int flags)> onNotify)
    : onNotify_(std::move(onNotify))
{}

bool MciNotifyReceiver::event(QEvent* event)
{
    if (event->type() != MciNotifyEvent::eventType())
        return QObject::event(event);
    if (onNotify_)
        onNotify_(static_cast<MciNotifyEvent*>(event)->flags());
    return true;
}

} // namespace sonolux
