#pragma once

#include <QtGlobal>

#include <functional>

namespace sonolux::karaoke {

// The display's idea of the playing position between two position reports.
// The player reports the position being heard every 50 ms or so; drawing at
// the screen's frame rate needs it in between, so the clock runs on from the
// last report for as long as the reports keep moving. A report equal to the
// one before means the track is paused or stopped, and the clock holds. Small
// backward corrections (a report a few milliseconds behind the extrapolated
// position) hold the display instead of moving it back, so the highlight never
// jitters backwards; a larger jump is a seek and is followed at once.
class KaraokeClock
{
public:
    using Now = std::function<qint64()>; // a monotonic clock in milliseconds

    explicit KaraokeClock(Now now = {});

    void SendPos(qint64 ms);
    void Reset();
    double Position() const;
    bool HasPosition() const { return hasAnchor_; }

    // How far past the last report the clock runs on before holding (a
    // stalled player must not let the lyrics run away).
    static constexpr qint64 kMaxExtrapolationMs = 250;
    static constexpr double kSeekMs = 120;

private:
    double raw() const;

    Now now_;
    bool hasAnchor_ = false;
    bool running_ = false;
    qint64 anchorPos_ = 0;
    qint64 anchorTime_ = 0;
    qint64 lastReport_ = 0;
    mutable double lastShown_ = 0;
};

} // namespace sonolux::karaoke
