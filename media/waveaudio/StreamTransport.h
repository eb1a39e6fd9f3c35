#pragma once

#include "media/mci/MciPlayState.h"
#include "media/output/AudioSource.h"
#include "media/output/DecoderStream.h"

#include <QString>

#include <memory>
#include <optional>

namespace sonolux {

// MCI transport on top of one output-stage stream: play (from, to), pause,
// stop, seek, and the position and mode that "status" reports. Positions
// are milliseconds of the source. The end of a play is noticed when the
// position or mode is asked (the program asks every few hundred
// milliseconds): the stream is then paused and the position held at the end
// point, exactly, so a caller that waits for position = length sees it.
class StreamTransport
{
public:
    StreamTransport(std::unique_ptr<AudioSource> source, qint64 lengthMs);
    ~StreamTransport();

    void play(std::optional<qint64> fromMs, std::optional<qint64> toMs);
    void pause();
    void resume();
    void stop();
    void seek(qint64 ms);

    qint64 positionMs();
    qint64 lengthMs() const { return lengthMs_; }
    bool isPlaying();
    // "playing", "paused" or "stopped".
    QString mode();
    // The stream's failure, if any.
    QString error() const { return stream_->error(); }

private:
    void checkEnd();
    std::int64_t msToFrame(qint64 ms) const;

    std::unique_ptr<DecoderStream> stream_;
    qint64 lengthMs_ = 0;
    using State = MciPlayState;
    State state_ = State::Stopped;
    std::optional<qint64> toMs_;
    std::optional<qint64> heldMs_; // the end point once reached
};

} // namespace sonolux
