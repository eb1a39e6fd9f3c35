#pragma once

#include "media/output/AudioSource.h"
#include "media/output/MixKernels.h"
#include "media/output/SpscRing.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace sonolux {

class OutputStage;

// One playing source: a decoder thread that runs the AudioSource and fills a
// lock-free ring, and the stage's audio callback that empties it.
//
// Life cycle: construct (the stream attaches to the stage, starts its decoder
// thread and pre-fills its ring, paused) → play() / pause() / seek() any
// number of times → destroy (stops the thread, detaches, deletes the source).
// All control calls come from one thread (the program's), return at once and
// take effect within one device buffer (about 23 ms at 44.1 kHz).
//
// Positions are in the source's frames and tell what is being heard: frames
// handed to the device, minus the device's latency, converted back to the
// source's rate. After seek(f), position() reads f at once, also while
// paused. finished() turns true once the last frame has been heard.
class DecoderStream
{
public:
    // Takes the source. On a full stage (too many streams) the stream stays
    // silent and error() says so.
    explicit DecoderStream(std::unique_ptr<AudioSource> source, OutputStage& stage);
    ~DecoderStream();
    DecoderStream(const DecoderStream&) = delete;
    DecoderStream& operator=(const DecoderStream&) = delete;

    void play();
    void pause();
    bool paused() const { return paused_.load(std::memory_order_relaxed); }

    // Moves to source frame `frame` (clamped at 0; past the end → finished).
    void seek(std::int64_t frame);

    std::int64_t position() const;
    std::int64_t positionMs() const; // rounded to the nearest millisecond
    bool finished() const;

    int sourceRate() const { return sourceRate_; }
    std::int64_t lengthFrames() const { return length_; }

    // Gain of this stream alone, 0..1.
    void setVolume(float volume) { volume_.store(volume, std::memory_order_relaxed); }
    // Nice value of the decoder thread, applied by that thread.
    void setDecoderNice(int niceValue);

    // The source's error text once it failed, or why the stream cannot play.
    QString error() const;

    // ---- Called by the stage's audio callback only ----
    // Brings up to `frames` frames, times the stream's volume and `gain`,
    // into `mix` as `mode` says (Assign and AssignClip also write silence
    // where the stream has nothing); keeps positions. `latency` is the sink's
    // latency in frames; `dueNs`, when the device takes the block (steady
    // clock; unused for unpaced sinks).
    void mixInto(float* mix, int frames, int latency, std::int64_t dueNs, MixMode mode, float gain);
    // For unpaced sinks, in the stage's callback: the stream's next frames
    // (up to `frames`; on return, how many) where they lie in its ring, when
    // the mix would copy them unchanged: the stream plays, its volume times
    // `gain` is 1, and none of them needs clipping. nullptr otherwise
    // (mixInto then does the work). Nothing is taken until consumeDirect.
    const float* directFrames(int& frames, float gain);
    // Takes the frames directFrames gave as played, keeping positions as
    // mixInto does; they may be overwritten from then on.
    void consumeDirect(int frames, int latency);
    // For unpaced sinks, on their rendering thread: the frames, up to
    // maxFrames, the stream can give now: maxFrames when paused or finished,
    // 0 while it seeks or has fewer than minFrames, what is left (at least 1)
    // at its end.
    int framesReady(int maxFrames, int minFrames);
    // Wakes the decoder thread. Not for the audio callback (takes a mutex).
    void wake();

private:
    void decoderLoop();
    void adoptSegment(); // callback side
    // Callback side, around the frames of one block: what the block starts
    // from, and the positions it leaves.
    struct Block
    {
        bool ended = false;
        bool playing = false;
        std::int64_t now = 0;
        int lead = 0;
    };
    Block beginBlock(int frames, std::int64_t dueNs);
    void endBlock(const Block& block, int latency);
    void publishSegment(std::uint64_t start, std::int64_t base, std::uint64_t generation);

    std::unique_ptr<AudioSource> source_;
    OutputStage& stage_;
    int sourceRate_ = 0;
    int outputRate_ = 0;
    std::int64_t length_ = -1;
    bool attached_ = false;
    SpscRing<StereoFrame> ring_;

    // Control → decoder.
    std::atomic<bool> quit_{false};
    std::atomic<bool> paused_{true};
    std::atomic<std::int64_t> seekTarget_{0};
    std::atomic<std::uint64_t> seekRequested_{0};
    std::atomic<int> wantedNice_{0};
    std::atomic<float> volume_{1.0f};
    std::mutex wakeMutex_;
    std::condition_variable wakeUp_;
    bool wakePending_ = false; // guarded by wakeMutex_

    // Decoder → callback: the segment that starts at ring item `segStart_`
    // and plays source frames from `segBase_`, for seek generation `segGen_`.
    // Guarded by the sequence counter `segSeq_` (odd while written).
    std::atomic<std::uint32_t> segSeq_{0};
    std::atomic<std::uint64_t> segStart_{0};
    std::atomic<std::int64_t> segBase_{0};
    std::atomic<std::uint64_t> segGen_{0};
    std::atomic<std::int64_t> eofGen_{-1}; // generation whose last frame is in the ring
    // Ring items before this number may lie outside -1..1 (unpaced sinks
    // only): the mix clips them, so they cannot be handed on as they are.
    std::atomic<std::uint64_t> clipUntil_{0};

    // Callback state (written by the callback only, except where noted).
    std::uint64_t adoptedGen_ = 0;
    std::int64_t base_ = 0;
    std::int64_t consumed_ = 0;                      // output frames of this segment taken
    std::int64_t tail_ = 0;                          // output frames of silence after the end
    std::atomic<std::uint64_t> adoptedGenShared_{0}; // adoptedGen_ for other threads
    // What is heard, as of the last block handed to the device: the source
    // frame, the time of the hand-over on the device's clock, the output
    // frames of clock before the sound moves (a stream that starts inside
    // the block), and the output frames it can then move: those handed over
    // and not heard yet (0 while nothing moves); and where a pause leaves
    // it: every frame handed over, since the device plays what it holds. Written by the callback
    // under the sequence counter heardSeq_ (odd while written), so a reader never mixes two blocks.
    std::atomic<std::uint32_t> heardSeq_{0};
    std::atomic<std::int64_t> position_{0};
    std::atomic<std::int64_t> heardAtNs_{0};
    std::atomic<std::int64_t> heardLead_{0};
    std::atomic<std::int64_t> heardRoom_{0};
    std::atomic<std::int64_t> settled_{0};
    std::atomic<std::uint64_t> segGenHeard_{0}; // generation position_ belongs to
    // When the last play() or seek() was asked (monotonic ns): the sound
    // they start is placed in its first block so that it is heard one
    // device latency after the request, wherever the device's block
    // boundaries fall.
    std::atomic<std::int64_t> flowRequestNs_{0};
    std::atomic<std::uint64_t> flowRequests_{0}; // play() calls that ended a pause
    std::uint64_t flowSeen_ = 0;                 // callback: flowRequests_ as last seen
    bool flowStart_ = true;                      // callback: the next audio starts a flow
    std::int64_t floor_ = 0;   // callback: frames of the segment heard when the flow began
    bool interpolate_ = false; // the sink takes blocks on a clock
    std::atomic<std::int64_t> finishedGen_{-1};

    mutable std::mutex errorMutex_;
    QString error_;
    std::thread thread_;
};

} // namespace sonolux
