// The tray icon on a desktop that has a notification area: a stand-in host
// owns the X tray selection (it never docks the icon, which the program does
// not need to know). Minimising without a task-bar button then leaves the
// tray icon alone, and Restore brings the window back.
#include "core/AppState.h"
#include "ui/Sono.h"
#include "ui/widgets/TrayIcon.h"
#include "ui/widgets/WindowLife.h"

#include "tests/support/WaitUntil.h"
#include "tests/support/fakes/StandInTrayHost.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSystemTrayIcon>

namespace sonolux {
namespace {

using test::StandInTrayHost;
using test::WaitUntil;

TEST(TrayHost, MinimisingWithoutATaskBarButtonLeavesTheTrayIconAlone)
{
    StandInTrayHost host;
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());

    appState() = AppState{};
    runState() = RunState{};
    appState().ShowTaskBar = false;
    Sono sono;
    WindowLife& life = InstallWindowLife(sono);
    sono.setGeometry(80, 80, 700, 500);
    sono.show();
    ASSERT_TRUE(WaitUntil([&] { return sono.isVisible(); }));
    EXPECT_TRUE(life.tray().isShown());

    life.setTrayTip(QStringLiteral("Une chanson"));
    EXPECT_EQ(life.tray().tip().shown(), QStringLiteral("Une chanson"));

    QAction* restore = sono.action(MainAction::Restore);
    sono.showMinimized();
    EXPECT_TRUE(WaitUntil([&] { return !sono.isVisible(); })) << "only the tray icon is left";
    EXPECT_TRUE(restore->isVisible());

    restore->trigger();
    EXPECT_TRUE(WaitUntil([&] { return sono.isVisible() && !sono.isMinimized(); }));
    EXPECT_FALSE(restore->isVisible());
    EXPECT_EQ(sono.windowState(), Qt::WindowNoState);

    // With a task-bar button the window only minimises.
    appState().ShowTaskBar = true;
    sono.showMinimized();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(sono.isVisible());

    sono.close();
    EXPECT_FALSE(life.tray().isShown()) << "the icon goes with the main window";
}

} // namespace
} // namespace sonolux
