/*
 * Drives one DecoderStream with the MCI play, pause, resume, stop and seek commands, and tracks
 * the play state. The end of a play is found lazily: pause, stop, positionMs, isPlaying and mode
 * each call checkEnd first. heldMs_ holds a position that is reported exactly, after a seek or a
 * reached end. A later play without a start point resumes from it.
 */
#include "media/waveaudio/StreamTransport.h"

#include "media/output/OutputStage.h"

#include <algorithm>

namespace sonolux {

StreamTransport::StreamTransport(std::unique_ptr<AudioSource> source, qint64 lengthMs)
    : lengthMs_(lengthMs)
{
    stream_ = std::make_unique<DecoderStream>(std::move(source), OutputStage::instance());
}

StreamTransport::~StreamTransport() = default;

std::int64_t StreamTransport::msToFrame(qint64 ms) const
{
    // Example: 1500 ms at a source rate of 44100 is frame 66150.
    return std::int64_t(ms) * stream_->sourceRate() / 1000;
}

void StreamTransport::play(std::optional<qint64> fromMs, std::optional<qint64> toMs)
{
    if (fromMs) {
        stream_->seek(msToFrame(*fromMs));
        // An explicit start discards any held position.
        heldMs_.reset();
    } else if (heldMs_) {
        // Play after the end: from where the last play stopped.
        stream_->seek(msToFrame(*heldMs_));
        heldMs_.reset();
    }
    // Each play replaces the end point; none means play to the length.
    toMs_ = toMs;
    state_ = State::Playing;
    stream_->play();
}

void StreamTransport::pause()
{
    // Checking the end first turns an already finished play into Stopped rather than Paused.
    checkEnd();
    if (state_ == State::Playing) {
        stream_->pause();
        state_ = State::Paused;
    }
}

void StreamTransport::resume()
{
    // Only a paused transport resumes; a stopped one stays stopped.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        stream_->play();
    }
}

void StreamTransport::stop()
{
    checkEnd();
    stream_->pause();
    state_ = State::Stopped;
}

void StreamTransport::seek(qint64 ms)
{
    stream_->pause();
    state_ = State::Stopped;
    heldMs_.reset();
    // Positions are clamped to [0, length] before conversion to frames.
    ms = std::clamp<qint64>(ms, 0, lengthMs_);
    stream_->seek(msToFrame(ms));
    // Reported as asked, not as the nearest frame gives it back.
    heldMs_ = ms;
}

void StreamTransport::checkEnd()
{
    if (state_ != State::Playing)
        return;
    // Example: to 8000 on a 6000 ms source ends at 6000.
    const qint64 end = toMs_ ? std::min(*toMs_, lengthMs_) : lengthMs_;
    if (stream_->finished() || stream_->positionMs() >= end) {
        stream_->pause();
        state_ = State::Stopped;
        // The held position is the end point itself, so a stream that ran to 5120 past an end of
        // 5000 reports exactly 5000.
        heldMs_ = end;
        toMs_.reset();
    }
}

qint64 StreamTransport::positionMs()
{
    checkEnd();
    if (heldMs_)
        return *heldMs_;
    // The live position is clamped to the source's length.
    return std::clamp<qint64>(stream_->positionMs(), 0, lengthMs_);
}

bool StreamTransport::isPlaying()
{
    checkEnd();
    return state_ == State::Playing;
}

QString StreamTransport::mode()
{
    checkEnd();
    return MciModeName(state_);
}

} // namespace sonolux
