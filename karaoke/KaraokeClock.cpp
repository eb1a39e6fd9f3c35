#include "karaoke/KaraokeClock.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sonolux::karaoke {

KaraokeClock::KaraokeClock(Now now) : now_(std::move(now))
{
    if (!now_) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        now_ = [timer] { return timer->elapsed(); };
    }
}

void KaraokeClock::Reset()
{
    hasAnchor_ = false;
    running_ = false;
    lastShown_ = 0;
}

void KaraokeClock::SendPos(qint64 ms)
{
    const qint64 t = now_();
    if (!hasAnchor_) {
        hasAnchor_ = true;
        running_ = false;
        lastShown_ = double(ms);
    } else {
        const double predicted = raw();
        // The display may have drawn up to the predicted position already.
        if (running_)
            lastShown_ = std::max(lastShown_, predicted);
        running_ = ms != lastReport_;
        // A seek is followed at once; a pause shows where the track stopped.
        if (!running_ || std::abs(double(ms) - predicted) > kSeekMs)
            lastShown_ = double(ms);
    }
    lastReport_ = ms;
    anchorPos_ = ms;
    anchorTime_ = t;
}

double KaraokeClock::raw() const
{
    if (!running_)
        return double(anchorPos_);
    const qint64 elapsed = std::clamp<qint64>(now_() - anchorTime_, 0, kMaxExtrapolationMs);
    return double(anchorPos_ + elapsed);
}

double KaraokeClock::Position() const
{
    if (!hasAnchor_)
        return 0;
    const double p = raw();
    // Hold rather than step back by a few milliseconds.
    if (p < lastShown_ && lastShown_ - p <= kSeekMs)
        return lastShown_;
    lastShown_ = p;
    return p;
}

} // namespace sonolux::karaoke
