#pragma once

#include "media/output/AudioSink.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace sonolux {

// A sink that plays to nowhere: for machines without a sound card, tests and
// benchmarks. RealTime plays like a sound card whose clock is the steady
// clock: it takes one block per block's duration and holds a few blocks
// ahead of what is heard (the latency), so its thread may run that late on a
// busy machine without moving the sound. Fast renders as fast as the
// decoders deliver, and only while something plays, so a 60-second file
// passes through in the time its decoding takes.
class NullSink : public AudioSink, private BlockReceiver
{
public:
    enum class Pace
    {
        RealTime,
        Fast
    };
    // Real time: each block wakes the sink's thread, and on a busy machine
    // a wake-up costs more than the block's mix (the interrupts' work lands
    // on the thread that wakes); 11 a second at 44.1 kHz, the latency 0.37 s.
    static constexpr int kBlockFrames = 4096;
    static constexpr int kHeldBlocks = 4;
    static constexpr int kFastBlockFrames = 32768;   // as fast as possible: at most
    static constexpr int kFastMinimumFrames = 32768; // and at least, but for the end

    explicit NullSink(Pace pace);
    ~NullSink() override;

    bool open(int wantedRate, AudioRenderer* renderer, QString* errorText) override;
    void start() override;
    void stop() override;
    int sampleRate() const override { return rate_; }
    int latencyFrames() const override
    {
        return pace_ == Pace::RealTime ? kHeldBlocks * kBlockFrames : 0;
    }
    bool paced() const override { return pace_ == Pace::RealTime; }
    bool renderNow() override;
    QString name() const override;

protected:
    // Where each rendered block goes (FileSink writes it). At the fast pace
    // it is called while the stage renders, and the frames may lie in a
    // stream's memory: they are valid during the call only.
    virtual void deliver(const float* /*interleavedStereo*/, int /*frames*/) {}
    virtual void finish() {}

private:
    void receive(const float* interleavedStereo, int frames) override;
    void run();
    // Fast pace, under renderMutex_: one block if ready; false when none is.
    bool renderReadyBlock();

    Pace pace_;
    int rate_ = 44100;
    AudioRenderer* renderer_ = nullptr;
    std::atomic<bool> running_{false};
    std::thread thread_;
    // One render at a time, whether on this sink's thread or a decoder's.
    std::mutex renderMutex_;
    std::vector<float> block_; // guarded by renderMutex_
};

} // namespace sonolux
