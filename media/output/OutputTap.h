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
};

} // namespace sonolux
