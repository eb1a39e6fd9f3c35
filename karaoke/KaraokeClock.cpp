#include "karaoke/KaraokeClock.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sonolux::karaoke {

KaraokeClock::KaraokeClock(Now now, qint64 maxExtrapolationMs)
    : now_(std::move(now)), maxExtrapolationMs_(maxExtrapolationMs)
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
    if (hasAnchor_ && running_ && ms == lastReport_ && t - lastMove_ < kStallMs) {
        // The output's thread is late, the sound plays on: keep the course,
        // whose run-on is still bounded from the last report that moved.
        return;
    }
    if (ms != lastReport_ || !hasAnchor_)
        lastMove_ = t;
    if (!hasAnchor_) {
        hasAnchor_ = true;
        running_ = false;
        lastShown_ = double(ms);
        anchorPos_ = double(ms);
    } else {
        const double predicted = raw();
        const bool wasRunning = running_;
        // The display may have drawn up to the predicted position already.
        if (running_)
            lastShown_ = std::max(lastShown_, predicted);
        running_ = ms != lastReport_;
        const double ahead = predicted - double(ms);
        if (!running_ || !wasRunning || ahead < 0 || ahead > kBlockMs) {
            // Paused, starting, behind the report or off by more than a
            // block: the report is the position.
            anchorPos_ = double(ms);
            // A seek is followed at once; a pause shows where the track stopped.
            if (!running_ || std::abs(ahead) > kSeekMs)
                lastShown_ = double(ms);
        } else {
            // Reports move in steps of the output's blocks and lag the sound
            // by up to a block: the clock keeps its own course along their
            // upper edge, pulled gently towards them so it cannot drift away.
            anchorPos_ = predicted - ahead * kDriftPull;
        }
    }
    lastReport_ = ms;
    anchorTime_ = t;
}

double KaraokeClock::raw() const
{
    if (!running_)
        return anchorPos_;
    const qint64 elapsed = std::clamp<qint64>(now_() - anchorTime_, 0, maxExtrapolationMs_);
    return anchorPos_ + double(elapsed);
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
