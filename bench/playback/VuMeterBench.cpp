// The VU meter's processor time while music plays, against the same music
// with the meter stopped, in one run: through the real-time null sink
// (BM_VuMeterWhileMusicPlays), and through a sink on the same clock that
// takes blocks of a sound card's size (BM_VuMeterAtSoundCardPace).
//
// The null sink takes 4096 frames a block, so the meter sees about 11 new
// spectra a second there; through SDL a sound card takes 1024, about 43 a
// second, and a frame with a new spectrum costs more than one without. The
// second figure is what the meter costs on a machine with sound.
//
// Each case plays 5 s of a synthetic tune (notes over four octaves, a new
// one every 150 ms, decaying, the two voices panned apart) and counts:
//   gui_cpu_percent      the main thread's time (the meter's frames and
//                        painting run there; with the meter stopped it
//                        shows the event loop alone)
//   process_cpu_percent  the whole process (decoding, mixing, the analyser's
//                        share of the audio callback)
//   fps                  frames the meter computed per second
//   transforms_per_s     spectra the analyser transformed per second (a
//                        frame with no new sound since the last reuses it)
//   repaint_px_per_frame the pixels repainted per frame (the meter has 2232)
//   gui_wakeups_per_s    times the main thread went to sleep and woke again
//                        (voluntary context switches): on an idle machine
//                        each costs more than the little work it wakes for
// The meter's cost is the difference to the "stopped" case.
#include "media/output/AudioAnalyser.h"
#include "media/output/AudioSink.h"
#include "media/output/DecoderStream.h"
#include "media/output/NullSink.h"
#include "media/output/OutputStage.h"
#include "media/soundtools/SoundTools.h"
#include "playback/VuMeterSetup.h"
#include "playback/widgets/VuMeterView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>
#include <vector>

namespace sonolux {
namespace {

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double ThreadWakeups()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_nvcsw);
}

// Plays to nowhere on the steady clock in blocks of 1024 frames, the size
// the sound card sink asks SDL for: the pace at which a machine with sound
// hands the analyser new audio.
class SoundCardPacedSink : public AudioSink
{
public:
    static constexpr int kBlockFrames = 1024;

    ~SoundCardPacedSink() override { SoundCardPacedSink::stop(); }
    bool open(int wantedRate, AudioRenderer* renderer, QString* /*errorText*/) override
    {
        rate_ = wantedRate > 0 ? wantedRate : 44100;
        renderer_ = renderer;
        block_.assign(std::size_t(kBlockFrames) * 2, 0.0f);
        return true;
    }
    void start() override
    {
        if (running_.exchange(true))
            return;
        thread_ = std::thread([this] { run(); });
    }
    void stop() override
    {
        running_.store(false);
        if (thread_.joinable())
            thread_.join();
    }
    int sampleRate() const override { return rate_; }
    int latencyFrames() const override { return kBlockFrames; }
    bool paced() const override { return true; }
    QString name() const override { return QStringLiteral("card-paced"); }

private:
    void run()
    {
        using Clock = std::chrono::steady_clock;
        const auto blockTime = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(double(kBlockFrames) / rate_));
        auto next = Clock::now();
        while (running_.load()) {
            renderer_->renderAudio(
                block_.data(), kBlockFrames,
                std::chrono::duration_cast<std::chrono::nanoseconds>(next.time_since_epoch())
                    .count());
            next += blockTime;
            std::this_thread::sleep_until(next);
        }
    }

    int rate_ = 44100;
    AudioRenderer* renderer_ = nullptr;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::vector<float> block_;
};

class Tune : public AudioSource
{
public:
    int sampleRate() const override { return 44100; }
    long render(float* out, long frames) override
    {
        static const double kSteps[] = {0, 4, 7, 12, 7, 4, 2, 5, 9, 14, 9, 5, -3, 0, 3, 7};
        for (long i = 0; i < frames; ++i, ++at_) {
            const long note = long(at_ / kNoteFrames);
            const double t = double(at_ % kNoteFrames) / 44100.0;
            const double octave = double((note / 16) % 4);
            const double hz = 110.0 * std::pow(2.0, octave + kSteps[note % 16] / 12.0);
            const double envelope = std::exp(-t * 6.0);
            const double lead = std::sin(2 * M_PI * hz * double(at_) / 44100.0);
            const double bass = std::sin(2 * M_PI * hz / 4 * double(at_) / 44100.0);
            out[2 * i] = float(envelope * (0.45 * lead + 0.15 * bass));
            out[2 * i + 1] = float(envelope * (0.15 * lead + 0.45 * bass));
        }
        return frames;
    }
    bool seek(std::int64_t frame) override
    {
        at_ = frame;
        return true;
    }

private:
    static constexpr std::int64_t kNoteFrames = 44100 * 150 / 1000;
    std::int64_t at_ = 0;
};

void RunEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Argument: -1 the meter stopped, else the kind (0 Mono, 1 Stereo, 2 Image).
void MeasureMeterWhileMusicPlays(benchmark::State& state, std::unique_ptr<AudioSink> sink)
{
    const int kind = int(state.range(0));
    OutputStage stage(std::move(sink));
    SoundTools tools(stage, SoundTools::Mixer::StageGain);
    QWidget window;
    auto* meter = new VuMeterView(tools, &window);
    window.resize(VuMeterView::kWidth, VuMeterView::kHeight);
    window.show();
    if (kind >= 0) {
        VuPreferences p;
        p.kind = kind;
        // Straight to the sound tools: the bench leaves the stored settings alone.
        tools.start_vu_metre(BuildVuRecord(p, meter->size()));
    }
    DecoderStream tune(std::make_unique<Tune>(), stage);
    tune.play();
    RunEventLoop(500); // the output running, the first frames drawn

    double gui = 0, process = 0, fps = 0, pixels = 0, transforms = 0, wakeups = 0;
    for (auto _ : state) {
        meter->takeRepaintedPixels();
        const quint64 frames0 = meter->framesComputed();
        const std::uint64_t transforms0 = stage.analyser().transforms();
        const double gui0 = ThreadCpuSeconds(), process0 = ProcessCpuSeconds();
        const double wakeups0 = ThreadWakeups();
        QElapsedTimer wall;
        wall.start();
        RunEventLoop(5000);
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        gui = (ThreadCpuSeconds() - gui0) / seconds * 100.0;
        process = (ProcessCpuSeconds() - process0) / seconds * 100.0;
        const double frames = double(meter->framesComputed() - frames0);
        fps = frames / seconds;
        transforms = double(stage.analyser().transforms() - transforms0) / seconds;
        pixels = frames > 0 ? meter->takeRepaintedPixels() / frames : 0;
        wakeups = (ThreadWakeups() - wakeups0) / seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["gui_cpu_percent"] = gui;
    state.counters["process_cpu_percent"] = process;
    state.counters["fps"] = fps;
    state.counters["transforms_per_s"] = transforms;
    state.counters["repaint_px_per_frame"] = pixels;
    state.counters["gui_wakeups_per_s"] = wakeups;
}

void BM_VuMeterWhileMusicPlays(benchmark::State& state)
{
    MeasureMeterWhileMusicPlays(state, std::make_unique<NullSink>(NullSink::Pace::RealTime));
}

void BM_VuMeterAtSoundCardPace(benchmark::State& state)
{
    MeasureMeterWhileMusicPlays(state, std::make_unique<SoundCardPacedSink>());
}

// What a frame with new sound costs the analyser: one block of 1024 frames
// arrives and the spectrum of 15 bands is asked for. Argument: 0 the mix of
// both channels (Mono, Image), 1 each channel on its own (Stereo).
void BM_VuSpectrumOfANewBlock(benchmark::State& state)
{
    const bool stereo = state.range(0) != 0;
    constexpr int kFrames = 1024;
    Tune tune;
    std::vector<float> block(2 * kFrames);
    tune.render(block.data(), kFrames);
    AudioAnalyser analyser;
    analyser.levels(); // someone is reading: the analyser keeps what it is fed
    for (auto _ : state) {
        analyser.feed(block.data(), kFrames);
        if (stereo)
            benchmark::DoNotOptimize(analyser.stereoSpectrum(15, 44100));
        else
            benchmark::DoNotOptimize(analyser.spectrum(15, 44100));
    }
}

} // namespace
} // namespace sonolux

BENCHMARK(sonolux::BM_VuSpectrumOfANewBlock)->ArgName("stereo")->Arg(0)->Arg(1);

// Both meter benches: the meter stopped (-1), then each kind, 5 s twice.
static void EveryMeterKind(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("kind")->Arg(-1)->Arg(0)->Arg(1)->Arg(2);
    bench->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
}

BENCHMARK(sonolux::BM_VuMeterWhileMusicPlays)->Apply(EveryMeterKind);
BENCHMARK(sonolux::BM_VuMeterAtSoundCardPace)->Apply(EveryMeterKind);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
