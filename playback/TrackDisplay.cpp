/*
 * Holds the track display's title, times, position slider, caption, tray tip and properties, and
 * emits signals as they change. Most setters return early when nothing changes. The total time,
 * range, step sizes and properties always emit.
 */
#include "playback/TrackDisplay.h"

#include <algorithm>

namespace sonolux {

void TrackDisplay::setTitle(const QString& title)
{
    if (title_ == title)
        return;
    title_ = title;
    emit titleChanged(title_);
    emit changed();
}

void TrackDisplay::setTotalMs(qint64 ms)
{
    // A negative total is stored as 0, and changed is emitted even when the value is the same.
    totalMs_ = std::max<qint64>(0, ms);
    emit changed();
}

void TrackDisplay::setElapsedMs(qint64 ms)
{
    ms = std::max<qint64>(0, ms);
    if (elapsedMs_ == ms)
        return;
    elapsedMs_ = ms;
    emit changed();
}

void TrackDisplay::setRange(qint64 minimum, qint64 maximum)
{
    // Swapped bounds are accepted: (100, 0) gives the range 0 to 100. The current value is then
    // clamped into the new range.
    position_.minimum = std::min(minimum, maximum);
    position_.maximum = std::max(minimum, maximum);
    position_.value = std::clamp(position_.value, position_.minimum, position_.maximum);
    emit positionChanged();
    emit changed();
}

void TrackDisplay::setPositionValue(qint64 value)
{
    // The value is clamped before it is compared, so a value beyond the maximum that clamps to the
    // current value emits nothing.
    value = std::clamp(value, position_.minimum, position_.maximum);
    if (value == position_.value)
        return;
    position_.value = value;
    emit positionChanged();
    emit changed();
}

void TrackDisplay::setChanges(qint64 small, qint64 large)
{
    // Each step is at least 1, and only positionChanged is emitted, not changed.
    position_.smallChange = std::max<qint64>(1, small);
    position_.largeChange = std::max<qint64>(1, large);
    emit positionChanged();
}

void TrackDisplay::setCaption(const QString& caption)
{
    if (caption_ == caption)
        return;
    // The caption and the tray tip emit only their own signal, never changed.
    caption_ = caption;
    emit captionChanged(caption_);
}

void TrackDisplay::setTrayTip(const QString& tip)
{
    if (trayTip_ == tip)
        return;
    trayTip_ = tip;
    emit trayTipChanged(trayTip_);
}

void TrackDisplay::setProperties(const TrackProperties& properties)
{
    properties_ = properties;
    emit changed();
}

} // namespace sonolux
