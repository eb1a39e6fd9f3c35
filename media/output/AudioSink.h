#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

namespace sonolux {

// Where a sink's rendered audio goes, block by block.
class BlockReceiver
{
public:
    virtual ~BlockReceiver() = default;
    virtual void receive(const float* interleavedStereo, int frames) = 0;
};

// The part of the output stage that a sink calls for audio.
class AudioRenderer
{
public:
    virtual ~AudioRenderer() = default;
    // Fills `frames` interleaved stereo float frames. Real-time safe: never
    // blocks, allocates or does I/O. Called by one thread at a time: the
    // sink's own, or for an unpaced sink also a decoder's (renderNow).
    // `dueNs` is when the device takes the block on its own clock
    // (steady_clock, nanoseconds); 0 for now. A sink that keeps a clock of
    // its own passes it, so that its thread running late does not move
    // what is reported as heard.
    virtual void renderAudio(float* interleavedStereo, int frames, std::int64_t dueNs = 0) = 0;
    // For sinks that are not paced by a clock: how many frames, up to
    // maxFrames, can be rendered now without a gap: every playing stream has
    // at least minFrames ready, or has reached its end (then only what is
    // left counts, so no silence is appended). 0 when nothing plays or a
    // stream is not ready. Paced sinks never ask.
    virtual int framesReady(int maxFrames, int minFrames) = 0;
    // For unpaced sinks: renders up to `frames` frames (at least 1) and
    // hands them to `receiver`; returns how many. The frames are those
    // renderAudio would write. When one stream plays at unity gain and its
    // audio needs no clipping, they come straight from the stream's memory
    // and `scratch` is left alone; otherwise they are mixed into `scratch`
    // (room for `frames` frames). Fewer than asked only where the stream's
    // memory wraps: the rest is rendered by the next call.
    virtual int renderTo(BlockReceiver& receiver, float* scratch, int frames) = 0;
    // For unpaced sinks: wake the decoders that wait for room in their ring.
    virtual void wakeDecoders() = 0;
    // For unpaced sinks: sleep until a decoder delivered audio or the
    // timeout passed. While nothing plays it sleeps until a stream starts,
    // seeks or wakeSink() is called, whatever the timeout.
    virtual void waitForData(std::chrono::microseconds timeout) = 0;
    // For unpaced sinks: ends a waitForData in progress (the sink stops).
    virtual void wakeSink() = 0;
};

// Where the mixed audio goes: the sound card (SDL2), nowhere at real-time
// pace or as fast as possible (null sinks), or a WAVE file.
class AudioSink
{
public:
    virtual ~AudioSink() = default;

    // Opens the sink for stereo float at about `wantedRate`; the sink may
    // settle on another rate (sampleRate() then tells). False with a reason
    // in errorText on failure. Nothing is rendered before start().
    virtual bool open(int wantedRate, AudioRenderer* renderer, QString* errorText) = 0;
    virtual void start() = 0;
    // Stops rendering; after it returns renderAudio is no longer called.
    virtual void stop() = 0;

    virtual int sampleRate() const = 0;
    // Frames rendered but not yet heard: the device's buffer.
    virtual int latencyFrames() const = 0;
    // True when the sink follows a clock (sound card, real-time null sink).
    virtual bool paced() const = 0;
    // For unpaced sinks: renders one block on the calling thread (a decoder
    // that has just delivered) when one is ready and no other render runs;
    // true when it rendered. Handing each block to the sink's own thread
    // would cost two context switches, more than mixing the block. Paced
    // sinks take audio on their own clock and always answer false.
    virtual bool renderNow() { return false; }
    // "sdl:<driver>", "null", "null-fast", "file:<path>".
    virtual QString name() const = 0;
};

// Builds the sink named by `sinkName` (the value of SONOLUX_AUDIO_SINK):
// empty, "sdl" or "auto" for the sound card, "null", "null-fast",
// "file:<path>". An unknown name gives the sound card.
std::unique_ptr<AudioSink> CreateAudioSink(const QString& sinkName);

} // namespace sonolux
