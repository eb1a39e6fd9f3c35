#include "media/output/OutputStage.h"

#include "media/output/DecoderStream.h"
#include "media/output/MixKernels.h"
#include "media/output/NullSink.h"
#include "media/output/OutputTap.h"
#include "platform/ProcessPriority.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace sonolux {

OutputStage& OutputStage::instance()
{
    static OutputStage stage(CreateAudioSink(qEnvironmentVariable("SONOLUX_AUDIO_SINK")));
    return stage;
}

OutputStage::OutputStage(std::unique_ptr<AudioSink> sink, int wantedRate)
    : sink_(std::move(sink)), rate_(wantedRate)
{
    QString error;
    if (!sink_ || !sink_->open(wantedRate, this, &error)) {
        const QString failed = sink_ ? sink_->name() : QStringLiteral("sdl");
        notice_ = QStringLiteral("No sound device could be opened (%1: %2); sound is not heard.")
                      .arg(failed, error.isEmpty() ? QStringLiteral("unknown error") : error);
        sink_ = std::make_unique<NullSink>(NullSink::Pace::RealTime);
        sink_->open(wantedRate, this, &error);
    }
    rate_ = sink_->sampleRate();
    latency_ = sink_->latencyFrames();
    unpaced_ = !sink_->paced();
    sink_->start();
}

OutputStage::~OutputStage()
{
    sink_->stop();
}

QString OutputStage::sinkName() const
{
    return sink_->name();
}

QString OutputStage::takeNotice()
{
    std::lock_guard lock(controlMutex_);
    QString notice;
    notice.swap(notice_);
    return notice;
}

void OutputStage::setGain(float gain)
{
    gain_.store(std::clamp(gain, 0.0f, 1.0f), std::memory_order_relaxed);
}

void OutputStage::setOutputNice(int niceValue)
{
    wantedNice_.store(niceValue, std::memory_order_relaxed);
}

bool OutputStage::attach(DecoderStream* stream)
{
    std::lock_guard lock(controlMutex_);
    for (auto& slot : streams_) {
        if (slot.load() == nullptr) {
            slot.store(stream);
            return true;
        }
    }
    return false;
}

void OutputStage::detach(DecoderStream* stream)
{
    std::lock_guard lock(controlMutex_);
    for (auto& slot : streams_) {
        if (slot.load() == stream)
            slot.store(nullptr);
    }
    waitForCallbackToPass();
}

bool OutputStage::addTap(OutputTap* tap)
{
    std::lock_guard lock(controlMutex_);
    for (auto& slot : taps_) {
        if (slot.load() == nullptr) {
            slot.store(tap);
            return true;
        }
    }
    return false;
}

void OutputStage::removeTap(OutputTap* tap)
{
    std::lock_guard lock(controlMutex_);
    for (auto& slot : taps_) {
        if (slot.load() == tap)
            slot.store(nullptr);
    }
    waitForCallbackToPass();
}

void OutputStage::waitForRunningMix()
{
    // The caller's relaxed stores (a stream's pause flag) must be visible
    // before a callback that starts after the check below reads them.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    waitForCallbackToPass();
}

void OutputStage::waitForCallbackToPass()
{
    // The slot was cleared (sequentially consistent) before this. A callback
    // that may still hold the old pointer started before that store and is
    // still running; wait until it has counted itself out.
    const std::uint64_t count = callbacks_.load();
    if (!inCallback_.load())
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (callbacks_.load() == count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void OutputStage::renderAudio(float* out, int frames, std::int64_t dueNs)
{
    render(out, frames, dueNs, nullptr);
}

int OutputStage::renderTo(BlockReceiver& receiver, float* scratch, int frames)
{
    return render(scratch, frames, 0, &receiver);
}

int OutputStage::render(float* out, int frames, std::int64_t dueNs, BlockReceiver* receiver)
{
    if (dueNs <= 0 && !unpaced_)
        dueNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
    inCallback_.store(true);
    // The nice value is for a device's thread; an unpaced sink also renders
    // on decoder threads, which keep their own.
    const int nice = wantedNice_.load(std::memory_order_relaxed);
    if (nice != appliedNice_ && !unpaced_) {
        SetThreadNice(nice); // one system call, only when the setting changed
        appliedNice_ = nice;
    }

    // The taps of this callback are fixed at its start: a tap removed while
    // it runs still gets the whole block, so whoever saw a stream finish and
    // then removes a tap has its last frames.
    std::array<OutputTap*, kMaxTaps> taps{};
    for (std::size_t i = 0; i < taps.size(); ++i)
        taps[i] = taps_[i].load();

    std::array<DecoderStream*, kMaxStreams> streams{};
    std::size_t count = 0;
    for (auto& slot : streams_) {
        if (DecoderStream* stream = slot.load())
            streams[count++] = stream;
    }
    const bool any = count > 0;
    const float gain = gain_.load(std::memory_order_relaxed);
    if (receiver && count == 1) {
        // Nothing to mix, scale or clip: the one stream's frames go to
        // everyone that looks at them from where they lie, with no pass
        // over them here.
        int direct = frames;
        if (const float* from = streams[0]->directFrames(direct, gain)) {
            analyser_.feed(from, direct);
            for (OutputTap* tap : taps) {
                if (tap)
                    tap->consume(from, direct, rate_);
            }
            receiver->receive(from, direct);
            streams[0]->consumeDirect(direct, latency_);
            passedThrough_.fetch_add(static_cast<std::uint64_t>(direct), std::memory_order_relaxed);
            rendered_.fetch_add(static_cast<std::uint64_t>(direct), std::memory_order_relaxed);
            callbacks_.fetch_add(1);
            inCallback_.store(false);
            return direct;
        }
    }
    if (count == 0) {
        std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    } else if (count == 1) {
        // One stream, one pass: volume, gain and clipping as it is copied.
        streams[0]->mixInto(out, frames, latency_, dueNs, MixMode::AssignClip, gain);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            streams[i]->mixInto(out, frames, latency_, dueNs,
                                i == 0 ? MixMode::Assign : MixMode::Add, 1.0f);
        GainAndClip(out, 2 * static_cast<std::size_t>(frames), gain);
    }

    if (any)
        analyser_.feed(out, frames);
    else
        analyser_.feedSilence();
    for (OutputTap* tap : taps) {
        if (tap)
            tap->consume(out, frames, rate_);
    }
    if (receiver)
        receiver->receive(out, frames);
    rendered_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
    callbacks_.fetch_add(1);
    inCallback_.store(false);
    return frames;
}

int OutputStage::framesReady(int maxFrames, int minFrames)
{
    // Unpaced sinks only; they run on their own thread, so taking the
    // control mutex here is allowed and keeps streams alive while asked.
    std::lock_guard lock(controlMutex_);
    bool playing = false;
    int ready = maxFrames;
    for (auto& slot : streams_) {
        DecoderStream* stream = slot.load();
        if (!stream || stream->paused() || stream->finished())
            continue;
        playing = true;
        ready = std::min(ready, stream->framesReady(maxFrames, minFrames));
    }
    if (!playing)
        return 0;
    for (auto& slot : taps_) {
        if (OutputTap* tap = slot.load())
            ready = std::min(ready, tap->framesFree());
    }
    return std::max(ready, 0);
}

bool OutputStage::anyPlaying()
{
    std::lock_guard lock(controlMutex_);
    for (auto& slot : streams_) {
        DecoderStream* stream = slot.load();
        if (stream && !stream->paused() && !stream->finished())
            return true;
    }
    return false;
}

void OutputStage::notifyData()
{
    if (!unpaced_)
        return;
    if (sink_->renderNow())
        return;
    wakeSink();
}

void OutputStage::notifyStarted()
{
    if (unpaced_)
        wakeSink();
}

void OutputStage::wakeSink()
{
    {
        std::lock_guard lock(dataMutex_);
        dataPending_ = true;
    }
    dataReady_.notify_one();
}

void OutputStage::waitForData(std::chrono::microseconds timeout)
{
    // With nothing playing, nothing becomes ready until a stream starts
    // (notifyStarted) or its decoder publishes a seek or an end
    // (notifyData), and each of those leaves the flag set: the sink sleeps
    // until then instead of looking every few milliseconds, which for a
    // stage that stays open costs more than a playing stream. A stream
    // that starts between the look and the wait has set the flag already.
    const bool idle = !anyPlaying();
    std::unique_lock lock(dataMutex_);
    if (idle)
        dataReady_.wait(lock, [&] { return dataPending_; });
    else
        dataReady_.wait_for(lock, timeout, [&] { return dataPending_; });
    dataPending_ = false;
}

void OutputStage::wakeDecoders()
{
    std::lock_guard lock(controlMutex_);
    for (auto& slot : streams_) {
        if (DecoderStream* stream = slot.load())
            stream->wake();
    }
}

} // namespace sonolux
