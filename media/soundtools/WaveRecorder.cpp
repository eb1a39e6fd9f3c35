/*
 * Records sound into a WAVE file through a single-producer ring. The producer is the output stage,
 * calling consume() as a tap, or an SDL capture callback; the consumer is a writer thread that
 * drains the ring, converts rate and channels when they differ and hands samples to the file
 * writer. start() checks the arguments, opens the file, clears the ring and attaches one producer
 * before the thread starts. stop() detaches the producer, raises quit_, joins the thread and
 * closes the file.
 */
#include "media/soundtools/WaveRecorder.h"

#include "media/output/OutputStage.h"
#include "media/output/Resampler.h"

#include <SDL.h>

#include <chrono>
#include <vector>

namespace sonolux {

namespace {

// About six seconds at 44.1 kHz: room for a slow disk and for the unpaced
// null sink, which delivers many times faster than real time.
constexpr std::size_t kRingFrames = 1 << 18;

} // namespace

WaveRecorder::WaveRecorder(OutputStage& stage) : stage_(stage), ring_(kRingFrames) {}

WaveRecorder::~WaveRecorder()
{
    // Errors have nowhere to go from a destructor, so the text is discarded.
    if (active_) {
        QString ignored;
        stop(&ignored);
    }
}

void WaveRecorder::consume(const float* in, int frames, int)
{
    // The floats are read as StereoFrames, left and right side by side; what the ring has no room
    // for is lost.
    const std::size_t done =
        ring_.write(reinterpret_cast<const StereoFrame*>(in), std::size_t(frames));
    if (done < std::size_t(frames))
        dropped_.fetch_add(std::int64_t(std::size_t(frames) - done), std::memory_order_relaxed);
}

int WaveRecorder::framesFree() const
{
    return int(ring_.writeAvailable());
}

void WaveRecorder::captureCallback(void* self, unsigned char* stream, int bytes)
{
    auto* recorder = static_cast<WaveRecorder*>(self);
    // The device was opened for two float channels, so dividing the byte count by a StereoFrame's
    // size gives frames.
    recorder->consume(reinterpret_cast<const float*>(stream), bytes / int(sizeof(StereoFrame)),
                      recorder->sourceRate_);
}

bool WaveRecorder::start(const QString& path, int sampleRate, int channels, int bits,
                         const QString& captureDevice, QString* errorText)
{
    auto fail = [&](const QString& text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    // Every argument is checked before the file is opened, so a refused call leaves nothing on
    // disk.
    if (active_)
        return fail(QStringLiteral("A recording is already running."));
    if (sampleRate < 4000 || sampleRate > 192000)
        return fail(QStringLiteral("Unsupported sample rate: %1 Hz").arg(sampleRate));
    if (channels != 1 && channels != 2)
        return fail(QStringLiteral("Unsupported channel count: %1").arg(channels));
    if (bits != 8 && bits != 16)
        return fail(QStringLiteral("Unsupported sample size: %1 bits").arg(bits));
    QString error;
    // From here on, each failure calls abandon() on the opened writer.
    if (!writer_.open(path, sampleRate, channels, bits, &error))
        return fail(error);

    // Empty the ring of anything left from an earlier recording.
    StereoFrame sink[1024];
    // No producer and no writer thread run yet, so this thread may act as the ring's single
    // reader.
    while (ring_.read(sink, 1024) > 0) {
    }
    dropped_.store(0);
    written_.store(0);
    writeError_.clear();
    rate_ = sampleRate;
    channels_ = channels;

    if (captureDevice.isEmpty()) {
        // This is the mix's rate, not the file's; the writer thread converts between them.
        sourceRate_ = stage_.sampleRate();
        if (!stage_.addTap(this)) {
            writer_.abandon();
            return fail(QStringLiteral("Too many recordings at once."));
        }
        tapped_ = true;
    } else {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            writer_.abandon();
            return fail(
                QStringLiteral("No capture device: %1").arg(QString::fromUtf8(SDL_GetError())));
        }
        sdlAudio_ = true;
        SDL_AudioSpec want{};
        want.freq = sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &WaveRecorder::captureCallback;
        want.userdata = this;
        SDL_AudioSpec have{};
        const QByteArray name = captureDevice.toUtf8();
        sourceRate_ = sampleRate;
        captureDevice_ = SDL_OpenAudioDevice(
            captureDevice == QLatin1String("default") ? nullptr : name.constData(), 1, &want, &have,
            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (captureDevice_ == 0) {
            const QString why = QString::fromUtf8(SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdlAudio_ = false;
            writer_.abandon();
            return fail(
                QStringLiteral("Cannot open the capture device %1: %2").arg(captureDevice, why));
        }
        // SDL_AUDIO_ALLOW_FREQUENCY_CHANGE lets the device choose another rate, so the obtained
        // rate becomes the source rate. Format and channels may not change, so they arrive as the
        // requested two floats.
        sourceRate_ = have.freq;
    }
    quit_.store(false);
    active_ = true;
    // The thread starts before the device is unpaused, so a reader exists before the first capture
    // callback.
    thread_ = std::thread([this] { writerLoop(); });
    if (captureDevice_ != 0)
        SDL_PauseAudioDevice(captureDevice_, 0);
    return true;
}

void WaveRecorder::writerLoop()
{
    // An unusable converter is only reported by stop(); the loop still drains the ring.
    Resampler converter(sourceRate_, rate_, channels_);
    if (!converter.valid())
        writeError_ = QStringLiteral("The recording cannot be converted.");
    std::vector<StereoFrame> in(4096);
    std::vector<float> out;
    auto write = [&] {
        // out holds interleaved samples, so 2048 stereo samples are 1024 frames; written_ grows
        // only when the write succeeds.
        const std::int64_t frames = std::int64_t(out.size()) / channels_;
        if (frames > 0 && writer_.write(out.data(), frames))
            written_.fetch_add(frames);
        out.clear();
    };
    for (;;) {
        const bool last = quit_.load(); // read before draining: nothing arrives after quit
        std::size_t got;
        while ((got = ring_.read(in.data(), in.size())) > 0) {
            // At the same rate and in stereo, the floats are copied as they are, two per frame,
            // bypassing the converter.
            if (sourceRate_ == rate_ && channels_ == 2) {
                out.assign(&in[0].left, &in[0].left + 2 * got);
            } else {
                converter.convert(&in[0].left, long(got), out);
            }
            write();
        }
        if (last)
            break;
        // With the ring empty, the loop polls again after 5 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // flush() hands over what the converter still holds after the last block.
    converter.flush(out);
    write();
}

bool WaveRecorder::stop(QString* errorText)
{
    if (!active_) {
        if (errorText)
            *errorText = QStringLiteral("No recording is running.");
        return false;
    }
    // First stop the producers, so the writer sees the last frame.
    if (tapped_) {
        stage_.removeTap(this);
        tapped_ = false;
    }
    if (captureDevice_ != 0) {
        SDL_CloseAudioDevice(captureDevice_);
        captureDevice_ = 0;
    }
    if (sdlAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
    }
    // quit_ is set only after every producer is gone, so the loop's final pass sees every frame.
    quit_.store(true);
    if (thread_.joinable())
        thread_.join();
    active_ = false;
    QString error = writeError_;
    // A conversion error takes precedence over the writer's own close error.
    if (!writer_.close() && error.isEmpty())
        error = writer_.errorText().isEmpty()
                    ? QStringLiteral("The recording could not be written.")
                    : writer_.errorText();
    if (!error.isEmpty()) {
        if (errorText)
            *errorText = error;
        return false;
    }
    // Dropped frames do not fail the recording: true comes back, with a warning in errorText.
    if (dropped_.load() > 0 && errorText)
        *errorText =
            QStringLiteral("%1 frames could not be recorded in time.").arg(dropped_.load());
    return true;
}

} // namespace sonolux
