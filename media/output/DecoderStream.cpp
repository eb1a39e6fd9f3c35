#include "media/output/DecoderStream.h"

#include "media/output/OutputStage.h"
#include "platform/ProcessPriority.h"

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
constexpr std::size_t kNotifyFrames = 8192;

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
    paused_.store(false, std::memory_order_relaxed);
    wake();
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
    const auto generation = seekRequested_.fetch_add(1) + 1;
    // At the very end there is nothing left to hear: finished at once, also
    // while paused or while no sink is rendering.
    if (length_ >= 0 && frame >= length_)
        finishedGen_.store(static_cast<std::int64_t>(generation));
    wake();
}

namespace {

std::int64_t MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::int64_t DecoderStream::position() const
{
    const std::uint64_t requested = seekRequested_.load();
    if (segGenHeard_.load(std::memory_order_acquire) != requested)
        return seekTarget_.load();
    std::int64_t position = 0;
    std::int64_t at = 0;
    std::int64_t room = 0;
    for (;;) {
        const std::uint32_t seq = heardSeq_.load(std::memory_order_acquire);
        if ((seq & 1u) != 0)
            continue;
        position = position_.load(std::memory_order_relaxed);
        at = heardAtNs_.load(std::memory_order_relaxed);
        room = heardRoom_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (heardSeq_.load(std::memory_order_relaxed) == seq)
            break;
    }
    // A paused stream reads where the last block left it, at once.
    if (room <= 0 || outputRate_ <= 0 || paused_.load(std::memory_order_relaxed))
        return position;
    // The device takes audio in blocks but plays it continuously: between
    // two hand-overs the sound moves on with the clock, at most one block.
    const std::int64_t elapsedNs = std::max<std::int64_t>(MonotonicNs() - at, 0);
    const std::int64_t played = std::min<std::int64_t>(elapsedNs * outputRate_ / 1000000000, room);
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
    std::vector<float> converted;

    // Source frames per round, so that one round gives about one chunk.
    const long sourceChunk = std::max<long>(
        256, static_cast<long>(std::int64_t(kChunkFrames) * sourceRate_ / outputRate_));
    std::vector<float> decoded(static_cast<std::size_t>(sourceChunk) * 2);
    std::vector<StereoFrame> pending;
    std::size_t pendingAt = 0;
    std::uint64_t generation = 0;
    bool sourceEnded = false; // no more render() for this generation
    bool endPublished = false;
    bool seeked = false; // the ring still holds audio from before a seek

    auto takeConverted = [&] {
        const auto* asFrames = reinterpret_cast<const StereoFrame*>(converted.data());
        pending.insert(pending.end(), asFrames, asFrames + converted.size() / 2);
        converted.clear();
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
            continue;
        }

        if (pendingAt < pending.size()) {
            const std::size_t wrote =
                ring_.write(pending.data() + pendingAt, pending.size() - pendingAt);
            pendingAt += wrote;
            if (wrote > 0 && ring_.writeAvailable() + kNotifyFrames <= ring_.capacity())
                stage_.notifyData();
            if (pendingAt < pending.size()) {
                // Ring full: the device takes a chunk in about chunk/rate.
                wait(
                    std::chrono::milliseconds(std::clamp(kChunkFrames * 500 / outputRate_, 2, 20)));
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
            wait(std::chrono::milliseconds(50));
            continue;
        }

        if (ring_.writeAvailable() < static_cast<std::size_t>(kChunkFrames)) {
            // Just after a seek the device drops the stale audio at its next
            // callback: look again soon so the new position is heard at once.
            wait(std::chrono::milliseconds(
                seeked ? 2 : std::clamp(kChunkFrames * 500 / outputRate_, 2, 20)));
            continue;
        }
        seeked = false;

        const long frames = source_->render(decoded.data(), sourceChunk);
        if (frames <= 0) {
            if (frames < 0) {
                std::lock_guard lock(errorMutex_);
                error_ = QString::fromLocal8Bit(source_->errorText());
            }
            if (converter) {
                converter->flush(converted);
                takeConverted();
            }
            sourceEnded = true;
            continue;
        }
        if (converter) {
            converter->convert(decoded.data(), frames, converted);
            takeConverted();
        } else {
            // Straight into the ring; only what does not fit waits.
            const auto* asFrames = reinterpret_cast<const StereoFrame*>(decoded.data());
            const std::size_t wrote = ring_.write(asFrames, std::size_t(frames));
            if (wrote > 0 && ring_.writeAvailable() + kNotifyFrames <= ring_.capacity())
                stage_.notifyData();
            pending.assign(asFrames + wrote, asFrames + frames);
            pendingAt = 0;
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
}

void DecoderStream::mixInto(float* mix, StereoFrame* scratch, int frames, int latency)
{
    adoptSegment();

    const bool ended = eofGen_.load() == static_cast<std::int64_t>(adoptedGen_);
    const std::int64_t takenBefore = consumed_ + tail_;
    if (!paused_.load(std::memory_order_relaxed)) {
        const int got = static_cast<int>(ring_.read(scratch, static_cast<std::size_t>(frames)));
        const float volume = volume_.load(std::memory_order_relaxed);
        for (int i = 0; i < got; ++i) {
            mix[2 * i] += scratch[i].left * volume;
            mix[2 * i + 1] += scratch[i].right * volume;
        }
        consumed_ += got;
        if (got < frames && ended && ring_.readAvailable() == 0)
            tail_ = std::min<std::int64_t>(tail_ + (frames - got), latency);
    }

    const std::int64_t raw = consumed_ + tail_ - latency;
    const std::int64_t heard = std::clamp<std::int64_t>(raw, 0, consumed_);
    // The device plays what it holds continuously: from this hand-over until
    // the next block is due, the sound moves on by what this block added.
    std::int64_t room = 0;
    if (interpolate_ && !paused_.load(std::memory_order_relaxed))
        room =
            std::clamp<std::int64_t>(raw + (consumed_ + tail_ - takenBefore), 0, consumed_) - heard;
    std::int64_t position = base_ + heard * sourceRate_ / outputRate_;
    if (length_ >= 0)
        position = std::min(position, length_);
    const std::uint32_t seq = heardSeq_.load(std::memory_order_relaxed);
    heardSeq_.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    position_.store(position, std::memory_order_relaxed);
    heardAtNs_.store(room > 0 ? MonotonicNs() : 0, std::memory_order_relaxed);
    heardRoom_.store(room, std::memory_order_relaxed);
    heardSeq_.store(seq + 2, std::memory_order_release);
    segGenHeard_.store(adoptedGen_, std::memory_order_release);
    if (ended && ring_.readAvailable() == 0 && tail_ >= latency) {
        // Never move back over a generation that seek() already marked.
        auto seen = finishedGen_.load();
        const auto mine = static_cast<std::int64_t>(adoptedGen_);
        while (seen < mine && !finishedGen_.compare_exchange_weak(seen, mine)) {
        }
    }
}

} // namespace sonolux
