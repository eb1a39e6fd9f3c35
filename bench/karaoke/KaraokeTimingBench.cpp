// How closely the karaoke highlight follows what the listener hears. A KAR
// file with tempo changes plays through the sequencer device on the real-time
// null sink; the playback timer's 50 ms tick sends the heard position to the
// display's clock, and each display frame (60 per second) compares the
// clock's position with the sound's own time. For each syllable the moment
// the display reaches it is set against the moment the sound reaches it: the
// difference is how early (negative) or late (positive) its highlight starts,
// both where the drawn position crosses the syllable and at the first frame
// drawn past it ("framed"). "output_lag_ms" is the longest the heard
// position itself fell behind the sound's course: a figure well above one
// output block (23 ms) means the output's thread was starved, and lateness
// in that stretch is the output's, not the display's.
#include "karaoke/KaraokeClock.h"
#include "karaoke/KaraokeSongLoader.h"
#include "media/mci/MciApi.h"
#include "tests/support/fixtures/MidiFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>

using namespace sonolux;

namespace {

QTemporaryDir* g_dir = nullptr;

// About 14 s: 100 BPM, 140 BPM from beat 8, 75 BPM from beat 16; a syllable
// every half beat.
QByteArray songWithTempoChanges()
{
    test::MidiWriter w(480);
    const int info = w.addTrack();
    const int words = w.addTrack();
    const int melody = w.addTrack();
    w.meta(info, 0, 0x03, "Soft Karaoke");
    w.tempo(info, 0, 100);
    w.tempo(info, 480 * 8, 140);
    w.tempo(info, 480 * 16, 75);
    w.meta(words, 0, 0x03, "Words");
    w.meta(melody, 0, 0x03, "Melody");
    w.program(melody, 0, 0, 0);
    for (quint32 half = 2; half < 48; ++half) {
        const quint32 tick = half * 240;
        w.meta(words, tick, 0x01, half % 8 == 0 ? "/la " : "la ");
        w.note(melody, tick, 0, 60 + int(half % 12), 100, 200);
    }
    return w.bytes();
}

qint64 heard()
{
    QString answer;
    mciSendString(QStringLiteral("status Kar position"), &answer);
    return answer.toLongLong();
}

void BM_HighlightAgainstHeardTime(benchmark::State& state)
{
    const QString path = g_dir->path() + QStringLiteral("/tempo.kar");
    const auto song = karaoke::LoadKaraokeSong(path);
    if (!song) {
        state.SkipWithError("fixture not read");
        return;
    }
    QVector<qint64> times;
    for (const auto& line : song->Lines)
        for (const auto& s : line.Syllables)
            times.push_back(s.StartMs);

    double worst = 0, sum = 0, worstFramed = 0, sumFramed = 0, outputLag = 0;
    int measured = 0;
    for (auto _ : state) {
        if (mciSendString(QStringLiteral("open \"%1\" alias Kar").arg(path)) != 0) {
            state.SkipWithError("the sequencer cannot open the file (no SoundFont?)");
            return;
        }
        mciSendString(QStringLiteral("set Kar time format milliseconds"));
        QElapsedTimer wall;
        wall.start();
        karaoke::KaraokeClock clock([&wall] { return wall.elapsed(); });
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] { clock.SendPos(heard()); });
        QTimer frame;
        frame.setTimerType(Qt::PreciseTimer);
        // Each display frame: its time, the drawn position, the heard
        // position and the time its query returned. The query goes through
        // the device's command layer; on a loaded machine the thread may be
        // preempted in it, so its answer is only known to be true at some
        // moment before `heardBy`, not at `wall`.
        struct Sample
        {
            double wall, shown, heard, heardBy;
        };
        QVector<Sample> samples;
        QVector<std::pair<double, double>> crossings; // (wall time drawn, first frame's wall time)
        int next = 0;
        QEventLoop loop;
        QObject::connect(&frame, &QTimer::timeout, [&] {
            Sample now{double(wall.nsecsElapsed()) / 1e6, clock.Position(), 0, 0};
            now.heard = double(heard());
            now.heardBy = double(wall.nsecsElapsed()) / 1e6;
            if (!samples.isEmpty()) {
                const Sample& before = samples.last();
                while (next < times.size() && now.shown >= double(times[next])) {
                    const double s = double(times[next]);
                    const double f =
                        now.shown > before.shown
                            ? std::clamp((s - before.shown) / (now.shown - before.shown), 0.0, 1.0)
                            : 1.0;
                    crossings.push_back({before.wall + f * (now.wall - before.wall), now.wall});
                    ++next;
                }
            }
            samples.push_back(now);
            if (next >= times.size())
                loop.quit();
        });
        mciSendString(QStringLiteral("play Kar"));
        tick.start(50);
        frame.start(16);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        mciSendString(QStringLiteral("close Kar"));

        // The heard position never runs ahead of the sound, so the sound's
        // own clock is the upper edge of the samples: heard(t) = t + offset
        // with the largest offset seen while playing. Each answer is set
        // against the time its query returned: a thread preempted between
        // the frame's time and the query would otherwise make the sound look
        // ahead of itself by the preemption, and every syllable late by it.
        double offset = -1e300;
        for (const Sample& sample : samples)
            if (sample.heard > 0)
                offset = std::max(offset, sample.heard - sample.heardBy);
        // How far the heard position ever fell behind that course: the
        // output's thread starved by the machine's load (the real-time null
        // sink then catches up). The display holds with the heard position
        // meanwhile, so syllables sung in such a stretch show as late.
        for (const Sample& sample : samples)
            if (sample.heard > 0)
                outputLag = std::max(outputLag, sample.wall + offset - sample.heard);
        for (int k = 0; k < crossings.size(); ++k) {
            const double diff = crossings[k].first + offset - double(times[k]);
            const double framed = crossings[k].second + offset - double(times[k]);
            if (qEnvironmentVariableIsSet("SONOLUX_TIMING_TRACE"))
                std::fprintf(stderr,
                             "syllable %lld ms: highlight starts %+.1f ms from the sound (%+.1f at "
                             "the frame)\n",
                             static_cast<long long>(times[k]), diff, framed);
            worst = std::max(worst, std::abs(diff));
            sum += std::abs(diff);
            worstFramed = std::max(worstFramed, std::abs(framed));
            sumFramed += std::abs(framed);
            ++measured;
        }
    }
    state.counters["syllables"] = double(measured);
    state.counters["output_lag_ms"] = outputLag;
    state.counters["max_ms"] = worst;
    state.counters["mean_ms"] = measured ? sum / measured : 0;
    state.counters["max_framed_ms"] = worstFramed;
    state.counters["mean_framed_ms"] = measured ? sumFramed / measured : 0;
}
BENCHMARK(BM_HighlightAgainstHeardTime)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SONOLUX_AUDIO_SINK"))
        qputenv("SONOLUX_AUDIO_SINK", "null");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    g_dir = &dir;
    QFile f(dir.path() + QStringLiteral("/tempo.kar"));
    f.open(QIODevice::WriteOnly);
    f.write(songWithTempoChanges());
    f.close();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
