// Processor time while a 640 x 360 H.264 clip plays in the video window,
// set against the mpv program playing the same file with the same video
// output (software OpenGL under the X server), the same decoding (no
// hardware) and no sound device. The two run in turn, ours then mpv, and
// the ratio is taken pair by pair so a machine whose load drifts still
// compares like with like. Ours counts every thread of this process (the
// player library, the window, the playback timer); mpv counts its whole
// process, start-up included, as ours counts opening the device.
//
// Needs an X server (DISPLAY); run it under xvfb-run.
#include "core/AppState.h"
#include "playback/PlaybackEngine.h"
#include "playback/TrackDisplay.h"
#include "playback/Transport.h"
#include "playlist/Playlist.h"
#include "tests/support/fixtures/VideoFixture.h"
#include "video/widgets/FrmVideo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

extern char** environ;

using namespace sonolux;

namespace {

constexpr double kClipSeconds = 8.0;
QString g_clip;

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double selfCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

// Each thread's processor seconds by name, to see where ours goes
// (SONOLUX_BENCH_THREADS=1).
void printThreads()
{
    const long tick = sysconf(_SC_CLK_TCK);
    QMap<QString, double> byName;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        const QString name = QString::fromUtf8(line.mid(open + 1, close - open - 1));
        const QList<QByteArray> f = line.mid(close + 2).split(' ');
        byName[name] += (f.value(11).toDouble() + f.value(12).toDouble()) / double(tick);
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        std::fprintf(stderr, "  thread %-16s %.2f s\n", qPrintable(it.key()), it.value());
}

struct Run
{
    double cpu = 0;  // user + system seconds
    double wall = 0; // seconds
};

// The clip through the program's own path: the playlist, the engine, the
// transport and the video window, until the list ends and the window goes.
Run playOurs()
{
    playlistStore().clear();
    playlistStore().AddPlaylistItem(g_clip);
    appState().Loop = false;
    TrackDisplay display;
    PlaybackEngine engine(playlistStore(), display);
    Transport transport(engine);
    FrmVideo video(transport);
    engine.setVideoWindow(&video);

    QElapsedTimer wall;
    wall.start();
    const double before = selfCpuSeconds();
    transport.command(TransportCommand::Next);
    // The program's own event loop runs; a slow check sees the window go.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!video.isVisible() || wall.elapsed() > qint64(kClipSeconds * 1000) + 15000)
            loop.quit();
    });
    check.start(250);
    loop.exec();
    if (qEnvironmentVariableIsSet("SONOLUX_BENCH_THREADS"))
        printThreads();
    engine.CloseAll();
    Run r;
    r.cpu = selfCpuSeconds() - before;
    r.wall = double(wall.nsecsElapsed()) / 1e9;
    playlistStore().clear();
    return r;
}

// The same file in the mpv program, options matching what our device sets.
Run playMpv()
{
    const QByteArray file = QFile::encodeName(g_clip);
    std::vector<std::string> args = {"mpv",
                                     "--no-config",
                                     "--terminal=no",
                                     "--load-scripts=no",
                                     "--ytdl=no",
                                     "--osc=no",
                                     "--input-default-bindings=no",
                                     "--hwdec=no",
                                     "--vo=gpu,x11",
                                     "--gpu-sw=yes",
                                     "--ao=null",
                                     "--audio-pitch-correction=yes",
                                     "--geometry=640x360",
                                     file.toStdString()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    QElapsedTimer wall;
    wall.start();
    pid_t pid = 0;
    Run r;
    if (posix_spawnp(&pid, "mpv", nullptr, nullptr, argv.data(), environ) != 0)
        return r;
    int status = 0;
    rusage u{};
    // The window stays served while mpv runs, as it would on a desktop.
    while (wait4(pid, &status, WNOHANG, &u) == 0)
        QThread::msleep(20);
    r.cpu = seconds(u.ru_utime) + seconds(u.ru_stime);
    r.wall = double(wall.nsecsElapsed()) / 1e9;
    return r;
}

void BM_VideoWindowAgainstMpv(benchmark::State& state)
{
    std::vector<double> ratios;
    double oursCpu = 0, oursWall = 0, mpvCpu = 0, mpvWall = 0;
    const double loadBefore = loadAverage();
    for (auto _ : state) {
        const Run ours = playOurs();
        const Run mpv = playMpv();
        if (ours.cpu <= 0 || mpv.cpu <= 0) {
            state.SkipWithError("a player did not run (no X server, no mpv?)");
            return;
        }
        std::fprintf(stderr,
                     "pair: ours %.2f s cpu / %.2f s, mpv %.2f s cpu / %.2f s, ratio %.2f\n",
                     ours.cpu, ours.wall, mpv.cpu, mpv.wall, ours.cpu / mpv.cpu);
        ratios.push_back(ours.cpu / mpv.cpu);
        oursCpu += ours.cpu;
        oursWall += ours.wall;
        mpvCpu += mpv.cpu;
        mpvWall += mpv.wall;
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ours_cpu_pct"] = 100.0 * oursCpu / oursWall;
    state.counters["mpv_cpu_pct"] = 100.0 * mpvCpu / mpvWall;
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_max"] = ratios.back();
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAverage();
}
BENCHMARK(BM_VideoWindowAgainstMpv)->Iterations(5)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_video_cpu needs an X server: run it under xvfb-run\n");
        return 1;
    }
    qputenv("SONOLUX_AUDIO_SINK", "null");
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    QTemporaryDir dir;
    g_clip = dir.path() + QStringLiteral("/clip.mp4");
    test::VideoClip clip;
    clip.width = 640;
    clip.height = 360;
    clip.seconds = kClipSeconds;
    clip.videoCodec = QStringLiteral("libx264");
    if (!test::WriteTestVideo(g_clip, clip)) {
        std::fprintf(stderr, "ffmpeg could not write the H.264 clip\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
