// The folder scan and the browser's listing on generated trees, each
// measured against `find` on the same tree in the same run (warm cache).
//  - a scan of 100,000 files in 2,000 folders (a few used types among other
//    files) into the playlist, shown in its list view: time, the longest
//    stall of the event loop, and how long a cancel takes;
//  - listing a folder of 10,000 media files in the browser: time and heap.
#include "browser/FolderBrowser.h"
#include "browser/FolderScan.h"
#include "playlist/Playlist.h"
#include "playlist/widgets/JList.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <fcntl.h>
#include <unistd.h>

namespace sonolux {
namespace {

const QStringList kUsed = {"flac", "mid", "mp3", "ogg", "wav"};

void touch(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        (void)::write(fd, "x", 1);
        ::close(fd);
    }
}

struct Tree
{
    QTemporaryDir dir;
    QString root;
    QString bigFolder;
    int usedFiles = 0;
};

Tree* madeTree = nullptr;

// Made on first use; removed at the end of the run (110,000 files would
// otherwise stay behind in the temporary folder after every run).
Tree& tree()
{
    static Tree* made = madeTree = [] {
        auto* t = new Tree;
        t->root = t->dir.path() + QStringLiteral("/music");
        // 2,000 folders, 50 files each: 20 artists / 10 albums / 10 discs.
        const char* other[] = {"jpg", "txt", "nfo", "cue", "log"};
        int folders = 0;
        for (int artist = 0; artist < 20; ++artist)
            for (int album = 0; album < 10; ++album)
                for (int disc = 0; disc < 10; ++disc, ++folders) {
                    const QString folder = QStringLiteral("%1/Artist %2/Album %3/Disc %4")
                                               .arg(t->root)
                                               .arg(artist)
                                               .arg(album)
                                               .arg(disc);
                    QDir().mkpath(folder);
                    const QByteArray base = QFile::encodeName(folder) + "/";
                    for (int i = 0; i < 50; ++i) {
                        // 30 media files of five used types, 20 others.
                        const bool used = i < 30;
                        const QByteArray ext =
                            used ? kUsed.at(i % 5).toLatin1() : QByteArray(other[i % 5]);
                        touch(base + "Track " + QByteArray::number(i) + "." + ext);
                        t->usedFiles += used ? 1 : 0;
                    }
                }
        t->bigFolder = t->dir.path() + QStringLiteral("/big");
        QDir().mkpath(t->bigFolder);
        const QByteArray big = QFile::encodeName(t->bigFolder) + "/";
        for (int i = 0; i < 10000; ++i)
            touch(big + "Song " + QByteArray::number(i) + ".mp3");
        return t;
    }();
    return *made;
}

double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// find's processor time in the last findSeconds() call: on a loaded machine
// the wall clock mostly measures the other programs, the processor time
// what each side does.
double lastFindCpuSeconds = 0;

double findSeconds(const QString& root)
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    const double cpuBefore = childrenCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    find.start(QStringLiteral("find"), {root});
    find.waitForFinished(-1);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    lastFindCpuSeconds = childrenCpuSeconds() - cpuBefore;
    return seconds;
}

void BM_FindTree(benchmark::State& state)
{
    const QString root = tree().root;
    findSeconds(root); // warm the cache
    for (auto _ : state) {
        state.SetIterationTime(findSeconds(root));
    }
}

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs one scan with the playlist shown; returns the seconds it took, the
// longest gap between ticks of a 5 ms timer meanwhile, and the most
// processor time the user-interface thread spent between two ticks (the
// stall the program itself causes, whatever else the machine runs).
double scanOnce(Playlist& playlist, FolderScan& scan, double* longestStallMs, double* longestWorkMs,
                double* cpuSeconds)
{
    QEventLoop loop;
    QObject::connect(&scan, &FolderScan::finished, &loop, &QEventLoop::quit);
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    qint64 longestWork = 0;
    qint64 cpuAtTick = threadCpuNs();
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
        const qint64 cpu = threadCpuNs();
        longestWork = std::max(longestWork, cpu - cpuAtTick);
        cpuAtTick = cpu;
    });
    playlist.clear();
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    cpuAtTick = threadCpuNs();
    const double cpuStart = processCpuSeconds();
    ticker.start();
    scan.start(tree().root, kUsed);
    loop.exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // Both threads: the walk's and the window's.
    *cpuSeconds = processCpuSeconds() - cpuStart;
    ticker.stop();
    *longestStallMs = static_cast<double>(longest) / 1e6;
    *longestWorkMs = static_cast<double>(longestWork) / 1e6;
    return seconds;
}

// The walk alone, on this thread, without a playlist: the worker's share.
void BM_WalkTreeOnly(benchmark::State& state)
{
    struct Counter : ScanSink
    {
        int found = 0;
        void files(std::vector<PlaylistItem>&& entries) override
        {
            found += static_cast<int>(entries.size());
        }
    };
    const QString root = tree().root;
    findSeconds(root);
    double findTotal = 0;
    double walkTotal = 0;
    double findCpuTotal = 0;
    double walkCpuTotal = 0;
    for (auto _ : state) {
        findTotal += findSeconds(root);
        findCpuTotal += lastFindCpuSeconds;
        Counter counter;
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = processCpuSeconds();
        WalkFolderTree(root, kUsed, counter);
        walkCpuTotal += processCpuSeconds() - cpuStart;
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        walkTotal += seconds;
        state.SetIterationTime(seconds);
        state.counters["files"] = counter.found;
    }
    state.counters["x_find"] = walkTotal / findTotal;
    state.counters["x_find_cpu"] = walkCpuTotal / findCpuTotal;
}

void BM_ScanTreeIntoShownPlaylist(benchmark::State& state)
{
    const QString root = tree().root;
    Playlist playlist;
    JList view(playlist);
    view.resize(800, 600);
    if (state.range(0))
        view.show();
    FolderScan scan(playlist);
    findSeconds(root); // warm the cache
    // The first scan also loads the icon theme and the type pictures, once
    // in a run: like find's first run it is not counted, and its stall is
    // reported on its own.
    double firstStall = 0;
    double firstWork = 0;
    double firstCpu = 0;
    scanOnce(playlist, scan, &firstStall, &firstWork, &firstCpu);
    double findTotal = 0;
    double scanTotal = 0;
    double findCpuTotal = 0;
    double scanCpuTotal = 0;
    double worstStall = 0;
    double worstWork = 0;
    for (auto _ : state) {
        const double find = findSeconds(root);
        findCpuTotal += lastFindCpuSeconds;
        double stall = 0;
        double work = 0;
        double cpu = 0;
        const double seconds = scanOnce(playlist, scan, &stall, &work, &cpu);
        scanCpuTotal += cpu;
        worstWork = std::max(worstWork, work);
        state.SetIterationTime(seconds);
        findTotal += find;
        scanTotal += seconds;
        worstStall = std::max(worstStall, stall);
    }
    state.counters["entries"] = playlist.count();
    state.counters["expected"] = tree().usedFiles;
    state.counters["find_ms"] = findTotal * 1000 / static_cast<double>(state.iterations());
    state.counters["x_find"] = scanTotal / findTotal;
    // Processor time of both sides (the scan's two threads, find's process).
    state.counters["x_find_cpu"] = scanCpuTotal / findCpuTotal;
    state.counters["find_cpu_ms"] = findCpuTotal * 1000 / static_cast<double>(state.iterations());
    state.counters["max_stall_ms"] = worstStall;
    state.counters["first_scan_stall_ms"] = firstStall;
    state.counters["max_ui_work_ms"] = worstWork;
}

// The same timer with nothing to do, for a second: what the machine itself
// adds to the stalls (other processes, the scheduler).
void BM_IdleEventLoopStall(benchmark::State& state)
{
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        sinceTick.start();
        ticker.start();
        loop.exec();
        worst = std::max(worst, static_cast<double>(longest) / 1e6);
        state.SetIterationTime(1.0);
    }
    state.counters["max_stall_ms"] = worst;
}

void BM_CancelDuringScan(benchmark::State& state)
{
    Playlist playlist;
    FolderScan scan(playlist);
    double worst = 0;
    for (auto _ : state) {
        playlist.clear();
        scan.start(tree().root, kUsed);
        // Let it run until entries flow, then cancel.
        QElapsedTimer wait;
        wait.start();
        while (playlist.count() < 5000 && scan.running() && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QElapsedTimer clock;
        clock.start();
        scan.cancel();
        const int kept = playlist.count();
        // Nothing may arrive afterwards.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6 - 200.0;
        state.SetIterationTime(std::max(0.0, ms) / 1000.0);
        worst = std::max(worst, ms);
        if (playlist.count() != kept)
            state.SkipWithError("entries arrived after the cancel");
    }
    state.counters["cancel_ms_worst"] = worst;
}

void BM_ListFolderOf10kMediaFiles(benchmark::State& state)
{
    const QString big = tree().bigFolder;
    const QString other = tree().root;
    findSeconds(big);
    double heapMb = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        QElapsedTimer clock;
        clock.start();
        auto* browser = new FolderBrowser([] { return kUsed; });
        browser->BrowseFolder(big);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        heapMb = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
        state.counters["rows"] = browser->model()->count();
        browser->BrowseFolder(other);
        delete browser;
    }
    state.counters["heap_MB"] = heapMb;
}

BENCHMARK(BM_FindTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WalkTreeOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScanTreeIntoShownPlaylist)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_IdleEventLoopStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CancelDuringScan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ListFolderOf10kMediaFiles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
} // namespace sonolux

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME",
           QFile::encodeName(home.path() + QStringLiteral("/config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")).constData(),
           1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete sonolux::madeTree;
    return 0;
}
