#pragma once

namespace sonolux {

// Sees the final mix (after the master gain) as the sink takes it: used by
// the wave recorder. consume() runs on the sink's thread inside the audio
// callback: it must not block, lock or allocate; copy into a ring
// (SpscRing.h) and do the work on a thread of your own.
class OutputTap
{
public:
    virtual ~OutputTap() = default;
    virtual void consume(const float* interleavedStereo, int frames, int sampleRate) = 0;
    // Frames the tap can take now without losing any. Unpaced sinks (null-fast,
    // file) wait for room, so a recording of them is complete; paced sinks
    // cannot wait and never ask.
    virtual int framesFree() const { return 1 << 30; }
};

} // namespace sonolux
