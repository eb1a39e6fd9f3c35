#include "media/output/NullSink.h"

#include <algorithm>
#include <chrono>

namespace sonolux {

NullSink::NullSink(Pace pace) : pace_(pace) {}

NullSink::~NullSink()
{
    NullSink::stop();
}

bool NullSink::open(int wantedRate, AudioRenderer* renderer, QString* /*errorText*/)
{
    rate_ = wantedRate > 0 ? wantedRate : 44100;
    renderer_ = renderer;
    block_.assign(static_cast<std::size_t>(kFastBlockFrames) * 2, 0.0f);
    return true;
}

void NullSink::start()
{
    if (running_.exchange(true))
        return;
    thread_ = std::thread([this] { run(); });
}

void NullSink::stop()
{
    running_.store(false);
    if (thread_.joinable()) {
        // At the fast pace the thread may sleep until something plays.
        if (pace_ == Pace::Fast)
            renderer_->wakeSink();
        thread_.join();
    }
    // A decoder may be rendering a block; the next one sees running_ false.
    std::lock_guard lock(renderMutex_);
    finish();
}

bool NullSink::renderNow()
{
    if (pace_ != Pace::Fast)
        return false;
    std::unique_lock lock(renderMutex_, std::try_to_lock);
    // Busy: the thread that holds it renders what is ready.
    if (!lock.owns_lock() || !running_.load())
        return false;
    // Every block that is ready: a ring that filled while no one rendered
    // holds more than one.
    bool rendered = false;
    while (renderReadyBlock())
        rendered = true;
    lock.unlock();
    if (rendered)
        renderer_->wakeDecoders();
    return rendered;
}

bool NullSink::renderReadyBlock()
{
    // Large blocks: fewer rounds through the stage for the same audio.
    const int frames = renderer_->framesReady(kFastBlockFrames, kFastMinimumFrames);
    if (frames <= 0)
        return false;
    // The stage hands the frames over itself, from where they lie when it
    // can; a stream's memory that wraps gives them in two pieces.
    for (int done = 0; done < frames;)
        done += std::max(renderer_->renderTo(*this, block_.data(), frames - done), 1);
    return true;
}

void NullSink::receive(const float* interleavedStereo, int frames)
{
    deliver(interleavedStereo, frames);
}

QString NullSink::name() const
{
    return pace_ == Pace::RealTime ? QStringLiteral("null") : QStringLiteral("null-fast");
}

void NullSink::run()
{
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    const auto blockTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(kBlockFrames) / rate_));
    while (running_.load()) {
        if (pace_ == Pace::Fast) {
            // Decoders render most blocks themselves (renderNow); this
            // thread takes what they leave: the end of a stream, room freed
            // by a tap, a stream that starts with a full ring.
            bool rendered = false;
            {
                std::lock_guard lock(renderMutex_);
                rendered = renderReadyBlock();
            }
            renderer_->wakeDecoders();
            if (!rendered)
                renderer_->waitForData(std::chrono::milliseconds(5));
        } else {
            // Each block on the sink's own clock: a thread woken late
            // catches up at once, and the sound heard keeps its pace.
            renderer_->renderAudio(
                block_.data(), kBlockFrames,
                std::chrono::duration_cast<std::chrono::nanoseconds>(next.time_since_epoch())
                    .count());
            deliver(block_.data(), kBlockFrames);
            next += blockTime;
            const auto now = Clock::now();
            // Seconds behind (a suspended machine): start again from now
            // rather than race through what was missed.
            if (next < now - std::chrono::seconds(2))
                next = now;
            std::this_thread::sleep_until(next);
        }
    }
}

} // namespace sonolux
