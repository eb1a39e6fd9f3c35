// How long Sonolux takes from being started to its main window on the
// screen, on a second start with the welcome window off, and what a
// notification area (where the tray icon goes) adds to that.
//
// Every start is a new `sonolux` process on the X server of DISPLAY (Xvfb
// will do) with a private settings and data folder, prepared by a first
// start beforehand. The program reports the moment its main window's first
// paint reached the screen (SONOLUX_REPORT_SHOWN=1); the time counts from
// just before the process was started. Each iteration starts the program
// twice, once with a stand-in notification area and once without, in
// alternating order, so both see the same load.
//
// SONOLUX_LAUNCH_PROGRAM names another build of the program to measure.
//
// Counters (milliseconds, medians over the iterations):
//   shown_ms           start to main window shown, no notification area
//   shown_tray_ms      the same with a notification area (the tray icon shown)
//   tray_adds_ms       median of the pairs' differences
//   cpu_ms, cpu_tray_ms  the process's processor time until shown
#include "bench/BenchStatistics.h"
#include "tests/support/fakes/StandInTrayHost.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

qint64 MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The program measured.
QString Program()
{
    return qEnvironmentVariable("SONOLUX_LAUNCH_PROGRAM", QStringLiteral(SONOLUX_PROGRAM));
}

// User and system time of a running process, from /proc.
double ProcessCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const double ticks = fields[11].toDouble() + fields[12].toDouble(); // utime, stime
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

using sonolux::bench::Median;

// A user of its own: settings, program folder, runtime folder.
class PrivateProfile
{
public:
    PrivateProfile()
    {
        for (const char* sub : {"config", "data", "cache", "runtime", "home"})
            QDir(root_.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root_.path() + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("XDG_CONFIG_HOME"), root_.path() + QStringLiteral("/config"));
        env_.insert(QStringLiteral("XDG_DATA_HOME"), root_.path() + QStringLiteral("/data"));
        env_.insert(QStringLiteral("XDG_CACHE_HOME"), root_.path() + QStringLiteral("/cache"));
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), root_.path() + QStringLiteral("/runtime"));
        env_.insert(QStringLiteral("HOME"), root_.path() + QStringLiteral("/home"));
        env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env_.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        env_.insert(QStringLiteral("SONOLUX_AUDIO_SINK"), QStringLiteral("null"));
        env_.insert(QStringLiteral("SONOLUX_REPORT_SHOWN"), QStringLiteral("1"));
    }

    const QProcessEnvironment& environment() const { return env_; }
    QString lockFile() const { return root_.path() + QStringLiteral("/runtime/sonolux.lock"); }

private:
    QTemporaryDir root_;
    QProcessEnvironment env_;
};

void EndOrderly(QProcess& program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(program.processId()), SIGTERM);
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(10000);
    }
}

// The first start of the profile: the welcome windows come up; the start's
// work is done once the program listens to signals, which it does once it
// holds its instance lock and has entered its event loop.
bool FirstStart(const PrivateProfile& profile)
{
    QProcess program;
    program.setProcessEnvironment(profile.environment());
    program.start(Program(), {});
    if (!program.waitForStarted(30000))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(profile.lockFile()) && program.state() == QProcess::Running &&
           waited.elapsed() < 60000)
        program.waitForReadyRead(20);
    const bool ok = QFile::exists(profile.lockFile());
    EndOrderly(program);
    return ok && program.exitCode() == 0;
}

struct Start
{
    double shownMs = 0;
    double cpuMs = 0;
};

std::optional<Start> StartOnce(const PrivateProfile& profile)
{
    QProcess program;
    program.setProcessEnvironment(profile.environment());
    const qint64 before = MonotonicNs();
    program.start(Program(), {});
    std::optional<Start> result;
    QByteArray errors;
    QElapsedTimer waited;
    waited.start();
    while (!result && waited.elapsed() < 60000) {
        if (!program.waitForReadyRead(100) && program.state() != QProcess::Running)
            break;
        errors += program.readAllStandardError();
        const qsizetype at = errors.indexOf("sonolux: shown ");
        const qsizetype end = at >= 0 ? errors.indexOf('\n', at) : -1;
        if (end > at) {
            const qint64 shown = errors.mid(at + 15, end - at - 15).toLongLong();
            result = Start{double(shown - before) / 1e6, ProcessCpuMs(program.processId())};
        }
    }
    EndOrderly(program);
    return result;
}

bool OnX11(benchmark::State& state)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return true;
    state.SkipWithError("needs an X server: run it with DISPLAY set (xvfb-run -a)");
    return false;
}

void BM_LaunchToMainWindowShown(benchmark::State& state)
{
    if (!OnX11(state))
        return;
    PrivateProfile profile;
    if (!FirstStart(profile)) {
        state.SkipWithError("the first start did not come up");
        return;
    }
    auto startWith = [&](bool trayArea) {
        std::unique_ptr<sonolux::test::StandInTrayHost> host;
        if (trayArea)
            host = std::make_unique<sonolux::test::StandInTrayHost>();
        return StartOnce(profile);
    };
    // One of each unmeasured: the files the program reads are in the cache.
    if (!startWith(false) || !startWith(true)) {
        state.SkipWithError("the main window was never reported shown");
        return;
    }

    std::vector<double> plain, tray, adds, cpu, cpuTray;
    bool trayFirst = false;
    for (auto _ : state) {
        std::optional<Start> without, with;
        if (trayFirst) {
            with = startWith(true);
            without = startWith(false);
        } else {
            without = startWith(false);
            with = startWith(true);
        }
        trayFirst = !trayFirst;
        if (!without || !with) {
            state.SkipWithError("the main window was never reported shown");
            return;
        }
        plain.push_back(without->shownMs);
        tray.push_back(with->shownMs);
        adds.push_back(with->shownMs - without->shownMs);
        cpu.push_back(without->cpuMs);
        cpuTray.push_back(with->cpuMs);
        state.SetIterationTime(without->shownMs / 1000.0);
    }
    state.counters["shown_ms"] = Median(plain);
    state.counters["shown_tray_ms"] = Median(tray);
    state.counters["tray_adds_ms"] = Median(adds);
    state.counters["shown_max_ms"] = *std::max_element(plain.begin(), plain.end());
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["cpu_tray_ms"] = Median(cpuTray);
}

BENCHMARK(BM_LaunchToMainWindowShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
