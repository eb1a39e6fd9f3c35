// What the tray icon adds to a start: adding it (and taking it away again)
// on a desktop with a notification area, beside the same call on one
// without, where it does nothing, and beside the whole install of the
// window's life. Needs an X server (Xvfb will do): a stand-in host owns the
// tray selection for the "with" runs, which come last because the toolkit
// remembers a host once it saw one.
#include "core/AppState.h"
#include "ui/Sono.h"
#include "ui/widgets/TrayIcon.h"
#include "ui/widgets/WindowLife.h"

#include "tests/support/fakes/StandInTrayHost.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <memory>

namespace sonolux {
namespace {

std::unique_ptr<test::StandInTrayHost> host;

bool onX11(benchmark::State& state)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return true;
    state.SkipWithError("needs an X server: run it with DISPLAY set");
    return false;
}

void addAndRemove(benchmark::State& state)
{
    QWidget owner;
    QMenu menu;
    TrayIcon tray(&owner, &menu);
    bool shown = false;
    for (auto _ : state) {
        tray.add();
        QApplication::processEvents();
        shown = tray.isShown();
        tray.remove();
    }
    state.counters["shown"] = shown;
}

void BM_TrayIconAddWithoutHost(benchmark::State& state)
{
    if (onX11(state))
        addAndRemove(state);
}

void BM_TrayIconAddWithHost(benchmark::State& state)
{
    if (!onX11(state))
        return;
    if (!host)
        host = std::make_unique<test::StandInTrayHost>();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        state.SkipWithError("the stand-in host was not seen");
        return;
    }
    addAndRemove(state);
}

// The whole install, tray included, into a main window made beforehand.
void BM_InstallWindowLifeWithHost(benchmark::State& state)
{
    if (!onX11(state))
        return;
    if (!host)
        host = std::make_unique<test::StandInTrayHost>();
    for (auto _ : state) {
        state.PauseTiming();
        appState() = AppState{};
        runState() = RunState{};
        auto sono = std::make_unique<Sono>();
        state.ResumeTiming();
        InstallWindowLife(*sono);
        QApplication::processEvents();
        state.PauseTiming();
        sono.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_TrayIconAddWithoutHost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrayIconAddWithHost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallWindowLifeWithHost)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sonolux

int main(int argc, char** argv)
{
    // The benchmark runner asks every program for the offscreen platform;
    // the tray exists only on a real display.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sonolux::host.reset();
    return 0;
}
