#pragma once

#include "media/output/AudioAnalyser.h"
#include "media/output/AudioSink.h"

#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace sonolux {

class DecoderStream;
class OutputTap;

// The one stage between the decoders and the sound device.
//
// Streams (DecoderStream) attach themselves; the sink's audio callback mixes
// every attached stream, applies the master gain, clips to -1..1, feeds the
// analyser and the taps. The callback never blocks, locks, allocates or
// touches a file: streams, taps and gain are read through atomics, and
// detaching waits for a callback in progress to finish, so a detached object
// may be destroyed at once.
//
// The process-wide stage (instance()) opens its sink on first use from the
// environment variable SONOLUX_AUDIO_SINK (see CreateAudioSink). When the
// sound card cannot be opened it falls back to the real-time null sink and
// keeps one notice for the user interface (takeNotice()); the program never
// fails for lack of a sound card.
class OutputStage : public AudioRenderer
{
public:
    static constexpr int kDefaultRate = 44100;
    static constexpr int kMaxStreams = 16;
    static constexpr int kMaxTaps = 4;

    static OutputStage& instance();

    // A stage on the given sink (tests and benchmarks); the sink is opened
    // and started here. A sink that fails to open is replaced by the
    // real-time null sink, as for the process-wide stage.
    explicit OutputStage(std::unique_ptr<AudioSink> sink, int wantedRate = kDefaultRate);
    ~OutputStage() override;
    OutputStage(const OutputStage&) = delete;
    OutputStage& operator=(const OutputStage&) = delete;

    int sampleRate() const { return rate_; }
    int latencyFrames() const { return latency_; }
    // Whether the sink takes audio on a clock (a device), rather than as
    // fast as it comes.
    bool paced() const { return !unpaced_; }
    QString sinkName() const;
    // The notice about a missing sound card, returned once, then empty.
    QString takeNotice();

    // Master gain, 0..1 (values outside are clamped). Takes effect at the
    // next callback.
    void setGain(float gain);
    float gain() const { return gain_.load(std::memory_order_relaxed); }

    // Nice value for the thread that runs the callback, applied by that
    // thread at its next callback (the sink's thread may belong to SDL).
    void setOutputNice(int niceValue);

    // Level and spectrum of what was mixed.
    AudioAnalyser& analyser() { return analyser_; }

    bool addTap(OutputTap* tap);
    void removeTap(OutputTap* tap);

    // Called by DecoderStream; false when all slots are taken.
    bool attach(DecoderStream* stream);
    void detach(DecoderStream* stream);

    // Returns once a mix that was running when called has ended. A control
    // change made before the call (pause, volume, gain) holds for every mix
    // after it, so a paused stream's position read afterwards is final.
    void waitForRunningMix();

    // Frames the sink has taken from the stage since it started.
    std::uint64_t framesRendered() const { return rendered_.load(std::memory_order_relaxed); }
    // Of those, the frames an unpaced sink took straight from a stream's
    // ring, without a mix (renderTo).
    std::uint64_t framesPassedThrough() const
    {
        return passedThrough_.load(std::memory_order_relaxed);
    }

    // AudioRenderer
    void renderAudio(float* interleavedStereo, int frames, std::int64_t dueNs = 0) override;
    int renderTo(BlockReceiver& receiver, float* scratch, int frames) override;
    int framesReady(int maxFrames, int minFrames) override;
    void wakeDecoders() override;
    void waitForData(std::chrono::microseconds timeout) override;
    void wakeSink() override;

    // Called by decoder threads after they delivered audio; wakes an unpaced
    // sink that waits for it (does nothing for paced sinks).
    void notifyData();
    // Called by a stream that starts to play; wakes an unpaced sink that
    // sleeps because nothing played, without rendering on the caller's
    // thread.
    void notifyStarted();

private:
    void waitForCallbackToPass();
    // renderAudio and renderTo: with a receiver, hands it the frames and may
    // pass them through; returns the frames rendered.
    int render(float* out, int frames, std::int64_t dueNs, BlockReceiver* receiver);
    // Whether any attached stream plays and has not finished.
    bool anyPlaying();

    std::unique_ptr<AudioSink> sink_;
    bool unpaced_ = false;
    std::mutex dataMutex_;
    std::condition_variable dataReady_;
    bool dataPending_ = false; // guarded by dataMutex_
    int rate_ = kDefaultRate;
    int latency_ = 0;
    std::mutex controlMutex_; // serialises attach/detach/taps, never taken by the callback
    QString notice_;

    std::array<std::atomic<DecoderStream*>, kMaxStreams> streams_{};
    std::array<std::atomic<OutputTap*>, kMaxTaps> taps_{};
    std::atomic<float> gain_{1.0f};
    std::atomic<int> wantedNice_{0};
    int appliedNice_ = 0; // callback thread only
    std::atomic<bool> inCallback_{false};
    std::atomic<std::uint64_t> callbacks_{0};
    std::atomic<std::uint64_t> rendered_{0};
    std::atomic<std::uint64_t> passedThrough_{0};
    AudioAnalyser analyser_;
};

} // namespace sonolux
