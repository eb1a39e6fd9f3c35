// Rendering speed of our pipelines (decoder thread, ring, stage, null-fast
// sink) against the libraries driven alone: libmpg123, libopenmpt,
// FluidSynth and FFmpeg (Ogg Vorbis, FLAC, WAVE); and the CPU cost and
// position accuracy of real-time playback.
//
// BM_PipelineAgainstLibrary/<kind> runs the pipeline and the library alone
// in turn, iteration by iteration, and reports the ratio of their medians
// (library time / pipeline time, wall and processor): on a shared machine
// the load then weighs on both sides alike.
#include "bench/BenchStatistics.h"
#include "media/midi/MidiFile.h"
#include "media/midi/TempoMap.h"
#include "media/modplug/ModPlugin.h"
#include "media/mp3/Mp3Library.h"
#include "media/output/DecoderStream.h"
#include "media/output/NullSink.h"
#include "media/output/OutputStage.h"
#include "media/sequencer/FluidSynthSource.h"
#include "media/sequencer/SoundFontLocator.h"
#include "media/waveaudio/FfmpegAudioSource.h"
#include "platform/Registry.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/MidiFixture.h"
#include "tests/support/fixtures/ModuleFixture.h"
#include "tests/support/fixtures/Mp3Fixture.h"
#include "tests/support/fixtures/WaveFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <fluidsynth.h>
#include <libopenmpt/libopenmpt.hpp>
#include <mpg123.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

using namespace sonolux;
using namespace sonolux::test;

namespace {

struct Files
{
    FixtureFolder folder;
    QString mp3;
    QString module;
    QString midi;
    QString soundFont;
    QString wave;
    QString ogg;
    QString flac;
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
        MidiSong song;
        song.lengthTicks = 480 * 120; // 60 s at 120 bpm
        midi = folder.write(QStringLiteral("minute.mid"), MakeMidiSong(song));
        soundFont = FindSoundFont();
        WaveTone tone;
        tone.seconds = 60.0;
        wave = folder.write(QStringLiteral("minute.wav"), MakeWave(tone));
        ogg = Encode(QStringLiteral("minute.ogg"),
                     {QStringLiteral("-c:a"), QStringLiteral("libvorbis")});
        flac =
            Encode(QStringLiteral("minute.flac"), {QStringLiteral("-c:a"), QStringLiteral("flac")});
    }
    // The minute of WAVE encoded by ffmpeg (argument vector); empty when
    // ffmpeg is missing or fails.
    QString Encode(const QString& name, const QStringList& codec)
    {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty())
            return {};
        QProcess process;
        process.start(ffmpeg, QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"),
                                          QStringLiteral("error"), QStringLiteral("-y"),
                                          QStringLiteral("-i"), wave} +
                                  codec + QStringList{folder.file(name)});
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return {};
        return folder.file(name);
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

// Wall and processor time (every thread of the process) of one render,
// from start() to stop(); set-up before start() is not counted.
struct Lap
{
    QElapsedTimer wall;
    double cpu0 = 0;
    long switches0 = 0;
    double wallMs = 0;
    double cpuMs = 0;
    double switches = 0;  // the threads' voluntary context switches
    double pollCpuMs = 0; // the bench's own polling for the end, left out of cpuMs
    static long Switches()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_nvcsw;
    }
    void start()
    {
        cpu0 = CpuSeconds(RUSAGE_SELF);
        switches0 = Switches();
        pollCpuMs = 0;
        wall.start();
    }
    // The end of a render is looked for every half millisecond: often
    // enough to add little to the wall time of a render of tens of
    // milliseconds. The looking is the bench's work, not the pipeline's: a
    // player learns of the end from its own timer, tens of times a second.
    // What this thread spends on it is kept apart and left out of cpuMs.
    void waitUntil(const std::function<bool()>& done)
    {
        const double poll0 = CpuSeconds(RUSAGE_THREAD);
        while (!done())
            QThread::usleep(500);
        pollCpuMs += (CpuSeconds(RUSAGE_THREAD) - poll0) * 1e3;
    }
    void stop()
    {
        wallMs = double(wall.nsecsElapsed()) / 1e6;
        cpuMs = (CpuSeconds(RUSAGE_SELF) - cpu0) * 1e3 - pollCpuMs;
        switches = double(Switches() - switches0);
    }
};

// One render of a minute of audio; false with `error` set when it cannot run.
using RenderRun = std::function<bool(Lap&, QString& error)>;

// ---- Through our pipeline ----

bool Mp3Pipeline(Lap& lap, QString& error)
{
    const QString path = Files::get().mp3;
    if (path.isEmpty())
        return error = QStringLiteral("no encoder"), false;
    static OutputStage stage(std::make_unique<NullSink>(NullSink::Pace::Fast));
    static Mp3Library lib(stage);
    lap.start();
    lib.openmp3(path);
    qint32 stream = 0;
    lib.playmp3(stream);
    lap.waitUntil([&] { return lib.finished(); });
    lap.stop();
    lib.closemp3(stream);
    return true;
}

bool ModulePipeline(Lap& lap, QString& /*error*/)
{
    static OutputStage stage(std::make_unique<NullSink>(NullSink::Pace::Fast));
    static ModPlugin plugin(stage);
    lap.start();
    const quint32 h = plugin.ModPlug_CreateEx(QStringLiteral("volume|100|autostart|false"));
    plugin.ModPlug_Load(h, Files::get().module);
    plugin.ModPlug_Play(h);
    lap.waitUntil([&] { return plugin.ModPlug_IsPlaying(h) == 0; });
    lap.stop();
    plugin.ModPlug_Destroy(h);
    return true;
}

// A source already opened, played through a stream to its end.
bool StreamPipeline(std::unique_ptr<AudioSource> source, Lap& lap)
{
    static OutputStage stage(std::make_unique<NullSink>(NullSink::Pace::Fast));
    lap.start();
    DecoderStream stream(std::move(source), stage);
    stream.play();
    lap.waitUntil([&] { return stream.finished(); });
    lap.stop();
    return true;
}

bool MidiPipeline(Lap& lap, QString& error)
{
    const Files& files = Files::get();
    if (files.soundFont.isEmpty())
        return error = QStringLiteral("no SoundFont"), false;
    QFile file(files.midi);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const auto parsed = midi::MidiFile::parse(bytes);
    if (!parsed)
        return error = QStringLiteral("MIDI fixture unreadable"), false;
    long mciError = 0;
    // Loading the SoundFont is the device's opening, not its rendering.
    auto source =
        FluidSynthSource::create(bytes, midi::TempoMap(*parsed), files.soundFont, &mciError);
    if (!source)
        return error = QStringLiteral("FluidSynth cannot start"), false;
    return StreamPipeline(std::move(source), lap);
}

RenderRun FfmpegPipeline(QString Files::*file)
{
    return [file](Lap& lap, QString& error) {
        const QString path = Files::get().*file;
        if (path.isEmpty())
            return error = QStringLiteral("no ffmpeg to encode the fixture"), false;
        Lap opening;
        opening.start(); // the open decodes a first block: part of the render
        long mciError = 0;
        auto source = FfmpegAudioSource::open(path, &mciError);
        if (!source)
            return error = QStringLiteral("FFmpeg cannot open the fixture"), false;
        opening.stop();
        StreamPipeline(std::move(source), lap);
        lap.wallMs += opening.wallMs;
        lap.cpuMs += opening.cpuMs;
        lap.switches += opening.switches;
        return true;
    };
}

// ---- The libraries alone ----

bool Mp3Alone(Lap& lap, QString& error)
{
    if (Files::get().mp3.isEmpty())
        return error = QStringLiteral("no encoder"), false;
    const QByteArray path = QFile::encodeName(Files::get().mp3);
    mpg123_init();
    std::vector<float> buffer(2 * 4096);
    lap.start();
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
    lap.stop();
    return true;
}

bool ModuleAlone(Lap& lap, QString& /*error*/)
{
    QFile file(Files::get().module);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    std::vector<float> buffer(2 * 4096);
    lap.start();
    std::ostringstream log;
    openmpt::module m(bytes.constData(), std::size_t(bytes.size()), log);
    std::size_t total = 0;
    for (std::size_t n; (n = m.read_interleaved_stereo(44100, 4096, buffer.data())) > 0;)
        total += n;
    benchmark::DoNotOptimize(total);
    lap.stop();
    return true;
}

bool MidiAlone(Lap& lap, QString& error)
{
    const Files& files = Files::get();
    if (files.soundFont.isEmpty())
        return error = QStringLiteral("no SoundFont"), false;
    QFile file(files.midi);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const auto parsed = midi::MidiFile::parse(bytes);
    if (!parsed)
        return error = QStringLiteral("MIDI fixture unreadable"), false;
    // As long as the pipeline plays: to the last event.
    const std::int64_t frames = midi::TempoMap(*parsed).lengthMs() * 44100 / 1000;
    RouteFluidSynthLog();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, QFile::encodeName(files.soundFont).constData(), 1);
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add_mem(player, bytes.constData(), std::size_t(bytes.size()));
    std::vector<float> buffer(2 * 4096);
    lap.start();
    fluid_player_play(player);
    for (std::int64_t done = 0; done < frames;) {
        const int n = int(std::min<std::int64_t>(4096, frames - done));
        fluid_synth_write_float(synth, n, buffer.data(), 0, 2, buffer.data(), 1, 2);
        done += n;
    }
    benchmark::DoNotOptimize(buffer.data());
    lap.stop();
    fluid_player_stop(player);
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return true;
}

// Demux, decode and convert to interleaved stereo float at the stream's own
// rate: the least any player does with FFmpeg.
RenderRun FfmpegAlone(QString Files::*file)
{
    return [file](Lap& lap, QString& error) {
        const QString path = Files::get().*file;
        if (path.isEmpty())
            return error = QStringLiteral("no ffmpeg to encode the fixture"), false;
        const QByteArray name = QFile::encodeName(path);
        std::vector<float> buffer;
        lap.start();
        AVFormatContext* fmt = nullptr;
        if (avformat_open_input(&fmt, name.constData(), nullptr, nullptr) < 0)
            return error = QStringLiteral("FFmpeg cannot open the fixture"), false;
        avformat_find_stream_info(fmt, nullptr);
        const AVCodec* codec = nullptr;
        const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        AVCodecContext* dec = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(dec, fmt->streams[index]->codecpar);
        avcodec_open2(dec, codec, nullptr);
        SwrContext* swr = nullptr;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, dec->sample_rate, &dec->ch_layout,
                            dec->sample_fmt, dec->sample_rate, 0, nullptr);
        swr_init(swr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        std::size_t total = 0;
        auto drain = [&] {
            while (avcodec_receive_frame(dec, frame) == 0) {
                const int capacity = swr_get_out_samples(swr, frame->nb_samples);
                buffer.resize(std::max<std::size_t>(buffer.size(), std::size_t(capacity) * 2));
                uint8_t* out[1] = {reinterpret_cast<uint8_t*>(buffer.data())};
                const int n = swr_convert(swr, out, capacity,
                                          const_cast<const uint8_t**>(frame->extended_data),
                                          frame->nb_samples);
                total += std::size_t(std::max(n, 0));
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(fmt, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(dec, packet) >= 0)
                drain();
            av_packet_unref(packet);
        }
        avcodec_send_packet(dec, nullptr);
        drain();
        benchmark::DoNotOptimize(total);
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&swr);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
        lap.stop();
        return true;
    };
}

struct Pair
{
    const char* name;
    RenderRun pipeline;
    RenderRun alone;
    double audioSeconds;
};

const std::vector<Pair>& Pairs()
{
    static const std::vector<Pair> pairs = {
        {"mp3", Mp3Pipeline, Mp3Alone, 60},
        {"module", ModulePipeline, ModuleAlone, ModuleSeconds(8)},
        {"midi", MidiPipeline, MidiAlone, 60},
        {"ogg", FfmpegPipeline(&Files::ogg), FfmpegAlone(&Files::ogg), 60},
        {"flac", FfmpegPipeline(&Files::flac), FfmpegAlone(&Files::flac), 60},
        {"wave", FfmpegPipeline(&Files::wave), FfmpegAlone(&Files::wave), 60},
    };
    return pairs;
}

// The benchmark's own time is the sum of the laps: set-up stays out.
void RunTimed(benchmark::State& state, const RenderRun& run, double audioSeconds)
{
    double cpuMs = 0, switches = 0;
    for (auto _ : state) {
        Lap lap;
        QString error;
        if (!run(lap, error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        state.SetIterationTime(lap.wallMs / 1000.0);
        cpuMs += lap.cpuMs;
        switches += lap.switches;
    }
    state.counters["audio_s"] = audioSeconds;
    state.counters["switches"] =
        switches / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["process_cpu_ms"] =
        cpuMs / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

using sonolux::bench::Median;

void BM_PipelineAgainstLibrary(benchmark::State& state)
{
    const Pair& pair = Pairs()[std::size_t(state.range(0))];
    state.SetLabel(pair.name);
    std::vector<double> pipeWall, pipeCpu, aloneWall, aloneCpu, pollCpu;
    for (auto _ : state) {
        Lap alone, pipe;
        QString error;
        if (!pair.alone(alone, error) || !pair.pipeline(pipe, error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        aloneWall.push_back(alone.wallMs);
        aloneCpu.push_back(alone.cpuMs);
        pipeWall.push_back(pipe.wallMs);
        pipeCpu.push_back(pipe.cpuMs);
        pollCpu.push_back(pipe.pollCpuMs);
        state.SetIterationTime((alone.wallMs + pipe.wallMs) / 1000.0);
    }
    state.counters["pipeline_ms"] = Median(pipeWall);
    state.counters["library_ms"] = Median(aloneWall);
    state.counters["pipeline_cpu_ms"] = Median(pipeCpu);
    state.counters["library_cpu_ms"] = Median(aloneCpu);
    state.counters["bench_poll_cpu_ms"] = Median(pollCpu); // not in pipeline_cpu_ms
    state.counters["ratio_wall"] = Median(aloneWall) / Median(pipeWall);
    state.counters["ratio_cpu"] = Median(aloneCpu) / Median(pipeCpu);
}

void BM_Mp3ThroughPipeline(benchmark::State& state)
{
    RunTimed(state, Mp3Pipeline, 60);
}

void BM_Mp3LibraryAlone(benchmark::State& state)
{
    RunTimed(state, Mp3Alone, 60);
}

void BM_ModuleThroughPipeline(benchmark::State& state)
{
    RunTimed(state, ModulePipeline, ModuleSeconds(8));
}

void BM_ModuleLibraryAlone(benchmark::State& state)
{
    RunTimed(state, ModuleAlone, ModuleSeconds(8));
}

void BM_MidiThroughPipeline(benchmark::State& state)
{
    RunTimed(state, MidiPipeline, 60);
}

void BM_MidiLibraryAlone(benchmark::State& state)
{
    RunTimed(state, MidiAlone, 60);
}

void BM_FfmpegThroughPipeline(benchmark::State& state)
{
    const Pair& pair = Pairs()[std::size_t(state.range(0))];
    state.SetLabel(pair.name);
    RunTimed(state, pair.pipeline, 60);
}

void BM_FfmpegLibraryAlone(benchmark::State& state)
{
    const Pair& pair = Pairs()[std::size_t(state.range(0))];
    state.SetLabel(pair.name);
    RunTimed(state, pair.alone, 60);
}

// 30 s of real-time playback to the null sink: our CPU use, mpv's on the same
// file, and how far the reported position strays from the sound heard. The
// sound of a play, resume or seek is heard one output latency after the
// request; from then on it follows the clock. At 10 s the playback pauses
// for a second, at 20 s it jumps to 5 s, and the position is held against
// the clock since the last of these requests.
//
// cpu_percent is every thread of the process, the bench's own polling
// included; player_cpu_percent leaves out the thread that polls (ten
// positions a second, as a player's display would, parsed from text) and
// bench_poll_cpu_percent is that thread alone. wakeups_per_s counts the
// process's voluntary context switches.
void Mp3RealTime30s(benchmark::State& state,
                    const std::function<std::unique_ptr<AudioSink>()>& sink,
                    const QString& wantedSink)
{
    const QString path = Files::get().mp3;
    if (path.isEmpty()) {
        state.SkipWithError("no encoder");
        return;
    }
    double pollCpu = 0, switchesPerSecond = 0;
    double ourCpu = 0, worstMs = 0, worstClockMs = 0, mpvCpu = -1;
    double lowMs = 1e9, highMs = -1e9;
    double worstAfterRequestMs = 0; // after a pause, resume or seek only
    double worstAfterSeekMs = 0;    // after the seek only: the decoder's part
    int interruptedPolls = 0, polls = 0;
    double sinkLateLow = 1e9, sinkLateHigh = -1e9;
    for (auto _ : state) {
        OutputStage stage(sink());
        if (!stage.sinkName().startsWith(wantedSink)) {
            state.SkipWithError(("no " + wantedSink + " sink: " + stage.takeNotice()).toUtf8());
            return;
        }
        const double latencyMs = stage.latencyFrames() * 1000.0 / stage.sampleRate();
        Mp3Library lib(stage);
        lib.openmp3(path);
        QThread::msleep(200); // ring filled, idle
        const double cpu0 = CpuSeconds(RUSAGE_SELF);
        const double poll0 = CpuSeconds(RUSAGE_THREAD);
        const long switches0 = Lap::Switches();
        QElapsedTimer wall;
        wall.start();
        const auto rendered0 = std::int64_t(stage.framesRendered());
        qint32 stream = 0;
        QElapsedTimer clock;
        clock.start();
        // The last request: where the sound it starts begins, and when.
        double fromMs = 0;
        qint64 askedNs = clock.nsecsElapsed();
        lib.playmp3(stream);
        bool paused = false, resumed = false, seeked = false;
        bool afterRequest = false;
        QString text;
        auto heardMs = [&] {
            lib.positionmp3(stream, text);
            return text.section(QLatin1Char(','), 1, 1).toDouble() * 1000.0 / 44100;
        };
        while (wall.elapsed() < 30000) {
            QThread::msleep(100);
            const qint64 elapsed = wall.elapsed();
            if (!paused && elapsed >= 10000) {
                lib.playmp3(stream); // pauses
                paused = true;
                continue;
            }
            if (paused && !resumed) {
                if (elapsed < 11000)
                    continue;
                fromMs = heardMs();
                askedNs = clock.nsecsElapsed();
                lib.playmp3(stream);
                resumed = afterRequest = true;
                continue;
            }
            if (!seeked && elapsed >= 20000) {
                fromMs = 5000;
                askedNs = clock.nsecsElapsed();
                lib.seekmp3(5 * 44100, 0);
                seeked = true;
                continue;
            }
            // The clock is read on both sides of the position: a poll that
            // the system interrupted in between would measure its own delay,
            // not the position's, and is taken again.
            const qint64 before = clock.nsecsElapsed();
            const double heard = heardMs();
            const auto rendered = std::int64_t(stage.framesRendered());
            const qint64 after = clock.nsecsElapsed();
            if (after - before > 500000) {
                ++interruptedPolls;
                continue;
            }
            ++polls;
            // How late the null sink's thread runs against the clock: a
            // loaded machine delays it, and the sound with it.
            const double deviceMs = double(rendered - rendered0) * 1000.0 / stage.sampleRate();
            const double lateMs = double(before) / 1e6 - deviceMs;
            sinkLateLow = std::min(sinkLateLow, lateMs);
            sinkLateHigh = std::max(sinkLateHigh, lateMs);
            if (!resumed) {
                const double consumedMs = double(rendered - rendered0 - stage.latencyFrames()) *
                                          1000.0 / stage.sampleRate();
                if (consumedMs > 0)
                    worstMs = std::max(worstMs, std::fabs(heard - consumedMs));
            }
            // Against the clock: what a listener would hear by now.
            const double sinceMs = double((before + after) / 2 - askedNs) / 1e6 - latencyMs;
            const double clockMs = fromMs + std::max(sinceMs, 0.0);
            const double offset = heard - clockMs;
            worstClockMs = std::max(worstClockMs, std::fabs(offset));
            lowMs = std::min(lowMs, offset);
            highMs = std::max(highMs, offset);
            if (afterRequest)
                worstAfterRequestMs = std::max(worstAfterRequestMs, std::fabs(offset));
            if (seeked)
                worstAfterSeekMs = std::max(worstAfterSeekMs, std::fabs(offset));
        }
        const double seconds = double(wall.elapsed()) / 1000.0;
        ourCpu = (CpuSeconds(RUSAGE_SELF) - cpu0) / seconds * 100.0;
        pollCpu = (CpuSeconds(RUSAGE_THREAD) - poll0) / seconds * 100.0;
        switchesPerSecond = double(Lap::Switches() - switches0) / seconds;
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
    state.counters["player_cpu_percent"] = ourCpu - pollCpu;
    state.counters["bench_poll_cpu_percent"] = pollCpu;
    state.counters["wakeups_per_s"] = switchesPerSecond;
    state.counters["mpv_cpu_percent"] = mpvCpu;
    state.counters["position_error_ms_max"] = worstMs;
    state.counters["position_vs_clock_ms_max"] = worstClockMs;
    // The spread shows the steps; the offset, where the first block fell after play.
    state.counters["position_vs_clock_ms_low"] = lowMs;
    state.counters["position_vs_clock_ms_high"] = highMs;
    state.counters["position_vs_clock_after_requests_ms_max"] = worstAfterRequestMs;
    // A seek is heard on time only if the decoder thread gets to run within
    // a block of the request; a busy machine shows here.
    state.counters["position_vs_clock_after_seek_ms_max"] = worstAfterSeekMs;
    state.counters["polls"] = polls;
    // Up to one block of spread is the sink's own rhythm; more is the
    // machine holding its thread back.
    state.counters["sink_lateness_spread_ms"] = sinkLateHigh - sinkLateLow;
    state.counters["polls_interrupted"] = interruptedPolls;
}

void BM_Mp3RealTime30s(benchmark::State& state)
{
    Mp3RealTime30s(
        state, [] { return std::make_unique<NullSink>(NullSink::Pace::RealTime); },
        QStringLiteral("null"));
}

// The same through the sound card's path as users run it: SDL's own thread
// asks for blocks of 1024 frames, four times as often as the null sink.
// SDL's dummy driver stands in for the card, and its clock is not the
// machine's: it waits whole milliseconds per block (23 ms for 23.2 ms of
// sound), so it takes the sound 0.5-1 % faster than a card would. The
// position follows what the device took, so this variant's position against
// the clock grows with that drift after each request (about 50 ms over the
// 10 s after the seek); the real-time null sink, paced on the machine's
// clock, is the one that measures the position.
void BM_Mp3RealTime30sSdl(benchmark::State& state)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    Mp3RealTime30s(
        state, [] { return CreateAudioSink(QStringLiteral("sdl")); }, QStringLiteral("sdl:dummy"));
    qunsetenv("SDL_AUDIODRIVER");
}

} // namespace

BENCHMARK(BM_Mp3ThroughPipeline)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_Mp3LibraryAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_ModuleThroughPipeline)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_ModuleLibraryAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_MidiThroughPipeline)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_MidiLibraryAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
// Arguments index the pairs: 3 Ogg Vorbis, 4 FLAC, 5 WAVE.
BENCHMARK(BM_FfmpegThroughPipeline)
    ->DenseRange(3, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3);
BENCHMARK(BM_FfmpegLibraryAlone)
    ->DenseRange(3, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3);
// 0 MP3, 1 module, 2 MIDI, 3 Ogg Vorbis, 4 FLAC, 5 WAVE.
BENCHMARK(BM_PipelineAgainstLibrary)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(21);
BENCHMARK(BM_Mp3RealTime30s)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Mp3RealTime30sSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
