/*
 * Supplies the defaults shared by every MciDevice. status answers the common items from the
 * protected hooks, capability gives fixed answers, and info knows no item. A device therefore
 * overrides statusItem, capability or info for whatever it adds.
 */
#include "media/mci/MciDevice.h"

namespace sonolux {

MciDevice::~MciDevice() = default;

long MciDevice::status(MciStatusItem item, std::optional<int> track, QString* answer)
{
    // A track number only qualifies position and length; any other item given with a track is an
    // unknown keyword.
    if (track && item != MciStatusItem::Position && item != MciStatusItem::Length)
        return MCIERR_UNRECOGNIZED_KEYWORD;
    // With a track, position and length skip this switch and go to statusItem, so "status cd
    // length track 2" is answered by the device, not by lengthMs().
    if (!track) {
        switch (item) {
        case MciStatusItem::StartPosition:
            *answer = QString::number(startPositionMs());
            return MCI_NO_ERROR;
        case MciStatusItem::Length:
            *answer = QString::number(lengthMs());
            return MCI_NO_ERROR;
        case MciStatusItem::Position:
            *answer = QString::number(positionMs());
            return MCI_NO_ERROR;
        case MciStatusItem::Ready:
            *answer = boolText(ready());
            return MCI_NO_ERROR;
        case MciStatusItem::Mode:
            *answer = mode();
            return MCI_NO_ERROR;
        case MciStatusItem::TimeFormat:
            *answer = QStringLiteral("milliseconds");
            return MCI_NO_ERROR;
        default:
            break;
        }
    }
    // Items not handled above, such as window handle or tempo, fall to statusItem, whose base
    // answer is an unknown keyword.
    return statusItem(item, track, answer);
}

long MciDevice::statusItem(MciStatusItem, std::optional<int>, QString*)
{
    return MCIERR_UNRECOGNIZED_KEYWORD;
}

long MciDevice::capability(MciCapabilityItem item, QString* answer)
{
    switch (item) {
    case MciCapabilityItem::DeviceType:
        *answer = deviceType();
        return MCI_NO_ERROR;
    case MciCapabilityItem::HasVideo:
    case MciCapabilityItem::CanEject:
    case MciCapabilityItem::CanRecord:
    case MciCapabilityItem::CanSave:
    case MciCapabilityItem::CanStretch:
    case MciCapabilityItem::CanFreeze:
    case MciCapabilityItem::CanReverse:
        *answer = boolText(false);
        return MCI_NO_ERROR;
    case MciCapabilityItem::HasAudio:
    case MciCapabilityItem::CanPlay:
    case MciCapabilityItem::UsesFiles:
    case MciCapabilityItem::CompoundDevice:
        *answer = boolText(true);
        return MCI_NO_ERROR;
    }
    return MCIERR_UNRECOGNIZED_KEYWORD;
}

long MciDevice::info(MciInfoItem, QString*)
{
    return MCIERR_UNRECOGNIZED_KEYWORD;
}

} // namespace sonolux
