// Rendering speed of our MP3 and module pipelines (decoder thread, ring,
// stage, null-fast sink) against libmpg123 and libopenmpt driven alone, and
// the CPU cost and position accuracy of real-time playback.
#include "media/modplug/ModPlugin.h"
#include "media/mp3/Mp3Library.h"
#include "media/output/NullSink.h"
#include "media/output/OutputStage.h"
#include "platform/Registry.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/ModuleFixture.h"
#include "tests/support/fixtures/Mp3Fixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <libopenmpt/libopenmpt.hpp>
#include <mpg123.h>

#include <sys/resource.h>

#include <cmath>
#include <sstream>

using namespace sonolux;
using namespace sonolux::test;

namespace {

struct Files
{
    FixtureFolder folder;
    QString mp3;
    QString module;
    QString error;
    Files()
    {
        RegistryStore::resetInstance(folder.path());
        MpegTone mpeg;
        mpeg.tone = {44100, 2, 16, 60.0, 440.0, 0.5};
        mpeg.bitrateKbps = 192;
        mp3 = WriteMpeg(folder.path(), QStringLiteral("minute.mp3"), mpeg, &error);
        ModuleSong mod;
        mod.patterns = 8; // 61.44 s
        module = folder.write(QStringLiteral("minute.xm"), MakeXm(mod));
    }
    static Files& get()
    {
        static Files files;
        return files;
    }
};

double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void WaitUntil(const std::function<bool()>& done)
{
    while (!done())
        QThread::usleep(200);
}

void BM_Mp3ThroughPipeline(benchmark::State& state)
{
    const QString path = Files::get().mp3;
    if (path.isEmpty()) {
        state.SkipWithError("no encoder");
        return;
    }
    OutputStage stage(std::make_unique<NullSink>(NullSink::Pace::Fast));
    Mp3Library lib(stage);
    for (auto _ : state) {
        lib.openmp3(path);
        qint32 stream = 0;
        lib.playmp3(stream);
        WaitUntil([&] { return lib.finished(); });
        lib.closemp3(stream);
    }
    state.counters["audio_s"] = 60;
}

void BM_Mp3LibraryAlone(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(Files::get().mp3);
    mpg123_init();
    std::vector<float> buffer(2 * 4096);
    for (auto _ : state) {
        mpg123_handle* mh = mpg123_new(nullptr, nullptr);
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0);
        mpg123_open_fixed(mh, path.constData(), MPG123_STEREO, MPG123_ENC_FLOAT_32);
        mpg123_scan(mh);
        std::size_t done = 0, total = 0;
        while (mpg123_read(mh, reinterpret_cast<unsigned char*>(buffer.data()),
                           buffer.size() * sizeof(float), &done) == MPG123_OK)
            total += done;
        benchmark::DoNotOptimize(total);
        mpg123_close(mh);
        mpg123_delete(mh);
    }
    state.counters["audio_s"] = 60;
}

void BM_ModuleThroughPipeline(benchmark::State& state)
{
    OutputStage stage(std::make_unique<NullSink>(NullSink::Pace::Fast));
    ModPlugin plugin(stage);
    for (auto _ : state) {
        const quint32 h = plugin.ModPlug_CreateEx(QStringLiteral("volume|100|autostart|false"));
        plugin.ModPlug_Load(h, Files::get().module);
        plugin.ModPlug_Play(h);
        WaitUntil([&] { return plugin.ModPlug_IsPlaying(h) == 0; });
        plugin.ModPlug_Destroy(h);
    }
    state.counters["audio_s"] = ModuleSeconds(8);
}

void BM_ModuleLibraryAlone(benchmark::State& state)
{
    QFile file(Files::get().module);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    std::vector<float> buffer(2 * 4096);
    for (auto _ : state) {
        std::ostringstream log;
        openmpt::module m(bytes.constData(), std::size_t(bytes.size()), log);
        std::size_t total = 0;
        for (std::size_t n; (n = m.read_interleaved_stereo(44100, 4096, buffer.data())) > 0;)
            total += n;
        benchmark::DoNotOptimize(total);
    }
    state.counters["audio_s"] = ModuleSeconds(8);
}

// 30 s of real-time playback to the null sink: our CPU use, mpv's on the same
// file, and how far the reported position strays from the frames consumed.
void BM_Mp3RealTime30s(benchmark::State& state)
{
    const QString path = Files::get().mp3;
    if (path.isEmpty()) {
        state.SkipWithError("no encoder");
        return;
    }
    double ourCpu = 0, worstMs = 0, worstClockMs = 0, mpvCpu = -1;
    double lowMs = 1e9, highMs = -1e9;
    int interruptedPolls = 0;
    for (auto _ : state) {
        OutputStage stage(std::make_unique<NullSink>(NullSink::Pace::RealTime));
        Mp3Library lib(stage);
        lib.openmp3(path);
        QThread::msleep(200); // ring filled, idle
        const double cpu0 = CpuSeconds(RUSAGE_SELF);
        QElapsedTimer wall;
        wall.start();
        const auto rendered0 = std::int64_t(stage.framesRendered());
        qint32 stream = 0;
        QElapsedTimer sincePlay;
        sincePlay.start();
        lib.playmp3(stream);
        QString text;
        while (wall.elapsed() < 30000) {
            QThread::msleep(100);
            // The clock is read on both sides of the position: a poll that
            // the system interrupted in between would measure its own delay,
            // not the position's, and is taken again.
            const qint64 before = sincePlay.nsecsElapsed();
            lib.positionmp3(stream, text);
            const auto rendered = std::int64_t(stage.framesRendered());
            const qint64 after = sincePlay.nsecsElapsed();
            if (after - before > 500000) {
                ++interruptedPolls;
                continue;
            }
            const double heardMs = text.section(QLatin1Char(','), 1, 1).toDouble() * 1000.0 / 44100;
            const double consumedMs =
                double(rendered - rendered0 - stage.latencyFrames()) * 1000.0 / stage.sampleRate();
            if (consumedMs > 0)
                worstMs = std::max(worstMs, std::fabs(heardMs - consumedMs));
            // Against the clock: what a listener would hear by now.
            const double clockMs =
                double(before + after) / 2e6 - stage.latencyFrames() * 1000.0 / stage.sampleRate();
            if (clockMs > 100) {
                worstClockMs = std::max(worstClockMs, std::fabs(heardMs - clockMs));
                lowMs = std::min(lowMs, heardMs - clockMs);
                highMs = std::max(highMs, heardMs - clockMs);
            }
        }
        ourCpu = (CpuSeconds(RUSAGE_SELF) - cpu0) / (double(wall.elapsed()) / 1000.0) * 100.0;
        lib.closemp3(stream);

        const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
        if (!mpv.isEmpty()) {
            const double child0 = CpuSeconds(RUSAGE_CHILDREN);
            QElapsedTimer mpvWall;
            mpvWall.start();
            QProcess process;
            process.start(mpv, {QStringLiteral("--no-config"), QStringLiteral("--no-video"),
                                QStringLiteral("--ao=null"), QStringLiteral("--end=30"),
                                QStringLiteral("--really-quiet"), path});
            process.waitForFinished(60000);
            mpvCpu = (CpuSeconds(RUSAGE_CHILDREN) - child0) / (double(mpvWall.elapsed()) / 1000.0) *
                     100.0;
        }
    }
    state.counters["cpu_percent"] = ourCpu;
    state.counters["mpv_cpu_percent"] = mpvCpu;
    state.counters["position_error_ms_max"] = worstMs;
    state.counters["position_vs_clock_ms_max"] = worstClockMs;
    // The spread shows the steps; the offset, where the first block fell after play.
    state.counters["position_vs_clock_ms_low"] = lowMs;
    state.counters["position_vs_clock_ms_high"] = highMs;
    state.counters["polls_interrupted"] = interruptedPolls;
}

} // namespace

BENCHMARK(BM_Mp3ThroughPipeline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_Mp3LibraryAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_ModuleThroughPipeline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_ModuleLibraryAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_Mp3RealTime30s)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
