#pragma once

// The output stage as tests drive it: null sinks instead of a sound card,
// and the sink's own progress as the clock to wait on.

#include "media/output/NullSink.h"
#include "media/output/OutputStage.h"
#include "tests/support/WaitUntil.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace sonolux::test {

// A sink that mixes as fast as the decoders deliver: for tests that play to
// the end and check what was played, not when.
inline std::unique_ptr<AudioSink> FastNullSink()
{
    return std::make_unique<NullSink>(NullSink::Pace::Fast);
}

// A sink that takes frames at the sound card's pace: for tests of what
// happens while playing (pause, seek, levels).
inline std::unique_ptr<AudioSink> RealTimeNullSink()
{
    return std::make_unique<NullSink>(NullSink::Pace::RealTime);
}

// Makes the process-wide stage (the one devices play through) use the fast
// null sink. That stage picks its sink once, on first use, so a test program
// calls this while its statics are made:
//     const bool kFastSink = SelectFastSharedSink();
inline bool SelectFastSharedSink()
{
    return qputenv("SONOLUX_AUDIO_SINK", "null-fast");
}

// Waits until the sink has taken `frames` more frames from `stage`. Where
// a test needs "a while of playing" this is the clock to use: it runs only
// as fast as the output really runs, so a loaded machine slows the test
// down instead of making it sample too early.
inline bool WaitForOutputFrames(const OutputStage& stage, std::uint64_t frames,
                                int timeoutMs = 60000)
{
    const std::uint64_t from = stage.framesRendered();
    return WaitUntil([&] { return stage.framesRendered() >= from + frames; }, timeoutMs);
}

} // namespace sonolux::test
