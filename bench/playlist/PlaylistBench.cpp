// Opening, saving, sorting and holding 100,000 entries, each measured against
// the floor of one stat() per file done by a plain loop in the same run.
// The files (small, in a private temporary folder) are made by the run.
#include "core/AppState.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistReader.h"
#include "playlist/PlaylistWriter.h"
#include "playlist/widgets/PlaylistCommands.h"
#include "playlist/widgets/PlaylistInstaller.h"
#include "playlist/widgets/ProgressWindow.h"
#include "ui/Sono.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace sonolux {
namespace {

// The 100,000 files are split into 100 folders of 1,000 each. kEntries must divide evenly by
// kFolders, or the loop below makes fewer files than kEntries, and the save and sort benchmarks
// then reopen the list on every run because count() never matches.
constexpr int kEntries = 100000;
constexpr int kFolders = 100;

// Holds the temporary folder, which is removed when the Corpus is deleted. It also keeps the
// encoded path of every file in creation order and the path of the list file naming all of them.
struct Corpus
{
    QTemporaryDir dir;
    std::vector<QByteArray> paths; // file-system bytes, for the floor loop
    QString slx;
};

// Lets main delete the Corpus after the benchmarks. It stays null if no benchmark called corpus(),
// and deleting null does nothing.
Corpus* madeCorpus = nullptr;

// Made on first use; removed at the end of the run (100,000 files would
// otherwise stay behind in the temporary folder after every run).
Corpus& corpus()
{
    // The static is initialised once, and the chained assignment sets madeCorpus in the same step.
    static Corpus* c = madeCorpus = [] {
        auto* made = new Corpus;
        const QString root = made->dir.path();
        const char* extensions[] = {"mp3", "ogg", "wav", "flac", "mid", "MP3"};
        QByteArray list;
        made->paths.reserve(kEntries);
        for (int f = 0; f < kFolders; ++f) {
            // The folder number is f * 7919 % 1000, padded to three digits: f = 1 gives "Artist
            // 919", f = 2 gives "Artist 838". Because 7919 shares no factor with 1000, the 100
            // values of f give 100 different folders.
            const QString folder = QStringLiteral("%1/Artist %2/Album")
                                       .arg(root)
                                       .arg(f * 7919 % 1000, 3, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
            for (int i = 0; i < kEntries / kFolders; ++i) {
                // n counts 0 to 99,999 across all folders. The extension cycles through six
                // endings, upper-case "MP3" included; for example n = 7 gives "ogg".
                const int n = f * (kEntries / kFolders) + i;
                const QString path = QStringLiteral("%1/Track %2 - Song %3.%4")
                                         .arg(folder)
                                         .arg(i, 4, 10, QLatin1Char('0'))
                                         .arg((n * 104729) % 99991)
                                         .arg(QLatin1String(extensions[n % 6]));
                const QByteArray bytes = QFile::encodeName(path);
                std::ofstream out(bytes.constData(), std::ios::binary);
                // Sizes run from 1 to 3,000 bytes, so no file is empty; n = 100 gives 1 + 3700 %
                // 3000 = 701 bytes.
                out << std::string(static_cast<std::size_t>(1 + (n * 37) % 3000), 'x');
                made->paths.push_back(bytes);
                // Each line of the list holds the path in file-system encoding, ended by CR LF.
                list += bytes + "\r\n";
            }
        }
        made->slx = root + QStringLiteral("/all.slx");
        QFile out(made->slx);
        if (out.open(QIODevice::WriteOnly))
            out.write(list);
        return made;
    }();
    return *c;
}

// The floor: one stat() per file in a plain loop, fastest of three.
double StatFloorSeconds()
{
    // Computed on first use and cached for the rest of the run. Keeping the fastest round leaves
    // out a first pass over files not yet in the page cache.
    static const double floor = [] {
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer clock;
            clock.start();
            struct stat st = {};
            long long total = 0;
            for (const QByteArray& path : corpus().paths) {
                // A failed stat adds nothing. The sum goes to DoNotOptimize so the calls cannot be
                // dropped.
                if (::stat(path.constData(), &st) == 0)
                    total += st.st_size;
            }
            benchmark::DoNotOptimize(total);
            best = std::min(best, clock.nsecsElapsed() / 1e9);
        }
        return best;
    }();
    return floor;
}

// The second field of statm is resident pages; multiplying by the page size in KiB (4 for
// 4096-byte pages) gives kilobytes.
long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// rfind(key, 0) == 0 tests for a prefix. atof skips the spaces after the key and stops at " kB".
// The function returns 0 when no line starts with the key.
double StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::atof(line.c_str() + std::strlen(key));
    }
    return 0;
}

// Bytes handed out from the main heap plus those in separately mapped blocks, in MiB.
double HeapInUseMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Counts processor time of every thread in the process, not just this one.
double ProcessCpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The floor in processor time: on a loaded machine the wall clock mostly
// measures the other programs, the processor time what this one does.
double StatFloorCpuSeconds()
{
    static const double floor = [] {
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            const double start = ProcessCpuSeconds();
            struct stat st = {};
            long long total = 0;
            for (const QByteArray& path : corpus().paths) {
                if (::stat(path.constData(), &st) == 0)
                    total += st.st_size;
            }
            benchmark::DoNotOptimize(total);
            best = std::min(best, ProcessCpuSeconds() - start);
        }
        return best;
    }();
    return floor;
}

// Made once and shared by every benchmark that needs it. StartLaunch is cleared before
// construction, and one event pass after show() lets the window settle before any timing.
Sono& window()
{
    static Sono* sono = [] {
        appState().StartLaunch = false;
        auto* s = new Sono;
        InstallPlaylist(*s);
        s->resize(1000, 700);
        s->show();
        QCoreApplication::processEvents();
        return s;
    }();
    return *sono;
}

void BM_StatFloor(benchmark::State& state)
{
    // Builds the files before the timed loop so their creation is not measured. The result is
    // timed by the library itself, not as fastest of three.
    corpus();
    for (auto _ : state) {
        struct stat st = {};
        for (const QByteArray& path : corpus().paths)
            benchmark::DoNotOptimize(::stat(path.constData(), &st));
    }
    state.counters["entries"] = kEntries;
}

// Memory first, on a fresh heap: the program with its window, then 100,000 entries.
void BM_MemoryFor100kEntries(benchmark::State& state)
{
    corpus();
    window();
    for (auto _ : state) {
        // Clearing and then trimming returns freed heap to the system, so the before readings
        // start low.
        playlistStore().clear();
        malloc_trim(0);
        const long before = ResidentKilobytes();
        const double anonBefore = StatusKb("RssAnon:");
        const double fileBefore = StatusKb("RssFile:");
        const double heapBefore = HeapInUseMegabytes();
        // Processing events lets work queued by the open count toward the after readings.
        OpenPlaylistFile(corpus().slx);
        QCoreApplication::processEvents();
        const long after = ResidentKilobytes();
        // The readings are in KiB; dividing by 1024 gives MiB.
        state.counters["rss_added_MB"] = (after - before) / 1024.0;
        // Split: the program's own memory, and pages of its libraries and files.
        state.counters["rss_anon_added_MB"] = (StatusKb("RssAnon:") - anonBefore) / 1024.0;
        state.counters["rss_file_added_MB"] = (StatusKb("RssFile:") - fileBefore) / 1024.0;
        // What the entries hold, without the heap's free space.
        state.counters["heap_added_MB"] = HeapInUseMegabytes() - heapBefore;
        state.counters["entries"] = playlistStore().count();
    }
}

void BM_OpenSlx100k(benchmark::State& state)
{
    corpus();
    window();
    const double floor = StatFloorSeconds();
    const double cpuFloor = StatFloorCpuSeconds();
    double total = 0;
    double cpuTotal = 0;
    double firstRowsTotal = 0;
    for (auto _ : state) {
        // Pausing keeps the clear and the connect out of the library's timing; the own clocks
        // start only after it.
        state.PauseTiming();
        playlistStore().clear();
        QElapsedTimer clock;
        qint64 firstRowsNs = -1;
        // Records only the first insertion, measured by the clock that starts just before the
        // open. firstRowsNs stays -1 until a row arrives.
        const QMetaObject::Connection firstRows =
            QObject::connect(playlistStore().model(), &QAbstractItemModel::rowsInserted, [&] {
                if (firstRowsNs < 0)
                    firstRowsNs = clock.nsecsElapsed();
            });
        state.ResumeTiming();
        const double cpuStart = ProcessCpuSeconds();
        clock.start();
        OpenPlaylistFile(corpus().slx);
        total += clock.nsecsElapsed() / 1e9;
        cpuTotal += ProcessCpuSeconds() - cpuStart;
        state.PauseTiming();
        // Disconnecting stops later rounds from calling a lambda that refers to this round's
        // locals.
        QObject::disconnect(firstRows);
        firstRowsTotal += firstRowsNs / 1e6;
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["entries"] = playlistStore().count();
    state.counters["floor_s"] = floor;
    // Mean seconds per open divided by the floor; for example, 0.9 s against a 0.3 s floor gives
    // 3.
    state.counters["x_floor"] = total / rounds / floor;
    state.counters["x_floor_cpu"] = cpuTotal / rounds / cpuFloor;
    // When the view gets its first rows (painted in the same turn of the event loop).
    state.counters["first_rows_ms"] = firstRowsTotal / rounds;
}

// The reader alone, into a playlist no view shows: what the window adds is
// the difference to the open flow above.
void BM_ReadLinesWithoutWindow100k(benchmark::State& state)
{
    corpus();
    const double floor = StatFloorSeconds();
    const double cpuFloor = StatFloorCpuSeconds();
    double total = 0;
    double cpuTotal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The playlist is made and, at the end of the round, destroyed with timing paused, so only
        // the read is measured.
        auto list = std::make_unique<Playlist>();
        state.ResumeTiming();
        const double cpuStart = ProcessCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(ReadPlaylistLines(corpus().slx, *list).added);
        total += clock.nsecsElapsed() / 1e9;
        cpuTotal += ProcessCpuSeconds() - cpuStart;
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["x_floor"] = total / static_cast<double>(state.iterations()) / floor;
    state.counters["x_floor_cpu"] = cpuTotal / static_cast<double>(state.iterations()) / cpuFloor;
}

void BM_SaveSlx100k(benchmark::State& state)
{
    corpus();
    window();
    // Reuses the store when an earlier benchmark left all entries in it; otherwise it reopens the
    // list before the timed loop.
    if (playlistStore().count() != kEntries) {
        playlistStore().clear();
        OpenPlaylistFile(corpus().slx);
    }
    const QString out = corpus().dir.path() + QStringLiteral("/saved.slx");
    for (auto _ : state) {
        // Each round makes its own progress window, and the same output file is overwritten every
        // time.
        ProgressWindow progress(&window());
        benchmark::DoNotOptimize(WriteSlxFile(out, playlistStore(), &progress));
    }
    state.counters["floor_s"] = StatFloorSeconds();
}

void BM_Sort100k(benchmark::State& state)
{
    corpus();
    window();
    Playlist& list = playlistStore();
    if (list.count() != kEntries) {
        list.clear();
        OpenPlaylistFile(corpus().slx);
    }
    // Everything done here, whatever sorting it causes, happens before the timed loop.
    list.setSorted(false);
    list.setSortKey(static_cast<int>(state.range(0)));
    list.setSortOrder(SortState::Ascending);
    list.setSorted(true);
    // 1 - order switches between Ascending and 1 - Ascending, so every round asks for the opposite
    // order.
    int order = SortState::Ascending;
    for (auto _ : state) {
        // Each round reverses the order: a full sort of the opposite order.
        order = 1 - order;
        list.setSortOrder(order);
    }
    // Leaves sorting off for whatever runs after.
    list.setSorted(false);
    state.SetLabel(std::string("key ") + std::to_string(state.range(0)));
}

// Benchmarks run in the order they are listed here. DenseRange(0, 4) gives five sort runs, one per
// key from 0 to 4.
BENCHMARK(BM_MemoryFor100kEntries)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OpenSlx100k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadLinesWithoutWindow100k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveSlx100k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Sort100k)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
} // namespace sonolux

int main(int argc, char** argv)
{
    // Offscreen is chosen only when the caller has not set a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Settings and the program folder go to a private place, not the user's.
    QTemporaryDir home;
    // The private folder is removed when main returns.
    setenv("XDG_CONFIG_HOME",
           QFile::encodeName(home.path() + QStringLiteral("/config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")).constData(),
           1);
    // QApplication takes its own options from argv before the benchmark library reads the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deleting the corpus removes its temporary folder with the 100,000 files.
    delete sonolux::madeCorpus;
    return 0;
}
