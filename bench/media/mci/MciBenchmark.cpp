// The sequencer device against FluidSynth driven alone, and the time from
// "open" to "status ready" for the kinds of files the engine opens.
#include "media/mci/MciApi.h"
#include "media/sequencer/SoundFontLocator.h"
#include "tests/support/fixtures/MidiFixture.h"
#include "tests/support/fixtures/PictureFixture.h"
#include "tests/support/fixtures/VideoFixture.h"
#include "tests/support/fixtures/WaveFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <clocale>
#include <vector>

using namespace sonolux;

namespace {

// Set by main to a folder that lives until main returns, so file() may only be called after that
// assignment; the fixtures and every benchmark run after it.
QTemporaryDir* g_dir = nullptr;

QString file(const QString& name)
{
    return g_dir->path() + QLatin1Char('/') + name;
}

// One minute at 120 BPM: a note per beat on three channels.
QByteArray minuteOfMidi()
{
    // 480 ticks a beat at 120 BPM makes each beat half a second, so the 120 beats below come to 60
    // seconds.
    test::MidiWriter w(480, 1);
    const int conductor = w.addTrack();
    w.tempo(conductor, 0, 120);
    const int music = w.addTrack();
    w.program(music, 0, 0, 0);
    w.program(music, 0, 1, 33);
    w.program(music, 0, 2, 48);
    for (quint32 beat = 0; beat < 120; ++beat) {
        // Notes last 400 or 450 ticks, less than the 480-tick beat, so notes on the same channel
        // never overlap; the last one starts at tick 57120 and ends at 57570.
        w.note(music, beat * 480, 0, 60 + int(beat % 12), 100, 400);
        w.note(music, beat * 480, 1, 36 + int(beat % 5), 100, 400);
        w.note(music, beat * 480, 2, 64 + int(beat % 7), 80, 450);
    }
    return w.bytes();
}

void writeFixtures()
{
    QFile midi(file("minute.mid"));
    // A file that cannot be written is left out without notice; BM_OpenToReady then reports its
    // open as failed.
    if (midi.open(QIODevice::WriteOnly))
        midi.write(minuteOfMidi());
    test::WaveTone tone;
    tone.seconds = 10;
    QFile wav(file("tone.wav"));
    if (wav.open(QIODevice::WriteOnly))
        wav.write(test::MakeWave(tone));
    test::WriteTestAudio(file("tone.ogg"), 10);
    test::VideoClip video;
    video.seconds = 5;
    test::WriteTestVideo(file("clip.mp4"), video);
    test::WriteTestPicture(file("photo.jpg"), 640, 480);
}

void BM_SequencerDeviceRendersAMinute(benchmark::State& state)
{
    const QString command = "open \"" + file("minute.mid") + "\" alias Bench";
    for (auto _ : state) {
        // Only play until the mode leaves "playing" is timed; open and close are excluded. Polling
        // every 200 µs can add up to that much to each iteration.
        state.PauseTiming();
        mciSendString(command);
        state.ResumeTiming();
        mciSendString("play Bench");
        QString mode;
        do {
            QThread::usleep(200);
            mciSendString("status Bench mode", &mode);
        } while (mode == QLatin1String("playing"));
        state.PauseTiming();
        mciSendString("close Bench");
        state.ResumeTiming();
    }
    // A rate counter divides by the elapsed time, so it reads as minutes of music per minute: 5
    // iterations in 2 seconds give 300 / 2 = 150 times real time.
    state.counters["x_realtime"] =
        benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SequencerDeviceRendersAMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FluidSynthAloneRendersAMinute(benchmark::State& state)
{
    const QByteArray midi = minuteOfMidi();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    // With the sample timing source the player advances by the samples written, not by the wall
    // clock, so the loop below renders as fast as the processor allows.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, QFile::encodeName(FindSoundFont()).constData(), 1);
    std::vector<float> block(512 * 2);
    for (auto _ : state) {
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_add_mem(player, midi.constData(), std::size_t(midi.size()));
        fluid_player_play(player);
        // 57600 - 30 = 57570, the tick where the last note ends, so rendering stops once all notes
        // are over, even if the player reports that it is still playing.
        const int last = 480 * 120 - 30;
        while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING &&
               fluid_player_get_current_tick(player) < last)
            fluid_synth_write_float(synth, 512, block.data(), 0, 2, block.data(), 1, 2);
        fluid_player_stop(player);
        delete_fluid_player(player);
        benchmark::DoNotOptimize(block.data());
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    state.counters["x_realtime"] =
        benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FluidSynthAloneRendersAMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenToReady(benchmark::State& state, const char* name)
{
    const QString command = "open \"" + file(QString::fromLatin1(name)) + "\" alias Bench";
    for (auto _ : state) {
        if (mciSendString(command) != 0) {
            state.SkipWithError("open failed");
            // After an error the loop stops, so no further iterations try a file that cannot be
            // opened.
            break;
        }
        QString ready;
        // Polls with no pause between calls, so the time counted includes each command's round
        // trip.
        do {
            mciSendString("status Bench ready", &ready);
        } while (ready != QLatin1String("true"));
        state.PauseTiming();
        mciSendString("close Bench");
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_OpenToReady, wav, "tone.wav")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToReady, ogg, "tone.ogg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToReady, midi, "minute.mid")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToReady, mp4, "clip.mp4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenToReady, jpeg, "photo.jpg")->Unit(benchmark::kMillisecond);

// A play starts libmpv: open, play and the first position, for video.
void BM_VideoOpenToPlaying(benchmark::State& state)
{
    const QString command = "open \"" + file("clip.mp4") + "\" alias Bench";
    for (auto _ : state) {
        // Unlike BM_OpenToReady, play is timed here together with open; only the close is
        // excluded.
        mciSendString(command);
        mciSendString("play Bench");
        state.PauseTiming();
        mciSendString("close Bench");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_VideoOpenToPlaying)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Sets the sink only when the user has not chosen one.
    if (qEnvironmentVariableIsEmpty("SONOLUX_AUDIO_SINK"))
        qputenv("SONOLUX_AUDIO_SINK", "null-fast");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    QApplication app(argc, argv);
    // QApplication can take the numeric locale from the environment; resetting it to "C" keeps a
    // decimal point in number formatting and parsing.
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    g_dir = &dir;
    // Written before the benchmarks start so that every one of them finds its files, and removed
    // with dir when main returns.
    writeFixtures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
