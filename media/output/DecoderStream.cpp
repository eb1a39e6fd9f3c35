#include "media/output/DecoderStream.h"

#include "media/output/OutputStage.h"
#include "platform/ProcessPriority.h"

#include "media/output/MixKernels.h"
#include "media/output/Resampler.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace sonolux {

namespace {

// Frames the decoder produces per round, in output frames.
constexpr int kChunkFrames = 4096;
// About 1.5 s at 44.1 kHz: enough to ride out a slow disk, and large blocks
// for unpaced sinks; stale audio is skipped after a seek, so the size costs
// no reaction time.
constexpr std::size_t kRingFrames = 65536;
// An unpaced sink is woken once this much is ready (fewer context switches).
constexpr std::size_t kNotifyFrames = 32768;

} // namespace

namespace {

std::int64_t MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

DecoderStream::DecoderStream(std::unique_ptr<AudioSource> source, OutputStage& stage)
    : source_(std::move(source)), stage_(stage), ring_(kRingFrames)
{
    sourceRate_ = source_ ? source_->sampleRate() : 0;
    outputRate_ = stage_.sampleRate();
    interpolate_ = stage_.paced();
    length_ = source_ ? source_->lengthFrames() : -1;
    if (!source_ || sourceRate_ < 1000 || sourceRate_ > 384000) {
        error_ = QStringLiteral("The stream has no usable audio.");
        return;
    }
    thread_ = std::thread([this] { decoderLoop(); });
    attached_ = stage_.attach(this);
    if (!attached_)
        error_ = QStringLiteral("Too many sounds play at once.");
}

DecoderStream::~DecoderStream()
{
    if (attached_)
        stage_.detach(this);
    quit_.store(true);
    wake();
    if (thread_.joinable())
        thread_.join();
}

void DecoderStream::play()
{
    if (paused_.load(std::memory_order_relaxed)) {
        flowRequestNs_.store(MonotonicNs(), std::memory_order_relaxed);
        flowRequests_.fetch_add(1, std::memory_order_release);
    }
    paused_.store(false, std::memory_order_relaxed);
    wake();
    stage_.notifyStarted();
}

void DecoderStream::pause()
{
    paused_.store(true, std::memory_order_relaxed);
}

void DecoderStream::seek(std::int64_t frame)
{
    frame = std::max<std::int64_t>(0, frame);
    if (length_ >= 0)
        frame = std::min(frame, length_);
    seekTarget_.store(frame);
    flowRequestNs_.store(MonotonicNs(), std::memory_order_relaxed);
    const auto generation = seekRequested_.fetch_add(1) + 1;
    // At the very end there is nothing left to hear: finished at once, also
    // while paused or while no sink is rendering.
    if (length_ >= 0 && frame >= length_)
        finishedGen_.store(static_cast<std::int64_t>(generation));
    wake();
}

std::int64_t DecoderStream::position() const
{
    const std::uint64_t requested = seekRequested_.load();
    if (segGenHeard_.load(std::memory_order_acquire) != requested)
        return seekTarget_.load();
    std::int64_t position = 0;
    std::int64_t at = 0;
    std::int64_t lead = 0;
    std::int64_t room = 0;
    std::int64_t settled = 0;
    for (;;) {
        const std::uint32_t seq = heardSeq_.load(std::memory_order_acquire);
        if ((seq & 1u) != 0)
            continue;
        position = position_.load(std::memory_order_relaxed);
        at = heardAtNs_.load(std::memory_order_relaxed);
        lead = heardLead_.load(std::memory_order_relaxed);
        room = heardRoom_.load(std::memory_order_relaxed);
        settled = settled_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (heardSeq_.load(std::memory_order_relaxed) == seq)
            break;
    }
    // A paused stream reads where the pause leaves it, at once.
    if (paused_.load(std::memory_order_relaxed))
        return settled;
    if (room <= 0 || outputRate_ <= 0)
        return position;
    // The device takes audio in blocks but plays it continuously: between
    // two hand-overs the sound moves on with the clock, through what it holds.
    const std::int64_t elapsedNs = std::max<std::int64_t>(MonotonicNs() - at, 0);
    const std::int64_t played =
        std::clamp<std::int64_t>(elapsedNs * outputRate_ / 1000000000 - lead, 0, room);
    position += played * sourceRate_ / outputRate_;
    if (length_ >= 0)
        position = std::min(position, length_);
    return position;
}

std::int64_t DecoderStream::positionMs() const
{
    if (sourceRate_ <= 0)
        return 0;
    return (position() * 1000 + sourceRate_ / 2) / sourceRate_;
}

bool DecoderStream::finished() const
{
    return finishedGen_.load() == static_cast<std::int64_t>(seekRequested_.load());
}

void DecoderStream::setDecoderNice(int niceValue)
{
    wantedNice_.store(niceValue);
    wake();
}

QString DecoderStream::error() const
{
    std::lock_guard lock(errorMutex_);
    return error_;
}

void DecoderStream::wake()
{
    // Never called from the audio callback (only control threads and unpaced
    // sinks), so taking the mutex is allowed; it makes the flag and the
    // notification one step for the waiter, so no wake-up is lost.
    {
        std::lock_guard lock(wakeMutex_);
        wakePending_ = true;
    }
    wakeUp_.notify_one();
}

void DecoderStream::publishSegment(std::uint64_t start, std::int64_t base, std::uint64_t generation)
{
    const std::uint32_t seq = segSeq_.load(std::memory_order_relaxed);
    segSeq_.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    segStart_.store(start, std::memory_order_relaxed);
    segBase_.store(base, std::memory_order_relaxed);
    segGen_.store(generation, std::memory_order_relaxed);
    segSeq_.store(seq + 2, std::memory_order_release);
}

void DecoderStream::decoderLoop()
{
    int appliedNice = 0;
    std::unique_ptr<Resampler> converter;
    if (sourceRate_ != outputRate_)
        converter = std::make_unique<Resampler>(sourceRate_, outputRate_, 2);

    // Source frames per round, so that one round gives about one chunk.
    const long sourceChunk = std::max<long>(
        256, static_cast<long>(std::int64_t(kChunkFrames) * sourceRate_ / outputRate_));
    std::vector<float> decoded(converter ? static_cast<std::size_t>(sourceChunk) * 2 : 0);
    // Converted frames on their way to the ring, from frame pendingAt on:
    // the converter writes them here and they are copied once, into the
    // ring. The decoder converts only once the ring has taken them all.
    std::vector<float> pending;
    std::size_t pendingAt = 0;
    auto pendingFrames = [&] { return pending.size() / 2; };
    std::uint64_t generation = 0;
    bool sourceEnded = false; // no more render() for this generation
    bool endPublished = false;
    bool seeked = false;       // the ring still holds audio from before a seek
    std::size_t sinceSeek = 0; // frames of new audio in the ring since then

    // For an unpaced sink, which may hand the ring's audio on as it lies
    // there, the stretches the mix would clip are marked while they are
    // still in the cache; a device always takes the mix.
    // A source whose samples cannot leave -1..1 is not looked at; a rate
    // conversion may overshoot, so what it gives always is.
    auto markClipping = [&](const float* samples, std::size_t frames, std::uint64_t endItem,
                            bool exact) {
        if (!interpolate_ && !exact && !WithinUnitRange(samples, 2 * frames))
            clipUntil_.store(endItem, std::memory_order_release);
    };
    auto takeConverted = [&] {
        markClipping(pending.data(), pendingFrames(), ring_.writeCount() + pendingFrames(), false);
    };

    // How long to sleep with the ring full. An unpaced sink empties it in
    // a moment. A device takes it at its rate: the decoder sleeps until half
    // the ring is free and refills it in one go, about once a second instead
    // of once for every chunk (a wake-up costs more than decoding the chunk,
    // and the decoder's code and tables are cold after each sleep); 0.65 s
    // of sound is still held when it wakes. play(), seek() and quitting wake
    // it at once.
    auto roomWait = [&] {
        // Until the device drops the audio from before a seek, the room it
        // frees is not known: look again soon, or the ring runs dry.
        if (!interpolate_ || adoptedGenShared_.load() != generation)
            return std::chrono::milliseconds(std::clamp(kChunkFrames * 500 / outputRate_, 2, 20));
        const std::size_t refill = ring_.capacity() / 2 + std::size_t(kChunkFrames);
        const std::size_t free = ring_.writeAvailable();
        const std::size_t needed = refill > free ? refill - free : 0;
        return std::chrono::milliseconds(
            std::clamp<std::int64_t>(std::int64_t(needed) * 1000 / outputRate_ + 1, 2, 1000));
    };

    auto wait = [&](std::chrono::milliseconds timeout) {
        std::unique_lock lock(wakeMutex_);
        wakeUp_.wait_for(lock, timeout, [&] { return wakePending_; });
        wakePending_ = false;
    };

    while (!quit_.load()) {
        const int nice = wantedNice_.load();
        if (nice != appliedNice) {
            SetThreadNice(nice);
            appliedNice = nice;
        }

        const std::uint64_t requested = seekRequested_.load();
        if (requested != generation) {
            const std::int64_t target = seekTarget_.load();
            generation = requested;
            pending.clear();
            pendingAt = 0;
            if (converter)
                converter->reset();
            sourceEnded = length_ >= 0 && target >= length_;
            endPublished = false;
            if (!sourceEnded && !source_->seek(target) && length_ < 0)
                sourceEnded = true;
            publishSegment(ring_.writeCount(), target, generation);
            stage_.notifyData();
            seeked = true;
            sinceSeek = 0;
            continue;
        }

        if (pendingAt < pendingFrames()) {
            const std::size_t wrote =
                ring_.write(reinterpret_cast<const StereoFrame*>(pending.data()) + pendingAt,
                            pendingFrames() - pendingAt);
            pendingAt += wrote;
            if (wrote > 0 && ring_.writeAvailable() + kNotifyFrames <= ring_.capacity())
                stage_.notifyData();
            if (pendingAt < pendingFrames()) {
                if (!paused_.load(std::memory_order_relaxed)) {
                    stage_.notifyData();
                    if (ring_.writeAvailable() > 0)
                        continue;
                }
                wait(roomWait());
                continue;
            }
            pending.clear();
            pendingAt = 0;
        }

        if (sourceEnded) {
            if (!endPublished) {
                eofGen_.store(static_cast<std::int64_t>(generation));
                endPublished = true;
                stage_.notifyData();
            }
            // Nothing more to do until a seek or the end, which wake us.
            wait(std::chrono::milliseconds(1000));
            continue;
        }

        // For a device, a chunk of the ring stays free: after a seek the new
        // audio goes in at once behind the stale audio, which the device
        // drops at its next callback, and so is heard one latency after the
        // request rather than a block later.
        const std::size_t reserve = interpolate_ && !seeked ? std::size_t(kChunkFrames) : 0;
        auto usable = [&] {
            const std::size_t free = ring_.writeAvailable();
            return free > reserve ? free - reserve : 0;
        };
        // After a seek the chunk kept free is filled even where the free room
        // wraps and takes two writes: the device's next block needs it whole.
        const std::size_t needed =
            seeked ? std::size_t(kChunkFrames) - std::min(sinceSeek, std::size_t(kChunkFrames) - 1)
                   : std::size_t(kChunkFrames);
        if (usable() < needed) {
            // An unpaced sink may take a block on this thread at once.
            if (!paused_.load(std::memory_order_relaxed)) {
                stage_.notifyData();
                if (usable() >= needed)
                    continue;
            }
            // Just after a seek the device drops the stale audio at its next
            // callback: look again soon so the new position is heard at once.
            wait(seeked ? std::chrono::milliseconds(2) : roomWait());
            continue;
        }

        // Without a rate conversion the source decodes straight into the
        // ring's free room (at least a chunk; up to two, so that decoders
        // with large frames fill whole frames in place; shorter where the
        // room wraps).
        float* target = decoded.data();
        long want = sourceChunk;
        if (!converter) {
            std::size_t room = 0;
            target = reinterpret_cast<float*>(ring_.writeSpan(room));
            want = std::min<long>(
                {2 * sourceChunk, static_cast<long>(room), static_cast<long>(usable())});
        }
        const long frames = source_->render(target, want);
        if (frames <= 0) {
            if (frames < 0) {
                std::lock_guard lock(errorMutex_);
                error_ = QString::fromLocal8Bit(source_->errorText());
            }
            if (converter) {
                converter->flush(pending);
                takeConverted();
            }
            sourceEnded = true;
            continue;
        }
        if (converter) {
            converter->convert(decoded.data(), frames, pending);
            takeConverted();
            seeked = false; // written whole by the ring, wrapping or not
        } else {
            const auto written = static_cast<std::size_t>(std::min(frames, want));
            markClipping(target, written, ring_.writeCount() + written, source_->withinUnitRange());
            ring_.commitWrite(written);
            sinceSeek += written;
            if (sinceSeek >= std::size_t(kChunkFrames))
                seeked = false;
            if (ring_.writeAvailable() + kNotifyFrames <= ring_.capacity())
                stage_.notifyData();
        }
    }
}

int DecoderStream::framesReady(int maxFrames, int minFrames)
{
    if (paused_.load(std::memory_order_relaxed))
        return maxFrames;
    adoptSegment(); // frees the ring of audio from before a seek
    const auto requested = seekRequested_.load();
    if (finishedGen_.load() == static_cast<std::int64_t>(requested))
        return maxFrames;
    if (adoptedGen_ != requested)
        return 0; // the decoder is still seeking
    const auto available =
        static_cast<int>(std::min<std::size_t>(ring_.readAvailable(), std::size_t(maxFrames)));
    if (eofGen_.load() == static_cast<std::int64_t>(requested))
        return std::max(available, 1); // one more call marks it finished
    return available >= minFrames ? available : 0;
}

void DecoderStream::adoptSegment()
{
    // Adopt the segment the decoder published after a seek, if consistent.
    const std::uint32_t seq = segSeq_.load(std::memory_order_acquire);
    if ((seq & 1u) != 0)
        return;
    const std::uint64_t gen = segGen_.load(std::memory_order_relaxed);
    if (gen == adoptedGen_)
        return;
    const std::uint64_t start = segStart_.load(std::memory_order_relaxed);
    const std::int64_t base = segBase_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (segSeq_.load(std::memory_order_relaxed) != seq)
        return; // being rewritten: take it next time
    ring_.skipTo(start);
    adoptedGen_ = gen;
    adoptedGenShared_.store(gen);
    base_ = base;
    consumed_ = 0;
    tail_ = 0;
    floor_ = 0;
    flowStart_ = true;
}

DecoderStream::Block DecoderStream::beginBlock(int frames, std::int64_t dueNs)
{
    adoptSegment();

    Block block;
    block.ended = eofGen_.load() == static_cast<std::int64_t>(adoptedGen_);
    block.playing = !paused_.load(std::memory_order_relaxed);
    // The device's time for this block, which its clock keeps whenever the
    // thread that fills it happens to run.
    block.now = interpolate_ ? dueNs : 0;
    if (const auto asked = flowRequests_.load(std::memory_order_acquire); asked != flowSeen_) {
        flowSeen_ = asked;
        flowStart_ = true;
        floor_ = consumed_; // everything handed over before is heard by now
    }
    // Frame j of this block is heard (j + latency - frames) output frames
    // after now. Sound that starts here goes where it is heard one latency
    // after it was asked for; a request older than that starts at once.
    if (block.playing && flowStart_ && interpolate_) {
        const std::int64_t asked = flowRequestNs_.load(std::memory_order_relaxed);
        block.lead = static_cast<int>(std::clamp<std::int64_t>(
            (asked - block.now) * outputRate_ / 1000000000 + frames, 0, frames));
    }
    return block;
}

void DecoderStream::mixInto(float* mix, int frames, int latency, std::int64_t dueNs, MixMode mode,
                            float gain)
{
    const Block block = beginBlock(frames, dueNs);
    const int lead = block.lead;
    if (mode != MixMode::Add && lead > 0)
        std::fill(mix, mix + 2 * lead, 0.0f);
    int got = 0;
    if (block.playing) {
        // Straight from the ring's memory into the mix: no copy in between.
        const float scale = volume_.load(std::memory_order_relaxed) * gain;
        float* into = mix + 2 * lead;
        const int wanted = frames - lead;
        while (got < wanted) {
            std::size_t run = 0;
            const StereoFrame* from = ring_.readSpan(run);
            run = std::min<std::size_t>(run, std::size_t(wanted - got));
            if (run == 0)
                break;
            MixSamples(into + 2 * got, reinterpret_cast<const float*>(from), 2 * run, scale, mode);
            ring_.commitRead(run);
            got += static_cast<int>(run);
        }
        if (got > 0)
            flowStart_ = false;
        consumed_ += got;
        if (got < wanted && block.ended && ring_.readAvailable() == 0)
            tail_ = std::min<std::int64_t>(tail_ + (wanted - got), latency);
    }
    if (mode != MixMode::Add && lead + got < frames)
        std::fill(mix + 2 * (lead + got), mix + 2 * frames, 0.0f);
    endBlock(block, latency);
}

const float* DecoderStream::directFrames(int& frames, float gain)
{
    // A paced device places the start of a flow inside its block (lead),
    // which takes a mix; unpaced sinks never do.
    if (interpolate_)
        return nullptr;
    const Block block = beginBlock(frames, 0);
    if (!block.playing || volume_.load(std::memory_order_relaxed) * gain != 1.0f)
        return nullptr;
    std::size_t run = 0;
    const StereoFrame* from = ring_.readSpan(run);
    run = std::min<std::size_t>(run, std::size_t(std::max(frames, 0)));
    // Read after the span: the decoder marks a stretch before publishing it.
    if (run == 0 || clipUntil_.load(std::memory_order_acquire) > ring_.readCount())
        return nullptr;
    frames = static_cast<int>(run);
    return reinterpret_cast<const float*>(from);
}

void DecoderStream::consumeDirect(int frames, int latency)
{
    Block block;
    block.ended = eofGen_.load() == static_cast<std::int64_t>(adoptedGen_);
    block.playing = true;
    ring_.commitRead(static_cast<std::size_t>(frames));
    if (frames > 0)
        flowStart_ = false;
    consumed_ += frames;
    endBlock(block, latency);
}

void DecoderStream::endBlock(const Block& block, int latency)
{
    const bool playing = block.playing;
    const std::int64_t now = block.now;
    // Output frames heard by now; negative or below the floor while the
    // sound of a new flow has not reached the listener yet.
    const std::int64_t raw = consumed_ + tail_ - latency;
    const std::int64_t heard = std::clamp<std::int64_t>(raw, floor_, consumed_);
    // The device plays what it holds continuously, however late the next
    // block comes: the sound moves on through every frame handed over, from
    // where the new flow begins.
    std::int64_t room = 0;
    std::int64_t waiting = 0;
    if (interpolate_ && playing) {
        room = consumed_ - heard;
        waiting = std::max<std::int64_t>(heard - raw, 0);
    }
    auto toSource = [&](std::int64_t outputFrames) {
        std::int64_t position = base_ + outputFrames * sourceRate_ / outputRate_;
        return length_ >= 0 ? std::min(position, length_) : position;
    };
    const std::uint32_t seq = heardSeq_.load(std::memory_order_relaxed);
    heardSeq_.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    position_.store(toSource(heard), std::memory_order_relaxed);
    heardAtNs_.store(room > 0 ? now : 0, std::memory_order_relaxed);
    heardLead_.store(waiting, std::memory_order_relaxed);
    heardRoom_.store(room, std::memory_order_relaxed);
    settled_.store(toSource(consumed_), std::memory_order_relaxed);
    heardSeq_.store(seq + 2, std::memory_order_release);
    segGenHeard_.store(adoptedGen_, std::memory_order_release);
    if (block.ended && ring_.readAvailable() == 0 && tail_ >= latency) {
        // Never move back over a generation that seek() already marked.
        auto seen = finishedGen_.load();
        const auto mine = static_cast<std::int64_t>(adoptedGen_);
        while (seen < mine && !finishedGen_.compare_exchange_weak(seen, mine)) {
        }
    }
}

} // namespace sonolux
