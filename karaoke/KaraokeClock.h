#pragma once

#include <QtGlobal>

#include <functional>

namespace sonolux::karaoke {

// The display's idea of the playing position between two position reports.
// The player reports the position being heard every 50 ms or so, in steps of
// the output's blocks; drawing at the screen's frame rate needs it in between
// and smoother, so the clock runs on by itself for as long as the reports
// keep moving, following the upper edge of the reports. A report that has
// stayed put for kStallMs means the track is paused or stopped, and the clock
// holds; for less, the output's thread was late while the device played on
// from its buffer, and the clock keeps its course. Small
// backward corrections (a report a few milliseconds behind the extrapolated
// position) hold the display instead of moving it back, so the highlight never
// jitters backwards; a larger jump is a seek and is followed at once.
class KaraokeClock
{
public:
    using Now = std::function<qint64()>; // a monotonic clock in milliseconds

    // `maxExtrapolationMs`: how far past the last report the clock runs on
    // before holding (a stalled player must not let the lyrics run away); it
    // must exceed the interval between reports.
    explicit KaraokeClock(Now now = {}, qint64 maxExtrapolationMs = 250);

    void SendPos(qint64 ms);
    void Reset();
    double Position() const;
    bool HasPosition() const { return hasAnchor_; }

    static constexpr double kSeekMs = 120;
    // The largest step between two reports that is still taken as their
    // block granularity, and how much of the gap one report closes.
    static constexpr double kBlockMs = 50;
    static constexpr double kDriftPull = 0.02;
    // How long the reports may stand still before it is taken as a pause.
    static constexpr qint64 kStallMs = 200;

private:
    double raw() const;

    Now now_;
    qint64 maxExtrapolationMs_ = 250;
    bool hasAnchor_ = false;
    bool running_ = false;
    double anchorPos_ = 0;
    qint64 anchorTime_ = 0;
    qint64 lastReport_ = 0;
    qint64 lastMove_ = 0; // when the reports last moved
    mutable double lastShown_ = 0;
};

} // namespace sonolux::karaoke
